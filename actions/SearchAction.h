// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "Report.h"
#include "sap/FunctionSearch.h"

namespace actions {

struct SearchResult
{
    sap::FunctionSearchResult found;
    Report report; // the notice when nothing matched
    // True when there are matches to choose from.
    bool listed() const { return found.ok && !found.matches.isEmpty(); }
};

// A name with '*' lists the remote-enabled modules that match it.
class SearchAction final
{
public:
    explicit SearchAction(QString pattern);

    // A failed logon or read has been told by the search itself; no match
    // is the notice "接口不存在.".
    SearchResult run() const;

private:
    QString m_pattern;
};

} // namespace actions
