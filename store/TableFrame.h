// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

namespace platform {
class ClientDataSet;
}

namespace store {

// Which way a page's rows travel: a table parameter and a table-typed
// changing parameter both ways, a table-typed import only to the function, a
// table-typed export only back.
enum class TableDirection { Both, Sent, Received };

// What the invocation needs of a table parameter page: the table parameter's
// name and the dataset of its rows. The workbench's page frame implements it.
class TableFrame
{
public:
    virtual ~TableFrame() = default;
    virtual QString tableName() const = 0;
    virtual platform::ClientDataSet &ClientDataSet_Fra() = 0;
    virtual TableDirection direction() const { return TableDirection::Both; }
};

using TableFrameList = QList<TableFrame *>;

} // namespace store
