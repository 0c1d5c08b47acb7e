// SPDX-License-Identifier: MIT
// The yardstick of the start-up benchmark: a bare Qt main window of the
// workbench's size, shown, then the process ends.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include "IdleMemory.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(1008, 605);
    window.show();
    QTimer::singleShot(0, &application, [] {
        bench::printIdleMemory();
        QApplication::quit();
    });
    return QApplication::exec();
}
