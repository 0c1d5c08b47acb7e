// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <cstdint>
#include <vector>

// The rows of a table or structure parameter, kept compactly: one string per
// row holding its cells side by side, and the end offset of every cell. An
// empty cell is a null one. A large answer of many narrow rows costs about
// its text plus a few bytes a cell.
namespace sap::soap {

class CellRows
{
public:
    explicit CellRows(int columns = 0)
        : m_columns(columns)
    { }

    int columns() const { return m_columns; }
    int rowCount() const { return int(m_text.size()); }
    void clear();
    void reserve(std::size_t rows);

    void appendRow(); // all cells empty
    void set(int row, int column, QStringView value); // 0-based
    QStringView cell(int row, int column) const; // empty = null
    // Appends a row whose cells stand side by side in text and end at ends[c].
    void appendRow(QStringView text, const std::uint32_t *ends);

private:
    std::uint32_t begin(int row, int column) const;

    int m_columns = 0;
    std::vector<QString> m_text;
    std::vector<std::uint32_t> m_ends;
};

// Collects one row while its cells arrive, in any order, from a parser.
class RowBuilder
{
public:
    void start(int columns);
    QString &text() { return m_text; }
    // Cell text is appended to text() between these two calls.
    void beginCell(int column);
    void endCell(int column);
    void finish(CellRows &rows);

private:
    QString m_text;
    QString m_ordered;
    QVarLengthArray<std::uint32_t, 32> m_start;
    QVarLengthArray<std::uint32_t, 32> m_length;
    QVarLengthArray<std::uint32_t, 32> m_ends;
    int m_columns = 0;
};

} // namespace sap::soap
