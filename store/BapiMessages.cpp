// SPDX-License-Identifier: MIT
#include "BapiMessages.h"

#include <QHash>

#include "platform/ClientDataSet.h"
#include "store/WorkbenchRows.h"

namespace store {

namespace {

// The fields of a BAPI message, by component name.
using Message = QHash<QString, QString>;

// The comparison is case-sensitive. A message without a TYPE gives an empty text here and so
// counts as no error, like any other type.
bool IsError(const Message &message)
{
    const QString type = message.value(QStringLiteral("TYPE")).trimmed();
    return type == u"E" || type == u"A";
}

QString Describe(const QString &parameter, const Message &message)
{
    QStringList parts;
    for (const char *field : { "TYPE", "ID", "NUMBER", "CODE", "MESSAGE" }) {
        // Also turns line breaks inside a part into blanks, which keeps each message on one line.
        // Components that a structure lacks read as empty and drop out, so one list of names
        // serves all return structures. TYPE E, NUMBER 001 and MESSAGE "Not found" in RETURN give
        // "RETURN: E 001 Not found".
        const QString part = message.value(QLatin1String(field)).simplified();
        if (!part.isEmpty())
            parts << part;
    }
    return parameter + QStringLiteral(": ") + parts.join(u' ');
}

// Field positions: exp (expField, expValue, expType), exps (expsField,
// expsStru, expsStruValue), tab (TableName, TableType).
void ScanStructures(const platform::ClientDataSet &exp, const platform::ClientDataSet &exps, QStringList &out)
{
    if (!exp.active() || !exps.active())
        return;
    for (int row = 0; row < exp.recordCount(); ++row) {
        const QString parameter = exp.value(row, 0);
        // Only rows with the structure marker have components in exps; other exports are passed
        // over even when they are named RETURN.
        if (exp.value(row, 1) != StructureMarker || !IsBapiReturn(parameter, exp.value(row, 2)))
            continue;
        Message message;
        // The component rows of all structures share one dataset, so it is searched in full for
        // each return parameter.
        for (int component = 0; component < exps.recordCount(); ++component) {
            if (exps.value(component, 0) == parameter)
                message.insert(exps.value(component, 1).toUpper(), exps.value(component, 2));
        }
        if (IsError(message))
            out << Describe(parameter, message);
    }
}

void ScanTables(const platform::ClientDataSet &tab, const TableFrameList &frames, QStringList &out)
{
    // Stays empty when tab is not active; tables are then recognised by the name RETURN alone.
    QHash<QString, QString> types;
    if (tab.active()) {
        for (int row = 0; row < tab.recordCount(); ++row)
            types.insert(tab.value(row, 0), tab.value(row, 1));
    }
    for (TableFrame *frame : frames) {
        const QString parameter = frame->tableName();
        const platform::ClientDataSet &page = frame->ClientDataSet_Fra();
        if (!page.active() || !IsBapiReturn(parameter, types.value(parameter)))
            continue;
        const QStringList fields = page.fieldNames();
        for (int row = 0; row < page.recordCount(); ++row) {
            // A fresh message for each row, so that no value of the row before is carried over.
            Message message;
            for (int field = 0; field < fields.size(); ++field)
                message.insert(fields.at(field).toUpper(), page.value(row, field));
            if (IsError(message))
                out << Describe(parameter, message);
        }
    }
}

} // namespace

bool IsBapiReturn(const QString &parameter, const QString &type)
{
    static const QStringList returnTypes { QStringLiteral("BAPIRET1"), QStringLiteral("BAPIRET2"),
        QStringLiteral("BAPIRETURN"), QStringLiteral("BAPIRETURN1") };
    // Either test is enough: "return" counts whatever its type, and any parameter typed "
    // bapiret2" counts too, since the type is trimmed and put into upper case first.
    return parameter.compare(QStringLiteral("RETURN"), Qt::CaseInsensitive) == 0
        || returnTypes.contains(type.trimmed().toUpper());
}

QStringList BapiErrorMessages(const platform::ClientDataSet &exp, const platform::ClientDataSet &exps,
    const platform::ClientDataSet &tab, const TableFrameList &frames)
{
    QStringList out;
    // Both scans append to the same list, so messages from structures come before those from
    // tables.
    ScanStructures(exp, exps, out);
    ScanTables(tab, frames, out);
    return out;
}

} // namespace store
