// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <vector>

#include "CellStore.h"

namespace platform {

// One field definition: a text field whose size counts GBK bytes.
struct FieldDef
{
    QString name;
    int size = 0; // bytes
    int displayWidth = 0; // characters; 0 = not declared
};

// An in-memory table of text fields with a current-row cursor, modelled on a
// client dataset: named, ordered, byte-sized text fields; closed or open;
// append / insert / edit / post / cancel; first / next / prior / last / eof.
// Values are stored cut to the field's size and without trailing blanks. An
// empty value is a null value.
//
// States: Inactive (closed), Browse, Edit (the current row is being changed),
// Insert (the current row is new). Moving the cursor, appending or inserting
// while in Edit or Insert first posts the row, or cancels it when nothing was
// assigned to it (an untouched new row disappears).
//
// As a Qt model each field is a column (header = field name; the columns exist
// while the dataset is closed too, it then has no rows) and each row a record.
// Edits through the model (setData, as the grid makes them) put the row into
// Edit and are fitted to the field size like any other write; submit() posts.
//
// Errors of the engine itself throw DataSetError: creating without fields, with
// an invalid size or with a duplicate field name (case-insensitive), creating
// or redefining an open dataset, reading or moving a closed one, setting a
// field outside Edit/Insert, an unknown field name or position.
//
// Growth: append is amortised O(1) and announces its row with one
// beginInsertRows/endInsertRows pair. A long series of appends (a read-back of
// many rows) should run inside beginBulkAppend()/endBulkAppend() (or a
// BulkAppend guard): the rows are then announced to views with a single insert
// notification at the end; until then the model's rowCount() does not count
// them, while recordCount() and the cursor do.
class ClientDataSet final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClientDataSet)

