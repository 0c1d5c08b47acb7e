// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QSettings>

#include "app/Language.h"
#include "app/Program.h"
#include "app/UnitMain.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kovalin"));
    QApplication::setApplicationName(QStringLiteral("Kovalin"));
    // Before the first window: every text is read in the language as it is made.
    app::UseLanguage(app::StartLanguage(QSettings()));
    const auto workbench = app::StartWorkbench();
    return application.exec();
}
