// SPDX-License-Identifier: MIT
#include "TestDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include "store/LocalDatabase.h"

// Works on a private copy of the delivered database, opened through a QSQLITE connection of its
// own. The other methods find that connection by its name, whose random part lets several
// instances live side by side. exec() runs statements and rows() fetches results, both with bound
// parameters, and addProfile() is built on the two.
TestDatabase::TestDatabase()
    : m_connectionName(QStringLiteral("testdb-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    if (!m_dir.isValid() || !QFile::copy(QStringLiteral(KOVALIN_DELIVERED_DB), path()))
        return;
    // QFile::copy takes over the source's permissions, so without this a read-only delivered file
    // would give a copy that cannot be written.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(path());
    m_valid = db.open();
}

TestDatabase::~TestDatabase()
{
    {
        // The inner block destroys this handle before removeDatabase(), which would otherwise warn
        // that the connection is still in use. The false argument avoids opening a closed
        // connection just to close it.
        auto db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString TestDatabase::path() const
{
    return m_dir.filePath(QStringLiteral("kovalindb.mdb"));
}

QString TestDatabase::connectionString() const
{
    return store::ConnectionStringFor(path());
}

bool TestDatabase::exec(const QString &statement, const QVariantList &parameters)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    if (!query.prepare(statement)) {
        qWarning("TestDatabase: %s", qPrintable(query.lastError().text()));
        return false;
    }
    // Values are bound by position, so their order must match the question marks in the statement.
    for (const auto &value : parameters)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning("TestDatabase: %s", qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

QList<QVariantList> TestDatabase::rows(const QString &statement, const QVariantList &parameters)
{
    QList<QVariantList> result;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(statement);
    for (const auto &value : parameters)
        query.addBindValue(value);
    // A failure returns the same empty list as a query that finds nothing; only the warning tells
    // them apart.
    if (!query.exec()) {
        qWarning("TestDatabase: %s", qPrintable(query.lastError().text()));
        return result;
    }
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        result << row;
    }
    return result;
}

int TestDatabase::addProfile(const QString &depict, const QString &server, const QString &systemNumber,
    const QString &client, const QString &user, const QString &storedPassword, bool isDefault,
    const QString &system)
{
    exec(QStringLiteral(
             "insert into sapconfig ([SYSTEM],[IP],[NO],[CLIENT],[USERNAME],[PASSWD],[depict],[decheck]) "
             "values (?,?,?,?,?,?,?,?)"),
        { system, server, systemNumber, client, user, storedPassword, depict,
            isDefault ? QStringLiteral("X") : QStringLiteral("") });
    const auto id = rows(QStringLiteral("select max(id) from sapconfig"));
    // An aggregate gives one row even for an empty table, so -1 means that the query itself
    // failed.
    return id.isEmpty() ? -1 : id.first().first().toInt();
}
