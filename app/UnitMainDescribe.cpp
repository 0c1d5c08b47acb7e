// SPDX-License-Identifier: MIT
// Describing and executing a function module.
#include "UnitMain.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>

#include "ActionMeter.h"
#include "platform/ClientDataSet.h"
#include "sap/DescribedInterface.h"
#include "sap/DictionaryCatalog.h"
#include "sap/FunctionAttributes.h"
#include "sap/FunctionSearch.h"
#include "sap/InputChecks.h"
#include "sap/uSapBasic.h"
#include "store/ActivityLog.h"
#include "store/BapiMessages.h"
#include "store/Notices.h"
#include "store/WorkbenchRows.h"
#include "widgets/WaitCursor.h"

namespace {

// A module that exists but cannot be called from outside.
QString NotRemoteNotice(const QString &name)
{
    return TFormMain::tr("[%1] 不是远程函数, 不能从外部调用.").arg(name);
}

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

// Reads the dictionary types of the parameters; false, having said why, when
// the function cannot be shown.
bool LoadTypes(
    sap::ParametersRead read, const QList<sap::DescribedParameter> &params, sap::DictionaryCatalog &catalog)
{
    QStringList types;
    for (const sap::DescribedParameter &parameter : params)
        types << parameter.type;
    const bool loaded = read != sap::ParametersRead::TooLarge && catalog.load(types);
    if (read == sap::ParametersRead::LogonFailed || (!loaded && read != sap::ParametersRead::TooLarge)) {
        sap::ShowLogonFailure();
        return false;
    }
    if (read == sap::ParametersRead::TooLarge || catalog.tooLarge()) {
        store::ShowNotice(TFormMain::tr("函数太大,无法显示."));
        return false;
    }
    const QStringList unreadable = UnreadableTypes(catalog, params);
    if (!unreadable.isEmpty())
        store::ShowNotice(
            TFormMain::tr("无法读取类型 %1 的字段.").arg(unreadable.join(QStringLiteral(", "))));
    return true;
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
    platform::ClientDataSet &tab, platform::ClientDataSet &imp, platform::ClientDataSet &exp,
    QHash<QString, store::TableDirection> &tableDirections)
{
    for (const sap::DescribedParameter &parameter : params) {
        if (parameter.kind == u'T')
            store::AppendTableParamRow(tab, { parameter.name, parameter.type });
    }
    for (const sap::DescribedParameter &parameter : params) {
        if (parameter.kind == u'T')
            continue;
        if (IsTableTyped(catalog, parameter)) {
            store::AppendTableParamRow(tab, { parameter.name, parameter.type });
            tableDirections.insert(parameter.name, DirectionOf(parameter.kind));
            continue;
        }
        // A changing parameter is sent with the imports and read back with the exports.
        if (parameter.kind == u'I' || parameter.kind == u'C')
            store::AppendImportRow(imp, { parameter.name, QString(), parameter.type });
        if (parameter.kind == u'E' || parameter.kind == u'C')
            store::AppendExportRow(exp, { parameter.name, QString(), parameter.type });
    }
}

} // namespace

void TFormMain::ButtonTestClick()
{
    store::Guarded([this] {
        const QString typed = m_ui.Edit_frcname->text();
        if (typed.isEmpty())
            return;
        if (sap::IsSearchPattern(typed)) {
            app::ActionMeter meter(*statusBar(), tr("RFC连接[%1]").arg(typed));
            SearchFunctions(typed);
            return;
        }
        // The dictionary knows the name upper case and unpadded; the field shows it so.
        const QString name = sap::DictionaryFunctionName(typed);
        if (name.isEmpty())
            return;
        if (name != typed)
            m_ui.Edit_frcname->setText(name);
        app::ActionMeter meter(*statusBar(), tr("RFC连接[%1]").arg(name));
        store::AppendLog(*m_ui.Memo_log, tr("准备连接[%1]").arg(name));
        ClearAttributes();
        m_ui.PageControl_->setCurrentWidget(m_ui.TabSheet_attr);

        // Every read of the description goes through one logon.
        sap::UserAction action;
        const sap::FunctionAttributes attributes = sap::ReadFunctionAttributes(name);
        // Unless it was read, the grids and pages keep the previous function.
        switch (attributes.outcome) {
        case sap::AttributesRead::LogonFailed:
            sap::ShowLogonFailure();
            return;
        case sap::AttributesRead::NotFound:
            store::ShowNotice(sap::NotFoundText());
            return;
        case sap::AttributesRead::Failed:
            store::ShowNotice(sap::CallFailedText());
            return;
        case sap::AttributesRead::Read:
            break;
        }
        m_ui.Edit_func->setText(name);
        m_ui.Edit_txt->setText(attributes.text);
        m_ui.Edit_group->setText(attributes.group);
        m_ui.Edit_gptxt->setText(attributes.groupText);
        m_describedNotRemote = !attributes.remoteEnabled;
        if (m_describedNotRemote)
            store::ShowNotice(NotRemoteNotice(name));

        if (!describeParameters(name)) {
            ClearAttributes();
            return;
        }
        rememberFunction(name);
        QStringList lines { tr("已连接[%1]").arg(name) };
        if (const QString transport = transportLine(); !transport.isEmpty())
            lines << transport;
        store::AppendLog(*m_ui.Memo_log, lines.join(u'\n'));
    });
}

