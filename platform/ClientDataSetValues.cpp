// SPDX-License-Identifier: MIT
#include "ClientDataSetValues.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "TextKind.h"

namespace platform {

// Keeps text in 16 KiB blocks and hands out a position and length for it, which view() turns back
// into text without copying. add() picks one or two bytes per character, reserve() finds the
// place, and newBlocks() extends the store when the block being filled has no room for the value.
// A position holds until clear().
ClientDataSetValues::ClientDataSetValues() = default;
ClientDataSetValues::~ClientDataSetValues() = default;
ClientDataSetValues::ClientDataSetValues(ClientDataSetValues &&) noexcept = default;
ClientDataSetValues &ClientDataSetValues::operator=(ClientDataSetValues &&) noexcept = default;

std::optional<ClientDataSetValues::Ref> ClientDataSetValues::add(QStringView text)
{
    if (text.isEmpty())
        return Ref {};
    const bool wide = !IsLatin1(text);
    const std::optional<Ref> ref = reserve(text.size(), wide);
    if (!ref)
        return std::nullopt;
    char *target = at(ref->place);
    if (wide) {
        std::memcpy(target, text.utf16(), std::size_t(text.size()) * 2);
    } else {
        for (qsizetype i = 0; i < text.size(); ++i)
            target[i] = char(text[i].unicode());
    }
    return ref;
}

std::optional<quint64> ClientDataSetValues::newBlocks(quint64 bytes)
{
    // A value never straddles two blocks: it starts a new one, and one
    // longer than a block gets a piece of several blocks to itself.
    const quint64 place = quint64(m_blocks.size()) << BlockShift;
    // Rounded up to whole blocks: 20000 bytes take 2. The limit below keeps the last byte's place
    // within 32 bits.
    const quint64 count = (bytes + BlockBytes - 1) >> BlockShift;
    if (place + count * BlockBytes > quint64(std::numeric_limits<quint32>::max()) + 1)
        return std::nullopt;
    m_pieces.emplace_back(new char[count * BlockBytes]);
    for (quint64 i = 0; i < count; ++i)
        m_blocks.push_back(m_pieces.back().get() + i * BlockBytes);
    return place;
}

QAnyStringView ClientDataSetValues::view(Ref ref) const
{
    const qsizetype length = qsizetype(ref.length & ~WideFlag);
    // Returns before at(), which would index m_blocks even when no block exists yet.
    if (length == 0)
        return QLatin1StringView();
    const char *text = at(ref.place);
    if (ref.length & WideFlag)
        return QStringView(reinterpret_cast<const char16_t *>(text), length);
    return QLatin1StringView(text, length);
}

void ClientDataSetValues::clear()
{
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_pieces.clear();
    m_pieces.shrink_to_fit();
    // Goes with the emptied block list: the next value then finds no room and starts at place 0.
    m_end = 0;
}

} // namespace platform
