// SPDX-License-Identifier: MIT
// Executing a function that returns a big table into a table page.
//
// Z_KOV_BIG_TABLE returns N rows of 10 fields (default 100,000) from a
// kovalin-sapsim started on a free loopback port. For each N given, printed:
//   - the yardsticks: pugixml (DOM), libxml2's SAX push parser, expat and
//     QXmlStreamReader (tokens only) reading the same answer bytes from memory,
//     each run taking its turn after a run of the whole call against the
//     replayed answer,
//   - the whole CallFunction (logon, call, read-back into the page) against a
//     loopback server replaying the stored answer at no cost of its own, and
//     against the simulator, which makes each answer afresh,
//   - their ratios to the yardsticks with their goals, the transport's call
//     alone, the peak memory CallFunction adds against the answer's size,
//     and the time per 1,000 rows (linear when it stays put as N grows),
//   - the time to only receive the simulator's answer, and the worst frame
//     when scrolling the filled page in a grid,
//   - the second execution of the filled page (its rows sent back) against
//     the first, and the writing of that request against a plain C writer.
//
//   bench_call [rows...]       e.g. bench_call 1000 1000000
//
// Each place CallFunction runs against is one Target; another transport adds
// its own (a profile and what it needs running) to targets() in main. Over
// RFC the target is the stand-in NetWeaver RFC library over the simulator.
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "CannedServer.h"
#include "ParserYardsticks.h"
#include "RequestWriting.h"
#include "StandinShare.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSource.h"
#include "sap/FunctionInvocation.h"
#include "sap/TransportInterface.h"
#include "sap/soap/SoapTransport.h"
#include "store/Notices.h"
#include "store/TableFrame.h"
#include "support/ProcessMemory.h"
#include "support/SapSimProcess.h"
#include "support/SapSimProfile.h"
#include "support/ScriptedNotices.h"
#include "support/TenFieldRowsPage.h"
#include "support/TestDatabase.h"
#include "support/TestWorkbench.h"
#include "widgets/DataGrid.h"

namespace {

// Nine runs of each: on a shared machine single runs vary by tens of percent.
constexpr int Runs = 9;

size_t countBytes(char *, size_t size, size_t count, void *total)
{
    *static_cast<size_t *>(total) += size * count;
    return size * count;
}

// Where CallFunction runs: a stored profile and the server behind it.
struct Target
{
    QString name;
    QString profile;
    QString url;
};

// The plain HTTP exchange: what receiving the answer costs without any parsing.
size_t receiveOnly(const SapSimProcess &sim, int rows, double &milliseconds)
{
    const QByteArray body = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<soap-env:Envelope xmlns:soap-env=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap-env:Body>"
        "<rfc:Z_KOV_BIG_TABLE xmlns:rfc=\"urn:sap-com:document:sap:rfc:functions\">"
        "<IV_ROWS>%1</IV_ROWS><ET_ROWS/></rfc:Z_KOV_BIG_TABLE></soap-env:Body></soap-env:Envelope>")
                                .arg(rows)
                                .toUtf8();
    const QByteArray url
        = (sim.endpoint() + QStringLiteral("?sap-client=") + SapSimProcess::client()).toUtf8();
    const QByteArray user = SapSimProcess::user().toUtf8();
    const QByteArray password = SapSimProcess::password().toUtf8();
    CURL *curl = curl_easy_init();
    curl_slist *headers = curl_slist_append(nullptr, "Content-Type: text/xml; charset=UTF-8");
    size_t total = 0;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, countBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &total);
    QElapsedTimer timer;
    timer.start();
    const CURLcode result = curl_easy_perform(curl);
    milliseconds = double(timer.nsecsElapsed()) / 1e6;
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result == CURLE_OK ? total : 0;
}

