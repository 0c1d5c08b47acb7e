// SPDX-License-Identifier: MIT
// Describing a function module from the workbench window: HTTP requests and
// wall time per description.
//
// Against a kovalin-sapsim on a free loopback port, once answering at once and
// once with every answer delayed (a WAN round trip), the workbench describes
// STFC_STRUCTURE and Z_KOV_FORTY (40 parameters over eight types) several
// times. Printed per function and delay: the requests one description sends
// (counted by the simulator's trace and by the transport) and the median wall
// time of the whole "RFC连接" action.
//
//   bench_describe [--delay-ms N] [runs]      (defaults: 50 ms, 9 runs)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "app/UnitMain.h"
#include "sap/SapComponents.h"
#include "support/SapSimProcess.h"
#include "support/SapSimProfile.h"
#include "support/ScriptedNotices.h"
#include "support/TestDatabase.h"

namespace {

qsizetype traceLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().count('\n');
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

struct Figures
{
    double requests = 0; // per description, as the simulator saw them
    double sent = 0; // per description, as the transport counted them
    double milliseconds = 0; // median wall time of one description
    QStringList notices;
};

Figures describe(const QString &function, int delayMs, int runs, const QString &trace)
{
    Figures figures;
    SapSimProcess sim;
    QFile::remove(trace);
    if (!sim.start(
            { QStringLiteral("--trace"), trace, QStringLiteral("--delay-ms"), QString::number(delayMs) })) {
        std::fprintf(
            stderr, "bench_describe: the simulator did not start: %s\n", qPrintable(sim.standardError()));
        return figures;
    }
    TestDatabase db;
    AddSapSimProfile(db, QStringLiteral("BENCH"), sim.url());
    TFormMain window(db.folder());
    ScriptedNotices boxes;
    window.Edit_frcname().setText(function);
    window.ButtonTestClick(); // warm-up: fonts, the first connection

    QList<double> times;
    const qsizetype before = traceLines(trace);
    const std::uint64_t sentBefore = sap::Components().requestCount();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        window.ButtonTestClick();
        times << double(timer.nsecsElapsed()) / 1e6;
    }
    figures.requests = double(traceLines(trace) - before) / runs;
    figures.sent = double(sap::Components().requestCount() - sentBefore) / runs;
    figures.milliseconds = median(times);
    figures.notices = boxes.notices;
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int delayMs = 50;
    int runs = 9;
    const QStringList arguments = application.arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--delay-ms" && i + 1 < arguments.size())
            delayMs = arguments[++i].toInt();
        else
            runs = std::max(1, arguments[i].toInt());
    }
    QTemporaryDir folder;
    const QString trace = folder.filePath(QStringLiteral("trace.txt"));

    std::printf("%-16s %9s %9s %9s %12s\n", "function", "delay ms", "requests", "(sent)", "median ms");
    for (const char *function : { "STFC_STRUCTURE", "Z_KOV_FORTY" }) {
        for (const int delay : { 0, delayMs }) {
            const Figures f = describe(QString::fromLatin1(function), delay, runs, trace);
            std::printf(
                "%-16s %9d %9.1f %9.1f %12.1f\n", function, delay, f.requests, f.sent, f.milliseconds);
            for (const QString &notice : f.notices)
                std::printf("  notice: %s\n", qPrintable(notice));
        }
    }
    std::printf("(%d descriptions each after one warm-up; requests counted by kovalin-sapsim --trace,\n"
                " sent by the transport's request count)\n",
        runs);
    return 0;
}
