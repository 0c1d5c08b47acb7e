// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QToolButton;

namespace platform {
class AdoQuery;
class DataSource;
}
namespace widgets {
class DataGrid;
}

// The favourite-function list. Created once at start-up, hidden; shown
// modeless by the workbench's "...." button. Shows FUNCLIST through a live
// record set: descriptions are edited in place, entries deleted, and a chosen
// name goes into the workbench's function-name field.
class TFormRFCFuncList final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormRFCFuncList)

public:
    explicit TFormRFCFuncList(QWidget *parent = nullptr);
    ~TFormRFCFuncList() override;

    // Event routines; each runs its body guarded, so no exception leaves it.
    void FormActivate();
    void DBGrid_rfclistDblClick();
    void ToolButton_chooseClick();
    void ToolButton_saveClick();
    void ToolButton_delClick();

protected:
    // The column widths are kept for the next run whenever the list is closed.
    void hideEvent(QHideEvent *event) override;

private:
    void buildLayout();
    // The grid's current row, when the list is open and that row names a function.
    std::optional<int> currentEntry() const;
    QString nameAt(int row) const;
    void makeCurrent(int row);

    QToolButton *ToolButton_choose = nullptr;
    QToolButton *ToolButton_del = nullptr;
    QToolButton *ToolButton_save = nullptr;
    widgets::DataGrid *DBGrid_rfclist = nullptr;
    platform::DataSource *DataSource_RFCLIST = nullptr;
    platform::AdoQuery *ADOQuery_RFCLIST = nullptr;
};
