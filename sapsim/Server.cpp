// SPDX-License-Identifier: MIT
#include "sapsim/Server.h"

#include <QDateTime>
#include <QFile>
#include <QHttpServerRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include "sapsim/HttpWire.h"
#include "sapsim/SystemIdentity.h"

namespace sapsim {

// Answers HTTP requests to the SOAP-RFC path by running engine calls, and can spoil the answers
// with a configured fault. handleRequest gets a Reply from respond, which checks path and logon
// and lets callReply run the call; send then writes it to the socket. A writer in the Reply takes
// precedence over the body and produces the answer in pieces. Faults that change the content are
// settled before send, while those acting on the connection travel in the Reply. It is shared so
// that a delayed answer outlives its handler.
struct Reply
{
    int status = 200;
    QByteArray contentType = "text/xml; charset=utf-8";
    QByteArray body;
    std::unique_ptr<ResponseWriter> writer;
    HeaderList headers;
    FaultKind fault = FaultKind::None; // Drop and Hangup act on the connection
    bool close = false;
};

namespace {

constexpr char Html[] = "text/html; charset=utf-8";

// Header names match in any case and the first match wins. A missing header gives an empty array,
// which callers treat like an empty one.
QByteArray header(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

std::shared_ptr<Reply> htmlReply(int status, const QString &title, const QString &text)
{
    auto reply = std::make_shared<Reply>();
    reply->status = status;
    reply->contentType = Html;
    reply->body = htmlPage(status, title, text);
    return reply;
}

// The logon language: two-letter ISO code or the one-letter internal key.
QChar language(const QString &code)
{
    static const struct
    {
        const char *iso;
        char16_t key;
    } languages[] = {
        { "EN", u'E' },
        { "DE", u'D' },
        { "ZH", u'1' },
        { "FR", u'F' },
        { "ES", u'S' },
        { "IT", u'I' },
        { "JA", u'J' },
        { "NL", u'N' },
        { "PT", u'P' },
        { "RU", u'R' },
    };
    const QString upper = code.trimmed().toUpper();
    // A single letter is taken as the internal key without looking it up, so "d" gives D just as
    // "de" does. A longer code that is not listed, such as "SV", falls through to E.
    if (upper.size() == 1)
        return upper.at(0);
    for (const auto &entry : languages) {
        if (upper == QLatin1String(entry.iso))
            return QChar(entry.key);
    }
    return u'E';
}

// The HTML answers of a service that cannot be used: nullptr for other faults.
std::shared_ptr<Reply> refusal(FaultKind fault)
{
    switch (fault) {
    case FaultKind::Inactive:
        return htmlReply(404, QStringLiteral("Not Found"),
            QStringLiteral("Service cannot be reached: /sap/bc/soap/rfc is not active"));
    case FaultKind::Forbidden:
        return htmlReply(
            403, QStringLiteral("Forbidden"), QStringLiteral("Access to the service is refused"));
    case FaultKind::LogonPage: {
        auto reply = std::make_shared<Reply>();
        reply->contentType = Html;
        reply->body = "<html><head><title>Logon</title></head><body><form method=\"post\" "
                      "action=\"/sap/bc/soap/rfc\"><input name=\"sap-user\"><input type=\"password\" "
                      "name=\"sap-password\"><input type=\"submit\" value=\"Log On\"></form></body></html>";
        return reply;
    }
    // The null pointer tells respond and callReply that this fault does not replace the answer
    // with a page, so they carry on.
    default:
        return nullptr;
    }
}

// The entity without its semicolon and the unclosed RESULT and Response elements each keep a
// parser from accepting this, while the function's own name stays in the Response tag.
QByteArray malformedBody(const QString &function)
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap-env:Envelope xmlns:soap-env=\"%1\">"
        "<soap-env:Body><rfc:%2.Response xmlns:rfc=\"%3\"><RESULT>unclosed &amp value"
        "</soap-env:Body></soap-env:Envelope>")
        .arg(QString::fromUtf16(SoapEnvelopeNamespace), wireName(function), QString::fromUtf16(RfcNamespace))
        .toUtf8();
}

} // namespace

