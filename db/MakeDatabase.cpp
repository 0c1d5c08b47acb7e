// SPDX-License-Identifier: MIT
// Makes the delivered database file from the schema where the build has no
// sqlite3 program (Windows): kovalin-makedb <schema.sql> <database file>.
// Each statement of the schema runs in turn through Qt's SQLite driver; the
// first one that fails ends the program with its error and no file.
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

// The schema's statements, its "--" comment lines left out.
QStringList statementsOf(const QString &schema)
{
    QString text;
    for (const QString &line : schema.split(u'\n')) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            text += line + u'\n';
    }
    QStringList statements;
    for (const QString &statement : text.split(u';')) {
        if (!statement.trimmed().isEmpty())
            statements << statement.trimmed();
    }
    return statements;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "kovalin-makedb: %s\n", qPrintable(message));
    return 1;
}

int makeDatabase(const QString &schemaPath, const QString &databasePath)
{
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(schemaPath + QLatin1String(": ") + schema.errorString());
    QFile::remove(databasePath);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(databasePath);
    if (!db.open())
        return fail(databasePath + QLatin1String(": ") + db.lastError().text());
    for (const QString &statement : statementsOf(QString::fromUtf8(schema.readAll()))) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            const QString error = query.lastError().text();
            query = QSqlQuery();
            db.close();
            QFile::remove(databasePath);
            return fail(error + QLatin1String(": ") + statement);
        }
    }
    db.close();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return fail(QStringLiteral("usage: kovalin-makedb <schema.sql> <database file>"));
    int code = makeDatabase(arguments.at(1), arguments.at(2));
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    return code;
}
