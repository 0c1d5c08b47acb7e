// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

// A private copy of the delivered kovalindb.mdb in a temporary folder, with a
// direct SQLite connection of its own for arranging and checking rows.
class TestDatabase final
{
public:
    TestDatabase(); // copies the delivered file
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool isValid() const { return m_valid; }
    QString folder() const { return m_dir.path(); }
    QString path() const; // <folder>/kovalindb.mdb
    QString connectionString() const; // the ADO form the program uses

    // Runs a statement with positional parameters on the file; fails the
    // current test (QVERIFY-style message through qFatal-free reporting) on error.
    bool exec(const QString &statement, const QVariantList &parameters = {});
    // The rows of a query, each as a list of values (null -> invalid QVariant).
    QList<QVariantList> rows(const QString &statement, const QVariantList &parameters = {});

    // Adds a profile row; the password is stored exactly as given.
    int addProfile(const QString &depict, const QString &server, const QString &systemNumber,
        const QString &client, const QString &user, const QString &storedPassword, bool isDefault,
        const QString &system = QStringLiteral("NPL"));

private:
    QTemporaryDir m_dir;
    QString m_connectionName;
    bool m_valid = false;
};
