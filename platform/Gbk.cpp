// SPDX-License-Identifier: MIT
#include "Gbk.h"

#include <QStringEncoder>
#include <QThreadStorage>

#include <algorithm>

namespace platform {
namespace {

// One converter per thread, reused: opening an ICU converter costs about a
// microsecond, and a read-back may measure a million values. It keeps no state
// between calls (stateless flag, and it is never handed a lone surrogate).
// Kept in Qt's thread storage rather than a thread_local object: 32-bit
// mingw-w64's GCC 12 calls thread_local destructors with the wrong calling
// convention (GCC bug 83562), which crashes a thread that used one as it ends.
QStringEncoder &gbkEncoder()
{
    static QThreadStorage<QStringEncoder *> encoders;
    if (!encoders.hasLocalData())
        encoders.setLocalData(new QStringEncoder("GBK", QStringEncoder::Flag::Stateless));
    return *encoders.localData();
}

// Length in UTF-16 units of the character starting at i.
qsizetype characterLength(QStringView text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return 2;
    return 1;
}

int characterBytes(QStringView character, QStringEncoder *encoder)
{
    const char16_t first = character[0].unicode();
    if (first < 0x80)
        return 1;
    if (character.size() == 2 || QChar::isSurrogate(first))
        return 1; // GBK has no supplementary plane and no half characters: one '?'
    if (!encoder)
        return 2;
    char buffer[16];
    const char *end = encoder->appendToBuffer(buffer, character);
    const int bytes = int(end - buffer);
    return bytes > 0 ? bytes : 1;
}

QStringEncoder *encoderOrNull()
{
    QStringEncoder &encoder = gbkEncoder();
    return encoder.isValid() ? &encoder : nullptr;
}

bool isAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

int GbkByteLength(QStringView text)
{
    if (isAscii(text))
        return int(text.size());
    QStringEncoder *encoder = encoderOrNull();
    int bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = characterLength(text, i);
        bytes += characterBytes(text.mid(i, length), encoder);
        i += length;
    }
    return bytes;
}

namespace {

// Characters of the longest prefix of whole characters that fits into maxBytes GBK bytes.
qsizetype GbkFitLength(QStringView text, int maxBytes)
{
    if (maxBytes <= 0)
        return 0;
    // No character takes more bytes than it has UTF-16 units times two.
    if (text.size() * 2 <= maxBytes)
        return text.size();
    if (isAscii(text))
        return std::min(text.size(), qsizetype(maxBytes));

    QStringEncoder *encoder = encoderOrNull();
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype length = characterLength(text, i);
        const int characterSize = characterBytes(text.mid(i, length), encoder);
        if (bytes + characterSize > maxBytes)
            break;
        bytes += characterSize;
        i += length;
    }
    return i;
}

qsizetype WithoutTrailingBlanks(QStringView text, qsizetype end)
{
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return end;
}

} // namespace

QString CutToGbkBytes(const QString &text, int maxBytes)
{
    const qsizetype length = GbkFitLength(text, maxBytes);
    return length == text.size() ? text : text.left(length);
}

QString DropTrailingBlanks(const QString &text)
{
    const qsizetype end = WithoutTrailingBlanks(QStringView(text), text.size());
    return end == text.size() ? text : text.left(end);
}

QString FitTextField(const QString &text, int sizeInBytes)
{
    return DropTrailingBlanks(CutToGbkBytes(text, sizeInBytes));
}

QStringView FitTextField(QStringView text, int sizeInBytes)
{
    return text.first(WithoutTrailingBlanks(text, GbkFitLength(text, sizeInBytes)));
}

namespace detail {

int FallbackGbkBytes(QStringView character)
{
    return character.isEmpty() ? 0 : characterBytes(character, nullptr);
}

bool GbkCodecAvailable()
{
    return encoderOrNull() != nullptr;
}

} // namespace detail

} // namespace platform
