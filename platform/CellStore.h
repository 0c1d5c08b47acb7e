// SPDX-License-Identifier: MIT
#pragma once

#include <QAnyStringView>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

#include "ClientDataSetValues.h"

namespace platform {

// The cells of a table of text values, each a reference into one value arena.
// A row is an index into the cell slots, or none while all its cells are
// empty: a row of empty cells costs four bytes, however many fields it has.
// A rewritten or erased value leaves its text behind in the arena, an erased
// row its slots; the store counts both and, asked to, copies the live values
// and slots afresh once the dead ones are most of it.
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
    // All the store holds on to: the row index, the cell slots and the arena.
    qsizetype heldBytes() const;

private:
    template <typename View> bool store(int row, int field, View text)
    {
        // An empty value in a row of empty cells changes nothing.
        if (text.isEmpty() && m_rowAt[std::size_t(row)] == NoCells)
            return true;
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
    static constexpr std::uint32_t NoCells = 0xFFFFFFFFu; // a row of empty cells
    Cell &cell(int row, int field); // gives the row its slots first
    void compactSlots();

    ClientDataSetValues m_values; // every stored value, back to back
    std::vector<std::uint32_t> m_rowAt; // per row: its first slot / m_fields, or NoCells
    std::vector<Cell> m_cells; // the slots, m_fields for each row that has them
    qsizetype m_garbage = 0; // bytes of m_values no cell uses
    std::size_t m_deadSlots = 0; // slots of erased rows
    int m_fields = 0;
};

} // namespace platform
