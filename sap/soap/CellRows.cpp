// SPDX-License-Identifier: MIT
#include "CellRows.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

#include "platform/TextKind.h"

namespace sap::soap {

namespace {

// Blocks grow from small (a structure's one row) to this size; a larger record gets a block of its own.
constexpr std::size_t FirstBlock = 256;
constexpr std::size_t LargestBlock = std::size_t(256) << 10;
// Replaced records are reclaimed once they are this many bytes and most of the store.
constexpr std::size_t CompactFrom = std::size_t(64) << 10;

// A row being rewritten; one of up to 512 characters needs no allocation.
using RowText = QVarLengthArray<char16_t, 512>;

void Append(RowText &text, QStringView view)
{
    text.append(view.utf16(), view.size());
}

void Append(RowText &text, QLatin1StringView view)
{
    for (const char c : view)
        text.append(char16_t(static_cast<unsigned char>(c)));
}

void Append(RowText &text, QUtf8StringView view)
{
    Append(text, QStringView(view.toString()));
}

// UTF-16 units of UTF-8 text: one per byte that starts a character, two for
// the four-byte ones. A character cut in two still counts once.
qsizetype Utf16Units(const char *text, qsizetype size)
{
    qsizetype units = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        units += (byte & 0xC0) != 0x80;
        units += byte >= 0xF0;
    }
    return units;
}

std::size_t Padded(std::size_t bytes)
{
    // Every record starts on a four-byte boundary, for its ends.
    return (bytes + 3) & ~std::size_t(3);
}

} // namespace

QString TextOfUtf8(const char *utf8, qsizetype size)
{
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(utf8, size));
}

CellRows::CellRows(int columns)
    : m_columns(columns)
    , m_empty(new std::uint32_t[std::size_t(std::max(columns, 1))]())
{ }

CellRows::CellRows(const CellRows &other)
    : CellRows(other.m_columns)
{
    copyFrom(other);
}

