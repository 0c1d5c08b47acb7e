// SPDX-License-Identifier: MIT
#include "Bootstrap.h"

namespace sap::soap {

namespace {

// Describes three remote functions in code and hands out the descriptions by name. Structure,
// Scalar and TableOf build the parts, Function puts them together, and one Make function per
// module holds its declarations. BootstrapInterface builds all three on its first call and gives
// out the same shared, constant objects from then on.
struct FieldSpec
{
    const char *name;
    char exid;
    int intLength;
};

// Fields keep the order of the list. index() comes after the loop, when the list is complete, and
// the result is const, so holders cannot change what they share.
std::shared_ptr<const StructureInfo> Structure(const char *name, std::initializer_list<FieldSpec> fields)
{
    auto structure = std::make_shared<StructureInfo>();
    structure->name = QString::fromLatin1(name);
    for (const auto &declared : fields) {
        FieldInfo field;
        field.name = QString::fromLatin1(declared.name);
        field.exid = QChar::fromLatin1(declared.exid);
        field.intLength = declared.intLength;
        structure->fields.append(field);
    }
    structure->index();
    return structure;
}

// Leaves shape, typeName and structure at their defaults. intLength is in bytes, so a
// one-character flag is passed as 2.
ParameterInfo Scalar(ParameterClass kind, const char *name, char exid, int intLength, bool optional = false)
{
    ParameterInfo parameter;
    parameter.kind = kind;
    parameter.name = QString::fromLatin1(name);
    parameter.type.exid = QChar::fromLatin1(exid);
    parameter.type.intLength = intLength;
    parameter.optional = optional;
    return parameter;
}

ParameterInfo TableOf(const char *name, std::shared_ptr<const StructureInfo> line)
{
    ParameterInfo parameter;
    parameter.kind = ParameterClass::Table;
    parameter.shape = Shape::Table;
    parameter.name = QString::fromLatin1(name);
    // Must come before the move on the next line, which leaves line null.
    parameter.typeName = line->name;
    parameter.structure = std::move(line);
    return parameter;
}

std::shared_ptr<const FunctionInfo> Function(const char *name,
    std::initializer_list<ParameterInfo> parameters, std::initializer_list<const char *> exceptions)
{
    auto function = std::make_shared<FunctionInfo>();
    function->name = QString::fromLatin1(name);
    function->parameters = QList<ParameterInfo>(parameters);
    for (const char *exception : exceptions)
        function->exceptions.append(QString::fromLatin1(exception));
    function->index();
    return function;
}

// Unicode lengths: CHAR n takes 2n bytes.
std::shared_ptr<const FunctionInfo> MakePing()
{
    return Function("RFC_PING", {}, {});
}

std::shared_ptr<const FunctionInfo> MakeFunctionInterface()
{
    // Only the 'C' lengths are doubled: PARAMTEXT has 79 characters and so 158 bytes, while an 'I'
    // field is 4 bytes as it stands.
    const auto funint = Structure("RFC_FUNINT",
        { { "PARAMCLASS", 'C', 2 }, { "PARAMETER", 'C', 60 }, { "TABNAME", 'C', 60 },
            { "FIELDNAME", 'C', 60 }, { "EXID", 'C', 2 }, { "POSITION", 'I', 4 }, { "OFFSET", 'I', 4 },
            { "INTLENGTH", 'I', 4 }, { "DECIMALS", 'I', 4 }, { "DEFAULT", 'C', 42 },
            { "PARAMTEXT", 'C', 158 }, { "OPTIONAL", 'C', 2 } });
    using enum ParameterClass;
    // Import and Export are meant from the called function's side: the caller sends FUNCNAME and
    // gets REMOTE_CALL back. A trailing true marks a parameter as optional.
    return Function("RFC_GET_FUNCTION_INTERFACE",
        { Scalar(Import, "FUNCNAME", 'C', 60), Scalar(Import, "LANGUAGE", 'C', 2, true),
            Scalar(Import, "NONE_UNICODE_LENGTH", 'C', 2, true),
            Scalar(Export, "REMOTE_BASXML_SUPPORTED", 'C', 2), Scalar(Export, "REMOTE_CALL", 'C', 2),
            Scalar(Export, "UPDATE_TASK", 'C', 2), TableOf("PARAMS", funint) },
        { "FU_NOT_FOUND", "NAMETAB_FAULT" });
}

std::shared_ptr<const FunctionInfo> MakeStructureDefinition()
{
    // The order differs from RFC_FUNINT: EXID comes last here, but before POSITION there.
    const auto fields = Structure("RFC_FIELDS",
        { { "TABNAME", 'C', 60 }, { "FIELDNAME", 'C', 60 }, { "POSITION", 'I', 4 }, { "OFFSET", 'I', 4 },
            { "INTLENGTH", 'I', 4 }, { "DECIMALS", 'I', 4 }, { "EXID", 'C', 2 } });
    using enum ParameterClass;
    // UCLEN is left to the system's default: it is never set.
    return Function("RFC_GET_STRUCTURE_DEFINITION",
        { Scalar(Import, "TABNAME", 'C', 60), Scalar(Import, "UCLEN", 'X', 1, true),
            Scalar(Export, "TABLENGTH", 'I', 4), TableOf("FIELDS", fields) },
        { "TABLE_NOT_ACTIVE" });
}

} // namespace

std::shared_ptr<const FunctionInfo> BootstrapInterface(const QString &functionName)
{
    // Initialised once even when several threads call first; all three are built whichever name is
    // asked for.
    static const auto ping = MakePing();
    static const auto functionInterface = MakeFunctionInterface();
    static const auto structureDefinition = MakeStructureDefinition();
    // The comparison is case-sensitive: rfc_ping in small letters ends at null.
    if (functionName == ping->name)
        return ping;
    if (functionName == functionInterface->name)
        return functionInterface;
    if (functionName == structureDefinition->name)
        return structureDefinition;
    return nullptr;
}

} // namespace sap::soap
