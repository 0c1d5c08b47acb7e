// SPDX-License-Identifier: MIT
#include "ComComponents.h"

#include "ComControls.h"
#include "ComRegistration.h"
#include "sap/ValueTextCore.h"

namespace sap::com {

namespace {

// Carries out the component layer's operations by turning arguments into VARIANTs, invoking a
// member of the wrapped dispatch object and turning the answer back into a Value. A connection
// comes from the logon control, gets its values and is logged on; the functions control then takes
// it and adds functions, whose exports are set before the call and whose imports and tables are
// read after it. Connections and controls are addressed by fixed DISPID, functions, structures and
// tables by member name. A failed invocation leaves these methods as a SapError, except while the
// exception name is read after a failed call.
Variant TextVariant(const Text &text)
{
    return ToVariant(Value(text));
}

// A parameter the control hands back as an object is read through its
// default member.
Value ParameterValue(Variant &result)
{
    // The Dispatch adopts one reference and releases it at the end of the block, while the result
    // still counts the object as its own; the AddRef supplies that extra reference.
    if (IDispatch *parameter = result.dispatch()) {
        Dispatch object(parameter);
        parameter->AddRef();
        Variant value = object.get(DISPID(DISPID_VALUE));
        return FromVariant(*value.get());
    }
    return FromVariant(*result.get());
}

} // namespace

// --- connection ------------------------------------------------------------

void ComConnection::putText(DISPID id, const Text &text)
{
    m_connection.put(id, *TextVariant(text).get());
}

void ComConnection::setSystem(const Text &system)
{
    putText(dispid::System, system);
}

void ComConnection::setClient(const Text &client)
{
    putText(dispid::Client, client);
}

void ComConnection::setApplicationServer(const Text &server)
{
    // The control gets the value first: if the put throws, m_server keeps the server the control
    // last accepted. The copy is needed for the transport text built in logon().
    putText(dispid::ApplicationServer, server);
    m_server = server;
}

void ComConnection::setSystemNumber(std::int32_t number)
{
    m_connection.put(dispid::SystemNumber, *IntegerVariant(number).get());
    m_systemNumber = number;
}

void ComConnection::setUser(const Text &user)
{
    putText(dispid::User, user);
}

void ComConnection::setPassword(const Text &password)
{
    putText(dispid::Password, password);
}

bool ComConnection::logon(std::intptr_t windowHandle, bool silent)
{
    // The control takes a 32-bit integer. Windows keeps window handles within 32 significant bits,
    // so the narrowing loses nothing on 64-bit either.
    const Variant handle = IntegerVariant(std::int32_t(windowHandle));
    const Variant quiet = BooleanVariant(silent);
    std::string number = std::to_string(m_systemNumber);
    // System numbers are written with two digits: 3 becomes "03", 12 stays "12".
    if (m_systemNumber >= 0 && m_systemNumber < 10)
        number.insert(number.begin(), '0');
    // Built before the call, so transport() names the target even when the logon fails.
    m_transport = u"SAP GUI controls (COM) ";
    m_transport.append(m_server).append(u" system ").append(number.begin(), number.end());
    Variant result = m_connection.call(dispid::Logon, { handle.get(), quiet.get() });
    const Value answer = FromVariant(*result.get());
    // The answer may come as a boolean or as something else. Without a boolean, empty text and "0"
    // mean failure and other text means success, so an integer 1 counts as logged on.
    return answer.isBoolean() ? answer == Value(true) : !answer.toText().empty() && answer.toText() != u"0";
}

void ComConnection::logoff()
{
    // The answer is dropped, but a failing call still throws.
    m_connection.call(dispid::Logoff);
}

// --- logon control -----------------------------------------------------------

ComLogonControl::ComLogonControl()
    : m_control(CreateControl(LogonControlClass, LogonControlClassKey, "Creating the SAP Logon control"))
{ }

// The object handed back is asked for the connection's own interface, because the connection's
// fixed DISPIDs belong to that one and need not hold on the object's default dispatch interface.
std::shared_ptr<Connection> ComLogonControl::newConnection()
{
    Variant result = m_control.call(dispid::NewConnection);
    const Dispatch connection = Dispatch::fromResult(result, "The logon control's new connection");
    return std::make_shared<ComConnection>(connection.query(ConnectionInterface, "The connection interface"));
}

void ComLogonControl::setEnabled(bool enabled)
{
    m_control.put(dispid::Enabled, *BooleanVariant(enabled).get());
}

// --- structure and table -----------------------------------------------------

Value ComStructure::value(int n)
{
    // The index goes along as an argument of the property, here and in setValue(), where it
    // accompanies the value being put.
    const Variant index = IntegerVariant(n);
    Variant result = m_structure.get(u"Value", { index.get() });
    return FromVariant(*result.get());
}

void ComStructure::setValue(int n, const Value &value)
{
    const Variant index = IntegerVariant(n);
    m_structure.put(u"Value", *ToVariant(value).get(), { index.get() });
}

// Rows are added through the table's Rows object, which is fetched anew for each call and released
// afterwards.
void ComTable::addRow()
{
    Variant rows = m_table.get(u"Rows");
    Dispatch::fromResult(rows, "The table's rows").call(u"Add");
}

void ComTable::setCell(int row, int column, const Value &value)
{
    const Variant r = IntegerVariant(row);
    const Variant c = IntegerVariant(column);
    m_table.put(u"Cell", *ToVariant(value).get(), { r.get(), c.get() });
}

int ComTable::rowCount()
{
    Variant result = m_table.get(u"RowCount");
    const Value count = FromVariant(*result.get());
    if (!count.isInteger())
        throw SapError("The table's row count is not a number");
    return int(valuetext::ReadInteger(count.toText()).number);
}

Value ComTable::value(int row, int column)
{
    const Variant r = IntegerVariant(row);
    const Variant c = IntegerVariant(column);
    Variant result = m_table.get(u"Value", { r.get(), c.get() });
    return FromVariant(*result.get());
}

// --- function ------------------------------------------------------------------

void ComFunction::setExport(const Text &name, const Value &value)
{
    const Variant key = TextVariant(name);
    Variant parameter = m_function.get(u"Exports", { key.get() });
    Dispatch::fromResult(parameter, "The export parameter")
        .put(DISPID(DISPID_VALUE), *ToVariant(value).get());
}

Value ComFunction::import(const Text &name)
{
    const Variant key = TextVariant(name);
    Variant result = m_function.get(u"Imports", { key.get() });
    // Accepts both forms of answer, a parameter object or the bare value.
    return ParameterValue(result);
}

// Fetches the structure on first use and hands out the same wrapper afterwards. The key is the
// name as written, so two spellings that differ in case get two wrappers.
Structure &ComFunction::exportStructure(const Text &name)
{
    auto &slot = m_exportStructures[name];
    // Also true after an earlier fetch that threw: the map entry exists by then but is still
    // empty, so the fetch is tried again.
    if (!slot) {
        const Variant key = TextVariant(name);
        Variant result = m_function.get(u"exports", { key.get() });
        slot = std::make_unique<ComStructure>(Dispatch::fromResult(result, "The export structure"));
    }
    return *slot;
}

// Cached like the export structures, but reached in two steps: the imports collection first, then
// its item of that name.
Structure &ComFunction::importStructure(const Text &name)
{
    auto &slot = m_importStructures[name];
    if (!slot) {
        Variant imports = m_function.get(u"imports");
        const Variant key = TextVariant(name);
        Variant result = Dispatch::fromResult(imports, "The imports").get(u"item", { key.get() });
        slot = std::make_unique<ComStructure>(Dispatch::fromResult(result, "The import structure"));
    }
    return *slot;
}

// Goes through the Tables collection and its Item, with one wrapper for each name. The reference
// stays valid as further tables are added, since the map holds pointers.
Table &ComFunction::table(const Text &name)
{
    auto &slot = m_tables[name];
    if (!slot) {
        Variant tables = m_function.get(u"Tables");
        const Variant key = TextVariant(name);
        Variant result = Dispatch::fromResult(tables, "The tables").get(u"Item", { key.get() });
        slot = std::make_unique<ComTable>(Dispatch::fromResult(result, "The table"));
    }
    return *slot;
}

bool ComFunction::call()
{
    // Cleared first, so that a failure of an earlier call is not reported after this one succeeds.
    m_failure.clear();
    Variant result = m_function.call(u"Call");
    const Value answer = FromVariant(*result.get());
    const bool ok = answer.isBoolean() ? answer == Value(true) : !answer.toText().empty();
    if (!ok) {
        // The control names the ABAP exception the module raised, if any.
        try {
            // Reading the name is optional: if it throws, the failure text stays empty and the
            // call still returns false.
            Variant exception = m_function.get(u"Exception");
            m_failure = FromVariant(*exception.get()).toText();
        } catch (const SapError &) { }
    }
    return ok;
}

// --- functions control ---------------------------------------------------------

std::unique_ptr<ConnectionFunctions> ComConnection::functions()
{
    return std::make_unique<ComFunctions>(shared_from_this());
}

ComFunctions::ComFunctions(std::shared_ptr<const ComConnection> connection)
    : m_control(
        CreateControl(FunctionsControlClass, FunctionsControlClassKey, "Creating the SAP Functions control"))
    , m_connection(std::move(connection))
{
    Variant object;
    V_VT(object.get()) = VT_DISPATCH;
    V_DISPATCH(object.get()) = m_connection->dispatch().get();
    m_connection->dispatch().get()->AddRef();
    m_control.putRef(dispid::Connection, *object.get());
}

Function &ComFunctions::add(const Text &functionName)
{
    const Variant name = TextVariant(functionName);
    Variant result = m_control.call(dispid::Add, { name.get() });
    if (!result.dispatch())
        throw SapError("The Functions control knows no function of that name");
    m_functions.push_back(std::make_unique<ComFunction>(Dispatch::fromResult(result, "Adding the function")));
    return *m_functions.back();
}

} // namespace sap::com
