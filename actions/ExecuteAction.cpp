// SPDX-License-Identifier: MIT
#include "ExecuteAction.h"

#include "DescribeAction.h"
#include "TransportLog.h"
#include "platform/ClientDataSet.h"
#include "sap/FunctionInvocation.h"
#include "sap/SapLogon.h"
#include "store/BapiMessages.h"
#include "store/Notices.h"

namespace actions {

ExecuteAction::ExecuteAction(QString name, const WorkbenchSets &sets, const Description &described)
    : m_name(std::move(name))
    , m_sets(sets)
    , m_described(described)
{ }

QString ExecuteAction::refusal() const
{
    // The server would only answer that no such function can be called.
    return m_described.notRemote ? DescribeAction::NotRemoteNotice(m_name) : QString();
}

QString ExecuteAction::startLine() const
{
    return QCoreApplication::translate("actions", "开始执行[%1]").arg(m_name);
}

Report ExecuteAction::run(TransportLog &transports)
{
    sap::UserAction action(store::ShowError);
    QStringList cutTables;
    const QString failure = sap::CallFunction(m_sets.imp.rows, m_sets.imps.rows, m_sets.exp.rows,
        m_sets.exps.rows, m_name, m_sets.frames, store::ShowNotice, &cutTables)
                                .failure();
    Report report { .lines = { QCoreApplication::translate("actions", "结束执行[%1]").arg(m_name) },
        .notices = {} };
    report.lines << cutTables;
    if (const QString transport = transports.line(); !transport.isEmpty())
        report.lines << transport;
    if (!failure.isEmpty())
        report.lines << FailureLinePrefix() + failure.simplified();
    for (const QString &message :
        store::BapiErrorMessages(m_sets.exp.rows, m_sets.exps.rows, m_sets.tab.rows, m_sets.frames))
        report.lines << BapiLinePrefix() + message;
    report.lines << summarizeDeepComponents();
    return report;
}

// Each deep export component's cell gets a summary of what came back; the
// lines say what could not be shown.
QStringList ExecuteAction::summarizeDeepComponents()
{
    QStringList lines;
    platform::ClientDataSet &exps = m_sets.exps.rows;
    const QHash<QString, QChar> &deep = m_described.deepComponents;
    if (deep.isEmpty() || !exps.active())
        return lines;
    for (int row = 0; row < exps.recordCount(); ++row) {
        const QString name = exps.value(row, 0) + u'-' + exps.value(row, 1);
        const auto found = deep.constFind(QStringLiteral("E:") + name);
        if (found == deep.cend())
            continue;
        // The transport gives a table's row count; a structure inside cannot be shown.
        const QString value = exps.value(row, 2);
        bool counted = false;
        const int rows = value.toInt(&counted);
        const bool table = *found == u'h';
        const QString summary = table && counted ? QCoreApplication::translate("actions", "%1 行").arg(rows)
                                                 : QCoreApplication::translate("actions", "(结构)");
        if (value != summary) {
            exps.moveTo(row);
            exps.edit();
            exps.setFieldValue(2, summary);
            exps.post();
        }
        lines << (table ? QCoreApplication::translate("actions", "未显示[%1]: 表, %2").arg(name, summary)
                        : QCoreApplication::translate("actions", "未显示[%1]: 结构").arg(name));
    }
    return lines;
}

} // namespace actions
