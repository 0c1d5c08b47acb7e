// SPDX-License-Identifier: MIT
#pragma once

// The component layer over the real controls: each object holds the dispatch
// object of the control it stands for and forwards every operation to it.

#include <map>
#include <memory>
#include <vector>

#include "ComDispatch.h"

namespace sap::com {

class ComConnection final : public Connection, public std::enable_shared_from_this<ComConnection>
{
public:
    explicit ComConnection(Dispatch connection)
        : m_connection(std::move(connection))
    { }
    void setSystem(const Text &system) override;
    void setClient(const Text &client) override;
    void setApplicationServer(const Text &server) override;
    void setSystemNumber(std::int32_t number) override;
    void setUser(const Text &user) override;
    void setPassword(const Text &password) override;
    bool logon(std::intptr_t windowHandle, bool silent) override;
    void logoff() override;
    Text transport() const override { return m_transport; }
    // A Functions control of its own, whose Connection is this one.
    std::unique_ptr<ConnectionFunctions> functions() override;

    // Lets ComFunctionsControl hand the underlying object to its control.
    const Dispatch &dispatch() const { return m_connection; }

private:
    void putText(DISPID id, const Text &text);
    Dispatch m_connection;
    // Copies of what the control was given, kept for the transport text.
    Text m_server;
    std::int32_t m_systemNumber = 0;
    // Empty until the first logon().
    Text m_transport;
};

class ComLogonControl final : public LogonControl
{
public:
    ComLogonControl();
    std::shared_ptr<Connection> newConnection() override;
    void setEnabled(bool enabled) override;

private:
    Dispatch m_control;
};

class ComStructure final : public Structure
{
public:
    explicit ComStructure(Dispatch structure)
        : m_structure(std::move(structure))
    { }
    Value value(int n) override;
    void setValue(int n, const Value &value) override;

private:
    Dispatch m_structure;
};

class ComTable final : public Table
{
public:
    explicit ComTable(Dispatch table)
        : m_table(std::move(table))
    { }
    void addRow() override;
    void setCell(int row, int column, const Value &value) override;
    int rowCount() override;
    Value value(int row, int column) override;

private:
    Dispatch m_table;
};

// One function module: set the exports, call, then read imports and tables.
class ComFunction final : public Function
{
public:
    explicit ComFunction(Dispatch function)
        : m_function(std::move(function))
    { }
    void setExport(const Text &name, const Value &value) override;
    Value import(const Text &name) override;
    Structure &exportStructure(const Text &name) override;
    Structure &importStructure(const Text &name) override;
    Table &table(const Text &name) override;
    bool call() override;
    Text lastFailure() const override { return m_failure; }

private:
    Dispatch m_function;
    // The objects handed out live as long as the function.
    std::map<Text, std::unique_ptr<ComStructure>> m_exportStructures;
    std::map<Text, std::unique_ptr<ComStructure>> m_importStructures;
    // Declared after m_function, so the tables and structures are released before the function
    // they belong to.
    std::map<Text, std::unique_ptr<ComTable>> m_tables;
    // The exception name read after the last call that failed, or empty.
    Text m_failure;
};

// The SAP Functions control, its Connection set to the connection's object.
class ComFunctions final : public ConnectionFunctions
{
public:
    explicit ComFunctions(std::shared_ptr<const ComConnection> connection);
    Function &add(const Text &functionName) override;

private:
    Dispatch m_control;
    std::shared_ptr<const ComConnection> m_connection;
    // Grows with each add(); a function is not removed before the control is destroyed.
    std::vector<std::unique_ptr<ComFunction>> m_functions;
};

} // namespace sap::com
