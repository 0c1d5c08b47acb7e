// SPDX-License-Identifier: MIT
#pragma once

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The rows of a table or structure parameter, kept compactly: each row is one
// record, the end offset of every cell followed by the cells' text side by
// side, in Latin-1 when every character of the row fits (most answers), in
// UTF-16 otherwise. Records are packed into blocks that are never moved or
// regrown, so a large answer costs about its text plus four bytes a cell and
// never twice that while it grows. Rows whose cells are all empty share one
// record: such a row costs the eight bytes of its place in the row index,
// which grows in chunks, never copied. An empty cell is a null one.
namespace sap::soap {

// UTF-8 as text, a leading U+FEFF kept as the character it is (QString::fromUtf8
// takes it for a byte order mark and drops it).
QString TextOfUtf8(const char *utf8, qsizetype size);

class CellRows
{
public:
    explicit CellRows(int columns = 0);
    CellRows(const CellRows &other);
    CellRows &operator=(const CellRows &other);
    CellRows(CellRows &&) noexcept = default;
    CellRows &operator=(CellRows &&) noexcept = default;
    ~CellRows();

    int columns() const { return m_columns; }
    int rowCount() const { return int(m_count); }
    // All the rows hold on to: blocks, the row index and the shared empty record.
    std::size_t heldBytes() const;
    void clear();

    void appendRow(); // all cells empty
    void set(int row, int column, QStringView value); // 0-based
    // A view of the stored text (Latin-1 or UTF-16), valid until the rows change; empty = null.
    QAnyStringView cell(int row, int column) const;
    QString text(int row, int column) const { return cell(row, column).toString(); }
    // A whole row at once: its cells' ends (columns() of them) and their text
    // side by side, Latin-1 or, where wide, UTF-16; valid until the rows change.
    struct RowView
    {
        const std::uint32_t *ends;
        const void *text;
        bool wide;
    };
    RowView row(int row) const
    {
        const Row r = at(row);
        return { r.record(), r.record() + m_columns, r.wide() };
    }
    // Appends a row whose cells stand side by side in text and end at ends[c].
    void appendRow(QStringView text, const std::uint32_t *ends);
    void appendRow(QLatin1StringView text, const std::uint32_t *ends);

private:
    // A record's address, its lowest bit set where the text is UTF-16
    // rather than Latin-1 (records start on four-byte boundaries).
    class Row
    {
    public:
        Row() = default;
        Row(std::uint32_t *record, bool wide)
            : m_bits(reinterpret_cast<std::uintptr_t>(record) | std::uintptr_t(wide))
        { }
        std::uint32_t *record() const
        {
            return reinterpret_cast<std::uint32_t *>(m_bits & ~std::uintptr_t(1));
        }
        bool wide() const { return (m_bits & 1) != 0; }

    private:
        std::uintptr_t m_bits = 0; // ends[columns], then the text
    };
    static constexpr std::size_t ChunkShift = 12; // rows per chunk of the index: 4096
    static constexpr std::size_t ChunkRows = std::size_t(1) << ChunkShift;
    Row at(int row) const
    {
        return m_rows[std::size_t(row) >> ChunkShift][std::size_t(row) & (ChunkRows - 1)];
    }
    Row &at(int row) { return m_rows[std::size_t(row) >> ChunkShift][std::size_t(row) & (ChunkRows - 1)]; }
    void push(Row row);
    bool shared(const Row &row) const { return row.record() == m_empty.get(); }

    std::size_t recordBytes(const Row &row) const;
    bool isLast(const Row &row) const;
    bool extendLast(Row &row, int column, QStringView value);
    std::byte *allocate(std::size_t bytes);
    Row store(QStringView text, const std::uint32_t *ends);
    Row store(QLatin1StringView text, const std::uint32_t *ends);
    void copyFrom(const CellRows &other);
    void compactIfWasteful();

    int m_columns = 0;
    std::unique_ptr<std::uint32_t[]> m_empty; // the record of every row of empty cells
    std::vector<std::unique_ptr<Row[]>> m_rows; // chunks of ChunkRows
    std::size_t m_count = 0;
    std::size_t m_blockBytes = 0; // of all blocks
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::size_t m_blockSize = 0; // of the last block
    std::size_t m_blockUsed = 0;
    std::size_t m_stored = 0; // bytes of all records, replaced ones included
    std::size_t m_garbage = 0; // bytes of records that set() replaced
};

// Collects one row while its cells arrive, in any order, from a parser. The
// text is kept as the parser reads it, UTF-8, so that an ASCII row (most
// answers) is stored with no conversion at all. Lengths are counted in UTF-16
// units, as the bounds on values are.
class RowBuilder
{
public:
    void start(int columns);
    // Cell text is appended between these two calls.
    void beginCell(int column);
    void endCell(int column);
    // Each returns the UTF-16 length of what it appended. The text holds no
    // lone surrogate (UTF-8 cannot carry one).
    qsizetype append(const char *utf8, qsizetype size);
    qsizetype append(QStringView text);
    // Drops the text from the byte offset on (an offset bytes() gave).
    void truncate(qsizetype bytes);
    qsizetype bytes() const { return m_text.size(); }
    qsizetype units() const { return m_units; } // UTF-16 length of the row so far
    QString text() const { return TextOfUtf8(m_text.constData(), m_text.size()); }
    void finish(CellRows &rows);

private:
    // A row of up to this many bytes needs no allocation.
    using Bytes = QVarLengthArray<char, 1024>;
    Bytes m_text; // UTF-8
    Bytes m_ordered;
    QString m_wide;
    QVarLengthArray<std::uint32_t, 32> m_start;
    QVarLengthArray<std::uint32_t, 32> m_length;
    QVarLengthArray<std::uint32_t, 32> m_ends;
    qsizetype m_units = 0;
    bool m_ascii = true;
    int m_columns = 0;
};

} // namespace sap::soap
