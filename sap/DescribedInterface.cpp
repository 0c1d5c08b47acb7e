// SPDX-License-Identifier: MIT
#include "DescribedInterface.h"

#include "SapLogon.h"
#include "TextConversion.h"

namespace sap {

namespace {

using Shape = DescribedInterfaceParameter::Shape;

// Bytes a value of the type takes in a Unicode system, where the dictionary
// gives none (data elements, ABAP's built-in types).
int UnicodeBytes(QChar intType, int leng)
{
    switch (intType.unicode()) {
    case u'C':
    case u'N':
    case u'D':
    case u'T':
        return 2 * leng;
    case u'P':
        return leng / 2 + 1;
    case u'X':
        return leng;
    case u'b':
        return 1;
    case u's':
        return 2;
    case u'I':
        return 4;
    case u'8':
    case u'F':
    case u'a':
        return 8;
    case u'e':
        return 16;
    default:
        return 0; // STRING, XSTRING: no fixed length
    }
}

std::optional<DescribedField> FieldOf(const Component &component, bool named)
{
    if (component.isDeep())
        return std::nullopt;
    DescribedField field;
    if (named)
        field.name = ToSap(component.name);
    field.type = component.intType.unicode();
    field.length = component.intLen > 0 ? component.intLen : UnicodeBytes(component.intType, component.leng);
    field.decimals = component.decimals;
    return field;
}

// The fields of a flat structure; nothing for one with a deep component.
bool AppendFields(const QList<Component> &components, DescribedInterfaceParameter &parameter)
{
    if (components.isEmpty())
        return false;
    for (const Component &component : components) {
        const auto field = FieldOf(component, true);
        if (!field)
            return false;
        parameter.fields.push_back(*field);
    }
    return true;
}

std::optional<DescribedInterfaceParameter> ParameterOf(
    const DescribedParameter &described, const DictionaryCatalog &catalog)
{
    DescribedInterfaceParameter parameter;
    parameter.kind = described.kind.unicode();
    parameter.name = ToSap(described.name);
    parameter.typeName = ToSap(described.type);
    const DictionaryType &type = catalog.type(described.type);
    if (type.readFailed)
        return std::nullopt;
    switch (type.kind) {
    case TypeKind::Unknown:
        return std::nullopt;
    case TypeKind::Elementary: {
        if (described.kind == u'T' || type.components.size() != 1)
            return std::nullopt; // a table of a data element: its line is the system's to say
        const auto field = FieldOf(type.components.front(), false);
        if (!field)
            return std::nullopt;
        parameter.fields.push_back(*field);
        return parameter;
    }
    case TypeKind::Structure:
        parameter.shape = described.kind == u'T' ? Shape::Table : Shape::Structure;
        return AppendFields(type.components, parameter) ? std::optional(parameter) : std::nullopt;
    case TypeKind::TableType: {
        parameter.shape = Shape::Table;
        const TypeKind line
            = type.lineType.isEmpty() ? TypeKind::Elementary : catalog.type(type.lineType).kind;
        if (line == TypeKind::Structure)
            return AppendFields(type.components, parameter) ? std::optional(parameter) : std::nullopt;
        // Elementary lines (a data element or a built-in type): one unnamed
        // field, as SAP's RFC library describes such a line.
        if (line != TypeKind::Elementary || type.components.size() != 1)
            return std::nullopt;
        const auto field = FieldOf(type.components.front(), false);
        if (!field)
            return std::nullopt;
        parameter.fields.push_back(*field);
        parameter.elementaryLine = true;
        return parameter;
    }
    }
    return std::nullopt;
}

} // namespace

std::optional<DescribedInterface> InterfaceFromDescription(const QString &functionName,
    const QList<DescribedParameter> &parameters, const QStringList &exceptions,
    const DictionaryCatalog &catalog)
{
    if (catalog.tooLarge())
        return std::nullopt;
    DescribedInterface described;
    described.name = ToSap(functionName.toUpper());
    for (const DescribedParameter &parameter : parameters) {
        auto known = ParameterOf(parameter, catalog);
        if (!known)
            return std::nullopt;
        described.parameters.push_back(std::move(*known));
    }
    for (const QString &exception : exceptions)
        described.exceptions.push_back(ToSap(exception));
    return described;
}

void RememberDescription(const QString &functionName, const std::optional<DescribedInterface> &described)
{
    if (SapConnection())
        SapConnection()->rememberDescribed(ToSap(functionName.toUpper()), described ? &*described : nullptr);
}

} // namespace sap
