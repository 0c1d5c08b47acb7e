// SPDX-License-Identifier: MIT
#include "UnitFgrid.h"

#include <QVBoxLayout>

#include "GridSpreadsheet.h"
#include "dialogs/ColumnMemory.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSource.h"
#include "sap/DictionaryReads.h"
#include "sap/SapLogon.h"
#include "store/Notices.h"
#include "store/WorkbenchRows.h"
#include "widgets/DataGrid.h"
#include "widgets/DataNavigator.h"

namespace {

// The navigator asks and reports through the program's notice seam: an
// OK/Cancel warning before deleting, the standard error box.
widgets::NavigatorPrompts noticePrompts()
{
    return { [](const QString &question) {
                return store::Confirm(store::Question::WarningOkCancel, question);
            },
        [](const QString &text) { store::ShowError(text); } };
}

} // namespace

TFrameGrid::TFrameGrid(const QString &name, QWidget *parent, store::TableDirection direction)
    : QFrame(parent)
    , m_direction(direction)
{
    setObjectName(name);

    m_dataSet = new platform::ClientDataSet(this);
    m_dataSet->setObjectName(QStringLiteral("ClientDataSet_Fra"));
    m_source = new platform::DataSource(this);
    m_source->setObjectName(QStringLiteral("DataSource_Fra"));
    m_source->setDataSet(m_dataSet);

    m_navigator = new widgets::DataNavigator(noticePrompts(), this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator2"));
    m_grid = new widgets::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid_Fra"));
    m_grid->setDataSource(m_source);
    // Columns as wide as their widest value (the dictionary's), the last one
    // to the edge.
    m_grid->setLastColumnStretches(true);
    // Spreadsheet rows in and out: copy, paste, "导出…".
    new app::GridSpreadsheet(
        *m_grid, app::SheetAction::Copy | app::SheetAction::Paste | app::SheetAction::Export, name);
    m_navigator->setDataSource(m_source);
    m_navigator->setGrid(m_grid);
    // A typed value the column cannot take is said once the editor has closed.
    connect(
        m_dataSet, &platform::ClientDataSet::cellRefused, this,
        [](int, int, const QString &problem) { store::Guarded([&] { store::ShowNotice(problem); }); },
        Qt::QueuedConnection);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_navigator);
    layout->addWidget(m_grid, 1);
}

TFrameGrid::~TFrameGrid()
{
    if (!m_widthsKey.isEmpty())
        dialogs::RememberFieldWidths(*m_grid, m_widthsKey);
    // The grid and the navigator go before the dataset they show.
    delete m_grid;
    delete m_navigator;
}

void TFrameGrid::LoadTableColumns(const QString &tableType)
{
    // A failed read is visible as the closed dataset and the inactive navigator.
    const sap::UserAction action(store::ShowError);
    sap::LoadTableFields(*m_dataSet, tableType);
}

void TFrameGrid::KeepColumnWidthsAs(const QString &lineType)
{
    m_widthsKey = QStringLiteral("pages/") + lineType;
    dialogs::RestoreFieldWidths(*m_grid, m_widthsKey);
}

bool TFrameGrid::DefineColumns(
    const QStringList &names, const QList<int> &bytes, const QList<int> &characters)
{
    if (names.isEmpty())
        return false;
    QStringList sizes;
    for (const int size : bytes)
        sizes << QString::number(size);
    try {
        store::DefineStringFields(*m_dataSet, names, sizes, characters);
        return true;
    } catch (...) {
        return false;
    }
}
