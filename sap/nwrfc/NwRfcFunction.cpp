// SPDX-License-Identifier: MIT
#include <QCoreApplication>
#include <QString>

#include <mutex>
#include <set>

#include "NwRfcComponents.h"
#include "NwRfcStep.h"
#include "sap/Waiting.h"

namespace sap::nwrfc {

namespace {

using namespace ::nwrfc;

[[noreturn]] void Fail(const std::string &text)
{
    throw SapError(text);
}

// SapError messages are narrow strings, so names are converted to UTF-8 for them.
std::string Name(const Text &text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size())).toStdString();
}

// An empty text from the library becomes a null Value, so callers cannot tell an empty field from
// a missing one.
Value ToValue(Text text)
{
    if (text.empty())
        return Value();
    return Value(std::move(text));
}

// Names of the functions described in this process, per repository (the
// system ID), so their cached descriptions can be dropped again.
std::set<std::pair<Text, Text>> &Described()
{
    // Being a set, it keeps one entry however often a function is added. Access it only with
    // DescribedMutex held.
    static std::set<std::pair<Text, Text>> described;
    return described;
}

std::mutex &DescribedMutex()
{
    // Guards Described(), which is the library's (the process's), as above.
    static std::mutex mutex;
    return mutex;
}

// Fills names and types in step, so one index serves both: field n of a structure or column n of a
// table is at n - 1. Nested type descriptions are not followed.
std::shared_ptr<const Line> ReadLine(const Api &api, RFC_TYPE_DESC_HANDLE type, const Text &parameter)
{
    RFC_ERROR_INFO info {};
    unsigned count = 0;
    if (api.RfcGetFieldCount(type, &count, &info) != RFC_OK)
        Fail("cannot read the line type of " + Name(parameter) + ": " + Describe(info));
    auto line = std::make_shared<Line>();
    for (unsigned i = 0; i < count; ++i) {
        RFC_FIELD_DESC field {};
        if (api.RfcGetFieldDescByIndex(type, i, &field, &info) != RFC_OK)
            Fail("cannot read a field of " + Name(parameter) + ": " + Describe(info));
        line->names.push_back(FromUc(field.name));
        // The non-Unicode length equals the number of characters for character fields: a CHAR
        // field of 10 has 10 here and 20 in the Unicode layout.
        line->types.push_back({ field.type, field.nucLength, field.decimals });
    }
    return line;
}

// A table inside a line (a deep component) shows as its number of rows, as
// over SOAP-RFC.
Value DeepRowCount(const Api &api, DATA_CONTAINER_HANDLE container, const Text &name)
{
    RFC_ERROR_INFO info {};
    RFC_TABLE_HANDLE table = nullptr;
    unsigned rows = 0;
    // The count is asked for only once the table handle is there; a failure of either call leaves
    // its details in the same info.
    if (api.RfcGetTable(container, Uc(name), &table, &info) != RFC_OK
        || api.RfcGetRowCount(table, &rows, &info) != RFC_OK)
        Fail("cannot count the rows of " + Name(name) + ": " + Describe(info));
    // Handed back as text, so three rows give "3" and an empty table "0", not null.
    return Value(QString::number(rows).toStdU16String());
}

} // namespace

// ---- Structures and tables ------------------------------------------------------

std::size_t NwRfcStructure::field(int n) const
{
    m_function.handle(); // refuses once a cancelled call owns the values
    if (n < 1 || std::size_t(n) > m_parameter.line->names.size())
        Fail("structure " + Name(m_parameter.name) + " has no field " + std::to_string(n));
    return std::size_t(n - 1);
}

Value NwRfcStructure::value(int n)
{
    const std::size_t f = field(n);
    if (m_parameter.line->types[f].type == RFCTYPE_TABLE)
        return DeepRowCount(m_function.api(), m_handle, m_parameter.line->names[f]);
    return ToValue(
        GetValue(m_function.api(), m_handle, m_parameter.line->names[f], m_parameter.line->types[f]));
}

void NwRfcStructure::setValue(int n, const Value &value)
{
    const std::size_t f = field(n);
    if (!m_parameter.sent())
        Fail("structure " + Name(m_parameter.name) + " is not sent to the function");
    RequireValue(
        m_parameter.line->types[f], m_parameter.name + u'-' + m_parameter.line->names[f], value.toText());
    SetValue(
        m_function.api(), m_handle, m_parameter.line->names[f], m_parameter.line->types[f], value.toText());
}

