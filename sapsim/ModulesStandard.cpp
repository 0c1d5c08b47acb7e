// SPDX-License-Identifier: MIT
#include "sapsim/Modules.h"

#include "sapsim/Database.h"
#include "sapsim/ModuleCall.h"
#include "sapsim/SystemIdentity.h"

namespace sapsim::modules {

namespace {

// Implements the standard connection tests, system information and company code modules from the
// call context, the system identity and the T001 rows of the database. The two STFC handlers share
// the response text built here, which is made of the release, system, time and logon data of the
// current call. The company code handlers look only at rows of the caller's client. Structures are
// copies: a handler changes its Record and must hand it back with setStructure for the change to
// reach the answer.
QString responseText(const ModuleCall &call)
{
    const CallContext &context = call.context();
    // One arg() call fills all markers in a single pass, so a user name that contains something
    // like %1 is not expanded again.
    return QStringLiteral("SAP R/3 Rel. %1   Sysid: %2      Date: %3   Time: %4   Logon_Data: %5/%6/%7")
        .arg(SystemIdentity::release(), SystemIdentity::systemId(),
            context.now.toString(QStringLiteral("yyyyMMdd")), context.now.toString(QStringLiteral("HHmmss")),
            context.client, context.user.toUpper(), QString(context.language));
}

// Turns 41 into 42. Text that is no integer counts as 0 and gives 1. Whether the sum fits the
// target field is left to setValue, which throws SystemFailure if it does not.
QString plusOne(const QString &integer)
{
    return QString::number(integer.toLongLong() + 1);
}

// Maps the one-character language keys known here to two-letter codes, for example D to DE; any
// other key is returned unchanged.
QString isoLanguage(const QString &language)
{
    if (language == u"D")
        return QStringLiteral("DE");
    if (language == u"1")
        return QStringLiteral("ZH");
    if (language == u"E")
        return QStringLiteral("EN");
    return language;
}

} // namespace

// There is nothing to compute: an answer without a fault is the whole result.
void rfcPing(ModuleCall &) { }

void stfcConnection(ModuleCall &call)
{
    call.setScalar(u"ECHOTEXT", call.scalar(u"REQUTEXT"));
    call.setScalar(u"RESPTEXT", responseText(call));
}

void stfcStructure(ModuleCall &call)
{
    const Record in = call.structure(u"IMPORTSTRUCT");
    call.setStructure(u"ECHOSTRUCT", in);
    call.setScalar(u"RESPTEXT", responseText(call));

    // The new line starts from initial values rather than from the import, so a field not set
    // below stays initial even if the caller filled it.
    Record added(in.type());
    added.setValue(u"RFCFLOAT", formatFloat(in.value(u"RFCFLOAT").toDouble() + 1.0));
    added.setValue(u"RFCINT1", plusOne(in.value(u"RFCINT1")));
    added.setValue(u"RFCINT2", plusOne(in.value(u"RFCINT2")));
    added.setValue(u"RFCINT4", plusOne(in.value(u"RFCINT4")));
    added.setValue(u"RFCHEX3", QStringLiteral("F1F2F3"));
    added.setValue(u"RFCCHAR1", QStringLiteral("X"));
    added.setValue(u"RFCCHAR2", QStringLiteral("YZ"));
    added.setValue(u"RFCDATE", call.context().now.toString(QStringLiteral("yyyyMMdd")));
    added.setValue(u"RFCTIME", call.context().now.toString(QStringLiteral("HHmmss")));
    added.setValue(u"RFCCHAR4", SystemIdentity::systemId());
    added.setValue(u"RFCDATA1", in.value(u"RFCDATA1"));
    added.setValue(u"RFCDATA2", in.value(u"RFCDATA2"));
    // The line is added after the rows the caller sent: two rows in the request give three in the
    // answer. Only the values are stored, by position, so IMPORTSTRUCT and the line of RFCTABLE
    // must agree in their fields.
    call.table(u"RFCTABLE").append(added);
}

void rfcSystemInfo(ModuleCall &call)
{
    // Starting from the current structure keeps the fields that the list below does not name.
    Record info = call.structure(u"RFCSI_EXPORT");
    const QString host = SystemIdentity::host();
    const QString id = SystemIdentity::systemId();
    // The leading blanks in some values belong to them: they right-align a short number in its
    // field, as in two blanks before 390.
    const std::pair<const char16_t *, QString> values[] = {
        { u"RFCPROTO", QStringLiteral("011") },
        { u"RFCCHARTYP", QStringLiteral("4103") },
        { u"RFCINTTYP", QStringLiteral("LIT") },
        { u"RFCFLOTYP", QStringLiteral("IE3") },
        { u"RFCDEST", host + u'_' + id + u"_00" },
        { u"RFCHOST", host },
        { u"RFCSYSID", id },
        { u"RFCDATABS", id },
        { u"RFCDBHOST", host },
        { u"RFCDBSYS", QStringLiteral("SYBASE") },
        { u"RFCSAPRL", SystemIdentity::release() },
        { u"RFCMACH", QStringLiteral("  390") },
        { u"RFCOPSYS", QStringLiteral("Linux") },
        { u"RFCTZONE", QStringLiteral("     0") },
        { u"RFCIPADDR", QStringLiteral("127.0.0.1") },
        { u"RFCKERNRL", QStringLiteral("745") },
        { u"RFCHOST2", host },
    };
    for (const auto &[field, value] : values)
        info.setValue(field, value);
    call.setStructure(u"RFCSI_EXPORT", info);
    call.setScalar(u"CURRENT_RESOURCES", QStringLiteral("2"));
    call.setScalar(u"MAXIMAL_RESOURCES", QStringLiteral("3"));
    call.setScalar(u"RECOMMENDED_DELAY", QStringLiteral("0"));
}

void bapiCompanyCodeGetList(ModuleCall &call)
{
    const TableRows *t001 = call.database().table(u"T001");
    TableValue &list = call.table(u"COMPANYCODE_LIST");
    for (const Row &values : t001->rows) {
        const Record row(t001->type, values);
        // T001 can hold rows of several clients, and a caller sees only those of the client in its
        // context.
        if (row.value(u"MANDT") != call.context().client)
            continue;
        Record entry(list.type());
        entry.setValue(u"COMP_CODE", row.value(u"BUKRS"));
        entry.setValue(u"COMP_NAME", row.value(u"BUTXT"));
        list.append(entry);
    }
}

void bapiCompanyCodeGetDetail(ModuleCall &call)
{
    // The id must equal BUKRS exactly; no case change or padding is done before the comparison.
    const QString id = call.scalar(u"COMPANYCODEID");
    const TableRows *t001 = call.database().table(u"T001");
    for (const Row &values : t001->rows) {
        const Record row(t001->type, values);
        if (row.value(u"MANDT") != call.context().client || row.value(u"BUKRS") != id)
            continue;
        Record detail = call.structure(u"COMPANYCODE_DETAIL");
        detail.setValue(u"COMP_CODE", id);
        detail.setValue(u"COMP_NAME", row.value(u"BUTXT"));
        detail.setValue(u"CITY", row.value(u"ORT01"));
        detail.setValue(u"COUNTRY", row.value(u"LAND1"));
        detail.setValue(u"CURRENCY", row.value(u"WAERS"));
        detail.setValue(u"LANGU", row.value(u"SPRAS"));
        detail.setValue(u"CHRT_ACCTS", row.value(u"KTOPL"));
        detail.setValue(u"FY_VARIANT", row.value(u"PERIV"));
        detail.setValue(u"VAT_REG_NO", row.value(u"STCEG"));
        detail.setValue(u"COMPANY", row.value(u"RCOMP"));
        detail.setValue(u"ADDR_NO", row.value(u"ADRNR"));
        // The country and currency keys are passed on unchanged as ISO codes; only the language
        // key needs a conversion.
        detail.setValue(u"COUNTRY_ISO", row.value(u"LAND1"));
        detail.setValue(u"CURRENCY_ISO", row.value(u"WAERS"));
        detail.setValue(u"LANGU_ISO", isoLanguage(row.value(u"SPRAS")));
        call.setStructure(u"COMPANYCODE_DETAIL", detail);

        Record address = call.structure(u"COMPANYCODE_ADDRESS");
        address.setValue(u"COMP_CODE", id);
        address.setValue(u"ADDR_NO", row.value(u"ADRNR"));
        address.setValue(u"NAME", row.value(u"BUTXT"));
        address.setValue(u"CITY", row.value(u"ORT01"));
        address.setValue(u"COUNTRY", row.value(u"LAND1"));
        address.setValue(u"COUNTRYISO", row.value(u"LAND1"));
        address.setValue(u"LANGU", row.value(u"SPRAS"));
        address.setValue(u"LANGU_ISO", isoLanguage(row.value(u"SPRAS")));
        call.setStructure(u"COMPANYCODE_ADDRESS", address);
        // The first match ends the call, so on success RETURN is not touched. Without this the
        // error below would be reported for a company code that was found.
        return;
    }
    // A BAPI reports through RETURN instead of raising.
    Record result = call.structure(u"RETURN");
    // Type E marks the message as an error. The detail and address structures have not been
    // written at this point, so the caller has to look at RETURN to tell a missing company code
    // from an empty one.
    result.setValue(u"TYPE", QStringLiteral("E"));
    result.setValue(u"CODE", QStringLiteral("FC001"));
    result.setValue(u"MESSAGE", QStringLiteral("Company code %1 does not exist").arg(id));
    result.setValue(u"MESSAGE_V1", id);
    call.setStructure(u"RETURN", result);
}

void bapiTransactionCommit(ModuleCall &)
{
    // Each SOAP call is its own logical unit of work: there is nothing to commit.
}

} // namespace sapsim::modules
