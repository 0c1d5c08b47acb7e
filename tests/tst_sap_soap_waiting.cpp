// SPDX-License-Identifier: MIT
// Waiting for an answer that does not come, against peers on loopback that
// accept a connection and then stay silent (a server that never answers, a
// TLS peer that never handshakes): the installed waiter is asked all along,
// its Cancel ends the transfer at once, a cancelled call reports "cancelled",
// and without a waiter the time-outs give the caller control back.
#include <QElapsedTimer>
#include <QLocale>
#include <QTcpServer>
#include <QTest>

#include <zlib.h>

#include <optional>

#include "sap/TransportInterface.h"
#include "sap/Waiting.h"
#include "sap/soap/HttpSession.h"
#include "sap/soap/SoapTransport.h"
#include "store/Session.h"
#include "support/SapSimProcess.h"
#include "support/ScriptedServer.h"

using namespace std::chrono_literals;
using sap::soap::HttpSession;

namespace {

// Records what it is asked and cancels once the wait reaches cancelAt.
class RecordingWaiter final : public sap::Waiter
{
public:
    std::optional<std::chrono::milliseconds> cancelAt;
    QStringList what;
    QList<qint64> elapsed;
    int ended = 0;
    QElapsedTimer sinceCancel;

    bool stillWaiting(const sap::Text &text, std::chrono::milliseconds waited) override
    {
        what << QString::fromStdU16String(text);
        elapsed << waited.count();
        if (cancelAt && waited >= *cancelAt) {
            if (!sinceCancel.isValid())
                sinceCancel.start();
            return false;
        }
        return true;
    }
    void done() override { ++ended; }

    qint64 largestGap() const
    {
        qint64 gap = 0;
        for (qsizetype i = 1; i < elapsed.size(); ++i)
            gap = std::max(gap, elapsed[i] - elapsed[i - 1]);
        return gap;
    }
};

// Installs a RecordingWaiter for its lifetime.
struct InstalledWaiter
{
    RecordingWaiter *waiter;
    std::unique_ptr<sap::Waiter> previous;

    InstalledWaiter()
    {
        auto owned = std::make_unique<RecordingWaiter>();
        waiter = owned.get();
        previous = sap::SetWaiter(std::move(owned));
    }
    ~InstalledWaiter() { sap::SetWaiter(std::move(previous)); }
    RecordingWaiter *operator->() const { return waiter; }
};

// Listens on loopback and never accepts: the system takes the connection
// and the request, and nothing ever comes back.
struct SilentPeer
{
    QTcpServer server;
    SilentPeer() { server.listen(QHostAddress::LocalHost, 0); }
    QUrl url(const QString &scheme) const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2/sap/bc/soap/rfc").arg(scheme).arg(server.serverPort()));
    }
};

// Time-outs a test shortens are set on a fresh session of its own, and go with it.
struct TimeoutsGuard
{
    store::FreshSession fresh;
    sap::soap::Timeouts saved = sap::soap::CurrentTimeouts(); // the fresh session's: the defaults
};

const QByteArray Ping = "<?xml version=\"1.0\"?><soap-env:Envelope "
                        "xmlns:soap-env=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap-env:Body>"
                        "<rfc:RFC_PING xmlns:rfc=\"urn:sap-com:document:sap:rfc:functions\"/>"
                        "</soap-env:Body></soap-env:Envelope>";

// What a loaded two-processor machine (a sanitizer build beside other work)
// still keeps to: a turn at least every few seconds, and the wait over within
// that long of Cancel; without a turn or with Cancel ignored, the wait would
// last until the transfer's time-out of tens of seconds.
constexpr qint64 LoadedBoundMs = 5000;

} // namespace

