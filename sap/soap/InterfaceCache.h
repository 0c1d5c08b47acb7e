// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

#include "Metadata.h"

namespace sap::soap {

class HttpSession;

// The interface of a function module, from the process-wide cache of the
// system (cacheKey) or read from it. Throws sap::SapError when the function
// does not exist or its interface cannot be read.
std::shared_ptr<const FunctionInfo> InterfaceOf(
    HttpSession &session, const QString &cacheKey, const QString &functionName);
void ForgetCachedInterfaces();
// Puts info in the place of what the system's cache holds for the function
// (null: forgets it, so that the next call reads it afresh).
void RememberInterface(
    const QString &cacheKey, const QString &functionName, std::shared_ptr<const FunctionInfo> info);

} // namespace sap::soap
