// SPDX-License-Identifier: MIT
#include <QApplication>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "app/UnitMain.h"

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("Kovalin"));
    QApplication::setApplicationVersion(QStringLiteral(KOVALIN_VERSION));
    if (app::AnswerInformationOptions(argc, argv))
        return 0;
    QApplication application(argc, argv);
    app::ReadCommandLine(application);
    const auto workbench = app::StartWorkbench();
    return application.exec();
}
