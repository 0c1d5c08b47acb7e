// SPDX-License-Identifier: MIT
#include "SpreadsheetText.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

#include "platform/ClientDataSet.h"
#include "platform/Gbk.h"

namespace store {

namespace {

QString Quoted(const QString &cell)
{
    QString doubled = cell;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString TabCell(const QString &cell)
{
    const bool quote
        = cell.contains(u'\t') || cell.contains(u'\n') || cell.contains(u'\r') || cell.contains(u'"');
    return quote ? Quoted(cell) : cell;
}

// A plain decimal number, signed or not ("-12.5", "+3", "1E-3"): a spreadsheet
// reads it as the number it is, never as a formula.
bool IsPlainNumber(QStringView cell)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?([eE][+-]?[0-9]+)?$"));
    return number.match(cell).hasMatch();
}

// A cell a spreadsheet would take for a formula: one that begins with = + - @,
// a tab or a carriage return, unless it is a plain number. Behind leading
// apostrophes too, so that the one written before it can be told apart.
bool NeedsFormulaGuard(QStringView cell)
{
    qsizetype start = 0;
    while (start < cell.size() && cell.at(start) == u'\'')
        ++start;
    if (start == cell.size())
        return false;
    const QChar first = cell.at(start);
    if (first == u'=' || first == u'@' || first == u'\t' || first == u'\r')
        return true;
    return (first == u'+' || first == u'-') && !IsPlainNumber(cell.mid(start));
}

QString CsvCell(const QString &cell)
{
    // A server's value is data: it goes out as text, never as a formula.
    const QString text = NeedsFormulaGuard(cell) ? u'\'' + cell : cell;
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n')
        || text.contains(u'\r') || text.startsWith(u' ') || text.endsWith(u' ');
    return quote ? Quoted(text) : text;
}

// The cell as it was before CsvCell guarded it.
QString Unguarded(const QString &cell)
{
    return cell.startsWith(u'\'') && NeedsFormulaGuard(QStringView(cell).mid(1)) ? cell.mid(1) : cell;
}

// Reads a quoted cell's body from just after its opening quote into cell; a
// doubled quote stands for one. Returns where the closing quote is, or the
// text's end when the quotes are never closed.
qsizetype ReadQuoted(QStringView text, qsizetype i, QString &cell)
{
    for (; i < text.size(); ++i) {
        if (text.at(i) != u'"')
            cell += text.at(i);
        else if (i + 1 < text.size() && text.at(i + 1) == u'"')
            cell += text.at(++i);
        else
            return i;
    }
    return i;
}

bool IsLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Splits delimited text with quoted cells; a line break outside quotes ends a row.
Cells Split(QStringView text, QChar separator)
{
    Cells rows;
    QStringList row;
    QString cell;
    bool rowOpen = false; // something of the current row was read
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"' && cell.isEmpty()) {
            i = ReadQuoted(text, i + 1, cell);
            rowOpen = true;
        } else if (c == separator) {
            row << std::exchange(cell, QString());
            rowOpen = true;
        } else if (IsLineBreak(c)) {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i; // CR LF is one break
            row << std::exchange(cell, QString());
            rows << std::exchange(row, QStringList());
            rowOpen = false;
        } else {
            cell += c;
            rowOpen = true;
        }
    }
    // An unclosed quote opened the row too, so it is kept with what it holds.
    if (rowOpen) {
        row << cell;
        rows << row;
    }
    return rows;
}

QString Join(const Cells &rows, QChar separator, QString (*encode)(const QString &))
{
    QString text;
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += separator;
            text += encode(row.at(i));
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

} // namespace

QString ToTabSeparated(const Cells &rows)
{
    return Join(rows, u'\t', TabCell);
}

Cells FromTabSeparated(const QString &text)
{
    return Split(text, u'\t');
}

QByteArray ToCsv(const Cells &rows)
{
    return QByteArray("\xEF\xBB\xBF") + Join(rows, u',', CsvCell).toUtf8();
}

Cells FromCsv(const QByteArray &data)
{
    const QByteArray body = data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data;
    Cells rows = Split(QString::fromUtf8(body), u',');
    for (QStringList &row : rows) {
        for (QString &cell : row)
            cell = Unguarded(cell);
    }
    return rows;
}

PasteResult PasteRows(platform::ClientDataSet &dataset, int row, int field, const Cells &rows)
{
    PasteResult result;
    const int fields = dataset.fieldCount();
    const int start = row < 0 ? dataset.recordCount() : row;
    field = std::max(field, 0);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList &cells = rows.at(r);
        result.extraColumns = std::max(result.extraColumns, int(cells.size()) - (fields - field));
        for (int i = 0; i < cells.size() && field + i < fields; ++i) {
            const QString stored = platform::DropTrailingBlanks(cells.at(i));
            if (platform::GbkByteLength(stored) > dataset.fieldSize(field + i)) {
                result.tooLong = cells.at(i);
                result.extraColumns = 0;
                return result;
            }
            // The rule of the field the value goes to refuses the whole block, as a value too long does.
            result.refused = dataset.cellProblem(start + int(r), field + i, stored);
            if (!result.refused.isEmpty()) {
                result.extraColumns = 0;
                return result;
            }
        }
    }
    dataset.post();
    for (int i = 0; i < rows.size(); ++i) {
        const int target = start + i;
        if (target < dataset.recordCount()) {
            dataset.moveTo(target);
            dataset.edit();
        } else {
            dataset.append();
        }
        const QStringList &cells = rows.at(i);
        for (int c = 0; c < cells.size() && field + c < fields; ++c)
            dataset.setFieldValue(field + c, cells.at(c));
        dataset.post(); // an appended row stays even when all its cells are empty
    }
    result.pasted = true;
    result.rows = int(rows.size());
    return result;
}

} // namespace store
