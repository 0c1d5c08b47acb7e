// SPDX-License-Identifier: MIT
#include "ThemeIconFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>

#include "ThemeIconCache.h"

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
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
// The same through the system's calls, each file tried relative to its
// folder's open descriptor: the themes hold some hundreds of folders, and
// walking each file's whole path again (four files a folder) was most of the
// check's time in the kernel; before that, Qt's classes made a QFileInfo and
// several strings for each entry and file tried.
class SystemFolder
{
public:
    // path: relative to the folder parent is open on, or absolute (AT_FDCWD).
    SystemFolder(int parent, const char *path)
    {
        const int fd = ::openat(parent, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0 && !(m_dir = ::fdopendir(fd)))
            ::close(fd);
    }
    ~SystemFolder()
    {
        if (m_dir)
            ::closedir(m_dir);
    }
    SystemFolder(const SystemFolder &) = delete;
    SystemFolder &operator=(const SystemFolder &) = delete;

    bool isOpen() const { return m_dir != nullptr; }
    int fd() const { return ::dirfd(m_dir); }

    // Whether the folder holds name with one of the suffixes, in itself
    // (inner empty) or in the folder inner names.
    bool holdsIconFile(const QByteArray &inner, const QByteArray &name) const
    {
        QByteArray file = inner.isEmpty() ? name : inner + '/' + name;
        const qsizetype stem = file.size();
        for (const char *suffix : Suffixes) {
            file.truncate(stem);
            file += suffix;
            if (::faccessat(fd(), file.constData(), F_OK, 0) == 0)
                return true;
        }
        return false;
    }

    // The names of the folders in it, unsorted; a link to a folder counts,
    // as for QDir.
    QList<QByteArray> subFolders() const
    {
        QList<QByteArray> names;
        while (const dirent *entry = ::readdir(m_dir)) {
            const QByteArrayView name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            struct stat status
            {
            };
            if (entry->d_type == DT_DIR
                || ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
                    && ::fstatat(fd(), entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode)))
                names << name.toByteArray();
        }
        return names;
    }

private:
    DIR *m_dir = nullptr;
};

// As ThemeHoldsIconFile below (a theme's folders one or two levels down),
// with the system's calls.
bool SystemThemeHoldsIconFile(const QByteArray &theme, const QByteArray &name)
{
    const SystemFolder root(AT_FDCWD, theme.constData());
    if (!root.isOpen())
        return false;
    for (const QByteArray &level : root.subFolders()) {
        const SystemFolder folder(root.fd(), level.constData());
        if (!folder.isOpen())
            continue;
        if (folder.holdsIconFile({}, name))
            return true;
        for (const QByteArray &context : folder.subFolders())
            if (folder.holdsIconFile(context, name))
                return true;
    }
    return false;
}
#endif

// A theme's folders stand one or two levels down ("scalable", "48x48/apps").
bool ThemeHoldsIconFile(const QString &theme, const QString &name)
{
    for (const QString &level : QtFolders::subFolders(theme)) {
        if (QtFolders::holdsIconFile(level, name))
            return true;
        for (const QString &context : QtFolders::subFolders(level))
            if (QtFolders::holdsIconFile(context, name))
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
        return SystemThemeHoldsIconFile(encodedFolder, encodedName);
    }
#endif
    return ThemeHoldsIconFile(folder, name);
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