std::size_t NwRfcTable::at(int row, int column)
{
    m_function.handle(); // refuses once a cancelled call owns the values
    if (row < 1 || row > rowCount() || column < 1 || std::size_t(column) > m_parameter.line->names.size())
        Fail("table " + Name(m_parameter.name) + " has no cell (" + std::to_string(row) + ", "
            + std::to_string(column) + ")");
    if (row != m_current) {
        RFC_ERROR_INFO info {};
        if (m_function.api().RfcMoveTo(m_handle, unsigned(row - 1), &info) != RFC_OK)
            Fail("cannot move to row " + std::to_string(row) + " of " + Name(m_parameter.name) + ": "
                + Describe(info));
        m_current = row;
    }
    return std::size_t(column - 1);
}

void NwRfcTable::addRow()
{
    m_function.handle();
    const int rows = rowCount();
    RFC_ERROR_INFO info {};
    if (!m_function.api().RfcAppendNewRow(m_handle, &info))
        Fail("cannot append a row to " + Name(m_parameter.name) + ": " + Describe(info));
    // The cursor is on the new row.
    m_rows = rows + 1;
    m_current = m_rows;
}

void NwRfcTable::setCell(int row, int column, const Value &value)
{
    const std::size_t f = at(row, column);
    const std::string number = std::to_string(row);
    RequireValue(m_parameter.line->types[f],
        m_parameter.name + u'[' + Text(number.begin(), number.end()) + u"]-" + m_parameter.line->names[f],
        value.toText());
    SetValue(
        m_function.api(), m_handle, m_parameter.line->names[f], m_parameter.line->types[f], value.toText());
}

int NwRfcTable::rowCount()
{
    m_function.handle();
    if (m_rows >= 0)
        return m_rows;
    RFC_ERROR_INFO info {};
    unsigned count = 0;
    if (m_function.api().RfcGetRowCount(m_handle, &count, &info) != RFC_OK)
        Fail("cannot count the rows of " + Name(m_parameter.name) + ": " + Describe(info));
    m_rows = int(count);
    return m_rows;
}

Value NwRfcTable::value(int row, int column)
{
    const std::size_t f = at(row, column);
    return ToValue(
        GetValue(m_function.api(), m_handle, m_parameter.line->names[f], m_parameter.line->types[f]));
}

// ---- Functions ----------------------------------------------------------------

NwRfcFunction::NwRfcFunction(
    std::shared_ptr<NwRfcConnection> connection, const Text &name, RFC_FUNCTION_DESC_HANDLE description)
    : m_connection(std::move(connection))
    , m_name(name)
{
    const Api &library = api();
    RFC_ERROR_INFO info {};
    unsigned count = 0;
    if (library.RfcGetParameterCount(description, &count, &info) != RFC_OK)
        Fail("cannot read the interface of " + Name(name) + ": " + Describe(info));
    for (unsigned i = 0; i < count; ++i) {
        RFC_PARAMETER_DESC desc {};
        if (library.RfcGetParameterDescByIndex(description, i, &desc, &info) != RFC_OK)
            Fail("cannot read a parameter of " + Name(name) + ": " + Describe(info));
        ParameterInfo parameter;
        parameter.name = FromUc(desc.name);
        parameter.direction = desc.direction;
        parameter.type = { desc.type, desc.nucLength, desc.decimals };
        // A set line also marks the parameter as having no single value: setExport and import
        // refuse it on that ground.
        if ((desc.type == RFCTYPE_STRUCTURE || desc.type == RFCTYPE_TABLE) && desc.typeDescHandle)
            parameter.line = ReadLine(library, desc.typeDescHandle, parameter.name);
        // The index is taken before the push, so it is the place the parameter gets. Structures
        // and tables keep references into m_parameters, so the vector must not change after
        // construction.
        m_byName.emplace(parameter.name, m_parameters.size());
        m_parameters.push_back(std::move(parameter));
    }
    // Created last: if reading the interface throws, the destructor does not run, and there is no
    // handle yet that would need it.
    m_handle = library.RfcCreateFunction(description, &info);
    if (!m_handle)
        Fail("cannot create the function " + Name(name) + ": " + Describe(info));
}

