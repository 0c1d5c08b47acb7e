// SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>

#include "store/TableFrame.h"

namespace platform {
class ClientDataSet;
class DataSource;
}
namespace widgets {
class DataGrid;
class DataNavigator;
}

// The frame of one table parameter page: a navigator over a grid that shows
// every column of the page's dataset. The frame is named like the table
// parameter; the invocation finds the SAP table by that name. The dataset
// starts without columns and closed until LoadTableColumns defines them.
class TFrameGrid final : public QFrame, public store::TableFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFrameGrid)

public:
    TFrameGrid(const QString &name, QWidget *parent);
    ~TFrameGrid() override;

    // Asks the dictionary for the columns of the line type; a type whose
    // columns cannot be read leaves the dataset closed.
    void LoadTableColumns(const QString &tableType);

    // store::TableFrame
    QString tableName() const override { return objectName(); }
    platform::ClientDataSet &ClientDataSet_Fra() override { return *m_dataSet; }

    widgets::DataNavigator &DBNavigator2() const { return *m_navigator; }
    widgets::DataGrid &DBGrid_Fra() const { return *m_grid; }
    platform::DataSource &DataSource_Fra() const { return *m_source; }

private:
    platform::ClientDataSet *m_dataSet = nullptr;
    platform::DataSource *m_source = nullptr;
    widgets::DataNavigator *m_navigator = nullptr;
    widgets::DataGrid *m_grid = nullptr;
};
