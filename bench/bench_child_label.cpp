// SPDX-License-Identifier: MIT
// A bare Qt main window that shows one line of Chinese text: the bare window
// plus what any text costs the first time (font database, a CJK font).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include "IdleMemory.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(1008, 605);
    window.setCentralWidget(new QLabel(QStringLiteral("RFC Funtion Name: 配置 关于 帮助"), &window));
    window.show();
    QTimer::singleShot(0, &application, [] {
        bench::printIdleMemory();
        QApplication::quit();
    });
    return QApplication::exec();
}
