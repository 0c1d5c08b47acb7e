// SPDX-License-Identifier: MIT
#include "CellStore.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

#include "TextKind.h"

namespace platform {

namespace {

qsizetype Padded(qsizetype bytes)
{
    return (bytes + 3) & ~qsizetype(3);
}

} // namespace

CellStore::CellStore(const CellStore &other)
    : CellStore(other.m_fields)
{
    m_rowAt.reserve(other.m_rowAt.size());
    for (int row = 0; row < other.rowCount(); ++row) {
        // The other store held these values already, so this one has room for them.
        appendCopy(other, row);
    }
}

bool CellStore::appendCopy(const CellStore &other, int row)
{
    const std::uint32_t at = other.m_rowAt[std::size_t(row)];
    if (at == NoCells) {
        appendRow();
        return true;
    }
    if (at & Record) {
        const qsizetype bytes = other.recordBytes(at);
        const std::optional<quint32> place = m_values.addRecord(quint64(bytes));
        if (!place)
            return false;
        std::memcpy(m_values.at(*place), other.record(at), std::size_t(bytes));
        m_rowAt.push_back(Record | (*place >> 2));
        return true;
    }
    QVarLengthArray<char16_t, 512> text;
    QVarLengthArray<std::uint32_t, 32> ends(m_fields);
    for (int field = 0; field < m_fields; ++field) {
        AppendUtf16(text, other.text(row, field));
        ends[field] = std::uint32_t(text.size());
    }
    return appendRow(QStringView(text.constData(), text.size()), ends.constData());
}

CellStore &CellStore::operator=(const CellStore &other)
{
    if (this != &other)
        *this = CellStore(other);
    return *this;
}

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

bool CellStore::appendRow(QLatin1StringView text, const std::uint32_t *ends)
{
    return appendRecord(text.data(), text.size(), false, ends);
}

bool CellStore::appendRow(QStringView text, const std::uint32_t *ends)
{
    if (!IsLatin1(text))
        return appendRecord(text.utf16(), text.size(), true, ends);
    QVarLengthArray<char, 1024> narrow(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        narrow[i] = char(text[i].unicode());
    return appendRecord(narrow.constData(), narrow.size(), false, ends);
}

bool CellStore::appendRecord(const void *text, qsizetype length, bool wide, const std::uint32_t *ends)
{
    if (length == 0) {
        appendRow();
        return true;
    }
    // The ends of the filled cells alone, with their field numbers, where
    // that is shorter than the ends of all of them.
    int filled = 0;
    std::uint32_t from = 0;
    for (int field = 0; field < m_fields; ++field) {
        filled += ends[field] != from;
        from = ends[field];
    }
    const bool sparse = 2 * filled < m_fields;
    const int words = sparse ? 2 * filled : m_fields;
    const qsizetype head = qsizetype(sizeof(std::uint32_t)) * (1 + words);
    const qsizetype bytes = Padded(head + length * (wide ? 2 : 1));
    if (quint64(length) >= (quint64(1) << 31))
        return false;
    const std::optional<quint32> place = m_values.addRecord(quint64(bytes));
    if (!place)
        return false;
    auto *words32 = reinterpret_cast<std::uint32_t *>(m_values.at(*place));
    words32[0] = (std::uint32_t(words) << 2) | (wide ? Wide : 0u) | (sparse ? Sparse : 0u);
    if (sparse) {
        std::uint32_t *entry = words32 + 1;
        from = 0;
        for (int field = 0; field < m_fields; ++field) {
            if (ends[field] == from)
                continue;
            *entry++ = std::uint32_t(field);
            *entry++ = from = ends[field];
        }
    } else {
        std::memcpy(words32 + 1, ends, sizeof(std::uint32_t) * std::size_t(m_fields));
    }
    std::memcpy(reinterpret_cast<char *>(words32) + head, text, std::size_t(length) * (wide ? 2 : 1));
    m_rowAt.push_back(Record | (*place >> 2));
    return true;
}

qsizetype CellStore::recordBytes(std::uint32_t at) const
{
    const std::uint32_t *words = record(at);
    const std::uint32_t count = words[0] >> 2;
    const std::uint32_t length = count == 0 ? 0 : words[count];
    return Padded(
        qsizetype(sizeof(std::uint32_t)) * (1 + count) + qsizetype(length) * (words[0] & Wide ? 2 : 1));
}

CellStore::Span CellStore::recordSpan(const std::uint32_t *words, int field)
{
    const std::uint32_t count = words[0] >> 2;
    if (!(words[0] & Sparse))
        return { field == 0 ? 0u : words[field], words[field + 1], count };
    // Pairs of field number and end, in field order.
    const std::uint32_t *first = words + 1;
    std::uint32_t low = 0;
    std::uint32_t high = count / 2;
    while (low < high) {
        const std::uint32_t middle = (low + high) / 2;
        if (first[std::size_t { 2 } * middle] < std::uint32_t(field))
            low = middle + 1;
        else
            high = middle;
    }
    if (low == count / 2 || first[std::size_t { 2 } * low] != std::uint32_t(field))
        return { 0, 0, count };
    return { low == 0 ? 0u : first[2 * low - 1], first[2 * low + 1], count };
}

CellStore::Cell CellStore::recordCell(std::uint32_t at, int field) const
{
    const std::uint32_t *words = record(at);
    const Span span = recordSpan(words, field);
    const bool wide = words[0] & Wide;
    const quint32 text = ((at & ~Record) << 2) + quint32(sizeof(std::uint32_t)) * (1 + span.count);
    return ClientDataSetValues::refAt(text + span.from * (wide ? 2 : 1), span.to - span.from, wide);
}

CellStore::Cell CellStore::cellAt(int row, int field) const
{
    const std::uint32_t at = m_rowAt[std::size_t(row)];
    if (at == NoCells)
        return {};
    if (at & Record)
        return recordCell(at, field);
    return m_cells[std::size_t(at) * std::size_t(m_fields) + std::size_t(field)];
}

void CellStore::eraseRows(int row, int count)
{
    const auto begin = m_rowAt.begin() + row;
    const auto end = begin + count;
    for (auto it = begin; it != end; ++it) {
        if (*it == NoCells)
            continue;
        if (*it & Record) {
            m_garbage += recordBytes(*it);
            continue;
        }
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

std::optional<CellStore::NarrowRow> CellStore::narrowRow(int row) const
{
    const std::uint32_t at = m_rowAt[std::size_t(row)];
    if (at == NoCells || !(at & Record))
        return std::nullopt;
    const std::uint32_t *words = record(at);
    if (words[0] & (Wide | Sparse))
        return std::nullopt;
    const std::uint32_t count = words[0] >> 2;
    const auto *text = reinterpret_cast<const char *>(words + 1 + count);
    return NarrowRow { QLatin1StringView(text, qsizetype(count == 0 ? 0 : words[count])), words + 1 };
}

QAnyStringView CellStore::text(int row, int field) const
{
    const std::uint32_t at = m_rowAt[std::size_t(row)];
    if (at == NoCells)
        return QLatin1StringView();
    if (!(at & Record))
        return m_values.view(m_cells[std::size_t(at) * std::size_t(m_fields) + std::size_t(field)]);
    // A record's cell straight from its ends, as a grid or a request reads every one.
    const std::uint32_t *words = record(at);
    const Span span = recordSpan(words, field);
    if (span.to == span.from)
        return QLatin1StringView(); // empty is null, as for the other rows
    const auto *text = reinterpret_cast<const char *>(words + 1 + span.count);
    if (words[0] & Wide)
        return QStringView(
            reinterpret_cast<const char16_t *>(text) + span.from, qsizetype(span.to - span.from));
    return QLatin1StringView(text + span.from, qsizetype(span.to - span.from));
}

void CellStore::rowText(int row, QAnyStringView *cells) const
{
    const std::uint32_t at = m_rowAt[std::size_t(row)];
    if (at == NoCells || !(at & Record)) {
        for (int f = 0; f < m_fields; ++f)
            cells[f] = at == NoCells
                ? QLatin1StringView()
                : m_values.view(m_cells[std::size_t(at) * std::size_t(m_fields) + std::size_t(f)]);
        return;
    }
    // A record read once for all its cells: its ends, then its text.
    const std::uint32_t *words = record(at);
    const std::uint32_t count = words[0] >> 2;
    const auto *text = reinterpret_cast<const char *>(words + 1 + count);
    const bool wide = words[0] & Wide;
    const auto cell = [&](std::uint32_t from, std::uint32_t to) -> QAnyStringView {
        if (to == from)
            return QLatin1StringView(); // empty is null, as for the other rows
        if (wide)
            return QStringView(reinterpret_cast<const char16_t *>(text) + from, qsizetype(to - from));
        return QLatin1StringView(text + from, qsizetype(to - from));
    };
    if (!(words[0] & Sparse)) {
        for (int f = 0; f < m_fields; ++f)
            cells[f] = cell(f == 0 ? 0u : words[f], words[f + 1]);
        return;
    }
    // Pairs of field number and end, in field order; the fields not listed are empty.
    std::fill_n(cells, m_fields, QAnyStringView(QLatin1StringView()));
    std::uint32_t from = 0;
    for (std::uint32_t pair = 0; pair < count / 2; ++pair) {
        const std::uint32_t to = words[1 + 2 * pair + 1];
        cells[words[1 + 2 * pair]] = cell(from, to);
        from = to;
    }
}

bool CellStore::write(int row, int field, QStringView text)
{
    return store(row, field, text);
}

CellStore::Cell *CellStore::cell(int row, int field)
{
    std::uint32_t &at = m_rowAt[size_t(row)];
    if (at == NoCells || (at & Record)) {
        if (m_cells.size() / size_t(m_fields) >= Record)
            return nullptr;
        const std::uint32_t index = std::uint32_t(m_cells.size() / size_t(m_fields));
        if (at == NoCells) {
            m_cells.resize(m_cells.size() + size_t(m_fields));
        } else {
            // The record's cells keep their text where it stands; only its ends go.
            for (int f = 0; f < m_fields; ++f)
                m_cells.push_back(recordCell(at, f));
            qsizetype text = 0;
            for (auto c = m_cells.end() - m_fields; c != m_cells.end(); ++c)
                text += ClientDataSetValues::bytes(*c);
            m_garbage += recordBytes(at) - text;
        }
        at = index;
    }
    return &m_cells[size_t(at) * size_t(m_fields) + size_t(field)];
}

std::vector<CellStore::Cell> CellStore::row(int row) const
{
    std::vector<Cell> cells(static_cast<std::size_t>(m_fields));
    for (int field = 0; field < m_fields; ++field)
        cells[size_t(field)] = cellAt(row, field);
    return cells;
}

void CellStore::restoreRow(int row, const std::vector<Cell> &cells)
{
    const bool empty = std::all_of(cells.begin(), cells.end(), [](const Cell &c) { return c.length == 0; });
    if (empty && m_rowAt[size_t(row)] == NoCells)
        return;
    Cell *first = cell(row, 0);
    if (!first)
        return; // no room for slots: the row stays a record, as it was
    const auto target = m_cells.begin() + (first - m_cells.data());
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
        if (at == NoCells || (at & Record))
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
    // The copy holds the live rows alone, each as a record.
    *this = CellStore(*this);
}

qsizetype CellStore::heldBytes() const
{
    return qsizetype(m_rowAt.capacity() * sizeof(std::uint32_t) + m_cells.capacity() * sizeof(Cell))
        + m_values.heldBytes();
}

} // namespace platform
