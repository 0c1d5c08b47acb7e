// SPDX-License-Identifier: MIT
#pragma once

#include "sap/SapComponents.h"

#include <memory>

namespace sap::com {

// True when the Functions control's class is registered for this user or the
// machine (SAP GUI installed), so the COM transport can be used.
bool FunctionsControlRegistered();

// Controls over COM. The factory joins the calling thread to a
// single-threaded apartment for its lifetime (or uses the one it is in).
std::unique_ptr<ComponentFactory> CreateComFactory();

} // namespace sap::com
