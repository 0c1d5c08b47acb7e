// SPDX-License-Identifier: MIT
#include "DatabaseLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "LocalDatabase.h"

namespace store {
namespace {

// Whether this user can make files in the folder (SQLite's journal goes
// beside the database). Tried rather than read from the permission bits,
// which say little on Windows.
bool FolderIsWritable(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kovalin-write-probe-XXXXXX")));
    return probe.open();
}

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

constexpr QFile::Permissions OwnerOnly
    = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

// Copies the template under a passing name first, so that a copy cut short
// never stands as the user's database. Empty when it worked, else why not.
QString CopyTemplate(const QString &templatePath, const QString &target)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        return QCoreApplication::translate("store", "无法创建文件夹 %1")
            .arg(QDir::toNativeSeparators(folder));
    QFile::setPermissions(folder, OwnerOnly | QFile::ExeOwner | QFile::ExeUser);
    const QString passing = target + QStringLiteral(".new");
    QFile::remove(passing);
    QFile source(templatePath);
    if (!source.copy(passing))
        return source.errorString();
    QFile::setPermissions(passing, OwnerOnly);
    QFile copy(passing);
    if (!copy.rename(target)) {
        const QString why = copy.errorString();
        QFile::remove(passing);
        return why;
    }
    return {};
}

} // namespace

QString SharedInstallMarker()
{
    return QStringLiteral("per-user-data");
}

QString PerUserDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/kovalin");
}

DatabaseChoice ChooseDatabaseFile(const QString &programFolder, const QString &perUserFolder)
{
    const QDir program(programFolder);
    const QString beside = program.filePath(DatabaseFileName());
    if (!program.exists(SharedInstallMarker()) && FolderIsWritable(programFolder))
        return { Native(beside), false, false, {} };

    DatabaseChoice choice { Native(QDir(perUserFolder).filePath(DatabaseFileName())), true, false, {} };
    if (QFileInfo::exists(choice.path) || !QFileInfo(beside).isFile())
        return choice;
    choice.failure = CopyTemplate(beside, choice.path);
    choice.madeFromTemplate = choice.failure.isEmpty();
    return choice;
}

} // namespace store
