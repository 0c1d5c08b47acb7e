// SPDX-License-Identifier: MIT
// Executing a function that returns a big table into a table page.
//
// Against a kovalin-sapsim started on a free loopback port, Z_KOV_BIG_TABLE
// returns N rows of 10 fields (default 100,000). Printed:
//   - the answer's size and the time to only receive it (plain HTTP POST),
//   - the time of the transport's call alone: receiving and parsing the answer,
//   - the time of the whole CallFunction: logon, call, read-back into the page,
//   - their ratio, and the peak memory CallFunction adds against the answer size,
//   - the time to scroll the filled page in a grid.
//
//   bench_call [rows]
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>

#include "platform/ClientDataSet.h"
#include "platform/DataSource.h"
#include "sap/FunctionInvocation.h"
#include "sap/SapComponents.h"
#include "sap/soap/SoapTransport.h"
#include "store/TableFrame.h"
#include "store/WorkbenchRows.h"
#include "support/ProcessMemory.h"
#include "support/SapSimProcess.h"
#include "support/ScriptedNotices.h"
#include "support/TestDatabase.h"
#include "support/TestWorkbench.h"
#include "widgets/DataGrid.h"

namespace {

constexpr auto Profile = "BENCH";

class BenchPage final : public store::TableFrame
{
public:
    BenchPage()
    {
        QStringList names, sizes;
        for (int i = 1; i <= 10; ++i) {
            names << QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0'));
            sizes << QStringLiteral("000020");
        }
        store::DefineStringFields(m_rows, names, sizes);
    }
    QString tableName() const override { return QStringLiteral("ET_ROWS"); }
    platform::ClientDataSet &ClientDataSet_Fra() override { return m_rows; }

private:
    platform::ClientDataSet m_rows;
};

size_t countBytes(char *, size_t size, size_t count, void *total)
{
    *static_cast<size_t *>(total) += size * count;
    return size * count;
}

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
double callOnly(const SapSimProcess &sim, int rows, int &rowsSeen)
{
    auto logon = sap::Components().createLogonControl();
    auto connection = logon->newConnection();
    connection->setClient(SapSimProcess::client().toStdU16String());
    connection->setApplicationServer(sim.url().toStdU16String());
    connection->setSystemNumber(0);
    connection->setUser(SapSimProcess::user().toStdU16String());
    connection->setPassword(SapSimProcess::password().toStdU16String());
    logon->setEnabled(false);
    if (!connection->logon(0, true))
        return -1;
    double milliseconds = -1;
    {
        auto functions = sap::Components().createFunctionsControl();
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

} // namespace

int main(int argc, char *argv[])
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    const int rows = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    constexpr int runs = 5;

    SapSimProcess sim;
    if (!sim.start()) {
        std::fprintf(stderr, "kovalin-sapsim did not start\n");
        return 1;
    }
    TestDatabase database;
    database.addProfile(QString::fromLatin1(Profile), sim.url(), QStringLiteral("00"),
        SapSimProcess::client(), SapSimProcess::user(), SapSimProcess::password(), true);
    TestWorkbench workbench(database.connectionString());
    workbench.setCurrentProfile(QString::fromLatin1(Profile));
    ScriptedNotices notices;

    platform::ClientDataSet imp, imps, exp, exps;
    store::DeclareWorkbenchFields(imp, store::WorkbenchDataSet::Imp);
    store::DeclareWorkbenchFields(imps, store::WorkbenchDataSet::Imps);
    store::DeclareWorkbenchFields(exp, store::WorkbenchDataSet::Exp);
    store::DeclareWorkbenchFields(exps, store::WorkbenchDataSet::Exps);
    for (auto *dataset : { &imp, &imps, &exp, &exps })
        dataset->createDataSet();
    store::AppendImportRow(
        imp, { QStringLiteral("IV_ROWS"), QString::number(rows), QStringLiteral("SYST-TABIX") });
    BenchPage page;
    const store::TableFrameList frames { &page };

    // Warm up: interfaces cached, connections and pages touched once.
    int seen = 0;
    callOnly(sim, 1, seen);
    sap::CallFunction(imp, imps, exp, exps, QStringLiteral("Z_KOV_BIG_TABLE"), frames);

    QList<double> receive, parse, whole, ratios;
    size_t answerBytes = 0;
    long addedKiB = 0;
    for (int run = 0; run < runs; ++run) {
        double ms = 0;
        answerBytes = receiveOnly(sim, rows, ms);
        receive << ms;
        const double p = callOnly(sim, rows, seen);
        parse << p;

        // From an empty page, as in a first execution: the peak then holds both
        // the transport's rows and the page's copy of them (a filled page is
        // emptied before the copy, so it would only hide part of the cost).
        page.ClientDataSet_Fra().emptyDataSet();
        const ProcessMemory::PeakGrowth growth;
        QElapsedTimer timer;
        timer.start();
        sap::CallFunction(imp, imps, exp, exps, QStringLiteral("Z_KOV_BIG_TABLE"), frames);
        const double w = double(timer.nsecsElapsed()) / 1e6;
        addedKiB = std::max(addedKiB, growth.kib());
        whole << w;
        ratios << w / p;
    }
    if (seen != rows || page.ClientDataSet_Fra().recordCount() != rows || !notices.notices.isEmpty()) {
        std::fprintf(stderr, "unexpected result: %d rows parsed, %d rows in the page, %lld notices\n", seen,
            page.ClientDataSet_Fra().recordCount(), qsizetype(notices.notices.size()) + 0LL);
        return 1;
    }

    // The filled page in a grid: scroll through it page by page, then to the end.
    platform::DataSource source;
    source.setDataSet(&page.ClientDataSet_Fra());
    widgets::DataGrid grid;
    grid.setDataSource(&source);
    grid.resize(1000, 600);
    grid.show();
    QCoreApplication::processEvents();
    double worstFrame = 0;
    QElapsedTimer frame;
    auto *bar = grid.verticalScrollBar();
    for (int step = 0; step < 50; ++step) {
        frame.start();
        bar->setValue(step == 49 ? bar->maximum() : bar->value() + bar->pageStep() * 997);
        grid.viewport()->repaint();
        worstFrame = std::max(worstFrame, double(frame.nsecsElapsed()) / 1e6);
    }

    std::printf("Z_KOV_BIG_TABLE: %d rows x 10 fields, answer %.1f MB, %d runs (medians)\n", rows,
        double(answerBytes) / 1e6, runs);
    std::printf("  receive only (plain HTTP)          %9.1f ms\n", median(receive));
    std::printf("  transport call: receive + parse    %9.1f ms\n", median(parse));
    std::printf("  whole CallFunction into the page   %9.1f ms\n", median(whole));
    std::printf("  ratio CallFunction / receive+parse %9.2f      goal <= 1.50\n", median(ratios));
    std::printf("  peak memory added by CallFunction  %9.1f MB = %.2f x the answer   goal <= 3\n",
        double(addedKiB) / 1024.0, double(addedKiB) * 1024.0 / double(answerBytes));
    std::printf("  grid scrolling: worst frame        %9.1f ms over 50 jumps\n", worstFrame);
    return 0;
}
