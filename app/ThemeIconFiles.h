// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace app {

// Whether a file for the icon name stands where a theme QIcon::fromTheme
// looks in could hold it (<search path>/<theme>/<folder>[/<folder>]/
// name.png|svg|svgz|xpm, for the theme in use, those it inherits, the
// fallback theme and hicolor) or in a fallback folder. Only where one does
// can QIcon::fromTheme find it; the check costs a file look-up or a few per
// folder and the first lines of each theme's index, where the theme's lookup
// reads and parses the whole of each index. A theme folder with an
// icon-theme.cache that QIcon::fromTheme trusts is answered by the cache.
bool ThemeMayHaveIcon(const QString &name);

} // namespace app
