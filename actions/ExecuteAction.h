// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "Description.h"
#include "Report.h"
#include "WorkbenchSets.h"

namespace actions {

class TransportLog;

// Executing the described function with the values of the datasets and
// pages; what came back is written into them.
class ExecuteAction final
{
public:
    // name: the described function, not what the entry field holds now.
    ExecuteAction(QString name, const WorkbenchSets &sets, const Description &described);

    // Why the function is not executed (a notice); empty when it may be.
    QString refusal() const;
    // The log entry that opens the execution.
    QString startLine() const;
    // Calls the function in one logon. The report is the closing log entry:
    // the tables cut to what a page holds, the transport when it changed, why
    // the call failed, each error message of a BAPI's return parameter, and
    // the deep components that cannot be shown (their cells hold a summary).
    // Failures of the call itself have been told by the invocation.
    Report run(TransportLog &transports);

    // Introduce the lines under the end of an execution: why the call
    // failed, and each error message of a BAPI's return parameter.
    static QString FailureLinePrefix() { return QCoreApplication::translate("actions", "失败原因: "); }
    static QString BapiLinePrefix() { return QCoreApplication::translate("actions", "BAPI消息: "); }

private:
    QStringList summarizeDeepComponents();

    QString m_name;
    WorkbenchSets m_sets;
    const Description &m_described;
};

} // namespace actions
