// SPDX-License-Identifier: MIT
#include "Workbench.h"

#include "Session.h"

namespace store {

Workbench *FormMain()
{
    return CurrentSession().workbench();
}

void SetFormMain(Workbench *workbench)
{
    CurrentSession().setWorkbench(workbench);
}

} // namespace store
