// SPDX-License-Identifier: MIT
#include "FunctionInvocation.h"

#include "FunctionsScope.h"
#include "SapLogon.h"
#include "platform/ClientDataSet.h"
#include "store/Notices.h"
#include "store/Workbench.h"
#include "store/WorkbenchRows.h"

#include <QVarLengthArray>

#include <algorithm>
#include <string>
#include <type_traits>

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

// The page row's cells as they are stored, without a copy; false for a row
// that holds text in neither Latin-1 nor UTF-16.
bool CellsOf(const platform::ClientDataSet &page, int row, CellText *cells)
{
    bool stored = true;
    for (int field = 0; field < page.fieldCount(); ++field) {
        page.valueView(row, field).visit([&](auto view) {
            using View = decltype(view);
            if constexpr (std::is_same_v<View, QStringView>)
                cells[field] = { view.utf16(), std::size_t(view.size()), true };
            else if constexpr (std::is_same_v<View, QLatin1StringView>)
                cells[field] = { view.data(), std::size_t(view.size()), false };
            else {
                cells[field] = {};
                stored = stored && view.isEmpty();
            }
        });
    }
    return stored;
}

void FillTables(Function &function, const store::TableFrameList &frames)
{
    for (store::TableFrame *frame : frames) {
        platform::ClientDataSet &page = frame->ClientDataSet_Fra();
        // A page without columns (its line type could not be read, which the
        // description said) sends its table empty.
        if (frame->direction() == store::TableDirection::Received || !page.active())
            continue;
        const int rows = page.recordCount();
        if (rows == 0)
            continue;
        Table &table = function.table(ToSap(frame->tableName()));
        const int fields = page.fieldCount();
        QVarLengthArray<CellText, 32> cells(fields);
        for (int row = 0; row < rows; ++row) {
            if (CellsOf(page, row, cells.data()) && table.appendRow(cells.constData(), fields))
                continue;
            table.addRow();
            for (int field = 0; field < fields; ++field) {
                const QString value = page.value(row, field);
                if (!value.isEmpty())
                    table.setCell(row + 1, field + 1, Value(ToSap(value)));
            }
        }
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

// Copies the rows a transport hands out straight into a page, one call per row.
class PageFill final : public RowReader
{
public:
    PageFill(platform::ClientDataSet &page, const QString &table)
        : m_page(page)
        , m_table(table)
        , m_views(page.fieldCount())
    { }

    void row(const CellText *cells, int columns) override
    {
        // As when the cells are read one by one: a page field the table lacks fails the call.
        if (columns < m_views.size())
            throw SapError(QCoreApplication::translate("sap", "表 %1 有 %2 列")
                               .arg(m_table, QString::number(columns))
                               .toStdString());
        for (qsizetype field = 0; field < m_views.size(); ++field) {
            const CellText &cell = cells[field];
            const auto length = qsizetype(cell.length);
            m_views[field] = cell.wide
                ? QAnyStringView(QStringView(static_cast<const char16_t *>(cell.data), length))
                : QAnyStringView(QLatin1StringView(static_cast<const char *>(cell.data), length));
        }
        m_page.appendRecord(m_views);
    }

private:
    platform::ClientDataSet &m_page;
    const QString &m_table;
    QVarLengthArray<QAnyStringView, 32> m_views;
};

// The cell-by-cell copy, for a transport that keeps no text of its own.
void ReadCellByCell(Table &table, int rows, platform::ClientDataSet &page)
{
    const int fields = page.fieldCount();
    QStringList values(fields);
    for (int row = 1; row <= rows; ++row) {
        // The whole row is read before it is appended, so a failing
        // cell leaves no half-filled row behind.
        for (int field = 1; field <= fields; ++field) {
            const Value value = table.value(row, field);
            values[field - 1] = value.isNull() ? QString() : FromSap(value.toText());
        }
        page.append();
        for (int field = 0; field < fields; ++field) {
            if (!values.at(field).isEmpty())
                page.setFieldValue(field, values.at(field));
        }
        page.post();
    }
}

void ReadTables(Function &function, const store::TableFrameList &frames, QStringList *notes)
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
        const int rows = std::min(answered, MaxShownRows);
        if (rows < answered && notes)
            notes->append(TableCutText(name));
        page.reserve(rows);
        // One insert notification for the whole read-back, also when it stops
        // at a failing row.
        platform::ClientDataSet::BulkAppend bulk(page);
        PageFill fill(page, name);
        if (!table.readRows(fill, rows))
            ReadCellByCell(table, rows, page);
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

QString TableCutText(const QString &table)
{
    return QCoreApplication::translate("sap", "表 %1: 超过 %2 行, 未全部显示")
        .arg(table, QString::number(MaxShownRows));
}

void CallFunction(platform::ClientDataSet &imp, platform::ClientDataSet &imps, platform::ClientDataSet &exp,
    platform::ClientDataSet &exps, const QString &functionName, const store::TableFrameList &frames,
    QString *failure, QStringList *notes)
{
    if (failure)
        failure->clear();
    // Nothing is sent while a value stands that its field cannot hold exactly.
    if (const QString refused = RefusedValue(imp, imps, frames); !refused.isEmpty()) {
        if (failure)
            *failure = refused;
        store::ShowNotice(refused);
        return;
    }
    const auto *workbench = store::FormMain();
    if (!SapLogon(workbench ? workbench->CurrentProfile() : QString(), failure)) {
        ShowLogonFailure();
        return;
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
            ReadTables(function, frames, notes);
        } else {
            if (failure)
                *failure = FromSap(function.lastFailure());
            store::ShowNotice(CallFailedText());
        }
    } catch (const std::exception &e) {
        if (failure)
            *failure = QString::fromUtf8(e.what());
        store::ShowNotice(CallFailedText());
    } catch (...) {
        store::ShowNotice(CallFailedText());
    }
}

} // namespace sap
