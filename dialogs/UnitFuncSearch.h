// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include "sap/FunctionSearch.h"

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The list of remote-enabled modules that a name with '*' found. Shown
// window-modal over the workbench without a nested event loop; choosing an
// entry ("确定" or a double click) emits chosen() with its name and closes.
class TFormFuncSearch final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormFuncSearch)

public:
    explicit TFormFuncSearch(QWidget *parent = nullptr);
    ~TFormFuncSearch() override;

    // Fills the list; the first entry is selected. A note says when more
    // modules match than are listed.
    void setMatches(const QString &pattern, const sap::FunctionSearchResult &result);

    QTableView &ListView_funcs() const { return *m_list; }

    static QString truncatedNote(int limit);

Q_SIGNALS:
    void chosen(const QString &functionName);

private:
    void Button_okClick();

    QStandardItemModel *m_model = nullptr;
    QTableView *m_list = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_ok = nullptr;
};
