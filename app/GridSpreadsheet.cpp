// SPDX-License-Identifier: MIT
#include "GridSpreadsheet.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSaveFile>

#include <algorithm>
#include <set>

#include "platform/ClientDataSet.h"
#include "store/Notices.h"
#include "store/UserSettings.h"
#include "widgets/DataGrid.h"

namespace app {

namespace {

// Gives a data grid spreadsheet-style copy, paste and CSV export, as actions that serve both as
// shortcuts and as context menu entries. The constructor wires each requested action to a method
// run inside store::Guarded. Copy and export first turn the grid's model into store::Cells, in
// visual column order with hidden columns left out, and then into tab-separated text or CSV. Paste
// goes the other way, from clipboard text to rows handed to the grid's ClientDataSet rather than
// to the model.
QAction *addAction(QWidget &grid, const QString &text, const QKeySequence &keys, const char *name)
{
    auto *action = new QAction(text, &grid);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    // The keys act only while the grid itself has the focus, so several grids in one window can
    // each have Ctrl+C without the shortcut becoming ambiguous.
    action->setShortcutContext(Qt::WidgetShortcut);
    grid.addAction(action);
    return action;
}

} // namespace

GridSpreadsheet::GridSpreadsheet(widgets::DataGrid &grid, SheetActions actions, QString exportName)
    : QObject(&grid)
    , m_grid(grid)
    , m_exportName(std::move(exportName))
{
    setObjectName(QStringLiteral("GridSpreadsheet"));
    grid.setContextMenuPolicy(Qt::ActionsContextMenu);
    // Blocks of cells and whole rows can be chosen for copying (Shift, Ctrl, the row headers).
    if (actions.testFlag(SheetAction::Copy))
        grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (actions.testFlag(SheetAction::Copy)) {
        connect(addAction(grid, tr("复制"), QKeySequence::Copy, "Action_copy"), &QAction::triggered, this,
            [this] { store::Guarded([this] { copy(false); }); });
        connect(addAction(grid, tr("复制(含标题)"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                    "Action_copyTitles"),
            &QAction::triggered, this, [this] { store::Guarded([this] { copy(true); }); });
    }
    if (actions.testFlag(SheetAction::Paste)) {
        connect(addAction(grid, tr("粘贴"), QKeySequence::Paste, "Action_paste"), &QAction::triggered, this,
            [this] { store::Guarded([this] { paste(); }); });
    }
    if (actions.testFlag(SheetAction::Export)) {
        connect(addAction(grid, tr("导出…"), QKeySequence(), "Action_export"), &QAction::triggered, this,
            [this] { store::Guarded([this] { exportCsv(); }); });
    }
}

GridSpreadsheet::~GridSpreadsheet() = default;

QList<int> GridSpreadsheet::shownColumns() const
{
    QList<int> columns;
    const QHeaderView *header = m_grid.horizontalHeader();
    // Walks the positions on screen and maps each to its model column: with columns shown as 2, 0,
    // 1 and column 0 hidden, the result is 2, 1.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!m_grid.isColumnHidden(logical))
            columns << logical;
    }
    return columns;
}

store::Cells GridSpreadsheet::selectedCells(bool withTitles) const
{
    const QAbstractItemModel *model = m_grid.model();
    QModelIndexList selected
        = m_grid.selectionModel() ? m_grid.selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.isEmpty() && m_grid.currentIndex().isValid())
        selected << m_grid.currentIndex();
    std::set<int> rows;
    std::set<int> columnSet;
    std::set<std::pair<int, int>> cells;
    for (const QModelIndex &index : std::as_const(selected)) {
        if (m_grid.isColumnHidden(index.column()))
            continue;
        rows.insert(index.row());
        columnSet.insert(index.column());
        cells.insert({ index.row(), index.column() });
    }
    QList<int> columns;
    for (int column : shownColumns())
        if (columnSet.contains(column))
            columns << column;

    store::Cells out;
    if (withTitles && !columns.isEmpty()) {
        QStringList titles;
        for (int column : columns)
            titles << model->headerData(column, Qt::Horizontal).toString();
        out << titles;
    }
    for (int row : rows) {
        QStringList line;
        for (int column : columns)
            line << (cells.contains({ row, column }) ? model->index(row, column).data().toString()
                                                     : QString());
        out << line;
    }
    return out;
}

store::Cells GridSpreadsheet::allCells() const
{
    const QAbstractItemModel *model = m_grid.model();
    const QList<int> columns = shownColumns();
    store::Cells out;
    QStringList titles;
    for (int column : columns)
        titles << model->headerData(column, Qt::Horizontal).toString();
    // The titles go in even when the model has no rows, so an export of an empty table still has
    // its header line.
    out << titles;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList line;
        for (int column : columns)
            line << model->index(row, column).data().toString();
        out << line;
    }
    return out;
}

void GridSpreadsheet::copy(bool withTitles)
{
    const store::Cells cells = selectedCells(withTitles);
    if (!cells.isEmpty())
        QGuiApplication::clipboard()->setText(store::ToTabSeparated(cells));
}

void GridSpreadsheet::paste()
{
    auto *dataset = qobject_cast<platform::ClientDataSet *>(m_grid.dataSet());
    if (!dataset || !dataset->active())
        return;
    const store::Cells rows = store::FromTabSeparated(QGuiApplication::clipboard()->text());
    if (rows.isEmpty())
        return;
    m_grid.commitEdit();
    const QModelIndex current = m_grid.currentIndex();
    // Table pages show their fields in dataset order: the grid's column is the field.
    const store::PasteResult result = store::PasteRows(
        *dataset, current.isValid() ? current.row() : -1, current.isValid() ? current.column() : 0, rows);
    if (!result.pasted) {
        store::ShowNotice(result.refused.isEmpty() ? TooLongNotice() : result.refused);
        return;
    }
    if (result.extraColumns > 0)
        store::ShowNotice(ExtraColumnsNotice());
}

void GridSpreadsheet::exportCsv()
{
    // One file dialog per grid, made on first use, remembers the folder.
    auto *dialog = m_grid.findChild<QFileDialog *>(QStringLiteral("FileDialog_export"));
    if (!dialog) {
        dialog = new QFileDialog(&m_grid, tr("导出"), store::ExportFolder(), QStringLiteral("CSV (*.csv)"));
        dialog->setObjectName(QStringLiteral("FileDialog_export"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setDefaultSuffix(QStringLiteral("csv"));
        connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) {
            store::Guarded([&] {
                const bool written = writeCsv(path);
                if (written)
                    store::RememberExportFolder(path);
                store::ShowNotice(written ? ExportedNotice() : ExportFailedNotice());
            });
        });
    }
    dialog->selectFile(m_exportName + QStringLiteral(".csv"));
    dialog->open();
}

bool GridSpreadsheet::writeCsv(const QString &path) const
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // export leaves an existing file unchanged.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(store::ToCsv(allCells()));
    // Also returns false when the write above failed, which is why its result is not looked at
    // separately.
    return file.commit();
}

} // namespace app
