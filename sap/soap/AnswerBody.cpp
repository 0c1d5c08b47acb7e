// SPDX-License-Identifier: MIT
#include "AnswerBody.h"

#include <algorithm>
#include <cstring>

namespace sap::soap {

AnswerBody::AnswerBody(Pull pull)
    : m_pull(std::move(pull))
{ }

AnswerBody::~AnswerBody() = default;

void AnswerBody::restart()
{
    close();
    m_waiting.resize(0); // keeps its capacity for the next answer
    m_taken = 0;
    m_ended = false;
    // Unbuffered: QIODevice's own buffer would only copy the bytes once more.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void AnswerBody::deliver(const char *data, qsizetype size)
{
    if (m_taken == m_waiting.size()) {
        m_waiting.resize(0);
        m_taken = 0;
    }
    m_waiting.append(data, size);
}

qint64 AnswerBody::bytesAvailable() const
{
    return (m_waiting.size() - m_taken) + QIODevice::bytesAvailable();
}

bool AnswerBody::atEnd() const
{
    return m_ended && m_taken == m_waiting.size();
}

qint64 AnswerBody::readData(char *data, qint64 maxSize)
{
    // Fills the reader's buffer as a file would, short only at the end: a
    // reader may take a short read for the end (QXmlStreamReader does while it
    // still looks for the encoding). It pulls only once all delivered bytes
    // are read, so what waits is at most what libcurl reads in one step (up to
    // a hundred 16 KiB reads, however large the answer).
    qint64 copied = 0;
    while (copied < maxSize) {
        if (m_taken == m_waiting.size()) {
            if (m_ended)
                break;
            m_waiting.resize(0);
            m_taken = 0;
            if (!m_pull())
                m_ended = true;
            continue;
        }
        const qsizetype count = std::min(qsizetype(maxSize - copied), m_waiting.size() - m_taken);
        std::memcpy(data + copied, m_waiting.constData() + m_taken, std::size_t(count));
        m_taken += count;
        copied += count;
    }
    return copied;
}

qint64 AnswerBody::writeData(const char *, qint64)
{
    return -1;
}

} // namespace sap::soap
