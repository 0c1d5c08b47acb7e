// SPDX-License-Identifier: MIT
#include "SapLogon.h"

namespace sap {

// QString and the component layer's Text are both UTF-16: a straight copy.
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
