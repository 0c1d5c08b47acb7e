// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/DataSetError.h"

namespace platform {
class AdoQuery;
class DataSource;
}

// The functions through which the program talks to its database file. Each
// takes the calling form's query component; every value from the user or a row
// travels as a positional parameter. All begin alike: with the workbench's
// DbConnectionString empty they return their empty result at once.
namespace store {

// A read that failed on the database file itself (locked by another program,
// unreadable, no database), told in words about the file. The query functions
// raise it in place of the engine's error; a logon lets it pass, so it is said
// once, as what it is, and not as a failed SAP logon.
class DatabaseUnreadable final : public platform::DataSetError
{
public:
    using platform::DataSetError::DataSetError;
};

QString DatabaseFileName(); // "kovalindb.mdb"
// The ADO-form connection string for a database file, naming the engine used:
// "Provider=QSQLITE;Data Source=<path>;Persist Security Info=False" (on Windows
// an Access file keeps "Microsoft.Jet.OLEDB.4.0").
QString ConnectionStringFor(const QString &databasePath);

// True when the database accepted the command; every error becomes false.
// lockedBy, when given, receives a sentence naming the lock when another
// program held the file locked, and is emptied otherwise.
bool ExecSql(platform::AdoQuery &query, const QString &statement, const QVariantList &parameters = {},
    QString *lockedBy = nullptr);
// Several commands in one transaction: all are applied or none.
bool ExecSqlAll(platform::AdoQuery &query, const QList<QPair<QString, QVariantList>> &statements,
    QString *lockedBy = nullptr);
// The column's value of every row. Errors (a NULL among them) reach the caller
// as platform::DataSetError, DatabaseUnreadable for the file's own; the query
// is closed in every case.
QStringList QueryColumn(platform::AdoQuery &query, const QString &column, const QString &statement,
    const QVariantList &parameters = {});
// The first row's values in select-list order, "0" for NULL. Errors reach the caller.
QStringList QueryFirstRow(
    platform::AdoQuery &query, const QString &statement, const QVariantList &parameters = {});
// Every row's values in select-list order, NULL as the empty text. Errors
// reach the caller; the query is closed in every case.
QList<QStringList> QueryRows(
    platform::AdoQuery &query, const QString &statement, const QVariantList &parameters = {});
// Opens the statement as a live record set shown through source; grid edits
// and deletions reach the table. The query stays open until its next use.
// A live record set takes no parameters (an error).
void OpenQuery(platform::AdoQuery &query, platform::DataSource &source, const QString &statement,
    const QVariantList &parameters = {});

} // namespace store
