// SPDX-License-Identifier: MIT
#pragma once

#include <QFlags>
#include <QObject>
#include <QString>

#include "store/SpreadsheetText.h"

namespace widgets {
class DataGrid;
}

namespace app {

// What a grid offers a spreadsheet user: copy (Ctrl+C; Ctrl+Shift+C with the
// column titles), paste (Ctrl+V, table pages only) and "导出…" to a CSV file.
// All are also in the grid's context menu.
enum class SheetAction { Copy = 1, Paste = 2, Export = 4 };
Q_DECLARE_FLAGS(SheetActions, SheetAction)
Q_DECLARE_OPERATORS_FOR_FLAGS(SheetActions)

class GridSpreadsheet final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridSpreadsheet)

public:
    // Lives as long as the grid. exportName names the proposed CSV file.
    GridSpreadsheet(widgets::DataGrid &grid, SheetActions actions, QString exportName);
    ~GridSpreadsheet() override;

    // The selected cells (rows and columns in the order shown, unselected
    // cells between them empty), with the titles as the first row on request.
    store::Cells selectedCells(bool withTitles) const;
    // Every row with every column shown, titles first.
    store::Cells allCells() const;

    void copy(bool withTitles);
    // Pastes the clipboard's tab-separated rows from the current cell on.
    void paste();
    // Asks for a file (a save dialog, window-modal, without a nested event
    // loop) and writes the grid there as CSV.
    void exportCsv();
    // Writes the grid to the file as CSV; false when it cannot be written.
    bool writeCsv(const QString &path) const;

    static QString ExtraColumnsNotice() { return tr("粘贴的行比表的列多, 多出的单元格未粘贴."); }
    static QString TooLongNotice() { return tr("粘贴的值超出字段长度, 没有粘贴."); }
    static QString ExportedNotice() { return tr("导出成功."); }
    static QString ExportFailedNotice() { return tr("导出失败."); }

private:
    QList<int> shownColumns() const; // logical columns, in the order shown

    widgets::DataGrid &m_grid;
    QString m_exportName;
};

} // namespace app
