// SPDX-License-Identifier: MIT
// RFC_READ_TABLE and the modules that describe interfaces and structures.
// Everything here is computed from the dictionary, so a client that learns an
// interface from these modules sees exactly what the module accepts.
#include "sapsim/Modules.h"

#include "sapsim/Database.h"
#include "sapsim/ModuleCall.h"
#include "sapsim/ReadTable.h"

namespace sapsim::modules {

namespace {

// Answers table reads and descriptions of modules and structures by copying dictionary or query
// results into output tables, one Record per row. The handlers take scalars from the call, look up
// their subject and leave through raise() when it is missing, so the code after a lookup can rely
// on it. Lengths and offsets follow one Unicode switch per call, which must be the same for a
// layout and its total. The helper here pads with zeros, so 42 at width 6 gives 000042, while a
// number wider than the field is not cut.
QString digits(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Flat structure parameters are 'u', table parameters 'h' (RFC type codes).
QChar parameterType(const Parameter &p)
{
    if (p.isTable())
        return u'h';
    if (p.type.structure)
        return u'u';
    return internalType(p.type.scalar.type);
}

// Only the exact text 01 in UCLEN selects non-Unicode lengths; an empty UCLEN counts as Unicode.
bool unicodeLengths(const ModuleCall &call)
{
    return call.scalar(u"UCLEN") != u"01";
}

} // namespace

void rfcReadTable(ModuleCall &call)
{
    ReadTableRequest request;
    request.table = call.scalar(u"QUERY_TABLE");
    request.delimiter = call.scalar(u"DELIMITER");
    request.noData = !call.scalar(u"NO_DATA").isEmpty();
    request.rowSkips = call.scalar(u"ROWSKIPS").toLongLong();
    request.rowCount = call.scalar(u"ROWCOUNT").toLongLong();
    TableValue &options = call.table(u"OPTIONS");
    for (qsizetype i = 0; i < options.size(); ++i)
        request.options << options.row(i).first();
    TableValue &fields = call.table(u"FIELDS");
    for (qsizetype i = 0; i < fields.size(); ++i)
        request.fields << fields.row(i).first();

    ReadTableResult result;
    try {
        result = readTable(call.database(), request, call.context());
    } catch (const AbapException &exception) {
        if (!call.module().hasException(exception.name))
            call.raise(exception.name); // undeclared: a system failure
        throw; // with its message, as raised
    }

    fields.clear();
    for (const ReadTableField &field : result.fields) {
        Record row(fields.type());
        row.setValue(u"FIELDNAME", field.name);
        row.setValue(u"OFFSET", digits(field.offset, 6));
        row.setValue(u"LENGTH", digits(field.length, 6));
        row.setValue(u"TYPE", field.type);
        row.setValue(u"FIELDTEXT", field.text);
        fields.append(row);
    }
    TableValue &data = call.table(u"DATA");
    data.clear();
    for (const QString &line : result.lines) {
        Record row(data.type());
        row.setValue(u"WA", line); // CHAR 512: the trailing blanks go
        data.append(row);
    }
}

void rfcGetFunctionInterface(ModuleCall &call)
{
    const Module *module = call.dictionary().module(call.scalar(u"FUNCNAME"));
    if (!module)
        call.raise(QStringLiteral("FU_NOT_FOUND"),
            QStringLiteral("Function module %1 not found").arg(call.scalar(u"FUNCNAME")),
            QStringLiteral("FL"), QStringLiteral("046"));
    // This switch works the other way round from UCLEN: any text in NONE_UNICODE_LENGTH asks for
    // the non-Unicode lengths.
    const bool unicode = call.scalar(u"NONE_UNICODE_LENGTH").isEmpty();
    call.setScalar(u"REMOTE_CALL", QStringLiteral("R"));

    TableValue &params = call.table(u"PARAMS");
    for (const Parameter &p : module->params) {
        Record row(params.type());
        // The enumerators of ParamKind carry the class letter as their value, so the cast yields
        // the text to send. Changing those values changes the answer.
        row.setValue(u"PARAMCLASS", QChar(char(p.decl.kind)));
        row.setValue(u"PARAMETER", p.decl.name);
        row.setValue(u"POSITION", QString::number(p.position));
        row.setValue(u"OFFSET", QStringLiteral("0"));
        row.setValue(u"PARAMTEXT", p.decl.text);
        // An exception has a name and a text but no data type, so its type columns keep the values
        // the new Record started with.
        if (p.decl.kind != ParamKind::Exception) {
            row.setValue(u"TABNAME", p.type.tabname);
            row.setValue(u"FIELDNAME", p.type.fieldname);
            row.setValue(u"EXID", parameterType(p));
            // A parameter with a structure reports the byte length of the whole structure, others
            // that of their scalar type. Decimals make sense only for the scalar, hence the 0 for
            // structures below.
            const int length = p.type.structure ? p.type.structure->byteLength(unicode)
                                                : internalLength(p.type.scalar, unicode);
            row.setValue(u"INTLENGTH", QString::number(length));
            row.setValue(u"DECIMALS", QString::number(p.type.structure ? 0 : p.type.scalar.decimals));
            row.setValue(u"DEFAULT", p.decl.defaultValue);
            row.setValue(u"OPTIONAL", p.decl.optional ? QStringLiteral("X") : QString());
        }
        params.append(row);
    }
}

void rfcGetStructureDefinition(ModuleCall &call)
{
    const QString name = call.scalar(u"TABNAME");
    // A table type answers with the fields of its line (this simulator's choice).
    const Structure *structure = call.dictionary().structure(name);
    if (!structure)
        structure = call.dictionary().tableTypeLine(name);
    if (!structure)
        call.raise(QStringLiteral("TABLE_NOT_ACTIVE"), QStringLiteral("%1 is no active structure").arg(name));
    const bool unicode = unicodeLengths(call);
    int total = 0;
    // The call also fills total, so TABLENGTH can only be set after it. Entry i of the layout
    // belongs to entry i of structure->fields, which the loop below relies on.
    const QList<FieldLayout> layout = structure->layout(unicode, &total);
    call.setScalar(u"TABLENGTH", QString::number(total));

    TableValue &fields = call.table(u"FIELDS");
    for (qsizetype i = 0; i < structure->fields.size(); ++i) {
        const Field &field = structure->fields.at(i);
        Record row(fields.type());
        row.setValue(u"TABNAME", name);
        row.setValue(u"FIELDNAME", field.name);
        // Positions count from 1 while the list counts from 0: the first field gets position 1.
        row.setValue(u"POSITION", QString::number(i + 1));
        row.setValue(u"OFFSET", QString::number(layout.at(i).offset));
        row.setValue(u"INTLENGTH", QString::number(layout.at(i).length));
        row.setValue(u"DECIMALS", QString::number(field.type.decimals));
        // A field that itself holds a table is reported as h, like a table parameter; its own
        // scalar type is not consulted.
        row.setValue(u"EXID", field.tableOf.isEmpty() ? internalType(field.type.type) : QChar(u'h'));
        fields.append(row);
    }
}

void ddifFieldinfoGet(ModuleCall &call)
{
    const QString name = call.scalar(u"TABNAME");
    const QString only = call.scalar(u"FIELDNAME");
    const Structure *structure = call.dictionary().structure(name);
    // A table type name is not resolved to its line here, unlike in rfcGetStructureDefinition, so
    // it ends in NOT_FOUND. The same happens when the structure exists but the requested field
    // does not.
    if (!structure || (!only.isEmpty() && structure->indexOf(only) < 0))
        call.raise(QStringLiteral("NOT_FOUND"), QStringLiteral("Nothing found"));
    const bool unicode = unicodeLengths(call);
    call.setScalar(u"DDOBJTYPE", structure->isTable() ? QStringLiteral("TRANSP") : QStringLiteral("INTTAB"));

    const QList<FieldLayout> layout = structure->layout(unicode, nullptr);
    TableValue &list = call.table(u"DFIES_TAB");
    // Counts only real fields, because the layout has no entry for an include row. With the rows
    // A, include, B, field B takes layout entry 1 although it is row 2.
    qsizetype index = 0;
    for (const DictionaryRow &entry : structure->rows) {
        if (!entry.include.isEmpty())
            continue;
        const Field &field = entry.field;
        // The index has to advance before the filter on a single field below; otherwise the
        // requested field would get the offset and length of an earlier one.
        const FieldLayout place = layout.at(index++);
        if (!only.isEmpty() && field.name != only)
            continue;
        Record row(list.type());
        row.setValue(u"TABNAME", name);
        row.setValue(u"FIELDNAME", field.name);
        row.setValue(u"LANGU", call.scalar(u"LANGU"));
        row.setValue(u"POSITION", digits(entry.position, 4));
        row.setValue(u"OFFSET", digits(place.offset, 6));
        row.setValue(u"ROLLNAME", field.rollname);
        row.setValue(u"LENG", digits(field.type.leng, 6));
        row.setValue(u"INTLEN", digits(place.length, 6));
        const Kind kind = kindOf(field.type.type);
        // Dates and times are shown with separators and need more room than they are stored in: 8
        // digits become 10 characters for a date, 6 become 8 for a time. Other types use their
        // declared length.
        const int output = kind == Kind::Date ? 10 : kind == Kind::Time ? 8 : field.type.leng;
        row.setValue(u"OUTPUTLEN", digits(output, 6));
        row.setValue(u"DECIMALS", digits(field.type.decimals, 6));
        row.setValue(u"DATATYPE", dataTypeName(field.type.type));
        row.setValue(u"INTTYPE", internalType(field.type.type));
        row.setValue(u"REPTEXT", field.text);
        row.setValue(u"SCRTEXT_S", field.text);
        row.setValue(u"SCRTEXT_M", field.text);
        row.setValue(u"SCRTEXT_L", field.text);
        row.setValue(u"FIELDTEXT", field.text);
        row.setValue(u"KEYFLAG", field.key ? QStringLiteral("X") : QString());
        row.setValue(u"LFIELDNAME", field.name);
        row.setValue(u"COMPTYPE", field.rollname.isEmpty() ? QString() : QStringLiteral("E"));
        list.append(row);
        // A request for one field gets it in the work area as well as in the table. The values are
        // passed over by position, so DFIES_WA and the line of DFIES_TAB must have the same fields
        // in the same order.
        if (!only.isEmpty()) {
            Record wa = call.structure(u"DFIES_WA");
            call.setStructure(u"DFIES_WA", Record(wa.type(), row.values()));
        }
    }
}

} // namespace sapsim::modules
