// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace widgets {
class DataGrid;
}

// The least widths of a grid's columns (those given, or the user's) kept in
// the user's settings under the grid's objectName, so that a column the user
// widened stays at least as wide in the next run. Widths the grid gave a
// column to fit its text or reach its edge are not kept: the next rows or
// window may need less.
namespace dialogs {

// Gives the grid the widths kept for it; nothing when none are kept, or they
// were kept for other columns.
void RestoreColumnWidths(widgets::DataGrid &grid);
void RememberColumnWidths(const widgets::DataGrid &grid);

// The same for a grid without columns given (DataGrid::fieldWidths), under
// a key of the caller's: the grid shows other fields each time it is made.
void RestoreFieldWidths(widgets::DataGrid &grid, const QString &key);
void RememberFieldWidths(const widgets::DataGrid &grid, const QString &key);

} // namespace dialogs
