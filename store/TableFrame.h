// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

namespace platform {
class ClientDataSet;
}

namespace store {

// What the invocation needs of a table parameter page: the table parameter's
// name and the dataset of its rows. The workbench's page frame implements it.
class TableFrame
{
public:
    virtual ~TableFrame() = default;
    virtual QString tableName() const = 0;
    virtual platform::ClientDataSet &ClientDataSet_Fra() = 0;
};

using TableFrameList = QList<TableFrame *>;

} // namespace store
