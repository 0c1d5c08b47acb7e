// SPDX-License-Identifier: MIT
#include "Program.h"

#include <QApplication>
#include <QIcon>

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
    const QIcon icon = app::ProgramIcon();
    // For a notice the workbench's creation may show.
    QApplication::setWindowIcon(icon);
    auto workbench = std::make_unique<TFormMain>(folder);
    // On X11 a window made while the program has an icon is sent that one,
    // then its own: all seven sizes converted and sent twice. Without one
    // for the program as the window is made, it is sent once; the dialogs,
    // made later, take the program's.
    workbench->setWindowIcon(icon);
    QApplication::setWindowIcon(QIcon());
    workbench->show();
    QApplication::setWindowIcon(icon);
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
