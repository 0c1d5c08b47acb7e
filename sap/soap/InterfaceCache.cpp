// SPDX-License-Identifier: MIT
#include "InterfaceCache.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <optional>

#include "Bootstrap.h"
#include "HttpSession.h"
#include "Invocation.h"
#include "sap/SessionState.h"
#include "sap/TransportInterface.h"

// Interfaces come from RFC_GET_FUNCTION_INTERFACE, line layouts from
// RFC_GET_STRUCTURE_DEFINITION, or from a description of the function
// (RememberInterface); both are kept per system and client for the rest of
// the session, until ForgetCachedInterfaces() or the function's next
// description, or until a call of it is refused as no such call can be.
namespace sap::soap {

namespace {

// Learns a function's parameters and the layout of its structures by asking the system, and
// remembers both. InterfaceOf tries the bootstrap interfaces, then the cache, and only then makes
// a remote call; ParameterFrom turns each parameter row of the answer into a description and has
// StructureOf fetch a layout where one is needed. The two functions that do the reading are called
// through bootstrap interfaces, so they need no lookup themselves. The cache is one map for the
// whole process without a lock, so calls must not overlap.
struct SystemMetadata
{
    QHash<QString, std::shared_ptr<const FunctionInfo>> functions;
    QHash<QString, std::shared_ptr<const StructureInfo>> structures;
};

using SystemsMetadata = QHash<QString, SystemMetadata>;

// Kept in the session: a fresh session learns every interface anew.
SystemsMetadata &Cache()
{
    return State().kept<SystemsMetadata>();
}

// Columns of RFC_FUNINT and RFC_FIELDS, as the bootstrap interfaces declare them.
enum FunIntColumn {
    ParamClass,
    Parameter,
    TabName,
    FieldName,
    Exid,
    Position,
    Offset,
    IntLength,
    Decimals,
    Default,
    ParamText,
    Optional
};
// The F prefix keeps these names apart from those of FunIntColumn, as both enums are unscoped in
// one namespace. The values serve as column numbers, so their order matters.
enum FieldsColumn { FTabName, FFieldName, FPosition, FOffset, FIntLength, FDecimals, FExid };

// Adds the exception name when the fault carries one, as in "no function module Z_TEST
// (FU_NOT_FOUND)".
[[noreturn]] void Refused(const char *what, const QString &name, const CallOutcome &outcome)
{
    std::string text = std::string(what) + " " + name.toStdString();
    if (outcome.fault && !outcome.fault->exceptionName.isEmpty())
        text += " (" + outcome.fault->exceptionName.toStdString() + ")";
    throw SapError(text);
}

std::shared_ptr<const StructureInfo> StructureOf(
    HttpSession &session, SystemMetadata &system, const QString &name)
{
    if (const auto cached = system.structures.value(name))
        return cached;
    const auto definition = BootstrapInterface(QStringLiteral("RFC_GET_STRUCTURE_DEFINITION"));
    FunctionData data = MakeFunctionData(*definition);
    data[std::size_t(definition->find(QStringLiteral("TABNAME")))].scalar = name;
    const CallOutcome outcome = Invoke(session, *definition, data);
    if (!outcome.succeeded)
        Refused("no structure definition for", name, outcome);

    const platform::CellStore &rows = data[std::size_t(definition->find(QStringLiteral("FIELDS")))].rows;
    struct Entry
    {
        int position;
        FieldInfo field;
    };
    std::vector<Entry> entries;
    std::optional<FieldInfo> unnamed; // the one field of an elementary line
    for (int r = 0; r < rows.rowCount(); ++r) {
        FieldInfo field;
        field.name = rows.text(r, FFieldName).toString().trimmed();
        const QString exid = rows.text(r, FExid).toString().trimmed();
        field.exid = exid.isEmpty() ? QChar(u'C') : exid.front();
        field.intLength = rows.text(r, FIntLength).toString().toInt();
        field.decimals = rows.text(r, FDecimals).toString().toInt();
        if (field.name.isEmpty() && !exid.isEmpty())
            unnamed = field;
        // Include markers are no fields of their own: their fields follow in the list.
        if (field.name.isEmpty() || field.name.startsWith(u'.'))
            continue;
        entries.push_back({ rows.text(r, FPosition).toString().toInt(), field });
    }
    if (entries.empty() && unnamed && rows.rowCount() == 1) {
        // A table type of elementary lines.
        auto line = std::make_shared<StructureInfo>();
        line->name = name;
        line->elementary = true;
        line->fields.append(*unnamed);
        system.structures.insert(name, line);
        return line;
    }
    if (entries.empty())
        throw SapError(QCoreApplication::translate("sap", "结构 %1 没有字段").arg(name).toStdString());
    std::stable_sort(entries.begin(), entries.end(),
        [](const Entry &a, const Entry &b) { return a.position < b.position; });

    auto structure = std::make_shared<StructureInfo>();
    structure->name = name;
    for (auto &entry : entries)
        structure->fields.append(std::move(entry.field));
    structure->index();
    system.structures.insert(name, structure);
    return structure;
}

// The line of a table whose type is no structure: one unnamed column.
std::shared_ptr<const StructureInfo> ElementaryLine(const FieldInfo &type)
{
    auto line = std::make_shared<StructureInfo>();
    line->elementary = true;
    line->fields.append(type);
    return line;
}

// A blank code counts as a structure too, so this is only meaningful together with the check for a
// type name that ParameterFrom makes first.
bool IsStructureType(QChar exid)
{
    return exid == u'u' || exid == u'v' || exid == u' ' || exid.isNull();
}

ParameterInfo ParameterFrom(
    HttpSession &session, SystemMetadata &system, const platform::CellStore &rows, int r, ParameterClass kind)
{
    ParameterInfo parameter;
    parameter.kind = kind;
    parameter.name = rows.text(r, Parameter).toString().trimmed();
    const QString tabName = rows.text(r, TabName).toString().trimmed();
    const QString fieldName = rows.text(r, FieldName).toString().trimmed();
    parameter.typeName = fieldName.isEmpty() ? tabName : tabName + u'-' + fieldName;
    const QString exid = rows.text(r, Exid).toString().trimmed();
    parameter.type.exid = exid.isEmpty() ? QChar(u' ') : exid.front();
    parameter.type.intLength = rows.text(r, IntLength).toString().toInt();
    parameter.type.decimals = rows.text(r, Decimals).toString().toInt();
    parameter.optional = rows.text(r, Optional).toString().trimmed() == u"X";

    const bool refersToType = fieldName.isEmpty() && !tabName.isEmpty();
    if (kind == ParameterClass::Table || parameter.type.exid == u'h') {
        parameter.shape = Shape::Table;
        if (refersToType) {
            parameter.structure = StructureOf(session, system, tabName);
        } else {
            FieldInfo line = parameter.type;
            if (line.exid == u' ' || line.exid == u'h')
                line.exid = u'C';
            parameter.structure = ElementaryLine(line);
        }
    } else if (refersToType && IsStructureType(parameter.type.exid)) {
        parameter.shape = Shape::Structure;
        parameter.structure = StructureOf(session, system, tabName);
    } else if (parameter.type.exid == u' ') {
        parameter.type.exid = u'C';
    }
    return parameter;
}

} // namespace

std::shared_ptr<const FunctionInfo> InterfaceOf(
    HttpSession &session, const QString &cacheKey, const QString &functionName)
{
    if (auto known = BootstrapInterface(functionName))
        return known;
    SystemMetadata &system = Cache()[cacheKey];
    if (auto cached = system.functions.value(functionName))
        return cached;

    const auto reader = BootstrapInterface(QStringLiteral("RFC_GET_FUNCTION_INTERFACE"));
    FunctionData data = MakeFunctionData(*reader);
    data[std::size_t(reader->find(QStringLiteral("FUNCNAME")))].scalar = functionName;
    const CallOutcome outcome = Invoke(session, *reader, data);
    if (!outcome.succeeded) {
        if (outcome.fault && outcome.fault->exceptionName == u"FU_NOT_FOUND")
            Refused("no function module", functionName, outcome);
        Refused("cannot read the interface of", functionName, outcome);
    }

    auto function = std::make_shared<FunctionInfo>();
    function->name = functionName;
    const platform::CellStore &rows = data[std::size_t(reader->find(QStringLiteral("PARAMS")))].rows;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString paramClass = rows.text(r, ParamClass).toString().trimmed();
        const QString name = rows.text(r, Parameter).toString().trimmed();
        if (paramClass.isEmpty() || name.isEmpty())
            continue;
        switch (paramClass.front().toUpper().unicode()) {
        case u'I':
            function->parameters.append(ParameterFrom(session, system, rows, r, ParameterClass::Import));
            break;
        case u'E':
            function->parameters.append(ParameterFrom(session, system, rows, r, ParameterClass::Export));
            break;
        case u'C':
            function->parameters.append(ParameterFrom(session, system, rows, r, ParameterClass::Changing));
            break;
        case u'T':
            function->parameters.append(ParameterFrom(session, system, rows, r, ParameterClass::Table));
            break;
        case u'X':
            function->exceptions.append(name);
            break;
        default:
            break; // resumable exceptions and whatever a later release adds
        }
    }
    function->index();
    system.functions.insert(functionName, function);
    return function;
}

// Interfaces already handed out stay valid, as their holders share ownership; only later lookups
// read from the system again.
void ForgetCachedInterfaces()
{
    Cache().clear();
}

void RememberInterface(
    const QString &cacheKey, const QString &functionName, std::shared_ptr<const FunctionInfo> info)
{
    if (cacheKey.isEmpty() || BootstrapInterface(functionName))
        return;
    auto &functions = Cache()[cacheKey].functions;
    if (info)
        functions.insert(functionName, std::move(info));
    else
        functions.remove(functionName);
}

} // namespace sap::soap
