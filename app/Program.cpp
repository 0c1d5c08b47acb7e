// SPDX-License-Identifier: MIT
#include "Program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "PictureStyle.h"
#include "Pictures.h"
#include "UnitMain.h"
#include "sap/TransportChoice.h"

namespace app {

std::unique_ptr<TFormMain> StartWorkbench(const QString &folder)
{
    // The dialogs are made when first shown, so start-up reads nothing but the
    // default profile.
    app::UsePictureStyle();
    QApplication::setWindowIcon(app::ProgramIcon());
    auto workbench = std::make_unique<TFormMain>(folder);
    workbench->show();
    return workbench;
}

int EndProgram(int exitCode)
{
    if (sap::AbandonedStepsReturned(QuitGrace))
        return exitCode;
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace app
