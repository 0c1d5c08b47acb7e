// SPDX-License-Identifier: MIT
#include "TextConversion.h"

namespace sap {

Text ToSap(const QString &text)
{
    return Text(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()));
}

QString FromSap(const Text &text)
{
    // Not QString::fromUtf16: it takes a leading U+FEFF for a byte order mark,
    // dropping it (or swapping every byte after a U+FFFE).
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

} // namespace sap
