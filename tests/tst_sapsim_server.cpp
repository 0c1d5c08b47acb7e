// SPDX-License-Identifier: MIT
// The SOAP-RFC service over HTTP on loopback, in process: logon and client
// checks, the injected faults, streaming, keep-alive, Expect: 100-continue.
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "sapsim/Server.h"
#include "support/RawExchange.h"
#include "support/TestMain.h"

namespace {

constexpr char Soap[] = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr char Rfc[] = "urn:sap-com:document:sap:rfc:functions";

// Builds one SOAP call as UTF-8 bytes. `inner` goes in as raw XML, so the caller passes ready
// elements and escapes its own text. The four-argument arg() replaces all places in one pass, so a
// "%1" inside `inner` stays as it is.
QByteArray envelope(const QString &function, const QString &inner = QString())
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap-env:Envelope xmlns:soap-env=\"%1\">"
        "<soap-env:Body><rfc:%2 xmlns:rfc=\"%3\">%4</rfc:%2></soap-env:Body></soap-env:Envelope>")
        .arg(QLatin1String(Soap), function, QLatin1String(Rfc), inner)
        .toUtf8();
}

// The credentials are joined as user:password before encoding. The first operand must be a
// QByteArray, because a plain pointer plus ':' would be pointer arithmetic and not text.
QByteArray basic(const char *user, const char *password)
{
    return "Basic " + QByteArray(QByteArray(user) + ':' + password).toBase64();
}

// Writes the whole request by hand, so that a test can leave out or change single headers. The
// defaults are a valid logon to client 001 on a connection that closes after the answer; a test
// overrides just the part it is about.
QByteArray post(const QByteArray &body, const QByteArray &target = "/sap/bc/soap/rfc?sap-client=001",
    const QByteArray &authorization = basic("DEVELOPER", "Down1oad"), bool close = true)
{
    QByteArray request = "POST " + target
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
          "Content-Type: text/xml; charset=UTF-8\r\n"
          "SOAPAction: \"urn:sap-com:document:sap:rfc:functions\"\r\n";
    // An empty value leaves the header out altogether instead of sending it blank. The "no
    // authorization" row and the cookie-only requests depend on that.
    if (!authorization.isEmpty())
        request += "Authorization: " + authorization + "\r\n";
    // delayedAnswersReachTheirConnections() takes the closed socket as the sign that an answer is
    // finished, so it needs this header. keepAlive() passes false to stay on one connection.
    if (close)
        request += "Connection: close\r\n";
    // `body` is already UTF-8, so size() is the count of bytes that HTTP asks for, not of
    // characters.
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    return request;
}

// One parsed answer. The initial values stand for "nothing received": status 0 equals no expected
// status, so a test that skips the result of parseAnswer() still fails on its status check.
struct HttpAnswer
{
    int status = 0;
    QByteArray head;
    QByteArray body; // de-chunked
    qint64 declared = -1; // Content-Length, -1 when chunked or absent
    bool complete = false; // the body as long as announced

    // Looks a header up without regard to case and returns the first match, or an empty array when
    // there is none. Splitting at '\n' leaves a '\r' on the lines, which trimmed() takes off. The
    // status line has no colon and is passed over.
    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return QByteArray();
    }
};