CellRows &CellRows::operator=(const CellRows &other)
{
    if (this != &other) {
        CellRows copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CellRows::~CellRows() = default;

void CellRows::copyFrom(const CellRows &other)
{
    for (std::size_t i = 0; i < other.m_count; ++i) {
        const Row row = other.at(int(i));
        if (other.shared(row)) {
            push(Row(m_empty.get(), false));
            continue;
        }
        const std::size_t bytes = other.recordBytes(row);
        std::byte *record = allocate(bytes);
        std::memcpy(record, row.record(), bytes);
        push(Row(reinterpret_cast<std::uint32_t *>(record), row.wide()));
    }
}

void CellRows::clear()
{
    m_rows.clear();
    m_count = 0;
    m_blocks.clear();
    m_blockSize = m_blockUsed = m_stored = m_garbage = m_blockBytes = 0;
}

void CellRows::push(Row row)
{
    if ((m_count & (ChunkRows - 1)) == 0 && (m_count >> ChunkShift) == m_rows.size())
        m_rows.emplace_back(new Row[ChunkRows]);
    m_rows[m_count >> ChunkShift][m_count & (ChunkRows - 1)] = row;
    ++m_count;
}

std::size_t CellRows::heldBytes() const
{
    return m_blockBytes + m_blocks.capacity() * sizeof(m_blocks[0]) + m_rows.size() * ChunkRows * sizeof(Row)
        + m_rows.capacity() * sizeof(m_rows[0]) + sizeof(std::uint32_t) * std::size_t(std::max(m_columns, 1));
}

std::size_t CellRows::recordBytes(const Row &row) const
{
    const std::size_t characters = m_columns == 0 ? 0 : row.record()[m_columns - 1];
    return Padded(sizeof(std::uint32_t) * std::size_t(m_columns) + characters * (row.wide() ? 2 : 1));
}

std::byte *CellRows::allocate(std::size_t bytes)
{
    if (m_blocks.empty() || m_blockUsed + bytes > m_blockSize) {
        // The rest of the last block stays unused: records never move.
        const std::size_t grown = m_blocks.empty() ? FirstBlock : std::min(m_blockSize * 2, LargestBlock);
        m_blockSize = std::max(grown, bytes);
        m_blocks.emplace_back(new std::byte[m_blockSize]);
        m_blockBytes += m_blockSize;
        m_blockUsed = 0;
    }
    std::byte *record = m_blocks.back().get() + m_blockUsed;
    m_blockUsed += bytes;
    m_stored += bytes;
    return record;
}

CellRows::Row CellRows::store(QStringView text, const std::uint32_t *ends)
{
    if (text.isEmpty())
        return { m_empty.get(), false };
    const bool wide = !platform::IsLatin1(text);
    const std::size_t endBytes = sizeof(std::uint32_t) * std::size_t(m_columns);
    std::byte *record = allocate(Padded(endBytes + std::size_t(text.size()) * (wide ? 2 : 1)));
    std::memcpy(record, ends, endBytes);
    if (wide) {
        std::memcpy(record + endBytes, text.utf16(), std::size_t(text.size()) * 2);
    } else {
        auto *latin1 = reinterpret_cast<unsigned char *>(record + endBytes);
        const char16_t *wide16 = text.utf16();
        for (qsizetype i = 0; i < text.size(); ++i)
            latin1[i] = static_cast<unsigned char>(wide16[i]);
    }
    return { reinterpret_cast<std::uint32_t *>(record), wide };
}

void CellRows::appendRow()
{
    push(Row(m_empty.get(), false));
}

void CellRows::appendRow(QStringView text, const std::uint32_t *ends)
{
    push(store(text, ends));
}

void CellRows::appendRow(QLatin1StringView text, const std::uint32_t *ends)
{
    push(store(text, ends));
}

CellRows::Row CellRows::store(QLatin1StringView text, const std::uint32_t *ends)
{
    if (text.isEmpty())
        return { m_empty.get(), false };
    const std::size_t endBytes = sizeof(std::uint32_t) * std::size_t(m_columns);
    std::byte *record = allocate(Padded(endBytes + std::size_t(text.size())));
    std::memcpy(record, ends, endBytes);
    if (!text.isEmpty())
        std::memcpy(record + endBytes, text.data(), std::size_t(text.size()));
    return { reinterpret_cast<std::uint32_t *>(record), false };
}

QAnyStringView CellRows::cell(int row, int column) const
{
    const Row r = at(row);
    const std::uint32_t *record = r.record();
    const std::uint32_t from = column == 0 ? 0u : record[column - 1];
    const std::uint32_t to = record[column];
    const auto *text = reinterpret_cast<const char *>(record + m_columns);
    if (r.wide())
        return QStringView(reinterpret_cast<const char16_t *>(text) + from, qsizetype(to - from));
    return QLatin1StringView(text + from, qsizetype(to - from));
}

bool CellRows::isLast(const Row &row) const
{
    return !m_blocks.empty() && !shared(row)
        && reinterpret_cast<const std::byte *>(row.record()) + recordBytes(row)
        == m_blocks.back().get() + m_blockUsed;
}

bool CellRows::extendLast(Row &row, int column, QStringView value)
{
    // Filling a new row cell by cell, left to right: the cell and those after
    // it are empty, so the value goes at the record's end, where it is.
    std::uint32_t *record = row.record();
    const bool wide = row.wide();
    const std::uint32_t from = column == 0 ? 0u : record[column - 1];
    if (record[m_columns - 1] != from || (!wide && !platform::IsLatin1(value)))
        return false;
    const std::size_t endBytes = sizeof(std::uint32_t) * std::size_t(m_columns);
    const std::size_t unit = wide ? 2 : 1;
    const std::size_t oldBytes = recordBytes(row);
    const std::size_t newBytes = Padded(endBytes + (from + std::size_t(value.size())) * unit);
    if (m_blockUsed - oldBytes + newBytes > m_blockSize)
        return false;
    std::byte *text = reinterpret_cast<std::byte *>(record) + endBytes + from * unit;
    if (wide) {
        // An empty value may be a null one, whose utf16() is no pointer memcpy accepts.
        if (!value.isEmpty())
            std::memcpy(text, value.utf16(), std::size_t(value.size()) * 2);
    } else {
        for (qsizetype i = 0; i < value.size(); ++i)
            text[i] = std::byte(value[i].unicode());
    }
    for (int c = column; c < m_columns; ++c)
        record[c] = from + std::uint32_t(value.size());
    m_blockUsed = m_blockUsed - oldBytes + newBytes;
    m_stored = m_stored - oldBytes + newBytes;
    return true;
}

void CellRows::set(int row, int column, QStringView value)
{
    Row &r = at(row);
    const bool last = isLast(r);
    if (last && extendLast(r, column, value))
        return;
    // Otherwise the row is written anew, assembled here first since its new
    // record may take the place of the old one.
    RowText text;
    QVarLengthArray<std::uint32_t, 32> ends(m_columns);
    for (int c = 0; c < m_columns; ++c) {
        if (c == column)
            Append(text, value);
        else
            cell(row, c).visit([&text](auto view) { Append(text, view); });
        ends[c] = std::uint32_t(text.size());
    }
    const std::size_t oldBytes = shared(r) ? 0 : recordBytes(r);
    if (last) {
        m_blockUsed -= oldBytes; // the last record: its room is taken again
        m_stored -= oldBytes;
    } else {
        m_garbage += oldBytes;
    }
    r = store(QStringView(text.constData(), text.size()), ends.constData());
    compactIfWasteful();
}

void CellRows::compactIfWasteful()
{
    if (m_garbage < CompactFrom || m_garbage * 2 < m_stored)
        return;
    CellRows compact(m_columns);
    compact.copyFrom(*this);
    *this = std::move(compact);
}

void RowBuilder::start(int columns)
{
    m_columns = columns;
    m_text.clear(); // keeps its room for the next row
    m_units = 0;
    m_ascii = true;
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

qsizetype RowBuilder::append(const char *utf8, qsizetype size)
{
    m_text.append(utf8, size);
    const bool ascii = platform::IsAscii(QLatin1StringView(utf8, size));
    const qsizetype units = ascii ? size : Utf16Units(utf8, size);
    m_ascii = m_ascii && ascii;
    m_units += units;
    return units;
}

qsizetype RowBuilder::append(QStringView text)
{
    if (text.isEmpty())
        return 0;
    const QByteArray utf8 = text.toUtf8();
    return append(utf8.constData(), utf8.size());
}

void RowBuilder::truncate(qsizetype bytes)
{
    m_units -= Utf16Units(m_text.constData() + bytes, m_text.size() - bytes);
    m_text.resize(bytes);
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
    tiled = tiled && position == std::uint32_t(m_text.size());
    if (m_ascii && tiled) {
        rows.appendRow(QLatin1StringView(m_text.constData(), m_text.size()), m_ends.constData());
        return;
    }
    if (m_ascii) {
        m_ordered.clear();
        for (int c = 0; c < m_columns; ++c)
            m_ordered.append(m_text.constData() + m_start[c], m_length[c]);
        rows.appendRow(QLatin1StringView(m_ordered.constData(), m_ordered.size()), m_ends.constData());
        return;
    }
    // Other text in UTF-16, each cell converted on its own so its end is known.
    m_wide.resize(0);
    for (int c = 0; c < m_columns; ++c) {
        m_wide += TextOfUtf8(m_text.constData() + m_start[c], m_length[c]);
        m_ends[c] = std::uint32_t(m_wide.size());
    }
    rows.appendRow(QStringView(m_wide), m_ends.constData());
}

} // namespace sap::soap
