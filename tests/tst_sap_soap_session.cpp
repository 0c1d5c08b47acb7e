// SPDX-License-Identifier: MIT
// What the transport keeps between requests and how long it waits, against a
// scripted loopback peer: the system's session cookies sent back per system,
// client and user, dropped on a 401 or a new password; silence between bytes
// bounded, a long answer that keeps coming not.
#include <QElapsedTimer>
#include <QMutex>
#include <QTest>

#include "sap/TransportInterface.h"
#include "sap/soap/Bootstrap.h"
#include "sap/soap/Envelope.h"
#include "sap/soap/HttpSession.h"
#include "sap/soap/Invocation.h"
#include "sap/soap/SoapTransport.h"
#include "store/Session.h"
#include "support/ScriptedServer.h"
#include "support/TestMain.h"

using namespace sap::soap;
using namespace std::chrono_literals;

namespace {

const QByteArray Ping = "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
                        "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
                        "<rfc:RFC_PING.Response xmlns:rfc=\"urn:sap-com:document:sap:rfc:functions\">"
                        "</rfc:RFC_PING.Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";

Reply Answer(const char *status, const QByteArray &headers = {}, const QByteArray &body = Ping)
{
    return { { QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: text/xml; charset=utf-8\r\n" + headers
        + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body } };
}

const QByteArray SetCookies = "Set-Cookie: SAP_SESSIONID_NPL_001=s3ss10n; path=/; HttpOnly\r\n"
                              "Set-Cookie: sap-usercontext=sap-client=001; path=/\r\n"
                              "Set-Cookie: MYSAPSSO2=t1cket; path=/; HttpOnly\r\n";

// The Cookie header of a request, empty when it has none.
QByteArray CookieOf(const QByteArray &request)
{
    const QByteArray head = request.left(request.indexOf("\r\n\r\n"));
    for (const QByteArray &line : head.split('\n')) {
        if (line.toLower().startsWith("cookie:"))
            return line.mid(7).trimmed();
    }
    return QByteArray();
}

// Answers with the replies in order and keeps the requests' cookies.
class CookiePeer
{
public:
    explicit CookiePeer(QList<Reply> replies)
        : m_server([this, replies = std::move(replies)](const QByteArray &request) -> std::optional<Reply> {
            QMutexLocker lock(&m_mutex);
            if (m_cookies.size() >= replies.size())
                return std::nullopt;
            m_cookies << CookieOf(request);
            return replies.at(m_cookies.size() - 1);
        })
    { }
    quint16 start() { return m_server.start(); }
    QByteArray cookie(qsizetype request)
    {
        QMutexLocker lock(&m_mutex);
        return m_cookies.value(request);
    }

private:
    QMutex m_mutex;
    QList<QByteArray> m_cookies;
    ScriptedServer m_server;
};

bool Logon(quint16 port, const std::string &user, const std::string &password)
{
    HttpSession session(
        QUrl(QStringLiteral("http://127.0.0.1:%1/sap/bc/soap/rfc?sap-client=001").arg(port)), user, password);
    const auto ping = BootstrapInterface(QStringLiteral("RFC_PING"));
    FunctionData data = MakeFunctionData(*ping);
    return Invoke(session, *ping, data).succeeded;
}

// Time-outs a test shortens are set on a fresh session of its own, and go with it.
struct TimeoutsGuard
{
    store::FreshSession fresh;
    Timeouts saved = CurrentTimeouts(); // the fresh session's: the defaults
};

} // namespace

class TestSoapSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cookiesComeBackOnEveryLogon();
    void cookiesGoOnRefusalOrNewPassword();
    void silenceIsBoundedNotTheAnswer();
};

void TestSoapSession::cookiesComeBackOnEveryLogon()
{
    CookiePeer peer({ Answer("200 OK", SetCookies), Answer("200 OK"), Answer("200 OK"), Answer("200 OK") });
    const quint16 port = peer.start();
    // Each logon is a session (a libcurl handle) of its own, as the workbench makes them.
    QVERIFY(Logon(port, "developer", "Down1oad"));
    QVERIFY(Logon(port, "DEVELOPER", "Down1oad")); // the same user: names do not depend on case
    QVERIFY(Logon(port, "developer", "Down1oad"));
    QVERIFY(Logon(port, "other", "Down1oad")); // another user has no session of these

    QCOMPARE(peer.cookie(0), QByteArray());
    for (qsizetype request : { 1, 2 }) {
        const QByteArray cookie = peer.cookie(request);
        QVERIFY2(cookie.contains("SAP_SESSIONID_NPL_001=s3ss10n"), cookie.constData());
        QVERIFY2(cookie.contains("sap-usercontext=sap-client=001"), cookie.constData());
        QVERIFY2(cookie.contains("MYSAPSSO2=t1cket"), cookie.constData());
    }
    QCOMPARE(peer.cookie(3), QByteArray());
}

void TestSoapSession::cookiesGoOnRefusalOrNewPassword()
{
    CookiePeer peer({ Answer("200 OK", SetCookies), Answer("401 Unauthorized"), Answer("200 OK", SetCookies),
        Answer("200 OK"), Answer("200 OK") });
    const quint16 port = peer.start();
    QVERIFY(Logon(port, "user", "first"));
    QVERIFY(!Logon(port, "user", "first")); // the session ended over there
    QVERIFY(Logon(port, "user", "first"));
    QVERIFY(Logon(port, "user", "second")); // the profile's password changed
    QVERIFY(Logon(port, "user", "second"));

    QVERIFY(peer.cookie(1).contains("SAP_SESSIONID_NPL_001"));
    QCOMPARE(peer.cookie(2), QByteArray()); // after the 401
    QCOMPARE(peer.cookie(3), QByteArray()); // won with another password
    QCOMPARE(peer.cookie(4), QByteArray()); // and none set since
}

void TestSoapSession::silenceIsBoundedNotTheAnswer()
{
    const TimeoutsGuard guard;
    SetTimeouts({ 2000ms, 1s });

    // Longer than the bound in all, but never silent for long.
    Reply trickling { { "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n" } };
    trickling.stream = [at = qsizetype(0), ended = false]() mutable {
        if (ended)
            return QByteArray();
        QThread::msleep(300);
        const QByteArray piece = Ping.mid(at, 60);
        at += piece.size();
        ended = piece.isEmpty();
        return ended ? QByteArray("0\r\n\r\n")
                     : QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    };
    // The head at once, then nothing for longer than the bound.
    Reply stalling { { "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 500\r\n\r\n<?xml" } };
    stalling.stream = [done = false]() mutable {
        if (done)
            return QByteArray();
        done = true;
        QThread::msleep(2500);
        return QByteArray(" ");
    };
    ScriptedServer server({ trickling, stalling });
    const quint16 port = server.start();

    QElapsedTimer timer;
    timer.start();
    QVERIFY(Logon(port, "user", "secret"));
    QVERIFY(timer.elapsed() > 1000);
    try {
        Logon(port, "user", "secret");
        QFAIL("a silent answer was waited for");
    } catch (const sap::SapError &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(u"1 秒内什么也没有收到"), error.what());
    }
}

KOVALIN_TEST_MAIN(TestSoapSession, QCoreApplication)
#include "tst_sap_soap_session.moc"
