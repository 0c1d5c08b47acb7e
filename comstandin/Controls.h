// SPDX-License-Identifier: MIT
#pragma once

// The two controls the stand-in server offers under the SAP GUI's class
// ids, and the objects they hand out.

#include "DispatchObject.h"

namespace comstandin {

// New objects, each with one reference for the caller.
DispatchObject *NewLogonControl();
DispatchObject *NewFunctionsControl();

} // namespace comstandin
