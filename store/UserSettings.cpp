// SPDX-License-Identifier: MIT
#include "UserSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace store {

UserSettings::UserSettings()
    : QSettings(path(), QSettings::IniFormat)
{ }

QString UserSettings::path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Kovalin/Kovalin.conf");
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
