// SPDX-License-Identifier: MIT
#include "ThemeIconFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>

#include "ThemeIconCache.h"

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace app {
namespace {

constexpr const char *Suffixes[] = { ".png", ".svg", ".svgz", ".xpm" };

// Qt's own file system classes, for what the system cannot read (the
// resources, ":/icons") and where there is no POSIX.
struct QtFolders
{
    static bool holdsIconFile(const QString &folder, const QString &name)
    {
        const QString stem = folder + QLatin1Char('/') + name;
        for (const char *suffix : Suffixes)
            if (QFileInfo::exists(stem + QLatin1StringView(suffix)))
                return true;
        return false;
    }

    // The full paths of the folders in the folder, unsorted: only whether
    // one holds the file matters.
    static QStringList subFolders(const QString &folder)
    {
        QStringList paths;
        for (const QString &entry : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort))
            paths << folder + QLatin1Char('/') + entry;
        return paths;
    }
};

#ifdef Q_OS_UNIX
// The same through the system's calls on encoded paths: the themes hold some
// hundreds of folders, and Qt's classes made a QFileInfo and several strings
// for each entry and file tried, most of the check's time at start-up.
struct SystemFolders
{
    static bool holdsIconFile(const QByteArray &folder, const QByteArray &name)
    {
        QByteArray path = folder + '/' + name;
        const qsizetype stem = path.size();
        for (const char *suffix : Suffixes) {
            path.truncate(stem);
            path += suffix;
            if (::access(path.constData(), F_OK) == 0)
                return true;
        }
        return false;
    }

    static QList<QByteArray> subFolders(const QByteArray &folder)
    {
        QList<QByteArray> paths;
        DIR *dir = ::opendir(folder.constData());
        if (!dir)
            return paths;
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArrayView name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            QByteArray path = folder + '/' + name;
            // A link to a folder counts, as for QDir.
            struct stat status
            {
            };
            if (entry->d_type == DT_DIR
                || ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
                    && ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)))
                paths << std::move(path);
        }
        ::closedir(dir);
        return paths;
    }
};
#endif

// A theme's folders stand one or two levels down ("scalable", "48x48/apps").
template <typename Folders, typename Path> bool ThemeHoldsIconFile(const Path &theme, const Path &name)
{
    for (const Path &level : Folders::subFolders(theme)) {
        if (Folders::holdsIconFile(level, name))
            return true;
        for (const Path &context : Folders::subFolders(level))
            if (Folders::holdsIconFile(context, name))
                return true;
    }
    return false;
}

bool ThemeFolderHoldsIconFile(const QString &folder, const QString &name)
{
#ifdef Q_OS_UNIX
    if (!folder.startsWith(QLatin1Char(':'))) {
        const QByteArray encodedFolder = QFile::encodeName(folder);
        const QByteArray encodedName = QFile::encodeName(name);
        // Where QIcon::fromTheme trusts the theme's cache, it looks no further
        // there; the cache is read in a few calls, the folders in hundreds.
        switch (LookUpCachedIcon(encodedFolder, encodedName)) {
        case CachedIcon::Listed:
            return true;
        case CachedIcon::NotListed:
            return false;
        case CachedIcon::Unknown:
            break;
        }
        return ThemeHoldsIconFile<SystemFolders>(encodedFolder, encodedName);
    }
#endif
    return ThemeHoldsIconFile<QtFolders>(folder, name);
}

// The themes a theme inherits, as the first section of its index (the first
// index in the search paths) names them.
QStringList InheritedThemes(const QString &theme)
{
    for (const QString &path : QIcon::themeSearchPaths()) {
        QFile index(path + QLatin1Char('/') + theme + QLatin1String("/index.theme"));
        if (!index.open(QIODevice::ReadOnly))
            continue;
        bool inFirstSection = false;
        while (!index.atEnd()) {
            const QByteArray line = index.readLine().trimmed();
            if (line.startsWith('[')) {
                if (inFirstSection)
                    break;
                inFirstSection = true;
            } else if (line.startsWith("Inherits=")) {
                QStringList themes;
                for (const QByteArray &inherited : line.mid(9).split(','))
                    if (!inherited.trimmed().isEmpty())
                        themes << QString::fromUtf8(inherited.trimmed());
                return themes;
            }
        }
        return {};
    }
    return {};
}

// The themes QIcon::fromTheme looks in: the one in use and those it
// inherits, the fallback theme and hicolor (which all inherit in the end).
QStringList ThemesLookedIn()
{
    QStringList themes;
    QStringList next { QIcon::themeName(), QIcon::fallbackThemeName(), QStringLiteral("hicolor") };
    while (!next.isEmpty()) {
        const QString theme = next.takeFirst();
        if (theme.isEmpty() || themes.contains(theme))
            continue;
        themes << theme;
        next = InheritedThemes(theme) + next;
    }
    return themes;
}

} // namespace

bool ThemeMayHaveIcon(const QString &name)
{
    for (const QString &theme : ThemesLookedIn())
        for (const QString &path : QIcon::themeSearchPaths())
            if (ThemeFolderHoldsIconFile(path + QLatin1Char('/') + theme, name))
                return true;
    for (const QString &path : QIcon::fallbackSearchPaths())
        if (QtFolders::holdsIconFile(path, name))
            return true;
    return false;
}

} // namespace app
