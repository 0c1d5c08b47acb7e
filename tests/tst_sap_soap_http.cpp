// SPDX-License-Identifier: MIT
// One SOAP-RFC round trip against a scripted loopback server: an answer read
// while it arrives in small pieces, answers that break off, statuses without
// XML, the connection kept for the next request after each of them, and the
// user and password sent as typed.
#include <QMutex>
#include <QTest>

#include "sap/TransportInterface.h"
#include "sap/soap/Envelope.h"
#include "sap/soap/HttpSession.h"
#include "sap/soap/Invocation.h"
#include "sap/soap/Metadata.h"
#include "sap/soap/SoapComponents.h"
#include "support/ScriptedServer.h"
#include "support/TestMain.h"

using namespace sap::soap;

namespace {

// Runs Invoke, and further down a whole SoapConnection, against scripted replies and checks the
// values, the failure texts and the number of connections used. Most tests queue the reply in
// question and then Good, so that a second call shows the session still works. Head and Whole
// build the HTTP part, where a negative length means a chunked body. TestFunction describes the
// parameters from which MakeFunctionData makes the data, and Text and Rows are positions in it.
// The same data goes into both calls, so a value set beforehand shows whether a failed call has
// touched it.
QByteArray Head(const char *status, const char *type, qsizetype length)
{
    QByteArray head = QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: " + type + "\r\n";
    head += length < 0 ? QByteArray("Transfer-Encoding: chunked\r\n")
                       : "Content-Length: " + QByteArray::number(length) + "\r\n";
    return head + "\r\n";
}

// The announced length is the real one, so the client knows where the body ends and can keep the
// connection.
Reply Whole(const QByteArray &body, const char *status = "200 OK", const char *type = "text/xml")
{
    return { { Head(status, type, body.size()) + body } };
}

// The content is inserted as it is: it has to be markup already, in UTF-8 as the XML declaration
// says.
QByteArray Response(const QByteArray &content)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap-env:Envelope "
           "xmlns:soap-env=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap-env:Body>"
           "<rfc:Z_TEST.Response xmlns:rfc=\"urn:sap-com:document:sap:rfc:functions\">"
        + content + "</rfc:Z_TEST.Response></soap-env:Body></soap-env:Envelope>";
}

// Its one line leaves out B, which an answer may do without failing the call.
const QByteArray Good = Response("<RESPTEXT>good</RESPTEXT><ROWS><item><A>a</A></item></ROWS>");

// Z_TEST: RESPTEXT exported, ROWS a table of lines A, B.
FunctionInfo TestFunction()
{
    auto line = std::make_shared<StructureInfo>();
    line->fields = { FieldInfo { QStringLiteral("A"), QString(), u'C', 10, 0 },
        FieldInfo { QStringLiteral("B"), QString(), u'C', 10, 0 } };
    // Called once the fields are complete, as is function.index() below once the parameters are
    // set.
    line->index();
    FunctionInfo function;
    function.name = QStringLiteral("Z_TEST");
    ParameterInfo text;
    text.kind = ParameterClass::Export;
    text.name = QStringLiteral("RESPTEXT");
    ParameterInfo rows;
    rows.kind = ParameterClass::Table;
    rows.shape = Shape::Table;
    rows.name = QStringLiteral("ROWS");
    rows.structure = line;
    function.parameters = { text, rows };
    function.index();
    return function;
}

// Positions in FunctionData, in the order in which TestFunction lists its parameters; a change of
// order there needs the same change here.
constexpr std::size_t Text = 0;
constexpr std::size_t Rows = 1;

// The password is a word that no scripted reply contains, so a test can search an error text for
// it.
HttpSession SessionTo(quint16 port)
{
    return HttpSession(
        QUrl(QStringLiteral("http://127.0.0.1:%1/sap/bc/soap/rfc").arg(port)), "user", "secret");
}

} // namespace

Q_DECLARE_METATYPE(Reply)

class TestSoapHttp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answerArrivingInPieces();
    void brokenAnswers_data();
    void brokenAnswers();
    void statusesWithoutResponse_data();
    void statusesWithoutResponse();
    void faultFormsGiveTheFailureText_data();
    void faultFormsGiveTheFailureText();
    void theUserAndPasswordGoAsTyped();
};

