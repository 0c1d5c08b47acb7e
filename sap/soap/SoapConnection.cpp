// SPDX-License-Identifier: MIT
#include <QCoreApplication>

#include <algorithm>

#include "Bootstrap.h"
#include "Endpoint.h"
#include "HttpSession.h"
#include "InterfaceCache.h"
#include "Invocation.h"
#include "SoapComponents.h"
#include "SoapTransport.h"
#include "sap/Secrets.h"

namespace sap::soap {

namespace { } // namespace

namespace {

// A session over the endpoint as user; the password goes over in UTF-8
// through one wiped buffer.
std::unique_ptr<HttpSession> OpenSession(const QUrl &endpoint, const std::string &user, const Text &password)
{
    QByteArray utf8 = QStringView(password.data(), qsizetype(password.size())).toUtf8();
    try {
        auto session = std::make_unique<HttpSession>(
            endpoint, user, std::string_view(utf8.constData(), std::size_t(utf8.size())));
        WipeQt(utf8);
        return session;
    } catch (...) {
        WipeQt(utf8);
        throw;
    }
}

} // namespace

SoapConnection::SoapConnection() = default;

SoapConnection::~SoapConnection()
{
    Wipe(m_password);
}

void SoapConnection::setPassword(const Text &password)
{
    Wipe(m_password);
    m_password = password;
    m_passwordTaken = false;
}

bool SoapConnection::logon(std::intptr_t, bool)
{
    m_session.reset();
    m_cacheKey.clear();
    m_failure.clear();
    m_transport.clear();
    if (m_passwordTaken) {
        // An empty password would count as a failed logon against the user.
        m_failure = QCoreApplication::translate("sap", "密码已用于上次登录, 请重新设置密码");
        return false;
    }
    try {
        const QUrl endpoint = SoapEndpoint(FromSap(m_server), m_systemNumber, FromSap(m_client));
        m_transport
            = QStringLiteral("SOAP-RFC ") + endpoint.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
        const std::string user = FromSap(m_user).toStdString();
        std::unique_ptr<HttpSession> session = OpenSession(endpoint, user, m_password);
        // The session keeps the one copy it sends from: this one goes.
        Wipe(m_password);
        m_passwordTaken = true;

        const auto ping = BootstrapInterface(QStringLiteral("RFC_PING"));
        FunctionData data = MakeFunctionData(*ping);
        const CallOutcome outcome = Invoke(*session, *ping, data);
        if (!outcome.succeeded) {
            m_failure = RefusalText(QStringLiteral("RFC_PING"), outcome);
            return false;
        }
        m_session = std::move(session);
        // One system and client, whoever logs on: interfaces are the system's.
        m_cacheKey = endpoint.toString();
        return true;
    } catch (const std::exception &error) {
        // Unreachable, TLS, time-out, no address, no service: simply not logged on.
        m_failure = QString::fromUtf8(error.what());
        return false;
    }
}

void SoapConnection::logoff()
{
    // The password and the other logon values stay, so logon() can be called again.
    m_session.reset();
}

HttpSession &SoapConnection::session()
{
    if (!m_session)
        throw SapError(QCoreApplication::translate("sap", "连接尚未登录").toStdString());
    return *m_session;
}

std::unique_ptr<ConnectionFunctions> SoapConnection::functions()
{
    return std::make_unique<SoapFunctions>(shared_from_this());
}

void SoapConnection::rememberDescribed(const Text &functionName, const DescribedInterface *described) const
{
    RememberInterface(m_cacheKey, FromSap(functionName), described ? FunctionInfoOf(*described) : nullptr);
}

std::shared_ptr<Connection> SoapLogonControl::newConnection()
{
    return std::make_shared<SoapConnection>();
}

void SoapFactory::forgetMetadata()
{
    ForgetCachedInterfaces();
}

std::uint64_t SoapFactory::requestCount() const
{
    return RequestCount();
}

std::unique_ptr<ComponentFactory> CreateSoapFactory()
{
    return std::make_unique<SoapFactory>();
}

void ForgetMetadata()
{
    ForgetCachedInterfaces();
}

} // namespace sap::soap