bool TFormMain::describeParameters(const QString &name)
{
    QList<sap::DescribedParameter> params;
    QStringList exceptions;
    const sap::ParametersRead read
        = sap::ReadParameters(name, sap::DictionaryCatalog::MaxParameters, params, &exceptions);
    sap::DictionaryCatalog catalog;
    const bool shown = LoadTypes(read, params, catalog);
    // The interface may have changed since the function was last called: the
    // next call goes by this description, or reads the interface afresh.
    sap::RememberDescription(name,
        shown && read == sap::ParametersRead::Read
            ? sap::InterfaceFromDescription(name, params, exceptions, catalog)
            : std::nullopt);
    if (!shown)
        return false;

    const SideBytes widest = WidestValues(catalog, params);
    store::SizeValueField(*m_ui.ClientDataSet_imp, store::WorkbenchDataSet::Imp, widest.imports);
    store::SizeValueField(*m_ui.ClientDataSet_imps, store::WorkbenchDataSet::Imps, widest.imports);
    store::SizeValueField(*m_ui.ClientDataSet_exp, store::WorkbenchDataSet::Exp, widest.exports);
    store::SizeValueField(*m_ui.ClientDataSet_exps, store::WorkbenchDataSet::Exps, widest.exports);

    store::ResetDataSet(*m_ui.ClientDataSet_imp, *m_ui.DataSource_imp);
    store::ResetDataSet(*m_ui.ClientDataSet_exp, *m_ui.DataSource_exp);
    store::ResetDataSet(*m_ui.ClientDataSet_tab, *m_ui.DataSource_tab);
    m_tableDirections.clear();
    ListParameters(params, catalog, *m_ui.ClientDataSet_tab, *m_ui.ClientDataSet_imp, *m_ui.ClientDataSet_exp,
        m_tableDirections);
    m_catalog = &catalog;
    struct Forget
    {
        const sap::DictionaryCatalog *&catalog;
        ~Forget() { catalog = nullptr; }
    } forget { m_catalog };
    m_ui.ClientDataSet_imp->first();
    expandStructures(ImportSide, catalog);
    m_ui.ClientDataSet_exp->first();
    expandStructures(ExportSide, catalog);
    m_ui.ClientDataSet_tab->first();
    RebuildTablePages();
    // Every grid shows its first row, not the last one appended.
    for (platform::ClientDataSet *rows : { m_ui.ClientDataSet_imp, m_ui.ClientDataSet_imps,
             m_ui.ClientDataSet_exp, m_ui.ClientDataSet_exps, m_ui.ClientDataSet_tab }) {
        if (rows->active())
            rows->first();
    }
    return true;
}

QStringList TFormMain::summarizeDeepComponents()
{
    QStringList lines;
    platform::ClientDataSet &exps = *m_ui.ClientDataSet_exps;
    if (m_deepComponents.isEmpty() || !exps.active())
        return lines;
    for (int row = 0; row < exps.recordCount(); ++row) {
        const QString name = exps.value(row, 0) + u'-' + exps.value(row, 1);
        const auto deep = m_deepComponents.constFind(QStringLiteral("E:") + name);
        if (deep == m_deepComponents.cend())
            continue;
        // The transport gives a table's row count; a structure inside cannot be shown.
        const QString value = exps.value(row, 2);
        bool counted = false;
        const int rows = value.toInt(&counted);
        const bool table = *deep == u'h';
        const QString summary = table && counted ? tr("%1 行").arg(rows) : tr("(结构)");
        if (value != summary) {
            exps.moveTo(row);
            exps.edit();
            exps.setFieldValue(2, summary);
            exps.post();
        }
        lines << (table ? tr("未显示[%1]: 表, %2").arg(name, summary) : tr("未显示[%1]: 结构").arg(name));
    }
    return lines;
}

QString TFormMain::transportLine()
{
    const QString transport = sap::LastTransport();
    if (transport.isEmpty() || transport == m_loggedTransport)
        return QString();
    m_loggedTransport = transport;
    return TransportLinePrefix() + transport;
}

