// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractHttpServer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "sapsim/Engine.h"
#include "sapsim/SecuritySessions.h"

class QTcpSocket;

namespace sapsim {

enum class FaultKind {
    None,
    Drop, // headers and half of the body, then the connection is closed
    Hangup, // the connection is closed without an answer
    Http500, // HTTP 500 with an HTML body
    Malformed, // HTTP 200 with XML that is not well-formed
    Truncated, // HTTP 200, complete as HTTP, XML cut in the middle
    Inactive, // HTTP 404, as an inactive (or missing) ICF service
    Forbidden, // HTTP 403, as a service that refuses access or wants HTTPS
    LogonPage, // HTTP 200 with an HTML logon form, as a service with form logon
    Stall, // the request is read and never answered; the connection stays open
    PlainTextDetail, // HTTP 500, a no-authorization fault with plain text in <detail>
};

std::optional<FaultKind> faultKind(const QString &name);
std::optional<AnswerStyle> answerStyle(const QString &name);

struct ServerConfig
{
    QString user = QStringLiteral("DEVELOPER");
    QString password = QStringLiteral("Down1oad");
    QString client = QStringLiteral("001");
    int delayMs = 0;
    FaultKind fault = FaultKind::None;
    QStringList faultOn; // empty: every request
    QStringList deniedTables; // RFC_READ_TABLE raises NOT_AUTHORIZED
    QString dataFile;
    QString traceFile; // one line per request: HTTP status, the function called, the session
    // A logon opens a security session whose cookie lets later requests in
    // without Basic authentication, as on a system with security-session management.
    bool securitySessions = true;
    AnswerStyle style = AnswerStyle::Captured;
};

struct Reply;

// The SOAP-RFC service /sap/bc/soap/rfc of the simulated system on loopback.
class Server final : public QAbstractHttpServer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Server)

public:
    explicit Server(ServerConfig config, QObject *parent = nullptr);
    ~Server() override;

    // Loads the data file and listens on 127.0.0.1; port 0 picks a free one.
    bool start(quint16 port, QString *error);
    quint16 port() const { return m_port; }
    const Engine &engine() const { return m_engine; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    std::shared_ptr<Reply> respond(const QHttpServerRequest &request);
    std::shared_ptr<Reply> callReply(
        const QHttpServerRequest &request, const CallContext &context, const char *session) const;
    void trace(int status, const QString &function, const char *session = nullptr) const;
    bool authorized(const QHttpServerRequest &request) const;
    void send(QTcpSocket *socket, Reply &reply) const;

    ServerConfig m_config;
    Engine m_engine;
    SecuritySessions m_sessions;
    quint16 m_port = 0;
};

} // namespace sapsim
