// SPDX-License-Identifier: MIT
// A request is written while it is sent: against loopback peers, the bytes on
// the wire are the request as written whole, for a table of no, one or
// thousands of rows; a body that fails midway, a peer that closes or answers
// before the body has gone, a Cancel while it goes and a kept connection the
// peer had closed (the body sent again from its start) each end as they should.
#include <QElapsedTimer>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <sys/socket.h>

#include <memory>
#include <optional>

#include "sap/ArenaRows.h"
#include "sap/TransportInterface.h"
#include "sap/Waiting.h"
#include "sap/soap/Envelope.h"
#include "sap/soap/HttpSession.h"
#include "sap/soap/Invocation.h"
#include "sap/soap/SoapComponents.h"
#include "support/ScriptedServer.h"
#include "support/TestMain.h"

using namespace sap::soap;
using namespace std::chrono_literals;

namespace {

// Held to on a loaded machine, and far below the time-outs a missed Cancel or
// a hang would run into.
constexpr qint64 LoadedBoundMs = 5000;

// Z_ROWS: one import value and a table of three CHAR fields.
std::shared_ptr<FunctionInfo> RowsFunction()
{
    auto line = std::make_shared<StructureInfo>();
    line->name = QStringLiteral("ZROW");
    for (const char *name : { "KEY", "TEXT", "NOTE" })
        line->fields.append(FieldInfo { QString::fromLatin1(name), QString(), u'C', 200, 0 });
    line->index();
    auto function = std::make_shared<FunctionInfo>();
    function->name = QStringLiteral("Z_ROWS");
    ParameterInfo mode;
    mode.kind = ParameterClass::Import;
    mode.name = QStringLiteral("IV_MODE");
    ParameterInfo rows;
    rows.kind = ParameterClass::Table;
    rows.shape = Shape::Table;
    rows.name = QStringLiteral("ET_ROWS");
    rows.structure = line;
    function->parameters = { mode, rows };
    function->index();
    return function;
}

// count rows of texts that need escaping and of Chinese, some rows empty.
FunctionData RowsData(const FunctionInfo &info, int count)
{
    FunctionData data = MakeFunctionData(info);
    data[0].scalar = QStringLiteral("A&B");
    platform::CellStore &rows = data[1].rows;
    for (int r = 0; r < count; ++r) {
        rows.appendRow();
        if (r % 7 == 3)
            continue;
        rows.write(r, 0, QStringView(QString::number(r)));
        rows.write(r, 1, QStringView(QStringLiteral("<行 %1> & \"引号\"\r\n").arg(r)));
        if (r % 2)
            rows.write(r, 2, QLatin1StringView("caf\xe9  "));
    }
    return data;
}

// Z_ROWS answered, its table left out (it comes back empty).
QByteArray RowsAnswer()
{
    const QByteArray body = "<?xml version=\"1.0\"?><soap-env:Envelope "
                            "xmlns:soap-env=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap-env:Body>"
                            "<rfc:Z_ROWS.Response xmlns:rfc=\"urn:sap-com:document:sap:rfc:functions\"/>"
                            "</soap-env:Body></soap-env:Envelope>";
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray BodyOf(const QByteArray &request)
{
    return request.mid(request.indexOf("\r\n\r\n") + 4);
}

QByteArray HeaderOf(const QByteArray &request, const QByteArray &name)
{
    for (const QByteArray &line : request.left(request.indexOf("\r\n\r\n")).split('\n')) {
        if (line.toLower().startsWith(QByteArray(name.toLower() + ':')))
            return line.mid(name.size() + 1).trimmed();
    }
    return QByteArray();
}

QUrl UrlOf(quint16 port)
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/sap/bc/soap/rfc").arg(port));
}

// Answers with the replies in order and keeps every request it read.
class RecordingPeer
{
public:
    explicit RecordingPeer(QList<Reply> replies)
        : m_server([this, replies = std::move(replies)](const QByteArray &request) -> std::optional<Reply> {
            QMutexLocker lock(&m_mutex);
            if (m_requests.size() >= replies.size())
                return std::nullopt;
            m_requests << request;
            return replies.at(m_requests.size() - 1);
        })
    { }
    QUrl url() { return UrlOf(m_server.start()); }
    QList<QByteArray> requests()
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }
    // After it has ended.
    int connections()
    {
        m_server.stop();
        m_server.wait();
        return m_server.connections();
    }

private:
    QMutex m_mutex;
    QList<QByteArray> m_requests;
    ScriptedServer m_server;
};

