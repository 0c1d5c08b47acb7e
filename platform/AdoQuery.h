// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <thread>

class QSqlDatabase;
class QSqlTableModel;

namespace platform {

class LiveRecordSet;

// Which cells of a live record set may be typed into, and their colours:
// with fields named, only those (case-insensitive) are editable; the
// backgrounds and text colours (a QColor, or none) go to editable and to
// other cells.
struct LiveCells
{
    QStringList editableFields;
    QVariant editableBackground;
    QVariant readOnlyBackground;
    QVariant editableForeground;
    QVariant readOnlyForeground;
};

// Stands for an ADO query component: its own named connection to the database
// file, an ADO-style connection string, statement text with positional
// parameters ("?"), open / close / execute, and a walk over the rows.
//
// Connection strings have the ADO form "Provider=...;Data Source=<path>;...".
// Provider "QSQLITE" opens an SQLite file (never creating it: a missing file is
// an error); provider "Microsoft.Jet.OLEDB.4.0" opens an Access file through
// QODBC on Windows, and stands for the SQLite file elsewhere. Failures throw
// DataSetError with the engine's text.
//
// A null QString parameter is bound as the empty text, an invalid QVariant as
// NULL: the program's empty fields are stored as '' and never become NULL.
class AdoQuery final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdoQuery)

public:
    static constexpr int DefaultBusyTimeoutMs = 5000;

    explicit AdoQuery(QObject *parent = nullptr);
    ~AdoQuery() override;

    // Changing the connection string closes the query and drops its connection.
    void setConnectionString(const QString &connectionString);
    QString connectionString() const { return m_connectionString; }
    // How long a statement waits for another connection's lock. After a
    // statement met a lock, the next ones do not wait until one gets through.
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return m_busyTimeoutMs; }

    void setSql(const QString &statement);
    QString sql() const { return m_sql; }
    void setParameters(const QVariantList &values);
    QVariantList parameters() const { return m_params; }

    void open(); // runs the statement as a query that returns rows; on its first row
    void close(); // closes the rows and the live record set; keeps the connection
    bool isOpen() const;
    void execSql(); // runs the statement as a command, in an IMMEDIATE transaction
    // Runs several commands in one IMMEDIATE transaction: all or nothing.
    void execSqlBatch(const QList<QPair<QString, QVariantList>> &statements);

    void first();
    void next();
    bool eof() const;
    int fieldCount() const;
    QString fieldName(int index) const;
    QVariant field(int index) const; // null QVariant for SQL NULL
    QVariant fieldByName(const QString &name) const;

    // The live record set of OpenQuery: a table model over the statement's
    // rows (the table is the one the FROM clause names) whose edits are written
    // when the current row changes or on submit, and whose removed rows are
    // deleted at once. Valid until the query is closed. Takes no parameters.
    QSqlTableModel *openLive();
    QSqlTableModel *liveModel() const;
    // For the live record sets opened from now on.
    void setLiveCells(const LiveCells &cells) { m_liveCells = cells; }

    QString databasePath() const; // from the connection string

    // The ADO form "Provider=<provider>;Data Source=<path>;Persist Security Info=False",
    // with the path quoted the ADO way when it holds a ';' or a quote.
    static QString makeConnectionString(const QString &provider, const QString &databasePath);
    // The value of one key of an ADO connection string (case-insensitive key).
    static QString connectionStringValue(const QString &connectionString, const QString &key);
    // The ODBC connection string of the Access driver for a database file,
    // the path braced (a '}' in it doubled) so that ';', '=', '{' or blanks
    // in it stay part of the path.
    static QString accessOdbcConnectionString(const QString &databasePath);

    // Loads the database driver plugin a connection string's connections use
    // (a shared library of its own, read and linked on first use) on a thread
    // of its own, so that the first statement finds it loaded. The thread
    // ends by itself; the returned object waits for it when destroyed. Does
    // nothing for a provider no connection could use.
    static std::jthread preloadDriver(const QString &connectionString);

private:
    class Connection;
    QSqlDatabase database();
    void openRows();
    void runBatch(const QList<QPair<QString, QVariantList>> &statements);
    QSqlTableModel *openLiveModel();
    // Runs a statement's work, noting whether the file was found locked.
    template <typename Body> auto watchingLocks(Body &&body);
    void bindParameters(QSqlQuery &query, const QVariantList &values) const;
    void checkCurrentRow(const char *operation) const;

    QString m_connectionString;
    QString m_sql;
    QVariantList m_params;
    int m_busyTimeoutMs = DefaultBusyTimeoutMs;
    bool m_foundLocked = false; // the last statement met another program's lock
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<QSqlQuery> m_query;
    std::unique_ptr<LiveRecordSet> m_live;
    LiveCells m_liveCells;
    bool m_eof = true;
};

} // namespace platform
