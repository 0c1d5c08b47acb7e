// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

namespace platform {
class ClientDataSet;
}

// The value rule (ValueRule.h) put on the datasets the user fills, so that
// the grids, the paste, the test data load and the execution all ask the
// same question of every value and name the place in the same words.
namespace sap {

class DictionaryCatalog;
struct Component;

// The import values (impField, impValue, impType) take the rule of each
// parameter's type, the import components (impsField, impsStru,
// impsStruValue) that of their component; notices name "PARAM" and
// "PARAM-COMPONENT".
void SetImportChecks(
    platform::ClientDataSet &imp, platform::ClientDataSet &imps, const DictionaryCatalog &catalog);

// A table page's cells take the rule of their column's component; notices
// name "TABLE[ROW]-FIELD" (ROW from 1).
void SetPageCheck(platform::ClientDataSet &page, const QString &table, const QList<Component> &columns);

} // namespace sap