void TFormMain::ClearAttributes()
{
    m_describedNotRemote = false;
    m_ui.Edit_txt->clear();
    m_ui.Edit_group->clear();
    m_ui.Edit_gptxt->clear();
    m_ui.Edit_func->clear();
}

void TFormMain::Button_impkClick()
{
    reexpandStructures(ImportSide);
}

void TFormMain::Button_expsClick()
{
    reexpandStructures(ExportSide);
}

// The side's structures read afresh, all its types in one go and one logon.
void TFormMain::reexpandStructures(const ParameterSide &side)
{
    sap::UserAction action;
    sap::DictionaryCatalog catalog;
    const platform::ClientDataSet &params = *(m_ui.*side.parameters);
    if (params.active()) {
        QStringList types;
        for (int row = 0; row < params.recordCount(); ++row)
            types << params.value(row, 2);
        catalog.load(types);
    }
    expandStructures(side, catalog);
}

// Gives every parameter whose reference type has components in the dictionary
// its component rows, and marks the parameter as a structure.
void TFormMain::expandStructures(const ParameterSide &side, const sap::DictionaryCatalog &catalog)
{
    platform::ClientDataSet &params = *(m_ui.*side.parameters);
    platform::ClientDataSet &components = *(m_ui.*side.structures);
    if (!params.active())
        return;
    store::ResetDataSet(components, *(m_ui.*side.structureSource));

    const QString nameField = QString::fromLatin1(side.nameField);
    const QString typeField = QString::fromLatin1(side.typeField);
    const QString valueField = QString::fromLatin1(side.valueField);
    const bool imports = &side == &ImportSide;
    const QString prefix = imports ? QStringLiteral("I:") : QStringLiteral("E:");
    for (auto it = m_deepComponents.begin(); it != m_deepComponents.end();)
        it = it.key().startsWith(prefix) ? m_deepComponents.erase(it) : std::next(it);
    if (imports) {
        // A deep component is not typed: the grid cannot hold a table.
        components.setCellLock([this, &components](int row, int field, const QString &) {
            return field == 2
                && m_deepComponents.contains(
                    QStringLiteral("I:") + components.value(row, 0) + u'-' + components.value(row, 1));
        });
    }
    for (params.first(); !params.eof(); params.next()) {
        const QString parameter = params.fieldByName(nameField);
        const sap::DictionaryType &type = catalog.type(params.fieldByName(typeField));
        if (type.kind != sap::TypeKind::Structure)
            continue;
        for (const sap::Component &component : type.components) {
            if (component.isDeep())
                m_deepComponents.insert(prefix + parameter + u'-' + component.name, component.intType);
            side.appendComponent(components, parameter, component.name);
        }
        params.edit();
        params.setFieldByName(valueField, store::StructureMarker);
        params.post();
    }
    if (imports)
        sap::SetImportChecks(params, components, catalog);
}

void TFormMain::ButtonCALLClick()
{
    store::Guarded([this] {
        const QString name = m_ui.Edit_func->text(); // the described function, not the entry field
        if (name.isEmpty())
            return;
        // The server would only answer that no such function can be called.
        if (m_describedNotRemote) {
            store::ShowNotice(NotRemoteNotice(name));
            return;
        }
        m_ui.PageControl_->setCurrentWidget(m_ui.TabSheet_attr);
        // Restored on every way out, an escaping error included.
        widgets::WaitCursor wait;
        app::ActionMeter meter(*statusBar(), tr("RFC执行[%1]").arg(name));
        sap::UserAction action;
        store::AppendLog(*m_ui.Memo_log, tr("开始执行[%1]").arg(name));
        QString failure;
        QStringList cutTables;
        sap::CallFunction(*m_ui.ClientDataSet_imp, *m_ui.ClientDataSet_imps, *m_ui.ClientDataSet_exp,
            *m_ui.ClientDataSet_exps, name, m_tableFrames, &failure, &cutTables);
        // Why it failed, or what the BAPI reported, as lines under the end of the execution.
        QStringList lines { tr("结束执行[%1]").arg(name) };
        lines << cutTables;
        if (const QString transport = transportLine(); !transport.isEmpty())
            lines << transport;
        if (!failure.isEmpty())
            lines << FailureLinePrefix() + failure.simplified();
        for (const QString &message : store::BapiErrorMessages(
                 *m_ui.ClientDataSet_exp, *m_ui.ClientDataSet_exps, *m_ui.ClientDataSet_tab, m_tableFrames))
            lines << BapiLinePrefix() + message;
        lines << summarizeDeepComponents();
        store::AppendLog(*m_ui.Memo_log, lines.join(u'\n'));
    });
}
