// SPDX-License-Identifier: MIT
// Function search: "RFC连接" with a name holding '*'.
#include "UnitMain.h"

#include <QLineEdit>

#include "ActionReport.h"
#include "actions/SearchAction.h"
#include "dialogs/UnitFuncSearch.h"

void TFormMain::SearchFunctions(const QString &pattern)
{
    const actions::SearchResult result = actions::SearchAction(pattern).run();
    app::ShowReport(*m_ui.Memo_log, result.report);
    if (!result.listed())
        return;
    auto *dialog = findChild<TFormFuncSearch *>();
    if (!dialog) {
        dialog = new TFormFuncSearch(this);
        connect(dialog, &TFormFuncSearch::chosen, this, [this](const QString &name) {
            m_ui.Edit_frcname->setText(name);
            ButtonTestClick();
        });
    }
    dialog->setMatches(pattern, result.found);
    dialog->open();
}
