// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Which kovalindb.mdb the program uses. Beside the program when its folder is
// writable (a portable copy, a Windows user install): the file there is the
// user's own. Otherwise, and in an installed tree marked shared (the Linux
// package, whose folder root owns), the file there is only the delivered
// template and each user works on a copy in the per-user data folder, made on
// the first start. The installed file is never written, so installing the
// package again or removing it loses nothing of a user's.
namespace store {

// The file that marks a shared install beside the program.
QString SharedInstallMarker(); // "per-user-data"
// The per-user data folder: <generic data folder>/kovalin
// (~/.local/share/kovalin, %LOCALAPPDATA%\kovalin).
QString PerUserDataFolder();

struct DatabaseChoice
{
    QString path; // absolute, native separators; the file may not exist
    bool perUser = false; // the per-user copy rather than the file beside the program
    bool madeFromTemplate = false; // the copy was made just now
    // Why the per-user copy could not be made; empty when it was not tried or worked.
    QString failure;
};

// Chooses the database for a program in programFolder and, when the per-user
// copy is chosen and missing, makes it from programFolder's template (folder
// and file readable by the user alone). Apart from that copy nothing is created.
DatabaseChoice ChooseDatabaseFile(
    const QString &programFolder, const QString &perUserFolder = PerUserDataFolder());

} // namespace store
