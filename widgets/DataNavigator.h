// SPDX-License-Identifier: MIT
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QToolBar>

#include <functional>

#include "DataLink.h"

class QAction;
class QAbstractItemModel;

namespace platform {
class ClientDataSet;
class DataSource;
} // namespace platform

namespace widgets {

class DataGrid;

// How a navigator asks before deleting and where it reports an error.
struct NavigatorPrompts
{
    std::function<bool(const QString &question)> confirm; // true = go ahead
    std::function<void(const QString &text)> error;
};

// A row navigator with three buttons: insert a row before the current one,
// delete the current row (after the confirmation deleteQuestion(), asked
// through the caller's prompts and answered yes), post the current row. It is
// active only while the bound dataset is open (any other bound model counts as open); inactive, all
// three are disabled. For a ClientDataSet it acts on the dataset's cursor; for
// another model (a live query) on the grid's current row, posting with submit().
class DataNavigator final : public QToolBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataNavigator)

public:
    // The caller says how to ask and where errors go: this library knows no
    // message boxes of the program's own.
    explicit DataNavigator(NavigatorPrompts prompts, QWidget *parent = nullptr);
    ~DataNavigator() override;

    void setDataSource(platform::DataSource *source);
    platform::DataSource *dataSource() const { return m_link.dataSource(); }
    void setGrid(DataGrid *grid); // the grid whose current row it acts on
    bool isActive() const;

    QAction *insertAction() const { return m_insert; }
    QAction *deleteAction() const { return m_delete; }
    QAction *postAction() const { return m_post; }

    static QString deleteQuestion() { return tr("删除记录吗?"); }

    // What the three buttons do; errors go to the prompts' error().
    void insertRecord();
    void deleteRecord();
    void postRecord();

private:
    void attach(QAbstractItemModel *model);
    void updateState();
    int currentRow() const;
    void commitGridEdit();
    template <typename Body> void guarded(Body &&body);

    NavigatorPrompts m_prompts;

    DataLink m_link;
    QPointer<DataGrid> m_grid;
    QPointer<QAbstractItemModel> m_model;
    QPointer<platform::ClientDataSet> m_dataSet;
    QMetaObject::Connection m_activeConnection;
    QAction *m_insert = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_post = nullptr;
};

} // namespace widgets
