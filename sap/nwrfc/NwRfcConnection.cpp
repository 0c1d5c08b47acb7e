// SPDX-License-Identifier: MIT
#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <atomic>

#include "NwRfcComponents.h"
#include "NwRfcStep.h"
#include "sap/TextConversion.h"

namespace sap::nwrfc {

namespace {

using namespace ::nwrfc;

// Overwrites the elements in place with zero values; the container keeps its length.
template <typename Container> void Wipe(Container &secret)
{
    std::fill(secret.begin(), secret.end(), typename Container::value_type());
}

// A SAProuter string "/H/router/S/3299/H/host" names the route and, last,
// the application server: SAPROUTER takes the route up to the last "/H/".
struct Route
{
    // Ends with "/H/", or is empty for a direct connection.
    QString router;
    QString host;
};

// "/H/router/S/3299/H/host" gives the router "/H/router/S/3299/H/" and the host "host". "/H/host"
// has its only "/H/" at position 0 and so gives no router. Text not starting with "/H/" is taken
// as the host unchanged.
Route SplitRoute(const QString &server)
{
    const QString text = server.trimmed();
    const qsizetype last = text.lastIndexOf(QStringLiteral("/H/"), -1, Qt::CaseInsensitive);
    if (!text.startsWith(QStringLiteral("/H/"), Qt::CaseInsensitive) || last < 0)
        return { QString(), text };
    const QString rest = text.mid(last + 3);
    // Cuts off whatever follows the host, so "host/S/3200" becomes "host".
    return { last > 0 ? text.left(last + 3) : QString(), rest.section(u'/', 0, 0) };
}

// What a logon sends, owned by the step that sends it.
struct LogonValues
{
    Text host;
    Text router;
    Text number;
    Text client;
    Text user;
    Text password;
    LogonValues() = default;
    LogonValues(const LogonValues &) = delete;
    LogonValues &operator=(const LogonValues &) = delete;
    ~LogonValues() { Wipe(password); }
};

RFC_CONNECTION_HANDLE OpenConnection(const Api &api, const LogonValues &values, RFC_ERROR_INFO *info)
{
    // SAP's library takes ISO language codes; the workbench logs on in English.
    static const Text Language = u"EN";
    std::vector<RFC_CONNECTION_PARAMETER> parameters {
        { KOVALIN_SAP_TEXT("ASHOST"), Uc(values.host) },
        { KOVALIN_SAP_TEXT("SYSNR"), Uc(values.number) },
        { KOVALIN_SAP_TEXT("CLIENT"), Uc(values.client) },
        { KOVALIN_SAP_TEXT("USER"), Uc(values.user) },
        { KOVALIN_SAP_TEXT("PASSWD"), Uc(values.password) },
        { KOVALIN_SAP_TEXT("LANG"), Uc(Language) },
    };
    if (!values.router.empty())
        parameters.push_back({ KOVALIN_SAP_TEXT("SAPROUTER"), Uc(values.router) });
    return api.RfcOpenConnection(parameters.data(), unsigned(parameters.size()), info);
}

std::atomic<std::uint64_t> &RoundTripCounter()
{
    // The process's round trips: bumped on the steps' threads, which may outlive a session.
    static std::atomic<std::uint64_t> count { 0 };
    return count;
}

} // namespace

std::uint64_t RoundTrips()
{
    return RoundTripCounter().load();
}

// Callers count before the library call, so failed attempts are included.
void CountRoundTrip()
{
    ++RoundTripCounter();
}

NwRfcConnection::NwRfcConnection(std::shared_ptr<const Library> library)
    : m_library(std::move(library))
{ }

NwRfcConnection::~NwRfcConnection()
{
    logoff();
    Wipe(m_password);
}

void NwRfcConnection::setPassword(const Text &password)
{
    Wipe(m_password);
    m_password = password;
    m_passwordTaken = false;
}

bool NwRfcConnection::logon(std::intptr_t, bool)
{
    logoff();
    m_failure.clear();
    m_closed.clear();
    if (m_systemNumber < 0 || m_systemNumber > 99) {
        m_failure
            = ToSap(QCoreApplication::translate("sap", "系统编号 %1 不在 00 到 99 之间").arg(m_systemNumber));
        return false;
    }
    if (m_passwordTaken) {
        // An empty password would count as a failed logon against the user.
        m_failure = ToSap(QCoreApplication::translate("sap", "密码已用于上次登录, 请重新设置密码"));
        return false;
    }
    const Route route = SplitRoute(FromSap(m_server));
    auto values = std::make_shared<LogonValues>();
    values->host = ToSap(route.host);
    values->router = ToSap(route.router);
    values->number = ToSap(QStringLiteral("%1").arg(m_systemNumber, 2, 10, QLatin1Char('0')));
    values->client = m_client;
    values->user = m_user;
    // The step's values keep the one copy the library is given: this one goes.
    values->password.swap(m_password);
    Wipe(m_password);
    m_passwordTaken = true;
    CountRoundTrip();
    // On a thread of its own under the progress window; a logon that comes
    // back after the user cancelled is closed there and then.
    std::shared_ptr<const Library> library = m_library;
    LibraryStep<RFC_CONNECTION_HANDLE> open(
        [values, library](RFC_ERROR_INFO *info) { return OpenConnection(library->api(), *values, info); },
        [library](const StepOutcome<RFC_CONNECTION_HANDLE> &late) {
            if (late.value)
                library->api().RfcCloseConnection(late.value, nullptr);
        });
    const auto outcome = open.run(u"RFC_PING @ " + values->host);
    if (!outcome) {
        m_failure = CancelledText();
        return false;
    }
    m_handle = outcome->value;
    if (!m_handle) {
        m_failure = ToSap(QString::fromStdString(Describe(outcome->info)));
        return false;
    }
    return true;
}

// Can be called repeatedly, since the handle is null afterwards. m_closed stays set, so handle()
// goes on giving the reason until the next logon.
void NwRfcConnection::logoff()
{
    if (m_handle && m_closed.empty()) {
        RFC_ERROR_INFO info {};
        api().RfcCloseConnection(m_handle, &info);
    }
    // A handle the system closed is not touched again, not even to close it.
    m_handle = nullptr;
}

Text NwRfcConnection::transport() const
{
    const Route route = SplitRoute(FromSap(m_server));
    return ToSap(QCoreApplication::translate("sap", "RFC %1%2 系统 %3 (NetWeaver RFC 库 %4)")
                     .arg(route.router, route.host)
                     .arg(m_systemNumber, 2, 10, QLatin1Char('0'))
                     .arg(QString::fromStdString(m_library->version())));
}

std::unique_ptr<ConnectionFunctions> NwRfcConnection::functions()
{
    return std::make_unique<NwRfcFunctions>(shared_from_this());
}

void NwRfcConnection::rememberDescribed(const Text &functionName, const DescribedInterface *) const
{
    ForgetDescribedFunctions(api(), &functionName);
}

Text NwRfcConnection::host() const
{
    return ToSap(SplitRoute(FromSap(m_server)).host);
}

std::function<void()> NwRfcConnection::canceller() const
{
    if (!api().RfcCancel || !m_handle)
        return {};
    return [library = m_library, handle = m_handle] { library->api().RfcCancel(handle, nullptr); };
}

RFC_CONNECTION_HANDLE NwRfcConnection::handle() const
{
    if (!m_closed.empty())
        throw SapError(QCoreApplication::translate("sap", "系统关闭了连接 (%1)")
                           .arg(QString::fromStdString(m_closed))
                           .toStdString());
    if (!m_handle)
        throw SapError(QCoreApplication::translate("sap", "连接尚未登录").toStdString());
    return m_handle;
}

void NwRfcConnection::markClosed(const std::string &why)
{
    // An empty m_closed means usable, so a missing reason needs a substitute text.
    m_closed = why.empty() ? std::string("closed") : why;
}

std::shared_ptr<Connection> NwRfcLogonControl::newConnection()
{
    return std::make_shared<NwRfcConnection>(m_library);
}

} // namespace sap::nwrfc