void TestSoapHttp::answerArrivingInPieces()
{
    QByteArray rows;
    // The B values start with a character of three UTF-8 bytes, written out as bytes here, so that
    // a piece can end in the middle of it.
    for (int r = 0; r < 2000; ++r)
        rows += "<item><A>a" + QByteArray::number(r) + "</A><B>\xe4\xb8\xad" + QByteArray::number(r)
            + "</B></item>";
    const QByteArray body = Response("<RESPTEXT>done</RESPTEXT><ROWS>" + rows + "</ROWS>");
    // Chunks of 1 to 97 bytes, so that pieces split tags and UTF-8 sequences.
    Reply chunked { { Head("200 OK", "text/xml; charset=utf-8", -1) } };
    // The step adds the old size to the position before it picks the next one, so no byte is
    // skipped or sent twice. Sizes run 1, 2, up to 97 and then start at 1 again, since 97 % 97 + 1
    // is 1.
    for (qsizetype at = 0, size = 1; at < body.size(); at += size, size = size % 97 + 1) {
        const QByteArray piece = body.mid(at, size);
        // The chunk length is hexadecimal, so 97 bytes are announced as 61. It is taken from the
        // piece and not from size, because the last piece may be shorter.
        chunked.pieces << QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }
    // A chunk of length zero ends the body; without it the client would go on waiting for more.
    chunked.pieces << "0\r\n\r\n";
    ScriptedServer server({ chunked, Whole(Good) });
    HttpSession session = SessionTo(server.start());
    const FunctionInfo info = TestFunction();

    FunctionData data = MakeFunctionData(info);
    QVERIFY(Invoke(session, info, data).succeeded);
    QCOMPARE(*data[Text].scalar, u"done");
    QCOMPARE(data[Rows].rows.rowCount(), 2000);
    QCOMPARE(data[Rows].rows.text(1999, 0), u"a1999");
    QCOMPARE(data[Rows].rows.text(1999, 1), u"中1999");

    // The second answer goes into the same data and has to replace the first one's text.
    QVERIFY(Invoke(session, info, data).succeeded);
    QCOMPARE(*data[Text].scalar, u"good");
    server.wait();
    QCOMPARE(server.connections(), 1); // the streamed answer was read to its end
}

void TestSoapHttp::brokenAnswers_data()
{
    QTest::addColumn<Reply>("reply");
    // Larger than libcurl takes in one step (up to a hundred 16 KiB reads), so
    // that it is parsed while it arrives and the cut shows only at its end.
    QByteArray rows;
    // These lines come to about 3.8 MB, well over the 1.6 MB that a hundred reads of 16 KiB can
    // take.
    for (int r = 0; r < 150000; ++r)
        rows += "<item><A>" + QByteArray::number(r) + "</A></item>";
    const QByteArray large = Response("<RESPTEXT>large</RESPTEXT><ROWS>" + rows + "</ROWS>");
    // The XML is complete, but the header promises 100 bytes more than are sent, so only the
    // length shows that the answer broke off.
    QTest::newRow("cut after a whole envelope")
        << Reply { { Head("200 OK", "text/xml", large.size() + 100) + large }, true };
    QTest::newRow("cut inside the envelope")
        << Reply { { Head("200 OK", "text/xml", Good.size()) + Good.left(Good.size() / 2) }, true };
    // One chunk of 0x40, that is 64, opening brackets and no closing chunk: the error has to come
    // from the XML, since the body never reaches its end.
    QTest::newRow("malformed while it still arrives")
        << Reply { { Head("200 OK", "text/xml", -1), "40\r\n" + QByteArray(64, '<') + "\r\n" }, true };
    // This one arrives whole, with status 200 and as text/xml; it is refused because there is no
    // SOAP envelope in it.
    QTest::newRow("not XML") << Whole("<html><body>Logon</body></html>");
}

void TestSoapHttp::brokenAnswers()
{
    QFETCH(Reply, reply);
    ScriptedServer server({ reply, Whole(Good) });
    HttpSession session = SessionTo(server.start());
    const FunctionInfo info = TestFunction();
    FunctionData data = MakeFunctionData(info);
    // A marker that a successful call would overwrite.
    data[Text].scalar = QStringLiteral("before");

    QVERIFY_THROWS_EXCEPTION(sap::SapError, Invoke(session, info, data));
    // Nothing of an answer that broke off is taken, not even a whole envelope.
    QCOMPARE(*data[Text].scalar, u"before");
    // This holds for the large row too, where thousands of lines were parsed before the cut
    // showed.
    QCOMPARE(data[Rows].rows.rowCount(), 0);

    // The session has to recover by itself. Connections are not counted here, because after a cut
    // the next request needs a new one.
    QVERIFY(Invoke(session, info, data).succeeded);
    QCOMPARE(*data[Text].scalar, u"good");
}

