// SPDX-License-Identifier: MIT
#include "ClientDataSet.h"

#include <QSet>

#include <algorithm>

#include "DataSetError.h"

namespace platform {

// Opens, empties and closes an in-memory table and moves a current-row cursor over it, throwing a
// DataSetError for calls made in the wrong state. Definitions can change only while the table is
// closed. Cursor moves settle a pending edit or new row through checkBrowseMode, which may erase a
// row and so change both m_rows and m_current. Opening, closing and emptying write the members
// directly and emit their signals only after the model notification has ended, so that slots find
// a finished state.
ClientDataSet::ClientDataSet(QObject *parent)
    : QAbstractTableModel(parent)
{ }

ClientDataSet::~ClientDataSet() = default;

// --- errors ---------------------------------------------------------------

void ClientDataSet::fail(const QString &text) const
{
    const QString name = objectName();
    throw DataSetError(name.isEmpty() ? text : name + QStringLiteral(": ") + text);
}

void ClientDataSet::requireActive() const
{
    if (!active())
        fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void ClientDataSet::requireInactive() const
{
    if (active())
        fail(QStringLiteral("Cannot perform this operation on an open dataset"));
}

void ClientDataSet::requireWritable() const
{
    requireActive();
    if (m_state != State::Edit && m_state != State::Insert)
        fail(QStringLiteral("Dataset not in edit or insert mode"));
}

void ClientDataSet::requireField(int index) const
{
    if (index < 0 || index >= fieldCount())
        fail(QStringLiteral("Field index out of range: %1").arg(index));
}

int ClientDataSet::fieldByNameIndex(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        fail(QStringLiteral("Field '%1' not found").arg(name));
    return index;
}

// --- definitions and lifecycle ---------------------------------------------

void ClientDataSet::setFieldDefs(const QList<FieldDef> &defs)
{
    requireInactive();
    beginResetModel();
    m_defs = defs;
    endResetModel();
}

void ClientDataSet::clearFieldDefs()
{
    setFieldDefs({});
}

void ClientDataSet::createDataSet()
{
    requireInactive();
    if (m_defs.isEmpty())
        fail(QStringLiteral("Cannot create a dataset: no fields defined"));
    // These checks run before the reset begins: a rejected definition throws with the dataset
    // still closed and no reset left open.
    QSet<QString> names;
    for (const FieldDef &def : std::as_const(m_defs)) {
        if (def.name.isEmpty())
            fail(QStringLiteral("Field name missing"));
        if (def.size < 1)
            fail(QStringLiteral("Invalid field size %1 for field '%2'").arg(def.size).arg(def.name));
        // Upper-cased keys make Code and CODE collide here, in line with fieldIndex, which would
        // only find the first of them.
        const QString key = def.name.toUpper();
        if (names.contains(key))
            fail(QStringLiteral("Duplicate field name '%1'").arg(def.name));
        names.insert(key);
    }

    beginResetModel();
    dropAllRows();
    m_state = State::Browse;
    endResetModel();
    Q_EMIT activeChanged(true);
    Q_EMIT stateChanged(m_state);
    Q_EMIT currentRowChanged(m_current);
}

void ClientDataSet::close()
{
    if (!active())
        return;
    beginResetModel();
    dropAllRows();
    m_state = State::Inactive;
    endResetModel();
    Q_EMIT activeChanged(false);
    Q_EMIT stateChanged(m_state);
    Q_EMIT currentRowChanged(m_current);
}

void ClientDataSet::emptyDataSet()
{
    requireActive();
    if (m_rows > 0) {
        // Rows held back by a bulk append must be known to views first, or the removal below would
        // name rows they have not been told of.
        announcePendingRows();
        beginRemoveRows({}, 0, m_rows - 1);
        dropAllRows();
        m_state = State::Browse;
        endRemoveRows();
    } else {
        m_modified = false;
        m_editBackup.clear();
        m_state = State::Browse;
    }
    Q_EMIT stateChanged(m_state);
    Q_EMIT currentRowChanged(m_current);
}

// Callers wrap this in a model reset or removal and emit the cursor signal themselves, as
// m_current is set without setCurrent.
void ClientDataSet::dropAllRows()
{
    m_store.clear(fieldCount());
    m_editBackup.clear();
    m_rows = 0;
    m_announcedRows = 0;
    m_current = -1;
    m_eof = m_bof = true;
    m_modified = false;
}

int ClientDataSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fieldCount(); ++i) {
        if (m_defs[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int ClientDataSet::fieldSize(int index) const
{
    requireField(index);
    return m_defs[index].size;
}

int ClientDataSet::recordCount() const
{
    requireActive();
    return m_rows;
}

QStringList ClientDataSet::fieldNames() const
{
    QStringList names;
    names.reserve(m_defs.size());
    for (const FieldDef &def : m_defs)
        names << def.name;
    return names;
}

// --- state and cursor ------------------------------------------------------

void ClientDataSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void ClientDataSet::setCurrent(int row)
{
    if (m_current == row)
        return;
    m_current = row;
    Q_EMIT currentRowChanged(row);
}

// Settles a pending row before the cursor moves or rows are added. An assignment, even of the same
// text, has set m_modified and makes the row stay; without one an inserted row is erased and
// m_rows drops by one.
void ClientDataSet::checkBrowseMode()
{
    if (m_state == State::Edit || m_state == State::Insert) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

void ClientDataSet::first()
{
    requireActive();
    checkBrowseMode();
    setCurrent(m_rows > 0 ? 0 : -1);
    m_bof = true;
    m_eof = m_rows == 0;
}

void ClientDataSet::next()
{
    requireActive();
    checkBrowseMode();
    // Arriving on the last row does not set m_eof; the step past it does. With 3 rows, first() and
    // two next() calls end on row 2 with eof() false, and the third next() sets it and stays on
    // row 2.
    if (m_rows == 0 || m_current >= m_rows - 1) {
        m_eof = true;
        return;
    }
    setCurrent(m_current + 1);
    m_bof = m_eof = false;
}

void ClientDataSet::prior()
{
    requireActive();
    checkBrowseMode();
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    setCurrent(m_current - 1);
    m_bof = m_eof = false;
}

void ClientDataSet::last()
{
    requireActive();
    checkBrowseMode();
    setCurrent(m_rows - 1);
    m_bof = m_rows == 0;
    m_eof = true;
}

bool ClientDataSet::eof() const
{
    return !active() || m_rows == 0 || m_eof;
}

bool ClientDataSet::bof() const
{
    return !active() || m_rows == 0 || m_bof;
}

void ClientDataSet::moveTo(int row)
{
    requireActive();
    // Staying on the same row returns before checkBrowseMode, so an edit in progress goes on and
    // m_bof and m_eof keep their values.
    if (row == m_current)
        return;
    // Tested before the pending row is settled: a bad target throws and leaves the edit as it was.
    if (row < 0 || row >= m_rows)
        fail(QStringLiteral("Record %1 out of range").arg(row));
    // With 4 rows and an untouched new row at 1, moveTo(3) erases row 1, leaves 3 rows and goes to
    // row 2, the same record. A target above the new row keeps its number.
    const int before = m_current;
    const int rowsBefore = m_rows;
    checkBrowseMode();
    // Cancelling an untouched new row above the target shifts the target up.
    if (m_rows < rowsBefore && before < row)
        --row;
    setCurrent(std::min(row, m_rows - 1));
    m_bof = m_eof = false;
}

} // namespace platform
