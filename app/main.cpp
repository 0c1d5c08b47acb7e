// SPDX-License-Identifier: MIT
#include <QApplication>

#include "app/CommandLine.h"
#include "app/Language.h"
#include "app/Program.h"
#include "app/UnitMain.h"
#include "dialogs/MessageBoxes.h"
#include "platform/CrashDumps.h"
#include "store/Session.h"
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
    int code = 0;
    {
        QApplication application(argc, argv);
        // The session of this run, which speaks to the user in message boxes.
        store::ReplaceSession(std::make_unique<store::Session>(std::make_unique<dialogs::MessageBoxes>()));
        // Before the first window: every text is read in the language as it is made.
        app::UseLanguage(app::StartLanguage(store::UserSettings()));
        app::ReadCommandLine(application);
        const auto workbench = app::StartWorkbench();
        code = QApplication::exec();
    }
    return app::EndProgram(code);
}