// Takes one connection, reads the head of the request and `bodyBytes` of its
// body, writes reply (nothing: none), and then either resets the connection
// with the rest unread or, after a reply, closes its side and reads on to the
// client's end, as a server that answers early does.
class EarlyPeer final : public QThread
{
public:
    EarlyPeer(qsizetype bodyBytes, QByteArray reply)
        : m_bodyBytes(bodyBytes)
        , m_reply(std::move(reply))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        m_server.moveToThread(this);
    }
    ~EarlyPeer() override { wait(); }
    QUrl url() const { return UrlOf(m_server.serverPort()); }

protected:
    void run() override
    {
        if (!m_server.waitForNewConnection(30000))
            return;
        std::unique_ptr<QTcpSocket> socket(m_server.nextPendingConnection());
        QByteArray request;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            const qsizetype head = request.indexOf("\r\n\r\n");
            if (head >= 0 && request.size() >= head + 4 + m_bodyBytes)
                break;
            if (socket->bytesAvailable() > 0 || socket->waitForReadyRead(100))
                request += socket->read(4096);
            else if (socket->state() != QAbstractSocket::ConnectedState)
                return;
        }
        if (m_reply.isEmpty()) {
            socket->abort();
            return;
        }
        socket->write(m_reply);
        socket->waitForBytesWritten(10000);
        ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
        while (timer.elapsed() < 30000 && socket->state() == QAbstractSocket::ConnectedState) {
            if (socket->waitForReadyRead(100))
                socket->readAll();
        }
    }

private:
    QTcpServer m_server;
    qsizetype m_bodyBytes;
    QByteArray m_reply;
};

// size bytes of blanks, made as they are read; failAt > 0: the read that
// reaches it throws.
class MadeBody final : public RequestSource
{
public:
    explicit MadeBody(qsizetype size, qsizetype failAt = 0)
        : m_size(size)
        , m_failAt(failAt)
    { }
    qsizetype size() const override { return m_size; }
    qsizetype read(char *into, qsizetype room) override
    {
        const qsizetype count = std::min(room, m_size - m_at);
        if (m_failAt > 0 && m_at + count >= m_failAt)
            throw sap::SapError("the body broke off");
        std::fill_n(into, count, ' ');
        m_at += count;
        m_read = std::max(m_read, m_at);
        return count;
    }
    void rewind() override { m_at = 0; }
    qsizetype furthest() const { return m_read; }

private:
    qsizetype m_size;
    qsizetype m_failAt;
    qsizetype m_at = 0;
    qsizetype m_read = 0;
};

// Cancels once the wait has lasted cancelAt; keeps when it was asked.
class CancellingWaiter final : public sap::Waiter
{
public:
    std::chrono::milliseconds cancelAt { 0 };
    QList<qint64> elapsed;
    QElapsedTimer sinceCancel;

    bool stillWaiting(const sap::Text &, std::chrono::milliseconds waited) override
    {
        elapsed << waited.count();
        if (waited < cancelAt)
            return true;
        if (!sinceCancel.isValid())
            sinceCancel.start();
        return false;
    }
    void done() override { }
    qint64 largestGap() const
    {
        qint64 gap = 0;
        for (qsizetype i = 1; i < elapsed.size(); ++i)
            gap = std::max(gap, elapsed[i] - elapsed[i - 1]);
        return gap;
    }
};

} // namespace

class TestSoapStreaming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readInPiecesOfAnySize_data();
    void readInPiecesOfAnySize();
    void theWireCarriesTheRequestAsWritten_data();
    void theWireCarriesTheRequestAsWritten();
    void aBodyFailingMidwayEndsTheExchange();
    void aPeerEndingTheBodyEarly_data();
    void aPeerEndingTheBodyEarly();
    void cancelWhileSendingEndsAtOnce();
    void aClosedKeptConnectionGetsTheBodyAgain();
    void aPageIsSentFromWhereItStands();
};

void TestSoapStreaming::readInPiecesOfAnySize_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("piece");
    QTest::newRow("empty table, byte by byte") << 0 << 1;
    QTest::newRow("one row, 7 bytes") << 1 << 7;
    QTest::newRow("5000 rows, 4096 bytes") << 5000 << 4096;
    QTest::newRow("5000 rows, 1 MB") << 5000 << (1 << 20);
    QTest::newRow("20000 rows (written ahead), 64 KB") << 20000 << (64 << 10);
}

