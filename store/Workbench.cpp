// SPDX-License-Identifier: MIT
#include "Workbench.h"

namespace store {
namespace {
// Keeps one program-wide workbench pointer, null until SetFormMain stores one, never deleted here.
Workbench *theWorkbench = nullptr;
}

Workbench *FormMain()
{
    return theWorkbench;
}

void SetFormMain(Workbench *workbench)
{
    theWorkbench = workbench;
}

} // namespace store
