// SPDX-License-Identifier: MIT
#pragma once

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

#include "ClientDataSetValues.h"

namespace platform {

// The cells of a table of text values, all in one value arena: a dataset's
// rows and the rows a transport reads from an answer, which the page then
// takes over as they are. A row is one of three things:
//   - none, while all its cells are empty: four bytes, however many fields;
//   - a record appended whole (appendRow): the row's text side by side in the
//     arena behind the ends of its cells, or, where most cells are empty, the
//     ends of the filled ones only with their field numbers (runs of empty
//     cells cost nothing), so a row costs about its text and its place;
//   - slots, one reference per field into the arena, once a cell of it is
//     written on its own (an edit).
// A rewritten or erased value leaves its text behind in the arena, an erased
// row its slots; the store counts both and, asked to, copies the live rows
// afresh once the dead ones are most of it.
class CellStore
{
public:
    using Cell = ClientDataSetValues::Ref;

    explicit CellStore(int fields = 0) { clear(fields); }
    // A copy holds the live rows only, each as a record.
    CellStore(const CellStore &other);
    CellStore &operator=(const CellStore &other);
    CellStore(CellStore &&) noexcept = default;
    CellStore &operator=(CellStore &&) noexcept = default;
    ~CellStore() = default;

    // Empties the store for rows of fields cells each.
    void clear(int fields);
    void clear() { clear(m_fields); }
    int fieldCount() const { return m_fields; }
    int rowCount() const { return int(m_rowAt.size()); }

    void insertRows(int row, int count); // empty cells
    void appendRow() { m_rowAt.push_back(NoCells); }
    // Appends a row whose cells stand side by side in text and end at ends[f]
    // (fieldCount() of them). False, nothing appended, when the arena is full.
    bool appendRow(QLatin1StringView text, const std::uint32_t *ends);
    bool appendRow(QStringView text, const std::uint32_t *ends); // Latin-1 where it can be
    // Appends a copy of other's row, which has the same fields (a record is copied as it is).
    bool appendCopy(const CellStore &other, int row);
    void eraseRows(int row, int count);
    void reserve(int rows);

    // Valid until the store changes.
    QAnyStringView text(int row, int field) const;
    // A row kept as a Latin-1 record of every cell's end, as an answer's rows
    // mostly are: its text and fieldCount() ends (cell f ends at ends[f],
    // starts where f - 1 ends). Nullopt for any other row. Valid until the
    // store changes.
    struct NarrowRow
    {
        QLatin1StringView text;
        const std::uint32_t *ends;
    };
    std::optional<NarrowRow> narrowRow(int row) const;
    // Every cell of a row at once, as text() gives each (fieldCount() of them
    // into cells): for a writer that reads whole rows.
    void rowText(int row, QAnyStringView *cells) const;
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
        // A new row's cells are empty: nothing to compare then.
        const Cell current = cellAt(row, field);
        if (current.length == 0 ? text.isEmpty() : m_values.view(current) == text)
            return true;
        Cell *target = cell(row, field);
        if (!target)
            return false;
        const std::optional<Cell> stored = m_values.add(text);
        if (!stored)
            return false;
        m_garbage += ClientDataSetValues::bytes(*target);
        *target = *stored;
        return true;
    }
    // m_rowAt: NoCells, a slot row's first slot / m_fields, or Record with
    // the place of the row's record / 4.
    static constexpr std::uint32_t NoCells = 0xFFFFFFFFu;
    static constexpr std::uint32_t Record = 0x80000000u;
    // A record's first word: its text is UTF-16 (Wide), it lists filled
    // cells only (Sparse), and how many ends follow, from bit 2 on.
    static constexpr std::uint32_t Wide = 1;
    static constexpr std::uint32_t Sparse = 2;

    const std::uint32_t *record(std::uint32_t at) const
    {
        return reinterpret_cast<const std::uint32_t *>(m_values.at((at & ~Record) << 2));
    }
    // Where the cell's text stands, whatever the row's kind.
    Cell cellAt(int row, int field) const;
    // Where a record's cell starts and ends in its text, and how many words of ends come first.
    struct Span
    {
        std::uint32_t from;
        std::uint32_t to;
        std::uint32_t count;
    };
    static Span recordSpan(const std::uint32_t *words, int field);
    Cell recordCell(std::uint32_t at, int field) const;
    qsizetype recordBytes(std::uint32_t at) const;
    bool appendRecord(const void *text, qsizetype length, bool wide, const std::uint32_t *ends);
    // The cell's slot, after giving the row its slots; null when there is no room.
    Cell *cell(int row, int field);
    void compactSlots();

    ClientDataSetValues m_values; // every stored value and record, back to back
    std::vector<std::uint32_t> m_rowAt; // per row: see above
    std::vector<Cell> m_cells; // the slots, m_fields for each row that has them
    qsizetype m_garbage = 0; // bytes of m_values no cell uses
    std::size_t m_deadSlots = 0; // slots of erased rows
    int m_fields = 0;
};

} // namespace platform
