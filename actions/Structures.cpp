// SPDX-License-Identifier: MIT
#include "Structures.h"

#include <QStringList>

#include <iterator>

#include "platform/ClientDataSet.h"
#include "sap/DictionaryCatalog.h"
#include "sap/InputChecks.h"
#include "sap/SapLogon.h"
#include "store/Notices.h"
#include "store/WorkbenchRows.h"

namespace actions {

namespace {

// The parameters and components of a side, and the names of their fields.
struct SideSets
{
    const BoundSet &parameters;
    const BoundSet &components;
    QString prefix; // of the side's deep components
    QString nameField;
    QString typeField;
    QString valueField;
};

SideSets SetsOf(Side side, const WorkbenchSets &sets)
{
    if (side == Side::Imports)
        return { sets.imp, sets.imps, QStringLiteral("I:"), QStringLiteral("impField"),
            QStringLiteral("impType"), QStringLiteral("impValue") };
    return { sets.exp, sets.exps, QStringLiteral("E:"), QStringLiteral("expField"), QStringLiteral("expType"),
        QStringLiteral("expValue") };
}

void AppendComponent(
    Side side, platform::ClientDataSet &components, const QString &parameter, const QString &component)
{
    if (side == Side::Imports)
        store::AppendImportStructRow(components, { parameter, component, QString() });
    else
        store::AppendExportStructRow(components, { parameter, component, QString() });
}

} // namespace

void ExpandStructures(
    Side side, const WorkbenchSets &sets, const sap::DictionaryCatalog &catalog, Description &described)
{
    const SideSets of = SetsOf(side, sets);
    platform::ClientDataSet &params = of.parameters.rows;
    platform::ClientDataSet &components = of.components.rows;
    if (!params.active())
        return;
    store::ResetDataSet(components, of.components.source);

    QHash<QString, QChar> &deep = described.deepComponents;
    for (auto it = deep.begin(); it != deep.end();)
        it = it.key().startsWith(of.prefix) ? deep.erase(it) : std::next(it);
    if (side == Side::Imports) {
        // A deep component is not typed: the grid cannot hold a table.
        components.setCellLock([&deep, &components](int row, int field, const QString &) {
            return field == 2
                && deep.contains(
                    QStringLiteral("I:") + components.value(row, 0) + u'-' + components.value(row, 1));
        });
    }
    for (params.first(); !params.eof(); params.next()) {
        const QString parameter = params.fieldByName(of.nameField);
        const sap::DictionaryType &type = catalog.type(params.fieldByName(of.typeField));
        if (type.kind != sap::TypeKind::Structure)
            continue;
        for (const sap::Component &component : type.components) {
            if (component.isDeep())
                deep.insert(of.prefix + parameter + u'-' + component.name, component.intType);
            AppendComponent(side, components, parameter, component.name);
        }
        params.edit();
        params.setFieldByName(of.valueField, store::StructureMarker);
        params.post();
    }
    if (side == Side::Imports)
        sap::SetImportChecks(params, components, catalog);
}

void ReexpandStructures(Side side, const WorkbenchSets &sets, Description &described)
{
    sap::UserAction action(store::ShowError);
    sap::DictionaryCatalog catalog;
    const platform::ClientDataSet &params = SetsOf(side, sets).parameters.rows;
    if (params.active()) {
        QStringList types;
        for (int row = 0; row < params.recordCount(); ++row)
            types << params.value(row, 2);
        catalog.load(types);
    }
    ExpandStructures(side, sets, catalog, described);
}

} // namespace actions
