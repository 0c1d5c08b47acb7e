// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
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

} // namespace app
