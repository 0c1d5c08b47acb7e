// SPDX-License-Identifier: MIT
#include "ActionReport.h"

#include <QPlainTextEdit>

#include "actions/Report.h"
#include "store/ActivityLog.h"
#include "store/Notices.h"

namespace app {

void ShowReport(QPlainTextEdit &log, const actions::Report &report)
{
    if (!report.lines.isEmpty())
        store::AppendLog(log, report.lines.join(u'\n'));
    ShowNotices(report.notices);
}

void ShowNotices(const QStringList &notices)
{
    for (const QString &notice : notices)
        store::ShowNotice(notice);
}

} // namespace app