// Names match exactly, including case. An unknown name gives nullopt, which differs from "none", a
// valid choice.
std::optional<FaultKind> faultKind(const QString &name)
{
    static const struct
    {
        const char *name;
        FaultKind kind;
    } kinds[] = {
        { "none", FaultKind::None },
        { "drop", FaultKind::Drop },
        { "hangup", FaultKind::Hangup },
        { "http500", FaultKind::Http500 },
        { "malformed", FaultKind::Malformed },
        { "truncated", FaultKind::Truncated },
        { "inactive", FaultKind::Inactive },
        { "forbidden", FaultKind::Forbidden },
        { "logonpage", FaultKind::LogonPage },
        { "stall", FaultKind::Stall },
        { "plaintext-detail", FaultKind::PlainTextDetail },
    };
    for (const auto &entry : kinds) {
        if (name == QLatin1String(entry.name))
            return entry.kind;
    }
    return std::nullopt;
}

std::optional<AnswerStyle> answerStyle(const QString &name)
{
    if (name == u"captured")
        return AnswerStyle::Captured;
    if (name == u"classic")
        return AnswerStyle::Classic;
    return std::nullopt;
}

// The engine is built from m_config, not from the moved-from parameter, so m_config must stay
// declared before m_engine in the class.
Server::Server(ServerConfig config, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_config(std::move(config))
    , m_engine(m_config.client)
{ }

Server::~Server() = default;

bool Server::start(quint16 port, QString *error)
{
    // Loaded before the port is opened, so a bad data file fails the start while no client can
    // connect yet.
    if (!m_config.dataFile.isEmpty() && !m_engine.loadDataFile(m_config.dataFile, error))
        return false;
    auto *tcp = new ContinueTcpServer(this);
    if (!tcp->listen(QHostAddress::LocalHost, port)) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(tcp->errorString());
        // Deleted here because the server is its parent and would otherwise keep it for its own
        // lifetime.
        delete tcp;
        return false;
    }
    bind(tcp);
    // Read back from the socket because port 0 leaves the choice to the system.
    m_port = tcp->serverPort();
    return true;
}

bool Server::authorized(const QHttpServerRequest &request) const
{
    const QByteArray authorization = header(request, "Authorization").trimmed();
    if (!authorization.startsWith("Basic ") && !authorization.startsWith("basic "))
        return false;
    const QByteArray pair = QByteArray::fromBase64(authorization.mid(6).trimmed());
    // Only the first colon separates, so "dev:a:b" is user dev with password a:b.
    const qsizetype colon = pair.indexOf(':');
    if (colon < 0)
        return false;
    // SAP user names are case-insensitive, passwords are not.
    const QString user = QString::fromUtf8(pair.left(colon));
    const QString password = QString::fromUtf8(pair.mid(colon + 1));
    return user.compare(m_config.user, Qt::CaseInsensitive) == 0 && password == m_config.password;
}

