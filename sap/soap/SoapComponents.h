// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>
#include <span>
#include <vector>

#include "AnswerParser.h"
#include "Envelope.h"
#include "Metadata.h"
#include "platform/CellStore.h"
#include "sap/TextConversion.h"
#include "sap/TransportInterface.h"

// The controls of the component layer over SOAP-RFC.
namespace sap::soap {

class HttpSession;

class SoapConnection final : public ConnectionValues, public std::enable_shared_from_this<SoapConnection>
{
public:
    SoapConnection();
    ~SoapConnection() override;

    void setPassword(const Text &password) override;
    // One authenticated RFC_PING. Never shows anything, whatever the flag says.
    bool logon(std::intptr_t windowHandle, bool silent) override;
    void logoff() override;
    Text lastFailure() const override { return m_failure.toStdU16String(); }
    Text transport() const override { return m_transport.toStdU16String(); }
    std::unique_ptr<ConnectionFunctions> functions() override;
    // Keeps the description in the interface cache of the system and client.
    void rememberDescribed(const Text &functionName, const DescribedInterface *described) const override;

    bool isLoggedOn() const { return m_session != nullptr; }
    // Throws sap::SapError when the connection is not logged on.
    HttpSession &session();
    // Names the system and client (the endpoint) whose interfaces the cache holds.
    const QString &cacheKey() const { return m_cacheKey; }

private:
    Text m_password; // until logon() hands it to the session
    bool m_passwordTaken = false;
    std::unique_ptr<HttpSession> m_session;
    QString m_cacheKey;
    QString m_transport;
    QString m_failure;
};

class SoapLogonControl final : public LogonControl
{
public:
    std::shared_ptr<Connection> newConnection() override;
    void setEnabled(bool enabled) override { m_enabled = enabled; }

private:
    bool m_enabled = true;
};

class SoapStructure final : public Structure
{
public:
    SoapStructure(const ParameterInfo &parameter, ParameterData &data, bool writable)
        : m_parameter(parameter)
        , m_data(data)
        , m_writable(writable)
    { }
    Value value(int n) override;
    void setValue(int n, const Value &value) override;

private:
    int column(int n) const;

    const ParameterInfo &m_parameter;
    ParameterData &m_data;
    bool m_writable;
};

class SoapTable final : public Table
{
public:
    SoapTable(const ParameterInfo &parameter, ParameterData &data)
        : m_parameter(parameter)
        , m_data(data)
    { }
    void addRow() override;
    void setCell(int row, int column, const Value &value) override;
    int rowCount() override;
    Value value(int row, int column) override;
    // The rows the answer was read into go over to store as they are.
    void readRows(RowStore &store, int rows) override;
    // Rows with the table's own columns, into a table still empty, are sent
    // from store itself, which must stay as it is until the call (a page's,
    // as the workbench executes): they are copied once the table is used
    // otherwise, and when the call is over unless the answer replaced them.
    void writeRows(const RowStore &store) override;
    // The rows store lent for the request become the table's own.
    void takeKeptRows() const;

private:
    // Rows to be sent from where they stand, once checked.
    void keepRows(const platform::CellStore &rows, std::span<const int> converted);
    void check(int row, int column) const;
    // Throws sap::SapError for a cell of row the line has no column for, or
    // one of the converted columns whose type refuses it.
    void checkRow(const platform::CellStore &rows, int row, std::span<const int> converted) const;

    const ParameterInfo &m_parameter;
    ParameterData &m_data;
};

class SoapFunction final : public Function
{
public:
    SoapFunction(std::shared_ptr<SoapConnection> connection, std::shared_ptr<const FunctionInfo> info);
    ~SoapFunction() override;

    void setExport(const Text &name, const Value &value) override;
    Value import(const Text &name) override;
    Structure &exportStructure(const Text &name) override;
    Structure &importStructure(const Text &name) override;
    Table &table(const Text &name) override;
    // True on the function's response. An ABAP exception, a system failure or
    // a refused logon (401, 403) give false, and so does the user's Cancel
    // while it waits; a transport failure or an answer that cannot be read
    // throw sap::SapError.
    bool call() override;
    // "cancelled" after a call the user cancelled, else the fault's texts
    // (exception, message, faultstring, detail) in one line.
    Text lastFailure() const override;

    const FunctionInfo &info() const { return *m_info; }
    // The envelope that call() would send now.
    QByteArray request() const { return BuildRequest(*m_info, m_data); }
    // Why the last call gave false, for debugging; never shown to the user.
    QString exceptionName() const { return m_fault.exceptionName; }
    QString faultText() const { return m_fault.message.isEmpty() ? m_fault.text : m_fault.message; }

private:
    bool invoke();
    int parameter(const Text &name) const;
    Structure &structure(const Text &name, bool imports);

    std::shared_ptr<SoapConnection> m_connection;
    std::shared_ptr<const FunctionInfo> m_info;
    FunctionData m_data;
    std::vector<std::unique_ptr<SoapStructure>> m_structures;
    std::vector<std::unique_ptr<SoapTable>> m_tables;
    Fault m_fault;
    bool m_cancelled = false;
    bool m_failed = false; // the last call() gave false
};

// The functions over one SOAP-RFC connection.
class SoapFunctions final : public ConnectionFunctions
{
public:
    explicit SoapFunctions(std::shared_ptr<SoapConnection> connection)
        : m_connection(std::move(connection))
    { }
    // Reads the interface (or takes it from the cache). Throws sap::SapError
    // when not logged on or when the system has no such function.
    Function &add(const Text &functionName) override;

private:
    std::shared_ptr<SoapConnection> m_connection;
    std::vector<std::unique_ptr<SoapFunction>> m_functions;
};

class SoapFactory final : public ComponentFactory
{
public:
    std::unique_ptr<LogonControl> createLogonControl() override
    {
        return std::make_unique<SoapLogonControl>();
    }
    std::unique_ptr<FunctionsControl> createFunctionsControl() override
    {
        return std::make_unique<PairedFunctionsControl>(
            "the connection does not belong to the SOAP-RFC transport");
    }
    void forgetMetadata() override;
    // Every HTTP request the SOAP-RFC transport has sent in this process,
    // answered or not: the logons' pings, the metadata reads and the calls.
    std::uint64_t requestCount() const override;
};

} // namespace sap::soap
