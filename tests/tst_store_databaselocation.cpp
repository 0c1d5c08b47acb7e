// SPDX-License-Identifier: MIT
// Which kovalindb.mdb the program uses: the one beside it in a portable
// folder, a per-user copy of the delivered template in a shared install.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "store/DatabaseLocation.h"
#include "store/LocalDatabase.h"
#include "support/TestMain.h"

namespace {

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class TestStoreDatabaseLocation final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void perUserFolderIsNamedAfterTheProgram()
    {
        QVERIFY(store::PerUserDataFolder().endsWith(QStringLiteral("/kovalin")));
        QVERIFY(QFileInfo(store::PerUserDataFolder()).isAbsolute());
    }

    // A folder the user can write keeps its own file, present or not; nothing is copied.
    void portableFolderUsesTheFileBesideIt_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("file there") << true;
        QTest::newRow("no file") << false;
    }
    void portableFolderUsesTheFileBesideIt()
    {
        QFETCH(bool, withFile);
        QTemporaryDir program;
        QTemporaryDir perUser;
        if (withFile)
            Write(program.filePath(store::DatabaseFileName()), "portable");
        const store::DatabaseChoice choice = store::ChooseDatabaseFile(program.path(), perUser.path());
        QCOMPARE(choice.path, Native(program.filePath(store::DatabaseFileName())));
        QVERIFY(!choice.perUser);
        QVERIFY(!choice.madeFromTemplate);
        QCOMPARE(QDir(perUser.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        // The writability probe leaves nothing behind.
        QCOMPARE(QDir(program.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            withFile ? QStringList { store::DatabaseFileName() } : QStringList());
    }

    // A shared install: the first start copies the template, readable by the
    // user alone; later starts use that copy as it is, whatever the template
    // became (a package installed again), and the template is never written.
    void sharedInstallCopiesTheTemplateOnce()
    {
        QTemporaryDir program;
        QTemporaryDir perUser;
        const QString folder = perUser.filePath(QStringLiteral("data/kovalin"));
        Write(program.filePath(store::SharedInstallMarker()), {});
        Write(program.filePath(store::DatabaseFileName()), "template 1");

        const store::DatabaseChoice first = store::ChooseDatabaseFile(program.path(), folder);
        QCOMPARE(first.path, Native(QDir(folder).filePath(store::DatabaseFileName())));
        QVERIFY(first.perUser);
        QVERIFY(first.madeFromTemplate);
        QCOMPARE(first.failure, QString());
        QCOMPARE(Contents(first.path), QByteArray("template 1"));
#ifndef Q_OS_WIN
        // Group and others: nothing (Qt's low byte), on the file and its folder.
        QCOMPARE(QFileInfo(first.path).permissions() & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(QFileInfo(folder).permissions() & 0x00FF, QFile::Permissions());
#endif
        // Nothing but the database is left in the folder.
        QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList { store::DatabaseFileName() });

        Write(first.path, "the user's profiles");
        Write(program.filePath(store::DatabaseFileName()), "template 2");
        const store::DatabaseChoice again = store::ChooseDatabaseFile(program.path(), folder);
        QCOMPARE(again.path, first.path);
        QVERIFY(!again.madeFromTemplate);
        QCOMPARE(Contents(again.path), QByteArray("the user's profiles"));
        QCOMPARE(Contents(program.filePath(store::DatabaseFileName())), QByteArray("template 2"));
    }

    // Without a template there is nothing to copy: the per-user file stays
    // missing (the workbench says so) and no empty database is made.
    void sharedInstallWithoutTemplateMakesNothing()
    {
        QTemporaryDir program;
        QTemporaryDir perUser;
        Write(program.filePath(store::SharedInstallMarker()), {});
        const store::DatabaseChoice choice = store::ChooseDatabaseFile(program.path(), perUser.path());
        QVERIFY(choice.perUser);
        QVERIFY(!choice.madeFromTemplate);
        QCOMPARE(choice.failure, QString());
        QVERIFY(!QFileInfo::exists(choice.path));
    }

    // A per-user folder that cannot be made is reported, with nothing half made.
    void copyThatCannotBeMadeIsReported()
    {
        QTemporaryDir program;
        QTemporaryDir perUser;
        Write(program.filePath(store::SharedInstallMarker()), {});
        Write(program.filePath(store::DatabaseFileName()), "template");
        Write(perUser.filePath(QStringLiteral("blocked")), "a file where the folder should be");
        const store::DatabaseChoice choice
            = store::ChooseDatabaseFile(program.path(), perUser.filePath(QStringLiteral("blocked/kovalin")));
        QVERIFY(choice.perUser);
        QVERIFY(!choice.madeFromTemplate);
        QVERIFY(!choice.failure.isEmpty());
        QVERIFY(!QFileInfo::exists(choice.path));
    }
};

KOVALIN_TEST_MAIN(TestStoreDatabaseLocation, QCoreApplication)
#include "tst_store_databaselocation.moc"