void TestSoapHttp::statusesWithoutResponse_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<long>("status");
    QTest::addColumn<QString>("why"); // in the fault's message or the error's text
    const QByteArray html = "<html><body>" + QByteArray(20000, 'x') + "</body></html>";
    const QByteArray fault = "<?xml version=\"1.0\"?><soap-env:Envelope "
                             "xmlns:soap-env=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap-env:Body>"
                             "<soap-env:Fault><faultcode>soap-env:Server</faultcode><faultstring>dump"
                             "</faultstring></soap-env:Fault></soap-env:Body></soap-env:Envelope>";

    const QByteArray form = "<html><body><form><input type=\"password\" name=\"sap-password\">"
                            "</form></body></html>";
    Reply redirect = Whole(html, "302 Found", "text/html");
    redirect.pieces.first().replace("\r\n\r\n", "\r\nLocation: http://127.0.0.1/sap/logon\r\n\r\n");

    QTest::newRow("401 wrong password")
        << Whole(html, "401 Unauthorized", "text/html") << false << 401L << "用户、密码或客户端";
    QTest::newRow("403 closed service")
        << Whole(html, "403 Forbidden", "text/html") << false << 403L << "HTTP 403";
    QTest::newRow("500 as HTML") << Whole(html, "500 Internal Server Error", "text/html") << false << 500L
                                 << "HTTP 500";
    QTest::newRow("500 with a fault")
        << Whole(fault, "500 Internal Server Error") << false << 500L << "Z_TEST 调用失败: dump";
    QTest::newRow("500 with broken XML")
        << Whole(fault.left(90), "500 Internal Server Error") << false << 500L << "HTTP 500";
    QTest::newRow("404 inactive service")
        << Whole(html, "404 Not Found", "text/html") << true << 404L << "未激活或不存在";
    QTest::newRow("200 logon form") << Whole(form, "200 OK", "text/html") << true << 200L << "登录页面";
    QTest::newRow("302 to a logon page") << redirect << true << 302L << "重定向到 http://127.0.0.1/sap/logon";
}

void TestSoapHttp::statusesWithoutResponse()
{
    QFETCH(Reply, reply);
    QFETCH(bool, throws);
    QFETCH(long, status);
    QFETCH(QString, why);
    ScriptedServer server({ reply, Whole(Good) });
    HttpSession session = SessionTo(server.start());
    const FunctionInfo info = TestFunction();
    FunctionData data = MakeFunctionData(info);
    data[Text].scalar = QStringLiteral("before");

    // Holds the text from either path, so the checks below serve both kinds of row.
    QString said;
    if (throws) {
        try {
            Invoke(session, info, data);
            // Reached only when Invoke returns normally, which is a failure in these rows.
            QFAIL("no error");
        } catch (const sap::SapError &error) {
            said = QString::fromUtf8(error.what());
        }
    } else {
        const CallOutcome outcome = Invoke(session, info, data);
        QVERIFY(!outcome.succeeded);
        QCOMPARE(outcome.status, status);
        QVERIFY(outcome.fault.has_value());
        said = RefusalText(QStringLiteral("Z_TEST"), outcome);
    }
    QVERIFY2(said.contains(why), qPrintable(said));
    // SessionTo logs on with this password, and it must not turn up in a text shown to the user.
    QVERIFY(!said.contains(u"secret"));
    QCOMPARE(*data[Text].scalar, u"before");

    // The body was read to its end, so the next request goes on the same connection.
    QVERIFY(Invoke(session, info, data).succeeded);
    server.wait();
    QCOMPARE(server.connections(), 1);
}

