// SPDX-License-Identifier: MIT
#include "TransportChoice.h"

#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <vector>

#include "TextConversion.h"
#include "nwrfc/NwRfcComponents.h"
#include "nwrfc/NwRfcReport.h"
#include "soap/SoapComponents.h"
#include "soap/SoapTransport.h"

namespace sap {

namespace {

// Holds the values until logon() knows the server, then hands them to a
// connection of the chosen transport and stands for it from then on.
class ChoosingConnection final : public ConnectionValues
{
public:
    void setPassword(const Text &password) override
    {
        std::fill(m_password.begin(), m_password.end(), u'\0');
        m_password = password;
    }
    ~ChoosingConnection() override { std::fill(m_password.begin(), m_password.end(), u'\0'); }

    bool logon(std::intptr_t windowHandle, bool silent) override
    {
        if (m_active)
            m_active->logoff();
        m_active.reset();
        m_failure.clear();
        const nwrfc::LoadOutcome rfc = IsHttpAddress(m_server) ? nwrfc::LoadOutcome() : nwrfc::Loaded();
        if (ChooseTransport(m_server, rfc.library != nullptr) == TransportKind::NwRfc) {
            m_active = std::make_shared<nwrfc::NwRfcConnection>(rfc.library);
        } else if (IsRouterString(m_server)) {
            m_failure
                = ToSap(QCoreApplication::translate("sap", "SAProuter 字符串需要 SAP 的 NetWeaver RFC 库: ")
                    + nwrfc::ReportForUser(rfc.report));
            return false;
        } else {
            m_active = std::make_shared<soap::SoapConnection>();
            m_note = IsHttpAddress(m_server) ? QString() : nwrfc::ReportForUser(rfc.report);
        }
        applyValuesTo(*m_active);
        m_active->setPassword(m_password);
        return m_active->logon(windowHandle, silent);
    }
    void logoff() override
    {
        if (m_active)
            m_active->logoff();
    }
    Text lastFailure() const override { return m_active ? m_active->lastFailure() : m_failure; }
    Text transport() const override
    {
        if (!m_active)
            return {};
        // A host name went over SOAP-RFC because the library is not there: say so.
        Text text = m_active->transport();
        if (!m_note.isEmpty() && std::dynamic_pointer_cast<soap::SoapConnection>(m_active))
            text += u"; " + m_note.toStdU16String();
        return text;
    }

    std::shared_ptr<Connection> active() const { return m_active; }

private:
    Text m_password;
    std::shared_ptr<Connection> m_active;
    Text m_failure;
    QString m_note;
};

class ChoosingLogonControl final : public LogonControl
{
public:
    std::shared_ptr<Connection> newConnection() override { return std::make_shared<ChoosingConnection>(); }
    void setEnabled(bool) override { }
};

// Makes the functions control of whichever transport the connection chose.
class ChoosingFunctionsControl final : public FunctionsControl
{
public:
    void setConnection(std::shared_ptr<Connection> connection) override
    {
        m_connection = std::move(connection);
    }

    Function &add(const Text &functionName) override
    {
        std::shared_ptr<Connection> inner = m_connection;
        if (auto choosing = std::dynamic_pointer_cast<ChoosingConnection>(m_connection))
            inner = choosing->active();
        if (!inner)
            throw SapError(QCoreApplication::translate("sap", "函数控件没有已登录的连接").toStdString());
        std::unique_ptr<FunctionsControl> control;
        if (std::dynamic_pointer_cast<nwrfc::NwRfcConnection>(inner))
            control = std::make_unique<nwrfc::NwRfcFunctionsControl>();
        else
            control = std::make_unique<soap::SoapFunctionsControl>();
        control->setConnection(inner);
        Function &function = control->add(functionName);
        m_controls.push_back(std::move(control)); // the function lives as long as its control
        return function;
    }

private:
    std::shared_ptr<Connection> m_connection;
    std::vector<std::unique_ptr<FunctionsControl>> m_controls;
};

class ChoosingFactory final : public ComponentFactory
{
public:
    std::unique_ptr<LogonControl> createLogonControl() override
    {
        return std::make_unique<ChoosingLogonControl>();
    }
    std::unique_ptr<FunctionsControl> createFunctionsControl() override
    {
        return std::make_unique<ChoosingFunctionsControl>();
    }
    void forgetMetadata() override
    {
        m_soap->forgetMetadata();
        const nwrfc::LoadOutcome rfc = nwrfc::Loaded();
        if (rfc.library)
            nwrfc::ForgetDescribedFunctions(rfc.library->api());
    }
    void rememberDescribed(
        const Connection &connection, const Text &functionName, const DescribedInterface *described) override
    {
        const auto *choosing = dynamic_cast<const ChoosingConnection *>(&connection);
        const std::shared_ptr<Connection> active = choosing ? choosing->active() : nullptr;
        if (!active)
            return;
        if (!std::dynamic_pointer_cast<nwrfc::NwRfcConnection>(active)) {
            m_soap->rememberDescribed(*active, functionName, described);
            return;
        }
        // The library reads descriptions itself: it only forgets the one it had.
        const nwrfc::LoadOutcome rfc = nwrfc::Loaded();
        if (rfc.library)
            nwrfc::ForgetDescribedFunctions(rfc.library->api(), &functionName);
    }
    std::uint64_t requestCount() const override { return m_soap->requestCount() + nwrfc::RoundTrips(); }

private:
    std::unique_ptr<ComponentFactory> m_soap = soap::CreateSoapFactory();
};

} // namespace

bool IsHttpAddress(const Text &server)
{
    const QString text = FromSap(server).trimmed();
    return text.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
        || text.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

bool IsRouterString(const Text &server)
{
    return FromSap(server).trimmed().startsWith(QStringLiteral("/H/"), Qt::CaseInsensitive);
}

TransportKind ChooseTransport(const Text &server, bool rfcLibraryLoaded)
{
    if (IsHttpAddress(server) || !rfcLibraryLoaded)
        return TransportKind::SoapRfc;
    return TransportKind::NwRfc;
}

std::unique_ptr<ComponentFactory> CreateChoosingFactory()
{
    return std::make_unique<ChoosingFactory>();
}

Text RfcLibraryReport()
{
    return nwrfc::ReportForUser(nwrfc::Loaded().report).toStdU16String();
}

} // namespace sap
