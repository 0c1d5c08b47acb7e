// SPDX-License-Identifier: MIT
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QToolBar>

#include <functional>

#include "DataLink.h"
#include "store/Notices.h"

class QAction;
class QAbstractItemModel;

namespace platform {

class ClientDataSet;
class DataSource;
class DataGrid;

// How a navigator asks before deleting and where it reports an error.
struct NavigatorPrompts
{
    std::function<bool(const QString &question)> confirm; // true = go ahead
    std::function<void(const QString &text)> error;
};

// The program's prompts: the notice seam (an OK/Cancel warning, the standard
// error box). Inline on purpose: only code that builds a navigator with them
// refers to store, so the platform library itself never does.
inline NavigatorPrompts NoticePrompts()
{
    return { [](const QString &question) {
                return store::Confirm(store::Question::WarningOkCancel, question);
            },
        [](const QString &text) { store::ShowError(text); } };
}

// A row navigator with three buttons: insert a row before the current one,
// delete the current row (after the confirmation deleteQuestion() through the
// notice seam, answered OK), post the current row. It is active only while the
// bound dataset is open (any other bound model counts as open); inactive, all
// three are disabled. For a ClientDataSet it acts on the dataset's cursor; for
// another model (a live query) on the grid's current row, posting with submit().
class DataNavigator final : public QToolBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataNavigator)

public:
    // No default constructor: the meta-type system would instantiate it in the
    // platform library itself, and with it the reference to store.
    explicit DataNavigator(QWidget *parent)
        : DataNavigator(NoticePrompts(), parent)
    { }
    explicit DataNavigator(NavigatorPrompts prompts, QWidget *parent = nullptr);
    ~DataNavigator() override;

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_link.dataSource(); }
    void setGrid(DataGrid *grid); // the grid whose current row it acts on
    bool isActive() const;

    QAction *insertAction() const { return m_insert; }
    QAction *deleteAction() const { return m_delete; }
    QAction *postAction() const { return m_post; }

    static QString deleteQuestion() { return QStringLiteral("删除记录吗?"); }

    // What the three buttons do; errors go to the standard error box.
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
    QPointer<ClientDataSet> m_dataSet;
    QMetaObject::Connection m_activeConnection;
    QAction *m_insert = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_post = nullptr;
};

} // namespace platform
