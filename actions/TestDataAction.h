// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>

#include "Report.h"
#include "WorkbenchSets.h"

namespace platform {
class AdoQuery;
}

namespace actions {

// Test data sets of the described function (store/TestDataSets.h): "Save
// PARM" keeps its inputs in the local database, "Loading PARM" puts them
// back into the datasets and pages.
class TestDataAction final
{
public:
    TestDataAction(platform::AdoQuery &query, const WorkbenchSets &sets);

    // The inputs as the function's data set; description is its short text,
    // for a function that is no favourite yet.
    Report save(const QString &functionName, const QString &description) const;
    // The function's data set into the inputs. A stored value the interface
    // no longer has is a log line of its own (SkippedLinePrefix).
    Report load(const QString &functionName) const;

    static QString SkippedLinePrefix() { return QCoreApplication::translate("actions", "已不存在: "); }

private:
    platform::AdoQuery &m_query;
    WorkbenchSets m_sets;
};

} // namespace actions
