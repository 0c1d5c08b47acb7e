// SPDX-License-Identifier: MIT
// The table parameter pages on the "Tables" page.
#include "UnitMain.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "UnitFgrid.h"
#include "actions/TablePages.h"
#include "platform/ClientDataSet.h"
#include "sap/InputChecks.h"
#include "store/Notices.h"
#include "widgets/LazyPage.h"

void TFormMain::RebuildTablePages()
{
    showTablePages(
        [this] { return actions::ReadTablePages(*m_ui.ClientDataSet_tab, m_described.tableDirections); });
}

void TFormMain::showTablePages(const std::function<QList<actions::TablePage>()> &pages)
{
    // The frames hold the rows of the table parameters, so they are made
    // whether or not the user has opened the "Tables" page yet.
    m_ui.TabSheet_tab->ensureBuilt();
    // Destroying a page destroys its frame and the rows typed into it.
    while (m_ui.PageControl_tab->count() > 0) {
        QWidget *page = m_ui.PageControl_tab->widget(0);
        m_ui.PageControl_tab->removeTab(0);
        delete page;
    }
    m_tableFrames = {};

    for (const actions::TablePage &table : pages()) {
        auto *page = new QWidget;
        m_ui.PageControl_tab->addTab(page, table.name);
        auto *frame = new TFrameGrid(table.name, page, table.direction);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
        // A line type that could not be read leaves the page without columns.
        frame->DefineColumns(table.columns, table.sizes, table.characters);
        frame->KeepColumnWidthsAs(table.type);
        if (frame->direction() != store::TableDirection::Received)
            sap::SetPageCheck(frame->ClientDataSet_Fra(), table.name, table.components);
        m_tableFrames.append(frame);
    }
    if (m_ui.PageControl_tab->count() > 0)
        m_ui.PageControl_tab->setCurrentIndex(0);
}

void TFormMain::SyncTablePage()
{
    platform::ClientDataSet &tables = *m_ui.ClientDataSet_tab;
    // Without its page made no description has run: there is no page to choose.
    if (!m_ui.PageControl_tab || !tables.active() || tables.recNo() < 0)
        return;
    const QString name = tables.fieldByName(QStringLiteral("TableName"));
    for (int i = 0; i < m_ui.PageControl_tab->count(); ++i) {
        if (m_ui.PageControl_tab->tabText(i) == name)
            m_ui.PageControl_tab->setCurrentIndex(i);
    }
}

void TFormMain::DBGrid_tabKeyUp()
{
    store::Guarded([this] { SyncTablePage(); });
}

void TFormMain::DBGrid_tabMouseUp()
{
    store::Guarded([this] { SyncTablePage(); });
}