class TestSoapWaiting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void cancelEndsTheWaitAtOnce_data();
    void cancelEndsTheWaitAtOnce();
    void aCancelledActionSendsNothingMore();
    void silentPeersTimeOutWithoutAWaiter_data();
    void silentPeersTimeOutWithoutAWaiter();
    void aCancelledCallReportsCancelled();
    void aFloodingAnswerLeavesTheWaiterItsTurns();
};

void TestSoapWaiting::cancelEndsTheWaitAtOnce_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::newRow("server never answers") << QStringLiteral("http");
    QTest::newRow("TLS peer never handshakes") << QStringLiteral("https");
}

void TestSoapWaiting::cancelEndsTheWaitAtOnce()
{
    QFETCH(QString, scheme);
    SilentPeer peer;
    QVERIFY(peer.server.isListening());
    InstalledWaiter waiter;
    waiter->cancelAt = 1200ms;
    HttpSession session(peer.url(scheme), "DEVELOPER", "secret");

    QVERIFY_THROWS_EXCEPTION(sap::CallCancelled, session.post(Ping, QStringLiteral("RFC_PING")));
    QVERIFY(waiter->sinceCancel.isValid());
    const qint64 afterCancel = waiter->sinceCancel.elapsed();
    QVERIFY2(afterCancel < LoadedBoundMs, qPrintable(QString::number(afterCancel)));
    // Asked before anything was sent, then all along (so the window can paint).
    QCOMPARE(waiter->elapsed.first(), 0);
    QVERIFY(waiter->elapsed.last() >= 1200);
    // (Setting up TLS, the CA bundle read included, is the longest step without a turn.)
    QVERIFY2(waiter->largestGap() < LoadedBoundMs, qPrintable(QString::number(waiter->largestGap())));
    QCOMPARE(waiter->what.first(), QStringLiteral("RFC_PING @ 127.0.0.1"));
    QCOMPARE(waiter->what.count(waiter->what.first()), waiter->what.size());
    QCOMPARE(waiter->ended, 1);
}

void TestSoapWaiting::aCancelledActionSendsNothingMore()
{
    // Once the user cancelled, the rest of the action's requests are cancelled before they go.
    SilentPeer peer;
    InstalledWaiter waiter;
    waiter->cancelAt = 0ms;
    HttpSession session(peer.url(QStringLiteral("http")), "DEVELOPER", "secret");
    const std::uint64_t sent = sap::soap::RequestCount();
    QVERIFY_THROWS_EXCEPTION(sap::CallCancelled, session.post(Ping, QStringLiteral("RFC_PING")));
    QCOMPARE(sap::soap::RequestCount(), sent);
    QCOMPARE(waiter->elapsed.size(), 1);
    QCOMPARE(waiter->ended, 1);
}

void TestSoapWaiting::silentPeersTimeOutWithoutAWaiter_data()
{
    cancelEndsTheWaitAtOnce_data();
}

void TestSoapWaiting::silentPeersTimeOutWithoutAWaiter()
{
    QFETCH(QString, scheme);
    SilentPeer peer;
    TimeoutsGuard restore;
    sap::soap::SetTimeouts({ 400ms, 1s });
    HttpSession session(peer.url(scheme), "DEVELOPER", "secret");
    QElapsedTimer timer;
    timer.start();
    try {
        session.post(Ping, QStringLiteral("RFC_PING"));
        QFAIL("an answer came");
    } catch (const sap::CallCancelled &) {
        QFAIL("cancelled without a waiter");
    } catch (const sap::SapError &) { }
    QVERIFY2(timer.elapsed() < 4000, qPrintable(QString::number(timer.elapsed())));
}

