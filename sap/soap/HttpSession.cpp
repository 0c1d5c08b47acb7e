// SPDX-License-Identifier: MIT
#include "HttpSession.h"

#include <QCoreApplication>

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <utility>

#include "AnswerBody.h"
#include "AnswerParser.h"
#include "Authorities.h"
#include "CurlMemory.h"
#include "Endpoint.h"
#include "RequestSource.h"
#include "SessionShare.h"
#include "SoapTransport.h"
#include "sap/Secrets.h"
#include "sap/SessionState.h"
#include "sap/TransportInterface.h"
#include "sap/Waiting.h"

namespace sap::soap {

namespace {

// What this process has put on the wire, read as differences around an
// action (the transport choice adds the RFC transport's count, which steps
// outliving their session go on bumping): the process's, not a session's.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the process's count
std::atomic<std::uint64_t> Requests { 0 };

// What a reader of the body may have waiting before libcurl is paused.
constexpr qsizetype MaxWaiting = qsizetype(1) << 20;

} // namespace

std::uint64_t RequestCount()
{
    return Requests.load();
}

// The session's, as the calls are: a test shortens them on a fresh session.
Timeouts SetTimeouts(Timeouts timeouts)
{
    return std::exchange(State().kept<Timeouts>(), timeouts);
}

Timeouts CurrentTimeouts()
{
    return State().kept<Timeouts>();
}

struct HttpSession::Handle
{
    CURL *curl = nullptr;
    CURLM *multi = nullptr; // drives the one transfer step by step, as the body is read
    curl_slist *headers = nullptr;
    // "user:password" in UTF-8, the one copy this session keeps: the Basic
    // header is built from it for each request and wiped when that ends, so
    // that no URL libcurl makes (a redirection's, say) ever holds them.
    std::string credentials;
    curl_slist *requestHeaders = nullptr; // headers plus this request's Authorization
    RequestSource *request = nullptr; // read by libcurl while the exchange runs
    std::string requestFailure; // why the request could not be read to its end
    std::optional<HeldRequest> held; // a body posted whole
    AnswerBody body { [this] { return pull(); } };
    HttpAnswer answer;
    qsizetype received = 0;
    bool running = false; // the easy handle is in the multi handle
    bool delivered = false;
    bool cancelled = false; // by the user, while waiting
    std::optional<WaitScope> wait; // while the exchange is open
    const HttpSession::Consumer *consume = nullptr; // takes the body in place of the waiting queue
    bool refused = false; // consume refused the answer
    bool paused = false; // the body waiting is as much as the reader may be ahead of
    std::string failure; // why the answer broke off; empty while it has not
    CURLcode result = CURLE_OK; // libcurl's code for the failure
    // The silence bound: bytes moved either way so far, when they last moved.
    std::chrono::seconds silence { 0 };
    curl_off_t moved = 0;
    std::chrono::steady_clock::time_point lastByte;
    bool silent = false; // the exchange was ended for its silence
    std::array<char, CURL_ERROR_SIZE> error {};

    ~Handle()
    {
        stop();
        if (multi)
            curl_multi_cleanup(multi);
        if (curl)
            curl_easy_cleanup(curl);
        curl_slist_free_all(headers);
        Wipe(credentials);
    }

    // The fixed headers and an Authorization header for one request.
    void attachAuthorization()
    {
        dropAuthorization();
        QByteArray plain = QByteArray::fromRawData(credentials.data(), qsizetype(credentials.size()));
        QByteArray encoded = plain.toBase64();
        static constexpr QByteArrayView Prefix = "Authorization: Basic ";
        QByteArray line;
        line.reserve(Prefix.size() + encoded.size() + 1);
        line.append(Prefix).append(encoded);
        WipeQt(encoded);
        requestHeaders = curl_slist_append(nullptr, line.constData());
        WipeQt(line);
        for (curl_slist *fixed = headers; fixed && requestHeaders; fixed = fixed->next) {
            if (curl_slist *longer = curl_slist_append(requestHeaders, fixed->data))
                requestHeaders = longer;
        }
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, requestHeaders);
    }

    // The Authorization header goes once the exchange has ended, wiped first.
    void dropAuthorization()
    {
        if (!requestHeaders)
            return;
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        for (curl_slist *entry = requestHeaders; entry; entry = entry->next)
            std::fill_n(entry->data, std::strlen(entry->data), '\0');
        curl_slist_free_all(requestHeaders);
        requestHeaders = nullptr;
        WipeStackBelow();
    }

