// SPDX-License-Identifier: MIT
// ClientDataSet's rows: appending, inserting, posting and deleting them, and
// their values in the cell store.
#include "ClientDataSet.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>

#include "DataSetError.h"
#include "Gbk.h"

namespace platform {

// --- row changes -----------------------------------------------------------

void ClientDataSet::append()
{
    requireActive();
    // Settling the pending row comes first, as it can erase that row and change m_rows, from which
    // the new position is taken.
    checkBrowseMode();
    insertEmptyRows(m_rows, 1);
    m_modified = false;
    setState(State::Insert);
    setCurrent(m_rows - 1);
    m_bof = m_eof = false;
}

void ClientDataSet::insert()
{
    requireActive();
    checkBrowseMode();
    const int row = m_current < 0 ? 0 : m_current;
    // The row that was current moves down; keep the cursor off it until the new
    // row is current, so that currentRowChanged reports the new row.
    insertEmptyRows(row, 1);
    m_modified = false;
    setState(State::Insert);
    m_current = -1;
    setCurrent(row);
    m_bof = m_eof = false;
}

void ClientDataSet::edit()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_rows == 0)
        fail(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // Only the references are kept, not the text: a rewritten cell gets new bytes in the store and
    // the old ones stay in place until a compaction.
    m_editBackup = m_store.row(m_current);
    m_modified = false;
    setState(State::Edit);
}

void ClientDataSet::post()
{
    requireActive();
    if (m_state == State::Browse)
        return;
    m_editBackup.clear();
    m_modified = false;
    // Must come before compactIfWasteful, which does nothing outside Browse; the backup is already
    // dropped, so no reference is left to go stale.
    setState(State::Browse);
    compactIfWasteful();
}

void ClientDataSet::cancel()
{
    requireActive();
    if (m_state == State::Insert) {
        const int row = m_current;
        m_modified = false;
        m_state = State::Browse; // before the removal, so views see a browsing dataset
        eraseRows(row, 1);
        // Without this, setCurrent would return early when the next record moved up to the same
        // number: cancelling row 1 of rows 0 to 3 makes the old row 2 current as row 1.
        m_current = -1;
        setCurrent(m_rows == 0 ? -1 : std::min(row, m_rows - 1));
        Q_EMIT stateChanged(m_state);
    } else if (m_state == State::Edit) {
        const int fields = fieldCount();
        m_store.restoreRow(m_current, m_editBackup);
        m_editBackup.clear();
        m_modified = false;
        setState(State::Browse);
        // A row held back by a bulk append is unknown to views, and a change of it must not be
        // reported.
        if (m_current < m_announcedRows)
            Q_EMIT dataChanged(index(m_current, 0), index(m_current, fields - 1));
    }
}

void ClientDataSet::deleteCurrent()
{
    requireActive();
    if (m_rows == 0)
        fail(QStringLiteral("Cannot perform this operation on an empty dataset"));
    const int row = m_current;
    // Taken before the removal changes m_rows. With rows 0 to 2, deleting row 2 leaves row 1
    // current with eof() true, which ends a delete loop; deleting row 1 keeps the number 1 and
    // eof() false.
    const bool wasLast = row == m_rows - 1;
    m_editBackup.clear();
    m_modified = false;
    m_state = State::Browse;
    eraseRows(row, 1);
    m_current = -1;
    setCurrent(m_rows == 0 ? -1 : std::min(row, m_rows - 1));
    m_eof = wasLast || m_rows == 0;
    m_bof = m_rows == 0;
    Q_EMIT stateChanged(m_state);
    compactIfWasteful();
}

void ClientDataSet::insertEmptyRows(int row, int count)
{
    const bool atEnd = row == m_rows;
    // In a bulk append, rows added at the end wait for one announcement.
    const bool announce = !(atEnd && m_bulkDepth > 0);
    if (announce) {
        // Brings m_announcedRows up to m_rows, so that the positions given to Qt match what
        // rowCount() reports.
        announcePendingRows();
        beginInsertRows({}, row, row + count - 1);
    }
    m_store.insertRows(row, count);
    m_rows += count;
    if (announce) {
        m_announcedRows += count;
        endInsertRows();
    }
}

