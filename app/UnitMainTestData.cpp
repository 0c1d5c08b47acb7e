// SPDX-License-Identifier: MIT
// Test data sets: "Save PARM" keeps the inputs of the described function,
// "Loading PARM" puts them back.
#include "UnitMain.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/DataSetError.h"
#include "store/ActivityLog.h"
#include "store/Notices.h"
#include "store/TestDataSets.h"

void TFormMain::Button_loadClick()
{
    store::Guarded([this] {
        const QString name = m_ui.Edit_func->text();
        if (name.isEmpty())
            return;
        const auto entries = store::CollectTestData(
            *m_ui.ClientDataSet_imp, *m_ui.ClientDataSet_imps, *m_ui.ClientDataSet_tab, m_tableFrames);
        if (!store::SaveTestData(*m_adoQueryTmp, name, m_ui.Edit_txt->text(), entries)) {
            store::ShowNotice(tr("保存失败."));
            return;
        }
        store::AppendLog(*m_ui.Memo_log, tr("保存参数[%1]").arg(name));
        store::ShowNotice(tr("保存成功."));
    });
}

void TFormMain::Button_saveClick()
{
    store::Guarded([this] {
        const QString name = m_ui.Edit_func->text();
        if (name.isEmpty())
            return;
        std::optional<QList<store::TestDataEntry>> entries;
        try {
            entries = store::LoadTestData(*m_adoQueryTmp, name);
        } catch (const platform::DataSetError &) {
            store::ShowNotice(tr("加载失败."));
            return;
        }
        if (!entries || entries->isEmpty()) {
            store::ShowNotice(tr("没有保存的参数."));
            return;
        }
        const store::AppliedTestData applied = store::ApplyTestData(
            *entries, *m_ui.ClientDataSet_imp, *m_ui.ClientDataSet_imps, m_tableFrames);
        if (!applied.refused.isEmpty()) {
            store::ShowNotice(tr("%1\n没有加载.").arg(applied.refused));
            return;
        }
        QStringList lines { tr("加载参数[%1]").arg(name) };
        for (const QString &field : applied.skipped)
            lines << SkippedLinePrefix() + field;
        store::AppendLog(*m_ui.Memo_log, lines.join(u'\n'));
        store::ShowNotice(tr("加载成功."));
    });
}