void TestSoapStreaming::readInPiecesOfAnySize()
{
    QFETCH(int, rows);
    QFETCH(int, piece);
    const auto info = RowsFunction();
    const FunctionData data = RowsData(*info, rows);
    const QByteArray whole = BuildRequest(*info, data);
    QVERIFY(whole.endsWith("</soap-env:Envelope>\n"));
    QCOMPARE(whole.contains("<ET_ROWS/>"), rows == 0);

    Request request(*info, data);
    QCOMPARE(request.size(), whole.size());
    QByteArray read;
    QByteArray buffer(piece, '\0');
    // Read halfway, then started over: the same bytes again from the first.
    for (bool rewound = false;;) {
        const qsizetype got = request.read(buffer.data(), piece);
        QVERIFY(got >= 0 && got <= piece);
        if (got == 0)
            break;
        read.append(buffer.constData(), got);
        if (!rewound && read.size() >= whole.size() / 2) {
            request.rewind();
            read.clear();
            rewound = true;
        }
    }
    QCOMPARE(read.size(), whole.size());
    QCOMPARE(read, whole);
    QCOMPARE(request.read(buffer.data(), piece), 0);
}

void TestSoapStreaming::theWireCarriesTheRequestAsWritten_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("empty table") << 0;
    QTest::newRow("one row") << 1;
    QTest::newRow("rows over many pieces") << 20000;
}

void TestSoapStreaming::theWireCarriesTheRequestAsWritten()
{
    QFETCH(int, rows);
    const auto info = RowsFunction();
    FunctionData data = RowsData(*info, rows);
    const QByteArray whole = BuildRequest(*info, data);
    RecordingPeer peer({ Reply { { RowsAnswer() } } });
    HttpSession session(peer.url(), "DEVELOPER", "secret");

    const CallOutcome outcome = Invoke(session, *info, data);
    QVERIFY(outcome.succeeded);
    const QList<QByteArray> requests = peer.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(HeaderOf(requests[0], "Content-Length"), QByteArray::number(whole.size()));
    QVERIFY(HeaderOf(requests[0], "Transfer-Encoding").isEmpty());
    QCOMPARE(BodyOf(requests[0]).size(), whole.size());
    QCOMPARE(BodyOf(requests[0]), whole);
}

void TestSoapStreaming::aBodyFailingMidwayEndsTheExchange()
{
    RecordingPeer peer({ Reply { { RowsAnswer() } } });
    HttpSession session(peer.url(), "DEVELOPER", "secret");
    MadeBody failing(qsizetype(8) << 20, qsizetype(1) << 20);
    try {
        session.post(failing, QStringLiteral("Z_ROWS"));
        QFAIL("the broken body was answered");
    } catch (const sap::CallCancelled &) {
        QFAIL("reported as cancelled");
    } catch (const sap::SapError &error) {
        QVERIFY2(QByteArray(error.what()).contains("the body broke off"), error.what());
    }
    QVERIFY(failing.furthest() < failing.size());

    // Its connection went with it: the next request is read whole, by itself.
    const QByteArray ping = "<ping/>";
    QCOMPARE(session.post(ping, QStringLiteral("Z_ROWS")).status, 200L);
    session.finish();
    const QList<QByteArray> requests = peer.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(BodyOf(requests[0]), ping);
    QCOMPARE(peer.connections(), 2);
}

void TestSoapStreaming::aPeerEndingTheBodyEarly_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<long>("status");
    QTest::newRow("closes") << QByteArray() << 0L;
    QTest::newRow("refuses the logon")
        << QByteArray("HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\n\r\n") << 401L;
    QTest::newRow("redirects") << QByteArray("HTTP/1.1 302 Found\r\nLocation: /sap/public/logon\r\n"
                                             "Content-Length: 0\r\n\r\n")
                               << 302L;
}

void TestSoapStreaming::aPeerEndingTheBodyEarly()
{
    QFETCH(QByteArray, reply);
    QFETCH(long, status);
    // Far more than the sockets between them can hold.
    MadeBody body(qsizetype(256) << 20);
    EarlyPeer peer(1000, reply);
    peer.start();
    HttpSession session(peer.url(), "DEVELOPER", "secret");
    QElapsedTimer timer;
    timer.start();
    if (status == 0) {
        QVERIFY_THROWS_EXCEPTION(sap::SapError, session.post(body, QStringLiteral("Z_ROWS")));
    } else {
        const HttpAnswer answer = session.post(body, QStringLiteral("Z_ROWS"));
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.redirect.isEmpty(), status != 302);
        session.finish();
    }
    // The rest of the body was neither made nor waited for.
    QVERIFY(body.furthest() < body.size());
    QVERIFY2(timer.elapsed() < LoadedBoundMs, qPrintable(QString::number(timer.elapsed())));
}

