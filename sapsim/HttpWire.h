// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>

#include <memory>

#include "sapsim/Soap.h"

class QTcpSocket;

namespace sapsim {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// The status line and headers of an answer; `length` < 0 means chunked.
QByteArray responseHead(
    int status, const QByteArray &contentType, qint64 length, const HeaderList &headers, bool close);
QByteArray htmlPage(int status, const QString &title, const QString &text);
QByteArray chunk(const QByteArray &data);

// Writes a streamed answer as HTTP chunks, producing more whenever the socket
// has sent most of what it holds. Owned by the socket.
class ChunkedSender final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChunkedSender)

public:
    ChunkedSender(QTcpSocket *socket, std::unique_ptr<ResponseWriter> writer, bool close);

private:
    void pump();

    QTcpSocket *m_socket;
    std::unique_ptr<ResponseWriter> m_writer;
    bool m_close;
};

// A TCP server that answers "Expect: 100-continue" itself (the HTTP server
// module of Qt 6.4 does not), so that clients such as libcurl send large
// bodies without waiting for their time-out.
class ContinueTcpServer final : public QTcpServer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContinueTcpServer)

public:
    using QTcpServer::QTcpServer;
    static void answered(QTcpSocket *socket); // the next request may expect again

protected:
    void incomingConnection(qintptr descriptor) override;
};

} // namespace sapsim
