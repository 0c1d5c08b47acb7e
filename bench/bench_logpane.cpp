// SPDX-License-Identifier: MIT
// The log pane over a long day: the workbench executes STFC_CONNECTION
// against a kovalin-sapsim on a free loopback port 10,000 times and prints
// its resident memory and the pane's lines after the first 1,000 (the
// yardstick) and after all of them. The pane keeps its newest lines only, so
// the growth between the two stays bounded.
//
//   bench_logpane [executions]       (default 10,000)
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdio>

#include "app/UnitMain.h"
#include "support/ProcessMemory.h"
#include "support/SapSimProcess.h"
#include "support/SapSimProfile.h"
#include "support/ScriptedNotices.h"
#include "support/TestDatabase.h"

namespace {

struct Point
{
    int executions;
    long residentKiB;
    int lines;
    double msPerExecution;
};

void print(const Point &point)
{
    std::printf("after %6d executions: resident %8.1f MiB, %6d lines in the pane, %.2f ms an execution\n",
        point.executions, double(point.residentKiB) / 1024.0, point.lines, point.msPerExecution);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int executions = argc > 1 ? std::max(1000, QString::fromLocal8Bit(argv[1]).toInt()) : 10000;
    SapSimProcess sim;
    if (!sim.start()) {
        std::fprintf(stderr, "bench_logpane: the simulator did not start\n");
        return 1;
    }
    TestDatabase db;
    AddSapSimProfile(db, QStringLiteral("BENCH"), sim.url());
    TFormMain window(db.folder());
    ScriptedNotices boxes;
    auto *log = window.findChild<QPlainTextEdit *>(QStringLiteral("Memo_log"));
    window.Edit_frcname().setText(QStringLiteral("STFC_CONNECTION"));
    window.ButtonTestClick();

    QList<Point> points;
    QElapsedTimer timer;
    timer.start();
    for (int run = 1; run <= executions; ++run) {
        window.ButtonCALLClick();
        if (run == 1000 || run == executions) {
            QCoreApplication::processEvents();
            ProcessMemory::releaseFreedMemory();
            points << Point { run, ProcessMemory::residentKiB(), log ? log->blockCount() : 0,
                double(timer.nsecsElapsed()) / 1e6 / run };
            print(points.last());
        }
    }
    if (points.size() == 2)
        std::printf("growth from 1,000 to %d executions: %+.1f MiB (the pane keeps at most %d lines)\n",
            executions, double(points[1].residentKiB - points[0].residentKiB) / 1024.0,
            log ? log->maximumBlockCount() : 0);
    for (const QString &notice : std::as_const(boxes.notices))
        std::printf("  notice: %s\n", qPrintable(notice));
    return 0;
}
