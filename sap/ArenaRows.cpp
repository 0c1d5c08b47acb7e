// SPDX-License-Identifier: MIT
#include "ArenaRows.h"

#include "platform/TextKind.h"

namespace sap {

Text ArenaRows::text(int row, int field) const
{
    Text text;
    platform::AppendUtf16(text, m_cells->text(row, field));
    return text;
}

bool ArenaRows::appendRow(std::u16string_view text, const std::uint32_t *ends)
{
    return m_cells->appendRow(QStringView(text.data(), qsizetype(text.size())), ends);
}

} // namespace sap
