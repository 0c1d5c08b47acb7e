// SPDX-License-Identifier: MIT
// Start-up cost: wall time from process start to the workbench shown and the
// process ended, beside a bare Qt main window, run in turns in one run. A third
// program, the bare window with one line of Chinese text, shows how much of the
// difference is the first use of fonts. Each child also reports its resident
// memory once its window is shown and its event queue first empty, and the
// processor time of each (user and system, as the child ended) beside the wall.
//
//   bench_startup [runs]     (default 21; QT_QPA_PLATFORM is honoured)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

struct Run
{
    double milliseconds = 0;
    double residentMb = 0; // 0 where the child could not tell
    double processorMs = 0; // user and system time of the child
};

// User and system time of every child ended and waited for so far.
double childrenProcessorMs()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + double(usage.ru_utime.tv_usec)
               + double(usage.ru_stime.tv_usec))
        / 1e3;
}

Run runOnce(const QString &program)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double processorBefore = childrenProcessorMs();
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        std::exit(1);
    }
    Run run;
    run.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    run.processorMs = childrenProcessorMs() - processorBefore;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("rss_kb "))
            run.residentMb = line.mid(7).toDouble() / 1024;
    }
    return run;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 21;
    const QDir here(QCoreApplication::applicationDirPath());
    const QString workbench = here.filePath(QStringLiteral("bench_child_workbench"));
    const QString bare = here.filePath(QStringLiteral("bench_child_bare"));
    const QString label = here.filePath(QStringLiteral("bench_child_label"));

    runOnce(workbench); // warm the file cache for both
    runOnce(bare);
    runOnce(label);
    QList<double> workbenchTimes, bareTimes, labelTimes, ratios, labelRatios;
    QList<double> workbenchMemory, bareMemory, labelMemory;
    QList<double> workbenchProcessor, labelProcessor, processorRatios;
    for (int i = 0; i < runs; ++i) {
        const Run w = runOnce(workbench);
        const Run b = runOnce(bare);
        const Run l = runOnce(label);
        workbenchTimes << w.milliseconds;
        bareTimes << b.milliseconds;
        labelTimes << l.milliseconds;
        ratios << w.milliseconds / b.milliseconds;
        labelRatios << w.milliseconds / l.milliseconds;
        workbenchMemory << w.residentMb;
        bareMemory << b.residentMb;
        labelMemory << l.residentMb;
        workbenchProcessor << w.processorMs;
        labelProcessor << l.processorMs;
        processorRatios << w.processorMs / l.processorMs;
    }
    std::printf("start-up to window shown and process ended, %d runs each (median, min, max in ms)\n", runs);
    std::printf("  workbench   %8.1f %8.1f %8.1f\n", median(workbenchTimes),
        *std::min_element(workbenchTimes.begin(), workbenchTimes.end()),
        *std::max_element(workbenchTimes.begin(), workbenchTimes.end()));
    std::printf("  bare Qt     %8.1f %8.1f %8.1f\n", median(bareTimes),
        *std::min_element(bareTimes.begin(), bareTimes.end()),
        *std::max_element(bareTimes.begin(), bareTimes.end()));
    std::printf("  bare + text %8.1f %8.1f %8.1f   (one label of Chinese text: font set-up)\n",
        median(labelTimes), *std::min_element(labelTimes.begin(), labelTimes.end()),
        *std::max_element(labelTimes.begin(), labelTimes.end()));
    std::printf("  ratio workbench / bare Qt      %.2f\n", median(ratios));
    std::printf("  ratio workbench / bare + text  %.2f   goal <= 1.20\n", median(labelRatios));
    std::printf("processor time, user and system (median ms)\n");
    std::printf("  workbench   %8.1f\n", median(workbenchProcessor));
    std::printf("  bare + text %8.1f\n", median(labelProcessor));
    std::printf("  ratio workbench / bare + text  %.2f   goal <= 1.15 (median of the paired ratios)\n",
        median(processorRatios));
    std::printf("idle resident memory, window shown (median MB)\n");
    std::printf("  workbench   %8.1f\n", median(workbenchMemory));
    std::printf("  bare Qt     %8.1f\n", median(bareMemory));
    std::printf("  bare + text %8.1f\n", median(labelMemory));
    std::printf("  ratio workbench / bare + text  %.2f\n", median(workbenchMemory) / median(labelMemory));
    return 0;
}
