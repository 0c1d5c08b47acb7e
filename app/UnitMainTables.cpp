// SPDX-License-Identifier: MIT
// The table parameter pages on the "Tables" page.
#include "UnitMain.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "UnitFgrid.h"
#include "platform/ClientDataSet.h"
#include "store/Notices.h"

void TFormMain::RebuildTablePages()
{
    // Destroying a page destroys its frame and the rows typed into it.
    while (m_ui.PageControl_tab->count() > 0) {
        QWidget *page = m_ui.PageControl_tab->widget(0);
        m_ui.PageControl_tab->removeTab(0);
        delete page;
    }
    m_tableFrames = {};

    platform::ClientDataSet &tables = *m_ui.ClientDataSet_tab;
    if (!tables.active())
        return;
    for (tables.first(); !tables.eof(); tables.next()) {
        const QString name = tables.fieldByName(QStringLiteral("TableName"));
        const QString type = tables.fieldByName(QStringLiteral("TableType"));

        auto *page = new QWidget;
        m_ui.PageControl_tab->addTab(page, name);
        auto *frame = new TFrameGrid(name, page);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
        frame->LoadTableColumns(type);
        m_tableFrames.append(frame);
    }
    if (m_ui.PageControl_tab->count() > 0)
        m_ui.PageControl_tab->setCurrentIndex(0);
    tables.first();
}

void TFormMain::SyncTablePage()
{
    platform::ClientDataSet &tables = *m_ui.ClientDataSet_tab;
    if (!tables.active() || tables.recNo() < 0)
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
