// SPDX-License-Identifier: MIT
// Describing and executing a function module.
#include "UnitMain.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>

#include "ActionMeter.h"
#include "platform/ClientDataSet.h"
#include "sap/uSapBasic.h"
#include "store/ActivityLog.h"
#include "store/BapiMessages.h"
#include "store/Notices.h"
#include "store/WorkbenchRows.h"
#include "widgets/WaitCursor.h"

void TFormMain::ButtonTestClick()
{
    store::Guarded([this] {
        const QString name = m_ui.Edit_frcname->text(); // used exactly as typed
        if (name.isEmpty())
            return;
        app::ActionMeter meter(*statusBar(), QStringLiteral("RFC连接[") + name + QStringLiteral("]"));
        // Interfaces may have changed on the server since the last description.
        sap::Components().forgetMetadata();

        store::AppendLog(*m_ui.Memo_log, QStringLiteral("准备连接[") + name + QStringLiteral("]"));
        ClearAttributes();
        m_ui.PageControl_->setCurrentWidget(m_ui.TabSheet_attr);

        const QString text = sap::GetFunctionText(name);
        if (text == sap::NullMarker)
            return; // not found: the grids and pages keep the previous function
        m_ui.Edit_func->setText(name);
        m_ui.Edit_txt->setText(text);
        m_ui.Edit_group->setText(sap::GetFunctionGroup(name));
        m_ui.Edit_gptxt->setText(sap::GetGroupText(m_ui.Edit_group->text()));

        store::ResetDataSet(*m_ui.ClientDataSet_imp, *m_ui.DataSource_imp);
        sap::LoadImportParams(*m_ui.ClientDataSet_imp, sap::ParameterCondition(name, QLatin1Char('I')));
        m_ui.ClientDataSet_imp->first();
        Button_impkClick();

        store::ResetDataSet(*m_ui.ClientDataSet_exp, *m_ui.DataSource_exp);
        sap::LoadExportParams(*m_ui.ClientDataSet_exp, sap::ParameterCondition(name, QLatin1Char('E')));
        m_ui.ClientDataSet_exp->first();
        Button_expsClick();

        store::ResetDataSet(*m_ui.ClientDataSet_tab, *m_ui.DataSource_tab);
        sap::LoadTableParams(*m_ui.ClientDataSet_tab, sap::ParameterCondition(name, QLatin1Char('T')));
        m_ui.ClientDataSet_tab->first();
        RebuildTablePages();

        store::AppendLog(*m_ui.Memo_log, QStringLiteral("已连接[") + name + QStringLiteral("]"));
    });
}

void TFormMain::ClearAttributes()
{
    m_ui.Edit_txt->clear();
    m_ui.Edit_group->clear();
    m_ui.Edit_gptxt->clear();
    m_ui.Edit_func->clear();
}

void TFormMain::Button_impkClick()
{
    expandStructures(true);
}

void TFormMain::Button_expsClick()
{
    expandStructures(false);
}

// Gives every parameter whose reference type has components in the dictionary
// its component rows, and marks the parameter as a structure.
void TFormMain::expandStructures(bool imports)
{
    platform::ClientDataSet &params = imports ? *m_ui.ClientDataSet_imp : *m_ui.ClientDataSet_exp;
    platform::ClientDataSet &components = imports ? *m_ui.ClientDataSet_imps : *m_ui.ClientDataSet_exps;
    if (!params.active())
        return;
    store::ResetDataSet(components, imports ? *m_ui.DataSource_imps : *m_ui.DataSource_exps);

    const QString nameField = imports ? QStringLiteral("impField") : QStringLiteral("expField");
    const QString typeField = imports ? QStringLiteral("impType") : QStringLiteral("expType");
    const QString valueField = imports ? QStringLiteral("impValue") : QStringLiteral("expValue");
    for (params.first(); !params.eof(); params.next()) {
        const QString parameter = params.fieldByName(nameField);
        const QString type = params.fieldByName(typeField);
        const bool structure = imports ? sap::LoadImportStructure(components, type, parameter)
                                       : sap::LoadExportStructure(components, type, parameter);
        if (structure) {
            params.edit();
            params.setFieldByName(valueField, store::StructureMarker);
            params.post();
        }
    }
}

void TFormMain::ButtonCALLClick()
{
    store::Guarded([this] {
        const QString name = m_ui.Edit_func->text(); // the described function, not the entry field
        if (name.isEmpty())
            return;
        m_ui.PageControl_->setCurrentWidget(m_ui.TabSheet_attr);
        // Restored on every way out, an escaping error included.
        widgets::WaitCursor wait;
        app::ActionMeter meter(*statusBar(), QStringLiteral("RFC执行[") + name + QStringLiteral("]"));
        store::AppendLog(*m_ui.Memo_log, QStringLiteral("开始执行[") + name + QStringLiteral("]"));
        QString failure;
        sap::CallFunction(*m_ui.ClientDataSet_imp, *m_ui.ClientDataSet_imps, *m_ui.ClientDataSet_exp,
            *m_ui.ClientDataSet_exps, name, m_tableFrames, &failure);
        // Why it failed, or what the BAPI reported, as lines under the end of the execution.
        QStringList lines { QStringLiteral("结束执行[") + name + QStringLiteral("]") };
        if (!failure.isEmpty())
            lines << FailureLinePrefix + failure.simplified();
        for (const QString &message : store::BapiErrorMessages(
                 *m_ui.ClientDataSet_exp, *m_ui.ClientDataSet_exps, *m_ui.ClientDataSet_tab, m_tableFrames))
            lines << BapiLinePrefix + message;
        store::AppendLog(*m_ui.Memo_log, lines.join(u'\n'));
    });
}