// Parses one answer from the front of `data`; false when it is not all there.
bool parseAnswer(QByteArray &data, HttpAnswer &answer)
{
    // Until the blank line after the headers has arrived, neither `data` nor `answer` is touched,
    // so the caller can append more bytes and try again.
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    // Head and status are stored before the body is looked at. They are therefore filled even when
    // the function goes on to return false, and the "drop" case in faults() reads them then.
    answer.head = data.left(headEnd);
    // In "HTTP/1.1 200 OK" the version and the blank take nine characters, so the three digits
    // from offset 9 are the status.
    answer.status = answer.head.mid(9, 3).toInt();
    QByteArray rest = data.mid(headEnd + 4);
    if (answer.header("Transfer-Encoding") == "chunked") {
        QByteArray body;
        qsizetype at = 0;
        for (;;) {
            // `at` stands at the start of a chunk's size line. A size line that is not complete
            // yet means more bytes are needed.
            const qsizetype lineEnd = rest.indexOf("\r\n", at);
            if (lineEnd < 0)
                return false;
            // Chunk sizes are hexadecimal: "1F4" announces 500 bytes.
            const qsizetype size = rest.mid(at, lineEnd - at).toLongLong(nullptr, 16);
            // Size line, data and the line break after the data must all be there. For
            // "5\r\nhello\r\n" at offset 0, lineEnd is 1 and 1 + 2 + 5 + 2 = 10 bytes are needed,
            // just the length of that text.
            if (rest.size() < lineEnd + 2 + size + 2)
                return false;
            // The chunk of size 0 ends the body. Its own line break and the empty line after it
            // are four bytes, and the check above has made sure of them. What follows stays in
            // `data` as the start of the next answer.
            if (size == 0) {
                data = rest.mid(lineEnd + 4);
                break;
            }
            body += rest.mid(lineEnd + 2, size);
            at = lineEnd + 2 + size + 2;
        }
        answer.body = body;
        answer.complete = true;
        return true;
    }
    // A header that is not there converts to 0, so an answer without a length counts as complete
    // with an empty body.
    answer.declared = answer.header("Content-Length").toLongLong();
    // left() takes what there is when fewer bytes came than were announced. The body then stays
    // shorter than `declared`, which is how a connection cut in the middle shows.
    answer.body = rest.left(answer.declared);
    answer.complete = rest.size() >= answer.declared;
    // `data` is shortened only for a whole answer. After a false it still holds everything
    // received, ready for more bytes to be added.
    if (answer.complete)
        data = rest.mid(answer.declared);
    return answer.complete;
}

// Whether `data` starts with a whole answer; leaves `data` as it is.
bool holdsAnswer(const QByteArray &data)
{
    // parseAnswer() removes what it has read, so it works on a copy here. The polling loops can
    // then ask again on each pass and leave the real parsing to the test.
    QByteArray copy = data;
    HttpAnswer answer;
    return parseAnswer(copy, answer);
}

// Reads through to the end of the document or to the first error; atEnd() is true for both, so the
// loop also ends on broken XML. A document that stops early counts as an error.
bool wellFormed(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// The text of the first element named `name` in any namespace, or "<missing>".
QString firstText(const QByteArray &xml, QStringView name)
{
    QXmlStreamReader reader(xml);
    while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) {
        // name() is the local name without its prefix. The text of child elements is joined in, so
        // asking for "item" gives all fields of the first row as one string instead of failing at
        // the first child.
        if (reader.isStartElement() && reader.name() == name)
            return reader.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    // The marker keeps an absent element apart from an empty one, which gives an empty string.
    return QStringLiteral("<missing>");
}

// Counts start tags at any depth. In broken XML it counts up to the error, so the tests that need
// an exact number of rows from a large answer check wellFormed() first.
qsizetype count(const QByteArray &xml, QStringView name)
{
    QXmlStreamReader reader(xml);
    qsizetype n = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name)
            ++n;
    }
    return n;
}

} // namespace

// Each test runs a real server object on a loopback port and sends it hand-written requests, then
// judges the parsed answer. Port 0 is passed to start() and the actual number is read from
// server.port(), so no fixed port has to be free. Qt Test calls a slot ending in _data first and
// then runs the slot of the same name once for each row.
class TestSapsimServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void logon_data();
    void logon();
    void onlyTheSoapService_data();
    void onlyTheSoapService();
    void inactiveService_data();
    void inactiveService();
    void answersInWireFormat();
    void securitySessions_data();
    void securitySessions();
    void faults_data();
    void faults();
    void faultOnlyForNamedFunctions();
    void delayedAnswersReachTheirConnections();
    void deniedTable();
    void largeTableIsChunked();
    void keepAlive();
    void expectContinue();
    void dataFile();

private:
    HttpAnswer ask(const sapsim::ServerConfig &config, const QByteArray &request);
};

