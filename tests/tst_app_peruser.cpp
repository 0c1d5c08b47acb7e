// SPDX-License-Identifier: MIT
// A user's profiles, favourites and test data sets in a shared install: the
// workbench started from a folder the user cannot write to (or one marked as a
// shared install) keeps them in the user's own copy of the delivered database,
// and the installed file stays as delivered.
//
// Alone, the program makes such an install in a temporary folder. The package
// check (packaging/check-per-user) runs it as two ordinary users against a
// package installed in a scratch root, one step at a time:
//   KOVALIN_PER_USER_PROGRAM  the installed program folder (lib/kovalin)
//   KOVALIN_PER_USER_STEP     "save" (write this user's data) or "check" (read it back)
//   KOVALIN_PER_USER_NAME     what tells this user's data from another's
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/UnitMain.h"
#include "platform/AdoQuery.h"
#include "store/DatabaseLocation.h"
#include "store/LocalDatabase.h"
#include "store/PasswordProtection.h"
#include "store/Profiles.h"
#include "store/TestDataSets.h"
#include "support/ScriptedNotices.h"
#include "support/TestMain.h"

namespace {

QByteArray Digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// What one user keeps: a default profile, a favourite and its test data set.
struct UserData
{
    QString name;
    QString profile() const { return QStringLiteral("配置 ") + name; }
    QString function() const { return QStringLiteral("Z_") + name.toUpper(); }
    QString description() const { return QStringLiteral("收藏 ") + name; }
    QList<store::TestDataEntry> entries() const
    {
        return { { QStringLiteral("REQUTEXT"), QStringLiteral("值 ") + name, QStringLiteral("SYST-VERSION") },
            { QStringLiteral("IMPORTSTRUCT-RFCINT4"), QStringLiteral("42"), QStringLiteral("RFCTEST") } };
    }
};

void SaveUserData(TFormMain &workbench, const UserData &user)
{
    auto &query = workbench.ADOQuery_tmp();
    QVERIFY(store::WriteProfile(query,
        { QStringLiteral("NPL"), QStringLiteral("host-") + user.name, QStringLiteral("00"),
            QStringLiteral("001"), user.name.toUpper(),
            store::ProtectPassword(QStringLiteral("Geheim-") + user.name), user.profile(), true }));
    QVERIFY(store::ExecSql(query, QStringLiteral("insert into FUNCLIST ([FUNCNAME],[FUNCINFO]) values (?,?)"),
        { user.function(), user.description() }));
    QVERIFY(store::SaveTestData(query, user.function(), user.description(), user.entries()));
    workbench.RefreshCaption();
}

void CheckUserData(TFormMain &workbench, const UserData &user)
{
    auto &query = workbench.ADOQuery_tmp();
    QCOMPARE(workbench.CurrentProfile(), user.profile());
    QCOMPARE(store::ProfileDescriptions(query), QStringList { user.profile() });
    const auto profile = store::ReadProfile(query, user.profile());
    QVERIFY(profile);
    QCOMPARE(store::UnprotectPassword(profile->password), QStringLiteral("Geheim-") + user.name);
    QCOMPARE(store::QueryColumn(
                 query, QStringLiteral("FUNCNAME"), QStringLiteral("SELECT [FUNCNAME] FROM FUNCLIST")),
        QStringList { user.function() });
    QCOMPARE(store::LoadTestData(query, user.function()), std::optional(user.entries()));
}

} // namespace

class TestAppPerUser final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_program = qEnvironmentVariable("KOVALIN_PER_USER_PROGRAM");
        m_step = qEnvironmentVariable("KOVALIN_PER_USER_STEP");
        m_user.name = qEnvironmentVariable("KOVALIN_PER_USER_NAME", QStringLiteral("alone"));
        if (m_program.isEmpty()) {
            // A shared install of its own: the delivered file and the mark.
            m_install = std::make_unique<QTemporaryDir>();
            m_program = m_install->path();
            QVERIFY(QFile::copy(
                QStringLiteral(KOVALIN_DELIVERED_DB), QDir(m_program).filePath(store::DatabaseFileName())));
            QFile mark(QDir(m_program).filePath(store::SharedInstallMarker()));
            QVERIFY(mark.open(QIODevice::WriteOnly));
        }
    }

    void dataLivesInTheUsersOwnCopy()
    {
        const QString installed = QDir(m_program).filePath(store::DatabaseFileName());
        const QByteArray delivered = Digest(installed);
        QVERIFY2(!delivered.isEmpty(), qPrintable(installed));
        const QString own = QDir::toNativeSeparators(
            QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                .filePath(QStringLiteral("kovalin/kovalindb.mdb")));

        ScriptedNotices boxes;
        if (m_step != QStringLiteral("check")) {
            QVERIFY2(!QFileInfo::exists(own), "the user's copy is there before the first start");
            auto workbench = std::make_unique<TFormMain>(m_program);
            QCOMPARE(workbench->DatabaseFile().path, own);
            QVERIFY(workbench->DatabaseFile().perUser);
            QVERIFY(workbench->DatabaseFile().madeFromTemplate);
            QCOMPARE(workbench->DbConnectionString(), store::ConnectionStringFor(own));
            SaveUserData(*workbench, m_user);
        }
        if (m_step != QStringLiteral("save")) {
            // A later start uses the same copy as it is.
            auto workbench = std::make_unique<TFormMain>(m_program);
            QCOMPARE(workbench->DatabaseFile().path, own);
            QVERIFY(!workbench->DatabaseFile().madeFromTemplate);
            CheckUserData(*workbench, m_user);
        }
        QCOMPARE(boxes.notices, QStringList());
        QCOMPARE(boxes.errors, QStringList());
        // The installed file is as delivered, whatever the user saved.
        QCOMPARE(Digest(installed), delivered);
    }

    // A shared install without the template, or a user whose data folder
    // cannot be made: one notice, no database, the no-default caption.
    void missingCopyIsReported_data()
    {
        QTest::addColumn<bool>("withTemplate");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no template") << false << QStringLiteral("配置文件不存在.");
        QTest::newRow("data folder blocked") << true << QStringLiteral("配置文件无法创建: ");
    }
    void missingCopyIsReported()
    {
        if (!m_install)
            QSKIP("only in an install of its own");
        QFETCH(bool, withTemplate);
        QFETCH(QString, notice);
        QTemporaryDir install;
        QFile(QDir(install.path()).filePath(store::SharedInstallMarker())).open(QIODevice::WriteOnly);
        if (withTemplate)
            QVERIFY(QFile::copy(QStringLiteral(KOVALIN_DELIVERED_DB),
                QDir(install.path()).filePath(store::DatabaseFileName())));
        // This program's own home: what the first test saved goes. Then, a file
        // where the user's data folder would go.
        const QString folder = store::PerUserDataFolder();
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        QFile blocker(folder);
        if (withTemplate)
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        ScriptedNotices boxes;
        TFormMain workbench(install.path());
        blocker.remove();
        QCOMPARE(boxes.notices.size(), 1);
        QVERIFY2(boxes.notices.first().startsWith(notice), qPrintable(boxes.notices.first()));
        QCOMPARE(workbench.DbConnectionString(), QString());
        QCOMPARE(workbench.windowTitle(), QStringLiteral("Kovalin [ 尚未配置默认服务器 ]"));
        QVERIFY(!QFileInfo::exists(workbench.DatabaseFile().path));
    }

private:
    std::unique_ptr<QTemporaryDir> m_install;
    QString m_program;
    QString m_step;
    UserData m_user;
};

KOVALIN_TEST_MAIN(TestAppPerUser)
#include "tst_app_peruser.moc"
