// SPDX-License-Identifier: MIT
// The simulator's own Z_KOV_* modules.
#include "sapsim/Modules.h"

#include "sapsim/ModuleCall.h"

namespace sapsim::modules {

// Moves imports to exports in simple, predictable ways, so that a client can tell from the answer
// whether names, structures, tables and nested values arrived intact. Most handlers copy, reverse
// or extend what was sent, and one generates rows from a count. Output tables that must not keep
// rows from the request are cleared before they are filled.
void kovLongName(ModuleCall &call)
{
    call.setScalar(u"E_RESULT", call.scalar(u"I_A_PARAMETER_NAME_OF_30_CHARS"));
}

// KEY comes from the second structure and TEXT from the first, so swapped or merged structures
// show up in the result. The table rows come back in reverse order, which shows that the order was
// kept on the way in.
void kovTwoStructs(ModuleCall &call)
{
    const Record first = call.structure(u"IS_FIRST");
    const Record second = call.structure(u"IS_SECOND");
    Record result(first.type());
    result.setValue(u"KEY", second.value(u"KEY"));
    result.setValue(u"TEXT", first.value(u"TEXT"));
    call.setStructure(u"ES_RESULT", result);

    const TableValue &in = call.table(u"IT_IN");
    call.setScalar(u"EV_COUNT", QString::number(in.size()));
    TableValue &out = call.table(u"ET_OUT");
    out.clear();
    for (qsizetype i = in.size() - 1; i >= 0; --i)
        out.appendRow(in.row(i));
}

// Every export E..._X takes the value of the import I..._X; tables come back
// as they were sent.
void kovEcho(ModuleCall &call)
{
    for (const Parameter *out : call.module().paramsOf(ParamKind::Export)) {
        const QString importName = u'I' + out->decl.name.mid(1);
        const Parameter *in = call.module().param(importName, ParamKind::Import);
        // An export without an import of the matching name keeps the value it had.
        if (!in)
            continue;
        if (out->type.structure)
            call.setStructure(out->decl.name, call.structure(importName));
        else
            call.setScalar(out->decl.name, call.scalar(importName));
    }
}

void kovNoParams(ModuleCall &) { }

// The structures echoed; the tables of elementary lines come back reversed,
// so that an answer shows it holds what was sent.
void kovEdgeTypes(ModuleCall &call)
{
    kovEcho(call);
    for (const QStringView name : { u"CT_CODES", u"CT_COUNTS" }) {
        TableValue &lines = call.table(name);
        QList<Row> rows;
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            rows.append(lines.row(i));
        lines.clear();
        for (const Row &row : std::as_const(rows))
            lines.appendRow(row);
    }
}

// A CHAR holding U+0000, which an ABAP program can put there.
void kovNulChar(ModuleCall &call)
{
    call.setScalar(u"EV_TEXT", QString::fromUtf16(u"A\u0000BC", 4));
}

void kovBigTable(ModuleCall &call)
{
    // A negative count becomes 0, and so does text that is no number, since toLongLong() then
    // returns 0.
    const qsizetype rows = qMax<qsizetype>(0, call.scalar(u"IV_ROWS").toLongLong());
    TableValue &table = call.table(u"ET_ROWS");
    const qsizetype columns = table.type()->fields.size();
    // Row 12, column 3 holds "0000012-03".
    table.setGenerator(rows, [columns](qsizetype index) {
        const QString prefix = QString::number(index + 1).rightJustified(7, u'0') + u'-';
        Row row;
        row.reserve(columns);
        for (qsizetype column = 1; column <= columns; ++column)
            row.append(prefix + QString::number(column).rightJustified(2, u'0'));
        return row;
    });
}

void kovTableTypes(ModuleCall &call)
{
    const TableValue &keys = call.table(u"IT_KEYS");
    TableValue &pairs = call.table(u"ET_PAIRS");
    pairs.clear();
    for (qsizetype i = keys.size() - 1; i >= 0; --i)
        pairs.appendRow(keys.row(i));

    // The count goes up before it is logged: a CV_COUNT of 4 comes back as 5 with the log row
    // CALL5. CT_LOG is not cleared, so the new row follows those the caller sent.
    const qsizetype count = call.scalar(u"CV_COUNT").toLongLong() + 1;
    call.setScalar(u"CV_COUNT", QString::number(count));
    TableValue &log = call.table(u"CT_LOG");
    Record entry(log.type());
    entry.setValue(u"KEY", QStringLiteral("CALL%1").arg(count));
    entry.setValue(u"TEXT", QStringLiteral("%1 keys").arg(keys.size()));
    log.append(entry);

    Record pair = call.structure(u"CS_PAIR");
    pair.setValue(u"TEXT", pair.value(u"KEY"));
    call.setStructure(u"CS_PAIR", pair);
}

void kovDeep(ModuleCall &call)
{
    Record deep = call.structure(u"IS_DEEP");
    QStringList items;
    // A nested table is one text with separators between rows and fields. Skipping an empty text
    // avoids a leading separator, which would read as an extra blank row. Two rows sent come back
    // as four.
    if (!deep.value(u"ITEMS").isEmpty())
        items << deep.value(u"ITEMS");
    items << QStringLiteral("K1") + NestedFieldSeparator + QStringLiteral("first");
    items << QStringLiteral("K2") + NestedFieldSeparator + QStringLiteral("second");
    deep.setValue(u"ITEMS", items.join(NestedRowSeparator));
    // The result is built on the export's own type and filled by field name, so the two structures
    // need not have the same layout.
    Record result(call.module().param(u"ES_DEEP")->type.structure);
    result.setValue(u"NAME", deep.value(u"NAME"));
    result.setValue(u"ITEMS", deep.value(u"ITEMS"));
    call.setStructure(u"ES_DEEP", result);
}

} // namespace sapsim::modules
