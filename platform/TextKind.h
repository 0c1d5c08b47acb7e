// SPDX-License-Identifier: MIT
#pragma once

#include <QLatin1StringView>
#include <QStringView>

#include <cstdint>
#include <cstring>

// Which narrow form a text fits, asked of every value a large answer holds.
// Both loops run to the end with no early exit, so they stay simple enough
// for the compiler to do many characters at a time.
namespace platform {

// True when every byte is below 0x80.
inline bool IsAscii(QLatin1StringView text)
{
    const char *data = text.data();
    std::uint64_t high = 0;
    qsizetype i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        high |= word;
    }
    for (; i < text.size(); ++i)
        high |= static_cast<unsigned char>(data[i]);
    return (high & 0x8080808080808080u) == 0;
}

// True when every character is below U+0100, so one byte each holds it.
inline bool IsLatin1(QStringView text)
{
    char16_t all = 0;
    const char16_t *units = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        all |= units[i];
    return all < 0x100;
}

} // namespace platform
