// SPDX-License-Identifier: MIT
#pragma once

#include <QAnyStringView>
#include <QStringView>

#include <optional>
#include <vector>

#include "ClientDataSetValues.h"

namespace platform {

// The cells of a table of text values, row after row, each a reference into
// one value arena. A rewritten or erased value leaves its text behind in the
// arena; the store counts those bytes and, asked to, copies the live values
// into a fresh arena once they are most of it.
class CellStore
{
public:
    using Cell = ClientDataSetValues::Ref;

    // Empties the store for rows of fields cells each.
    void clear(int fields);
    int fieldCount() const { return m_fields; }

    void insertRows(int row, int count); // empty cells
    void eraseRows(int row, int count);
    void reserve(int rows);

    QAnyStringView text(int row, int field) const;
    // Stores text in the cell (the same text again costs nothing). False, the
    // cell unchanged, when the arena has no room left.
    bool write(int row, int field, QStringView text);
    bool write(int row, int field, QLatin1StringView text) { return store(row, field, text); }

    // A row's cells, to be put back by restoreRow (an edit's backup). They
    // stay valid only until the next compaction.
    std::vector<Cell> row(int row) const;
    void restoreRow(int row, const std::vector<Cell> &cells);

    // Compacts when the unused bytes are at least 64 KiB and at least half of
    // the arena. Never while a row taken by row() is still to be restored.
    void compactIfWasteful();

    qsizetype unusedBytes() const { return m_garbage; }
    qsizetype storedBytes() const { return m_values.storedBytes(); }

private:
    template <typename View> bool store(int row, int field, View text)
    {
        Cell &target = cell(row, field);
        // A new row's cells are empty: nothing to compare then.
        if (target.length == 0 ? text.isEmpty() : m_values.view(target) == text)
            return true;
        const std::optional<Cell> stored = m_values.add(text);
        if (!stored)
            return false;
        m_garbage += ClientDataSetValues::bytes(target);
        target = *stored;
        return true;
    }
    Cell &cell(int row, int field) { return m_cells[size_t(row) * size_t(m_fields) + size_t(field)]; }

    ClientDataSetValues m_values; // every stored value, back to back
    std::vector<Cell> m_cells; // row-major
    qsizetype m_garbage = 0; // bytes of m_values no cell uses
    int m_fields = 0;
};

} // namespace platform
