// SPDX-License-Identifier: MIT
#include "CellStore.h"

#include <algorithm>

namespace platform {

void CellStore::clear(int fields)
{
    m_values.clear();
    m_rowAt.clear();
    m_rowAt.shrink_to_fit();
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_garbage = 0;
    m_deadSlots = 0;
    m_fields = fields;
}

void CellStore::insertRows(int row, int count)
{
    const auto at = std::size_t(row);
    if (at == m_rowAt.size())
        m_rowAt.resize(at + std::size_t(count), NoCells); // appending, as a read-back does row after row
    else
        m_rowAt.insert(m_rowAt.begin() + qsizetype(at), std::size_t(count), NoCells);
}

void CellStore::eraseRows(int row, int count)
{
    const auto begin = m_rowAt.begin() + row;
    const auto end = begin + count;
    for (auto it = begin; it != end; ++it) {
        if (*it == NoCells)
            continue;
        const auto first = m_cells.begin() + qsizetype(*it) * m_fields;
        for (auto cell = first; cell != first + m_fields; ++cell)
            m_garbage += ClientDataSetValues::bytes(*cell);
        m_deadSlots += std::size_t(m_fields);
    }
    m_rowAt.erase(begin, end);
}

void CellStore::reserve(int rows)
{
    m_rowAt.reserve(size_t(rows));
}

QAnyStringView CellStore::text(int row, int field) const
{
    const std::uint32_t at = m_rowAt[size_t(row)];
    if (at == NoCells)
        return QLatin1StringView();
    return m_values.view(m_cells[size_t(at) * size_t(m_fields) + size_t(field)]);
}

bool CellStore::write(int row, int field, QStringView text)
{
    return store(row, field, text);
}

CellStore::Cell &CellStore::cell(int row, int field)
{
    std::uint32_t &at = m_rowAt[size_t(row)];
    if (at == NoCells) {
        at = std::uint32_t(m_cells.size() / size_t(m_fields));
        m_cells.resize(m_cells.size() + size_t(m_fields));
    }
    return m_cells[size_t(at) * size_t(m_fields) + size_t(field)];
}

std::vector<CellStore::Cell> CellStore::row(int row) const
{
    const std::uint32_t at = m_rowAt[size_t(row)];
    if (at == NoCells)
        return std::vector<Cell>(size_t(m_fields));
    const auto begin = m_cells.begin() + qsizetype(at) * m_fields;
    return std::vector<Cell>(begin, begin + m_fields);
}

void CellStore::restoreRow(int row, const std::vector<Cell> &cells)
{
    const bool empty = std::all_of(cells.begin(), cells.end(), [](const Cell &c) { return c.length == 0; });
    if (empty && m_rowAt[size_t(row)] == NoCells)
        return;
    const auto target = m_cells.begin() + (&cell(row, 0) - m_cells.data());
    for (int f = 0; f < m_fields; ++f) {
        m_garbage += ClientDataSetValues::bytes(target[f]);
        m_garbage -= ClientDataSetValues::bytes(cells[size_t(f)]);
    }
    std::copy(cells.begin(), cells.end(), target);
}

void CellStore::compactSlots()
{
    std::vector<Cell> cells;
    cells.reserve(m_cells.size() - m_deadSlots);
    for (std::uint32_t &at : m_rowAt) {
        if (at == NoCells)
            continue;
        const auto first = m_cells.begin() + qsizetype(at) * m_fields;
        at = std::uint32_t(cells.size() / size_t(m_fields));
        cells.insert(cells.end(), first, first + m_fields);
    }
    m_cells = std::move(cells);
    m_deadSlots = 0;
}

void CellStore::compactIfWasteful()
{
    if (m_garbage < 65536 || m_garbage * 2 < m_values.storedBytes()) {
        if (m_deadSlots * sizeof(Cell) >= 65536 && m_deadSlots * 2 >= m_cells.size())
            compactSlots();
        return;
    }
    if (m_deadSlots > 0)
        compactSlots(); // the values of erased rows are not copied
    ClientDataSetValues values;
    for (Cell &cell : m_cells) {
        // The arena held these values already, so the new one has room for them.
        cell = *values.add(m_values.view(cell).toString());
    }
    m_values = std::move(values);
    m_garbage = 0;
}

qsizetype CellStore::heldBytes() const
{
    return qsizetype(m_rowAt.capacity() * sizeof(std::uint32_t) + m_cells.capacity() * sizeof(Cell))
        + m_values.heldBytes();
}

} // namespace platform
