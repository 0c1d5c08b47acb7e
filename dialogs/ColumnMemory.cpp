// SPDX-License-Identifier: MIT
#include "ColumnMemory.h"

#include <QVariantList>
#include <QVariantMap>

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
    store::UserSettings settings;
    store::KeepSetting(settings, KeyOf(grid), widths);
}

void RestoreFieldWidths(widgets::DataGrid &grid, const QString &key)
{
    const QVariantMap kept = store::UserSettings().value(store::settings::ColumnsPrefix + key).toMap();
    if (kept.isEmpty())
        return;
    QHash<QString, int> widths = grid.fieldWidths();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        if (it.value().toInt() > 0)
            widths.insert(it.key(), it.value().toInt());
    grid.setFieldWidths(widths);
}

void RememberFieldWidths(const widgets::DataGrid &grid, const QString &key)
{
    if (grid.fieldWidths().isEmpty())
        return;
    QVariantMap widths;
    for (auto it = grid.fieldWidths().cbegin(); it != grid.fieldWidths().cend(); ++it)
        widths.insert(it.key(), it.value());
    store::UserSettings().setValue(store::settings::ColumnsPrefix + key, widths);
}

} // namespace dialogs
