// SPDX-License-Identifier: MIT
#include "UserSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <vector>

namespace store {

namespace {

// Windows and macOS compare file names without case.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseSensitive;
#endif

// The places older versions kept settings in that are not this file: the
// native store of QSettings() with the program's names (the registry on
// Windows, a property list on macOS; this very file on Linux), and the INI
// file of the lower-case folder (this file where names ignore case).
std::vector<std::unique_ptr<QSettings>> OlderPlaces()
{
    std::vector<std::unique_ptr<QSettings>> places;
    const QString kovalin = QStringLiteral("Kovalin");
    places.push_back(
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kovalin, kovalin));
    const QString lowerCase = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/kovalin/kovalin.conf");
    if (QFileInfo::exists(lowerCase))
        places.push_back(std::make_unique<QSettings>(lowerCase, QSettings::IniFormat));
    const QString current = QDir::cleanPath(UserSettings::path());
    // The user's own keys only, not the machine's (HKEY_LOCAL_MACHINE, /etc/xdg).
    for (const auto &place : places)
        place->setFallbacksEnabled(false);
    std::erase_if(places, [&current](const auto &place) {
        return QDir::cleanPath(place->fileName()).compare(current, FileNameCase) == 0;
    });
    return places;
}

} // namespace

UserSettings::UserSettings()
    : QSettings(path(), QSettings::IniFormat)
{
    if (contains(settings::OlderPlacesRead))
        return;
    for (const auto &older : OlderPlaces())
        TakeOlderSettings(*this, *older);
    setValue(settings::OlderPlacesRead, true);
}

int TakeOlderSettings(QSettings &settings, const QSettings &older)
{
    int copied = 0;
    for (const QString &key : older.allKeys()) {
        if (settings.contains(key))
            continue;
        settings.setValue(key, older.value(key));
        ++copied;
    }
    return copied;
}

QString UserSettings::path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Kovalin/Kovalin.conf");
}

void KeepSetting(QSettings &settings, const QString &key, const QVariant &value)
{
    const QVariant kept = settings.value(key);
    bool same = kept == value;
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList was = kept.toList();
        const QVariantList is = value.toList();
        same = was.size() == is.size()
            && std::equal(was.cbegin(), was.cend(), is.cbegin(),
                [](const QVariant &a, const QVariant &b) { return a.toString() == b.toString(); });
    }
    if (!same)
        settings.setValue(key, value);
}

QStringList RecentFunctions()
{
    return UserSettings().value(settings::RecentFunctions).toStringList().mid(0, RecentFunctionLimit);
}

QStringList RememberFunction(const QString &name)
{
    QStringList recent = RecentFunctions();
    recent.removeAll(name);
    recent.prepend(name);
    recent = recent.mid(0, RecentFunctionLimit);
    UserSettings().setValue(settings::RecentFunctions, recent);
    return recent;
}

QString ExportFolder()
{
    const QString folder = UserSettings().value(settings::ExportFolder).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void RememberExportFolder(const QString &writtenFile)
{
    UserSettings().setValue(settings::ExportFolder, QFileInfo(writtenFile).absolutePath());
}

} // namespace store
