// SPDX-License-Identifier: MIT
#pragma once

// The component layer over controls that live in an apartment of their own:
// each object stands for one of the apartment's and runs every operation
// there (ComApartment.h). An object is released in the apartment, after
// whatever still runs there.

#include <map>
#include <memory>
#include <vector>

#include "ComApartment.h"

namespace sap::com {

class ApartmentConnection final : public Connection, public std::enable_shared_from_this<ApartmentConnection>
{
public:
    ApartmentConnection(std::shared_ptr<Apartment> apartment, std::shared_ptr<Connection> inner);
    ~ApartmentConnection() override;
    void setSystem(const Text &system) override;
    void setClient(const Text &client) override;
    void setApplicationServer(const Text &server) override;
    void setSystemNumber(std::int32_t number) override;
    void setUser(const Text &user) override;
    void setPassword(const Text &password) override;
    bool logon(std::intptr_t windowHandle, bool silent) override;
    void logoff() override;
    Text lastFailure() const override;
    Text transport() const override;
    // The inner connection's functions, made in the apartment.
    std::unique_ptr<ConnectionFunctions> functions() override;

    // The application server last set, to name a call for the waiter.
    const Text &serverName() const { return m_server; }

private:
    std::shared_ptr<Apartment> m_apartment;
    std::shared_ptr<Connection> m_inner;
    Text m_server;
    Text m_failure;
};

class ApartmentLogonControl final : public LogonControl
{
public:
    ApartmentLogonControl(std::shared_ptr<Apartment> apartment, std::unique_ptr<LogonControl> inner);
    ~ApartmentLogonControl() override;
    std::shared_ptr<Connection> newConnection() override;
    void setEnabled(bool enabled) override;

private:
    std::shared_ptr<Apartment> m_apartment;
    std::unique_ptr<LogonControl> m_inner;
};

class ApartmentStructure final : public Structure
{
public:
    ApartmentStructure(Apartment &apartment, Structure &inner)
        : m_apartment(apartment)
        , m_inner(inner)
    { }
    Value value(int n) override;
    void setValue(int n, const Value &value) override;

private:
    Apartment &m_apartment;
    Structure &m_inner;
};

class ApartmentTable final : public Table
{
public:
    ApartmentTable(Apartment &apartment, Table &inner)
        : m_apartment(apartment)
        , m_inner(inner)
    { }
    void addRow() override;
    void setCell(int row, int column, const Value &value) override;
    int rowCount() override;
    Value value(int row, int column) override;

private:
    Apartment &m_apartment;
    Table &m_inner;
};

// The function objects live as long as their Functions control, and so do
// these (they never outlive the apartment).
class ApartmentFunction final : public Function
{
public:
    ApartmentFunction(Apartment &apartment, Function &inner, Text remote)
        : m_apartment(apartment)
        , m_inner(inner)
        , m_remote(std::move(remote))
    { }
    void setExport(const Text &name, const Value &value) override;
    Value import(const Text &name) override;
    Structure &exportStructure(const Text &name) override;
    Structure &importStructure(const Text &name) override;
    Table &table(const Text &name) override;
    bool call() override;
    Text lastFailure() const override;

private:
    Structure &structure(std::map<Text, std::unique_ptr<ApartmentStructure>> &made, const Text &name,
        Structure &(Function::*which)(const Text &));

    Apartment &m_apartment;
    Function &m_inner;
    Text m_remote; // "NAME @ host", for the waiter
    std::map<Text, std::unique_ptr<ApartmentStructure>> m_exportStructures;
    std::map<Text, std::unique_ptr<ApartmentStructure>> m_importStructures;
    std::map<Text, std::unique_ptr<ApartmentTable>> m_tables;
    bool m_cancelled = false;
};

class ApartmentFunctions final : public ConnectionFunctions
{
public:
    ApartmentFunctions(std::shared_ptr<Apartment> apartment, std::unique_ptr<ConnectionFunctions> inner,
        std::shared_ptr<const ApartmentConnection> connection);
    ~ApartmentFunctions() override;
    Function &add(const Text &functionName) override;

private:
    std::shared_ptr<Apartment> m_apartment;
    std::unique_ptr<ConnectionFunctions> m_inner;
    std::shared_ptr<const ApartmentConnection> m_connection;
    std::vector<std::unique_ptr<ApartmentFunction>> m_functions;
};

} // namespace sap::com
