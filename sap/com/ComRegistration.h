// SPDX-License-Identifier: MIT
#pragma once

// Where a control's class is registered, and making one of its objects in
// process or out, with a failure that says when the class is there for
// 32-bit programs only. Windows only.

#include "ComDispatch.h"

namespace sap::com {

// How a control's class is registered, as this program sees the registry.
enum class ControlsRegistration {
    None, // not installed
    Registered, // in this program's view, or out of process
    // Only a 32-bit in-process server, in the registry's 32-bit view, and
    // this program is 64-bit: it loads only through a surrogate, where the
    // site registered one.
    Only32Bit,
};

// classKey as L"CLSID\\{...}".
ControlsRegistration ClassRegistration(const wchar_t *classKey);

// An object of the class, in process or out (Dispatch::create); when that
// fails and the class is registered for 32-bit programs only, throws
// ControlsNeed32Bit (TransportInterface.h) instead of the plain failure.
Dispatch CreateControl(const CLSID &clsid, const wchar_t *classKey, const char *what);

} // namespace sap::com
