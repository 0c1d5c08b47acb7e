// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace platform {
class AdoQuery;
class DataSource;
}

// The functions through which the program talks to its database file. Each
// takes the calling form's query component; every value from the user or a row
// travels as a positional parameter. All begin alike: with the workbench's
// DbConnectionString empty they return their empty result at once.
namespace store {

QString DatabaseFileName();                                  // "kovalindb.mdb"
// The ADO-form connection string for a database file, naming the engine used.
QString ConnectionStringFor(const QString &databasePath);

// True when the database accepted the command; every error becomes false.
bool ExecSql(platform::AdoQuery &query, const QString &statement, const QVariantList &parameters = {});
// Several commands in one transaction: all are applied or none.
bool ExecSqlAll(platform::AdoQuery &query, const QList<QPair<QString, QVariantList>> &statements);
// The column's value of every row. Errors (a NULL among them) reach the caller.
QStringList QueryColumn(platform::AdoQuery &query, const QString &column, const QString &statement,
                        const QVariantList &parameters = {});
// The first row's values in select-list order, "0" for NULL. Errors reach the caller.
QStringList QueryFirstRow(platform::AdoQuery &query, const QString &statement,
                          const QVariantList &parameters = {});
// Opens the statement as a live record set shown through source.
void OpenQuery(platform::AdoQuery &query, platform::DataSource &source, const QString &statement,
               const QVariantList &parameters = {});

} // namespace store