// Starts a server for this one request and destroys it on return, so nothing kept in the server
// object carries over to the next call. Tests that need several requests on one server create it
// themselves.
HttpAnswer TestSapsimServer::ask(const sapsim::ServerConfig &config, const QByteArray &request)
{
    sapsim::Server server(config);
    QString error;
    HttpAnswer answer;
    if (!server.start(0, &error)) {
        qWarning("cannot start the server: %s", qPrintable(error));
        return answer; // status 0 fails the caller's checks
    }
    QByteArray received = RawExchange(server.port(), request);
    // The result is not looked at: a missing or incomplete answer leaves initial or partial
    // values, and the caller's checks fail on those.
    parseAnswer(received, answer);
    return answer;
}

void TestSapsimServer::logon_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("authorization");
    QTest::addColumn<int>("status");

    const QByteArray path = "/sap/bc/soap/rfc";
    QTest::newRow("right") << path + "?sap-client=001" << basic("DEVELOPER", "Down1oad") << 200;
    QTest::newRow("client missing is the default") << path << basic("DEVELOPER", "Down1oad") << 200;
    QTest::newRow("language given") << path + "?sap-client=001&sap-language=DE"
                                    << basic("DEVELOPER", "Down1oad") << 200;
    // The user name is accepted in either case. The password is not: the next row differs from the
    // right one only in the case of its first letter and is refused.
    QTest::newRow("user in lower case") << path << basic("developer", "Down1oad") << 200;
    QTest::newRow("wrong password") << path << basic("DEVELOPER", "down1oad") << 401;
    QTest::newRow("unknown user") << path << basic("SOMEONE", "Down1oad") << 401;
    // User and password are right here, so the 401 comes from the client number alone.
    QTest::newRow("unknown client") << path + "?sap-client=002" << basic("DEVELOPER", "Down1oad") << 401;
    QTest::newRow("no authorization") << path << QByteArray() << 401;
    QTest::newRow("not basic") << path << QByteArray("Bearer abc") << 401;
}

void TestSapsimServer::logon()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, authorization);
    QFETCH(int, status);
    const HttpAnswer answer = ask({}, post(envelope(QStringLiteral("RFC_PING")), target, authorization));
    QCOMPARE(answer.status, status);
    // A refused logon is an HTML page with a challenge header, not a SOAP fault. A client has to
    // look at the status before it hands the body to an XML parser.
    if (status == 401) {
        QVERIFY(answer.header("Content-Type").startsWith("text/html"));
        QVERIFY(answer.body.startsWith("<html>"));
        QVERIFY(answer.header("WWW-Authenticate").startsWith("Basic realm="));
    } else {
        QVERIFY(answer.header("Content-Type").startsWith("text/xml"));
        QVERIFY(wellFormed(answer.body));
    }
}

void TestSapsimServer::onlyTheSoapService_data()
{
    // The rows carry whole requests, because post() cannot build the GET.
    QTest::addColumn<QByteArray>("request");

    QTest::newRow("GET") << QByteArray(
        "GET /sap/bc/soap/rfc HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    QTest::newRow("other path") << post(envelope(QStringLiteral("RFC_PING")), "/sap/bc/soap/wsdl11");
    // The path has to match exactly; one slash more already gives 404.
    QTest::newRow("trailing slash") << post(envelope(QStringLiteral("RFC_PING")), "/sap/bc/soap/rfc/");
}

void TestSapsimServer::onlyTheSoapService()
{
    QFETCH(QByteArray, request);
    const HttpAnswer answer = ask({}, request);
    // The two POST rows log on correctly, so only the path can be the reason. The GET has the
    // right path but no credentials, and gets 404 rather than 401: the method is turned down
    // before the logon.
    QCOMPARE(answer.status, 404);
    QVERIFY(answer.header("Content-Type").startsWith("text/html"));
}

void TestSapsimServer::inactiveService_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("marker"); // in the HTML page
    QTest::newRow("inactive") << "inactive" << 404 << QByteArray("not active");
    QTest::newRow("forbidden") << "forbidden" << 403 << QByteArray("refused");
    // This kind answers with status 200, so only the content type and the password field in the
    // page tell it from a successful call.
    QTest::newRow("logonpage") << "logonpage" << 200 << QByteArray("type=\"password\"");
}

