// SPDX-License-Identifier: MIT
// Describing and executing a function module: the window runs the actions
// (actions::DescribeAction, actions::ExecuteAction) and shows what they found.
#include "UnitMain.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>

#include "ActionMeter.h"
#include "ActionReport.h"
#include "actions/DescribeAction.h"
#include "actions/ExecuteAction.h"
#include "actions/Structures.h"
#include "sap/FunctionAttributes.h"
#include "sap/FunctionSearch.h"
#include "store/ActivityLog.h"
#include "store/Notices.h"
#include "widgets/WaitCursor.h"

void TFormMain::ButtonTestClick()
{
    store::Guarded([this] {
        const QString typed = m_ui.Edit_frcname->text();
        if (typed.isEmpty())
            return;
        if (sap::IsSearchPattern(typed)) {
            app::ActionMeter meter(*statusBar(), tr("RFC连接[%1]").arg(typed));
            SearchFunctions(typed);
            return;
        }
        // The dictionary knows the name upper case and unpadded; the field shows it so.
        const QString name = sap::DictionaryFunctionName(typed);
        if (name.isEmpty())
            return;
        if (name != typed)
            m_ui.Edit_frcname->setText(name);
        app::ActionMeter meter(*statusBar(), tr("RFC连接[%1]").arg(name));
        store::AppendLog(*m_ui.Memo_log, actions::DescribeAction::StartLine(name));
        ClearAttributes();
        m_ui.PageControl_->setCurrentWidget(m_ui.TabSheet_attr);

        actions::DescribeAction describe(name, workbenchSets(), m_described);
        const actions::DescribeAction::Attributes read = describe.readAttributes();
        // Unless it was read, the grids and pages keep the previous function.
        if (!read.read) {
            app::ShowNotices(read.notices);
            return;
        }
        m_ui.Edit_func->setText(name);
        m_ui.Edit_txt->setText(read.attributes.text);
        m_ui.Edit_group->setText(read.attributes.group);
        m_ui.Edit_gptxt->setText(read.attributes.groupText);
        app::ShowNotices(read.notices);

        const actions::DescribeAction::Types types = describe.readTypes();
        app::ShowNotices(types.notices);
        if (!types.shown) {
            ClearAttributes();
            return;
        }
        showTablePages([&describe] { return describe.fill(); });
        const actions::Report finished = describe.finish(m_transports);
        rememberFunction(name);
        app::ShowReport(*m_ui.Memo_log, finished);
    });
}

void TFormMain::ClearAttributes()
{
    m_described.notRemote = false;
    m_ui.Edit_txt->clear();
    m_ui.Edit_group->clear();
    m_ui.Edit_gptxt->clear();
    m_ui.Edit_func->clear();
}

void TFormMain::Button_impkClick()
{
    actions::ReexpandStructures(actions::Side::Imports, workbenchSets(), m_described);
}

void TFormMain::Button_expsClick()
{
    actions::ReexpandStructures(actions::Side::Exports, workbenchSets(), m_described);
}

void TFormMain::ButtonCALLClick()
{
    store::Guarded([this] {
        const QString name = m_ui.Edit_func->text(); // the described function, not the entry field
        if (name.isEmpty())
            return;
        actions::ExecuteAction execute(name, workbenchSets(), m_described);
        if (const QString refusal = execute.refusal(); !refusal.isEmpty()) {
            store::ShowNotice(refusal);
            return;
        }
        m_ui.PageControl_->setCurrentWidget(m_ui.TabSheet_attr);
        // Restored on every way out, an escaping error included.
        widgets::WaitCursor wait;
        app::ActionMeter meter(*statusBar(), tr("RFC执行[%1]").arg(name));
        store::AppendLog(*m_ui.Memo_log, execute.startLine());
        app::ShowReport(*m_ui.Memo_log, execute.run(m_transports));
    });
}
