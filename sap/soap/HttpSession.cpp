// SPDX-License-Identifier: MIT
#include "HttpSession.h"
#include "SoapTransport.h"

#include <curl/curl.h>

#include <array>
#include <atomic>
#include <mutex>

#include "sap/SapComponents.h"

namespace sap::soap {

namespace {

std::atomic<std::uint64_t> Requests { 0 };
std::mutex TimeoutsMutex;
Timeouts CurrentSettings;

// An answer larger than this is refused rather than grown without end.
constexpr qsizetype MaxAnswerSize = qsizetype(1) << 30;

// One connection and DNS cache for the process, so that the logon of the next
// remote operation finds the TCP (and TLS) connection of the previous one.
class SharedCache
{
public:
    static CURLSH *get()
    {
        static SharedCache cache;
        return cache.m_share;
    }

private:
    SharedCache()
    {
        m_share = curl_share_init();
        if (!m_share)
            return;
        curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &SharedCache::lock);
        curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &SharedCache::unlock);
        curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    }
    // Left alive at exit: a connection may still be registered with it then.

    static void lock(CURL *, curl_lock_data data, curl_lock_access, void *self)
    {
        static_cast<SharedCache *>(self)->m_locks[std::size_t(data) % Locks].lock();
    }
    static void unlock(CURL *, curl_lock_data data, void *self)
    {
        static_cast<SharedCache *>(self)->m_locks[std::size_t(data) % Locks].unlock();
    }

    static constexpr std::size_t Locks = 8;
    CURLSH *m_share = nullptr;
    std::array<std::mutex, Locks> m_locks;
};

void InitialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

std::uint64_t RequestCount()
{
    return Requests.load();
}

Timeouts SetTimeouts(Timeouts timeouts)
{
    std::lock_guard guard(TimeoutsMutex);
    const Timeouts previous = CurrentSettings;
    CurrentSettings = timeouts;
    return previous;
}

Timeouts CurrentTimeouts()
{
    std::lock_guard guard(TimeoutsMutex);
    return CurrentSettings;
}

struct HttpSession::Handle
{
    CURL *curl = nullptr;
    curl_slist *headers = nullptr;
    HttpAnswer answer;
    std::array<char, CURL_ERROR_SIZE> error {};

    ~Handle()
    {
        if (curl)
            curl_easy_cleanup(curl);
        curl_slist_free_all(headers);
    }

    static size_t write(char *data, size_t size, size_t count, void *self)
    {
        auto &body = static_cast<Handle *>(self)->answer.body;
        const size_t bytes = size * count;
        if (body.size() + qsizetype(bytes) > MaxAnswerSize)
            return 0; // libcurl ends the transfer with a write error
        body.append(data, qsizetype(bytes));
        return bytes;
    }

    static size_t header(char *data, size_t size, size_t count, void *self)
    {
        auto &answer = static_cast<Handle *>(self)->answer;
        const size_t bytes = size * count;
        const QByteArray line = QByteArray(data, qsizetype(bytes)).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (line.startsWith("HTTP/")) {
            // A new header block (after 100 Continue, say) starts over.
            answer.contentType.clear();
        } else if (colon > 0) {
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-type") {
                answer.contentType = value;
            } else if (name == "content-length") {
                bool ok = false;
                const qlonglong length = value.toLongLong(&ok);
                // Room for the whole answer at once: no copies while it grows.
                if (ok && length > 0 && length <= MaxAnswerSize)
                    answer.body.reserve(qsizetype(length));
            }
        }
        return bytes;
    }
};

HttpSession::HttpSession(const QUrl &endpoint, const std::string &user, const std::string &password)
    : m_handle(std::make_unique<Handle>())
    , m_endpoint(endpoint)
{
    InitialiseCurl();
    CURL *curl = curl_easy_init();
    if (!curl)
        throw SapError("libcurl could not create a handle");
    m_handle->curl = curl;
    const QByteArray url = endpoint.toString(QUrl::FullyEncoded).toUtf8();
    m_handle->headers = curl_slist_append(m_handle->headers, "Content-Type: text/xml; charset=UTF-8");
    m_handle->headers
        = curl_slist_append(m_handle->headers, "SOAPAction: \"urn:sap-com:document:sap:rfc:functions\"");
    m_handle->headers = curl_slist_append(m_handle->headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Kovalin SOAP-RFC");
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, m_handle->headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Handle::write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, m_handle.get());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Handle::header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, m_handle.get());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_handle->error.data());
    if (CURLSH *share = SharedCache::get())
        curl_easy_setopt(curl, CURLOPT_SHARE, share);
}

HttpSession::~HttpSession() = default;

HttpAnswer HttpSession::post(const QByteArray &body)
{
    CURL *curl = m_handle->curl;
    m_handle->answer = HttpAnswer();
    m_handle->error[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    const Timeouts timeouts = CurrentTimeouts();
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeouts.connect.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeouts.total.count()));
    ++Requests;
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);
    if (code != CURLE_OK) {
        // libcurl's texts name the host and the failure, never the credentials.
        std::string text = "SOAP request to " + m_endpoint.host().toStdString() + " failed: ";
        text += m_handle->error[0] ? m_handle->error.data() : curl_easy_strerror(code);
        m_handle->answer = HttpAnswer();
        throw SapError(text);
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &m_handle->answer.status);
    return std::exchange(m_handle->answer, HttpAnswer());
}

} // namespace sap::soap
