// SPDX-License-Identifier: MIT
#include "TablePages.h"

#include "platform/ClientDataSet.h"
#include "sap/SapLogon.h"
#include "sap/TextWidth.h"
#include "store/Notices.h"

namespace actions {

QList<TablePage> TablePagesOf(platform::ClientDataSet &tables,
    const QHash<QString, store::TableDirection> &directions, const sap::DictionaryCatalog &catalog)
{
    QList<TablePage> pages;
    if (!tables.active())
        return pages;
    for (tables.first(); !tables.eof(); tables.next()) {
        TablePage page;
        page.name = tables.fieldByName(QStringLiteral("TableName"));
        page.type = tables.fieldByName(QStringLiteral("TableType"));
        page.direction = directions.value(page.name, store::TableDirection::Both);
        page.components = catalog.lineComponents(page.type);
        for (const sap::Component &component : page.components) {
            page.columns << component.name;
            page.sizes << (component.isDeep() ? sap::UnboundedTextBytes : component.textBytes());
            page.characters << (component.isDeep() ? 0 : component.textCharacters());
        }
        pages << page;
    }
    tables.first();
    return pages;
}

QList<TablePage> ReadTablePages(
    platform::ClientDataSet &tables, const QHash<QString, store::TableDirection> &directions)
{
    if (!tables.active())
        return {};
    sap::UserAction action(store::ShowError);
    sap::DictionaryCatalog catalog;
    QStringList types;
    for (int row = 0; row < tables.recordCount(); ++row)
        types << tables.value(row, 1);
    catalog.load(types);
    return TablePagesOf(tables, directions, catalog);
}

} // namespace actions