void TestSapsimServer::inactiveService()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, marker);
    sapsim::ServerConfig config;
    // The result is dereferenced without a check, so each `kind` in the rows must be a name that
    // faultKind() knows.
    config.fault = *sapsim::faultKind(kind);
    // Before any logon check, whatever is asked.
    for (const QByteArray &request : { post(envelope(QStringLiteral("RFC_PING"))),
             post(envelope(QStringLiteral("RFC_PING")), "/x", QByteArray()),
             QByteArray("GET / HTTP/1.1\r\nConnection: close\r\n\r\n") }) {
        // The three requests are a correct call, a wrong path without credentials, and a bare GET.
        // All must get the same page, which shows that the fault comes before path, method and
        // logon.
        const HttpAnswer answer = ask(config, request);
        QCOMPARE(answer.status, status);
        QVERIFY(answer.header("Content-Type").startsWith("text/html"));
        QVERIFY(answer.body.contains(marker));
    }
}

void TestSapsimServer::securitySessions_data()
{
    QTest::addColumn<bool>("sessions");
    QTest::newRow("security sessions") << true;
    QTest::newRow("no security sessions") << false;
}

// One server handles all six exchanges, because the later ones reuse the cookie handed out by the
// first and the trace file collects one line for each. Their order has to match the expected list
// at the end.
void TestSapsimServer::securitySessions()
{
    QFETCH(bool, sessions);
    // Declared before the server and so destroyed after it: the directory with the trace file
    // outlives the server that writes there.
    QTemporaryDir dir;
    sapsim::ServerConfig config;
    config.securitySessions = sessions;
    config.traceFile = dir.filePath(QStringLiteral("trace"));
    sapsim::Server server(config);
    QString error;
    QVERIFY2(server.start(0, &error), qPrintable(error));
    const auto exchange
        = [&](const QByteArray &cookie, const QByteArray &target, const QByteArray &authorization) {
              QByteArray request = post(envelope(QStringLiteral("RFC_PING")), target, authorization);
              // The cookie is put in by replacing the Host line as post() writes it. If that line
              // changes there, this replacement finds nothing and the cookie is silently not sent.
              if (!cookie.isEmpty())
                  request.replace(
                      "Host: 127.0.0.1\r\n", QByteArray("Host: 127.0.0.1\r\nCookie: " + cookie + "\r\n"));
              QByteArray received = RawExchange(server.port(), request);
              HttpAnswer answer;
              parseAnswer(received, answer);
              return answer;
          };
    const QByteArray target = "/sap/bc/soap/rfc?sap-client=001";

    const HttpAnswer first = exchange({}, target, basic("DEVELOPER", "Down1oad"));
    QCOMPARE(first.status, 200);
    QByteArray session;
    QByteArrayList cookies;
    // header() returns only the first match, and two Set-Cookie lines are expected, so the head is
    // searched here. The lower-case copy is just for comparing; the value is cut from the original
    // line after the 11 characters of "set-cookie:".
    for (const QByteArray &line : first.head.split('\n')) {
        if (line.toLower().startsWith("set-cookie:"))
            cookies << line.mid(11).trimmed();
    }
    if (!sessions) {
        QVERIFY(cookies.isEmpty());
    } else {
        QCOMPARE(cookies.size(), 2);
        QVERIFY(cookies.at(0).startsWith("SAP_SESSIONID_NPL_001="));
        QVERIFY(cookies.at(0).contains("; path=/"));
        QVERIFY(cookies.at(1).startsWith("sap-usercontext=sap-client=001;"));
        // Only the name=value part goes back to the server. The attributes after the first
        // semicolon, such as the path, are meant for the client.
        session = cookies.at(0).left(cookies.at(0).indexOf(';'));
    }
    // Without sessions there is no real cookie to send, so an invented one is used to show that it
    // does not open anything.
    const QByteArray cookie = sessions ? session + "; sap-usercontext=sap-client=001"
                                       : QByteArray("SAP_SESSIONID_NPL_001=guessed");

    // The cookie in place of Basic authentication, and what it does not open.
    QCOMPARE(exchange(cookie, target, {}).status, sessions ? 200 : 401);
    // With a valid session the wrong password does not matter. Without sessions the cookie counts
    // for nothing and the password decides.
    QCOMPARE(exchange(cookie, target, basic("DEVELOPER", "wrong")).status, sessions ? 200 : 401);
    // The cookie name alone is not enough; a value that the server did not hand out is refused
    // even when sessions are on.
    QCOMPARE(exchange("SAP_SESSIONID_NPL_001=forged", target, {}).status, 401);
    // The session was opened for client 001 and does not carry over to client 002.
    QCOMPARE(exchange(cookie, "/sap/bc/soap/rfc?sap-client=002", {}).status, 401);
    const HttpAnswer again = exchange({}, target, basic("DEVELOPER", "Down1oad"));
    QCOMPARE(again.status, 200);
    QCOMPARE(again.header("Set-Cookie").isEmpty(), !sessions);

    QFile trace(config.traceFile);
    QVERIFY(trace.open(QIODevice::ReadOnly));
    const QByteArrayList lines = trace.readAll().split('\n');
    // One line per exchange, in order. The suffix tells a logon that opened a session ("new") from
    // one that used it ("cookie"), and is absent when sessions are off. Refused requests show "-"
    // in place of the function. The empty last entry comes from splitting after the final line
    // break.
    const QByteArrayList expected = sessions
        ? QByteArrayList { "200 RFC_PING new", "200 RFC_PING cookie", "200 RFC_PING cookie", "401 -", "401 -",
              "200 RFC_PING new", "" }
        : QByteArrayList { "200 RFC_PING", "401 -", "401 -", "401 -", "401 -", "200 RFC_PING", "" };
    QCOMPARE(lines, expected);
}

