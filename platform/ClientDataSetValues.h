// SPDX-License-Identifier: MIT
#pragma once

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// The text of ClientDataSet's values, back to back in blocks that are never
// moved or regrown, so that a store of many values never needs twice its size
// while it grows. A value is kept in Latin-1 when all its characters fit (one
// byte each), in UTF-16 otherwise.
class ClientDataSetValues
{
public:
    // Where a value stands: its first byte over all blocks and its length in
    // characters, the top bit of which marks UTF-16. The empty value is {0, 0}.
    struct Ref
    {
        quint32 place = 0;
        quint32 length = 0;
    };

    ClientDataSetValues();
    ~ClientDataSetValues();
    ClientDataSetValues(ClientDataSetValues &&) noexcept;
    ClientDataSetValues &operator=(ClientDataSetValues &&) noexcept;

    // Stores a copy of text; nullopt when the store has no room left (4 GiB).
    std::optional<Ref> add(QStringView text);
    // Inline, with reserve(), as a read-back stores a million of them.
    std::optional<Ref> add(QLatin1StringView text)
    {
        if (text.isEmpty())
            return Ref {};
        const std::optional<Ref> ref = reserve(text.size(), false);
        if (ref)
            std::memcpy(at(ref->place), text.data(), std::size_t(text.size()));
        return ref;
    }
    // Valid until the store is cleared or replaced.
    QAnyStringView view(Ref ref) const;
    // Room for a record of bytes bytes on a four-byte boundary, in one piece:
    // where it starts, nullopt when the store has no room left.
    std::optional<quint32> addRecord(quint64 bytes)
    {
        quint64 place = (m_end + 3) & ~quint64(3);
        const quint64 allocated = quint64(m_blocks.size()) << BlockShift;
        if (bytes == 0 || place + bytes > allocated
            || (place >> BlockShift) != ((place + bytes - 1) >> BlockShift)) {
            const std::optional<quint64> fresh = newBlocks(std::max<quint64>(bytes, 1));
            if (!fresh)
                return std::nullopt;
            place = *fresh;
        }
        m_end = place + bytes;
        return quint32(place);
    }
    char *at(quint32 place) const { return m_blocks[place >> BlockShift] + (place & (BlockBytes - 1)); }
    // The value of length characters at place, UTF-16 where wide.
    static Ref refAt(quint32 place, quint32 length, bool wide)
    {
        return length == 0 ? Ref {} : Ref { place, length | (wide ? WideFlag : 0u) };
    }
    static qsizetype bytes(Ref ref)
    {
        const qsizetype length = qsizetype(ref.length & ~WideFlag);
        return ref.length & WideFlag ? length * 2 : length;
    }
    qsizetype storedBytes() const { return qsizetype(m_end); }
    // The blocks and their bookkeeping.
    qsizetype heldBytes() const
    {
        return qsizetype((quint64(m_blocks.size()) << BlockShift) + m_blocks.capacity() * sizeof(char *)
            + m_pieces.capacity() * sizeof(m_pieces[0]));
    }
    void clear();

private:
    static constexpr quint32 WideFlag = quint32(1) << 31;

    // Room for a value of length characters, one or two bytes each: most go
    // at the end of the block being filled, the others start a new one.
    std::optional<Ref> reserve(qsizetype length, bool wide)
    {
        if (quint64(length) >= WideFlag)
            return std::nullopt;
        const quint64 bytes = quint64(length) * (wide ? 2 : 1);
        quint64 place = wide ? (m_end + 1) & ~quint64(1) : m_end; // UTF-16 on an even byte
        const quint64 allocated = quint64(m_blocks.size()) << BlockShift;
        if (place + bytes > allocated || (place >> BlockShift) != ((place + bytes - 1) >> BlockShift)) {
            const std::optional<quint64> fresh = newBlocks(bytes);
            if (!fresh)
                return std::nullopt;
            place = *fresh;
        }
        m_end = place + bytes;
        return Ref { quint32(place), quint32(length) | (wide ? WideFlag : 0u) };
    }
    // Where a value of bytes bytes starts in the blocks added for it.
    std::optional<quint64> newBlocks(quint64 bytes);

    static constexpr int BlockShift = 14;
    static constexpr quint64 BlockBytes = quint64(1) << BlockShift;

    std::vector<std::unique_ptr<char[]>> m_pieces;
    std::vector<char *> m_blocks; // a piece longer than a block stands for several blocks
    quint64 m_end = 0; // the place of the next value
};

} // namespace platform
