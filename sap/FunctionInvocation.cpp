// SPDX-License-Identifier: MIT
#include "FunctionInvocation.h"

#include <algorithm>
#include <string>

#include "ArenaRows.h"
#include "FunctionsScope.h"
#include "SapLogon.h"
#include "platform/ClientDataSet.h"
#include "store/Workbench.h"
#include "store/WorkbenchRows.h"

namespace sap {

namespace {

// Field positions in the four parameter datasets: name, value.
constexpr int NameField = 0;
constexpr int ValueField = 1;
// In the two component datasets: parameter name, component name, value.
constexpr int ComponentValueField = 2;

bool IsStructure(const QString &value)
{
    return value == store::StructureMarker;
}

// Calls visit(row, n) for each component row of the structure parameter, in
// dataset order, n counting from 1 within that parameter.
template <typename Visit>
void ForEachComponent(platform::ClientDataSet &components, const QString &parameter, Visit visit)
{
    const int rows = components.recordCount();
    int n = 0;
    for (int row = 0; row < rows; ++row) {
        if (components.value(row, NameField) == parameter)
            visit(row, ++n);
    }
}

void FillImports(Function &function, platform::ClientDataSet &imp)
{
    const int rows = imp.recordCount();
    for (int row = 0; row < rows; ++row) {
        const QString name = imp.value(row, NameField);
        const QString value = imp.value(row, ValueField);
        if (name.isEmpty() || value.isEmpty() || IsStructure(value))
            continue;
        function.setExport(ToSap(name), Value(ToSap(value)));
    }
}

void FillImportStructures(Function &function, platform::ClientDataSet &imp, platform::ClientDataSet &imps)
{
    const int rows = imp.recordCount();
    for (int row = 0; row < rows; ++row) {
        if (!IsStructure(imp.value(row, ValueField)))
            continue;
        const QString name = imp.value(row, NameField);
        Structure &structure = function.exportStructure(ToSap(name));
        ForEachComponent(imps, name, [&](int componentRow, int n) {
            const QString value = imps.value(componentRow, ComponentValueField);
            if (!value.isEmpty())
                structure.setValue(n, Value(ToSap(value)));
        });
    }
}

void FillTables(Function &function, const store::TableFrameList &frames)
{
    for (store::TableFrame *frame : frames) {
        platform::ClientDataSet &page = frame->ClientDataSet_Fra();
        // A page without columns (its line type could not be read, which the
        // description said) sends its table empty.
        if (frame->direction() == store::TableDirection::Received || !page.active())
            continue;
        if (page.recordCount() == 0)
            continue;
        function.table(ToSap(frame->tableName())).writeRows(ArenaRows(page.rows()));
    }
}

void ReadExports(Function &function, platform::ClientDataSet &exp)
{
    const int rows = exp.recordCount();
    for (int row = 0; row < rows; ++row) {
        exp.moveTo(row);
        if (IsStructure(exp.fieldValue(ValueField)))
            continue;
        const Value value = function.import(ToSap(exp.fieldValue(NameField)));
        exp.edit();
        exp.setFieldValue(ValueField, FromSap(value.toText()));
        exp.post();
    }
}

void ReadExportStructures(Function &function, platform::ClientDataSet &exp, platform::ClientDataSet &exps)
{
    const int rows = exp.recordCount();
    bool touched = false;
    for (int row = 0; row < rows; ++row) {
        exp.moveTo(row);
        if (!IsStructure(exp.fieldValue(ValueField)))
            continue;
        const QString name = exp.fieldValue(NameField);
        Structure &structure = function.importStructure(ToSap(name));
        ForEachComponent(exps, name, [&](int componentRow, int n) {
            const Value value = structure.value(n);
            exps.moveTo(componentRow);
            exps.edit();
            exps.setFieldValue(ComponentValueField, FromSap(value.toText()));
            exps.post();
        });
        touched = true;
    }
    if (touched && exps.recordCount() > 0)
        exps.last();
}

void ReadTables(Function &function, const store::TableFrameList &frames, int shownRows, QStringList *notes)
{
    for (store::TableFrame *frame : frames) {
        platform::ClientDataSet &page = frame->ClientDataSet_Fra();
        // A table-typed import keeps what was typed; a page without columns has nothing to show.
        if (frame->direction() == store::TableDirection::Sent || !page.active())
            continue;
        page.emptyDataSet();
        const QString name = frame->tableName();
        Table &table = function.table(ToSap(name));
        const int answered = table.rowCount();
        const int rows = std::min(answered, shownRows);
        if (rows < answered && notes)
            notes->append(TableCutText(name, shownRows));
        // The page takes the rows in the store the transport put them in; the
        // rows before a failing one stay, as when they are read one by one.
        platform::CellStore cells(page.fieldCount());
        try {
            ArenaRows into(cells);
            table.readRows(into, rows);
        } catch (...) {
            page.takeRows(std::move(cells));
            throw;
        }
        page.takeRows(std::move(cells));
    }
}

// Why a value that would be sent cannot be: the first one the rule of its
// field refuses, in the order the call would send them; empty when none.
QString RefusedValue(const platform::ClientDataSet &imp, const platform::ClientDataSet &imps,
    const store::TableFrameList &frames)
{
    for (const platform::ClientDataSet *dataset : { &imp, &imps }) {
        if (QString problem = dataset->firstRefusedCell().problem; !problem.isEmpty())
            return problem;
    }
    for (store::TableFrame *frame : frames) {
        if (frame->direction() == store::TableDirection::Received)
            continue;
        if (QString problem = frame->ClientDataSet_Fra().firstRefusedCell().problem; !problem.isEmpty())
            return problem;
    }
    return QString();
}

} // namespace

QString TableCutText(const QString &table, int shownRows)
{
    return QCoreApplication::translate("sap", "表 %1: 超过 %2 行, 未全部显示")
        .arg(table, QString::number(shownRows));
}

platform::Outcome<> CallFunction(platform::ClientDataSet &imp, platform::ClientDataSet &imps,
    platform::ClientDataSet &exp, platform::ClientDataSet &exps, const QString &functionName,
    const store::TableFrameList &frames, const Tell &tell, QStringList *notes, int shownRows)
{
    // Nothing is sent while a value stands that its field cannot hold exactly.
    if (const QString refused = RefusedValue(imp, imps, frames); !refused.isEmpty()) {
        tell(refused);
        return platform::Failure { refused };
    }
    const auto *workbench = store::FormMain();
    if (auto logon = SapLogon(workbench ? workbench->CurrentProfile() : QString()); !logon) {
        TellLogonFailure(tell);
        return logon;
    }
    // An error while the control is made goes to the caller, without logoff.
    FunctionsScope scope;
    try {
        scope.control().setConnection(SapConnection());
        Function &function = scope.control().add(ToSap(functionName));
        FillImports(function, imp);
        FillImportStructures(function, imp, imps);
        FillTables(function, frames);
        if (function.call()) {
            ReadExports(function, exp);
            ReadExportStructures(function, exp, exps);
            ReadTables(function, frames, shownRows, notes);
            return {};
        }
        const QString why = FromSap(function.lastFailure());
        tell(CallFailedText());
        return platform::Failure { why };
    } catch (const std::exception &e) {
        const QString why = QString::fromUtf8(e.what());
        tell(CallFailedText());
        return platform::Failure { why };
    } catch (...) {
        tell(CallFailedText());
        return platform::Failure {};
    }
}

} // namespace sap