void TestSapsimServer::answersInWireFormat()
{
    sapsim::Server server({});
    QString error;
    QVERIFY2(server.start(0, &error), qPrintable(error));

    // An unknown function also gives 500, but with a SOAP fault in XML that names the function,
    // unlike the HTML page of the "http500" fault.
    QByteArray received = RawExchange(server.port(), post(envelope(QStringLiteral("Z_KOV_NOPE"))));
    HttpAnswer answer;
    QVERIFY(parseAnswer(received, answer));
    QCOMPARE(answer.status, 500);
    QVERIFY(answer.header("Content-Type").startsWith("text/xml"));
    // Compared as bytes, because the XML reader helpers ignore the prefix and would not notice a
    // change in the declaration or in "SOAP-ENV".
    QVERIFY(answer.body.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope"));
    QCOMPARE(firstText(answer.body, u"faultcode"), QStringLiteral("SOAP-ENV:Server"));
    QVERIFY(firstText(answer.body, u"message").contains(QStringLiteral("Z_KOV_NOPE")));

    received = RawExchange(server.port(),
        post(envelope(QStringLiteral("STFC_STRUCTURE"),
            QStringLiteral("<IMPORTSTRUCT><RFCINT4>41</RFCINT4></IMPORTSTRUCT>"))));
    QVERIFY(parseAnswer(received, answer));
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.body.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope"));
    QCOMPARE(firstText(answer.body, u"RFCINT4"), QStringLiteral("41"));
    QCOMPARE(count(answer.body, u"RFCTABLE"), 0); // not sent: not answered
    QCOMPARE(count(answer.body, u"item"), 0);

    // The same call with an empty RFCTABLE element. Naming the table asks for it, and the function
    // then answers with one row of its own although none was sent.
    received = RawExchange(server.port(),
        post(envelope(QStringLiteral("STFC_STRUCTURE"),
            QStringLiteral("<IMPORTSTRUCT><RFCINT4>41</RFCINT4></IMPORTSTRUCT>"
                           "<RFCTABLE/>"))));
    QVERIFY(parseAnswer(received, answer));
    QCOMPARE(count(answer.body, u"item"), 1);
    QCOMPARE(firstText(answer.body, u"item").contains(QStringLiteral("NPL")), true);
}

void TestSapsimServer::faults_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("drop") << "drop";
    QTest::newRow("hangup") << "hangup";
    QTest::newRow("http500") << "http500";
    QTest::newRow("malformed") << "malformed";
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("plaintext-detail") << "plaintext-detail";
}

