// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace app {

// Whether a file for the icon name stands where an icon theme could hold it
// (<search path>/<theme>/<folder>[/<folder>]/name.png|svg|svgz|xpm) or in a
// fallback folder. Only where one does can QIcon::fromTheme find it; the
// check costs a few file look-ups, where the theme's lookup reads and parses
// the themes' index files.
bool ThemeMayHaveIcon(const QString &name);

} // namespace app
