// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "store/TableFrame.h"

namespace platform {
class ClientDataSet;
}

namespace sap {

// Executes the function once with the workbench's values and writes the
// results back: exports, export structure components, table pages.
void CallFunction(platform::ClientDataSet &imp, platform::ClientDataSet &imps, platform::ClientDataSet &exp,
                  platform::ClientDataSet &exps, const QString &functionName, const store::TableFrameList &frames);

} // namespace sap
