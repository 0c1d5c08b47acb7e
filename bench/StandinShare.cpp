// SPDX-License-Identifier: MIT
#include "StandinShare.h"

#include <QElapsedTimer>

#include <array>
#include <filesystem>

#include "sap/nwrfc/NwRfcLibrary.h"
#include "support/SapSimProcess.h"

using namespace nwrfc;

namespace {

const SAP_UC *Uc(const char16_t *text)
{
    return reinterpret_cast<const SAP_UC *>(text);
}

// A run's steps, timed from the logon to the last cell read.
double Run(const sap::nwrfc::Api &api, const std::u16string &host, int rows)
{
    const std::u16string client = SapSimProcess::client().toStdU16String();
    const std::u16string user = SapSimProcess::user().toStdU16String();
    const std::u16string password = SapSimProcess::password().toStdU16String();
    const RFC_CONNECTION_PARAMETER parameters[] = {
        { Uc(u"ASHOST"), Uc(host.c_str()) },
        { Uc(u"SYSNR"), Uc(u"00") },
        { Uc(u"CLIENT"), Uc(client.c_str()) },
        { Uc(u"USER"), Uc(user.c_str()) },
        { Uc(u"PASSWD"), Uc(password.c_str()) },
    };
    RFC_ERROR_INFO info {};
    QElapsedTimer timer;
    timer.start();
    RFC_CONNECTION_HANDLE connection = api.RfcOpenConnection(parameters, 5, &info);
    if (!connection)
        return -1;
    double milliseconds = -1;
    RFC_FUNCTION_DESC_HANDLE description = api.RfcGetFunctionDesc(connection, Uc(u"Z_KOV_BIG_TABLE"), &info);
    RFC_FUNCTION_HANDLE function = description ? api.RfcCreateFunction(description, &info) : nullptr;
    RFC_TABLE_HANDLE table = nullptr;
    unsigned count = 0;
    if (function && api.RfcSetInt(function, Uc(u"IV_ROWS"), rows, &info) == RFC_OK
        && api.RfcInvoke(connection, function, &info) == RFC_OK
        && api.RfcGetTable(function, Uc(u"ET_ROWS"), &table, &info) == RFC_OK
        && api.RfcGetRowCount(table, &count, &info) == RFC_OK && count == unsigned(rows)) {
        static const std::array<const char16_t *, 10> fields { u"F01", u"F02", u"F03", u"F04", u"F05", u"F06",
            u"F07", u"F08", u"F09", u"F10" };
        RFC_CHAR cell[20];
        bool read = true;
        for (unsigned row = 0; row < count && read; ++row) {
            read = api.RfcMoveTo(table, row, &info) == RFC_OK;
            for (const char16_t *field : fields)
                read = read && api.RfcGetChars(table, Uc(field), cell, 20, &info) == RFC_OK;
        }
        if (read)
            milliseconds = double(timer.nsecsElapsed()) / 1e6;
    }
    if (function)
        api.RfcDestroyFunction(function, nullptr);
    api.RfcCloseConnection(connection, nullptr);
    return milliseconds;
}

} // namespace

double StandinAlone(const QString &host, int rows)
{
    static std::unique_ptr<sap::nwrfc::Library> library = [] {
        std::string problem;
        return sap::nwrfc::Library::open(
            std::filesystem::path(qgetenv("KOVALIN_NWRFC").toStdString()), &problem);
    }();
    if (!library)
        return -1;
    return Run(library->api(), host.toStdU16String(), rows);
}
