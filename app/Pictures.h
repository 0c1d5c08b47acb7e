// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The workbench's pictures, drawn in code so that they scale and need no files.
namespace app {

QIcon ConfigIcon(); // a gear: connection profiles
QIcon AboutIcon(); // an "i" in a circle
QIcon HelpIcon(); // a "?" in a circle
// Two chevrons pointing along the bar (right for a horizontal one, down for
// a vertical one): the tool bar's button for what does not fit.
QIcon ToolBarExtensionIcon(Qt::Orientation orientation);
QPixmap AboutPicture(int width, int height); // the About box's picture panel
// The program's icon as packaging/kovalin.svg draws it, on a side of size
// pixels: a grid with a play mark on a blue square.
QImage ProgramPicture(int size);
// The window icon: the installed theme's "kovalin", else ProgramPicture.
QIcon ProgramIcon();

} // namespace app
