// SPDX-License-Identifier: MIT
#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>

#include "AdoQuery.h"

namespace platform {

// The live record set: a table model whose select statement is the query's
// own, deciding which cells are editable and their backgrounds (LiveCells).
class LiveRecordSet final : public QSqlTableModel
{
public:
    LiveRecordSet(const QString &statement, const QSqlDatabase &db, bool sqlite, LiveCells cells)
        : QSqlTableModel(nullptr, db)
        , m_statement(statement)
        , m_sqlite(sqlite)
        , m_cells(std::move(cells))
    { }

    QString selectStatement() const override { return m_statement; }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const Qt::ItemFlags flags = QSqlTableModel::flags(index);
        return index.isValid() && !isEditableField(index.column()) ? flags & ~Qt::ItemIsEditable : flags;
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && index.isValid()) {
            const bool editable = isEditableField(index.column());
            const QVariant &colour = role == Qt::BackgroundRole
                ? (editable ? m_cells.editableBackground : m_cells.readOnlyBackground)
                : (editable ? m_cells.editableForeground : m_cells.readOnlyForeground);
            if (colour.isValid())
                return colour;
        }
        return QSqlTableModel::data(index, role);
    }

    // After a write the row shows the values just written. Re-reading it the
    // model's own way would paste the row's key into the statement text (and
    // would need a filter the given statement does not take).
    bool selectRow(int row) override { return row >= 0 && row < rowCount(); }

    bool select() override
    {
        if (!QSqlTableModel::select())
            return false;
        // Reading to the end finishes the statement, so it holds no lock on the
        // file that would keep other connections from writing.
        while (canFetchMore())
            fetchMore();
        return true;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        // Editing another row first writes the pending one, as moving the
        // current row of a grid does.
        if (role == Qt::EditRole && editStrategy() == OnRowChange && index.isValid() && isDirty()
            && !rowIsDirty(index.row()) && !submit()) {
            return false;
        }
        return QSqlTableModel::setData(index, value, role);
    }

    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        const bool immediate = editStrategy() != OnManualSubmit;
        // Pending edits of another row are written first, as a grid posts them
        // before it deletes.
        if (immediate && isDirty() && !submit())
            return false;
        if (!QSqlTableModel::removeRows(row, count, parent))
            return false;
        // The deleted row leaves the model at once instead of lingering blank.
        return !immediate || select();
    }

protected:
    bool updateRowInTable(int row, const QSqlRecord &values) override
    {
        return writing([&] { return QSqlTableModel::updateRowInTable(row, values); });
    }
    bool insertRowIntoTable(const QSqlRecord &values) override
    {
        return writing([&] { return QSqlTableModel::insertRowIntoTable(values); });
    }
    bool deleteRowFromTable(int row) override
    {
        return writing([&] { return QSqlTableModel::deleteRowFromTable(row); });
    }

private:
    bool isEditableField(int column) const
    {
        return m_cells.editableFields.isEmpty()
            || m_cells.editableFields.contains(record().fieldName(column), Qt::CaseInsensitive);
    }

    bool rowIsDirty(int row) const
    {
        for (int column = 0; column < columnCount(); ++column) {
            if (isDirty(index(row, column)))
                return true;
        }
        return false;
    }

    template <typename Write> bool writing(Write &&write)
    {
        if (!m_sqlite)
            return write();
        QSqlDatabase db = database();
        {
            QSqlQuery begin(db);
            if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                setLastError(begin.lastError());
                return false;
            }
        }
        bool ok = write();
        if (ok) {
            QSqlQuery commit(db);
            ok = commit.exec(QStringLiteral("COMMIT"));
            if (!ok)
                setLastError(commit.lastError());
        }
        if (!ok)
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return ok;
    }

    QString m_statement;
    bool m_sqlite;
    LiveCells m_cells;
};

} // namespace platform