void ClientDataSet::eraseRows(int row, int count)
{
    announcePendingRows();
    beginRemoveRows({}, row, row + count - 1);
    m_store.eraseRows(row, count);
    m_rows -= count;
    m_announcedRows -= count;
    endRemoveRows();
}

void ClientDataSet::appendRecord(std::span<const QAnyStringView> values)
{
    requireActive();
    if (values.size() > std::size_t(fieldCount()))
        fail(QStringLiteral("%1 values for %2 fields").arg(values.size()).arg(fieldCount()));
    checkBrowseMode();
    insertEmptyRows(m_rows, 1);
    const int row = m_rows - 1;
    try {
        for (std::size_t field = 0; field < values.size(); ++field)
            writeCell(row, int(field), values[field]);
    } catch (...) {
        // The cursor has not moved yet, so taking the row out again is enough to undo the append.
        eraseRows(row, 1); // no half-filled row stays behind
        throw;
    }
    m_modified = false;
    setCurrent(row);
    m_bof = m_eof = false;
}

void ClientDataSet::takeRows(CellStore &&rows)
{
    requireActive();
    if (rows.fieldCount() < fieldCount())
        fail(QStringLiteral("%1 fields for %2").arg(rows.fieldCount()).arg(fieldCount()));
    checkBrowseMode();
    if (m_rows > 0)
        eraseRows(0, m_rows);
    m_editBackup.clear();
    if (rows.fieldCount() == fieldCount()) {
        m_store = std::move(rows);
    } else {
        // A line wider than the page: its first fields only.
        m_store.clear(fieldCount());
        m_store.insertRows(0, rows.rowCount());
        for (int row = 0; row < rows.rowCount(); ++row) {
            for (int field = 0; field < fieldCount(); ++field)
                writeCell(row, field, rows.text(row, field));
        }
        rows.clear();
    }
    const int count = m_store.rowCount();
    m_rows = count;
    fitCells(0);
    // The rows are there already; views learn of them now, or at the end of a bulk append.
    if (m_bulkDepth == 0)
        announcePendingRows();
    m_modified = false;
    setCurrent(count - 1);
    m_bof = m_eof = count == 0;
}

void ClientDataSet::fitCells(int fromRow)
{
    for (int row = fromRow; row < m_rows; ++row) {
        if (!rowFits(row))
            fitRow(row);
    }
}

// Most rows of an answer fit as they are: ASCII, each value of no more
// characters than its field's size, no blank at its end. Checked on the
// row's record whole where the store keeps one.
bool ClientDataSet::rowFits(int row) const
{
    const std::optional<CellStore::NarrowRow> narrow = m_store.narrowRow(row);
    if (!narrow || !IsAscii(narrow->text))
        return false;
    std::uint32_t from = 0;
    for (int field = 0; field < fieldCount(); ++field) {
        const std::uint32_t to = narrow->ends[field];
        if (to != from && (to - from > std::uint32_t(m_defs[field].size) || narrow->text[to - 1] == ' '))
            return false;
        from = to;
    }
    return true;
}

void ClientDataSet::fitRow(int row)
{
    for (int field = 0; field < fieldCount(); ++field) {
        const QAnyStringView text = m_store.text(row, field);
        if (text.isEmpty())
            continue;
        const int size = m_defs[field].size;
        // Most values fit: ASCII of no more characters than bytes, no blank at the end.
        const bool fits = text.visit([size](auto view) {
            if constexpr (std::is_same_v<decltype(view), QLatin1StringView>)
                return view.size() <= size && view.back() != ' ' && IsAscii(view);
            else
                return false;
        });
        if (!fits)
            writeCell(row, field, text);
    }
}

void ClientDataSet::reserve(int rows)
{
    if (rows > m_rows)
        m_store.reserve(rows);
}

void ClientDataSet::beginBulkAppend()
{
    ++m_bulkDepth;
}

