// SPDX-License-Identifier: MIT
// The workbench's own start-up (as the kovalin program runs it), ended as soon
// as the window is shown. Lies beside the delivered database, like kovalin.
#include <QApplication>
#include <QTimer>

#include "IdleMemory.h"
#include "app/Program.h"
#include "app/UnitMain.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kovalin"));
    const auto workbench = app::StartWorkbench();
    QTimer::singleShot(0, &application, [] {
        bench::printIdleMemory();
        QApplication::quit();
    });
    return QApplication::exec();
}
