// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

#include "Metadata.h"

// Interfaces the transport knows without asking: the logon's RFC_PING and the
// two modules through which it learns every other interface.
namespace sap::soap {

// RFC_PING, RFC_GET_FUNCTION_INTERFACE or RFC_GET_STRUCTURE_DEFINITION; null for any other name.
std::shared_ptr<const FunctionInfo> BootstrapInterface(const QString &functionName);

} // namespace sap::soap
