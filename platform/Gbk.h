// SPDX-License-Identifier: MIT
#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <optional>

#include "TextKind.h"

// Field sizes of the workbench count bytes in code page 936 (GBK). Text stays
// QString inside the program; these helpers measure and cut it as GBK would.
//
// A character counts as the bytes GBK gives it: ASCII 1, Chinese and the other
// double-byte characters 2, the euro sign (0x80 in code page 936) 1. A
// character GBK cannot encode counts as one byte, as it would become a single
// '?': this covers every character outside the BMP (a surrogate pair is one
// character) and a lone surrogate.
//
// Where the GBK codec is missing from the Qt build, the count follows a fixed
// rule instead: U+0000..U+007F 1 byte, other BMP characters 2, a surrogate
// pair or a lone surrogate 1 (unencodable). It differs from the codec only for
// BMP characters that GBK lacks or encodes in one byte.
namespace platform {

// Bytes the text takes in GBK.
int GbkByteLength(QStringView text);

// The longest prefix of whole characters (never half of a surrogate pair or
// of a double-byte character) that fits into maxBytes GBK bytes.
QString CutToGbkBytes(const QString &text, int maxBytes);

// The text without its trailing blanks (U+0020 only, as the dataset drops them).
QString DropTrailingBlanks(const QString &text);

// What a text field of the given byte size stores for the text: cut, then
// without trailing blanks.
QString FitTextField(const QString &text, int sizeInBytes);
// The same as a part of the text, for a caller that copies it anyway.
QStringView FitTextField(QStringView text, int sizeInBytes);
// The same for ASCII text; nullopt when the text holds a Latin-1 letter past
// ASCII (one or two GBK bytes), whose size needs the UTF-16 form. Inline, as a
// read-back fits a million values.
inline std::optional<QLatin1StringView> FitAsciiTextField(QLatin1StringView text, int sizeInBytes)
{
    if (!IsAscii(text))
        return std::nullopt;
    const char *data = text.data();
    qsizetype end = std::clamp(qsizetype(sizeInBytes), qsizetype(0), text.size());
    while (end > 0 && data[end - 1] == ' ')
        --end;
    return text.first(end);
}

namespace detail {
// Bytes of one character (a code point given as its UTF-16 units) under the
// fallback rule; exposed so that the rule can be tested where the codec exists.
int FallbackGbkBytes(QStringView character);
// True when the GBK codec is available in this Qt build.
bool GbkCodecAvailable();
} // namespace detail

} // namespace platform
