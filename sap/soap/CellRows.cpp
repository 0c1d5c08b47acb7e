// SPDX-License-Identifier: MIT
#include "CellRows.h"

#include <algorithm>

namespace sap::soap {

void CellRows::clear()
{
    m_text.clear();
    m_ends.clear();
}

void CellRows::reserve(std::size_t rows)
{
    m_text.reserve(rows);
    m_ends.reserve(rows * std::size_t(m_columns));
}

void CellRows::appendRow()
{
    m_text.emplace_back();
    m_ends.insert(m_ends.end(), std::size_t(m_columns), 0u);
}

std::uint32_t CellRows::begin(int row, int column) const
{
    return column == 0 ? 0u : m_ends[std::size_t(row) * m_columns + column - 1];
}

QStringView CellRows::cell(int row, int column) const
{
    const std::uint32_t from = begin(row, column);
    const std::uint32_t to = m_ends[std::size_t(row) * m_columns + column];
    return QStringView(m_text[std::size_t(row)]).sliced(from, to - from);
}

void CellRows::set(int row, int column, QStringView value)
{
    QString &text = m_text[std::size_t(row)];
    std::uint32_t *ends = m_ends.data() + std::size_t(row) * m_columns;
    const std::uint32_t from = begin(row, column);
    const std::uint32_t oldSize = ends[column] - from;
    text.replace(qsizetype(from), qsizetype(oldSize), value.data(), value.size());
    const std::int64_t shift = std::int64_t(value.size()) - std::int64_t(oldSize);
    for (int c = column; c < m_columns; ++c)
        ends[c] = std::uint32_t(std::int64_t(ends[c]) + shift);
}

void CellRows::appendRow(QStringView text, const std::uint32_t *ends)
{
    // A copy of exactly this size: the parser's buffer is larger and reused.
    m_text.emplace_back(text.data(), text.size());
    m_ends.insert(m_ends.end(), ends, ends + m_columns);
}

void RowBuilder::start(int columns)
{
    m_columns = columns;
    m_text.clear();
    m_start.resize(columns);
    m_length.resize(columns);
    std::fill(m_start.begin(), m_start.end(), 0u);
    std::fill(m_length.begin(), m_length.end(), 0u);
}

void RowBuilder::beginCell(int column)
{
    m_start[column] = std::uint32_t(m_text.size());
}

void RowBuilder::endCell(int column)
{
    m_length[column] = std::uint32_t(m_text.size()) - m_start[column];
}

void RowBuilder::finish(CellRows &rows)
{
    m_ends.resize(m_columns);
    // Cells that arrived in line order, each once, already tile the text.
    std::uint32_t position = 0;
    bool tiled = true;
    for (int c = 0; c < m_columns; ++c) {
        if (m_length[c] != 0 && m_start[c] != position)
            tiled = false;
        position += m_length[c];
        m_ends[c] = position;
    }
    if (tiled && position == std::uint32_t(m_text.size())) {
        rows.appendRow(m_text, m_ends.constData());
        return;
    }
    m_ordered.clear();
    for (int c = 0; c < m_columns; ++c)
        m_ordered += QStringView(m_text).sliced(m_start[c], m_length[c]);
    rows.appendRow(m_ordered, m_ends.constData());
}

} // namespace sap::soap
