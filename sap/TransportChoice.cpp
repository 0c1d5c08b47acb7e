// SPDX-License-Identifier: MIT
#include "TransportChoice.h"

#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <vector>

#include "Secrets.h"
#include "TextConversion.h"
#include "nwrfc/NwRfcComponents.h"
#include "nwrfc/NwRfcReport.h"
#include "nwrfc/NwRfcStep.h"
#include "soap/SoapComponents.h"
#include "soap/SoapTransport.h"

namespace sap {

namespace {

// Holds the values until logon() knows the server, then hands them to a
// connection of the chosen transport and stands for it from then on.
class ChoosingConnection final : public ConnectionValues,
                                 public std::enable_shared_from_this<ChoosingConnection>
{
public:
    explicit ChoosingConnection(std::shared_ptr<ComponentFactory> sapGui)
        : m_sapGui(std::move(sapGui))
    { }
    void setPassword(const Text &password) override
    {
        Wipe(m_password);
        m_password = password;
    }
    ~ChoosingConnection() override { Wipe(m_password); }

    bool logon(std::intptr_t windowHandle, bool silent) override
    {
        if (m_active)
            m_active->logoff();
        m_active.reset();
        m_sapGuiLogon.reset();
        m_failure.clear();
        m_note.clear();
        m_controlsNote.clear();
        if (!choose())
            return false;
        applyValuesTo(*m_active);
        // Handed over: the chosen connection keeps the one copy from now on
        // (and needs it set again for another logon).
        m_active->setPassword(m_password);
        Wipe(m_password);
        if (m_sapGuiLogon)
            m_sapGuiLogon->setEnabled(false); // after the connection's values, as SAP GUI wants it
        return m_active->logon(windowHandle, silent);
    }
    void logoff() override
    {
        if (m_active)
            m_active->logoff();
    }
    Text lastFailure() const override
    {
        Text failure = m_active ? m_active->lastFailure() : m_failure;
        // Why SAP GUI's controls were not taken comes first: it is what to change.
        if (!m_controlsNote.empty())
            failure = m_controlsNote + (failure.empty() ? Text() : u"\n" + failure);
        return failure;
    }
    Text transport() const override
    {
        if (!m_active)
            return {};
        // A host went another way because SAP GUI's controls or the library
        // are not there: say so.
        Text text = m_active->transport();
        if (!m_controlsNote.empty())
            text += u"; " + m_controlsNote;
        if (!m_note.isEmpty()) // only where a host went to SOAP-RFC
            text += u"; " + m_note.toStdU16String();
        return text;
    }
    std::unique_ptr<ConnectionFunctions> functions() override;
    void rememberDescribed(const Text &functionName, const DescribedInterface *described) const override
    {
        if (m_active)
            m_active->rememberDescribed(functionName, described);
    }

    // The functions of the transport the last logon chose, over its
    // connection. Throws sap::SapError when no logon chose one.
    std::unique_ptr<ConnectionFunctions> chosenFunctions() const;

private:
    // Makes the connection of the transport the server asks for; false (with
    // the reason) when there is none.
    bool choose()
    {
        if (m_sapGui && ChooseTransport(m_server, false, true) == TransportKind::SapGui && openSapGui())
            return true;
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
        return true;
    }

    // SAP GUI's Logon control and its connection; false, with the reason
    // kept for the logon's failure and transport, when they cannot be made.
    bool openSapGui()
    {
        try {
            auto control = m_sapGui->createLogonControl();
            m_active = control->newConnection();
            m_sapGuiLogon = std::move(control);
            return true;
        } catch (const ControlsNeed32Bit &) {
            m_controlsNote = ControlsNeed32BitText().toStdU16String();
        } catch (const SapError &error) {
            m_controlsNote = ToSap(QCoreApplication::translate("sap", "SAP GUI 的控件 (COM) 无法使用: %1")
                                       .arg(QString::fromUtf8(error.what())));
        }
        m_active.reset();
        return false;
    }

    std::shared_ptr<ComponentFactory> m_sapGui;
    Text m_password;
    std::unique_ptr<LogonControl> m_sapGuiLogon;
    std::shared_ptr<Connection> m_active;
    Text m_failure;
    QString m_note;
    Text m_controlsNote;
};

class ChoosingLogonControl final : public LogonControl
{
public:
    explicit ChoosingLogonControl(std::shared_ptr<ComponentFactory> sapGui)
        : m_sapGui(std::move(sapGui))
    { }
    std::shared_ptr<Connection> newConnection() override
    {
        return std::make_shared<ChoosingConnection>(m_sapGui);
    }
    void setEnabled(bool) override { }

private:
    std::shared_ptr<ComponentFactory> m_sapGui;
};

// A functions control of SAP GUI's, given the chosen connection, as the
// connection's functions.
class SapGuiFunctions final : public ConnectionFunctions
{
public:
    SapGuiFunctions(ComponentFactory &sapGui, std::shared_ptr<Connection> connection)
        : m_control(sapGui.createFunctionsControl())
    {
        m_control->setConnection(std::move(connection));
    }
    Function &add(const Text &functionName) override { return m_control->add(functionName); }

private:
    std::unique_ptr<FunctionsControl> m_control;
};

// The functions of whichever transport the connection chose at the moment
// each is added: a later logon may choose another.
class ChoosingFunctions final : public ConnectionFunctions
{
public:
    explicit ChoosingFunctions(std::shared_ptr<const ChoosingConnection> connection)
        : m_connection(std::move(connection))
    { }
    Function &add(const Text &functionName) override
    {
        auto functions = m_connection->chosenFunctions();
        Function &function = functions->add(functionName);
        m_functions.push_back(std::move(functions)); // the function lives as long as they do
        return function;
    }

private:
    std::shared_ptr<const ChoosingConnection> m_connection;
    std::vector<std::unique_ptr<ConnectionFunctions>> m_functions;
};

std::unique_ptr<ConnectionFunctions> ChoosingConnection::functions()
{
    return std::make_unique<ChoosingFunctions>(shared_from_this());
}

std::unique_ptr<ConnectionFunctions> ChoosingConnection::chosenFunctions() const
{
    std::unique_ptr<ConnectionFunctions> functions;
    if (m_active && m_sapGuiLogon)
        functions = std::make_unique<SapGuiFunctions>(*m_sapGui, m_active);
    else if (m_active)
        functions = m_active->functions();
    if (!functions)
        throw SapError(QCoreApplication::translate("sap", "函数控件没有已登录的连接").toStdString());
    return functions;
}

class ChoosingFactory final : public ComponentFactory
{
public:
    explicit ChoosingFactory(std::unique_ptr<ComponentFactory> sapGui)
        : m_sapGui(std::move(sapGui))
    { }
    std::unique_ptr<LogonControl> createLogonControl() override
    {
        return std::make_unique<ChoosingLogonControl>(m_sapGui);
    }
    std::unique_ptr<FunctionsControl> createFunctionsControl() override
    {
        return std::make_unique<PairedFunctionsControl>(
            "the connection was made by no transport's logon control");
    }
    void forgetMetadata() override
    {
        m_soap->forgetMetadata();
        if (m_sapGui)
            m_sapGui->forgetMetadata();
        const nwrfc::LoadOutcome rfc = nwrfc::Loaded();
        if (rfc.library)
            nwrfc::ForgetDescribedFunctions(rfc.library->api());
    }
    std::uint64_t requestCount() const override
    {
        return m_soap->requestCount() + nwrfc::RoundTrips() + (m_sapGui ? m_sapGui->requestCount() : 0);
    }

private:
    std::unique_ptr<ComponentFactory> m_soap = soap::CreateSoapFactory();
    // Shared with the controls and connections made, which may outlive the factory.
    std::shared_ptr<ComponentFactory> m_sapGui;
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

TransportKind ChooseTransport(const Text &server, bool rfcLibraryLoaded, bool sapGuiControls)
{
    if (IsHttpAddress(server))
        return TransportKind::SoapRfc;
    if (sapGuiControls)
        return TransportKind::SapGui;
    return rfcLibraryLoaded ? TransportKind::NwRfc : TransportKind::SoapRfc;
}

std::unique_ptr<ComponentFactory> CreateChoosingFactory(std::unique_ptr<ComponentFactory> sapGui)
{
    return std::make_unique<ChoosingFactory>(std::move(sapGui));
}

QString ControlsNeed32BitText()
{
    return QCoreApplication::translate("sap",
        "已找到 SAP GUI 的控件, 但它们只为 32 位程序注册, 64 位的 Kovalin 无法加载它们. "
        "请使用 32 位版本 (kovalin-windows-x86).");
}

Text RfcLibraryReport()
{
    return nwrfc::ReportForUser(nwrfc::Loaded().report).toStdU16String();
}

bool AbandonedStepsReturned(std::chrono::milliseconds bound)
{
    return nwrfc::AbandonedStepsReturned(bound);
}

} // namespace sap
