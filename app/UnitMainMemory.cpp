// SPDX-License-Identifier: MIT
// What the workbench remembers for its user between runs (store::UserSettings):
// the window's geometry and tool bar, the splitters and the columns of the
// parameter grids (restored as their page is made), and the functions
// described last, offered by a completer on the name field.
#include "UnitMain.h"

#include <QCloseEvent>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QSplitter>
#include <QStringListModel>

#include <algorithm>

#include "store/UserSettings.h"
#include "widgets/DataGrid.h"

namespace {

// The grids whose columns are the same for every function.
bool HasFixedColumns(const QObject &grid)
{
    static const QStringList names { QStringLiteral("DBGrid_imp"), QStringLiteral("DBGrid_imps"),
        QStringLiteral("DBGrid_exp"), QStringLiteral("DBGrid_exps"), QStringLiteral("DBGrid_tab") };
    return names.contains(grid.objectName());
}

// The widths of the grid's shown columns, in the order they stand.
QVariantList ColumnWidths(const widgets::DataGrid &grid)
{
    const QHeaderView &header = *grid.horizontalHeader();
    QVariantList widths;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical))
            widths << header.sectionSize(logical);
    }
    return widths;
}

void RestoreColumnWidths(widgets::DataGrid &grid, const QVariantList &widths)
{
    QList<platform::GridColumn> columns = grid.columns();
    if (widths.size() != columns.size())
        return; // kept for other columns than these
    for (int i = 0; i < columns.size(); ++i) {
        const int width = widths.at(i).toInt();
        if (width > 0)
            columns[i].width = width;
    }
    grid.setColumns(columns);
}

// Whether what is kept is the value: a list of numbers reads back from the
// file as a list of texts.
bool Kept(const QVariant &kept, const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return kept == value;
    const QVariantList was = kept.toList();
    const QVariantList is = value.toList();
    return was.size() == is.size()
        && std::equal(was.cbegin(), was.cend(), is.cbegin(),
            [](const QVariant &a, const QVariant &b) { return a.toString() == b.toString(); });
}

// Set where it differs only: QSettings writes its whole file (and waits for
// the disk) when any value was set, so a window closed as it was opened
// writes nothing.
void Keep(QSettings &settings, const QString &key, const QVariant &value)
{
    if (!Kept(settings.value(key), value))
        settings.setValue(key, value);
}

} // namespace

void TFormMain::restoreWindow()
{
    const store::UserSettings settings;
    if (const QByteArray geometry = settings.value(store::settings::WindowGeometry).toByteArray();
        !geometry.isEmpty())
        restoreGeometry(geometry);
    if (const QByteArray state = settings.value(store::settings::WindowState).toByteArray(); !state.isEmpty())
        restoreState(state);

    m_recentFunctions = new QStringListModel(store::RecentFunctions(), this);
    auto *completer = new QCompleter(m_recentFunctions, this);
    completer->setObjectName(QStringLiteral("Completer_frcname"));
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_ui.Edit_frcname->setCompleter(completer);
}

void TFormMain::restorePage(QWidget &page)
{
    const store::UserSettings settings;
    for (QSplitter *splitter : page.findChildren<QSplitter *>()) {
        const QByteArray state
            = settings.value(store::settings::SplitterPrefix + splitter->objectName()).toByteArray();
        if (!splitter->objectName().isEmpty() && !state.isEmpty())
            splitter->restoreState(state);
    }
    for (widgets::DataGrid *grid : page.findChildren<widgets::DataGrid *>())
        if (HasFixedColumns(*grid))
            RestoreColumnWidths(
                *grid, settings.value(store::settings::ColumnsPrefix + grid->objectName()).toList());
}

void TFormMain::rememberWindow()
{
    store::UserSettings settings;
    Keep(settings, store::settings::WindowGeometry, saveGeometry());
    Keep(settings, store::settings::WindowState, saveState());
    // Only what has been made: a page never opened keeps what it had.
    for (const QSplitter *splitter : findChildren<QSplitter *>())
        if (!splitter->objectName().isEmpty())
            Keep(settings, store::settings::SplitterPrefix + splitter->objectName(), splitter->saveState());
    for (const widgets::DataGrid *grid : findChildren<widgets::DataGrid *>())
        if (HasFixedColumns(*grid))
            Keep(settings, store::settings::ColumnsPrefix + grid->objectName(), ColumnWidths(*grid));
}

void TFormMain::rememberFunction(const QString &name)
{
    m_recentFunctions->setStringList(store::RememberFunction(name));
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    rememberWindow();
    QMainWindow::closeEvent(event);
}
