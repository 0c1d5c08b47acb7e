// SPDX-License-Identifier: MIT
#include "ColumnMemory.h"

#include <QVariantList>

#include "store/UserSettings.h"
#include "widgets/DataGrid.h"

namespace dialogs {

namespace {

QString KeyOf(const widgets::DataGrid &grid)
{
    return store::settings::ColumnsPrefix + grid.objectName();
}

} // namespace

void RestoreColumnWidths(widgets::DataGrid &grid)
{
    const QVariantList widths = store::UserSettings().value(KeyOf(grid)).toList();
    QList<platform::GridColumn> columns = grid.columns();
    if (widths.size() != columns.size())
        return;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int width = widths.at(i).toInt();
        if (width > 0)
            columns[i].width = width;
    }
    grid.setColumns(columns);
}

void RememberColumnWidths(const widgets::DataGrid &grid)
{
    QVariantList widths;
    for (const platform::GridColumn &column : grid.columns())
        widths << column.width;
    store::UserSettings().setValue(KeyOf(grid), widths);
}

} // namespace dialogs
