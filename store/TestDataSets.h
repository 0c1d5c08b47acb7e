// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "store/TableFrame.h"

namespace platform {
class AdoQuery;
class ClientDataSet;
}

// A function's test data set: the inputs of the workbench (import values,
// import structure components, the rows of every table page) kept in table
// imptable under the function's FUNCLIST row.
//
// One imptable row per stored value; impField says where the value goes:
//   NAME              an import parameter's value          impType: its reference type
//   NAME-COMPONENT    a component of a structure parameter impType: the structure
//   NAME[]            the number of rows of table page NAME impType: its line type
//   NAME[ROW]-FIELD   a cell of table page NAME, ROW from 1 impType: its line type
// Only values that are not empty are stored ("NAME[]" always is), so an empty
// cell or value is restored as empty. ABAP names hold no '-', '[' or ']'.
namespace store {

struct TestDataEntry
{
    QString field; // impField
    QString value; // impValue
    QString type; // impType
    bool operator==(const TestDataEntry &other) const = default;
};

// The inputs of the workbench as entries, in grid and row order. imp holds
// the import parameters (impField, impValue, impType), imps their components
// (impsField, impsStru, impsStruValue), tab the table parameters (TableName,
// TableType).
QList<TestDataEntry> CollectTestData(const platform::ClientDataSet &imp, const platform::ClientDataSet &imps,
    const platform::ClientDataSet &tab, const TableFrameList &frames);

// The most rows a stored "NAME[]" may give a page.
inline constexpr int MaxTestDataRows = 1000000;

struct AppliedTestData
{
    // Why the set was not loaded (nothing was changed then): a value its
    // field refuses, named by its impField ("NAME-COMPONENT: 最多 2 个字符",
    // by the datasets' cell checks), a value longer than its field, or a row
    // count that is no count or more than MaxTestDataRows.
    QString refused;
    // The fields of the entries that name nothing the interface still has
    // (a parameter, component, page or column), in order.
    QStringList skipped;
};

// Fills the workbench from the entries: import values and components not
// named by an entry become empty, every page named by a "NAME[]" entry gets
// exactly its rows. Every entry is checked first; one refused entry loads
// nothing.
AppliedTestData ApplyTestData(const QList<TestDataEntry> &entries, platform::ClientDataSet &imp,
    platform::ClientDataSet &imps, const TableFrameList &frames);

// Writes the entries as the function's data set, replacing what it had, in one
// transaction; the function is added to FUNCLIST first (with the description)
// when no row has its name. With several rows of that name the first one is
// used. False when the database refused (nothing is changed then).
bool SaveTestData(platform::AdoQuery &query, const QString &functionName, const QString &description,
    const QList<TestDataEntry> &entries);

// The function's stored entries; nullopt when the function is no favourite.
// Errors of the database reach the caller.
std::optional<QList<TestDataEntry>> LoadTestData(platform::AdoQuery &query, const QString &functionName);

} // namespace store
