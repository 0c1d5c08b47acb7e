// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <functional>
#include <optional>

// A loopback HTTP peer for the transport's tests, header only (for tests that
// link Qt Network). It answers each request it receives with a scripted reply
// from a thread of its own: the transport blocks the test's thread while it waits.

struct Reply
{
    QList<QByteArray> pieces; // written one after another
    bool close = false; // the connection goes after the reply
    // Written after the pieces for as long as it gives more: a body too large
    // to hold is made while it is sent.
    std::function<QByteArray()> stream = {};
};

class ScriptedServer final : public QThread
{
public:
    // The reply to a request, given its head and body; nullopt ends the server.
    using Script = std::function<std::optional<Reply>(const QByteArray &request)>;

    // Answers with the replies in order, then ends.
    explicit ScriptedServer(QList<Reply> replies)
        : m_limit(replies.size())
    {
        m_script = [replies = std::move(replies), next = qsizetype(0)](const QByteArray &) mutable {
            return next < replies.size() ? std::optional<Reply>(replies[next++]) : std::nullopt;
        };
    }
    // Answers every request with script, until it ends or stop().
    explicit ScriptedServer(Script script)
        : m_script(std::move(script))
    { }
    ~ScriptedServer() override
    {
        stop();
        wait();
    }

    quint16 start()
    {
        QThread::start();
        m_ready.acquire();
        return m_port;
    }
    // Ends after the reply being written; no further request is read.
    void stop() { m_stop = true; }
    // After the thread has ended.
    int connections() const { return m_connections; }
    int answered() const { return m_answered; }

protected:
    void run() override
    {
        QTcpServer server;
        if (server.listen(QHostAddress::LocalHost, 0))
            m_port = server.serverPort();
        m_ready.release();
        QTcpSocket *socket = nullptr;
        QByteArray request;
        while ((m_limit < 0 || m_answered < m_limit) && readRequest(server, socket, request)) {
            const std::optional<Reply> reply = m_script(request);
            if (!reply)
                break;
            for (const QByteArray &piece : reply->pieces)
                write(*socket, piece);
            if (reply->stream) {
                for (QByteArray piece = reply->stream();
                     !piece.isEmpty() && !m_stop && socket->state() == QAbstractSocket::ConnectedState;
                     piece = reply->stream())
                    write(*socket, piece);
            }
            ++m_answered;
            if (reply->close) {
                socket->disconnectFromHost();
                if (socket->state() != QAbstractSocket::UnconnectedState)
                    socket->waitForDisconnected(10000);
            }
        }
        delete socket;
    }

private:
    // Written before the next piece is made, so that a streamed body is held once only.
    void write(QTcpSocket &socket, const QByteArray &piece)
    {
        socket.write(piece);
        while (socket.bytesToWrite() > 0 && socket.state() == QAbstractSocket::ConnectedState && !m_stop)
            socket.waitForBytesWritten(100);
    }

    // Waits for one whole request, on the connection in use or on a new one.
    bool readRequest(QTcpServer &server, QTcpSocket *&socket, QByteArray &request)
    {
        request.clear();
        QElapsedTimer timer;
        timer.start();
        // Replies in order wait 10 s for each request; a script waits until stop().
        while ((m_limit < 0 || timer.elapsed() < 10000) && !m_stop) {
            if (socket && (socket->bytesAvailable() > 0 || socket->waitForReadyRead(2))) {
                request += socket->readAll();
                const qsizetype head = request.indexOf("\r\n\r\n");
                if (head >= 0 && request.size() >= head + 4 + contentLength(request.left(head)))
                    return true;
            } else if (server.hasPendingConnections() || server.waitForNewConnection(2)) {
                // (A connection may have been taken in already, while the last was read.)
                delete socket;
                socket = server.nextPendingConnection();
                socket->setParent(nullptr);
                // A reply goes in several writes: without this the second one
                // waits for the client's delayed acknowledgement (40 ms).
                socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                request.clear();
                ++m_connections;
            }
        }
        return false;
    }

    static qsizetype contentLength(const QByteArray &head)
    {
        for (const QByteArray &line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                return line.mid(15).trimmed().toLongLong();
        }
        return 0;
    }

    Script m_script;
    QSemaphore m_ready;
    qsizetype m_limit = -1; // replies to give at most, -1 without end
    std::atomic<bool> m_stop { false };
    quint16 m_port = 0;
    int m_connections = 0;
    int m_answered = 0;
};
