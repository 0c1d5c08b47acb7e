// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class ClientDataSet;
}

// Rows of cells as spreadsheets exchange them: tab-separated text on the
// clipboard, CSV files, and pasting such rows into a dataset.
namespace store {

using Cells = QList<QStringList>;

// Tab-separated text as spreadsheets put it on the clipboard: cells joined by
// tabs, rows ended by "\r\n"; a cell holding a tab, a line break or a double
// quote is quoted, its quotes doubled.
QString ToTabSeparated(const Cells &rows);
// Reads what a spreadsheet copied: rows by "\r\n", "\n" or "\r", cells by tabs,
// quoted cells with their doubled quotes and line breaks. The empty line at
// the end that a copy carries is no row.
Cells FromTabSeparated(const QString &text);

// A CSV file as the Chinese desktop's spreadsheet opens it: UTF-8 with a byte
// order mark, comma-separated, "\r\n" line ends, a cell quoted when it holds a
// comma, a quote, a line break or leading or trailing blanks. A cell that
// begins with = + - @, a tab or a carriage return (a plain number aside), also
// behind apostrophes, gets an apostrophe before it: a spreadsheet shows it as
// text instead of running it as a formula.
QByteArray ToCsv(const Cells &rows);
// Reads such a file back (byte order mark optional, the apostrophe before a
// guarded cell dropped); the inverse of ToCsv.
Cells FromCsv(const QByteArray &data);

struct PasteResult
{
    bool pasted = false; // false: nothing was changed
    int rows = 0; // rows written
    int extraColumns = 0; // most cells of a row that found no column
    QString tooLong; // the first value a field could not hold whole (not pasted)
    QString refused; // why the first value the field's rule refuses cannot be taken (not pasted)
};

// Writes the rows into the dataset from (row, field) on: pasted row i into
// dataset row row + i, overwritten there or appended past the end; cells
// into the fields from field on. Cells beyond the last field are left out
// (counted in extraColumns). When a value does not fit its field whole, or
// the dataset's cell check refuses it, nothing is written at all. row -1
// appends after the last row.
PasteResult PasteRows(platform::ClientDataSet &dataset, int row, int field, const Cells &rows);

} // namespace store
