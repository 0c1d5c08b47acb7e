// SPDX-License-Identifier: MIT
// The table parameter pages on the "Tables" page.
#include "UnitMain.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

#include "UnitFgrid.h"
#include "platform/ClientDataSet.h"
#include "sap/DictionaryCatalog.h"
#include "sap/InputChecks.h"
#include "sap/SapLogon.h"
#include "sap/TextWidth.h"
#include "store/Notices.h"
#include "widgets/LazyPage.h"

void TFormMain::RebuildTablePages()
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

    platform::ClientDataSet &tables = *m_ui.ClientDataSet_tab;
    if (!tables.active())
        return;
    // The description's dictionary when one runs; otherwise the line types
    // are read here, all in one go.
    sap::DictionaryCatalog ownCatalog;
    std::optional<sap::UserAction> action;
    if (!m_catalog) {
        action.emplace();
        QStringList types;
        for (int row = 0; row < tables.recordCount(); ++row)
            types << tables.value(row, 1);
        ownCatalog.load(types);
    }
    const sap::DictionaryCatalog &catalog = m_catalog ? *m_catalog : ownCatalog;
    for (tables.first(); !tables.eof(); tables.next()) {
        const QString name = tables.fieldByName(QStringLiteral("TableName"));
        const QString type = tables.fieldByName(QStringLiteral("TableType"));

        auto *page = new QWidget;
        m_ui.PageControl_tab->addTab(page, name);
        auto *frame = new TFrameGrid(name, page, m_tableDirections.value(name, store::TableDirection::Both));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
        QStringList columns;
        QList<int> sizes;
        QList<int> characters;
        for (const sap::Component &component : catalog.lineComponents(type)) {
            columns << component.name;
            sizes << (component.isDeep() ? sap::UnboundedTextBytes : component.textBytes());
            characters << (component.isDeep() ? 0 : component.textCharacters());
        }
        // A line type that could not be read leaves the page without columns.
        frame->DefineColumns(columns, sizes, characters);
        if (frame->direction() != store::TableDirection::Received)
            sap::SetPageCheck(frame->ClientDataSet_Fra(), name, catalog.lineComponents(type));
        m_tableFrames.append(frame);
    }
    if (m_ui.PageControl_tab->count() > 0)
        m_ui.PageControl_tab->setCurrentIndex(0);
    tables.first();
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
