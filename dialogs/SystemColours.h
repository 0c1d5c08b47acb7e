// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>

namespace dialogs {

// The desktop's scroll-bar colour, used as the background of fields and grid
// cells that cannot be typed into.
inline QColor ScrollBarColour()
{
    return QColor(200, 200, 200);
}

} // namespace dialogs
