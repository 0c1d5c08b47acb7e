// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

class QSqlTableModel;

namespace platform {

// Stands for an ADO query component: its own named connection to the database
// file, an ADO-style connection string, statement text with positional
// parameters ("?"), open / close / execute, and a forward walk over the rows.
//
// Connection strings have the ADO form "Provider=...;Data Source=<path>;...".
// Provider "QSQLITE" opens an SQLite file (never creating it: a missing file is
// an error); provider "Microsoft.Jet.OLEDB.4.0" opens an Access file through
// QODBC where that driver exists. Failures throw DataSetError with the
// engine's text.
class AdoQuery final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdoQuery)

public:
    explicit AdoQuery(QObject *parent = nullptr);
    ~AdoQuery() override;

    void setConnectionString(const QString &connectionString);
    QString connectionString() const { return m_connectionString; }

    void setSql(const QString &statement);
    QString sql() const { return m_sql; }
    void setParameters(const QVariantList &values);

    void open();        // runs the statement as a query that returns rows
    void close();
    bool isOpen() const;
    void execSql();     // runs the statement as a command, in an IMMEDIATE transaction
    // Runs several commands in one IMMEDIATE transaction: all or nothing.
    void execSqlBatch(const QList<QPair<QString, QVariantList>> &statements);

    void first();
    void next();
    bool eof() const;
    int fieldCount() const;
    QVariant field(int index) const;            // null QVariant for SQL NULL
    QVariant fieldByName(const QString &name) const;

    // The live record set of OpenQuery: a table model over the statement's
    // rows whose edits and deletions reach the table. Valid while open.
    QSqlTableModel *openLive();
    QSqlTableModel *liveModel() const { return m_live.get(); }

    QString databasePath() const;   // from the connection string

private:
    class Connection;
    void ensureConnection();

    QString m_connectionString;
    QString m_sql;
    QVariantList m_params;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<QSqlQuery> m_query;
    std::unique_ptr<QSqlTableModel> m_live;
    bool m_eof = true;
};

} // namespace platform
