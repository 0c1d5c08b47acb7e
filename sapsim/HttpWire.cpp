// SPDX-License-Identifier: MIT
#include "sapsim/HttpWire.h"

#include <QTcpSocket>

namespace sapsim {

namespace {

constexpr qint64 SocketBacklog = qint64 { 1024 } * 1024;
constexpr char ContinueSent[] = "sapsimContinueSent";

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

void offerContinue(QTcpSocket *socket)
{
    if (socket->property(ContinueSent).toBool())
        return;
    // Peeking leaves the bytes in the socket for the HTTP server, which still has to read the
    // whole request. An incomplete head is simply looked at again on the next readyRead.
    const QByteArray seen = socket->peek(socket->bytesAvailable());
    const qsizetype headEnd = seen.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QByteArray head = seen.left(headEnd).toLower();
    if (!head.contains("\r\nexpect: 100-continue"))
        return;
    qint64 length = 0;
    const qsizetype at = head.indexOf("\r\ncontent-length:");
    // The 17 skips the line break and the header name with its colon. If this is the last header,
    // no line break follows, the count turns negative and mid takes the rest.
    if (at >= 0)
        length = head.mid(at + 17, head.indexOf("\r\n", at + 2) - at - 17).trimmed().toLongLong();
    // The 4 is the blank line after the head. Once the whole body is there, nobody waits for the
    // reply; a missing Content-Length counts as 0 and ends here too.
    if (seen.size() - headEnd - 4 >= length)
        return;
    socket->setProperty(ContinueSent, true);
    socket->write("HTTP/1.1 100 Continue\r\n\r\n");
}

} // namespace

QByteArray responseHead(
    int status, const QByteArray &contentType, qint64 length, const HeaderList &headers, bool close)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    if (length >= 0)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    else
        head += "Transfer-Encoding: chunked\r\n";
    for (const auto &[name, value] : headers)
        head += name + ": " + value + "\r\n";
    head += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    head += "Server: SAP NetWeaver Application Server (simulated)\r\n\r\n";
    return head;
}

QByteArray htmlPage(int status, const QString &title, const QString &text)
{
    return QStringLiteral("<html><head><title>%1 %2</title></head><body><h1>%2</h1><p>%3</p></body></html>")
        .arg(status)
        .arg(title.toHtmlEscaped(), text.toHtmlEscaped())
        .toUtf8();
}

// The size is in hexadecimal, so 26 bytes are announced as 1a. Empty data gives nothing, because a
// chunk of size zero would end the body.
QByteArray chunk(const QByteArray &data)
{
    if (data.isEmpty())
        return QByteArray();
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

ChunkedSender::ChunkedSender(QTcpSocket *socket, std::unique_ptr<ResponseWriter> writer, bool close)
    : QObject(socket)
    , m_socket(socket)
    , m_writer(std::move(writer))
    , m_close(close)
{
    connect(socket, &QTcpSocket::bytesWritten, this, &ChunkedSender::pump);
    pump();
}

void ChunkedSender::pump()
{
    while (m_writer && m_socket->bytesToWrite() < SocketBacklog) {
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            m_writer.reset(); // the client has gone: stop generating
            deleteLater();
            return;
        }
        m_socket->write(chunk(m_writer->next()));
        if (m_writer->atEnd()) {
            m_socket->write("0\r\n\r\n");
            // Dropping the writer ends the loop and turns later bytesWritten signals into no-ops
            // until the deferred deletion happens.
            m_writer.reset();
            if (m_close)
                m_socket->disconnectFromHost();
            deleteLater();
        }
    }
}

void ContinueTcpServer::answered(QTcpSocket *socket)
{
    socket->setProperty(ContinueSent, false);
}

void ContinueTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Connected before the HTTP server's own handler, so this sees the head first.
    connect(socket, &QTcpSocket::readyRead, socket, [socket] { offerContinue(socket); });
    addPendingConnection(socket);
}

} // namespace sapsim
