// SPDX-License-Identifier: MIT
#include "DescribeAction.h"

#include <QCoreApplication>

#include <algorithm>

#include "Structures.h"
#include "TransportLog.h"
#include "platform/ClientDataSet.h"
#include "sap/DescribedInterface.h"
#include "store/Notices.h"
#include "store/WorkbenchRows.h"

namespace actions {

namespace {

// The widest text a parameter of this type, or a component of it, takes.
int TypeTextBytes(const sap::DictionaryCatalog &catalog, const QString &type)
{
    const sap::DictionaryType &entry = catalog.type(type);
    int bytes = entry.kind == sap::TypeKind::Elementary ? entry.textBytes : 0;
    if (entry.kind == sap::TypeKind::Structure) {
        for (const sap::Component &component : entry.components)
            bytes = std::max(bytes, component.isDeep() ? 0 : component.textBytes());
    }
    return bytes;
}

bool IsTableTyped(const sap::DictionaryCatalog &catalog, const sap::DescribedParameter &parameter)
{
    return parameter.kind != u'T' && catalog.type(parameter.type).kind == sap::TypeKind::TableType;
}

store::TableDirection DirectionOf(QChar kind)
{
    return kind == u'I' ? store::TableDirection::Sent
        : kind == u'E'  ? store::TableDirection::Received
                        : store::TableDirection::Both;
}

// Types whose components a page or a structure needs and that could not be read.
QStringList UnreadableTypes(
    const sap::DictionaryCatalog &catalog, const QList<sap::DescribedParameter> &params)
{
    QStringList lineTypes;
    for (const sap::DescribedParameter &parameter : params) {
        const sap::DictionaryType &entry = catalog.type(parameter.type);
        // A field reference that could not be read only keeps its usual size.
        const bool fieldReference = parameter.type.contains(u'-');
        if (parameter.kind == u'T' || entry.kind == sap::TypeKind::TableType
            || (entry.readFailed && !fieldReference))
            lineTypes << parameter.type;
    }
    return catalog.unreadableLineTypes(lineTypes);
}

// The notice of a failed logon, unless it has been told already.
QStringList LogonFailure()
{
    const QString notice = sap::LogonFailedNotice();
    return notice.isEmpty() ? QStringList() : QStringList { notice };
}

// Reads the dictionary types of the parameters; not shown, with the notices
// saying why, when the function cannot be shown.
DescribeAction::Types LoadTypes(
    sap::ParametersRead read, const QList<sap::DescribedParameter> &params, sap::DictionaryCatalog &catalog)
{
    QStringList types;
    for (const sap::DescribedParameter &parameter : params)
        types << parameter.type;
    const bool loaded = read != sap::ParametersRead::TooLarge && catalog.load(types);
    if (read == sap::ParametersRead::LogonFailed || (!loaded && read != sap::ParametersRead::TooLarge))
        return { .shown = false, .notices = LogonFailure() };
    if (read == sap::ParametersRead::TooLarge || catalog.tooLarge())
        return { .shown = false,
            .notices = { QCoreApplication::translate("actions", "函数太大,无法显示.") } };
    const QStringList unreadable = UnreadableTypes(catalog, params);
    if (unreadable.isEmpty())
        return { .shown = true, .notices = {} };
    return { .shown = true,
        .notices = { QCoreApplication::translate("actions", "无法读取类型 %1 的字段.")
                         .arg(unreadable.join(QStringLiteral(", "))) } };
}

struct SideBytes
{
    int imports = 0;
    int exports = 0;
};

// The value columns hold the widest value of the side.
SideBytes WidestValues(const sap::DictionaryCatalog &catalog, const QList<sap::DescribedParameter> &params)
{
    SideBytes widest;
    for (const sap::DescribedParameter &parameter : params) {
        const int bytes = TypeTextBytes(catalog, parameter.type);
        if (parameter.kind == u'I' || parameter.kind == u'C')
            widest.imports = std::max(widest.imports, bytes);
        if (parameter.kind == u'E' || parameter.kind == u'C')
            widest.exports = std::max(widest.exports, bytes);
    }
    return widest;
}

// Rows for the parameters: table parameters first, then the table-typed ones,
// each on a page; the rest as imports and exports.
void ListParameters(const QList<sap::DescribedParameter> &params, const sap::DictionaryCatalog &catalog,
    const WorkbenchSets &sets, QHash<QString, store::TableDirection> &tableDirections)
{
    for (const sap::DescribedParameter &parameter : params) {
        if (parameter.kind == u'T')
            store::AppendTableParamRow(sets.tab.rows, { parameter.name, parameter.type });
    }
    for (const sap::DescribedParameter &parameter : params) {
        if (parameter.kind == u'T')
            continue;
        if (IsTableTyped(catalog, parameter)) {
            store::AppendTableParamRow(sets.tab.rows, { parameter.name, parameter.type });
            tableDirections.insert(parameter.name, DirectionOf(parameter.kind));
            continue;
        }
        // A changing parameter is sent with the imports and read back with the exports.
        if (parameter.kind == u'I' || parameter.kind == u'C')
            store::AppendImportRow(sets.imp.rows, { parameter.name, QString(), parameter.type });
        if (parameter.kind == u'E' || parameter.kind == u'C')
            store::AppendExportRow(sets.exp.rows, { parameter.name, QString(), parameter.type });
    }
}

} // namespace

DescribeAction::DescribeAction(QString name, const WorkbenchSets &sets, Description &described)
    : m_action(store::ShowError)
    , m_name(std::move(name))
    , m_sets(sets)
    , m_described(described)
{ }

QString DescribeAction::StartLine(const QString &name)
{
    return QCoreApplication::translate("actions", "准备连接[%1]").arg(name);
}

QString DescribeAction::NotRemoteNotice(const QString &name)
{
    return QCoreApplication::translate("actions", "[%1] 不是远程函数, 不能从外部调用.").arg(name);
}

DescribeAction::Attributes DescribeAction::readAttributes()
{
    Attributes result { .read = false, .attributes = sap::ReadFunctionAttributes(m_name), .notices = {} };
    switch (result.attributes.outcome) {
    case sap::AttributesRead::LogonFailed:
        result.notices = LogonFailure();
        return result;
    case sap::AttributesRead::NotFound:
        result.notices << sap::NotFoundText();
        return result;
    case sap::AttributesRead::Failed:
        result.notices << sap::CallFailedText();
        return result;
    case sap::AttributesRead::Read:
        break;
    }
    result.read = true;
    m_described.notRemote = !result.attributes.remoteEnabled;
    if (m_described.notRemote)
        result.notices << NotRemoteNotice(m_name);
    return result;
}

DescribeAction::Types DescribeAction::readTypes()
{
    QStringList exceptions;
    m_read = sap::ReadParameters(
        m_name, sap::DictionaryCatalog::MaxParameters, m_params, store::ShowNotice, &exceptions);
    const Types types = LoadTypes(m_read, m_params, m_catalog);
    sap::RememberDescription(m_name,
        types.shown && m_read == sap::ParametersRead::Read
            ? sap::InterfaceFromDescription(m_name, m_params, exceptions, m_catalog)
            : std::nullopt);
    return types;
}

QList<TablePage> DescribeAction::fill()
{
    const SideBytes widest = WidestValues(m_catalog, m_params);
    store::SizeValueField(m_sets.imp.rows, store::WorkbenchDataSet::Imp, widest.imports);
    store::SizeValueField(m_sets.imps.rows, store::WorkbenchDataSet::Imps, widest.imports);
    store::SizeValueField(m_sets.exp.rows, store::WorkbenchDataSet::Exp, widest.exports);
    store::SizeValueField(m_sets.exps.rows, store::WorkbenchDataSet::Exps, widest.exports);

    store::ResetDataSet(m_sets.imp.rows, m_sets.imp.source);
    store::ResetDataSet(m_sets.exp.rows, m_sets.exp.source);
    store::ResetDataSet(m_sets.tab.rows, m_sets.tab.source);
    m_described.tableDirections.clear();
    ListParameters(m_params, m_catalog, m_sets, m_described.tableDirections);
    m_sets.imp.rows.first();
    ExpandStructures(Side::Imports, m_sets, m_catalog, m_described);
    m_sets.exp.rows.first();
    ExpandStructures(Side::Exports, m_sets, m_catalog, m_described);
    return TablePagesOf(m_sets.tab.rows, m_described.tableDirections, m_catalog);
}

Report DescribeAction::finish(TransportLog &transports)
{
    // Every grid shows its first row, not the last one appended.
    for (const BoundSet *set : { &m_sets.imp, &m_sets.imps, &m_sets.exp, &m_sets.exps, &m_sets.tab }) {
        if (set->rows.active())
            set->rows.first();
    }
    Report report { .lines = { QCoreApplication::translate("actions", "已连接[%1]").arg(m_name) },
        .notices = {} };
    if (const QString transport = transports.line(); !transport.isEmpty())
        report.lines << transport;
    return report;
}

} // namespace actions
