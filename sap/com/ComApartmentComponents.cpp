// SPDX-License-Identifier: MIT
#include "ComApartmentComponents.h"

#include <algorithm>

namespace sap::com {

namespace {

// Releases the object in the apartment, after what is queued there.
template <typename Object> void ReleaseThere(Apartment &apartment, Object &object)
{
    if (!object)
        return;
    // A task is copied around; the object goes in a holder that is not.
    auto holder = std::make_shared<Object>(std::move(object));
    apartment.post([holder] { holder->reset(); });
}

} // namespace

// --- connection ----------------------------------------------------------------

ApartmentConnection::ApartmentConnection(
    std::shared_ptr<Apartment> apartment, std::shared_ptr<Connection> inner)
    : m_apartment(std::move(apartment))
    , m_inner(std::move(inner))
{ }

ApartmentConnection::~ApartmentConnection()
{
    ReleaseThere(*m_apartment, m_inner);
}

void ApartmentConnection::setSystem(const Text &system)
{
    m_apartment->run([inner = m_inner, system] { inner->setSystem(system); });
}

void ApartmentConnection::setClient(const Text &client)
{
    m_apartment->run([inner = m_inner, client] { inner->setClient(client); });
}

void ApartmentConnection::setApplicationServer(const Text &server)
{
    m_apartment->run([inner = m_inner, server] { inner->setApplicationServer(server); });
    m_server = server;
}

void ApartmentConnection::setSystemNumber(std::int32_t number)
{
    m_apartment->run([inner = m_inner, number] { inner->setSystemNumber(number); });
}

void ApartmentConnection::setUser(const Text &user)
{
    m_apartment->run([inner = m_inner, user] { inner->setUser(user); });
}

void ApartmentConnection::setPassword(const Text &password)
{
    // The copy lives in the queued task only; it is wiped when that ends.
    m_apartment->run([inner = m_inner, secret = Text(password)]() mutable {
        inner->setPassword(secret);
        std::fill(secret.begin(), secret.end(), u'\0');
    });
}

bool ApartmentConnection::logon(std::intptr_t windowHandle, bool silent)
{
    m_failure.clear();
    try {
        return m_apartment->run(
            [inner = m_inner, windowHandle, silent] { return inner->logon(windowHandle, silent); },
            u"logon @ " + m_server);
    } catch (const CallCancelled &) {
        m_failure = CancelledText();
        return false;
    }
}

void ApartmentConnection::logoff()
{
    m_apartment->run([inner = m_inner] { inner->logoff(); });
}

Text ApartmentConnection::lastFailure() const
{
    if (!m_failure.empty())
        return m_failure;
    return m_apartment->run([inner = m_inner] { return inner->lastFailure(); });
}

Text ApartmentConnection::transport() const
{
    return m_apartment->run([inner = m_inner] { return inner->transport(); });
}

std::unique_ptr<ConnectionFunctions> ApartmentConnection::functions()
{
    auto inner = m_apartment->run([inner = m_inner] { return inner->functions(); });
    if (!inner)
        return nullptr;
    return std::make_unique<ApartmentFunctions>(m_apartment, std::move(inner), shared_from_this());
}

// --- logon control ---------------------------------------------------------------

ApartmentLogonControl::ApartmentLogonControl(
    std::shared_ptr<Apartment> apartment, std::unique_ptr<LogonControl> inner)
    : m_apartment(std::move(apartment))
    , m_inner(std::move(inner))
{ }

ApartmentLogonControl::~ApartmentLogonControl()
{
    ReleaseThere(*m_apartment, m_inner);
}

std::shared_ptr<Connection> ApartmentLogonControl::newConnection()
{
    LogonControl *inner = m_inner.get();
    return std::make_shared<ApartmentConnection>(
        m_apartment, m_apartment->run([inner] { return inner->newConnection(); }));
}

void ApartmentLogonControl::setEnabled(bool enabled)
{
    LogonControl *inner = m_inner.get();
    m_apartment->run([inner, enabled] { inner->setEnabled(enabled); });
}

// --- structure and table -----------------------------------------------------

Value ApartmentStructure::value(int n)
{
    Structure *inner = &m_inner;
    return m_apartment.run([inner, n] { return inner->value(n); });
}

void ApartmentStructure::setValue(int n, const Value &value)
{
    Structure *inner = &m_inner;
    m_apartment.run([inner, n, value] { inner->setValue(n, value); });
}

void ApartmentTable::addRow()
{
    Table *inner = &m_inner;
    m_apartment.run([inner] { inner->addRow(); });
}

void ApartmentTable::setCell(int row, int column, const Value &value)
{
    Table *inner = &m_inner;
    m_apartment.run([inner, row, column, value] { inner->setCell(row, column, value); });
}

int ApartmentTable::rowCount()
{
    Table *inner = &m_inner;
    return m_apartment.run([inner] { return inner->rowCount(); });
}

Value ApartmentTable::value(int row, int column)
{
    Table *inner = &m_inner;
    return m_apartment.run([inner, row, column] { return inner->value(row, column); });
}

// --- function ------------------------------------------------------------------

void ApartmentFunction::setExport(const Text &name, const Value &value)
{
    Function *inner = &m_inner;
    m_apartment.run([inner, name, value] { inner->setExport(name, value); });
}

Value ApartmentFunction::import(const Text &name)
{
    Function *inner = &m_inner;
    return m_apartment.run([inner, name] { return inner->import(name); });
}

Structure &ApartmentFunction::structure(std::map<Text, std::unique_ptr<ApartmentStructure>> &made,
    const Text &name, Structure &(Function::*which)(const Text &))
{
    auto &slot = made[name];
    if (!slot) {
        Function *inner = &m_inner;
        Structure *found = m_apartment.run([inner, name, which] { return &(inner->*which)(name); });
        slot = std::make_unique<ApartmentStructure>(m_apartment, *found);
    }
    return *slot;
}

Structure &ApartmentFunction::exportStructure(const Text &name)
{
    return structure(m_exportStructures, name, &Function::exportStructure);
}

Structure &ApartmentFunction::importStructure(const Text &name)
{
    return structure(m_importStructures, name, &Function::importStructure);
}

Table &ApartmentFunction::table(const Text &name)
{
    auto &slot = m_tables[name];
    if (!slot) {
        Function *inner = &m_inner;
        Table *found = m_apartment.run([inner, name] { return &inner->table(name); });
        slot = std::make_unique<ApartmentTable>(m_apartment, *found);
    }
    return *slot;
}

bool ApartmentFunction::call()
{
    m_cancelled = false;
    Function *inner = &m_inner;
    try {
        return m_apartment.run([inner] { return inner->call(); }, m_remote);
    } catch (const CallCancelled &) {
        // The call goes on in the apartment; what it brings back is dropped.
        m_cancelled = true;
        return false;
    }
}

Text ApartmentFunction::lastFailure() const
{
    if (m_cancelled)
        return CancelledText();
    const Function *inner = &m_inner;
    return m_apartment.run([inner] { return inner->lastFailure(); });
}

// --- functions control ---------------------------------------------------------

ApartmentFunctions::ApartmentFunctions(std::shared_ptr<Apartment> apartment,
    std::unique_ptr<ConnectionFunctions> inner, std::shared_ptr<const ApartmentConnection> connection)
    : m_apartment(std::move(apartment))
    , m_inner(std::move(inner))
    , m_connection(std::move(connection))
{ }

ApartmentFunctions::~ApartmentFunctions()
{
    // The functions go with the control that made them.
    m_functions.clear();
    ReleaseThere(*m_apartment, m_inner);
}

Function &ApartmentFunctions::add(const Text &functionName)
{
    ConnectionFunctions *inner = m_inner.get();
    Function *function = m_apartment->run([inner, functionName] { return &inner->add(functionName); });
    m_functions.push_back(std::make_unique<ApartmentFunction>(
        *m_apartment, *function, functionName + u" @ " + m_connection->serverName()));
    return *m_functions.back();
}

} // namespace sap::com
