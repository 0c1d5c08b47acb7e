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
    TFrameGrid(
        const QString &name, QWidget *parent, store::TableDirection direction = store::TableDirection::Both);
    ~TFrameGrid() override;

    // Asks the dictionary for the columns of the line type; a type whose
    // columns cannot be read leaves the dataset closed.
    void LoadTableColumns(const QString &tableType);
    // Defines the columns (names, sizes in bytes, widths in characters when
    // given) and opens the dataset empty; false, the dataset left closed,
    // when there are none or they are refused.
    bool DefineColumns(const QStringList &names, const QList<int> &bytes, const QList<int> &characters = {});
    // The column widths the user gave a page of this line type are given to
    // this one, and what the user gives it is kept for the next (in the
    // user's settings, when the frame goes).
    void KeepColumnWidthsAs(const QString &lineType);

    // store::TableFrame
    QString tableName() const override { return objectName(); }
    platform::ClientDataSet &ClientDataSet_Fra() override { return *m_dataSet; }
    store::TableDirection direction() const override { return m_direction; }

    widgets::DataNavigator &DBNavigator2() const { return *m_navigator; }
    widgets::DataGrid &DBGrid_Fra() const { return *m_grid; }
    platform::DataSource &DataSource_Fra() const { return *m_source; }

private:
    store::TableDirection m_direction;
    platform::ClientDataSet *m_dataSet = nullptr;
    platform::DataSource *m_source = nullptr;
    widgets::DataNavigator *m_navigator = nullptr;
    widgets::DataGrid *m_grid = nullptr;
    QString m_widthsKey; // empty: widths not kept
};
