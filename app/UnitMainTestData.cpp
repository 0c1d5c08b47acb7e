// SPDX-License-Identifier: MIT
// Test data sets: "Save PARM" keeps the inputs of the described function,
// "Loading PARM" puts them back (actions::TestDataAction).
#include "UnitMain.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "ActionReport.h"
#include "actions/TestDataAction.h"
#include "store/Notices.h"

void TFormMain::Button_loadClick()
{
    store::Guarded([this] {
        const QString name = m_ui.Edit_func->text();
        if (name.isEmpty())
            return;
        app::ShowReport(*m_ui.Memo_log,
            actions::TestDataAction(*m_adoQueryTmp, workbenchSets()).save(name, m_ui.Edit_txt->text()));
    });
}

void TFormMain::Button_saveClick()
{
    store::Guarded([this] {
        const QString name = m_ui.Edit_func->text();
        if (name.isEmpty())
            return;
        app::ShowReport(*m_ui.Memo_log, actions::TestDataAction(*m_adoQueryTmp, workbenchSets()).load(name));
    });
}
