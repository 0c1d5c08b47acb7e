// SPDX-License-Identifier: MIT
// The Qt model face of ClientDataSet: what views and the item-model tester see.
#include "ClientDataSet.h"

#include <exception>

#include "Gbk.h"

namespace platform {

// Answers views and carries out their edits on a table whose reported row count is the announced
// one, which can lag behind the records during a bulk append. Writing through setData moves the
// cursor to the row, puts it into Edit and stores the fitted text; submit() then posts it.
// Inserting and removing rows first settles a pending row, then keeps the cursor on its record
// where that record survives.
int ClientDataSet::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !active() ? 0 : m_announcedRows;
}

int ClientDataSet::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fieldCount();
}

QVariant ClientDataSet::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::ToolTipRole && m_cellCheck && index.row() < m_rows) {
        const QString problem
            = cellProblem(index.row(), index.column(), cellText(index.row(), index.column()).toString());
        return problem.isEmpty() ? QVariant() : QVariant(problem);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return cellText(index.row(), index.column()).toString();
}

bool ClientDataSet::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid()
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    if (locked(index))
        return false;
    const QString text = value.toString();
    const int column = index.column();
    // A view calls this from the event loop: no exception may leave it.
    try {
        if (index.row() != m_current)
            moveTo(index.row());
        // An edit that changes nothing leaves a browsing row as it is.
        if (m_state == State::Browse
            && cellText(m_current, column) == FitTextField(text, m_defs[column].size))
            return true;
        edit();
        if (keepsWhole(column, text))
            setWholeFieldValue(column, text);
        else
            setFieldValue(column, text);
    } catch (const std::exception &) {
        return false;
    }
    // The cell keeps what was typed; the user is told why it cannot be sent.
    if (m_cellCheck) {
        const QString problem = cellProblem(m_current, column, cellText(m_current, column).toString());
        if (!problem.isEmpty())
            Q_EMIT cellRefused(m_current, column, problem);
    }
    return true;
}

bool ClientDataSet::keepsWhole(int field, const QString &text) const
{
    // Cut to the field's size, a value the check refuses could become one it
    // takes, and go out changed without a word.
    return m_cellCheck && FitTextField(text, m_defs[field].size) != DropTrailingBlanks(text)
        && !cellProblem(m_current, field, DropTrailingBlanks(text)).isEmpty();
}

QString ClientDataSet::cellProblem(int row, int field, const QString &value) const
{
    return m_cellCheck ? m_cellCheck(row, field, value) : QString();
}

ClientDataSet::CellRefusal ClientDataSet::firstRefusedCell() const
{
    if (!m_cellCheck || !active())
        return {};
    for (int row = 0; row < m_rows; ++row) {
        for (int field = 0; field < fieldCount(); ++field) {
            const QAnyStringView text = cellText(row, field);
            if (text.isEmpty())
                continue;
            QString problem = m_cellCheck(row, field, text.toString());
            if (!problem.isEmpty())
                return { row, field, std::move(problem) };
        }
    }
    return {};
}

QVariant ClientDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= fieldCount())
            return {};
        if (role == Qt::DisplayRole)
            return m_defs[section].name;
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ClientDataSet::locked(const QModelIndex &index) const
{
    // flags() comes here without checkIndex, so a stale row past the end must not reach the cell
    // store.
    if (!m_cellLock || index.row() >= m_rows)
        return false;
    return m_cellLock(index.row(), index.column(), cellText(index.row(), index.column()).toString());
}

Qt::ItemFlags ClientDataSet::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !active())
        return Qt::NoItemFlags;
    const Qt::ItemFlags shown = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    return locked(index) ? shown : shown | Qt::ItemIsEditable;
}

bool ClientDataSet::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || !active() || count < 1)
        return false;
    checkBrowseMode();
    if (row < 0 || row > m_rows)
        return false;
    insertEmptyRows(row, count);
    // The cursor follows its record: inserting 2 rows at 1 moves it from 3 to 5. An empty dataset
    // gets its first row as current.
    if (m_current < 0)
        setCurrent(0);
    else if (m_current >= row)
        setCurrent(m_current + count);
    m_bof = m_eof = false;
    return true;
}

bool ClientDataSet::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || !active() || count < 1)
        return false;
    checkBrowseMode();
    if (row < 0 || row + count > m_rows)
        return false;
    eraseRows(row, count);
    const int current = m_current;
    // Cleared so that setCurrent reports a different record that took over the same number.
    // Removing 3 rows at 2 of 10 takes the cursor from 7 to 4, from 3 to 2, and leaves it at 1.
    m_current = -1;
    if (m_rows == 0)
        setCurrent(-1);
    else if (current >= row + count)
        setCurrent(current - count);
    else
        setCurrent(std::min(current >= row ? row : current, m_rows - 1));
    compactIfWasteful();
    return true;
}

bool ClientDataSet::submit()
{
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    return true;
}

} // namespace platform