std::shared_ptr<Reply> Server::respond(const QHttpServerRequest &request)
{
    const bool everyRequest = m_config.faultOn.isEmpty();
    // A refusal for every request comes before path and logon are looked at, and writes no trace
    // line. When faultOn names functions, the decision has to wait for callReply, where the
    // function is known.
    if (auto refused = refusal(m_config.fault); refused && everyRequest)
        return refused;
    if (request.url().path() != u"/sap/bc/soap/rfc" || request.method() != QHttpServerRequest::Method::Post)
        return htmlReply(404, QStringLiteral("Not Found"),
            QStringLiteral("Service %1 not found").arg(request.url().path()));

    const QString realm = QStringLiteral("SAP NetWeaver Application Server [%1/%2]")
                              .arg(SystemIdentity::systemId(), m_config.client);
    const QUrlQuery query(request.url());
    QString client = query.queryItemValue(QStringLiteral("sap-client"));
    if (client.isEmpty())
        client = m_config.client;
    // A request with the cookie of a security session is that session's
    // user's, whatever else it says; without one Basic authentication decides.
    const std::optional<QString> sessionUser = m_config.securitySessions && client == m_config.client
        ? m_sessions.resume(header(request, "Cookie"), client)
        : std::nullopt;
    // A session is only looked up for the configured client, so a request for another client
    // always ends here, even with a correct password.
    if (!sessionUser && (!authorized(request) || client != m_config.client)) {
        auto reply = htmlReply(401, QStringLiteral("Logon failed"),
            client != m_config.client
                ? QStringLiteral("Client %1 is not available in this system").arg(client)
                : QStringLiteral("Name or password is incorrect (repeat logon)"));
        reply->headers.append({ "WWW-Authenticate", "Basic realm=\"" + realm.toUtf8() + '"' });
        // No call has been read at this point, so the trace shows "-" for the function.
        trace(reply->status, QString());
        return reply;
    }

    CallContext context;
    // Takes the configured name in upper case, not the spelling sent: a logon as "developer" runs
    // as DEVELOPER.
    context.user = sessionUser ? *sessionUser : m_config.user.toUpper();
    context.client = client;
    context.language = language(query.queryItemValue(QStringLiteral("sap-language")));
    context.now = QDateTime::currentDateTime();
    context.deniedTables = m_config.deniedTables;
    context.style = m_config.style;
    QList<QByteArray> cookies;
    // Opened before the call runs, so the cookies are added to whatever callReply returns,
    // including a fault's answer. A request that resumed a session gets no new one.
    if (m_config.securitySessions && !sessionUser)
        cookies = m_sessions.open(context.user, client);
    const char *session = !m_config.securitySessions ? nullptr : sessionUser ? "cookie" : "new";
    auto reply = callReply(request, context, session);
    for (const QByteArray &cookie : std::as_const(cookies))
        reply->headers.append({ "Set-Cookie", cookie });
    return reply;
}

std::shared_ptr<Reply> Server::callReply(
    const QHttpServerRequest &request, const CallContext &context, const char *session) const
{
    const bool everyRequest = m_config.faultOn.isEmpty();
    // The module runs even when a fault will replace its answer, because the function's name is
    // needed to decide that. The trace therefore holds the engine's status, not the one the fault
    // sends.
    Answer answer = m_engine.call(request.body(), context);
    trace(answer.status, answer.function, session);

    auto reply = std::make_shared<Reply>();
    reply->status = answer.status;
    const bool faulty
        = m_config.fault != FaultKind::None && (everyRequest || m_config.faultOn.contains(answer.function));
    if (!faulty) {
        reply->writer = std::move(answer.writer);
        reply->body = std::move(answer.body);
        return reply;
    }
    // Covers the three page faults, so their cases in the switch below are only there to name
    // every kind.
    if (auto refused = refusal(m_config.fault))
        return refused;
    // Faults that cut or withhold the answer need its full size, so the writer is drained into
    // memory here instead of streaming.
    const QByteArray full = answer.writer ? answer.writer->all() : answer.body;
    switch (m_config.fault) {
    case FaultKind::Inactive:
    case FaultKind::Forbidden:
    case FaultKind::LogonPage:
        break;
    case FaultKind::PlainTextDetail:
        // As SAP's own fault classes write a missing authorisation.
        reply->status = 500;
        reply->body = plainTextFault(QStringLiteral("Client"), QStringLiteral("No authorization"),
            QStringLiteral("User %1 has no authority to execute function %2.")
                .arg(context.user, answer.function),
            AnswerForm::of(m_config.style, QString()));
        break;
    case FaultKind::Http500:
        return htmlReply(500, QStringLiteral("Internal Server Error"),
            QStringLiteral("The server could not process the request"));
    case FaultKind::Malformed:
        reply->status = 200;
        reply->body = malformedBody(answer.function);
        break;
    case FaultKind::Truncated:
        reply->status = 200;
        // The length header is later taken from this cut body: of 1000 bytes, 500 are announced
        // and 500 sent, so only the XML is incomplete.
        reply->body = full.left(full.size() / 2);
        break;
    case FaultKind::Drop:
    case FaultKind::Hangup:
    case FaultKind::Stall:
        reply->fault = m_config.fault;
        // Kept whole because Drop announces the full length and sends less; the cut is made in
        // send.
        reply->body = full;
        break;
    case FaultKind::None:
        break;
    }
    return reply;
}

