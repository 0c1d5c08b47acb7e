// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/GridColumn.h"

namespace platform {
class ClientDataSet;
class DataSource;
}

namespace store {

// The structure marker in impValue / expValue: a value the rows carry and
// compare, and the test data sets store, so it is the same in every language.
inline const QString StructureMarker = QStringLiteral("结构"); // NOTR: a stored value

struct impLNK
{
    QString impField;
    QString impValue;
    QString impType;
};
struct impsLNK
{
    QString impsField;
    QString impsStru;
    QString impsStruValue;
};
struct expLNK
{
    QString expField;
    QString expValue;
    QString expType;
};
struct expsLNK
{
    QString expsField;
    QString expsStru;
    QString expsStruValue;
};
struct tpLNK
{
    QString TableName;
    QString TableType;
};

// Field definitions of the five workbench datasets, in field order. The
// dataset must be closed (it throws otherwise). The value cell of a parameter
// marked as a structure cannot be edited through the grid.
enum class WorkbenchDataSet { Imp, Imps, Exp, Exps, Tab };
void DeclareWorkbenchFields(platform::ClientDataSet &dataset, WorkbenchDataSet kind);

// Redeclares the dataset (closing it) with its value field (impValue,
// impsStruValue, expValue, expsStruValue) holding at least `bytes` bytes, and
// never fewer than DeclareWorkbenchFields gives it. Other kinds only close.
void SizeValueField(platform::ClientDataSet &dataset, WorkbenchDataSet kind, int bytes);

// The columns of the grid that shows the dataset, in display order (field,
// title, width in pixels): DBGrid_imp, DBGrid_imps, DBGrid_exp, DBGrid_exps,
// DBGrid_tab.
QList<platform::GridColumn> WorkbenchGridColumns(WorkbenchDataSet kind);

// Empties the dataset (recreated from its declared fields, open) and binds the
// source to it.
void ResetDataSet(platform::ClientDataSet &dataset, platform::DataSource &source);

// Append one row and post it; on a closed dataset they do nothing.
void AppendImportRow(platform::ClientDataSet &dataset, impLNK row);
void AppendImportStructRow(platform::ClientDataSet &dataset, impsLNK row);
void AppendExportRow(platform::ClientDataSet &dataset, expLNK row);
void AppendExportStructRow(platform::ClientDataSet &dataset, expsLNK row);
void AppendTableParamRow(platform::ClientDataSet &dataset, tpLNK row);

// Replaces the field definitions by text fields (names, sizes as decimal text,
// leading zeros allowed) and creates and opens the dataset empty. A size that
// is not a decimal integer, lists of unequal length, an empty name list, an
// open dataset and the engine's own refusals (a duplicate name, a size below 1)
// throw platform::DataSetError to the caller. A closed dataset that could not
// be created is left closed and without fields. displayWidths, when given,
// are the fields' widths in characters (FieldDef::displayWidth), one a name.
void DefineStringFields(platform::ClientDataSet &dataset, const QStringList &names, const QStringList &sizes,
    const QList<int> &displayWidths = {});

} // namespace store
