// SPDX-License-Identifier: MIT
#include "Systems.h"

#include <QProcess>
#include <QSet>

#include "ErrorInfo.h"
#include "sapsim/Program.h"
#include "sapsim/SystemIdentity.h"

namespace standin {

namespace {

using nwrfc::RFCTYPE;

// Keyed by number and options, so a test that changes a system's options
// gets a fresh system while the old one stays for handles still open on it.
QHash<QString, std::shared_ptr<SimulatedSystem>> &Systems()
{
    // Entries are added by SystemFor and not erased here, so the raw pointers it returns, and each
    // FunctionDesc's pointer back to its system, stay valid after a test has changed the options.
    static QHash<QString, std::shared_ptr<SimulatedSystem>> systems;
    return systems;
}

// Addresses of the function descriptions handed out, filled by DescribeFunction and asked by
// IsFunctionDesc. RemoveFunction leaves an address in, because the description itself stays
// allocated.
QSet<const void *> &FunctionDescs()
{
    static QSet<const void *> descs;
    return descs;
}

// Kept apart from the function descriptions, so a function handle passed where a type handle
// belongs is not accepted.
QSet<const void *> &TypeDescs()
{
    static QSet<const void *> descs;
    return descs;
}

RFCTYPE RfcType(sapsim::DataType type)
{
    using sapsim::Kind;
    switch (sapsim::kindOf(type)) {
    case Kind::CharLike:
        return nwrfc::RFCTYPE_CHAR;
    case Kind::Numc:
        return nwrfc::RFCTYPE_NUM;
    case Kind::Date:
        return nwrfc::RFCTYPE_DATE;
    case Kind::Time:
        return nwrfc::RFCTYPE_TIME;
    case Kind::Integer:
        return type == sapsim::DataType::Int1 ? nwrfc::RFCTYPE_INT1
            : type == sapsim::DataType::Int2  ? nwrfc::RFCTYPE_INT2
            : type == sapsim::DataType::Int8  ? nwrfc::RFCTYPE_INT8
                                              : nwrfc::RFCTYPE_INT;
    case Kind::Float:
        return nwrfc::RFCTYPE_FLOAT;
    case Kind::Packed:
        return nwrfc::RFCTYPE_BCD;
    case Kind::Raw:
        return nwrfc::RFCTYPE_BYTE;
    case Kind::String:
        return nwrfc::RFCTYPE_STRING;
    case Kind::RawString:
        return nwrfc::RFCTYPE_XSTRING;
    case Kind::DecFloat:
        return type == sapsim::DataType::DecFloat16 ? nwrfc::RFCTYPE_DECF16 : nwrfc::RFCTYPE_DECF34;
    case Kind::UtcLong:
        return nwrfc::RFCTYPE_UTCLONG;
    }
    return nwrfc::RFCTYPE_CHAR;
}

// Floats report 16 decimals whatever the dictionary says.
unsigned Decimals(const sapsim::ScalarType &type)
{
    return sapsim::kindOf(type.type) == sapsim::Kind::Float ? 16u : unsigned(type.decimals);
}

// An exception would come out as RFC_TABLES here. DescribeFunction skips exceptions before it
// asks, so that answer stands for a real table parameter.
nwrfc::RFC_DIRECTION Direction(sapsim::ParamKind kind)
{
    switch (kind) {
    case sapsim::ParamKind::Import:
        return nwrfc::RFC_IMPORT;
    case sapsim::ParamKind::Export:
        return nwrfc::RFC_EXPORT;
    case sapsim::ParamKind::Changing:
        return nwrfc::RFC_CHANGING;
    case sapsim::ParamKind::Tables:
    case sapsim::ParamKind::Exception:
        break;
    }
    return nwrfc::RFC_TABLES;
}

} // namespace

// An empty faultOn means that the fault applies to every function. Open in Session.cpp refuses the
// logon in that case, before a function is called.
bool SimulatedSystem::faulty(const QString &function) const
{
    return config.fault != sapsim::FaultKind::None
        && (config.faultOn.isEmpty() || config.faultOn.contains(function));
}

// The environment is read again on each call, so changed options take effect at the next logon. A
// system enters the cache only when its options parse and its data file loads; a failed attempt
// leaves nothing behind and is tried afresh.
SimulatedSystem *SystemFor(const QString &hostName, const QString &number, QString *problem)
{
    int host = 0;
    if (hostName == u"::1" || hostName.compare(u"localhost", Qt::CaseInsensitive) == 0)
        host = 1;
    else if (hostName.startsWith(QStringLiteral("127.0.0.")))
        host = hostName.mid(8).toInt();
    const QByteArray variable = "KOVALIN_STANDIN_" + QByteArray::number(host) + '_' + number.toLatin1();
    if (host < 1 || host > 254 || number.size() != 2 || !qEnvironmentVariableIsSet(variable.constData())) {
        *problem = QStringLiteral("no system %1 at %2").arg(number, hostName);
        return nullptr;
    }
    const QString options = qEnvironmentVariable(variable.constData());
    const QString key = QString::fromLatin1(variable) + u'\n' + options;
    if (const auto known = Systems().value(key))
        return known.get();

    QString message;
    bool exitNow = false;
    // The program name takes the place of argv[0]. splitCommand honours double quotes, so a data
    // file path with blanks can be quoted in the variable.
    const auto parsed = sapsim::parseOptions(
        QStringList { QStringLiteral("kovalin-nwrfc-standin") } + QProcess::splitCommand(options), &message,
        &exitNow);
    if (!parsed) {
        *problem = QStringLiteral("system %1: %2").arg(number, message);
        return nullptr;
    }
    auto system = std::make_shared<SimulatedSystem>();
    system->host = host;
    system->number = number;
    system->options = options;
    system->config = parsed->server;
    system->engine = std::make_unique<sapsim::Engine>(system->config.client);
    if (!system->config.dataFile.isEmpty()
        && !system->engine->loadDataFile(system->config.dataFile, &message)) {
        *problem = QStringLiteral("system %1: %2").arg(number, message);
        return nullptr;
    }
    Systems().insert(key, system);
    return system.get();
}

// Builds a description once per structure name. typeStore owns it, while system.types and the
// handles given to the client only point to it.
const TypeDesc *DescribeType(SimulatedSystem &system, const sapsim::Structure &structure)
{
    if (TypeDesc *known = system.types.value(structure.name))
        return known;
    auto type = std::make_unique<TypeDesc>();
    type->structure = &structure;
    int nucTotal = 0, ucTotal = 0;
    // The same fields laid out twice, for non-Unicode and Unicode. Both lists are read below with
    // the index of the field in the structure.
    const QList<sapsim::FieldLayout> nuc = structure.layout(false, &nucTotal);
    const QList<sapsim::FieldLayout> uc = structure.layout(true, &ucTotal);
    for (qsizetype i = 0; i < structure.fields.size(); ++i) {
        const sapsim::Field &field = structure.fields.at(i);
        nwrfc::RFC_FIELD_DESC d {};
        CopyText(field.name, d.name);
        d.type = RfcType(field.type.type);
        d.nucLength = unsigned(nuc.at(i).length);
        d.nucOffset = unsigned(nuc.at(i).offset);
        d.ucLength = unsigned(uc.at(i).length);
        d.ucOffset = unsigned(uc.at(i).offset);
        d.decimals = Decimals(field.type);
        // A nested line type is finished and registered before the outer one, which enters the
        // cache only after the loop. The recursion therefore needs structures that do not contain
        // themselves.
        const TypeDesc *nested = field.nested ? DescribeType(system, *field.nested) : nullptr;
        if (nested) {
            // A deep component: a table inside the line.
            d.type = nwrfc::RFCTYPE_TABLE;
            d.typeDescHandle = reinterpret_cast<nwrfc::RFC_TYPE_DESC_HANDLE>(const_cast<TypeDesc *>(nested));
        }
        // The three containers grow in step, with nullptr for a flat field, so the index from
        // byName fits both fields and nested.
        type->nested.push_back(nested);
        type->fields.push_back(d);
        type->byName.insert(field.name, int(i));
    }
    type->nucLength = unsigned(nucTotal);
    type->ucLength = unsigned(ucTotal);
    // Taken before the move. The object stays where it is when its unique_ptr moves or the vector
    // grows, so the address can serve as a handle.
    TypeDesc *result = type.get();
    TypeDescs().insert(result);
    system.typeStore.push_back(std::move(type));
    system.types.insert(structure.name, result);
    return result;
}

const FunctionDesc *DescribeFunction(SimulatedSystem &system, const QString &name)
{
    if (FunctionDesc *known = system.functions.value(name))
        return known;
    const sapsim::Module *module = system.engine->dictionary().module(name);
    if (!module)
        return nullptr;
    auto desc = std::make_unique<FunctionDesc>();
    desc->system = &system;
    desc->module = module;
    for (const sapsim::Parameter &p : module->params) {
        // Exceptions get no description, so positions can differ from module->params: after an
        // import and an exception, a table has index 1, not 2. byName holds the position in
        // desc->parameters.
        if (p.decl.kind == sapsim::ParamKind::Exception)
            continue;
        nwrfc::RFC_PARAMETER_DESC d {};
        CopyText(p.decl.name, d.name);
        d.direction = Direction(p.decl.kind);
        if (p.type.structure) {
            const TypeDesc *type = DescribeType(system, *p.type.structure);
            // A TABLES parameter, or an import, export or changing one of a table type.
            d.type = p.isTable() ? nwrfc::RFCTYPE_TABLE : nwrfc::RFCTYPE_STRUCTURE;
            d.nucLength = type->nucLength;
            d.ucLength = type->ucLength;
            d.typeDescHandle = reinterpret_cast<nwrfc::RFC_TYPE_DESC_HANDLE>(const_cast<TypeDesc *>(type));
        } else {
            d.type = RfcType(p.type.scalar.type);
            d.nucLength = unsigned(sapsim::internalLength(p.type.scalar, false));
            d.ucLength = unsigned(sapsim::internalLength(p.type.scalar, true));
            d.decimals = Decimals(p.type.scalar);
        }
        CopyText(p.decl.defaultValue, d.defaultValue);
        CopyText(p.decl.text, d.parameterText);
        d.optional = p.decl.optional ? 1 : 0;
        desc->byName.insert(p.decl.name, int(desc->parameters.size()));
        // Points into the engine's dictionary, as desc->module does. The system owns both the
        // engine and the description.
        desc->parameters.push_back(&p);
        desc->descriptions.push_back(d);
    }
    FunctionDesc *result = desc.get();
    FunctionDescs().insert(result);
    system.functionStore.push_back(std::move(desc));
    system.functions.insert(name, result);
    return result;
}

// Compares the address only and does not read through it, so a handle that came from elsewhere can
// be asked about.
bool IsFunctionDesc(const void *handle)
{
    return handle && FunctionDescs().contains(handle);
}

bool IsTypeDesc(const void *handle)
{
    return handle && TypeDescs().contains(handle);
}

bool RemoveFunction(const QString &systemId, const QString &name)
{
    if (systemId.compare(sapsim::SystemIdentity::systemId(), Qt::CaseInsensitive) != 0)
        return false;
    bool removed = false;
    // The removal must come before the "||": with removed first, the loop would stop removing
    // after the first hit. as_const keeps the loop from detaching the shared hash.
    for (const auto &system : std::as_const(Systems()))
        removed = system->functions.remove(name) > 0 || removed;
    return removed;
}

} // namespace standin
