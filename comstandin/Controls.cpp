// SPDX-License-Identifier: MIT
#include "Controls.h"

#include <charconv>
#include <memory>
#include <set>

#include "System.h"

namespace comstandin {

namespace {

// {E2D74A49-184A-11CF-8984-0000E8A49FA0}: the connection's dispatch interface.
constexpr IID ConnectionInterface
    = { 0xE2D74A49, 0x184A, 0x11CF, { 0x89, 0x84, 0x00, 0x00, 0xE8, 0xA4, 0x9F, 0xA0 } };

// The stock Enabled property.
constexpr DISPID EnabledMember = -514;

// Throws instead of returning an error code, so a helper several calls deep can abandon the whole
// member call. Because it never returns, code after a check such as the null test in Add can use
// the pointer without an else branch.
[[noreturn]] void Fail(const std::wstring &text)
{
    throw Failure { text };
}

// Anything that is not a put counts as a get here, plain method calls included.
bool IsGet(const Invocation &call)
{
    return !call.isPut();
}

// Slots hold text whatever the field's type; this turns that text back into a variant of the
// matching type. An empty Char comes back as an empty variant, not as a zero-length text.
void ReturnValue(Invocation &call, const Field &field, const std::wstring &value)
{
    switch (field.kind) {
    case Kind::Char:
        if (value.empty())
            ReturnEmpty(call);
        else
            ReturnText(call, value);
        return;
    case Kind::Int1:
    case Kind::Int2:
    case Kind::Int4:
        // Parsed in base 10, so leading zeros do no harm: "007" gives 7. The text must begin with
        // a number, since std::stol throws otherwise.
        ReturnInteger(call, std::stol(value));
        return;
    case Kind::Float: {
        // Narrowing character by character is enough for the digits, sign, point and exponent of a
        // number. std::from_chars ignores the locale, so the decimal separator is a point on every
        // machine; text it cannot parse leaves the result at 0.
        const std::string narrow(value.begin(), value.end());
        double number = 0;
        std::from_chars(narrow.data(), narrow.data() + narrow.size(), number);
        ReturnDouble(call, number);
        return;
    }
    default:
        ReturnText(call, value);
    }
}

// Gives the text form in which a slot keeps a value put by the caller. A value that does not fit
// the field throws before the caller's assignment happens, so the slot keeps its former content.
std::wstring Stored(const Field &field, const VARIANT *value)
{
    const auto normalized = Normalized(field, TextArgument(value));
    if (!normalized)
        Fail(L"The value does not fit the type of " + field.name);
    return *normalized;
}

// --- logon ---------------------------------------------------------------------

class ConnectionObject;
// The connections alive, so that a Functions control takes only one of its own.
std::set<const ConnectionObject *> &LiveConnections()
{
    // One set for the whole process, built on first use. Connections enter it in their constructor
    // and leave it in their destructor, so membership means the object still exists.
    static std::set<const ConnectionObject *> live;
    return live;
}

class ConnectionObject final : public DispatchObject
{
public:
    ~ConnectionObject() override { LiveConnections().erase(this); }
    // The numbers tie the names to the cases in invoke, so a name's number and its case must
    // change together.
    ConnectionObject()
        : DispatchObject({ { L"Client", 1 }, { L"System", 2 }, { L"User", 5 }, { L"SystemNumber", 11 },
                             { L"ApplicationServer", 13 }, { L"Password", 15 }, { L"Logoff", 21 },
                             { L"Logon", 22 }, { L"IsConnected", 23 } },
            { ConnectionInterface })
    {
        LiveConnections().insert(this);
    }

