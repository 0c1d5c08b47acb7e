// SPDX-License-Identifier: MIT
// A database file that is locked by another program or is no database at
// all, or a stored password that cannot be read: the workbench says so in
// words about the file (or the password), once per action, and neither waits
// on the lock nor reports a failed SAP logon again and again.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/Program.h"
#include "app/UnitMain.h"
#include "platform/AdoQuery.h"
#include "sap/SapLogon.h"
#include "store/LocalDatabase.h"
#include "store/PasswordProtection.h"
#include "support/FakeTransport.h"
#include "support/ModalBoxes.h"
#include "support/TestDatabase.h"

class TestUnreadableDatabase final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        // The password key lives in the user's config folder: a private one here.
        QVERIFY(m_configHome.isValid());
        qputenv("XDG_CONFIG_HOME", m_configHome.path().toLocal8Bit());
    }

    void saidOnceWhenTheFileOrTheKeyIsGone_data()
    {
        QTest::addColumn<bool>("fileDeleted"); // else the password key is gone
        QTest::newRow("database file deleted") << true;
        QTest::newRow("password key missing") << false;
    }

    // The box that says what is gone is the only one: no failed SAP logon
    // (which would send the user to the network) follows it.
    void saidOnceWhenTheFileOrTheKeyIsGone()
    {
        QFETCH(bool, fileDeleted);
        TestDatabase db;
        QVERIFY(db.isValid());
        db.addProfile(QStringLiteral("DEV"), QStringLiteral("127.0.0.1"), QStringLiteral("00"),
            QStringLiteral("001"), QStringLiteral("DEVELOPER"), store::ProtectPassword(QStringLiteral("pw")),
            true);
        if (fileDeleted)
            QVERIFY(QFile::remove(db.path()));
        ModalBoxes boxes;
        const auto workbench = app::StartWorkbench(db.folder());
        // Start-up says that the file is missing; a key is only read at a logon.
        const QStringList atStart
            = fileDeleted ? QStringList { QStringLiteral("配置文件不存在.") } : QStringList();
        QCOMPARE(boxes.texts(), atStart);
        if (!fileDeleted)
            QVERIFY(QFile::remove(store::PasswordKeyPath()));

        workbench->Edit_frcname().setText(QStringLiteral("STFC_CONNECTION"));
        QTest::mouseClick(workbench->findChild<QPushButton *>(QStringLiteral("ButtonTest")), Qt::LeftButton);
        // One box for the description: what is gone, in its own words.
        QCOMPARE(boxes.boxes.size(), atStart.size() + 1);
        const QString said = boxes.texts().last();
        QVERIFY2(!said.contains(sap::LogonFailedText()), qPrintable(said));
        QVERIFY2(fileDeleted ? said == atStart.first() : said.contains(store::PasswordKeyPath()),
            qPrintable(said));
        QVERIFY(boxes.idle());
    }

    void anUnreadablePasswordIsOneErrorBox_data()
    {
        QTest::addColumn<QString>("typed"); // into the name field
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("closing"); // the log entry the box comes before; none for a search
        QTest::newRow("describe") << "STFC_CONNECTION"
                                  << "ButtonTest"
                                  << "已连接[STFC_CONNECTION]";
        QTest::newRow("search") << "STFC*"
                                << "ButtonTest"
                                << "";
        QTest::newRow("execute") << ""
                                 << "ButtonCALL"
                                 << "结束执行[STFC_CONNECTION]";
    }

    // A protected form this user's key does not open (another user's, or
    // damaged): each action says so in the standard error box while its
    // logon would be made, and tries none, for a password that cannot be
    // read would only count as a failed logon against the user.
    void anUnreadablePasswordIsOneErrorBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QString, closing);
        TestDatabase db;
        QVERIFY(db.isValid());
        store::ProtectPassword(QStringLiteral("make the key"));
        db.addProfile(QStringLiteral("DEV"), QStringLiteral("127.0.0.1"), QStringLiteral("00"),
            QStringLiteral("001"), QStringLiteral("DEVELOPER"),
            QString::fromLatin1(QByteArray(60, '\x7f').toBase64()), true);
        FakeTransport fake;
        ModalBoxes boxes;
        const auto workbench = app::StartWorkbench(db.folder());
        QVERIFY(boxes.texts().isEmpty());
        const auto *log = workbench->findChild<QPlainTextEdit *>(QStringLiteral("Memo_log"));
        QVERIFY(log);
        QString logAtBox;
        boxes.onBox = [&](QMessageBox &) { logAtBox = log->toPlainText(); };

        workbench->Edit_frcname().setText(typed);
        if (typed.isEmpty())
            workbench->Edit_func().setText(QStringLiteral("STFC_CONNECTION")); // as after a description
        QTest::mouseClick(workbench->findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.texts().first().contains(QStringLiteral("Type the password again")),
            qPrintable(boxes.texts().first()));
        QCOMPARE(boxes.boxes.first().icon, QMessageBox::Critical);
        QVERIFY2(closing.isEmpty() || !logAtBox.contains(closing), qPrintable(logAtBox));
        if (!closing.isEmpty() && button == QLatin1String("ButtonCALL"))
            QVERIFY2(log->toPlainText().contains(closing), qPrintable(log->toPlainText()));
        QVERIFY(!fake->calls.contains(QStringLiteral("logon(0,true)")));
        QVERIFY(boxes.idle());
    }

    void saidOnceAboutTheFile_data()
    {
        QTest::addColumn<bool>("locked"); // else the file is no database
        QTest::addColumn<QString>("words");
        QTest::newRow("locked by another program")
            << true << QStringLiteral("数据库文件正被其他程序锁定,无法读取: ");
        QTest::newRow("no database") << false << QStringLiteral("数据库文件无法读取: ");
    }

    void saidOnceAboutTheFile()
    {
        QFETCH(bool, locked);
        QFETCH(QString, words);
        TestDatabase db;
        QVERIFY(db.isValid());
        // A system number that is no number: a logon that gets as far as the
        // profile fails at once, without any traffic.
        db.addProfile(QStringLiteral("DEV"), QStringLiteral("127.0.0.1"), QStringLiteral("xx"),
            QStringLiteral("001"), QStringLiteral("DEVELOPER"), QString(), true);
        if (locked) {
            QVERIFY(db.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        } else {
            QFile file(db.path());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(file.write(QByteArray(4096, 'k')) == 4096);
        }
        const QString aboutTheFile = words + QDir::toNativeSeparators(db.path());

        ModalBoxes boxes;
        const auto workbench = app::StartWorkbench(db.folder());
        // Start-up could not read the default profile, and says why.
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.texts().first().startsWith(aboutTheFile), qPrintable(boxes.texts().first()));
        QCOMPARE(boxes.boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(workbench->windowTitle(), QStringLiteral("KOVALIN"));

        // Two descriptions: each says it once, neither waits on the lock.
        auto *describe = workbench->findChild<QPushButton *>(QStringLiteral("ButtonTest"));
        QVERIFY(describe);
        workbench->Edit_frcname().setText(QStringLiteral("STFC_CONNECTION"));
        QElapsedTimer timer;
        timer.start();
        for (int round = 1; round <= 2; ++round) {
            QTest::mouseClick(describe, Qt::LeftButton);
            QCOMPARE(boxes.boxes.size(), 1 + round);
            QVERIFY2(boxes.texts().last().startsWith(aboutTheFile), qPrintable(boxes.texts().last()));
        }
        QVERIFY2(timer.elapsed() < platform::AdoQuery::DefaultBusyTimeoutMs,
            qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!boxes.texts().contains(sap::LogonFailedText()));

        if (!locked)
            return;
        // The lock is gone: the profile is read again, and the logon's own
        // failure is what the user hears of.
        QVERIFY(db.exec(QStringLiteral("ROLLBACK")));
        workbench->RefreshCaption();
        QCOMPARE(workbench->windowTitle(), QStringLiteral("Kovalin [DEV ][ 127.0.0.1 ] "));
        QTest::mouseClick(describe, Qt::LeftButton);
        QCOMPARE(boxes.texts().mid(3),
            QStringList { sap::LogonFailedText() + QStringLiteral("\n系统编号 \"xx\" 不是十进制数") });
        QVERIFY(boxes.idle());
    }

private:
    QTemporaryDir m_configHome;
};

QTEST_MAIN(TestUnreadableDatabase)
#include "tst_app_unreadabledb.moc"