// Members are destroyed after this body, so m_connection still keeps the library loaded for the
// call below.
NwRfcFunction::~NwRfcFunction()
{
    // Its structures and tables belong to it and go with it.
    m_structures.clear();
    m_tables.clear();
    if (m_handle)
        api().RfcDestroyFunction(m_handle, nullptr);
}

// Names match exactly, including case. The reference points into m_parameters, which structure()
// and table() use to work out the index.
const ParameterInfo &NwRfcFunction::parameter(const Text &name) const
{
    const auto found = m_byName.find(name);
    if (found == m_byName.end())
        Fail("function " + Name(m_name) + " has no parameter " + Name(name));
    return m_parameters[found->second];
}

void NwRfcFunction::setExport(const Text &name, const Value &value)
{
    const ParameterInfo &info = parameter(name);
    if (!info.sent() || info.line)
        Fail("parameter " + Name(info.name) + " takes no single value");
    RequireValue(info.type, info.name, value.toText());
    SetValue(api(), handle(), info.name, info.type, value.toText());
}

Value NwRfcFunction::import(const Text &name)
{
    const ParameterInfo &info = parameter(name);
    if (!info.received() || info.line)
        Fail("parameter " + Name(info.name) + " returns no single value");
    return ToValue(GetValue(api(), handle(), info.name, info.type));
}

Structure &NwRfcFunction::structure(const Text &name, bool sent)
{
    const ParameterInfo &info = parameter(name);
    if (info.type.type != RFCTYPE_STRUCTURE || !info.line || (sent ? !info.sent() : !info.received()))
        Fail("parameter " + Name(info.name) + " is no structure of this side");
    const std::size_t index = std::size_t(&info - m_parameters.data());
    auto &object = m_structures[index];
    if (!object) {
        RFC_ERROR_INFO error {};
        RFC_STRUCTURE_HANDLE handle = nullptr;
        if (api().RfcGetStructure(this->handle(), Uc(info.name), &handle, &error) != RFC_OK)
            Fail("cannot reach structure " + Name(info.name) + ": " + Describe(error));
        object = std::make_unique<NwRfcStructure>(*this, info, handle);
    }
    return *object;
}

Structure &NwRfcFunction::exportStructure(const Text &name)
{
    return structure(name, true);
}

Structure &NwRfcFunction::importStructure(const Text &name)
{
    return structure(name, false);
}

Table &NwRfcFunction::table(const Text &name)
{
    const ParameterInfo &info = parameter(name);
    if (info.type.type != RFCTYPE_TABLE || !info.line)
        Fail("parameter " + Name(info.name) + " is no table");
    const std::size_t index = std::size_t(&info - m_parameters.data());
    auto &object = m_tables[index];
    if (!object) {
        RFC_ERROR_INFO error {};
        RFC_TABLE_HANDLE handle = nullptr;
        if (api().RfcGetTable(this->handle(), Uc(info.name), &handle, &error) != RFC_OK)
            Fail("cannot reach table " + Name(info.name) + ": " + Describe(error));
        object = std::make_unique<NwRfcTable>(*this, info, handle);
    }
    return *object;
}

RFC_RC NwRfcFunction::invoke(RFC_ERROR_INFO *info)
{
    m_cancelled = false;
    const RFC_CONNECTION_HANDLE connection = m_connection->handle();
    const RFC_FUNCTION_HANDLE function = m_handle;
    std::shared_ptr<const Library> library = m_connection->library();
    // The call runs on a thread of its own while this one keeps the window
    // alive; nothing else touches the connection meanwhile but RfcCancel,
    // the one function meant for another thread. A call that comes back
    // after the user cancelled is dropped there, with its connection (which
    // RfcCancel closed already).
    LibraryStep<RFC_RC> call(
        [library, connection, function](
            RFC_ERROR_INFO *error) { return library->api().RfcInvoke(connection, function, error); },
        [library, connection, function](const StepOutcome<RFC_RC> &late) {
            if (late.value != RFC_CANCELED)
                library->api().RfcCloseConnection(connection, nullptr);
            library->api().RfcDestroyFunction(function, nullptr);
        });
    auto outcome = call.run(m_name + u" @ " + m_connection->host(), m_connection->canceller());
    if (!outcome) {
        // The late call owns the function's values now: none is read again here.
        m_cancelled = true;
        abandon();
        return RFC_CANCELED;
    }
    *info = outcome->info;
    return outcome->value;
}

