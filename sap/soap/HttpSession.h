// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QUrl>

#include <memory>
#include <string>

// One blocking libcurl easy handle: POSTs SOAP requests to one endpoint with
// HTTP Basic authentication, keeping its connection alive between requests.
namespace sap::soap {

struct HttpAnswer
{
    long status = 0;
    QByteArray contentType;
    QByteArray body;
};

class HttpSession final
{
public:
    // The password is handed to libcurl and not kept here.
    HttpSession(const QUrl &endpoint, const std::string &user, const std::string &password);
    ~HttpSession();
    HttpSession(const HttpSession &) = delete;
    HttpSession &operator=(const HttpSession &) = delete;

    // Sends one request and waits for the whole answer, whatever its status,
    // within the time-outs in force at that moment.
    // Throws sap::SapError when no answer arrived (refused, dropped, TLS, time-out).
    HttpAnswer post(const QByteArray &body);

    const QUrl &endpoint() const { return m_endpoint; }

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    QUrl m_endpoint;
};

} // namespace sap::soap
