// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "NwRfcLibrary.h"
#include "NwRfcValues.h"
#include "sap/TransportInterface.h"

// The controls of the component layer over SAP's NetWeaver RFC library:
// binary RFC to the system's gateway. Interfaces come from the library's
// function descriptions; values go through its typed getters and setters.
namespace sap::nwrfc {

class NwRfcConnection final : public ConnectionValues, public std::enable_shared_from_this<NwRfcConnection>
{
public:
    explicit NwRfcConnection(std::shared_ptr<const Library> library);
    ~NwRfcConnection() override;

    void setPassword(const Text &password) override;
    // RfcOpenConnection with ASHOST (and SAPROUTER for a /H/… string), SYSNR,
    // CLIENT, USER, PASSWD and LANG. Never shows anything.
    bool logon(std::intptr_t windowHandle, bool silent) override;
    void logoff() override;
    Text lastFailure() const override { return m_failure; }
    Text transport() const override;
    std::unique_ptr<ConnectionFunctions> functions() override;
    // The library reads descriptions itself: it only forgets the one it had.
    void rememberDescribed(const Text &functionName, const DescribedInterface *described) const override;

    const Api &api() const { return m_library->api(); }
    const std::shared_ptr<const Library> &library() const { return m_library; }
    // Ends the step running on the open connection from another thread
    // (RfcCancel); empty when the library has no RfcCancel.
    std::function<void()> canceller() const;
    const Text &systemId() const { return m_system; }
    // The application server without a route, for the progress window.
    Text host() const;
    // The open handle. Throws sap::SapError when not logged on, or when the
    // system closed the connection (it is never used again).
    ::nwrfc::RFC_CONNECTION_HANDLE handle() const;
    // After a failure that ends the connection on the system's side.
    void markClosed(const std::string &why);

private:
    std::shared_ptr<const Library> m_library;
    Text m_password; // until logon() hands it to the library
    bool m_passwordTaken = false;
    ::nwrfc::RFC_CONNECTION_HANDLE m_handle = nullptr;
    std::string m_closed; // why the system closed it; empty while usable
    Text m_failure;
};

class NwRfcLogonControl final : public LogonControl
{
public:
    explicit NwRfcLogonControl(std::shared_ptr<const Library> library)
        : m_library(std::move(library))
    { }
    std::shared_ptr<Connection> newConnection() override;
    void setEnabled(bool) override { }

private:
    std::shared_ptr<const Library> m_library;
};

// What a function description says, read once per function object.
struct Line
{
    std::vector<Text> names;
    std::vector<FieldType> types;
};

struct ParameterInfo
{
    Text name;
    ::nwrfc::RFC_DIRECTION direction = ::nwrfc::RFC_IMPORT;
    FieldType type;
    std::shared_ptr<const Line> line; // structures and tables

    bool sent() const { return direction != ::nwrfc::RFC_EXPORT; }
    bool received() const { return direction != ::nwrfc::RFC_IMPORT; }
};

class NwRfcFunction;

class NwRfcStructure final : public Structure
{
public:
    NwRfcStructure(
        NwRfcFunction &function, const ParameterInfo &parameter, ::nwrfc::RFC_STRUCTURE_HANDLE handle)
        : m_function(function)
        , m_parameter(parameter)
        , m_handle(handle)
    { }
    Value value(int n) override;
    void setValue(int n, const Value &value) override;

private:
    std::size_t field(int n) const;

    NwRfcFunction &m_function;
    const ParameterInfo &m_parameter;
    ::nwrfc::RFC_STRUCTURE_HANDLE m_handle;
};

class NwRfcTable final : public Table
{
public:
    NwRfcTable(NwRfcFunction &function, const ParameterInfo &parameter, ::nwrfc::RFC_TABLE_HANDLE handle)
        : m_function(function)
        , m_parameter(parameter)
        , m_handle(handle)
    { }
    void addRow() override;
    void setCell(int row, int column, const Value &value) override;
    int rowCount() override;
    Value value(int row, int column) override;
    // After a call replaced the rows.
    void forgetCursor()
    {
        m_current = 0;
        m_rows = -1;
    }

private:
    // Puts the cursor on the row (1-based) and gives the column's field.
    std::size_t at(int row, int column);

    NwRfcFunction &m_function;
    const ParameterInfo &m_parameter;
    ::nwrfc::RFC_TABLE_HANDLE m_handle;
    int m_current = 0; // the row the cursor is on, 0 = not known
    int m_rows = -1; // the row count, -1 = not known
};

class NwRfcFunction final : public Function
{
public:
    NwRfcFunction(std::shared_ptr<NwRfcConnection> connection, const Text &name,
        ::nwrfc::RFC_FUNCTION_DESC_HANDLE description);
    ~NwRfcFunction() override;

    void setExport(const Text &name, const Value &value) override;
    Value import(const Text &name) override;
    Structure &exportStructure(const Text &name) override;
    Structure &importStructure(const Text &name) override;
    Table &table(const Text &name) override;
    // True on success. An ABAP exception, an ABAP message, a runtime failure
    // or a refused logon give false; a communication failure throws
    // sap::SapError. After a message, a runtime or a communication failure
    // the system has closed the connection, and it is not used again.
    bool call() override;
    Text lastFailure() const override { return m_failure; }

    const Api &api() const { return m_connection->api(); }
    // The function's handle. Throws sap::SapError once a cancelled call,
    // still running, owns it.
    ::nwrfc::RFC_FUNCTION_HANDLE handle() const;

private:
    void abandon();
    const ParameterInfo &parameter(const Text &name) const;
    Structure &structure(const Text &name, bool sent);
    // RfcInvoke under the installed waiter: Cancel ends it with RfcCancel.
    ::nwrfc::RFC_RC invoke(::nwrfc::RFC_ERROR_INFO *info);

    std::shared_ptr<NwRfcConnection> m_connection;
    Text m_name;
    ::nwrfc::RFC_FUNCTION_HANDLE m_handle = nullptr;
    std::vector<ParameterInfo> m_parameters;
    std::unordered_map<Text, std::size_t> m_byName;
    std::unordered_map<std::size_t, std::unique_ptr<NwRfcStructure>> m_structures;
    std::unordered_map<std::size_t, std::unique_ptr<NwRfcTable>> m_tables;
    Text m_failure;
    bool m_cancelled = false;
};

// The functions over one RFC connection.
class NwRfcFunctions final : public ConnectionFunctions
{
public:
    explicit NwRfcFunctions(std::shared_ptr<NwRfcConnection> connection)
        : m_connection(std::move(connection))
    { }
    // The function's description from the library (cached there per system).
    // Throws sap::SapError when not logged on or the system has no such function.
    Function &add(const Text &functionName) override;

private:
    std::shared_ptr<NwRfcConnection> m_connection;
    std::vector<std::unique_ptr<NwRfcFunction>> m_functions;
};

// Library calls that may go to a system (logons, descriptions, invocations)
// since the program started, for the request count.
std::uint64_t RoundTrips();
void CountRoundTrip();

// Drops the descriptions of the functions this process described (only the
// one named, where given) from the library's repository, so the next use
// reads them afresh.
void ForgetDescribedFunctions(const Api &api, const Text *onlyName = nullptr);

} // namespace sap::nwrfc
