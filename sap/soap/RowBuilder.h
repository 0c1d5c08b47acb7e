// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QVarLengthArray>

#include <cstdint>

#include "platform/CellStore.h"

namespace sap::soap {

// UTF-8 as text, a leading U+FEFF kept as the character it is (QString::fromUtf8
// takes it for a byte order mark and drops it).
QString TextOfUtf8(const char *utf8, qsizetype size);
// Appends UTF-8 to text (ASCII, as most answers are, the quick way).
void AppendUtf8(QString &text, const char *utf8, qsizetype size);

// Collects one row while its cells arrive, in any order, from a parser. The
// text is kept as the parser reads it, UTF-8, so that an ASCII row (most
// answers) is stored with no conversion at all. Lengths are counted in UTF-16
// units, as the bounds on values are.
class RowBuilder
{
public:
    void start(int columns);
    // Cell text is appended between these two calls.
    void beginCell(int column);
    void endCell(int column);
    // Each returns the UTF-16 length of what it appended. The text holds no
    // lone surrogate (UTF-8 cannot carry one).
    qsizetype append(const char *utf8, qsizetype size);
    qsizetype append(QStringView text);
    // Drops the text from the byte offset on (an offset bytes() gave).
    void truncate(qsizetype bytes);
    qsizetype bytes() const { return m_text.size(); }
    qsizetype units() const { return m_units; } // UTF-16 length of the row so far
    QString text() const { return TextOfUtf8(m_text.constData(), m_text.size()); }
    // Appends the row to rows; false when their arena is full.
    bool finish(platform::CellStore &rows);

private:
    // A row of up to this many bytes needs no allocation.
    using Bytes = QVarLengthArray<char, 1024>;
    Bytes m_text; // UTF-8
    Bytes m_ordered;
    QString m_wide;
    QVarLengthArray<std::uint32_t, 32> m_start;
    QVarLengthArray<std::uint32_t, 32> m_length;
    QVarLengthArray<std::uint32_t, 32> m_ends;
    qsizetype m_units = 0;
    bool m_ascii = true;
    int m_columns = 0;
};

} // namespace sap::soap