// The transport's call alone: request, answer received and parsed into rows.
double callOnly(const QString &url, int rows, int &rowsSeen)
{
    auto logon = sap::Transport().createLogonControl();
    auto connection = logon->newConnection();
    connection->setClient(SapSimProcess::client().toStdU16String());
    connection->setApplicationServer(url.toStdU16String());
    connection->setSystemNumber(0);
    connection->setUser(SapSimProcess::user().toStdU16String());
    connection->setPassword(SapSimProcess::password().toStdU16String());
    logon->setEnabled(false);
    if (!connection->logon(0, true))
        return -1;
    double milliseconds = -1;
    {
        auto functions = sap::Transport().createFunctionsControl();
        functions->setConnection(connection);
        auto &function = functions->add(u"Z_KOV_BIG_TABLE");
        function.setExport(u"IV_ROWS", sap::Value(std::int64_t(rows)));
        QElapsedTimer timer;
        timer.start();
        const bool ok = function.call();
        rowsSeen = ok ? function.table(u"ET_ROWS").rowCount() : -1;
        milliseconds = double(timer.nsecsElapsed()) / 1e6;
    }
    connection->logoff();
    return milliseconds;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The workbench's side of one execution: its datasets and the table page.
class Workbench
{
public:
    explicit Workbench(int rows)
    {
        for (auto [dataset, kind] :
            { std::pair(&imp, store::WorkbenchDataSet::Imp), std::pair(&imps, store::WorkbenchDataSet::Imps),
                std::pair(&exp, store::WorkbenchDataSet::Exp),
                std::pair(&exps, store::WorkbenchDataSet::Exps) }) {
            store::DeclareWorkbenchFields(*dataset, kind);
            dataset->createDataSet();
        }
        store::AppendImportRow(
            imp, { QStringLiteral("IV_ROWS"), QString::number(rows), QStringLiteral("SYST-TABIX") });
    }

    void callFunction()
    {
        sap::CallFunction(imp, imps, exp, exps, QStringLiteral("Z_KOV_BIG_TABLE"),
            store::TableFrameList { &page }, store::ShowNotice);
    }

    platform::ClientDataSet imp, imps, exp, exps;
    TenFieldRowsPage page;
};

struct CallFigures
{
    double medianMs = 0;
    double fastestMs = 0;
    long peakKiB = 0; // the largest of the runs
};

// The whole CallFunction, from an empty page as in a first execution: the peak
// then holds both the transport's rows and the page's copy of them (a filled
// page is emptied before the copy, so it would only hide part of the cost).
CallFigures measureCallFunction(TestWorkbench &window, const Target &target, Workbench &workbench,
    const std::function<void()> &afterEachRun = {})
{
    window.setCurrentProfile(target.profile);
    workbench.callFunction(); // warm up: interface cached, answer stored, pages touched
    QList<double> times;
    CallFigures figures;
    for (int run = 0; run < Runs; ++run) {
        workbench.page.ClientDataSet_Fra().emptyDataSet();
        const ProcessMemory::PeakGrowth growth;
        QElapsedTimer timer;
        timer.start();
        workbench.callFunction();
        times << double(timer.nsecsElapsed()) / 1e6;
        figures.peakKiB = std::max(figures.peakKiB, growth.kib());
        if (afterEachRun)
            afterEachRun();
    }
    figures.medianMs = median(times);
    figures.fastestMs = *std::min_element(times.cbegin(), times.cend());
    return figures;
}

double worstScrollFrame(platform::ClientDataSet &rows)
{
    platform::DataSource source;
    source.setDataSet(&rows);
    widgets::DataGrid grid;
    grid.setDataSource(&source);
    grid.resize(1000, 600);
    grid.show();
    QCoreApplication::processEvents();
    double worst = 0;
    QElapsedTimer frame;
    auto *bar = grid.verticalScrollBar();
    for (int step = 0; step < 50; ++step) {
        frame.start();
        bar->setValue(step == 49 ? bar->maximum() : bar->value() + bar->pageStep() * 997);
        grid.viewport()->repaint();
        worst = std::max(worst, double(frame.nsecsElapsed()) / 1e6);
    }
    return worst;
}

// One table size: every figure for it. Returns false when a result was wrong.
bool benchmark(int rows, const SapSimProcess &sim, TestWorkbench &window, const QList<Target> &targets,
    CannedServer &canned)
{
    ScriptedNotices notices;
    Workbench workbench(rows);
    // The goals set the whole call against the yardsticks, so their runs take
    // turns: a machine that slows down for a while slows both alike.
    const QList<Yardstick> parsers = ParserYardsticks();
    QList<QList<double>> parserTimes(parsers.size());
    const auto runYardsticks = [&] {
        const QByteArray answer = canned.largestAnswer(); // stored by the warm-up call
        for (qsizetype i = 0; i < parsers.size(); ++i)
            parserTimes[i] << parsers[i].parse(answer);
    };
    // The stand-in's own share takes its turns with the RFC target's runs.
    QList<double> standinTimes;
    const auto runStandin = [&] { standinTimes << StandinAlone(targets.last().url, rows); };
    QList<CallFigures> calls;
    for (const Target &target : targets) {
        const bool rfc = targets.size() > 2 && &target == &targets.last();
        calls << measureCallFunction(window, target, workbench,
            calls.isEmpty() ? runYardsticks
                : rfc       ? runStandin
                            : std::function<void()>());
        if (workbench.page.ClientDataSet_Fra().recordCount() != rows || !notices.notices.isEmpty()) {
            std::fprintf(stderr, "%s: %d rows in the page, %lld notices\n", qPrintable(target.name),
                workbench.page.ClientDataSet_Fra().recordCount(), qsizetype(notices.notices.size()) + 0LL);
            return false;
        }
    }
    const QByteArray answer = canned.largestAnswer();
    QList<double> yardsticks, fastestYardsticks;
    for (const QList<double> &times : parserTimes) {
        yardsticks << median(times);
        fastestYardsticks << *std::min_element(times.cbegin(), times.cend());
    }
    QList<double> transport, receive;
    int seen = 0;
    // The transport's runs first: the simulator keeps working for a while
    // after each answer it sends, which would slow a run that follows.
    for (int run = 0; run < Runs; ++run)
        transport << callOnly(targets.first().url, rows, seen);
    for (int run = 0; run < Runs; ++run) {
        double ms = 0;
        receiveOnly(sim, rows, ms);
        receive << ms;
    }
    if (seen != rows) {
        std::fprintf(stderr, "the transport's call gave %d rows\n", seen);
        return false;
    }

    const double whole = calls.first().medianMs;
    std::printf("Z_KOV_BIG_TABLE: %d rows x 10 fields, answer %.1f MB, %d runs (medians)\n", rows,
        double(answer.size()) / 1e6, Runs);
    std::printf("  yardsticks on the same bytes from memory:\n");
    for (qsizetype i = 0; i < parsers.size(); ++i) {
        if (yardsticks[i] < 0)
            std::printf("    %-36s        -\n", qPrintable(parsers[i].name));
        else
            std::printf("    %-36s %9.1f ms   whole CallFunction / it %6.2f\n", qPrintable(parsers[i].name),
                yardsticks[i], whole / yardsticks[i]);
    }
    std::printf("whole CallFunction (canned answer) %9.1f ms", whole);
    for (qsizetype i = 1; i < targets.size(); ++i)
        std::printf("   (%s: %.1f ms)", qPrintable(targets[i].name), calls[i].medianMs);
    std::printf("\n");
    // Beside the ratio of the medians, that of the fastest runs: what is left
    // when the machine's other work is least in the way.
    const double fastest = calls.first().fastestMs;
    std::printf("  / libxml2 SAX push                %9.2f      goal <= 1.3 (fastest runs: %.2f)\n",
        whole / yardsticks[1], fastest / fastestYardsticks[1]);
    if (yardsticks[0] > 0)
        std::printf("  / pugixml                         %9.2f      goal <= 3   (fastest runs: %.2f)\n",
            whole / yardsticks[0], fastest / fastestYardsticks[0]);
    std::printf("  transport call alone (canned)     %9.1f ms\n", median(transport));
    if (targets.size() > 2) {
        std::printf("  RFC (stand-in) / SOAP-RFC, both against sapsim %6.2f   goal <= 1.5\n",
            calls[2].medianMs / calls[1].medianMs);
        // What the stand-in library takes itself (making the answer in the
        // process and handing over each cell), apart from the workbench's side.
        const double standin = standinTimes.isEmpty() ? -1 : median(standinTimes);
        if (standin > 0)
            std::printf(
                "    the stand-in's own share: a bare caller of its functions %9.1f ms = %.0f %% of RFC;"
                " the rest / SOAP-RFC %5.2f\n",
                standin, 100.0 * standin / calls[2].medianMs,
                (calls[2].medianMs - standin) / calls[1].medianMs);
    }
    std::printf("  per 1,000 rows                    %9.3f ms\n", whole * 1000.0 / rows);
    std::printf("  peak memory added by CallFunction %9.1f MB = %.2f x the answer   goal <= 1.2\n",
        double(calls.first().peakKiB) / 1024.0,
        double(calls.first().peakKiB) * 1024.0 / double(answer.size()));
    std::printf("  receive only (plain HTTP, sapsim) %9.1f ms\n", median(receive));
    std::printf("  grid scrolling: worst frame       %9.1f ms over 50 jumps\n",
        worstScrollFrame(workbench.page.ClientDataSet_Fra()));

    // In pairs: the page emptied, executed (the first execution), then
    // executed again with its rows sent back; the ratio is taken pair by
    // pair, so that a machine whose speed drifts slows both alike.
    window.setCurrentProfile(targets.first().profile);
    workbench.callFunction(); // warm up: the answer to the page sent back stored
    QList<double> firsts, seconds, ratios;
    for (int run = 0; run < Runs; ++run) {
        workbench.page.ClientDataSet_Fra().emptyDataSet();
        QElapsedTimer timer;
        timer.start();
        workbench.callFunction();
        const double first = double(timer.nsecsElapsed()) / 1e6;
        timer.start();
        workbench.callFunction();
        const double second = double(timer.nsecsElapsed()) / 1e6;
        firsts << first;
        seconds << second;
        ratios << second / first;
    }
    std::printf(
        "  second execution (page sent back) %9.1f ms = %.2f x the first (%.1f ms; median of %d pairs)"
        "   goal <= 1.3\n",
        median(seconds), median(ratios), median(firsts), Runs);
    const RequestWriting writing = measureRequestWriting(rows, Runs);
    std::printf(
        "  writing that request (%.1f MB)    %9.1f ms = %.2f x a plain C writer (%.1f ms)   goal <= 3\n",
        double(writing.envelopeBytes) / 1e6, writing.envelopeMs, writing.envelopeMs / writing.plainMs,
        writing.plainMs);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << std::max(1, QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes << 100000;

    SapSimProcess sim;
    if (!sim.start()) {
        std::fprintf(stderr, "kovalin-sapsim did not start\n");
        return 1;
    }
    CannedServer canned((sim.endpoint() + QStringLiteral("?sap-client=") + SapSimProcess::client()).toUtf8(),
        SapSimProcess::user().toUtf8(), SapSimProcess::password().toUtf8());
    const QString cannedUrl = QStringLiteral("http://127.0.0.1:%1").arg(canned.start());
    // The same simulated system through the stand-in NetWeaver RFC library.
    qputenv("KOVALIN_TEST_TRANSPORT", "rfc");
    SapSimProcess standin;
    standin.start();
    qunsetenv("KOVALIN_TEST_TRANSPORT");

    // The first target is the one the goals are for.
    const QList<Target> targets {
        { QStringLiteral("canned answer"), QStringLiteral("CANNED"), cannedUrl },
        { QStringLiteral("sapsim"), QStringLiteral("SAPSIM"), sim.url() },
        { QStringLiteral("RFC, stand-in library"), QStringLiteral("NWRFC"), standin.url() },
    };
    TestDatabase database;
    for (const Target &target : targets)
        AddSapSimProfile(database, target.profile, target.url);
    TestWorkbench window(database.connectionString());

    for (const int rows : sizes) {
        if (!benchmark(rows, sim, window, targets, canned))
            return 1;
    }
    return 0;
}
