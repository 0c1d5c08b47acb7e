// SPDX-License-Identifier: MIT
#include "InputChecks.h"

#include <QHash>

#include "DictionaryCatalog.h"
#include "ValueRule.h"
#include "platform/ClientDataSet.h"
#include "store/WorkbenchRows.h"

namespace sap {

namespace {

// Field positions: name, value, type; component name and value.
constexpr int NameField = 0;
constexpr int ValueField = 1;
constexpr int TypeField = 2;
constexpr int ComponentField = 1;
constexpr int ComponentValueField = 2;

// An elementary type's rule; a type the dictionary did not give keeps the
// rule every value meets (the characters SOAP-RFC can carry).
ValueType ElementaryType(const DictionaryCatalog &catalog, const QString &name)
{
    const DictionaryType &type = catalog.type(name);
    if (type.kind == TypeKind::Elementary && !type.components.isEmpty())
        return ValueTypeOf(type.components.front());
    return ValueType { u'g' };
}

QString Checked(const QString &place, const ValueType &type, const QString &value)
{
    const QString problem = ValueProblem(type, value);
    return problem.isEmpty() ? QString() : ValueNotice(place, problem);
}

} // namespace

void SetImportChecks(
    platform::ClientDataSet &imp, platform::ClientDataSet &imps, const DictionaryCatalog &catalog)
{
    QHash<QString, ValueType> parameters; // by reference type
    QHash<QString, ValueType> components; // by "PARAM-COMPONENT"
    if (imp.active()) {
        for (int row = 0; row < imp.recordCount(); ++row) {
            const QString type = imp.value(row, TypeField);
            parameters.insert(type, ElementaryType(catalog, type));
            for (const Component &component : catalog.type(type).components)
                components.insert(imp.value(row, NameField) + u'-' + component.name, ValueTypeOf(component));
        }
    }
    imp.setCellCheck([&imp, parameters](int row, int field, const QString &value) {
        if (field != ValueField || value == store::StructureMarker)
            return QString();
        return Checked(imp.value(row, NameField),
            parameters.value(imp.value(row, TypeField), ValueType { u'g' }), value);
    });
    imps.setCellCheck([&imps, components](int row, int field, const QString &value) {
        if (field != ComponentValueField)
            return QString();
        const QString place = imps.value(row, NameField) + u'-' + imps.value(row, ComponentField);
        return Checked(place, components.value(place, ValueType { u'g' }), value);
    });
}

void SetPageCheck(platform::ClientDataSet &page, const QString &table, const QList<Component> &columns)
{
    QList<ValueType> types;
    QStringList names;
    for (const Component &component : columns) {
        types << ValueTypeOf(component);
        names << component.name;
    }
    page.setCellCheck([table, types, names](int row, int field, const QString &value) {
        if (field < 0 || field >= types.size())
            return QString();
        // Asked of every cell before an execution: the place is named only for a refusal.
        const QString problem = ValueProblem(types.at(field), value);
        if (problem.isEmpty())
            return QString();
        return ValueNotice(
            table + u'[' + QString::number(row + 1) + QStringLiteral("]-") + names.at(field), problem);
    });
}

} // namespace sap
