// SPDX-License-Identifier: MIT
#include <QApplication>

#include "app/Program.h"
#include "app/UnitMain.h"

// Creates the Qt application, then the workbench, held in main while the event loop runs.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kovalin"));
    const auto workbench = app::StartWorkbench();
    return application.exec();
}
