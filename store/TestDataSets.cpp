// SPDX-License-Identifier: MIT
#include "TestDataSets.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

#include <optional>
#include <vector>

#include "platform/ClientDataSet.h"
#include "platform/Gbk.h"
#include "store/Favourites.h"
#include "store/LocalDatabase.h"
#include "store/WorkbenchRows.h"

namespace store {

namespace {

// Field positions in the workbench datasets.
constexpr int ParameterName = 0;
constexpr int ImportValue = 1;
constexpr int ImportType = 2;
// These two positions belong to the components dataset, so 1 means something else here than in
// ImportValue.
constexpr int ComponentName = 1;
constexpr int ComponentValue = 2;

// MIN settles on one row when several share the name. The text holds a placeholder of its own, so
// a statement using it must bind the function name there. Without such a row it yields NULL, and
// the comparison matches nothing.
const QString FirstFunctionRow = QStringLiteral("(SELECT MIN([ID]) FROM FUNCLIST WHERE [FUNCNAME] = ?)");

QString RowCountField(const QString &table)
{
    return table + QStringLiteral("[]");
}

// The row is counted from 1, as ParseField expects it back: table IT, row 2, field MATNR gives
// "IT[2]-MATNR".
QString CellField(const QString &table, int row, const QString &field)
{
    return table + u'[' + QString::number(row) + QStringLiteral("]-") + field;
}

// A parsed impField.
struct Target
{
    // The kind decides which members count: component is filled for Component and Cell, row only
    // for Cell.
    enum Kind { Value, Component, RowCount, Cell } kind = Value;
    QString parameter;
    QString component; // component or column
    int row = 0; // from 1
};

// Reverses RowCountField, CellField and the "NAME-COMPONENT" form. Names may hold no hyphen or
// bracket, so at most one of the four patterns fits and their order does not matter.
// "IT[12]-MATNR" becomes Cell with IT, MATNR and 12; "A-B-C" and "IT[0]-X" fit none and give
// nullopt.
std::optional<Target> ParseField(const QString &field)
{
    // The row has no leading zero and at most nine digits, so toInt cannot overflow an int:
    // 999999999 still fits.
    static const QRegularExpression cell(
        QStringLiteral("^([^\\[\\]-]+)\\[([1-9][0-9]{0,8})\\]-([^\\[\\]-]+)$"));
    static const QRegularExpression rows(QStringLiteral("^([^\\[\\]-]+)\\[\\]$"));
    static const QRegularExpression component(QStringLiteral("^([^\\[\\]-]+)-([^\\[\\]-]+)$"));
    static const QRegularExpression value(QStringLiteral("^[^\\[\\]-]+$"));
    if (const auto m = cell.match(field); m.hasMatch())
        return Target { Target::Cell, m.captured(1), m.captured(3), m.captured(2).toInt() };
    if (const auto m = rows.match(field); m.hasMatch())
        return Target { Target::RowCount, m.captured(1), {}, 0 };
    if (const auto m = component.match(field); m.hasMatch())
        return Target { Target::Component, m.captured(1), m.captured(2), 0 };
    if (value.match(field).hasMatch())
        return Target { Target::Value, field, {}, 0 };
    return std::nullopt;
}

// Leaves the dataset's cursor on the written row; ApplyTestData moves the pages back to their
// first row at the end.
void SetValue(platform::ClientDataSet &dataset, int row, int field, const QString &value)
{
    dataset.moveTo(row);
    dataset.edit();
    dataset.setFieldValue(field, value);
    dataset.post();
}

// Import values, and the structure type of each structured import for its components.
void CollectImports(const platform::ClientDataSet &imp, QList<TestDataEntry> &entries,
    QHash<QString, QString> &structureTypes)
{
    if (!imp.active())
        return;
    for (int row = 0; row < imp.recordCount(); ++row) {
        const QString name = imp.value(row, ParameterName);
        const QString value = imp.value(row, ImportValue);
        // A structure has no value of its own, so it makes no entry. Its type is kept under its
        // name for CollectComponents, which therefore has to run afterwards.
        if (value == StructureMarker)
            structureTypes.insert(name, imp.value(row, ImportType));
        else if (!name.isEmpty() && !value.isEmpty())
            entries.append({ name, value, imp.value(row, ImportType) });
    }
}

// Needs structureTypes as CollectImports filled it; a component whose parameter is not in there
// gets an empty type.
void CollectComponents(const platform::ClientDataSet &imps, const QHash<QString, QString> &structureTypes,
    QList<TestDataEntry> &entries)
{
    if (!imps.active())
        return;
    for (int row = 0; row < imps.recordCount(); ++row) {
        const QString name = imps.value(row, ParameterName);
        const QString value = imps.value(row, ComponentValue);
        if (!value.isEmpty())
            entries.append(
                { name + u'-' + imps.value(row, ComponentName), value, structureTypes.value(name) });
    }
}

// Table parameter -> its line type.
QHash<QString, QString> LineTypes(const platform::ClientDataSet &tab)
{
    QHash<QString, QString> lineTypes;
    if (tab.active()) {
        // When a table name occurs twice, the later row's type replaces the earlier one.
        for (int row = 0; row < tab.recordCount(); ++row)
            lineTypes.insert(tab.value(row, 0), tab.value(row, 1));
    }
    return lineTypes;
}

// A page's row count, then its filled cells.
void CollectPage(TableFrame &frame, const QString &type, QList<TestDataEntry> &entries)
{
    const platform::ClientDataSet &page = frame.ClientDataSet_Fra();
    if (!page.active())
        return;
    const QString table = frame.tableName();
    const QStringList fields = page.fieldNames();
    // Written for a page without rows too: the count "0" makes ApplyTestData empty the page, while
    // a page without a count entry keeps its rows.
    entries.append({ RowCountField(table), QString::number(page.recordCount()), type });
    for (int row = 0; row < page.recordCount(); ++row) {
        for (int field = 0; field < fields.size(); ++field) {
            const QString value = page.value(row, field);
            // Empty cells need no entry, because SizePage creates all rows empty before cells are
            // filled.
            if (!value.isEmpty())
                entries.append({ CellField(table, row + 1, fields.at(field)), value, type });
        }
    }
}

// Where each name of the interface lives now: emptied import values and
// components by row, active pages by table.
struct Places
{
    // Structure parameters are missing here, since their value cell holds the marker.
    QHash<QString, int> values;
    // The key is "NAME-COMPONENT", built the same way in ClearPlaces and ApplyEntry.
    QHash<QString, int> components;
    // The pointers are borrowed from the caller's frame list.
    QHash<QString, TableFrame *> pages;
};

Places FindPlaces(
    const platform::ClientDataSet &imp, const platform::ClientDataSet &imps, const TableFrameList &frames)
{
    Places places;
    if (imp.active()) {
        for (int row = 0; row < imp.recordCount(); ++row) {
            if (imp.value(row, ImportValue) != StructureMarker)
                places.values.insert(imp.value(row, ParameterName), row);
        }
    }
    if (imps.active()) {
        for (int row = 0; row < imps.recordCount(); ++row)
            places.components.insert(
                imps.value(row, ParameterName) + u'-' + imps.value(row, ComponentName), row);
    }
    for (TableFrame *frame : frames) {
        if (frame->ClientDataSet_Fra().active())
            places.pages.insert(frame->tableName(), frame);
    }
    return places;
}

void ClearValues(platform::ClientDataSet &imp, platform::ClientDataSet &imps, const Places &places)
{
    for (const int row : places.values) {
        if (!imp.value(row, ImportValue).isEmpty())
            SetValue(imp, row, ImportValue, QString());
    }
    for (const int row : places.components) {
        if (!imps.value(row, ComponentValue).isEmpty())
            SetValue(imps, row, ComponentValue, QString());
    }
}

// A stored row count the page can take: a count, within MaxTestDataRows.
QString RowCountProblem(const QString &count)
{
    bool ok = false;
    const qlonglong rows = count.toLongLong(&ok);
    if (!ok || rows < 0)
        return QCoreApplication::translate("store", "行数无效 (%1)").arg(count.left(20));
    if (rows > MaxTestDataRows)
        return QCoreApplication::translate("store", "保存的行数 %1 超过 %2 行")
            .arg(rows)
            .arg(MaxTestDataRows);
    return QString();
}

// Why a stored value cannot go where it is stored: the dataset's cell check
// (the value rule of its field), or more than the field holds.
QString CellProblem(
    const platform::ClientDataSet &dataset, int row, int field, const QString &place, const QString &value)
{
    if (platform::GbkByteLength(platform::DropTrailingBlanks(value)) > dataset.fieldSize(field))
        return QCoreApplication::translate("store", "%1: 超出字段长度").arg(place);
    return dataset.cellProblem(row, field, value);
}

QString EntryProblem(const TestDataEntry &entry, const Target &target, const Places &places,
    const platform::ClientDataSet &imp, const platform::ClientDataSet &imps)
{
    switch (target.kind) {
    case Target::Value: {
        const auto row = places.values.constFind(target.parameter);
        return row == places.values.cend() ? QString()
                                           : CellProblem(imp, *row, ImportValue, entry.field, entry.value);
    }
    case Target::Component: {
        const auto row = places.components.constFind(entry.field);
        return row == places.components.cend()
            ? QString()
            : CellProblem(imps, *row, ComponentValue, entry.field, entry.value);
    }
    case Target::RowCount: {
        const QString problem
            = places.pages.contains(target.parameter) ? RowCountProblem(entry.value) : QString();
        return problem.isEmpty() ? QString() : entry.field + QStringLiteral(": ") + problem;
    }
    case Target::Cell: {
        TableFrame *frame = places.pages.value(target.parameter);
        const platform::ClientDataSet *page = frame ? &frame->ClientDataSet_Fra() : nullptr;
        const int field = page ? page->fieldIndex(target.component) : -1;
        return field < 0 ? QString() : CellProblem(*page, target.row - 1, field, entry.field, entry.value);
    }
    }
    return QString();
}

// Gives a page the entry's number of empty rows; false when there is no such
// page or the count is no count.
bool SizePage(const TestDataEntry &entry, const Target &target, const Places &places)
{
    TableFrame *frame = places.pages.value(target.parameter);
    bool ok = false;
    const int count = entry.value.toInt(&ok); // within MaxTestDataRows, checked before
    if (!frame || !ok || count < 0)
        return false;
    platform::ClientDataSet &page = frame->ClientDataSet_Fra();
    page.emptyDataSet();
    page.reserve(count);
    platform::ClientDataSet::BulkAppend bulk(page);
    for (int row = 0; row < count; ++row) {
        page.append();
        page.post(); // posted explicitly, an empty row stays
    }
    return true;
}

bool SetCell(const TestDataEntry &entry, const Target &target, const Places &places)
{
    TableFrame *frame = places.pages.value(target.parameter);
    platform::ClientDataSet *page = frame ? &frame->ClientDataSet_Fra() : nullptr;
    // The column is looked up by name, so a cell still finds its place when the fields have moved.
    const int field = page ? page->fieldIndex(target.component) : -1;
    // ParseField lets no row below 1 through, so only the upper end needs a check: row 3 of a page
    // with two rows is refused.
    if (!page || field < 0 || target.row > page->recordCount())
        return false;
    // Entries count rows from 1, the dataset from 0.
    SetValue(*page, target.row - 1, field, entry.value);
    return true;
}

// Puts one value, component or cell in place; false when the interface has no such place.
bool ApplyEntry(const TestDataEntry &entry, const Target &target, const Places &places,
    platform::ClientDataSet &imp, platform::ClientDataSet &imps)
{
    switch (target.kind) {
    case Target::Value:
        // Asked with contains, because value() would return 0 for an unknown name and the first
        // row would be overwritten.
        if (!places.values.contains(target.parameter))
            return false;
        SetValue(imp, places.values.value(target.parameter), ImportValue, entry.value);
        return true;
    case Target::Component: {
        const QString key = target.parameter + u'-' + target.component;
        if (!places.components.contains(key))
            return false;
        SetValue(imps, places.components.value(key), ComponentValue, entry.value);
        return true;
    }
    case Target::RowCount:
        return true; // pages are sized before any entry is applied
    case Target::Cell:
        return SetCell(entry, target, places);
    }
    return true;
}

} // namespace

QList<TestDataEntry> CollectTestData(const platform::ClientDataSet &imp, const platform::ClientDataSet &imps,
    const platform::ClientDataSet &tab, const TableFrameList &frames)
{
    QList<TestDataEntry> entries;
    QHash<QString, QString> structureTypes;
    // Imports go first, since they fill the structure types that the components look up.
    CollectImports(imp, entries, structureTypes);
    CollectComponents(imps, structureTypes, entries);
    const QHash<QString, QString> lineTypes = LineTypes(tab);
    for (TableFrame *frame : frames)
        CollectPage(*frame, lineTypes.value(frame->tableName()), entries);
    return entries;
}

AppliedTestData ApplyTestData(const QList<TestDataEntry> &entries, platform::ClientDataSet &imp,
    platform::ClientDataSet &imps, const TableFrameList &frames)
{
    const Places places = FindPlaces(imp, imps, frames);
    std::vector<std::optional<Target>> targets;
    targets.reserve(std::size_t(entries.size()));
    for (const TestDataEntry &entry : entries)
        targets.push_back(ParseField(entry.field));
    // Stored data is input like any other: nothing changes while one value is refused.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!targets[i])
            continue;
        if (QString refused = EntryProblem(entries.at(qsizetype(i)), *targets[i], places, imp, imps);
            !refused.isEmpty())
            return { std::move(refused), {} };
    }
    ClearValues(imp, imps, places);
    // Which entries name nothing the interface has, in entry order.
    std::vector<bool> gone(std::size_t(entries.size()), false);

