// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QPixmap>

// The workbench's pictures, drawn in code so that they scale and need no files.
namespace app {

QIcon ConfigIcon(); // a gear: connection profiles
QIcon AboutIcon(); // an "i" in a circle
QIcon HelpIcon(); // a "?" in a circle
QPixmap AboutPicture(int width, int height); // the About box's picture panel

} // namespace app
