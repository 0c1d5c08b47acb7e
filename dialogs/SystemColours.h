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

// The desktop's colour for the text of disabled controls; readable on both
// backgrounds above.
inline QColor GrayTextColour()
{
    return QColor(109, 109, 109);
}

} // namespace dialogs
