// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform {
class AdoQuery;
}

// The favourite functions of FUNCLIST and the test data kept under them: a
// function's data set lies under the first row of its name (TestDataSets.h).
namespace store {

// True when the row is the only one of its name and its function has a
// stored test data set, which then goes with it. Errors reach the caller.
bool DeletingTakesTestData(platform::AdoQuery &query, int id, const QString &name);

// Deletes the FUNCLIST row. While another row of the name remains, the
// function's test data moves to the first of them; with the last one it goes
// too. One transaction; false when the database refused (nothing changed).
bool DeleteFavourite(platform::AdoQuery &query, int id, const QString &name);

// Test data left under a row that no longer exists (by older versions, which
// deleted a favourite without its data) is given to the one function that
// can have owned it: a name whose first row came later and that has no data
// of its own. Where that is not one name, the rows stay as they are. False
// when the database refused.
bool MendOrphanedTestData(platform::AdoQuery &query);

} // namespace store
