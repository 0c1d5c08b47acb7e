// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>

#include <curl/curl.h>

#include "support/ScriptedServer.h"

// A loopback SOAP server that answers at no cost of its own: each request is
// passed to the real server once (the simulator), and its answer is stored
// and replayed for every later request with the same envelope. So what a run
// against it measures is the workbench's side alone.
class CannedServer
{
public:
    CannedServer(QByteArray upstream, QByteArray user, QByteArray password)
        : m_upstream(std::move(upstream))
        , m_user(std::move(user))
        , m_password(std::move(password))
        , m_server([this](const QByteArray &request) { return answer(request); })
    { }

    quint16 start() { return m_server.start(); }

    // The largest answer body stored: the big table's.
    QByteArray largestAnswer() const
    {
        QMutexLocker lock(&m_mutex);
        QByteArray largest;
        for (const Stored &stored : m_answers)
            if (stored.body.size() > largest.size())
                largest = stored.body;
        return largest;
    }

private:
    struct Stored
    {
        QByteArray head;
        QByteArray body;
    };

    std::optional<Reply> answer(const QByteArray &request)
    {
        const QByteArray envelope = request.mid(request.indexOf("\r\n\r\n") + 4);
        QMutexLocker lock(&m_mutex);
        auto found = m_answers.find(envelope);
        if (found == m_answers.end())
            found = m_answers.insert(envelope, fetch(envelope));
        const Stored stored = *found;
        lock.unlock();
        // Written in slices of the stored bytes, so that the socket's buffer
        // never holds a copy of the whole answer.
        Reply reply { { stored.head } };
        reply.stream = [body = stored.body, at = qsizetype(0)]() mutable {
            constexpr qsizetype Piece = qsizetype { 256 } * 1024;
            const qsizetype count = std::min(Piece, body.size() - at);
            const QByteArray piece = QByteArray::fromRawData(body.constData() + at, count);
            at += count;
            return piece;
        };
        return reply;
    }

    static size_t collect(char *data, size_t size, size_t count, void *target)
    {
        static_cast<QByteArray *>(target)->append(data, qsizetype(size) * qsizetype(count));
        return size * count;
    }

    Stored fetch(const QByteArray &envelope) const
    {
        CURL *curl = curl_easy_init();
        curl_slist *headers = curl_slist_append(nullptr, "Content-Type: text/xml; charset=UTF-8");
        QByteArray body;
        curl_easy_setopt(curl, CURLOPT_URL, m_upstream.constData());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, envelope.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(envelope.size()));
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERNAME, m_user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_password.constData());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CannedServer::collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        long status = 0;
        if (curl_easy_perform(curl) == CURLE_OK)
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        const QByteArray head = "HTTP/1.1 " + QByteArray::number(status ? status : 502)
            + " Canned\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n";
        return { head, body };
    }

    QByteArray m_upstream;
    QByteArray m_user;
    QByteArray m_password;
    mutable QMutex m_mutex;
    QHash<QByteArray, Stored> m_answers;
    ScriptedServer m_server; // last: its thread ends before the answers go
};