void NwRfcFunction::abandon()
{
    // Its structures and tables stay (the caller may hold them) but refuse every use.
    m_handle = nullptr;
}

RFC_FUNCTION_HANDLE NwRfcFunction::handle() const
{
    if (!m_handle)
        Fail("the call of " + Name(m_name) + " was cancelled; its values are not read");
    return m_handle;
}

bool NwRfcFunction::call()
{
    m_failure.clear();
    RFC_ERROR_INFO info {};
    CountRoundTrip();
    const RFC_RC rc = invoke(&info);
    if (rc == RFC_CANCELED && m_cancelled) {
        m_connection->markClosed("cancelled");
        for (auto &entry : m_tables)
            entry.second->forgetCursor();
        m_failure = CancelledText();
        return false;
    }
    // Rows were replaced: the tables' cursors and counts are not known any more.
    for (auto &entry : m_tables)
        entry.second->forgetCursor();
    if (rc == RFC_OK)
        return true;
    const std::string why = Describe(info);
    m_failure = QString::fromStdString(why).toStdU16String();
    // Only an ABAP exception leaves the connection open; after anything else
    // the system has closed it.
    if (rc == RFC_ABAP_EXCEPTION)
        return false;
    m_connection->markClosed(why);
    switch (rc) {
    case RFC_ABAP_MESSAGE:
    case RFC_ABAP_RUNTIME_FAILURE:
    case RFC_LOGON_FAILURE:
        return false;
    case RFC_CANCELED:
        m_failure = CancelledText();
        return false;
    default:
        throw SapError(QCoreApplication::translate("sap", "%1 调用失败: %2")
                           .arg(QString::fromStdString(Name(m_name)), QString::fromStdString(why))
                           .toStdString());
    }
}

Function &NwRfcFunctions::add(const Text &functionName)
{
    // Function module names are upper case in every system.
    const Text name
        = QString::fromUtf16(functionName.data(), qsizetype(functionName.size())).toUpper().toStdU16String();
    CountRoundTrip(); // a repository miss asks the system's dictionary
    const RFC_CONNECTION_HANDLE connection = m_connection->handle();
    std::shared_ptr<const Library> library = m_connection->library();
    // Under the progress window: a miss may wait for the system. Once the
    // user cancelled, the connection is the late step's to close.
    LibraryStep<RFC_FUNCTION_DESC_HANDLE> describe(
        [library, connection, name](
            RFC_ERROR_INFO *info) { return library->api().RfcGetFunctionDesc(connection, Uc(name), info); },
        [library, connection](const StepOutcome<RFC_FUNCTION_DESC_HANDLE> &late) {
            if (late.info.code != RFC_CANCELED) // RfcCancel closed it already
                library->api().RfcCloseConnection(connection, nullptr);
        });
    const auto outcome = describe.run(name + u" @ " + m_connection->host(), m_connection->canceller());
    if (!outcome) {
        m_connection->markClosed("cancelled");
        throw CallCancelled();
    }
    const RFC_ERROR_INFO &info = outcome->info;
    RFC_FUNCTION_DESC_HANDLE description = outcome->value;
    if (!description) {
        if (info.code == RFC_COMMUNICATION_FAILURE || info.group == COMMUNICATION_FAILURE
            || info.group == ABAP_RUNTIME_FAILURE)
            m_connection->markClosed(Describe(info));
        if (FromUc(info.key) == u"FU_NOT_FOUND")
            Fail("no function module " + Name(name) + " (FU_NOT_FOUND)");
        Fail("cannot read the interface of " + Name(name) + ": " + Describe(info));
    }
    {
        std::lock_guard lock(DescribedMutex());
        Described().emplace(m_connection->systemId(), name);
    }
    m_functions.push_back(std::make_unique<NwRfcFunction>(m_connection, name, description));
    return *m_functions.back();
}

void ForgetDescribedFunctions(const Api &api, const Text *onlyName)
{
    if (!api.RfcRemoveFunctionDesc)
        return;
    std::lock_guard lock(DescribedMutex());
    for (auto it = Described().begin(); it != Described().end();) {
        const auto &[system, name] = *it;
        if (onlyName && name != *onlyName) {
            ++it;
            continue;
        }
        api.RfcRemoveFunctionDesc(system.empty() ? nullptr : Uc(system), Uc(name), nullptr);
        it = Described().erase(it);
    }
}

} // namespace sap::nwrfc
