// SPDX-License-Identifier: MIT
#include "ThemeIconFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>

namespace app {
namespace {

bool HoldsIconFile(const QString &folder, const QString &name)
{
    const QString stem = folder + QLatin1Char('/') + name;
    for (const QLatin1StringView suffix : { QLatin1StringView(".png"), QLatin1StringView(".svg"),
             QLatin1StringView(".svgz"), QLatin1StringView(".xpm") })
        if (QFileInfo::exists(stem + suffix))
            return true;
    return false;
}

// The full paths of the folders in the folder, unsorted: only whether one
// holds the file matters.
QStringList SubFolders(const QString &folder)
{
    QStringList paths;
    for (const QString &entry : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort))
        paths << folder + QLatin1Char('/') + entry;
    return paths;
}

// A theme's folders stand one or two levels down ("scalable", "48x48/apps").
bool ThemeHoldsIconFile(const QString &theme, const QString &name)
{
    for (const QString &level : SubFolders(theme)) {
        if (HoldsIconFile(level, name))
            return true;
        for (const QString &context : SubFolders(level))
            if (HoldsIconFile(context, name))
                return true;
    }
    return false;
}

} // namespace

bool ThemeMayHaveIcon(const QString &name)
{
    // Every theme in the search paths, not only the one in use: which themes
    // it inherits would take reading its index.
    for (const QString &path : QIcon::themeSearchPaths())
        for (const QString &theme : SubFolders(path))
            if (ThemeHoldsIconFile(theme, name))
                return true;
    for (const QString &path : QIcon::fallbackSearchPaths())
        if (HoldsIconFile(path, name))
            return true;
    return false;
}

} // namespace app
