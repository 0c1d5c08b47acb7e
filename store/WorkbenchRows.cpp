// SPDX-License-Identifier: MIT
#include "WorkbenchRows.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

#include "platform/ClientDataSet.h"
#include "platform/DataSetError.h"
#include "platform/DataSource.h"

namespace store {

using platform::ClientDataSet;
using platform::FieldDef;

// Sets up the five workbench datasets, from field definitions to grid columns, and appends rows to
// them. The definitions are declared while a dataset is closed, SizeValueField may then widen the
// value field, and ResetDataSet creates the dataset from them. The append functions all go through
// AppendRow, which drops a row without an error while the dataset is closed, so creation has to
// come first. DefineStringFields is a separate way in: it takes names and sizes from its caller
// and creates the dataset itself.
void DeclareWorkbenchFields(ClientDataSet &dataset, WorkbenchDataSet kind)
{
    // The structure marker stays inside: its cell is not edited into a value.
    if (kind == WorkbenchDataSet::Imp || kind == WorkbenchDataSet::Exp) {
        // Field 1 is impValue or expValue, so one test serves both kinds. It goes by the cell's
        // value, whatever the row.
        dataset.setCellLock(
            [](int, int field, const QString &value) { return field == 1 && value == StructureMarker; });
    }
    switch (kind) {
    case WorkbenchDataSet::Imp:
        // The order fixes the field numbers that the cell lock, SizeValueField and the positions
        // in TestDataSets.cpp rely on.
        dataset.setFieldDefs({ { QStringLiteral("impField"), 50 }, { QStringLiteral("impValue"), 60 },
            { QStringLiteral("impType"), 50, 50 } });
        break;
    case WorkbenchDataSet::Imps:
        dataset.setFieldDefs({ { QStringLiteral("impsField"), 50 }, { QStringLiteral("impsStru"), 50 },
            { QStringLiteral("impsStruValue"), 50, 50 } });
        break;
    case WorkbenchDataSet::Exp:
        dataset.setFieldDefs({ { QStringLiteral("expField"), 50 }, { QStringLiteral("expValue"), 50 },
            { QStringLiteral("expType"), 50, 50 } });
        break;
    case WorkbenchDataSet::Exps:
        dataset.setFieldDefs({ { QStringLiteral("expsField"), 50 }, { QStringLiteral("expsStru"), 50 },
            { QStringLiteral("expsStruValue"), 50, 50 } });
        break;
    case WorkbenchDataSet::Tab:
        dataset.setFieldDefs({ { QStringLiteral("TableName"), 50 }, { QStringLiteral("TableType"), 50 } });
        break;
    }
}

void SizeValueField(ClientDataSet &dataset, WorkbenchDataSet kind, int bytes)
{
    // Field definitions can only be declared on a closed dataset.
    dataset.close();
    DeclareWorkbenchFields(dataset, kind);
    // The value is field 1 for parameters and field 2 for components; table parameters have none,
    // marked by -1.
    const int valueField = kind == WorkbenchDataSet::Imp || kind == WorkbenchDataSet::Exp ? 1
        : kind == WorkbenchDataSet::Tab                                                   ? -1
                                                                                          : 2;
    if (valueField < 0)
        return;
    QList<FieldDef> defs = dataset.fieldDefs();
    // Only ever widens: impValue is declared with 60, so 30 leaves it at 60 and 200 makes it 200.
    defs[valueField].size = std::max(defs[valueField].size, bytes);
    dataset.setFieldDefs(defs);
}

QList<platform::GridColumn> WorkbenchGridColumns(WorkbenchDataSet kind)
{
    switch (kind) {
    case WorkbenchDataSet::Imp:
        return { { QStringLiteral("impField"), QCoreApplication::translate("store", "输入字段"), 149 },
            { QStringLiteral("impType"), QCoreApplication::translate("store", "参照"), 94 },
            { QStringLiteral("impValue"), QCoreApplication::translate("store", "值"), 112 } };
    case WorkbenchDataSet::Imps:
        return { { QStringLiteral("impsField"), QCoreApplication::translate("store", "字段"), 120 },
            { QStringLiteral("impsStru"), QCoreApplication::translate("store", "结构"), 122 },
            { QStringLiteral("impsStruValue"), QCoreApplication::translate("store", "值"), 106 } };
    case WorkbenchDataSet::Exp:
        return { { QStringLiteral("expField"), QCoreApplication::translate("store", "输出字段"), 148 },
            { QStringLiteral("expType"), QCoreApplication::translate("store", "参照"), 97 },
            { QStringLiteral("expValue"), QCoreApplication::translate("store", "值"), 122 } };
    case WorkbenchDataSet::Exps:
        return { { QStringLiteral("expsField"), QCoreApplication::translate("store", "字段"), 120 },
            { QStringLiteral("expsStru"), QCoreApplication::translate("store", "结构"), 122 },
            { QStringLiteral("expsStruValue"), QCoreApplication::translate("store", "值"), 106 } };
    case WorkbenchDataSet::Tab:
        return { { QStringLiteral("TableName"), QCoreApplication::translate("store", "表"), 89 },
            { QStringLiteral("TableType"), QCoreApplication::translate("store", "参照"), 114 } };
    }
    return {};
}

void ResetDataSet(ClientDataSet &dataset, platform::DataSource &source)
{
    // Closing and creating anew drops the old rows but builds on the declared fields, so these
    // must be set before. The source is bound last, when the dataset is open.
    dataset.close();
    dataset.createDataSet();
    source.setDataSet(&dataset);
}

namespace {

// Append, assign the fields in record order, post; a closed dataset is left alone.
void AppendRow(ClientDataSet &dataset, std::initializer_list<std::pair<QString, const QString &>> fields)
{
    if (!dataset.active())
        return;
    dataset.append();
    // The pairs refer to the strings of the caller's row, which live until the call is over.
    for (const auto &[name, value] : fields)
        dataset.setFieldByName(name, value);
    dataset.post();
}

// Decimal digits with an optional sign; leading zeros (as the dictionary
// writes lengths) and surrounding blanks are fine.
int DecimalSize(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A sign is skipped for the digit check only; toInt still reads it.
    const qsizetype start = trimmed.startsWith(u'+') || trimmed.startsWith(u'-') ? 1 : 0;
    // all_of is true for an empty range, so the size test is what rejects blank text and a lone
    // sign.
    bool ok = trimmed.size() > start && std::all_of(trimmed.begin() + start, trimmed.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    // Base 10 is fixed, so "000010" is 10 and not octal. Too large a number, such as
    // "99999999999", clears ok and throws below.
    const int value = ok ? trimmed.toInt(&ok, 10) : 0;
    if (!ok)
        throw platform::DataSetError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    // A negative number passes here; a size below 1 is refused later, when the dataset is created.
    return value;
}

} // namespace

// The names must match those declared for Imp. A row whose impValue is StructureMarker gets its
// value cell locked.
void AppendImportRow(ClientDataSet &dataset, impLNK row)
{
    AppendRow(dataset,
        { { QStringLiteral("impField"), row.impField }, { QStringLiteral("impValue"), row.impValue },
            { QStringLiteral("impType"), row.impType } });
}

void AppendImportStructRow(ClientDataSet &dataset, impsLNK row)
{
    AppendRow(dataset,
        { { QStringLiteral("impsField"), row.impsField }, { QStringLiteral("impsStru"), row.impsStru },
            { QStringLiteral("impsStruValue"), row.impsStruValue } });
}

// As with imports, StructureMarker in expValue locks the cell.
void AppendExportRow(ClientDataSet &dataset, expLNK row)
{
    AppendRow(dataset,
        { { QStringLiteral("expField"), row.expField }, { QStringLiteral("expValue"), row.expValue },
            { QStringLiteral("expType"), row.expType } });
}

void AppendExportStructRow(ClientDataSet &dataset, expsLNK row)
{
    AppendRow(dataset,
        { { QStringLiteral("expsField"), row.expsField }, { QStringLiteral("expsStru"), row.expsStru },
            { QStringLiteral("expsStruValue"), row.expsStruValue } });
}

void AppendTableParamRow(ClientDataSet &dataset, tpLNK row)
{
    AppendRow(dataset,
        { { QStringLiteral("TableName"), row.TableName }, { QStringLiteral("TableType"), row.TableType } });
}

void DefineStringFields(ClientDataSet &dataset, const QStringList &names, const QStringList &sizes,
    const QList<int> &displayWidths)
{
    dataset.clearFieldDefs(); // throws on an open dataset, which cannot be created anew
    if (names.size() != sizes.size())
        throw platform::DataSetError(QStringLiteral("Field names and sizes differ in number (%1, %2)")
                                         .arg(names.size())
                                         .arg(sizes.size()));
    QList<FieldDef> defs;
    defs.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        defs.append({ names[i], DecimalSize(sizes[i]), i < displayWidths.size() ? displayWidths[i] : 0 });
    dataset.setFieldDefs(defs);
    try {
        dataset.createDataSet();
    } catch (...) {
        dataset.clearFieldDefs();
        throw;
    }
}

} // namespace store
