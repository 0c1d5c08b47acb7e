// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Field sizes of the workbench count bytes in code page 936 (GBK). Text stays
// QString inside the program; these helpers measure and cut it as GBK would.
namespace platform {

// Bytes the text takes in GBK. A character GBK cannot encode counts as one
// byte, as it would become a single replacement character.
int GbkByteLength(QStringView text);

// The longest prefix of whole characters (never half of a surrogate pair or
// of a double-byte character) that fits into maxBytes GBK bytes.
QString CutToGbkBytes(const QString &text, int maxBytes);

// The text without its trailing blanks (U+0020 only, as the dataset drops them).
QString DropTrailingBlanks(const QString &text);

// What a text field of the given byte size stores for the text: cut, then
// without trailing blanks.
QString FitTextField(const QString &text, int sizeInBytes);

} // namespace platform
