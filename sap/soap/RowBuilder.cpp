// SPDX-License-Identifier: MIT
#include "RowBuilder.h"

#include <QStringDecoder>

#include <algorithm>

#include "platform/TextKind.h"

namespace sap::soap {

namespace {

// UTF-16 units of UTF-8 text: one per byte that starts a character, two for
// the four-byte ones. A character cut in two still counts once.
qsizetype Utf16Units(const char *text, qsizetype size)
{
    qsizetype units = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        units += (byte & 0xC0) != 0x80;
        units += byte >= 0xF0;
    }
    return units;
}

} // namespace

QString TextOfUtf8(const char *utf8, qsizetype size)
{
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(utf8, size));
}

void AppendUtf8(QString &text, const char *utf8, qsizetype size)
{
    // Latin-1 is then the same and converts faster.
    if (platform::IsAscii(QLatin1StringView(utf8, size)))
        text.append(QLatin1StringView(utf8, size));
    else
        text.append(TextOfUtf8(utf8, size));
}

void RowBuilder::start(int columns)
{
    m_columns = columns;
    m_text.clear(); // keeps its room for the next row
    m_units = 0;
    m_ascii = true;
    m_start.resize(columns);
    m_length.resize(columns);
    std::fill(m_start.begin(), m_start.end(), 0u);
    std::fill(m_length.begin(), m_length.end(), 0u);
}

void RowBuilder::beginCell(int column)
{
    m_start[column] = std::uint32_t(m_text.size());
}

void RowBuilder::endCell(int column)
{
    m_length[column] = std::uint32_t(m_text.size()) - m_start[column];
}

qsizetype RowBuilder::append(const char *utf8, qsizetype size)
{
    m_text.append(utf8, size);
    const bool ascii = platform::IsAscii(QLatin1StringView(utf8, size));
    const qsizetype units = ascii ? size : Utf16Units(utf8, size);
    m_ascii = m_ascii && ascii;
    m_units += units;
    return units;
}

qsizetype RowBuilder::append(QStringView text)
{
    if (text.isEmpty())
        return 0;
    const QByteArray utf8 = text.toUtf8();
    return append(utf8.constData(), utf8.size());
}

void RowBuilder::truncate(qsizetype bytes)
{
    m_units -= Utf16Units(m_text.constData() + bytes, m_text.size() - bytes);
    m_text.resize(bytes);
}

bool RowBuilder::finish(platform::CellStore &rows)
{
    m_ends.resize(m_columns);
    // Cells that arrived in line order, each once, already tile the text.
    std::uint32_t position = 0;
    bool tiled = true;
    for (int c = 0; c < m_columns; ++c) {
        if (m_length[c] != 0 && m_start[c] != position)
            tiled = false;
        position += m_length[c];
        m_ends[c] = position;
    }
    tiled = tiled && position == std::uint32_t(m_text.size());
    if (m_ascii && tiled) {
        return rows.appendRow(QLatin1StringView(m_text.constData(), m_text.size()), m_ends.constData());
    }
    if (m_ascii) {
        m_ordered.clear();
        for (int c = 0; c < m_columns; ++c)
            m_ordered.append(m_text.constData() + m_start[c], m_length[c]);
        return rows.appendRow(QLatin1StringView(m_ordered.constData(), m_ordered.size()), m_ends.constData());
    }
    // Other text in UTF-16, each cell converted on its own so its end is known.
    m_wide.resize(0);
    for (int c = 0; c < m_columns; ++c) {
        m_wide += TextOfUtf8(m_text.constData() + m_start[c], m_length[c]);
        m_ends[c] = std::uint32_t(m_wide.size());
    }
    return rows.appendRow(QStringView(m_wide), m_ends.constData());
}

} // namespace sap::soap
