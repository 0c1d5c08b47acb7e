// SPDX-License-Identifier: MIT
// What the workbench remembers for its user between runs (store::UserSettings):
// the window's geometry and tool bar, the splitters and the columns of the
// parameter grids (restored as their page is made), and the functions
// described last, offered by a completer on the name field.
#include "UnitMain.h"

#include <QCloseEvent>
#include <QCompleter>
#include <QLineEdit>
#include <QSplitter>
#include <QStringListModel>

#include "dialogs/ColumnMemory.h"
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
            dialogs::RestoreColumnWidths(*grid);
}

void TFormMain::rememberWindow()
{
    store::UserSettings settings;
    store::KeepSetting(settings, store::settings::WindowGeometry, saveGeometry());
    store::KeepSetting(settings, store::settings::WindowState, saveState());
    // Only what has been made: a page never opened keeps what it had.
    for (const QSplitter *splitter : findChildren<QSplitter *>())
        if (!splitter->objectName().isEmpty())
            store::KeepSetting(
                settings, store::settings::SplitterPrefix + splitter->objectName(), splitter->saveState());
    for (const widgets::DataGrid *grid : findChildren<widgets::DataGrid *>())
        if (HasFixedColumns(*grid))
            dialogs::RememberColumnWidths(*grid);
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
