// SPDX-License-Identifier: MIT
// Describing a function module from the workbench window: HTTP requests and
// wall time per description.
//
// Against a kovalin-sapsim on a free loopback port, once answering at once and
// once with every answer delayed (a WAN round trip), the workbench describes
// STFC_STRUCTURE and Z_KOV_FORTY (40 parameters over eight types) several
// times. Printed per function and delay: the requests one description sends
// (counted by the simulator's trace and by the transport) and the median wall
// time of the whole "RFC连接" action; then the requests of the first
// execution after a description (yardstick: the call and its logon), and of
// a function search that lists 200 modules (yardstick: one logon, the
// directory read and one text read per 40 names).
//
//   bench_describe [--delay-ms N] [runs]      (defaults: 50 ms, 9 runs)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "app/UnitMain.h"
#include "sap/TransportInterface.h"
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
    const std::uint64_t sentBefore = sap::Transport().requestCount();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        window.ButtonTestClick();
        times << double(timer.nsecsElapsed()) / 1e6;
    }
    figures.requests = double(traceLines(trace) - before) / runs;
    figures.sent = double(sap::Transport().requestCount() - sentBefore) / runs;
    figures.milliseconds = median(times);
    figures.notices = boxes.notices;
    return figures;
}

// Requests of one execution of the function just described (all inputs empty).
double executeAfterDescribe(const QString &function, const QString &trace)
{
    SapSimProcess sim;
    QFile::remove(trace);
    if (!sim.start({ QStringLiteral("--trace"), trace }))
        return -1;
    TestDatabase db;
    AddSapSimProfile(db, QStringLiteral("BENCH"), sim.url());
    TFormMain window(db.folder());
    ScriptedNotices boxes;
    window.Edit_frcname().setText(function);
    window.ButtonTestClick(); // the process learns RFC_READ_TABLE's interface here
    window.ButtonTestClick();
    const qsizetype before = traceLines(trace);
    window.ButtonCALLClick();
    for (const QString &notice : std::as_const(boxes.notices))
        std::printf("  notice: %s\n", qPrintable(notice));
    return double(traceLines(trace) - before);
}

// A system with `count` more remote-enabled modules named Z_BENCH_nnnn, each with a text.
QString searchData(const QTemporaryDir &folder, int count)
{
    QJsonArray directory;
    QJsonArray texts;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Z_BENCH_%1").arg(i, 4, 10, QChar(u'0'));
        directory.append(QJsonObject { { "FUNCNAME", name }, { "FMODE", "R" } });
        texts.append(
            QJsonObject { { "SPRAS", "E" }, { "FUNCNAME", name }, { "STEXT", QString(u"Bench " + name) } });
    }
    const QString path = folder.filePath(QStringLiteral("search.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(QJsonObject { { "TFDIR", directory }, { "TFTIT", texts } }).toJson());
    return path;
}

// Requests of one search for Z_BENCH* (the list of 200 shown), and its logons.
std::pair<double, double> searchRequests(const QTemporaryDir &folder, const QString &trace)
{
    SapSimProcess sim;
    QFile::remove(trace);
    if (!sim.start({ QStringLiteral("--trace"), trace, QStringLiteral("--data"), searchData(folder, 250) }))
        return { -1, -1 };
    TestDatabase db;
    AddSapSimProfile(db, QStringLiteral("BENCH"), sim.url());
    TFormMain window(db.folder());
    ScriptedNotices boxes;
    window.Edit_frcname().setText(QStringLiteral("Z_BENCH*"));
    window.ButtonTestClick(); // learns RFC_READ_TABLE's interface
    const qsizetype before = traceLines(trace);
    window.ButtonTestClick();
    QFile file(trace);
    double pings = 0;
    if (file.open(QIODevice::ReadOnly))
        pings = double(QString::fromUtf8(file.readAll()).split(u'\n').mid(before).filter(u"RFC_PING").size());
    for (const QString &notice : std::as_const(boxes.notices))
        std::printf("  notice: %s\n", qPrintable(notice));
    return { double(traceLines(trace) - before), pings };
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int delayMs = 50;
    int runs = 9;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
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

    const double forty = executeAfterDescribe(QStringLiteral("Z_KOV_FORTY"), trace);
    std::printf("\nfirst execution after a description, Z_KOV_FORTY: %.0f requests"
                " (yardstick: the call and its logon, 2)\n",
        forty);
    const auto [search, logons] = searchRequests(folder, trace);
    std::printf("function search listing 200: %.0f requests, %.0f logons"
                " (yardstick: one logon, one directory read, 5 text reads: 7)\n",
        search, logons);
    return 0;
}