    // Ends the transfer; one still running is cut off and its connection closed.
    void stop()
    {
        if (running) {
            curl_multi_remove_handle(multi, curl);
            running = false;
        }
        request = nullptr;
        dropAuthorization();
        wait.reset();
        body.markEnded();
    }

    // Moves the transfer on until it delivered some of the body or ended;
    // false once it has ended. Waits on its socket in between, never in an
    // event loop: no other handler runs meanwhile. Between short waits the
    // waiter may paint the window and take the user's Cancel.
    bool pull()
    {
        delivered = false;
        if (paused) {
            paused = false;
            // Delivers what libcurl kept back at once, then the transfer goes on.
            curl_easy_pause(curl, CURLPAUSE_CONT);
        }
        while (running) {
            int active = 0;
            const CURLMcode code = curl_multi_perform(multi, &active);
            if (code != CURLM_OK) {
                failure = curl_multi_strerror(code);
                stop();
                return false;
            }
            // The waiter's turn comes by the clock, whether bytes came or not:
            // an answer that floods in must not keep the window from painting.
            if (userCancelled()) {
                cancel();
                return false;
            }
            if (active == 0) {
                collect();
                return false;
            }
            if (delivered)
                return true;
            // libcurl shortens the wait to its own next deadline (the time-outs).
            const auto slice = CurrentWaiter() ? WaitSlice : std::chrono::milliseconds(1000);
            curl_multi_poll(multi, nullptr, 0, int(slice.count()), nullptr);
        }
        return false;
    }

    // Asks the waiter (at most once a WaitSlice); true once the user cancelled.
    bool userCancelled() { return cancelled || (wait && !wait->stillWaiting()); }

    void cancel()
    {
        cancelled = true;
        failure = "cancelled";
        result = CURLE_OK;
        stop();
    }

    void collect()
    {
        int left = 0;
        while (CURLMsg *message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl
                && message->data.result != CURLE_OK) {
                result = message->data.result;
                if (!requestFailure.empty())
                    failure = requestFailure;
                else
                    failure = error[0] ? error.data() : curl_easy_strerror(message->data.result);
            }
        }
        stop();
    }

    static size_t write(char *data, size_t size, size_t count, void *self)
    {
        auto &handle = *static_cast<Handle *>(self);
        const size_t bytes = size * count;
        // One step of libcurl may deliver for a long time (a compressed
        // answer inflating): the waiter is asked here too.
        if (handle.userCancelled()) {
            handle.cancelled = true;
            return 0; // libcurl ends the transfer with a write error
        }
        if (!handle.consume && handle.body.waiting().size() >= MaxWaiting) {
            // One step of libcurl can inflate a compressed answer a thousandfold:
            // it keeps this piece back until the reader pulls again.
            handle.paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        if (handle.received + qsizetype(bytes) > MaxAnswerBytes)
            return 0; // libcurl ends the transfer with a write error
        handle.received += qsizetype(bytes);
        handle.delivered = handle.delivered || bytes > 0;
        if (!handle.consume) {
            handle.body.deliver(data, qsizetype(bytes));
            return bytes;
        }
        // Inside libcurl: nothing may be thrown through it.
        try {
            if ((*handle.consume)(data, qsizetype(bytes)))
                return bytes;
        } catch (...) { }
        handle.refused = true;
        return 0;
    }

    // The request's next bytes, made as libcurl sends them. The waiter is
    // asked here too: a large request may go for a long time in one step.
    static size_t read(char *into, size_t size, size_t count, void *self)
    {
        auto &handle = *static_cast<Handle *>(self);
        if (handle.userCancelled()) {
            handle.cancelled = true;
            return CURL_READFUNC_ABORT;
        }
        if (!handle.request)
            return CURL_READFUNC_ABORT;
        // Inside libcurl: nothing may be thrown through it.
        try {
            return size_t(handle.request->read(into, qsizetype(size) * qsizetype(count)));
        } catch (const std::exception &failure) {
            handle.requestFailure = failure.what();
        } catch (...) {
            handle.requestFailure = "the request could not be written";
        }
        return CURL_READFUNC_ABORT;
    }

    // To send the request again (on a fresh connection in place of a reused
    // one that had been closed), libcurl asks for it from its start.
    static int seek(void *self, curl_off_t offset, int origin)
    {
        auto &handle = *static_cast<Handle *>(self);
        if (!handle.request || origin != SEEK_SET || offset < 0)
            return CURL_SEEKFUNC_CANTSEEK;
        try {
            handle.request->rewind();
            char skipped[4096];
            for (curl_off_t left = offset; left > 0;) {
                const qsizetype got = handle.request->read(
                    skipped, qsizetype(std::min<curl_off_t>(left, curl_off_t(sizeof skipped))));
                if (got <= 0)
                    return CURL_SEEKFUNC_FAIL;
                left -= got;
            }
        } catch (...) {
            return CURL_SEEKFUNC_FAIL;
        }
        return CURL_SEEKFUNC_OK;
    }

    // Called by libcurl about once a second even while nothing moves. Ends
    // the exchange once no byte has gone or come for the silence bound; until
    // the first byte of the request has gone the connect time-out applies.
    static int progress(void *self, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
    {
        auto &handle = *static_cast<Handle *>(self);
        const auto now = std::chrono::steady_clock::now();
        const curl_off_t moved = received + sent;
        if (moved == 0 || moved != handle.moved) {
            handle.moved = moved;
            handle.lastByte = now;
            return 0;
        }
        if (now - handle.lastByte < handle.silence)
            return 0;
        handle.silent = true;
        return 1; // libcurl ends the transfer with CURLE_ABORTED_BY_CALLBACK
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
        } else if (colon > 0
            && line.left(colon).trimmed().compare("content-type", Qt::CaseInsensitive) == 0) {
            answer.contentType = line.mid(colon + 1).trimmed();
        }
        return bytes;
    }
};