public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    explicit ClientDataSet(QObject *parent = nullptr);
    ~ClientDataSet() override;

    // Field definitions (kept while the dataset is closed and reopened).
    // Changing them while the dataset is open throws.
    void setFieldDefs(const QList<FieldDef> &defs);
    void clearFieldDefs();
    const QList<FieldDef> &fieldDefs() const { return m_defs; }

    // Creates the dataset empty from its field definitions and opens it.
    // Throws when it is open already, has no field definitions, a size below 1,
    // an empty name, or two fields share a name (case-insensitively).
    void createDataSet();
    void close(); // drops all rows; the definitions stay
    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool modified() const { return m_modified; }
    void emptyDataSet(); // removes all rows, stays open; throws when closed

    int fieldCount() const { return int(m_defs.size()); }
    int fieldIndex(const QString &name) const; // -1 when unknown; case-insensitive
    int fieldSize(int index) const; // bytes; throws on a bad position
    int recordCount() const; // throws when closed

    // Cursor (all throw when closed). first() on an empty dataset leaves eof()
    // true. As with the client dataset it stands for, last() sets eof() and
    // next() on the last row sets eof() without moving; deleting the last row
    // sets eof() too, so "while (!eof()) delete or next" ends.
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    int recNo() const { return m_current; } // 0-based; -1 when closed or empty
    void moveTo(int row); // throws when row is out of range

    void append(); // new empty row at the end, current, state Insert
    void insert(); // new empty row before the current one, current, state Insert
    void edit(); // current row, state Edit; throws on an empty dataset
    void post(); // back to Browse (no effect in Browse)
    void cancel(); // Insert: the new row goes; Edit: the row's values return
    void deleteCurrent(); // throws when closed or empty

    // Appends a whole row at once, current and already posted (state Browse):
    // values[f] goes into field f, fitted as setFieldValue fits it, and the
    // fields past the values stay empty. A pending row is posted or cancelled
    // first. The quick way to fill a dataset from a read-back; throws when
    // closed or for more values than fields, and then appends nothing.
    void appendRecord(std::span<const QAnyStringView> values);

    // Values of the current row. Setting needs state Edit or Insert (throws
    // otherwise) and fits the value to the field's size.
    QString fieldValue(int index) const;
    QString fieldByName(const QString &name) const;
    bool isNull(int index) const { return fieldValue(index).isEmpty(); }
    void setFieldValue(int index, const QString &value);
    void setFieldByName(const QString &name, const QString &value);

    // Whole-table access, for readers and tests (throws when closed or out of range).
    QString value(int row, int field) const;
    // The same text without a copy, valid until the dataset changes.
    QAnyStringView valueView(int row, int field) const;
    QStringList fieldNames() const;

    // Replaces every row by those of rows, taken over as they are stored (its
    // fields, which it must have at least as many of as the dataset, past the
    // dataset's own dropped), each value fitted as setFieldValue fits it: the
    // quick way to fill a dataset from a read-back. The last row becomes
    // current, in Browse; one insert notification for them all.
    void takeRows(CellStore &&rows);
    // The rows as they are stored, valid until the dataset changes.
    const CellStore &rows() const { return m_store; }

    // Room for rows rows in all, so that a long series of appends (a read-back
    // of a known number of rows) does not regrow the row store on the way.
    void reserve(int rows);
    // The bytes the rows' store holds on to, for bounds on memory.
    qsizetype heldBytes() const { return m_store.heldBytes(); }

    // One insert notification for a series of appends (nestable).
    void beginBulkAppend();
    void endBulkAppend();
    class BulkAppend final
    {
    public:
        explicit BulkAppend(ClientDataSet &dataset)
            : m_dataset(dataset)
        {
            m_dataset.beginBulkAppend();
        }
        ~BulkAppend() { m_dataset.endBulkAppend(); }
        BulkAppend(const BulkAppend &) = delete;
        BulkAppend &operator=(const BulkAppend &) = delete;

    private:
        ClientDataSet &m_dataset;
    };

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Cells the model does not let a view edit (no ItemIsEditable, setData
    // refused): the lock answers for a row and a field with the cell's value.
    // Programmatic writes (setFieldValue) are not affected.
    using CellLock = std::function<bool(int row, int field, const QString &value)>;
    void setCellLock(CellLock lock) { m_cellLock = std::move(lock); }
    // The rule the values of a cell must meet where they are sent: the check
    // answers for a row and a field with why the value cannot be taken (empty
    // when it can). The dataset still holds such a value as it was written
    // (an edit through the model even past the field's size: cut, it could
    // pass the check and be sent changed);
    // a view shows the answer as the cell's tool tip, and an edit through the
    // model that leaves a refused value announces it (cellRefused).
    using CellCheck = std::function<QString(int row, int field, const QString &value)>;
    void setCellCheck(CellCheck check) { m_cellCheck = std::move(check); }
    bool hasCellCheck() const { return bool(m_cellCheck); }
    // Why value cannot stand in (row, field); empty without a check.
    QString cellProblem(int row, int field, const QString &value) const;
    // The first refused value of the rows, in row and field order: where it
    // stands and why; row -1 when every value is taken.
    struct CellRefusal
    {
        int row = -1;
        int field = -1;
        QString problem;
    };
    CellRefusal firstRefusedCell() const;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    bool submit() override;

Q_SIGNALS:
    void activeChanged(bool active);
    void currentRowChanged(int row);
    void stateChanged(platform::ClientDataSet::State state);
    // An edit through the model left a value the cell check refuses.
    void cellRefused(int row, int field, const QString &problem);

private:
    [[noreturn]] void fail(const QString &text) const;
    void requireActive() const;
    void requireInactive() const;
    void requireWritable() const;
    void requireField(int index) const;
    int fieldByNameIndex(const QString &name) const;

    void checkBrowseMode(); // post or cancel a pending row
    void setState(State state);
    void setCurrent(int row);
    void announcePendingRows();
    void insertEmptyRows(int row, int count);
    void eraseRows(int row, int count);
    void dropAllRows();
    QAnyStringView cellText(int row, int field) const;
    void writeCell(int row, int field, QAnyStringView value);
    void fitCells(int fromRow);
    bool rowFits(int row) const;
    void fitRow(int row);
    // An edit through the model whose text is longer than the field and
    // refused by the cell check is kept whole, as it was typed.
    bool keepsWhole(int field, const QString &text) const;
    void setWholeFieldValue(int index, const QString &value);
    void compactIfWasteful();

    bool locked(const QModelIndex &index) const;

    CellLock m_cellLock;
    CellCheck m_cellCheck;
    QList<FieldDef> m_defs;
    CellStore m_store; // the values of every row
    std::vector<CellStore::Cell> m_editBackup; // the current row's cells before edit()
    int m_rows = 0;
    int m_announcedRows = 0; // rows the model has reported to views
    int m_bulkDepth = 0;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_modified = false;
    State m_state = State::Inactive;
};

} // namespace platform
