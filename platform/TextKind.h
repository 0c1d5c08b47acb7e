// SPDX-License-Identifier: MIT
#pragma once

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>
#include <type_traits>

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

// Appends text as UTF-16 to units (a std::u16string or a QVarLengthArray of char16_t).
template <typename Units> void AppendUtf16(Units &units, QAnyStringView text)
{
    text.visit([&units](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QStringView>) {
            units.append(view.utf16(), view.size());
        } else if constexpr (std::is_same_v<View, QLatin1StringView>) {
            for (const char c : view)
                units.push_back(char16_t(static_cast<unsigned char>(c)));
        } else {
            const QString wide = view.toString();
            units.append(reinterpret_cast<const char16_t *>(wide.utf16()), wide.size());
        }
    });
}

} // namespace platform
