// SPDX-License-Identifier: MIT
#include "CellStore.h"

#include <algorithm>

namespace platform {

// Keeps a table of text values as one flat, row-by-row vector of cells that refer to text held in
// m_values. Replaced or erased text stays there and is counted in m_garbage, until
// compactIfWasteful() copies the live values into a new store. clear() sets the number of fields,
// on which all positions depend.
void CellStore::clear(int fields)
{
    m_values.clear();
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_garbage = 0;
    m_fields = fields;
}

void CellStore::insertRows(int row, int count)
{
    // With 3 fields, row 2 starts at cell 6.
    const auto at = std::size_t(row) * std::size_t(m_fields);
    const auto cells = std::size_t(count) * std::size_t(m_fields);
    if (at == m_cells.size())
        m_cells.resize(at + cells); // appending, as a read-back does row after row
    else
        m_cells.insert(m_cells.begin() + qsizetype(at), cells, Cell {});
}

void CellStore::eraseRows(int row, int count)
{
    const auto begin = m_cells.begin() + qsizetype(row) * m_fields;
    const auto end = begin + qsizetype(count) * m_fields;
    // Counted before the erase, while the cells can still be read.
    for (auto it = begin; it != end; ++it)
        m_garbage += ClientDataSetValues::bytes(*it);
    m_cells.erase(begin, end);
}

void CellStore::reserve(int rows)
{
    m_cells.reserve(size_t(rows) * size_t(m_fields));
}

QAnyStringView CellStore::text(int row, int field) const
{
    return m_values.view(m_cells[size_t(row) * size_t(m_fields) + size_t(field)]);
}

bool CellStore::write(int row, int field, QStringView text)
{
    return store(row, field, text);
}

std::vector<CellStore::Cell> CellStore::row(int row) const
{
    const auto begin = m_cells.begin() + qsizetype(row) * m_fields;
    return std::vector<Cell>(begin, begin + m_fields);
}

void CellStore::restoreRow(int row, const std::vector<Cell> &cells)
{
    const auto target = m_cells.begin() + qsizetype(row) * m_fields;
    for (int f = 0; f < m_fields; ++f) {
        m_garbage += ClientDataSetValues::bytes(target[f]);
        // The saved text is in use again, so it leaves the garbage count.
        m_garbage -= ClientDataSetValues::bytes(cells[size_t(f)]);
    }
    std::copy(cells.begin(), cells.end(), target);
}

void CellStore::compactIfWasteful()
{
    // With 70000 garbage bytes, 200000 stored bytes are left alone, but 140000 are compacted.
    if (m_garbage < 65536 || m_garbage * 2 < m_values.storedBytes())
        return;
    ClientDataSetValues values;
    for (Cell &cell : m_cells) {
        // The arena held these values already, so the new one has room for them.
        cell = *values.add(m_values.view(cell).toString());
    }
    // Cells copied earlier by row() still refer to the old store and must not be restored after
    // this.
    m_values = std::move(values);
    m_garbage = 0;
}

} // namespace platform
