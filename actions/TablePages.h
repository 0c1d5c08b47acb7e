// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "sap/DictionaryCatalog.h"
#include "store/TableFrame.h"

namespace platform {
class ClientDataSet;
}

namespace actions {

// One table parameter's page as the window makes it: its columns (names,
// sizes in bytes, and the characters of their widest value, 0 when a value
// has no bound) are the components of its line type, empty when that type
// could not be read.
struct TablePage
{
    QString name;
    QString type;
    store::TableDirection direction = store::TableDirection::Both;
    QList<sap::Component> components;
    QStringList columns;
    QList<int> sizes;
    QList<int> characters;
};

// A page for every row of the table parameters (TableName, TableType), in
// their order, the line types taken from the catalog; the dataset is left on
// its first row. None when the dataset is closed.
QList<TablePage> TablePagesOf(platform::ClientDataSet &tables,
    const QHash<QString, store::TableDirection> &directions, const sap::DictionaryCatalog &catalog);

// The same with the line types read here, all in one go and one logon.
QList<TablePage> ReadTablePages(
    platform::ClientDataSet &tables, const QHash<QString, store::TableDirection> &directions);

} // namespace actions
