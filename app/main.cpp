// SPDX-License-Identifier: MIT
#include <QApplication>

#include "app/CommandLine.h"
#include "app/Language.h"
#include "app/Program.h"
#include "app/UnitMain.h"
#include "platform/CrashDumps.h"
#include "store/UserSettings.h"

int main(int argc, char *argv[])
{
    // First of all: the password of a logon never goes into a core file.
    platform::KeepMemoryOutOfCrashDumps();
    QApplication::setOrganizationName(QStringLiteral("Kovalin"));
    QApplication::setApplicationName(QStringLiteral("Kovalin"));
    QApplication::setApplicationVersion(QStringLiteral(KOVALIN_VERSION));
    if (app::AnswerInformationOptions(argc, argv))
        return 0;
    QApplication application(argc, argv);
    // Before the first window: every text is read in the language as it is made.
    app::UseLanguage(app::StartLanguage(store::UserSettings()));
    app::ReadCommandLine(application);
    const auto workbench = app::StartWorkbench();
    return QApplication::exec();
}