    bool loggedOn() const { return m_loggedOn; }
    // Built from the current property values at the time of asking; nothing is copied aside at
    // logon.
    Logon logon() const { return { m_client, m_user }; }

protected:
    HRESULT invoke(DISPID id, Invocation &call) override
    {
        switch (id) {
        case 1:
            return property(call, m_client);
        case 2:
            return property(call, m_system);
        case 5:
            return property(call, m_user);
        case 13:
            return property(call, m_server);
        case 15:
            if (IsGet(call))
                return DISP_E_MEMBERNOTFOUND; // write only
            return property(call, m_password);
        case 11:
            if (call.isPut())
                m_number = IntegerArgument(call.value);
            else
                ReturnInteger(call, m_number);
            return S_OK;
        case 22: {
            IntegerArgument(Argument(call, 0)); // the window handle, unused
            if (!BooleanArgument(Argument(call, 1)))
                Fail(L"The stand-in has no logon dialog");
            m_loggedOn = CheckLogon({ m_system, m_server, m_number, m_client, m_user, m_password });
            ReturnBoolean(call, m_loggedOn);
            return S_OK;
        }
        case 21:
            m_loggedOn = false;
            ReturnEmpty(call);
            return S_OK;
        case 23:
            ReturnBoolean(call, m_loggedOn);
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    // Serves a text property in both directions: a put overwrites the slot, a get returns it.
    static HRESULT property(Invocation &call, std::wstring &slot)
    {
        if (call.isPut())
            slot = TextArgument(call.value);
        else
            ReturnText(call, slot);
        return S_OK;
    }

    // Of these, the logon check reads client, user and password, and the server only for being
    // filled. The system, like the system number, is merely kept and handed back.
    std::wstring m_system, m_client, m_server, m_user, m_password;
    long m_number = 0;
    bool m_loggedOn = false;
};

class LogonControlObject final : public DispatchObject
{
public:
    LogonControlObject()
        : DispatchObject({ { L"NewConnection", 14 }, { L"Enabled", EnabledMember } })
    { }

protected:
    HRESULT invoke(DISPID id, Invocation &call) override
    {
        if (id == 14) {
            // Every call creates a separate connection, not logged on and with empty credentials.
            ReturnObject(call, new ConnectionObject());
            return S_OK;
        }
        if (id == EnabledMember) {
            if (call.isPut())
                m_enabled = BooleanArgument(call.value);
            else
                ReturnBoolean(call, m_enabled);
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    // Stored and read back only; NewConnection works the same whatever its value.
    bool m_enabled = true;
};

// --- a function's parameters ------------------------------------------------

struct FunctionState
{
    // Not owned: the module must outlive this state and the parameter objects made from it.
    const Module *module = nullptr;
    CallData data;
    std::wstring exception;
    // Null or a counted reference. FunctionObject's constructor takes the count and the destructor
    // below gives it back, so the connection lives at least as long as the last object sharing
    // this state.
    ConnectionObject *connection = nullptr;

    ~FunctionState()
    {
        if (connection)
            connection->Release();
    }
    const Structure &typeOf(const Parameter &parameter) const { return *DictionaryType(parameter.type); }
    // Looks a parameter up by name and insists on its direction as well. The kind is seen from the
    // module: 'I' for what it imports, 'E' for what it exports, 'T' for tables. An 'E' parameter
    // asked for as 'I' fails just like an unknown name.
    const Parameter &parameter(const std::wstring &name, wchar_t kind) const
    {
        const Parameter *p = module->parameter(name);
        if (!p || p->kind != kind)
            Fail(L"The function has no such parameter: " + name);
        return *p;
    }
};
using State = std::shared_ptr<FunctionState>;

// A scalar is described as a type with a single unnamed field. A structure that has just one
// field, but a named one, is still a structure.
bool IsScalar(const Structure &type)
{
    return type.fields.size() == 1 && type.fields[0].name.empty();
}

// Reads and writes one scalar in the shared state. Holding the state by shared pointer lets the
// caller keep this object after releasing the function it came from.
class ParameterObject final : public DispatchObject
{
public:
    ParameterObject(State state, const Parameter &parameter)
        : DispatchObject({ { L"Value", DISPID_VALUE }, { L"Name", 1 } })
        , m_state(std::move(state))
        , m_parameter(parameter)
    { }

protected:
    HRESULT invoke(DISPID id, Invocation &call) override
    {
        // Taking the first field is sound because ReturnItem creates this object only for types
        // that pass IsScalar.
        const Field &field = m_state->typeOf(m_parameter).fields[0];
        // The slot is looked up on each access and not remembered, so an object fetched before
        // Call shows what the state holds afterwards.
        std::wstring &slot = m_state->data.scalars[m_parameter.name];
        if (id == DISPID_VALUE) {
            if (call.isPut())
                slot = Stored(field, call.value);
            else
                ReturnValue(call, field, slot);
            return S_OK;
        }
        if (id == 1 && IsGet(call)) {
            ReturnText(call, m_parameter.name);
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    State m_state;
    const Parameter &m_parameter;
};

// Gives access to a structure's fields by position, through an indexed Value; field names play no
// part.
class StructureObject final : public DispatchObject
{
public:
    StructureObject(State state, const Parameter &parameter)
        : DispatchObject({ { L"Value", DISPID_VALUE }, { L"ColumnCount", 1 } })
        , m_state(std::move(state))
        , m_parameter(parameter)
    { }

protected:
    HRESULT invoke(DISPID id, Invocation &call) override
    {
        const Structure &type = m_state->typeOf(m_parameter);
        if (id == 1 && IsGet(call)) {
            ReturnInteger(call, long(type.fields.size()));
            return S_OK;
        }
        if (id != DISPID_VALUE)
            return DISP_E_MEMBERNOTFOUND;
        const long n = IntegerArgument(Argument(call, 0));
        // Positions count from 1. With three fields, 1 to 3 are valid and 3 reaches element 2,
        // while 0 and 4 fail. The test must come before the conversion to size_t, where 0 - 1
        // would wrap to a huge index.
        if (n < 1 || n > long(type.fields.size()))
            Fail(L"No such field in " + m_parameter.name);
        const Field &field = type.fields[size_t(n - 1)];
        std::wstring &slot = m_state->data.structures[m_parameter.name][size_t(n - 1)];
        if (call.isPut())
            slot = Stored(field, call.value);
        else
            ReturnValue(call, field, slot);
        return S_OK;
    }

private:
    State m_state;
    const Parameter &m_parameter;
};

// The row collection of a table. It keeps no rows itself but works on the shared state, so a row
// added here is at once visible through the TableObject.
class RowsObject final : public DispatchObject
{
public:
    RowsObject(State state, const Parameter &parameter)
        : DispatchObject({ { L"Add", 1 }, { L"Count", 2 } })
        , m_state(std::move(state))
        , m_parameter(parameter)
    { }

protected:
    HRESULT invoke(DISPID id, Invocation &call) override
    {
        auto &rows = m_state->data.tables[m_parameter.name];
        if (id == 1) {
            // The new row is complete, with an initial value for every field, so its cells can be
            // read before they are written. Add returns nothing; the caller reaches the row by
            // number. On an empty table the first Add makes Count 1 and row 1 addressable.
            rows.push_back(InitialRecord(m_state->typeOf(m_parameter)));
            ReturnEmpty(call);
            return S_OK;
        }
        if (id == 2) {
            ReturnInteger(call, long(rows.size()));
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    State m_state;
    const Parameter &m_parameter;
};

class TableObject final : public DispatchObject
{
public:
    TableObject(State state, const Parameter &parameter)
        : DispatchObject({ { L"Value", DISPID_VALUE }, { L"Rows", 1 }, { L"Cell", 2 }, { L"RowCount", 3 } })
        , m_state(std::move(state))
        , m_parameter(parameter)
    { }

protected:
    HRESULT invoke(DISPID id, Invocation &call) override
    {
        auto &rows = m_state->data.tables[m_parameter.name];
        switch (id) {
        case 1:
            ReturnObject(call, new RowsObject(m_state, m_parameter));
            return S_OK;
        case 3:
            ReturnInteger(call, long(rows.size()));
            return S_OK;
        case 2:
        case DISPID_VALUE: {
            // Cell can only be written; reading goes through Value, which accepts both. From here
            // on the two share one path.
            if (id == 2 && !call.isPut())
                return DISP_E_MEMBERNOTFOUND;
            const Structure &type = m_state->typeOf(m_parameter);
            const long row = IntegerArgument(Argument(call, 0));
            const long column = IntegerArgument(Argument(call, 1));
            // Row and column both count from 1, so an empty table has no valid cell until Rows.Add
            // has been called. With two rows, row 2 is rows[1] and row 3 fails.
            if (row < 1 || row > long(rows.size()) || column < 1 || column > long(type.fields.size()))
                Fail(L"No such cell in " + m_parameter.name);
            const Field &field = type.fields[size_t(column - 1)];
            std::wstring &slot = rows[size_t(row - 1)][size_t(column - 1)];
            if (call.isPut())
                slot = Stored(field, call.value);
            else
                ReturnValue(call, field, slot);
            return S_OK;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    State m_state;
    const Parameter &m_parameter;
};

// The object for one parameter of a kind: a table, a structure, or a
// scalar read and written through its Value.
void ReturnItem(const State &state, wchar_t kind, const std::wstring &name, Invocation &call)
{
    // Throws for an unknown name or the wrong direction before any object is created.
    const Parameter &parameter = state->parameter(name, kind);
    if (kind == L'T')
        ReturnObject(call, new TableObject(state, parameter));
    else if (IsScalar(state->typeOf(parameter)))
        ReturnObject(call, new ParameterObject(state, parameter));
    else
        ReturnObject(call, new StructureObject(state, parameter));
}

// The Imports and Tables collections: Item(name).
class CollectionObject final : public DispatchObject
{
public:
    CollectionObject(State state, wchar_t kind)
        : DispatchObject({ { L"Item", DISPID_VALUE } })
        , m_state(std::move(state))
        , m_kind(kind)
    { }

protected:
    HRESULT invoke(DISPID id, Invocation &call) override
    {
        if (id != DISPID_VALUE || call.isPut())
            return DISP_E_MEMBERNOTFOUND;
        // Gives the same kind of object as naming the parameter directly on the function, since
        // both end in ReturnItem.
        ReturnItem(m_state, m_kind, TextArgument(Argument(call, 0)), call);
        return S_OK;
    }

private:
    State m_state;
    wchar_t m_kind;
};

// --- function and functions control ----------------------------------------

class FunctionObject final : public DispatchObject
{
public:
    // Fills the state with an entry for every parameter of the module, so a parameter the caller
    // never sets still has its initial value when the module runs. The connection is fixed here:
    // putting another one on the functions control later does not affect this function.
    FunctionObject(const Module &module, ConnectionObject *connection)
        : DispatchObject(
            { { L"Exports", 1 }, { L"Imports", 2 }, { L"Tables", 3 }, { L"Call", 4 }, { L"Exception", 5 } })
        , m_state(std::make_shared<FunctionState>())
    {
        m_state->module = &module;
        m_state->connection = connection;
        if (connection)
            connection->AddRef();
        for (const Parameter &p : module.parameters) {
            const Structure &type = *DictionaryType(p.type);
            // The bare subscript is deliberate: it creates the entry, a table without rows.
            if (p.kind == L'T')
                m_state->data.tables[p.name];
            else if (IsScalar(type))
                m_state->data.scalars[p.name] = InitialValue(type.fields[0]);
            else
                m_state->data.structures[p.name] = InitialRecord(type);
        }
    }

protected:
    HRESULT invoke(DISPID id, Invocation &call) override
    {
        switch (id) {
        case 1: // Exports(name): what the module imports
        case 2: // Imports(name) or Imports: what it exports
            if (call.isPut())
                return DISP_E_MEMBERNOTFOUND;
            // Without an argument the caller gets the collection and picks from it with Item; with
            // a name, the parameter itself. The letters are swapped against the member names
            // because the caller's exports are the module's imports.
            if (call.args.empty())
                ReturnObject(call, new CollectionObject(m_state, id == 1 ? L'I' : L'E'));
            else
                ReturnItem(m_state, id == 1 ? L'I' : L'E', TextArgument(Argument(call, 0)), call);
            return S_OK;
        case 3:
            ReturnObject(call, new CollectionObject(m_state, L'T'));
            return S_OK;
        case 4:
            ReturnBoolean(call, run());
            return S_OK;
        case 5:
            ReturnText(call, m_state->exception);
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    // The logon is checked at call time, so a function may be created first and its connection
    // logged on afterwards; after Logoff the call fails. Returns True when the module ends
    // normally. An AbapException gives False with its name left in Exception, while other
    // exceptions pass through to the caller.
    bool run()
    {
        if (!m_state->connection || !m_state->connection->loggedOn())
            Fail(L"The connection is not logged on");
        // Cleared first, so that after a successful call Exception does not still show the name
        // from an earlier one.
        m_state->exception.clear();
        try {
            m_state->module->run(m_state->data, m_state->connection->logon());
            return true;
        } catch (const AbapException &exception) {
            m_state->exception = exception.name;
            return false;
        }
    }

    State m_state;
};

class FunctionsControlObject final : public DispatchObject
{
public:
    FunctionsControlObject()
        : DispatchObject({ { L"Connection", 4 }, { L"Add", 8 } })
    { }
    ~FunctionsControlObject() override
    {
        if (m_connection)
            m_connection->Release();
    }

protected:
    HRESULT invoke(DISPID id, Invocation &call) override
    {
        if (id == 4) {
            if (!call.isPut()) {
                if (!m_connection) {
                    ReturnEmpty(call);
                } else {
                    m_connection->AddRef();
                    ReturnObject(call, m_connection);
                }
                return S_OK;
            }
            // The control's property takes the object itself, not its value.
            if ((call.flags & DISPATCH_PROPERTYPUTREF) == 0)
                Fail(L"The connection is set by reference only");
            IDispatch *object = ObjectArgument(call.value);
            auto *connection = static_cast<ConnectionObject *>(static_cast<DispatchObject *>(object));
            // Only a connection of the stand-in's own logon control can serve.
            if (!LiveConnections().count(connection))
                Fail(L"Not a connection of the logon control");
            connection->AddRef();
            if (m_connection)
                m_connection->Release();
            m_connection = connection;
            return S_OK;
        }
        if (id == 8) {
            const std::wstring name = TextArgument(Argument(call, 0));
            const Module *module = FindModule(name);
            if (!module)
                Fail(L"Function module not found: " + name);
            ReturnObject(call, new FunctionObject(*module, m_connection));
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    ConnectionObject *m_connection = nullptr;
};

} // namespace

// Each call makes an independent control; the connections of all of them are registered in the
// same set.
DispatchObject *NewLogonControl()
{
    return new LogonControlObject();
}

// The control starts without a connection, so the caller has to put one before Add for the
// resulting function to be callable.
DispatchObject *NewFunctionsControl()
{
    return new FunctionsControlObject();
}

} // namespace comstandin
