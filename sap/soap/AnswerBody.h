// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <functional>

// The body of an HTTP answer while it arrives. What libcurl hands over waits
// here until the reader takes it; a reader that finds nothing waiting moves
// the transfer on (pull) until more came or the answer ended. So a parser
// reads the answer as from a file while only a small part of it is held.
namespace sap::soap {

class AnswerBody final : public QIODevice
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnswerBody)

public:
    // Moves the transfer on until it delivered something; false once it has ended.
    using Pull = std::function<bool()>;
    explicit AnswerBody(Pull pull);
    ~AnswerBody() override;

    // Empty and open, for the next answer.
    void restart();
    // The end of the answer, whether it was complete or broke off.
    void markEnded() { m_ended = true; }
    void deliver(const char *data, qsizetype size);
    // What was delivered and not read yet; dropped by discardWaiting().
    QByteArrayView waiting() const { return QByteArrayView(m_waiting).sliced(m_taken); }
    void discardWaiting() { m_taken = m_waiting.size(); }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    Pull m_pull;
    QByteArray m_waiting;
    qsizetype m_taken = 0; // bytes of m_waiting the reader has had
    bool m_ended = true;
};

} // namespace sap::soap
