// SPDX-License-Identifier: MIT
#include "ClientDataSetValues.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform {

namespace {

constexpr quint32 WideFlag = quint32(1) << 31;

bool IsLatin1(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

} // namespace

ClientDataSetValues::ClientDataSetValues() = default;
ClientDataSetValues::~ClientDataSetValues() = default;
ClientDataSetValues::ClientDataSetValues(ClientDataSetValues &&) noexcept = default;
ClientDataSetValues &ClientDataSetValues::operator=(ClientDataSetValues &&) noexcept = default;

std::optional<ClientDataSetValues::Ref> ClientDataSetValues::add(QStringView text)
{
    if (text.isEmpty())
        return Ref {};
    if (quint64(text.size()) >= WideFlag)
        return std::nullopt;
    const bool wide = !IsLatin1(text);
    const quint64 bytes = quint64(text.size()) * (wide ? 2 : 1);
    quint64 place = wide ? (m_end + 1) & ~quint64(1) : m_end; // UTF-16 on an even byte
    const quint64 allocated = quint64(m_blocks.size()) << BlockShift;
    if (place + bytes > allocated || (place >> BlockShift) != ((place + bytes - 1) >> BlockShift)) {
        // A value never straddles two blocks: it starts a new one, and one
        // longer than a block gets a piece of several blocks to itself.
        place = allocated;
        const quint64 count = (bytes + BlockBytes - 1) >> BlockShift;
        if (place + count * BlockBytes > quint64(std::numeric_limits<quint32>::max()) + 1)
            return std::nullopt;
        m_pieces.emplace_back(new char[count * BlockBytes]);
        for (quint64 i = 0; i < count; ++i)
            m_blocks.push_back(m_pieces.back().get() + i * BlockBytes);
    }
    char *target = m_blocks[place >> BlockShift] + (place & (BlockBytes - 1));
    if (wide) {
        std::memcpy(target, text.utf16(), bytes);
    } else {
        for (qsizetype i = 0; i < text.size(); ++i)
            target[i] = char(text[i].unicode());
    }
    m_end = place + bytes;
    return Ref { quint32(place), quint32(text.size()) | (wide ? WideFlag : 0u) };
}

QAnyStringView ClientDataSetValues::view(Ref ref) const
{
    const qsizetype length = qsizetype(ref.length & ~WideFlag);
    if (length == 0)
        return QLatin1StringView();
    const char *text = m_blocks[ref.place >> BlockShift] + (ref.place & (BlockBytes - 1));
    if (ref.length & WideFlag)
        return QStringView(reinterpret_cast<const char16_t *>(text), length);
    return QLatin1StringView(text, length);
}

qsizetype ClientDataSetValues::bytes(Ref ref)
{
    const qsizetype length = qsizetype(ref.length & ~WideFlag);
    return ref.length & WideFlag ? length * 2 : length;
}

void ClientDataSetValues::clear()
{
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_pieces.clear();
    m_pieces.shrink_to_fit();
    m_end = 0;
}

} // namespace platform