HttpSession::HttpSession(const QUrl &endpoint, const std::string &user, std::string_view password)
    : m_handle(std::make_unique<Handle>())
    , m_endpoint(endpoint)
{
    InitialiseCurl();
    CURL *curl = curl_easy_init();
    if (!curl)
        throw SapError(QCoreApplication::translate("sap", "libcurl 无法创建句柄").toStdString());
    m_handle->curl = curl;
    m_handle->multi = curl_multi_init();
    if (!m_handle->multi)
        throw SapError(QCoreApplication::translate("sap", "libcurl 无法创建句柄").toStdString());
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
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Handle::progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, m_handle.get());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Verified always: against the system's authorities and a company's ca.pem.
    TrustAuthorities(curl);
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Kovalin SOAP-RFC");
    // No CURLOPT_USERNAME / CURLOPT_PASSWORD: libcurl would keep them in the
    // URL it resolves a relative redirection against, and show them there.
    m_handle->credentials.reserve(user.size() + 1 + password.size());
    m_handle->credentials.append(user).append(1, ':').append(password);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, m_handle->headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &Handle::read);
    curl_easy_setopt(curl, CURLOPT_READDATA, m_handle.get());
    curl_easy_setopt(curl, CURLOPT_SEEKFUNCTION, &Handle::seek);
    curl_easy_setopt(curl, CURLOPT_SEEKDATA, m_handle.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Handle::write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, m_handle.get());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Handle::header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, m_handle.get());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_handle->error.data());
    // Connections and the system's session cookies, kept per system, client
    // and user so that the next logon finds the security session of the last.
    AttachSessionShare(curl, endpoint.toString(QUrl::FullyEncoded), user, password);
}

HttpSession::~HttpSession() = default;

void HttpSession::fail() const
{
    if (m_handle->cancelled)
        throw CallCancelled();
    const std::string host = m_endpoint.host().toStdString();
    if (m_handle->result == CURLE_ABORTED_BY_CALLBACK && m_handle->silent) {
        // Only the silence is bounded: the system may still be working on the call.
        throw SapError(QCoreApplication::translate(
            "sap", "%1 没有回答: %2 秒内什么也没有收到, 调用在这里放弃了; 它可能仍在系统上运行并提交其工作")
                           .arg(QString::fromStdString(host), QString::number(m_handle->silence.count()))
                           .toStdString());
    }
    if (m_handle->result == CURLE_OPERATION_TIMEDOUT)
        throw SapError(
            QCoreApplication::translate("sap", "%2 ms 内无法连接到 %1 (%3)")
                .arg(QString::fromStdString(host), QString::number(CurrentTimeouts().connect.count()),
                    QString::fromStdString(m_handle->failure))
                .toStdString());
    if (m_handle->result == CURLE_PEER_FAILED_VERIFICATION) {
        throw SapError(QCoreApplication::translate(
            "sap", "%1 的 TLS 证书不受信任 (%2); 公司的证书颁发机构以 PEM 格式放入 %3")
                           .arg(QString::fromStdString(host), QString::fromStdString(m_handle->failure),
                               CompanyAuthoritiesPath())
                           .toStdString());
    }
    // libcurl's texts name the host and the failure, never the credentials.
    throw SapError(QCoreApplication::translate("sap", "发往 %1 的 SOAP 请求失败: %2")
                       .arg(QString::fromStdString(host), QString::fromStdString(m_handle->failure))
                       .toStdString());
}

