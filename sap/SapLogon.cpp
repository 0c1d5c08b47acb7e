// SPDX-License-Identifier: MIT
#include "SapLogon.h"

#include <QVariantList>

#include <optional>

#include "FunctionsScope.h"
#include "store/LocalDatabase.h"
#include "store/PasswordProtection.h"
#include "store/Workbench.h"

namespace sap {

std::unique_ptr<LogonControl> SapLogonControl;
std::shared_ptr<Connection> SapConnection;

namespace {

// The profile columns in the order the logon applies them.
const QString ProfileStatement = QStringLiteral(
    "select [SYSTEM],[IP],[NO],[CLIENT],[USERNAME],[PASSWD] from sapconfig where [depict] = ?");

// Decimal text (an optional sign, then ASCII digits only) as a 32-bit integer.
std::optional<std::int32_t> SystemNumber(const QString &text)
{
    const qsizetype start = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    if (text.size() == start)
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return std::int32_t(number);
}

// Steps 1 and 2 of every logon: a new control and its connection take the
// place of the previous ones.
void NewLogonState()
{
    SapLogonControl = Components().createLogonControl();
    SapConnection = SapLogonControl->newConnection();
}

bool LogonWithValues(const QString &system, const QString &client, const QString &server,
    const QString &systemNumber, const QString &user, const QString &password)
{
    const auto number = SystemNumber(systemNumber);
    if (!number)
        return false;
    SapConnection->setSystem(ToSap(system));
    SapConnection->setClient(ToSap(client));
    SapConnection->setApplicationServer(ToSap(server));
    SapConnection->setSystemNumber(*number);
    SapConnection->setUser(ToSap(user));
    SapConnection->setPassword(ToSap(password));
    SapLogonControl->setEnabled(false);
    return SapConnection->logon(0, true);
}

} // namespace

bool SapLogon(const QString &description)
{
    try {
        NewLogonState();
        auto *workbench = store::FormMain();
        if (!workbench)
            return false;
        const QStringList row
            = store::QueryFirstRow(workbench->ADOQuery_tmp(), ProfileStatement, QVariantList { description });
        if (row.size() < 6)
            return false;
        // Columns: SYSTEM, IP, NO, CLIENT, USERNAME, PASSWD.
        return LogonWithValues(
            row.at(0), row.at(3), row.at(1), row.at(2), row.at(4), store::UnprotectPassword(row.at(5)));
    } catch (...) {
        return false;
    }
}

bool SapLogonWith(const QString &system, const QString &client, const QString &server,
    const QString &systemNumber, const QString &user, const QString &password)
{
    try {
        NewLogonState();
        return LogonWithValues(system, client, server, systemNumber, user, password);
    } catch (...) {
        return false;
    }
}

bool SapTestConnection(const QString &system, const QString &client, const QString &server,
    const QString &systemNumber, const QString &user, const QString &password)
{
    if (!SapLogonWith(system, client, server, systemNumber, user, password))
        return false;
    bool result = false;
    try {
        FunctionsScope scope;
        try {
            scope.control().setConnection(SapConnection);
            Function &function = scope.control().add(u"RFC_READ_TABLE");
            function.setExport(u"QUERY_TABLE", Value(u"T001"));
            result = function.call();
        } catch (...) {
            result = false;
        }
    } catch (...) {
        // The control could not be created: nothing to release, but this
        // logon is still ours to end.
        SapLogoff();
        return false;
    }
    return result;
}

void SapLogoff()
{
    try {
        if (SapConnection)
            SapConnection->logoff();
    } catch (...) {
        // A failed logoff leaves nothing to undo; the control goes regardless.
    }
    SapLogonControl.reset();
}

} // namespace sap