void TestSapsimServer::faults()
{
    QFETCH(QString, kind);
    sapsim::ServerConfig config;
    config.fault = *sapsim::faultKind(kind);
    sapsim::Server server(config);
    QString error;
    QVERIFY2(server.start(0, &error), qPrintable(error));
    QByteArray received = RawExchange(server.port(),
        post(envelope(QStringLiteral("STFC_CONNECTION"), QStringLiteral("<REQUTEXT>hello</REQUTEXT>"))));
    HttpAnswer answer;
    // Kept and not checked at once, because for "hangup" and "drop" a failed parse is the expected
    // result.
    const bool parsed = parseAnswer(received, answer);

    if (kind == u"hangup") {
        QVERIFY(received.isEmpty());
    } else if (kind == u"drop") {
        // The head arrived whole and announced a length, then the connection ended early.
        // parseAnswer() returns false but has filled status, length and the partial body, which
        // are compared here.
        QVERIFY(!parsed);
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.declared > 0);
        QVERIFY(answer.body.size() < answer.declared);
    } else if (kind == u"plaintext-detail") {
        // SAP's own fault classes: the text straight in <detail>, no element there.
        QVERIFY(parsed);
        QCOMPARE(answer.status, 500);
        QVERIFY(answer.header("Content-Type").startsWith("text/xml"));
        QVERIFY(wellFormed(answer.body));
        QCOMPARE(firstText(answer.body, u"faultcode"), QStringLiteral("SOAP-ENV:Client"));
        QCOMPARE(firstText(answer.body, u"faultstring"), QStringLiteral("No authorization"));
        QVERIFY(answer.body.contains(
            "<detail>User DEVELOPER has no authority to execute function STFC_CONNECTION.</detail>"));
    } else if (kind == u"http500") {
        // The same status as a SOAP fault but an HTML body, so status 500 alone does not promise
        // XML.
        QVERIFY(parsed);
        QCOMPARE(answer.status, 500);
        QVERIFY(answer.header("Content-Type").startsWith("text/html"));
        QVERIFY(!answer.body.contains("Envelope"));
    } else {
        // "malformed" and "truncated" are flawless as HTTP: status 200, right content type, body
        // as long as announced. The damage shows only when the XML is read.
        QVERIFY(parsed);
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.header("Content-Type").startsWith("text/xml"));
        QVERIFY(!answer.body.isEmpty());
        QVERIFY(!wellFormed(answer.body));
        if (kind == u"truncated")
            QVERIFY(answer.body.startsWith("<?xml"));
    }
}

// With faultOn set, the fault strikes only the listed functions, and only after the logon. In
// inactiveService(), where the list is empty, it comes before the logon.
void TestSapsimServer::faultOnlyForNamedFunctions()
{
    sapsim::ServerConfig config;
    config.fault = sapsim::FaultKind::Forbidden;
    config.faultOn = QStringList { QStringLiteral("STFC_CONNECTION"), QStringLiteral("RFC_READ_TABLE") };
    sapsim::Server server(config);
    QString error;
    QVERIFY2(server.start(0, &error), qPrintable(error));

    const struct
    {
        const char *function;
        int status;
    } cases[] = { { "RFC_PING", 200 }, { "STFC_CONNECTION", 403 }, { "RFC_READ_TABLE", 403 },
        { "RFC_SYSTEM_INFO", 200 } };
    // All cases go to the same server, so a fault on one call must not spill over to the next:
    // RFC_SYSTEM_INFO succeeds right after two refusals.
    for (const auto &c : cases) {
        QByteArray received = RawExchange(server.port(), post(envelope(QString::fromLatin1(c.function))));
        HttpAnswer answer;
        QVERIFY(parseAnswer(received, answer));
        QCOMPARE(answer.status, c.status);
    }
    // a wrong password is still refused before the fault is considered
    QByteArray received = RawExchange(server.port(),
        post(envelope(QStringLiteral("STFC_CONNECTION")), "/sap/bc/soap/rfc", basic("DEVELOPER", "x")));
    HttpAnswer answer;
    QVERIFY(parseAnswer(received, answer));
    QCOMPARE(answer.status, 401);
}