HttpAnswer HttpSession::post(RequestSource &body, const QString &function)
{
    Handle &handle = *m_handle;
    CURL *curl = handle.curl;
    handle.stop();
    handle.answer = HttpAnswer();
    handle.received = 0;
    handle.cancelled = false;
    handle.refused = false;
    handle.paused = false;
    handle.failure.clear();
    handle.requestFailure.clear();
    handle.result = CURLE_OK;
    handle.moved = 0;
    handle.lastByte = std::chrono::steady_clock::now();
    handle.silent = false;
    handle.error[0] = '\0';
    handle.body.restart();
    body.rewind();
    // Without CURLOPT_POSTFIELDS libcurl reads the body through read(); the
    // size goes as its Content-Length.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    const Timeouts timeouts = CurrentTimeouts();
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeouts.connect.count()));
    // No bound on the whole exchange, which would cut a long call that the
    // system goes on with; only on the time without a byte either way, kept
    // by progress(). (libcurl's low-speed limit averages over several seconds,
    // so it would let a short bound run over by that much.)
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 0L);
    handle.silence = std::max(timeouts.silence, std::chrono::seconds(1));
    handle.wait.emplace(
        (function.isEmpty() ? m_endpoint.host() : function + u" @ " + m_endpoint.host()).toStdU16String());
    if (!handle.wait->stillWaiting()) {
        // Cancelled before (a sticky cancel of the user's action): nothing is sent.
        handle.cancelled = true;
        handle.stop();
        fail();
    }
    handle.attachAuthorization();
    handle.request = &body;
    ++Requests;
    const CURLMcode added = curl_multi_add_handle(handle.multi, curl);
    if (added != CURLM_OK) {
        handle.failure = curl_multi_strerror(added);
        handle.stop();
        fail();
    }
    handle.running = true;
    // The head is in once the first bytes of the body have come, or the answer has ended.
    handle.pull();
    // The request has gone with its Authorization header: libcurl's frames below go too.
    WipeStackBelow();
    if (!handle.failure.empty())
        fail();
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &handle.answer.status);
    if (handle.answer.status == 401)
        DropSessionCookies(curl); // refused: whatever session the cookies held is no good
    const char *redirect = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect)
        handle.answer.redirect = WithoutUserInfo(QByteArray(redirect)).toUtf8();
    return handle.answer;
}

QIODevice &HttpSession::body()
{
    return m_handle->body;
}

bool HttpSession::receive(const Consumer &consume)
{
    Handle &handle = *m_handle;
    // What came with the head first, then the rest as libcurl delivers it.
    const QByteArrayView first = handle.body.waiting();
    bool accepted = first.isEmpty() || consume(first.data(), first.size());
    handle.body.discardWaiting();
    if (accepted) {
        handle.consume = &consume;
        while (handle.pull()) { }
        handle.consume = nullptr;
        accepted = !handle.refused;
    }
    handle.stop();
    if (!accepted)
        return false;
    if (!handle.failure.empty())
        fail();
    return true;
}

void HttpSession::finish()
{
    char sink[16384];
    while (m_handle->body.read(sink, sizeof sink) > 0) { }
    abandon();
}

HttpAnswer HttpSession::post(const QByteArray &body, const QString &function)
{
    m_handle->stop();
    return post(m_handle->held.emplace(body), function);
}

void HttpSession::end() noexcept
{
    m_handle->stop();
}

void HttpSession::abandon()
{
    m_handle->stop();
    if (!m_handle->failure.empty())
        fail();
}

} // namespace sap::soap