void ClientDataSet::endBulkAppend()
{
    // Only the outermost end announces: with two guards open, 2 to 1 does nothing and 1 to 0
    // reports the rows. An end without a begin is ignored.
    if (m_bulkDepth > 0 && --m_bulkDepth == 0)
        announcePendingRows();
}

void ClientDataSet::announcePendingRows()
{
    if (m_announcedRows >= m_rows)
        return;
    // The rows are in the store already, but rowCount() still gives the old count until the next
    // line. With 100 announced of 350, views hear of rows 100 to 349 at once.
    beginInsertRows({}, m_announcedRows, m_rows - 1);
    m_announcedRows = m_rows;
    endInsertRows();
}

// --- values ----------------------------------------------------------------

QAnyStringView ClientDataSet::cellText(int row, int field) const
{
    return m_store.text(row, field);
}

void ClientDataSet::writeCell(int row, int field, QAnyStringView value)
{
    const int size = m_defs[field].size;
    bool stored = false;
    value.visit([&](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QStringView>) {
            stored = m_store.write(row, field, FitTextField(view, size));
        } else {
            // Latin-1 text that FitAsciiTextField accepts is stored without a detour through
            // UTF-16. When it returns nothing, and for UTF-8 input, the text is converted and goes
            // through FitTextField.
            std::optional<QLatin1StringView> ascii;
            if constexpr (std::is_same_v<View, QLatin1StringView>)
                ascii = FitAsciiTextField(view, size);
            // Kept in a variable because the view passed to FitTextField points into it.
            const QString text = ascii ? QString() : view.toString();
            stored = ascii ? m_store.write(row, field, *ascii)
                           : m_store.write(row, field, FitTextField(QStringView(text), size));
        }
    });
    if (!stored)
        fail(QStringLiteral("Dataset too large"));
}

void ClientDataSet::compactIfWasteful()
{
    // Rewritten values leave their old text behind; reclaim it once it is most
    // of the store. Only in Browse: an edit's backup cells still point into it.
    if (m_state == State::Browse)
        m_store.compactIfWasteful();
}

QString ClientDataSet::fieldValue(int index) const
{
    requireActive();
    requireField(index);
    // An empty dataset has no current row; its fields read as null.
    if (m_current < 0)
        return QString();
    return cellText(m_current, index).toString();
}

QString ClientDataSet::fieldByName(const QString &name) const
{
    return fieldValue(fieldByNameIndex(name));
}

void ClientDataSet::setFieldValue(int index, const QString &value)
{
    requireWritable();
    requireField(index);
    writeCell(m_current, index, value);
    // Set only once the write has succeeded. Assigning the same text counts too, and keeps a new
    // row from being cancelled by the next move.
    m_modified = true;
    // The parameter index hides the model's index(), hence the this-> in the call.
    if (m_current < m_announcedRows)
        Q_EMIT dataChanged(this->index(m_current, index), this->index(m_current, index));
}

void ClientDataSet::setWholeFieldValue(int index, const QString &value)
{
    requireWritable();
    requireField(index);
    if (!m_store.write(m_current, index, QStringView(DropTrailingBlanks(value))))
        fail(QStringLiteral("Dataset too large"));
    m_modified = true;
    if (m_current < m_announcedRows)
        Q_EMIT dataChanged(this->index(m_current, index), this->index(m_current, index));
}

void ClientDataSet::setFieldByName(const QString &name, const QString &value)
{
    setFieldValue(fieldByNameIndex(name), value);
}

QString ClientDataSet::value(int row, int field) const
{
    requireActive();
    requireField(field);
    if (row < 0 || row >= m_rows)
        fail(QStringLiteral("Record %1 out of range").arg(row));
    return cellText(row, field).toString();
}

QAnyStringView ClientDataSet::valueView(int row, int field) const
{
    requireActive();
    requireField(field);
    if (row < 0 || row >= m_rows)
        fail(QStringLiteral("Record %1 out of range").arg(row));
    return cellText(row, field);
}

} // namespace platform
