// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

namespace app {

// What a theme folder's icon-theme.cache (GTK's index of the theme's icons,
// which QIcon::fromTheme trusts while it is not older than the theme's folder
// nor than any folder it lists) says of an icon name.
enum class CachedIcon {
    Unknown, // no cache, an outdated or damaged one, or no POSIX
    Listed,
    NotListed, // QIcon::fromTheme finds no file for the name in that folder
};

// themeFolder and name in the file system's encoding.
CachedIcon LookUpCachedIcon(const QByteArray &themeFolder, const QByteArray &name);

} // namespace app