void TestSapsimServer::delayedAnswersReachTheirConnections()
{
    sapsim::ServerConfig config;
    config.delayMs = 100;
    sapsim::Server server(config);
    QString error;
    QVERIFY2(server.start(0, &error), qPrintable(error));

    QTcpSocket first;
    QTcpSocket second;
    first.connectToHost(QHostAddress::LocalHost, server.port());
    second.connectToHost(QHostAddress::LocalHost, server.port());
    // Both connections stand before either request is written, so the two calls wait out the 100
    // ms together. An answer kept in one shared place would then reach the wrong socket.
    QVERIFY(first.waitForConnected(5000) && second.waitForConnected(5000));
    first.write(
        post(envelope(QStringLiteral("STFC_CONNECTION"), QStringLiteral("<REQUTEXT>one</REQUTEXT>"))));
    second.write(
        post(envelope(QStringLiteral("STFC_CONNECTION"), QStringLiteral("<REQUTEXT>two</REQUTEXT>"))));
    QByteArray a;
    QByteArray b;
    // The comma expression first collects what has arrived and then tests the states, so each pass
    // of the polling loop adds to the buffers. Both sockets being closed means that both answers
    // are complete, since the requests ask for "Connection: close".
    QTRY_VERIFY_WITH_TIMEOUT((a += first.readAll(), b += second.readAll(),
                                 first.state() == QAbstractSocket::UnconnectedState
                                     && second.state() == QAbstractSocket::UnconnectedState),
        10000);
    HttpAnswer one;
    HttpAnswer two;
    QVERIFY(parseAnswer(a, one) && parseAnswer(b, two));
    QCOMPARE(firstText(one.body, u"ECHOTEXT"), QStringLiteral("one"));
    QCOMPARE(firstText(two.body, u"ECHOTEXT"), QStringLiteral("two"));
}

void TestSapsimServer::deniedTable()
{
    sapsim::ServerConfig config;
    config.deniedTables = QStringList { QStringLiteral("T001") };
    sapsim::Server server(config);
    QString error;
    QVERIFY2(server.start(0, &error), qPrintable(error));

    const auto read = [&](const char *table) {
        QByteArray received = RawExchange(server.port(),
            post(envelope(QStringLiteral("RFC_READ_TABLE"),
                QStringLiteral("<QUERY_TABLE>%1</QUERY_TABLE><DATA/>").arg(QLatin1String(table)))));
        HttpAnswer answer;
        parseAnswer(received, answer);
        return answer;
    };
    // T000 is the control: the same call on a table that is not denied succeeds, so the 500 for
    // T001 comes from the list.
    QCOMPARE(read("T000").status, 200);
    const HttpAnswer denied = read("T001");
    QCOMPARE(denied.status, 500);
    QCOMPARE(firstText(denied.body, u"Name"), QStringLiteral("NOT_AUTHORIZED"));
}

// 20000 rows are sent in chunks instead of with a length. parseAnswer() joins the chunks before
// the XML is read, so a row may be split between two of them.
void TestSapsimServer::largeTableIsChunked()
{
    const HttpAnswer answer = ask({},
        post(envelope(
            QStringLiteral("Z_KOV_BIG_TABLE"), QStringLiteral("<IV_ROWS>20000</IV_ROWS><ET_ROWS/>"))));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.header("Transfer-Encoding"), QByteArray("chunked"));
    QVERIFY(wellFormed(answer.body));
    QCOMPARE(count(answer.body, u"item"), 20000);
    // Row 20000 appears with its number padded to seven digits and is directly followed by the end
    // of the table, so the last row is there and whole.
    QVERIFY(answer.body.contains("<F10>0020000-10</F10></item></ET_ROWS>"));
}

