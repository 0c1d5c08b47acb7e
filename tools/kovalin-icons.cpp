// SPDX-License-Identifier: MIT
// Writes the program's icon as PNG files for the hicolor icon theme, the
// sizes a desktop asks for, drawn by the same code as the window's own icon:
//
//   kovalin-icons <folder>    writes <folder>/<N>x<N>/apps/kovalin.png
//
// PNG needs no image plugin, so the installed theme icon loads wherever Qt does.
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

#include "app/Pictures.h"

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: kovalin-icons <folder>\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        const QString apps = QStringLiteral("%1x%1/apps").arg(size);
        if (!folder.mkpath(apps)
            || !app::ProgramPicture(size).save(folder.filePath(apps + QStringLiteral("/kovalin.png")))) {
            std::fprintf(stderr, "kovalin-icons: could not write %s\n", qPrintable(folder.filePath(apps)));
            return 1;
        }
    }
    return 0;
}
