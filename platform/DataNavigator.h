// SPDX-License-Identifier: MIT
#pragma once

#include <QToolBar>

class QAction;

namespace platform {

class DataSource;
class DataGrid;

// A row navigator with three buttons: insert a row, delete the current row
// (after the confirmation "删除记录吗?" through the notice seam), post the
// current row. It is active only while the bound dataset is open.
class DataNavigator final : public QToolBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataNavigator)

public:
    explicit DataNavigator(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    void setGrid(DataGrid *grid);   // the grid whose current row it acts on
    bool isActive() const;

    QAction *insertAction() const { return m_insert; }
    QAction *deleteAction() const { return m_delete; }
    QAction *postAction() const { return m_post; }

private:
    void updateState();
    int currentRow() const;

    DataSource *m_source = nullptr;
    DataGrid *m_grid = nullptr;
    QAction *m_insert = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_post = nullptr;
};

} // namespace platform
