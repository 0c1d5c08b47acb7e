// SPDX-License-Identifier: MIT
#include "sapsim/ReadTable.h"

#include "sapsim/Condition.h"
#include "sapsim/Database.h"

namespace sapsim {

namespace {

// Turns a table read request into fixed-width text lines. readTable checks the table and the
// caller's rights, layOutFields then settles each column's offset, and a parsed condition picks
// the rows that lineOf joins into text. The columns list links layout and data: its entries index
// both the structure's fields and a row's slots. Refusals leave through raise as an AbapException,
// so the caller never gets a half-filled result.
[[noreturn]] void raise(
    const char *name, const QString &text = QString(), const char *id = "", const char *number = "")
{
    throw AbapException { QString::fromLatin1(name), QString::fromLatin1(id), QString::fromLatin1(number),
        text };
}

// The fields asked for (all, in dictionary order, when none), each placed
// after the previous one and the delimiter; columns gets their positions in
// the structure. Returns the length of a line.
int layOutFields(
    const Structure &structure, const ReadTableRequest &request, ReadTableResult &result, QList<int> &columns)
{
    QStringList names = request.fields;
    if (names.isEmpty()) {
        for (const Field &field : structure.fields)
            names << field.name;
    }
    int offset = 0;
    for (const QString &name : std::as_const(names)) {
        const qsizetype index = structure.indexOf(name);
        if (index < 0)
            raise("FIELD_NOT_VALID", QStringLiteral("%1 is no field of %2").arg(name, request.table));
        const Field &field = structure.fields.at(index);
        if (!result.fields.isEmpty())
            offset += int(request.delimiter.size()); // one character at the most
        if (offset + field.type.leng > ReadTableLineLength)
            raise("DATA_BUFFER_EXCEEDED", QStringLiteral("The fields do not fit into 512 characters"));
        result.fields.append(
            { field.name, offset, field.type.leng, internalType(field.type.type), field.text });
        columns.append(int(index));
        offset += field.type.leng;
    }
    return offset;
}

QString lineOf(const Structure &structure, const Row &row, const QList<int> &columns,
    const QString &delimiter, int length)
{
    QString line;
    line.reserve(length);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0)
            line += delimiter;
        // The offsets in the result hold only while slotText pads each value to the field's full
        // LENG.
        line += slotText(structure.fields.at(columns.at(i)).type, row.at(columns.at(i)));
    }
    return line;
}

} // namespace

ReadTableResult readTable(
    const Database &database, const ReadTableRequest &request, const CallContext &context)
{
    const Structure *structure = database.dictionary().structure(request.table);
    const TableRows *rows = database.table(request.table);
    if (!structure)
        throw AbapException { QStringLiteral("TABLE_NOT_AVAILABLE"), QStringLiteral("SV"),
            QStringLiteral("029"), QStringLiteral("Table %1 is not available").arg(request.table),
            QStringLiteral("E"), { request.table } };
    if (!rows)
        raise("TABLE_WITHOUT_DATA", QStringLiteral("%1 is a structure without data").arg(request.table));
    if (context.deniedTables.contains(request.table))
        raise("NOT_AUTHORIZED", QStringLiteral("No authorization to read %1").arg(request.table));

    QList<int> columns;
    ReadTableResult result;
    const int length = layOutFields(*structure, request, result, columns);
    if (request.noData)
        return result;

    QString error;
    const QHash<QString, QString> systemFields { { QStringLiteral("SY-LANGU"), QString(context.language) } };
    const auto condition = Condition::parse(request.options.join(u' '), *structure, &error, systemFields);
    if (!condition)
        raise("OPTION_NOT_VALID", error);

    const bool clientTable = structure->kind == StructureKind::ClientTable;
    qint64 skipped = 0;
    for (const Row &row : rows->rows) {
        if (clientTable && row.first() != context.client)
            continue;
        if (!condition->matches(row))
            continue;
        if (skipped++ < request.rowSkips)
            continue;
        result.lines.append(lineOf(*structure, row, columns, request.delimiter, length));
        if (request.rowCount > 0 && result.lines.size() >= request.rowCount)
            break;
    }
    return result;
}

} // namespace sapsim
