// SPDX-License-Identifier: MIT
#include "Metadata.h"

namespace sap::soap {

namespace {

QString FromText(const Text &text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

FieldInfo FieldOf(const DescribedField &described)
{
    FieldInfo field;
    field.name = FromText(described.name);
    field.exid = QChar(described.type);
    field.intLength = described.length;
    field.decimals = described.decimals;
    return field;
}

ParameterClass ClassOf(char16_t kind)
{
    switch (kind) {
    case u'E':
        return ParameterClass::Export;
    case u'C':
        return ParameterClass::Changing;
    case u'T':
        return ParameterClass::Table;
    default:
        return ParameterClass::Import;
    }
}

ParameterInfo ParameterOf(const DescribedInterfaceParameter &described)
{
    using DescribedShape = DescribedInterfaceParameter::Shape;
    ParameterInfo parameter;
    parameter.kind = ClassOf(described.kind);
    parameter.name = FromText(described.name);
    parameter.typeName = FromText(described.typeName);
    if (described.shape == DescribedShape::Scalar) {
        if (!described.fields.empty())
            parameter.type = FieldOf(described.fields.front());
        return parameter;
    }
    parameter.shape = described.shape == DescribedShape::Table ? Shape::Table : Shape::Structure;
    parameter.type.exid = described.shape == DescribedShape::Table ? u'h' : u'u';
    auto line = std::make_shared<StructureInfo>();
    line->name = parameter.typeName;
    line->elementary = described.elementaryLine;
    for (const DescribedField &field : described.fields)
        line->fields.append(FieldOf(field));
    if (!line->elementary)
        line->index();
    parameter.structure = std::move(line);
    return parameter;
}

} // namespace

// Translates names to their XML spelling and finds the position of a field or parameter by name.
// The two index() methods fill empty wire names and rebuild the hashes, so they must run again
// once fields or parameters change. The lookups then give a position, or -1 when nothing matches.
QString WireName(const QString &name)
{
    QString wire = name;
    wire.replace(u'/', QStringLiteral("_-"));
    return wire;
}

void StructureInfo::index()
{
    byWireName.clear();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].wireName.isEmpty())
            fields[i].wireName = WireName(fields[i].name);
        byWireName.insert(fields[i].wireName, i);
    }
}

int StructureInfo::column(QStringView wireName, int expected) const
{
    // Fields nearly always come in line order: try the next one before hashing.
    if (expected >= 0 && expected < fields.size() && fields[expected].wireName == wireName)
        return expected;
    // The hint costs nothing when wrong: with field 2 left out of a line, expected is 2 but the
    // element is field 3, and the hash finds 3.
    return byWireName.value(wireName.toString(), -1);
}

void FunctionInfo::index()
{
    if (wireName.isEmpty())
        wireName = WireName(name);
    m_byName.clear();
    for (int i = 0; i < parameters.size(); ++i) {
        if (parameters[i].wireName.isEmpty())
            parameters[i].wireName = WireName(parameters[i].name);
        m_byName.insert(parameters[i].name, i);
    }
}

int FunctionInfo::find(const QString &name) const
{
    const int exact = m_byName.value(name, -1);
    if (exact >= 0)
        return exact;
    // The controls looked names up without regard to case.
    for (int i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int FunctionInfo::findWire(QStringView wireName) const
{
    for (int i = 0; i < parameters.size(); ++i) {
        if (parameters[i].wireName == wireName)
            return i;
    }
    // An exact match anywhere in the list wins over an earlier one that differs only in case.
    for (int i = 0; i < parameters.size(); ++i) {
        if (parameters[i].wireName.compare(wireName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::shared_ptr<const FunctionInfo> FunctionInfoOf(const DescribedInterface &described)
{
    auto function = std::make_shared<FunctionInfo>();
    function->name = FromText(described.name);
    for (const DescribedInterfaceParameter &parameter : described.parameters)
        function->parameters.append(ParameterOf(parameter));
    for (const Text &exception : described.exceptions)
        function->exceptions.append(FromText(exception));
    function->index();
    return function;
}

} // namespace sap::soap
