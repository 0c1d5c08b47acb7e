// SPDX-License-Identifier: MIT
#include "SearchAction.h"

#include "sap/SapLogon.h"
#include "store/Notices.h"

namespace actions {

SearchAction::SearchAction(QString pattern)
    : m_pattern(std::move(pattern))
{ }

SearchResult SearchAction::run() const
{
    // The search's own action goes inside this one, which tells an error
    // that stops the logon.
    sap::UserAction action(store::ShowError);
    SearchResult result { .found = sap::SearchFunctions(m_pattern, store::ShowNotice), .report = {} };
    if (result.found.ok && result.found.matches.isEmpty())
        result.report.notices << sap::NotFoundText();
    return result;
}

} // namespace actions