void Server::send(QTcpSocket *socket, Reply &reply) const
{
    ContinueTcpServer::answered(socket);
    if (reply.fault == FaultKind::Hangup) {
        socket->disconnectFromHost();
        return;
    }
    if (reply.fault == FaultKind::Stall)
        return; // until the client gives up
    if (reply.writer) {
        // The first piece decides the framing. An answer that ends within it, say 10 KiB against
        // the default budget of 256 KiB, goes out with its length; a longer one has no known size
        // yet and is sent in chunks.
        const QByteArray first = reply.writer->next();
        if (reply.writer->atEnd()) {
            socket->write(
                responseHead(reply.status, reply.contentType, first.size(), reply.headers, reply.close));
            socket->write(first);
        } else {
            socket->write(responseHead(reply.status, reply.contentType, -1, reply.headers, reply.close));
            socket->write(chunk(first));
            // The sender takes over the writer and the close flag, so this path must return before
            // the disconnect at the end, which would cut off the remaining chunks.
            new ChunkedSender(socket, std::move(reply.writer), reply.close);
            return;
        }
    } else if (reply.fault == FaultKind::Drop) {
        socket->write(responseHead(reply.status, reply.contentType, reply.body.size(), reply.headers, false));
        // Of a 1000-byte body the head promises 1000 but only 500 follow, so the client sees the
        // connection end too early.
        socket->write(reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost(); // after what was written has gone out
        return;
    } else {
        socket->write(
            responseHead(reply.status, reply.contentType, reply.body.size(), reply.headers, reply.close));
        socket->write(reply.body);
    }
    if (reply.close)
        socket->disconnectFromHost();
}

void Server::trace(int status, const QString &function, const char *session) const
{
    if (m_config.traceFile.isEmpty())
        return;
    // Opened per line, so a reader sees every request the moment it is answered.
    QFile file(m_config.traceFile);
    // Gives lines such as "200 RFC_READ_TABLE cookie"; the last word is "new" when the logon
    // opened a session and is left out when sessions are off.
    QByteArray line
        = QByteArray::number(status) + ' ' + (function.isEmpty() ? QByteArray("-") : function.toUtf8());
    if (session)
        line += QByteArray(" ") + session;
    // A trace file that cannot be opened costs only this line; the request is still answered.
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(line + '\n');
}

bool Server::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // The call runs and is traced right away; delayMs holds back only the sending.
    std::shared_ptr<Reply> reply = respond(request);
    reply->close = header(request, "Connection").trimmed().compare("close", Qt::CaseInsensitive) == 0;
    if (m_config.delayMs <= 0) {
        send(socket, *reply);
        return true;
    }
    // The client may leave during the delay. The guarded pointer turns null once the socket is
    // deleted, and the state check covers one that is closed but still exists. With this as
    // context, the timer does not fire after the server is gone.
    QPointer<QTcpSocket> target(socket);
    QTimer::singleShot(m_config.delayMs, this, [this, target, reply] {
        if (target && target->state() == QAbstractSocket::ConnectedState)
            send(target, *reply);
    });
    return true;
}

// Sends at once from a local Reply, so neither the delay nor a configured fault applies here.
void Server::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    Reply reply;
    reply.status = 404;
    reply.contentType = Html;
    reply.body = htmlPage(404, QStringLiteral("Not Found"), QStringLiteral("No such service"));
    send(socket, reply);
}

} // namespace sapsim
