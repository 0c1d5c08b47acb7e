// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace sap::soap {

// The body of a request, made piece by piece while it is sent, so that it is
// never held whole. Its length is known before the first byte goes (it is
// sent with a Content-Length, as a body held whole would be), and it can
// start over from its first byte (libcurl sends it again on a fresh
// connection when the one it reused had been closed).
class RequestSource
{
public:
    virtual ~RequestSource() = default;
    virtual qsizetype size() const = 0;
    // Up to room next bytes into `into`; 0 once all of them have been read.
    virtual qsizetype read(char *into, qsizetype room) = 0;
    virtual void rewind() = 0;
};

// A body held whole, read from where it stands (its bytes shared, not copied).
class HeldRequest final : public RequestSource
{
public:
    explicit HeldRequest(QByteArray bytes)
        : m_bytes(std::move(bytes))
    { }
    qsizetype size() const override { return m_bytes.size(); }
    qsizetype read(char *into, qsizetype room) override
    {
        const qsizetype count = std::min(room, m_bytes.size() - m_at);
        std::memcpy(into, m_bytes.constData() + m_at, std::size_t(count));
        m_at += count;
        return count;
    }
    void rewind() override { m_at = 0; }

private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

} // namespace sap::soap