void TestSoapStreaming::cancelWhileSendingEndsAtOnce()
{
    // A peer that takes the connection and never reads: the body stops once
    // the sockets between them are full.
    QTcpServer peer;
    QVERIFY(peer.listen(QHostAddress::LocalHost, 0));
    auto owned = std::make_unique<CancellingWaiter>();
    CancellingWaiter &waiter = *owned;
    waiter.cancelAt = 600ms;
    auto previous = sap::SetWaiter(std::move(owned));
    MadeBody body(qsizetype(1) << 30);
    HttpSession session(UrlOf(peer.serverPort()), "DEVELOPER", "secret");

    QVERIFY_THROWS_EXCEPTION(sap::CallCancelled, session.post(body, QStringLiteral("Z_ROWS")));
    const qint64 afterCancel = waiter.sinceCancel.elapsed();
    const qint64 gap = waiter.largestGap();
    const qint64 last = waiter.elapsed.last();
    sap::SetWaiter(std::move(previous));
    QVERIFY(body.furthest() > 0);
    QVERIFY(body.furthest() < body.size());
    QVERIFY(last >= 600);
    QVERIFY2(afterCancel < LoadedBoundMs, qPrintable(QString::number(afterCancel)));
    QVERIFY2(gap < LoadedBoundMs, qPrintable(QString::number(gap)));
}

void TestSoapStreaming::aClosedKeptConnectionGetsTheBodyAgain()
{
    // The second request is read whole and the connection closed without a
    // word, as a server does with a connection it had kept too long: libcurl
    // sends it again on a fresh one, from its first byte.
    const auto info = RowsFunction();
    const FunctionData data = RowsData(*info, 20000);
    const QByteArray whole = BuildRequest(*info, data);
    RecordingPeer peer({ Reply { { RowsAnswer() } }, Reply { {}, true }, Reply { { RowsAnswer() } } });
    HttpSession session(peer.url(), "DEVELOPER", "secret");

    for (int call = 0; call < 2; ++call) {
        Request request(*info, data);
        QCOMPARE(session.post(request, QStringLiteral("Z_ROWS")).status, 200L);
        session.finish();
    }
    const QList<QByteArray> requests = peer.requests();
    QCOMPARE(requests.size(), 3);
    for (const QByteArray &request : requests)
        QCOMPARE(BodyOf(request), whole);
    QCOMPARE(peer.connections(), 2);
}

void TestSoapStreaming::aPageIsSentFromWhereItStands()
{
    const auto info = RowsFunction();
    const FunctionData filled = RowsData(*info, 3000);
    const platform::CellStore &page = filled[1].rows;
    SoapFunction function(nullptr, info);
    function.setExport(u"IV_MODE", sap::Value(u"A&B"));
    sap::Table &table = function.table(u"ET_ROWS");
    table.writeRows(sap::ArenaRows(page));
    // The request carries the page's rows, and the table holds them as if copied.
    QCOMPARE(function.request(), BuildRequest(*info, filled));
    QCOMPARE(table.rowCount(), page.rowCount());
    QCOMPARE(table.value(2, 2), sap::Value(QStringLiteral("<行 1> & \"引号\"\r\n").toStdU16String()));
    QCOMPARE(function.request(), BuildRequest(*info, filled));

    // Once the call is over (here it fails at once: no connection), the table
    // keeps the rows sent, whatever then becomes of the page.
    auto lent = std::make_unique<platform::CellStore>(page);
    SoapFunction calling(nullptr, info);
    sap::Table &sent = calling.table(u"ET_ROWS");
    sent.writeRows(sap::ArenaRows(*lent));
    QVERIFY_THROWS_EXCEPTION(sap::SapError, calling.call());
    lent->eraseRows(0, lent->rowCount());
    lent.reset();
    QCOMPARE(sent.rowCount(), page.rowCount());
    QCOMPARE(sent.value(2, 2), sap::Value(QStringLiteral("<行 1> & \"引号\"\r\n").toStdU16String()));

    // A value its column refuses: the rows before it are the table's, as cell by cell.
    auto typed = RowsFunction();
    auto line = std::make_shared<StructureInfo>(*typed->parameters[1].structure);
    line->fields[0].exid = u'I';
    line->index();
    typed->parameters[1].structure = line;
    typed->index();
    platform::CellStore numbers(3);
    for (const char *key : { "1", "2", "x", "4" }) {
        numbers.appendRow();
        numbers.write(numbers.rowCount() - 1, 0, QLatin1StringView(key));
    }
    SoapFunction refusing(nullptr, typed);
    sap::Table &rows = refusing.table(u"ET_ROWS");
    QVERIFY_THROWS_EXCEPTION(sap::SapError, rows.writeRows(sap::ArenaRows(numbers)));
    QCOMPARE(rows.rowCount(), 2);
    QCOMPARE(rows.value(2, 1), sap::Value(u"2"));
}

int main(int argc, char *argv[])
{
    return testsupport::RunTestProgram<TestSoapStreaming, QCoreApplication>(argc, argv);
}

#include "tst_sap_soap_streaming.moc"
