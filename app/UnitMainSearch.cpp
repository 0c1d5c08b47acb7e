// SPDX-License-Identifier: MIT
// Function search: "RFC连接" with a name holding '*'.
#include "UnitMain.h"

#include <QLineEdit>

#include "dialogs/UnitFuncSearch.h"
#include "sap/FunctionSearch.h"
#include "sap/SapLogon.h"
#include "store/Notices.h"

void TFormMain::SearchFunctions(const QString &pattern)
{
    const sap::FunctionSearchResult result = sap::SearchFunctions(pattern);
    if (!result.ok)
        return; // the notice has been shown
    if (result.matches.isEmpty()) {
        store::ShowNotice(sap::NotFoundText());
        return;
    }
    auto *dialog = findChild<TFormFuncSearch *>();
    if (!dialog) {
        dialog = new TFormFuncSearch(this);
        connect(dialog, &TFormFuncSearch::chosen, this, [this](const QString &name) {
            m_ui.Edit_frcname->setText(name);
            ButtonTestClick();
        });
    }
    dialog->setMatches(pattern, result);
    dialog->open();
}