void TestSapsimServer::keepAlive()
{
    sapsim::Server server({});
    QString error;
    QVERIFY2(server.start(0, &error), qPrintable(error));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(5000));
    QByteArray received;
    // Each request is written only after the answer before it has been read, so this covers reuse
    // of a connection and not several requests sent at once.
    for (const char *text : { "first", "second", "third" }) {
        socket.write(post(envelope(QStringLiteral("STFC_CONNECTION"),
                              QStringLiteral("<REQUTEXT>%1</REQUTEXT>").arg(QLatin1String(text))),
            "/sap/bc/soap/rfc", basic("DEVELOPER", "Down1oad"), false));
        QTRY_VERIFY_WITH_TIMEOUT((received += socket.readAll(), holdsAnswer(received)), 10000);
        HttpAnswer answer;
        QVERIFY(parseAnswer(received, answer));
        // parseAnswer() has taken its answer off the front. Bytes left over would mean that the
        // server sent more than it announced, and they would spoil the next round.
        QVERIFY(received.isEmpty());
        QCOMPARE(answer.header("Connection"), QByteArray("keep-alive"));
        QCOMPARE(firstText(answer.body, u"ECHOTEXT"), QString::fromLatin1(text));
        QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
    }
}

void TestSapsimServer::expectContinue()
{
    sapsim::Server server({});
    QString error;
    QVERIFY2(server.start(0, &error), qPrintable(error));
    QByteArray request
        = post(envelope(QStringLiteral("STFC_CONNECTION"), QStringLiteral("<REQUTEXT>go</REQUTEXT>")));
    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    // The head is cut before its blank line, the Expect header is added and a new blank line
    // closes it. Content-Length is unchanged, since the body is the same and only comes later.
    const QByteArray head = request.left(headEnd) + "\r\nExpect: 100-continue\r\n\r\n";
    const QByteArray body = request.mid(headEnd + 4);

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(5000));
    socket.write(head);
    QByteArray received;
    // The body is held back until the interim answer is here. A server that waited for the body
    // first would leave both sides waiting until the 10 seconds run out.
    QTRY_VERIFY_WITH_TIMEOUT((received += socket.readAll(), received.contains("\r\n\r\n")), 10000);
    QVERIFY(received.startsWith("HTTP/1.1 100 Continue\r\n\r\n"));
    // The interim answer has to go before parsing. It has a status line and a blank line, so
    // parseAnswer() would take it for a complete answer with status 100 and no body.
    received.remove(0, int(qstrlen("HTTP/1.1 100 Continue\r\n\r\n")));
    socket.write(body);
    QTRY_VERIFY_WITH_TIMEOUT((received += socket.readAll(), holdsAnswer(received)), 10000);
    HttpAnswer answer;
    QVERIFY(parseAnswer(received, answer));
    QCOMPARE(answer.status, 200);
    QCOMPARE(firstText(answer.body, u"ECHOTEXT"), QStringLiteral("go"));
}

void TestSapsimServer::dataFile()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.json"));
    const QString bad = dir.filePath(QStringLiteral("bad.json"));
    QFile file(good);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"T001": [{"BUKRS": "4711", "BUTXT": "Added by file"}]})");
    // Closing writes the buffered text to disk before a server reads the file, and a QFile must be
    // closed before it gets another name.
    file.close();
    file.setFileName(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"T001": [{"NOSUCH": "x"}]})");
    file.close();

    sapsim::ServerConfig config;
    config.dataFile = bad;
    QString error;
    // A column that the table does not have stops the start, and the message names it, so a typing
    // error in a data file is noticed before any call is made.
    QVERIFY(!sapsim::Server(config).start(0, &error));
    QVERIFY(error.contains(QStringLiteral("NOSUCH")));

    config.dataFile = good;
    // The added company code is read back through a function call, which shows that rows from the
    // file reach the functions and not just the loader.
    const HttpAnswer answer = ask(config,
        post(envelope(QStringLiteral("BAPI_COMPANYCODE_GETDETAIL"),
            QStringLiteral("<COMPANYCODEID>4711</COMPANYCODEID>"))));
    QCOMPARE(firstText(answer.body, u"COMP_NAME"), QStringLiteral("Added by file"));
}

// Runs on QCoreApplication, so no display is needed. The moc file is included below because the
// class with Q_OBJECT is defined in this source file and not in a header.
KOVALIN_TEST_MAIN(TestSapsimServer, QCoreApplication)
#include "tst_sapsim_server.moc"
