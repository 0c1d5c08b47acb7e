// SPDX-License-Identifier: MIT
// Start-up cost: wall time from process start to the workbench shown and the
// process ended, beside a bare Qt main window, run in turns in one run. A third
// program, the bare window with one line of Chinese text, shows how much of the
// difference is the first use of fonts.
//
//   bench_startup [runs]     (default 21; QT_QPA_PLATFORM is honoured)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

double runOnce(const QString &program)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        std::exit(1);
    }
    return double(timer.nsecsElapsed()) / 1e6;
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
    for (int i = 0; i < runs; ++i) {
        const double w = runOnce(workbench);
        const double b = runOnce(bare);
        const double l = runOnce(label);
        workbenchTimes << w;
        bareTimes << b;
        labelTimes << l;
        ratios << w / b;
        labelRatios << w / l;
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
    std::printf("  ratio workbench / bare Qt      %.2f   goal <= 1.50\n", median(ratios));
    std::printf("  ratio workbench / bare + text  %.2f\n", median(labelRatios));
    return 0;
}
