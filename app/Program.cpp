// SPDX-License-Identifier: MIT
#include "Program.h"

#include "UnitMain.h"

namespace app {

std::unique_ptr<TFormMain> StartWorkbench(const QString &folder)
{
    auto workbench = std::make_unique<TFormMain>(folder);
    workbench->CreateForms();
    workbench->show();
    return workbench;
}

} // namespace app
