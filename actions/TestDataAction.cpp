// SPDX-License-Identifier: MIT
#include "TestDataAction.h"

#include <optional>

#include "platform/DataSetError.h"
#include "store/TestDataSets.h"

namespace actions {

TestDataAction::TestDataAction(platform::AdoQuery &query, const WorkbenchSets &sets)
    : m_query(query)
    , m_sets(sets)
{ }

Report TestDataAction::save(const QString &functionName, const QString &description) const
{
    const auto entries
        = store::CollectTestData(m_sets.imp.rows, m_sets.imps.rows, m_sets.tab.rows, m_sets.frames);
    if (!store::SaveTestData(m_query, functionName, description, entries))
        return { .lines = {}, .notices = { QCoreApplication::translate("actions", "保存失败.") } };
    return { .lines = { QCoreApplication::translate("actions", "保存参数[%1]").arg(functionName) },
        .notices = { QCoreApplication::translate("actions", "保存成功.") } };
}

Report TestDataAction::load(const QString &functionName) const
{
    std::optional<QList<store::TestDataEntry>> entries;
    try {
        entries = store::LoadTestData(m_query, functionName);
    } catch (const platform::DataSetError &) {
        return { .lines = {}, .notices = { QCoreApplication::translate("actions", "加载失败.") } };
    }
    if (!entries || entries->isEmpty())
        return { .lines = {}, .notices = { QCoreApplication::translate("actions", "没有保存的参数.") } };
    const store::AppliedTestData applied
        = store::ApplyTestData(*entries, m_sets.imp.rows, m_sets.imps.rows, m_sets.frames);
    if (!applied.refused.isEmpty())
        return { .lines = {},
            .notices = { QCoreApplication::translate("actions", "%1\n没有加载.").arg(applied.refused) } };
    Report report { .lines = { QCoreApplication::translate("actions", "加载参数[%1]").arg(functionName) },
        .notices = { QCoreApplication::translate("actions", "加载成功.") } };
    for (const QString &field : applied.skipped)
        report.lines << SkippedLinePrefix() + field;
    return report;
}

} // namespace actions