void TestSoapHttp::faultFormsGiveTheFailureText_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("failure");
    const auto fault = [](const QByteArray &content) {
        return Whole(
            "<SOAP-ENV:Envelope xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
            "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><SOAP-ENV:Fault>"
                + content + "</SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>",
            "500 Internal Server Error", "text/xml; charset=utf-8");
    };
    QTest::newRow("plain text in detail")
        << fault("<faultcode>SOAP-ENV:Client</faultcode><faultstring>No "
                 "authorization</faultstring><detail>User "
                 "KOV has no authority to execute function Z_TEST.</detail>")
        << "No authorization: User KOV has no authority to execute function Z_TEST.";
    QTest::newRow("rfc:Error with type and message") << fault(
        "<faultcode>SOAP-ENV:Server</faultcode><faultstring>Internal Server Error</faultstring><detail>"
        "<rfc:Error xmlns:rfc=\"urn:sap-com:document:sap:soap:functions\"><type>SYSTEM_FAILURE</type>"
        "<message>Z_TEST is not remote-enabled</message></rfc:Error></detail>")
                                                     << "Z_TEST is not remote-enabled (SYSTEM_FAILURE): "
                                                        "Internal Server Error";
    QTest::newRow("faultstring naming the exception")
        << fault("<faultcode>SOAP-ENV:Client</faultcode><faultstring>NO_DATA</faultstring>") << "NO_DATA";
    QTest::newRow("ABAP exception with its text") << fault(
        "<faultcode>SOAP-ENV:Client</faultcode><faultstring>NO_DATA</faultstring><detail><rfc:Z_TEST."
        "Exception xmlns:rfc=\"urn:sap-com:document:sap:rfc:functions\"><Name>NO_DATA</Name><Text>"
        "Nothing found</Text></rfc:Z_TEST.Exception></detail>")
                                                  << "NO_DATA: Nothing found";
    QTest::newRow("500 as HTML") << Whole("<html>dump</html>", "500 Internal Server Error", "text/html")
                                 << "服务器错误 (HTTP 500), 没有 SOAP 错误信息";
}

void TestSoapHttp::faultFormsGiveTheFailureText()
{
    QFETCH(Reply, reply);
    QFETCH(QString, failure);
    const Reply ping
        = Whole("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                "<SOAP-ENV:Body><rfc:RFC_PING.Response xmlns:rfc=\"urn:sap-com:document:sap:rfc:"
                "functions\"/></SOAP-ENV:Body></SOAP-ENV:Envelope>");
    // The order matches the requests: the logon takes the ping, the first call the fault, the
    // second call Good. The function gets its description directly, so no request for metadata
    // comes between.
    ScriptedServer server({ ping, reply, Whole(Good) });
    const quint16 port = server.start();
    auto connection = std::make_shared<SoapConnection>();
    connection->setApplicationServer(QStringLiteral("http://127.0.0.1:%1").arg(port).toStdU16String());
    connection->setClient(u"001");
    connection->setUser(u"USER");
    connection->setPassword(u"secret");
    QVERIFY(connection->logon(0, true));
    auto info = std::make_shared<FunctionInfo>(TestFunction());
    // The exception name that two of the rows send, declared here as one of the function's own.
    info->exceptions = { QStringLiteral("NO_DATA") };
    SoapFunction function(connection, info);

    // A fault makes call() return false and leaves its text in lastFailure().
    QVERIFY(!function.call());
    QCOMPARE(QString::fromStdU16String(function.lastFailure()), failure);
    QVERIFY(function.call());
    // A call that succeeds clears the text of the one before, so an old failure is not taken for a
    // new one.
    QVERIFY(function.lastFailure().empty());
}

void TestSoapHttp::theUserAndPasswordGoAsTyped()
{
    // A password that begins with U+FEFF keeps it: dropped, the logon would
    // be refused, and refused again at every try.
    const QString password = QStringLiteral("\uFEFFgeheim 密码");
    // Guards credentials, which the server's handler writes and the test reads while the server
    // still exists.
    QMutex mutex;
    QByteArray credentials;
    ScriptedServer server([&](const QByteArray &request) -> std::optional<Reply> {
        const QMutexLocker lock(&mutex);
        for (const QByteArray &line : request.split('\n')) {
            // The line is put in lower case only for the comparison, since Base64 depends on case.
            // The prefix is 21 characters long, and trimmed() drops the carriage return that split
            // leaves at the end.
            if (line.toLower().startsWith("authorization: basic "))
                credentials = QByteArray::fromBase64(line.mid(21).trimmed());
        }
        return Whole("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                     "<SOAP-ENV:Body><rfc:RFC_PING.Response xmlns:rfc=\"urn:sap-com:document:sap:rfc:"
                     "functions\"/></SOAP-ENV:Body></SOAP-ENV:Envelope>");
    });
    const quint16 port = server.start();
    SoapConnection connection;
    connection.setApplicationServer(QStringLiteral("http://127.0.0.1:%1").arg(port).toStdU16String());
    connection.setClient(u"001");
    connection.setUser(u"USER");
    connection.setPassword(password.toStdU16String());
    QVERIFY(connection.logon(0, true));
    const QMutexLocker lock(&mutex);
    // The whole pair is compared as bytes: user, colon and the password in UTF-8, where U+FEFF is
    // EF BB BF.
    QCOMPARE(credentials, "USER:" + password.toUtf8());
}

KOVALIN_TEST_MAIN(TestSoapHttp, QCoreApplication)
#include "tst_sap_soap_http.moc"
