// SPDX-License-Identifier: MIT
#pragma once

// The object model of the SAP logon and functions controls, as plain C++ with
// no Qt, so that any transport (SOAP-RFC here, COM to the real controls on
// Windows, a scripted fake in tests) can stand behind it. Positions are 1-based.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {
class CellStore;
}

namespace sap {

using Text = std::u16string;

// A small variant: null, text, integer or boolean. Text and integers convert
// implicitly (u"ABC", 42); a boolean only when asked for (Value(true)), and a
// narrow string not at all: it would otherwise become the boolean true.
class Value
{
public:
    Value() = default;
    Value(Text text) // NOLINT(google-explicit-constructor): a text is a Value
        : m_v(std::move(text))
    { }
    Value(const char16_t *text) // NOLINT(google-explicit-constructor)
        : m_v(Text(text))
    { }
    Value(const char *) = delete; // say u"..." (UTF-16 text)
    Value(std::int64_t number) // NOLINT(google-explicit-constructor): an integer is a Value
        : m_v(number)
    { }
    Value(int number) // NOLINT(google-explicit-constructor)
        : m_v(std::int64_t(number))
    { }
    explicit Value(bool flag)
        : m_v(flag)
    { }
    // Without this a bare true would quietly become the integer 1.
    template <std::same_as<bool> Flag> Value(Flag) = delete;

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    bool isText() const { return std::holds_alternative<Text>(m_v); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(m_v); }
    bool isBoolean() const { return std::holds_alternative<bool>(m_v); }
    // Text form: null -> empty, integers in decimal, booleans "X" / "".
    Text toText() const;
    bool operator==(const Value &other) const = default;

private:
    std::variant<std::monostate, Text, std::int64_t, bool> m_v;
};

// The one error type of the layer.
class SapError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// SAP GUI's controls are installed, but as 32-bit in-process servers only,
// and this 64-bit program could reach them neither in process nor through
// a surrogate; the 32-bit build can.
class ControlsNeed32Bit : public SapError
{
public:
    using SapError::SapError;
};

class Structure
{
public:
    virtual ~Structure() = default;
    virtual Value value(int n) = 0;
    virtual void setValue(int n, const Value &value) = 0;
};

// A table's rows where the workbench keeps them: in the one cell arena its
// pages hold their rows in (platform::CellStore), seen here in plain C++. A
// transport that keeps its own rows in such an arena works on cells() itself.
class RowStore
{
public:
    virtual ~RowStore() = default;
    virtual int fieldCount() const = 0;
    virtual int rowCount() const = 0;
    virtual Text text(int row, int field) const = 0; // empty = null
    // Appends a row whose cells stand side by side in text and end at
    // ends[f] (fieldCount() of them). False, nothing appended, when full.
    virtual bool appendRow(std::u16string_view text, const std::uint32_t *ends) = 0;
    virtual platform::CellStore &cells() = 0;
    virtual const platform::CellStore &cells() const = 0;
};

class Table
{
public:
    virtual ~Table() = default;
    virtual void addRow() = 0; // Rows.Add
    virtual void setCell(int row, int column, const Value &value) = 0;
    virtual int rowCount() = 0;
    virtual Value value(int row, int column) = 0; // null = empty
    // Puts the table's first rows rows (all there are, when fewer), in
    // order, into into, which is empty and has the page's fields: the way
    // every transport hands a table's rows to the page. A transport that
    // keeps its rows in such a store hands the store itself over (the table
    // is empty then); the others are read cell by cell with value(), each row
    // whole before it is put in, so the rows before a failing one stay.
    // rows is at most rowCount(). Throws sap::SapError when the table has
    // fewer columns than into has fields.
    virtual void readRows(RowStore &into, int rows);
    // Fills the table, still empty, with rows' rows, as addRow() and
    // setCell() for each value would, and fails as they would: the way every
    // transport takes a page's rows.
    virtual void writeRows(const RowStore &rows);
};

// A function object: what the client exports is what the module imports.
class Function
{
public:
    virtual ~Function() = default;
    virtual void setExport(const Text &name, const Value &value) = 0; // Exports(name) := value
    virtual Value import(const Text &name) = 0; // Imports(name)
    virtual Structure &exportStructure(const Text &name) = 0; // exports(name)
    virtual Structure &importStructure(const Text &name) = 0; // imports.item(name)
    virtual Table &table(const Text &name) = 0; // Tables.Item(name)
    virtual bool call() = 0;
    // Why the last call() reported false, for the log: the ABAP exception's
    // name and message, the system failure's text, or "cancelled". Empty
    // after a call that succeeded and for transports that cannot tell.
    virtual Text lastFailure() const { return {}; }
};

struct DescribedInterface;

// The functions one connection's own transport calls over it: made by the
// connection (Connection::functions()), they keep its concrete type, so no
// transport has to ask what a connection handed to it is.
class ConnectionFunctions
{
public:
    virtual ~ConnectionFunctions() = default;
    // The function object lives as long as this. Throws sap::SapError when
    // the connection is not logged on or the system has no such function.
    virtual Function &add(const Text &functionName) = 0;
};

class Connection
{
public:
    virtual ~Connection() = default;
    virtual void setSystem(const Text &system) = 0;
    virtual void setClient(const Text &client) = 0;
    virtual void setApplicationServer(const Text &server) = 0;
    virtual void setSystemNumber(std::int32_t number) = 0;
    virtual void setUser(const Text &user) = 0;
    // logon() may take the password over (SOAP-RFC keeps its one copy in the
    // session): another logon then needs it set again.
    virtual void setPassword(const Text &password) = 0;
    virtual bool logon(std::intptr_t windowHandle, bool silent) = 0;
    virtual void logoff() = 0;
    // Why the last logon() reported false, for the log and the connection
    // test: user or password refused, the service inactive or refused, a logon
    // page instead of the service, unreachable, certificate not trusted, time-out.
    // Never holds the password. Empty after a logon that succeeded and for
    // transports that cannot tell.
    virtual Text lastFailure() const { return {}; }
    // Which transport the last logon() went through, to where, and with what
    // ("SOAP-RFC https://host:44300/sap/bc/soap/rfc", "RFC host system 00
    // (NetWeaver RFC library 7500.0.44)"), for the log, the About box and the
    // connection test. Never holds the password. Empty before the first
    // logon and for transports that do not say.
    virtual Text transport() const { return {}; }
    // The functions of this connection's own transport over it, which a
    // Functions control given the connection adds its functions to; nullptr
    // for a connection that has none (a scripted fake). The connection is
    // held by a std::shared_ptr, as every logon control hands it out.
    virtual std::unique_ptr<ConnectionFunctions> functions() { return nullptr; }
    // The function was described again on this connection's system: what its
    // transport remembers of the interface there is dropped, and where the
    // description gave the whole interface, that is kept in its place.
    virtual void rememberDescribed(const Text &functionName, const DescribedInterface *described) const
    {
        static_cast<void>(functionName);
        static_cast<void>(described);
    }
};

// A connection that keeps the values it is given until its logon uses them;
// what a transport of its own (not the real controls) starts from.
class ConnectionValues : public Connection
{
public:
    void setSystem(const Text &system) final { m_system = system; }
    void setClient(const Text &client) final { m_client = client; }
    void setApplicationServer(const Text &server) final { m_server = server; }
    void setSystemNumber(std::int32_t number) final { m_systemNumber = number; }
    void setUser(const Text &user) final { m_user = user; }

protected:
    // Hands the values kept (all but the password) to another connection.
    void applyValuesTo(Connection &other) const
    {
        other.setSystem(m_system);
        other.setClient(m_client);
        other.setApplicationServer(m_server);
        other.setSystemNumber(m_systemNumber);
        other.setUser(m_user);
    }