    // Pages first get their rows, so that cells find them whatever the order.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i] && targets[i]->kind == Target::RowCount)
            gone[i] = !SizePage(entries.at(qsizetype(i)), *targets[i], places);
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!targets[i])
            gone[i] = true;
        else if (targets[i]->kind != Target::RowCount)
            gone[i] = !ApplyEntry(entries.at(qsizetype(i)), *targets[i], places, imp, imps);
    }
    for (TableFrame *frame : std::as_const(places.pages)) {
        platform::ClientDataSet &page = frame->ClientDataSet_Fra();
        if (page.recordCount() > 0)
            page.first();
    }
    AppliedTestData applied;
    for (std::size_t i = 0; i < gone.size(); ++i) {
        if (gone[i])
            applied.skipped << entries.at(qsizetype(i)).field;
    }
    return applied;
}

bool SaveTestData(platform::AdoQuery &query, const QString &functionName, const QString &description,
    const QList<TestDataEntry> &entries)
{
    QList<QPair<QString, QVariantList>> statements;
    try {
        MendOrphanedTestData(query);
        if (QueryFirstRow(
                query, QStringLiteral("SELECT [ID] FROM FUNCLIST WHERE [FUNCNAME] = ?"), { functionName })
                .isEmpty()) {
            statements.append({ QStringLiteral("insert into FUNCLIST ([FUNCNAME],[FUNCINFO]) values (?,?)"),
                { functionName, description } });
        }
    } catch (const std::exception &) {
        return false; // the caller says so in its own words
    }
    statements.append(
        { QStringLiteral("DELETE FROM imptable WHERE [ID] = ") + FirstFunctionRow, { functionName } });
    const QString insert = QStringLiteral("INSERT INTO imptable ([ID],[impField],[impValue],[impType]) "
                                          "SELECT MIN([ID]), ?, ?, ? FROM FUNCLIST WHERE [FUNCNAME] = ?");
    for (const TestDataEntry &entry : entries)
        statements.append({ insert, { entry.field, entry.value, entry.type, functionName } });
    return ExecSqlAll(query, statements);
}

std::optional<QList<TestDataEntry>> LoadTestData(platform::AdoQuery &query, const QString &functionName)
{
    MendOrphanedTestData(query);
    if (QueryFirstRow(
            query, QStringLiteral("SELECT [ID] FROM FUNCLIST WHERE [FUNCNAME] = ?"), { functionName })
            .isEmpty())
        return std::nullopt;
    const QList<QStringList> rows = QueryRows(query,
        QStringLiteral("SELECT [impField],[impValue],[impType] FROM imptable WHERE [ID] = ")
            + FirstFunctionRow,
        { functionName });
    QList<TestDataEntry> entries;
    for (const QStringList &row : rows)
        entries.append({ row.value(0), row.value(1), row.value(2) });
    return entries;
}

} // namespace store
