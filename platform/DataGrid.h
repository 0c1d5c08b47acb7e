// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QTableView>

namespace platform {

class DataSource;

// A column of a data-aware grid: which field, its title and width in pixels.
struct GridColumn
{
    QString field;
    QString title;
    int width = 64;
};

// A QTableView bound to a DataSource. With columns given it shows exactly those
// fields in that order; without, every field of the dataset titled with its name
// (as the table pages show them). Cells are edited in place; the editor of a
// ClientDataSet field takes no more than the field's size in GBK bytes. Moving
// the current cell moves the dataset's current row.
class DataGrid final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataGrid)

public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }

Q_SIGNALS:
    void keyReleased();
    void mouseReleased();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void attach(QAbstractItemModel *model);
    void applyColumns();

    DataSource *m_source = nullptr;
    QList<GridColumn> m_columns;
};

} // namespace platform
