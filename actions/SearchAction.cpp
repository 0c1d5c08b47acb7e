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
    SearchResult result { .found = sap::SearchFunctions(m_pattern, store::ShowNotice), .report = {} };
    if (result.found.ok && result.found.matches.isEmpty())
        result.report.notices << sap::NotFoundText();
    return result;
}

} // namespace actions