void TestSoapWaiting::aCancelledCallReportsCancelled()
{
    // Logged on to a system that takes STFC_CONNECTION and never answers it.
    SapSimProcess sim;
    QVERIFY2(sim.start({ QStringLiteral("--fault"), QStringLiteral("stall"), QStringLiteral("--fault-on"),
                 QStringLiteral("STFC_CONNECTION") }),
        qPrintable(sim.standardError()));
    auto factory = sap::soap::CreateSoapFactory();
    auto logon = factory->createLogonControl();
    auto connection = logon->newConnection();
    connection->setClient(SapSimProcess::client().toStdU16String());
    connection->setApplicationServer(sim.url().toStdU16String());
    connection->setUser(SapSimProcess::user().toStdU16String());
    connection->setPassword(SapSimProcess::password().toStdU16String());
    QVERIFY(connection->logon(0, true));
    auto functions = factory->createFunctionsControl();
    functions->setConnection(connection);
    sap::Function &function = functions->add(u"STFC_CONNECTION");
    function.setExport(u"REQUTEXT", sap::Value(u"hello"));

    InstalledWaiter waiter;
    waiter->cancelAt = 300ms;
    QVERIFY(!function.call());
    QCOMPARE(function.lastFailure(), sap::CancelledText());
    QVERIFY(waiter->sinceCancel.elapsed() < LoadedBoundMs);
    QCOMPARE(waiter->what.first(), QStringLiteral("STFC_CONNECTION @ 127.0.0.1"));

    // A logon the user cancels is simply not made.
    auto stalled = logon->newConnection();
    SilentPeer peer;
    stalled->setApplicationServer(peer.url(QStringLiteral("http")).toString().toStdU16String());
    stalled->setClient(u"001");
    stalled->setUser(u"DEVELOPER");
    stalled->setPassword(u"secret");
    waiter->sinceCancel.invalidate();
    QVERIFY(!stalled->logon(0, true));
    QVERIFY(waiter->sinceCancel.isValid());
    QVERIFY(waiter->sinceCancel.elapsed() < LoadedBoundMs);
    connection->logoff();
}

void TestSoapWaiting::aFloodingAnswerLeavesTheWaiterItsTurns()
{
    // 4 GiB offered as fast as loopback goes, to a reader slower than that:
    // there are always bytes waiting when the transport looks.
    constexpr qint64 Offered = qint64(4) << 30;
    Reply flood { { "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
        + QByteArray::number(Offered) + "\r\n\r\n" } };
    flood.stream = [piece = QByteArray(1 << 20, ' '), sent = qint64(0)]() mutable {
        sent += piece.size();
        return sent <= Offered ? piece : QByteArray();
    };
    ScriptedServer server(QList<Reply> { flood });
    const quint16 port = server.start();
    InstalledWaiter waiter;
    waiter->cancelAt = 600ms;
    HttpSession session(
        QUrl(QStringLiteral("http://127.0.0.1:%1/sap/bc/soap/rfc").arg(port)), "DEVELOPER", "secret");

    QElapsedTimer timer;
    timer.start();
    session.post(Ping, QStringLiteral("RFC_PING"));
    qint64 read = 0;
    uLong sum = 0;
    const auto slowReader = [&](const char *data, qsizetype size) {
        // A parser's work per byte, stood in for by checksums over it.
        for (int pass = 0; pass < 64; ++pass)
            sum = crc32(sum, reinterpret_cast<const Bytef *>(data), uInt(size));
        read += size;
        return true;
    };
    QVERIFY_THROWS_EXCEPTION(sap::CallCancelled, session.receive(slowReader));
    qInfo("read %lld MiB in %lld ms, checksum %lx", read >> 20, timer.elapsed(), sum);
    QVERIFY(waiter->sinceCancel.isValid());
    QVERIFY2(waiter->sinceCancel.elapsed() < LoadedBoundMs,
        qPrintable(QString::number(waiter->sinceCancel.elapsed())));
    QVERIFY(read > 0 && read < Offered);
    QVERIFY2(waiter->largestGap() < LoadedBoundMs, qPrintable(QString::number(waiter->largestGap())));
    QCOMPARE(waiter->ended, 1);
    server.stop();
}

QTEST_GUILESS_MAIN(TestSoapWaiting)
#include "tst_sap_soap_waiting.moc"