    Text m_system;
    Text m_client;
    Text m_server;
    Text m_user;
    std::int32_t m_systemNumber = 0;
};

// A function module's interface as a description read it from the
// dictionary: enough for a transport to call the function without reading
// the interface again. Lengths are bytes of a Unicode system.
struct DescribedField
{
    Text name; // empty: the one column of an elementary line
    char16_t type = u'C'; // ABAP type letter
    int length = 0;
    int decimals = 0;
};

struct DescribedInterfaceParameter
{
    enum class Shape { Scalar, Structure, Table };
    char16_t kind = u'I'; // I import, E export, C changing, T table
    Shape shape = Shape::Scalar;
    Text name;
    Text typeName; // the reference type, TAB-FIELD for a field reference
    // A scalar's one type; a structure's or table line's fields in order.
    std::vector<DescribedField> fields;
    bool elementaryLine = false; // a table of a type without fields
};

struct DescribedInterface
{
    Text name;
    std::vector<DescribedInterfaceParameter> parameters;
    std::vector<Text> exceptions;
};

class LogonControl
{
public:
    virtual ~LogonControl() = default;
    virtual std::shared_ptr<Connection> newConnection() = 0;
    virtual void setEnabled(bool enabled) = 0;
};

class FunctionsControl
{
public:
    virtual ~FunctionsControl() = default;
    virtual void setConnection(std::shared_ptr<Connection> connection) = 0;
    // The function object lives as long as the control.
    virtual Function &add(const Text &functionName) = 0;
};

// The Functions control of every transport: it adds its functions to the
// connection's own (Connection::functions()), which pairs each connection
// with its transport's functions.
class PairedFunctionsControl final : public FunctionsControl
{
public:
    // refusal: the sap::SapError setConnection() throws for a connection that
    // has no functions of its own (the control stays as it was).
    explicit PairedFunctionsControl(std::string refusal);
    ~PairedFunctionsControl() override;
    // nullptr: none (add() then throws sap::SapError).
    void setConnection(std::shared_ptr<Connection> connection) override;
    Function &add(const Text &functionName) override;

private:
    std::string m_refusal;
    // Each connection's functions, the earlier ones kept for the functions
    // they made; the last is the current one's.
    std::vector<std::unique_ptr<ConnectionFunctions>> m_functions;
    bool m_connected = false;
};

class ComponentFactory
{
public:
    virtual ~ComponentFactory() = default;
    virtual std::unique_ptr<LogonControl> createLogonControl() = 0;
    virtual std::unique_ptr<FunctionsControl> createFunctionsControl() = 0;
    // Drops what the transport remembers about function interfaces and
    // structures, so the next add() reads them afresh from the system.
    virtual void forgetMetadata() { }
    // Requests sent to SAP systems through this factory's controls so far
    // (0 where the transport does not count them).
    virtual std::uint64_t requestCount() const { return 0; }
};

// The factory the program creates its controls with: the SOAP-RFC transport
// unless another was installed (COM on Windows, a scripted fake in tests).
ComponentFactory &Transport();
// Installs a factory (nullptr: the default one). Returns the previous one.
std::unique_ptr<ComponentFactory> SetTransport(std::unique_ptr<ComponentFactory> factory);

} // namespace sap
