// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "sap/TransportInterface.h"

namespace sap::com {

enum class ControlsRegistration;

// How the Functions control's class is registered (ComRegistration.h).
ControlsRegistration FunctionsControlRegistration();

// True when the Functions control's class is registered for this user or the
// machine (SAP GUI installed) in either view, so the COM transport is tried.
bool FunctionsControlRegistered();

// Controls over COM, living on a thread of their own in a single-threaded
// apartment (ComApartment.h); released, and the apartment left, when the
// factory and the last object it made are gone.
std::unique_ptr<ComponentFactory> CreateComFactory();

} // namespace sap::com
