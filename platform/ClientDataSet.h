// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// One field definition: a text field whose size counts GBK bytes.
struct FieldDef
{
    QString name;
    int size = 0;            // bytes
    int displayWidth = 0;    // characters; 0 = not declared
};

// An in-memory table of text fields with a current-row cursor, modelled on a
// client dataset: named, ordered, byte-sized text fields; closed or open;
// append / edit / post; first / next / eof. Values are stored cut to the
// field's size and without trailing blanks. An empty value is a null value.
//
// As a Qt model each field is a column (header = field name) and each row a
// record; edits through the model are fitted to the field size like any other
// write. Errors of the engine itself (creating without fields, creating an open
// dataset, a duplicate field name, writing while closed) throw DataSetError.
class ClientDataSet final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClientDataSet)

public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit ClientDataSet(QObject *parent = nullptr);
    ~ClientDataSet() override;

    // Field definitions (kept while the dataset is closed and reopened).
    void setFieldDefs(const QList<FieldDef> &defs);
    void clearFieldDefs();
    const QList<FieldDef> &fieldDefs() const { return m_defs; }

    // Creates the dataset empty from its field definitions and opens it.
    // Throws when it is open already, has no field definitions or two fields
    // share a name (case-insensitively).
    void createDataSet();
    void close();                       // drops all rows; the definitions stay
    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    void emptyDataSet();                // removes all rows, stays open

    int fieldCount() const { return int(m_defs.size()); }
    int fieldIndex(const QString &name) const;   // -1 when unknown; case-insensitive
    int recordCount() const;                      // throws when closed

    // Cursor. first() on an empty dataset leaves eof() true.
    void first();
    void next();
    void last();
    bool eof() const;
    bool bof() const;
    int recNo() const { return m_current; }     // 0-based; -1 when empty
    void moveTo(int row);

    void append();      // new empty row at the end, current, state Insert
    void edit();        // current row, state Edit
    void post();        // back to Browse
    void deleteCurrent();

    // Values of the current row. Setting needs state Edit or Insert (throws
    // otherwise) and fits the value to the field's size.
    QString fieldValue(int index) const;
    QString fieldByName(const QString &name) const;
    bool isNull(int index) const { return fieldValue(index).isEmpty(); }
    void setFieldValue(int index, const QString &value);
    void setFieldByName(const QString &name, const QString &value);

    // Whole-table access, for readers and tests.
    QString value(int row, int field) const;
    QStringList fieldNames() const;

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

Q_SIGNALS:
    void activeChanged(bool active);
    void currentRowChanged(int row);

private:
    void requireActive(const char *what) const;
    void requireWritable(const char *what) const;

    QList<FieldDef> m_defs;
    QList<QStringList> m_rows;
    int m_current = -1;
    bool m_eof = true;
    State m_state = State::Inactive;
};

} // namespace platform
