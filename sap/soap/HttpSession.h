// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QIODevice;

namespace sap::soap {
class RequestSource;
}

// One blocking libcurl handle: POSTs SOAP requests to one endpoint with
// HTTP Basic authentication, keeping its connection alive between requests
// and sending back the session cookies the system set (kept in memory per
// system, client and user for the life of the process).
// An answer is read while it arrives, so a large one is never held whole.
namespace sap::soap {

struct HttpAnswer
{
    long status = 0;
    QByteArray contentType;
    QByteArray redirect; // where a redirection points, not followed, without user info
};

class HttpSession final
{
public:
    // User and password are kept in one buffer, wiped when the session ends;
    // each request carries them in an Authorization header of its own.
    HttpSession(const QUrl &endpoint, const std::string &user, std::string_view password);
    ~HttpSession();
    HttpSession(const HttpSession &) = delete;
    HttpSession &operator=(const HttpSession &) = delete;

    // Sends one request and waits for the head of its answer, whatever its
    // status, within the time-outs in force at that moment (connecting, and
    // silence between bytes for the whole exchange, reading the body included).
    // An exchange still open is abandoned first. Throws sap::SapError when no
    // answer arrived (refused, dropped, TLS, time-out), sap::CallCancelled
    // when the user cancelled. A 401 drops the session cookies of this
    // system, client and user. While it waits, here and in body(), the
    // installed sap::Waiter is asked between short waits on the socket;
    // function names what is called. The body is read while it is sent, as
    // libcurl asks for it: it must stay until the exchange has ended (the
    // answer read, finish(), abandon(), end() or the next post()). A body
    // that fails while it is read ends the exchange with sap::SapError.
    HttpAnswer post(RequestSource &body, const QString &function = QString());
    // The same, for a body held whole (kept by the session for the exchange).
    HttpAnswer post(const QByteArray &body, const QString &function = QString());

    // The body of the answer to the last post(). Reading blocks until more of
    // it has arrived; it ends where the answer ends or breaks off.
    QIODevice &body();
    // Hands the body of the answer to the last post() to consume as it arrives,
    // piece by piece, never holding it, and ends the exchange. consume returns
    // false to refuse the answer: it is then cut off and receive() gives false.
    // Throws sap::SapError when the answer broke off (dropped, time-out, too
    // large), sap::CallCancelled when the user cancelled.
    using Consumer = std::function<bool(const char *data, qsizetype size)>;
    bool receive(const Consumer &consume);
    // Reads what is left of the body, dropping it, and ends the exchange.
    // Throws sap::SapError when the answer broke off (dropped, time-out, too
    // large), sap::CallCancelled when the user cancelled.
    void finish();
    // Ends the exchange where it stands: an answer still arriving is cut off
    // and its connection closed. Throws sap::SapError, as finish() does, when
    // the answer had broken off already, so that a cut answer is reported as such.
    void abandon();
    // Ends the exchange where it stands, without a word: for a caller that
    // leaves early (its request about to go), whatever state it is in.
    void end() noexcept;

    const QUrl &endpoint() const { return m_endpoint; }

private:
    [[noreturn]] void fail() const;

    struct Handle;
    std::unique_ptr<Handle> m_handle;
    QUrl m_endpoint;
};

} // namespace sap::soap
