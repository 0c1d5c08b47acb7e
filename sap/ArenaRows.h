// SPDX-License-Identifier: MIT
#pragma once

#include "TransportInterface.h"
#include "platform/CellStore.h"

namespace sap {

// A cell arena as the transports see a table's rows. One made const over a
// const arena only reads it.
class ArenaRows final : public RowStore
{
public:
    explicit ArenaRows(platform::CellStore &cells)
        : m_cells(&cells)
    { }
    explicit ArenaRows(const platform::CellStore &cells)
        : m_cells(const_cast<platform::CellStore *>(&cells)) // only its const members reach it
    { }

    int fieldCount() const override { return m_cells->fieldCount(); }
    int rowCount() const override { return m_cells->rowCount(); }
    Text text(int row, int field) const override;
    bool appendRow(std::u16string_view text, const std::uint32_t *ends) override;
    platform::CellStore &cells() override { return *m_cells; }
    const platform::CellStore &cells() const override { return *m_cells; }

private:
    platform::CellStore *m_cells;
};

} // namespace sap
