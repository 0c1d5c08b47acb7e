// SPDX-License-Identifier: MIT
#include "Program.h"

#include <QApplication>

#include "PictureStyle.h"
#include "Pictures.h"
#include "UnitMain.h"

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

} // namespace app
