// SPDX-License-Identifier: MIT
// Saving in the profile dialog: the default mark and the workbench caption,
// failed writes that must lose nothing, values stored literally, passwords
// stored protected, and the odd cases of the row key and the mode.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "platform/AdoQuery.h"
#include "store/LocalDatabase.h"
#include "support/TestMain.h"
#include "tst_dialogs_configfixture.h"

namespace {

// Works the profile dialog through its controls and compares the rows in a private database file
// with the notices shown and the state the dialog is left in. init() gives each test, and each
// data row, a new fixture, and cleanup() takes it away, so recorded notices, sleeps and rows don't
// carry over. A test adds its rows, sets the current profile and arranges any fault before
// activate(), because activation is when the dialog reads the list; after that it clicks, types
// and saves. The helpers here serve the tests on read-only files and on passwords in log output.
QStringList capturedMessages;

// Qt takes a plain function as message handler, so it can't reach a test's locals and writes to
// the list above instead. It doesn't pass the message on, so nothing is printed while it is
// installed.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedMessages << message;
}

// File modes do not stop root; the immutable attribute does, where the file
// system has it. On Windows the read-only attribute stops everyone.
bool runsAsRoot()
{
#ifdef Q_OS_UNIX
    return ::geteuid() == 0;
#else
    return false;
#endif
}

bool makeReadOnly(const QString &path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (!runsAsRoot())
        return true;
    return QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("+i"), path }) == 0;
}

void makeWritable(const QString &path)
{
    if (runsAsRoot())
        QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), path });
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

class TestConfigSave final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // --- the default profile ---
    void firstProfileBecomesTheDefault();
    void tickingAnotherProfileMovesTheMark_data();
    void tickingAnotherProfileMovesTheMark();
    void untickingTheDefaultLeavesNone();
    void theWaitKeepsTheWindowPainted();

    // --- failed writes ---
    void failedWriteLosesNothing_data();
    void failedWriteLosesNothing();
    void failedDeleteLosesNothing();
    void focusBackFromABoxRereadsNothing();
    void withoutDatabase_data();
    void withoutDatabase();
    void vanishedDatabaseFile();

    // --- row key and mode ---
    void changeNeedsANumericId_data();
    void changeNeedsANumericId();
    void saveAfterReactivationWritesWhatWasTyped();

    // --- values and passwords ---
    void valuesAreStoredLiterally_data();
    void valuesAreStoredLiterally();
    void passwordIsNeverStoredOrShownInClear();
    void clearStoredPasswordIsShownAndProtectedOnSave();

private:
    // Lives as long as the test object, so the path put into the environment stays valid for all
    // tests; the folder is deleted with it.
    QTemporaryDir m_configHome;
    std::unique_ptr<ConfigFixture> f;
    // The file a test has made read-only, or empty. It is a member because a failed check returns
    // from the test at once, and cleanup() must still be able to undo the change.
    QString m_readOnlyPath;
};

void TestConfigSave::initTestCase()
{
    QVERIFY(m_configHome.isValid());
    // On Unix, Qt derives the user's configuration folder from this variable. Setting it before
    // the first fixture is built keeps settings read or written that way inside the temporary
    // folder.
    qputenv("XDG_CONFIG_HOME", m_configHome.path().toLocal8Bit());
}

void TestConfigSave::init()
{
    f = std::make_unique<ConfigFixture>();
    // A failure here marks the test as failed and keeps its body from running, so the tests can
    // take an open database for granted.
    QVERIFY(f->db.isValid());
    // A busy file answers quickly here, so tests of a locked file stay short.
    f->child<platform::AdoQuery>("ADOQuery_cfg")->setBusyTimeout(50);
}

void TestConfigSave::cleanup()
{
    // exchange() empties the member in the same step, so the next cleanup() leaves the file alone.
    // This comes before the fixture goes, because an immutable file can't be deleted.
    if (!m_readOnlyPath.isEmpty())
        makeWritable(std::exchange(m_readOnlyPath, QString()));
    // The fixture must be gone before init() makes another. If init() overwrote it, the new one
    // would be built first, and the old one's destructor would then put the earlier sleeper back
    // in place of the new one's.
    f.reset();
}

// --- the default profile -----------------------------------------------------

void TestConfigSave::firstProfileBecomesTheDefault()
{
    // Starts as true so that the check at the end also fails when no notice came at all.
    bool cursorAtNotice = true;
    f->notices.onNotice
        = [&](const QString &) { cursorAtNotice = QGuiApplication::overrideCursor() != nullptr; };
    QVERIFY(f->activate());
    QVERIFY(f->click("Button_add"));
    QVERIFY(f->type("Edit_depict", QStringLiteral("DEV")));
    QVERIFY(f->type("Edit_app", QStringLiteral("dev.example.com")));
    QVERIFY(f->tick(true));
    QVERIFY(f->click("Button_save"));

    QCOMPARE(f->notices.notices, QStringList { "参数添加成功." });
    QCOMPARE(f->defaults(), QStringList { "DEV" });
    // The wait comes first, with the wait cursor showing; then the workbench
    // re-reads the default, which is in the file by then.
    QCOMPARE(f->sleeps, QList<int> { 6000 });
    QCOMPARE(f->events, (QStringList { "sleep", "refresh" }));
    QVERIFY(f->cursorWhileSleeping);
    QCOMPARE(f->workbench.refreshCaptionCalls, 1);
    // This list was read inside the refresh callback. A query made now couldn't tell whether the
    // mark was written before the caption was re-read or after it.
    QCOMPARE(f->defaultsAtRefresh, QStringList { "DEV" });
    // The cursor is back before the notice.
    QVERIFY(!cursorAtNotice);
    QVERIFY(!QGuiApplication::overrideCursor());
    // An empty mode means the dialog is neither adding ("A") nor changing ("E").
    QCOMPARE(f->form->EditMode(), QString());
}

// The real wait after saving the default: the dialog is painted while it
// runs, and the caption is re-read after it.
void TestConfigSave::theWaitKeepsTheWindowPainted()
{
    struct PaintCounter final : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    const platform::SleeperFunction recording = f->session().setSleeper({});
    QVERIFY(f->activate());
    QVERIFY(f->click("Button_add"));
    QVERIFY(f->type("Edit_depict", QStringLiteral("DEV")));
    QVERIFY(f->tick(true));
    f->form->installEventFilter(&counter);
    int paintsBeforeRefresh = -1;
    int paintsAtTimer = -1;
    f->workbench.onRefreshCaption = [&] { paintsBeforeRefresh = counter.paints; };
    // Something on screen changes a moment into the wait.
    QTimer::singleShot(300, f->form.get(), [&] {
        paintsAtTimer = counter.paints;
        f->form->update();
    });
    QVERIFY(f->click("Button_save"));
    f->session().setSleeper(recording);

    QCOMPARE(f->notices.notices, QStringList { "参数添加成功." });
    QVERIFY(paintsAtTimer >= 0);
    QVERIFY2(paintsBeforeRefresh > paintsAtTimer,
        qPrintable(QStringLiteral("%1 paints at the timer, %2 at the refresh")
                       .arg(paintsAtTimer)
                       .arg(paintsBeforeRefresh)));
    QCOMPARE(f->workbench.refreshCaptionCalls, 1);
}

void TestConfigSave::tickingAnotherProfileMovesTheMark_data()
{
    QTest::addColumn<bool>("adding");
    QTest::newRow("change") << false;
    QTest::newRow("add") << true;
}

// Marking one profile has to unmark all others, not just the current one. DEV and OLD start with
// the mark: changing QAS must leave QAS alone marked, and adding NEW must leave NEW alone marked.
void TestConfigSave::tickingAnotherProfileMovesTheMark()
{
    QFETCH(bool, adding);
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->addProfile(QStringLiteral("QAS"), QStringLiteral("Other2"), false);
    // Two marked rows, as a file edited by hand may have them.
    f->addProfile(QStringLiteral("OLD"), QStringLiteral("Other3"), true);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());
    if (adding) {
        QVERIFY(f->click("Button_add"));
        QVERIFY(f->type("Edit_depict", QStringLiteral("NEW")));
    } else {
        // Entry 1 is QAS, the second row added and the one without a mark.
        QVERIFY(f->clickEntry(1));
        QVERIFY(f->click("Button_edit"));
    }
    QVERIFY(f->tick(true));
    QVERIFY(f->click("Button_save"));

    const QString marked = adding ? QStringLiteral("NEW") : QStringLiteral("QAS");
    QCOMPARE(f->notices.notices, QStringList { adding ? "参数添加成功." : "参数修改成功." });
    QCOMPARE(f->defaults(), QStringList { marked });
    QCOMPARE(f->defaultsAtRefresh, QStringList { marked });
    QCOMPARE(f->events, (QStringList { "sleep", "refresh" }));
    // The rows that lost the mark carry the empty text, not NULL.
    const auto unmarked
        = f->db.rows(QStringLiteral("select decheck from sapconfig where depict in ('DEV', 'OLD')"));
    // Without this count the loop below would also pass on an empty result.
    QCOMPARE(unmarked.size(), 2);
    for (const auto &row : unmarked)
        QVERIFY(!row.value(0).isNull() && row.value(0).toString().isEmpty());
}

void TestConfigSave::untickingTheDefaultLeavesNone()
{
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());
    // No click on the list is needed: activation has already selected DEV, the workbench's current
    // profile.
    QVERIFY(f->click("Button_edit"));
    QVERIFY(f->tick(false));
    QVERIFY(f->click("Button_save"));
    QCOMPARE(f->notices.notices, QStringList { "参数修改成功." });
    QVERIFY(f->defaults().isEmpty());
    // No wait, but the caption is re-read at once and finds no default.
    QVERIFY(f->sleeps.isEmpty());
    QCOMPARE(f->events, QStringList { "refresh" });
    QVERIFY(f->defaultsAtRefresh.isEmpty());
    QVERIFY(!f->defaultBox()->isChecked());
}

// --- failed writes -----------------------------------------------------------

void TestConfigSave::failedWriteLosesNothing_data()
{
    QTest::addColumn<bool>("adding");
    // "trigger" makes SQLite refuse a row described as BAD, "locked" lets the fixture's connection
    // hold the write lock during the save, and "read-only" takes write access to the file away.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("ticked");
    // A ticked save has to take the mark off DEV as well as write its own row. The ticked cases
    // therefore show whether a failure can leave the marks half moved.
    QTest::newRow("add refused, ticked") << true << QStringLiteral("trigger") << true;
    QTest::newRow("add refused") << true << QStringLiteral("trigger") << false;
    QTest::newRow("change refused, ticked") << false << QStringLiteral("trigger") << true;
    QTest::newRow("add, file locked, ticked") << true << QStringLiteral("locked") << true;
    QTest::newRow("change, file locked, ticked") << false << QStringLiteral("locked") << true;
    QTest::newRow("change, file locked") << false << QStringLiteral("locked") << false;
    QTest::newRow("add, file read-only, ticked") << true << QStringLiteral("read-only") << true;
    QTest::newRow("change, file read-only") << false << QStringLiteral("read-only") << false;
}

void TestConfigSave::failedWriteLosesNothing()
{
    QFETCH(bool, adding);
    QFETCH(QString, fault);
    QFETCH(bool, ticked);
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->addProfile(QStringLiteral("QAS"), QStringLiteral("Other2"), false);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    if (fault == QLatin1String("trigger")) {
        QVERIFY(f->db.exec(
            QStringLiteral("create trigger refuse_insert before insert on sapconfig when new.depict = 'BAD' "
                           "begin select raise(abort, 'refused'); end")));
        QVERIFY(f->db.exec(
            QStringLiteral("create trigger refuse_update before update on sapconfig when new.depict = 'BAD' "
                           "begin select raise(abort, 'refused'); end")));
    } else if (fault == QLatin1String("read-only")) {
        if (!makeReadOnly(f->db.path()))
            QSKIP("This file system cannot make the file read-only for this user");
        m_readOnlyPath = f->db.path();
    }
    QVERIFY(f->activate());
    QCOMPARE(f->entries(), (QStringList { "DEV", "QAS" }));

    if (adding) {
        QVERIFY(f->click("Button_add"));
    } else {
        QVERIFY(f->clickEntry(1));
        QVERIFY(f->click("Button_edit"));
    }
    QVERIFY(f->type("Edit_depict", QStringLiteral("BAD")));
    QVERIFY(f->type("Edit_pwd", QStringLiteral("NewSecret")));
    QVERIFY(f->tick(ticked));
    if (fault == QLatin1String("locked"))
        QVERIFY(f->db.exec(QStringLiteral("BEGIN IMMEDIATE")));
    const auto rowsBefore = f->profiles();

    QVERIFY(f->click("Button_save"));
    if (fault == QLatin1String("locked"))
        QVERIFY(f->db.exec(QStringLiteral("ROLLBACK")));

    const QString mode = adding ? QStringLiteral("A") : QStringLiteral("E");
    // The fixed text; below it, where another program holds the file locked, the lock.
    const QString failed = adding ? QStringLiteral("参数添加失败.") : QStringLiteral("参数修改失败.");
    const QString lock
        = QStringLiteral("\n数据库文件正被其他程序锁定,无法写入: ") + QDir::toNativeSeparators(f->db.path());
    QCOMPARE(f->notices.notices, QStringList { fault == QLatin1String("locked") ? failed + lock : failed });
    QVERIFY(f->notices.errors.isEmpty());
    QCOMPARE(f->profiles(), rowsBefore);
    QCOMPARE(f->defaults(), QStringList { "DEV" });
    QVERIFY(f->sleeps.isEmpty());
    QCOMPARE(f->workbench.refreshCaptionCalls, 0);
    QVERIFY(!QGuiApplication::overrideCursor());
    // The dialog stays as it was, so the user can correct and save again.
    QCOMPARE(f->form->EditMode(), mode);
    QVERIFY(f->child("Button_save")->isVisible());
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("BAD"));
    QCOMPARE(f->entries(), (QStringList { "DEV", "QAS" }));

    if (fault == QLatin1String("read-only"))
        return; // its connection stays read-only
    if (fault == QLatin1String("trigger"))
        QVERIFY(f->db.exec(QStringLiteral("drop trigger refuse_insert"))
            && f->db.exec(QStringLiteral("drop trigger refuse_update")));
    f->notices.clear();
    QVERIFY(f->click("Button_save"));
    QCOMPARE(f->notices.notices, QStringList { adding ? "参数添加成功." : "参数修改成功." });
    QCOMPARE(f->defaults(), ticked ? QStringList { "BAD" } : QStringList { "DEV" });
}

void TestConfigSave::failedDeleteLosesNothing()
{
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->addProfile(QStringLiteral("QAS"), QStringLiteral("Other2"), false);
    // This trigger has no condition, so it refuses the delete whichever row it is for.
    QVERIFY(f->db.exec(QStringLiteral("create trigger refuse_delete before delete on sapconfig "
                                      "begin select raise(abort, 'refused'); end")));
    QVERIFY(f->activate());
    QVERIFY(f->clickEntry(1));
    QVERIFY(f->click("Button_del"));
    QCOMPARE(f->notices.questions, QStringList { "确定删除[QAS]连接参数吗?" });
    QCOMPARE(f->notices.notices, QStringList { "参数删除失败." });
    QCOMPARE(f->profiles().size(), 2);
    QCOMPARE(f->entries(), (QStringList { "DEV", "QAS" }));
    // The refused row stays selected with its values in the fields, so the user can still see what
    // the notice was about.
    QCOMPARE(f->selectedEntry(), QStringLiteral("QAS"));
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("QAS"));
}

// Closing a notice makes the dialog active again, just as a return from another window does, but
// it must not re-read the list. The test takes a refused save and a successful delete through such
// a box, then makes a real return to see that re-reading still works.
void TestConfigSave::focusBackFromABoxRereadsNothing()
{
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->addProfile(QStringLiteral("QAS"), QStringLiteral("Other2"), false);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->db.exec(QStringLiteral("create trigger refuse_insert before insert on sapconfig "
                                      "when new.depict = 'BAD' begin select raise(abort, 'refused'); end")));
    // From here on a notice moves the focus away and back while the save or delete that raised it
    // is still running, which is when a re-read would do harm.
    f->showNoticesAsBoxes();
    QVERIFY(f->activate());

    // A refused save keeps what was typed and the mode.
    QVERIFY(f->click("Button_add"));
    QVERIFY(f->type("Edit_depict", QStringLiteral("BAD")));
    QVERIFY(f->type("Edit_user", QStringLiteral("TYPED")));
    QVERIFY(f->click("Button_save"));
    QCOMPARE(f->notices.notices, QStringList { "参数添加失败." });
    QCOMPARE(f->form->EditMode(), QStringLiteral("A"));
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("BAD"));
    QCOMPARE(f->field("Edit_user")->text(), QStringLiteral("TYPED"));

    // A delete removes the selected entry, not the one a re-read would select.
    QVERIFY(f->click("Button_close"));
    // The choice of row matters. A re-read would select DEV, the workbench's current profile, so a
    // delete that followed one would remove DEV instead of QAS.
    QVERIFY(f->clickEntry(1));
    QVERIFY(f->click("Button_del"));
    QCOMPARE(f->notices.notices.last(), QStringLiteral("参数删除成功."));
    QCOMPARE(f->entries(), QStringList { "DEV" });
    QVERIFY(f->selectedEntry().isNull());
    QVERIFY(f->field("Edit_depict")->text().isEmpty());
    // True only if each wait for the box and for the dialog succeeded. Without it the checks above
    // could pass with no focus change having taken place.
    QVERIFY(f->boxWasActive);

    // Coming back from another window still re-reads.
    QVERIFY(f->reactivate());
    // The fields were empty after the delete; the re-read selects the current profile again and
    // fills them.
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("DEV"));
    QCOMPARE(f->selectedEntry(), QStringLiteral("DEV"));
}

void TestConfigSave::withoutDatabase_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<bool>("ticked");
    // With no connection, a ticked save reports the general text in both modes, while an unticked
    // one reports the text for adding or changing.
    QTest::addColumn<QString>("expected");
    QTest::newRow("add, ticked") << true << true << QStringLiteral("参数保存失败.");
    QTest::newRow("add") << true << false << QStringLiteral("参数添加失败.");
    QTest::newRow("change, ticked") << false << true << QStringLiteral("参数保存失败.");
    QTest::newRow("change") << false << false << QStringLiteral("参数修改失败.");
}

void TestConfigSave::withoutDatabase()
{
    QFETCH(bool, adding);
    QFETCH(bool, ticked);
    QFETCH(QString, expected);
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    // The row is in the file, but the dialog has no connection to it: it lists nothing and shows
    // no error. The fixture has its own connection and can still read the row at the end.
    f->workbench.setDbConnectionString(QString());
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());
    QVERIFY(f->entries().isEmpty());
    QVERIFY(f->field("Edit_depict")->text().isEmpty());
    QVERIFY(f->notices.errors.isEmpty());

    QVERIFY(f->click(adding ? "Button_add" : "Button_edit"));
    QVERIFY(f->type("Edit_depict", QStringLiteral("NEW")));
    // Nothing was loaded, and an id that isn't a number is refused on its own account, as
    // changeNeedsANumericId() shows. A valid id makes the lack of a database the cause of the
    // failure.
    if (!adding)
        f->field("Edit_id")->setText(QStringLiteral("1"));
    QVERIFY(f->tick(ticked));
    QVERIFY(f->click("Button_save"));
    QCOMPARE(f->notices.notices, QStringList { expected });
    QVERIFY(f->notices.errors.isEmpty());
    QCOMPARE(f->profiles().size(), 1);
    QCOMPARE(f->defaults(), QStringList { "DEV" });
    QVERIFY(f->sleeps.isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(f->form->EditMode(), adding ? QStringLiteral("A") : QStringLiteral("E"));
}

void TestConfigSave::vanishedDatabaseFile()
{
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    // The file named by the connection string is gone; it is never made anew.
    const QString missing = f->db.folder() + QStringLiteral("/gone/kovalindb.mdb");
    // Unlike the empty string in withoutDatabase(), this names a file, so the dialog tries to read
    // it and fails. That is why one error is expected here and none there.
    f->workbench.setDbConnectionString(store::ConnectionStringFor(missing));
    QVERIFY(f->activate());
    // The failed read reaches the standard error box; the dialog goes on.
    QCOMPARE(f->notices.errors.size(), 1);
    QVERIFY(f->entries().isEmpty());

    QVERIFY(f->click("Button_add"));
    QVERIFY(f->type("Edit_depict", QStringLiteral("NEW")));
    QVERIFY(f->tick(true));
    QVERIFY(f->click("Button_save"));
    // With a connection string present, even a ticked add fails with the text for adding, not with
    // the general one.
    QCOMPARE(f->notices.notices, QStringList { "参数添加失败." });
    // SQLite's usual way of opening a missing file creates it, so this makes sure that neither the
    // read nor the save did.
    QVERIFY(!QFile::exists(missing));
    QVERIFY(!QGuiApplication::overrideCursor());
}

// --- row key and mode --------------------------------------------------------

void TestConfigSave::changeNeedsANumericId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("empty, ticked") << QString() << true;
    QTest::newRow("letters") << QStringLiteral("abc") << true;
    // A conversion that stops at the first character that isn't a digit would take this for row 1.
    QTest::newRow("digits and letters") << QStringLiteral("1x") << false;
    // Pasted into the condition of an update as it stands, this would match all rows.
    QTest::newRow("statement") << QStringLiteral("1 or 1=1") << true;
}

void TestConfigSave::changeNeedsANumericId()
{
    QFETCH(QString, id);
    QFETCH(bool, ticked);
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->addProfile(QStringLiteral("QAS"), QStringLiteral("Other2"), false);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());
    QVERIFY(f->clickEntry(1));
    QVERIFY(f->click("Button_edit"));
    // Replaces the key of QAS after the dialog has entered change mode, so the save is the step
    // that has to judge it.
    f->field("Edit_id")->setText(id);
    QVERIFY(f->type("Edit_app", QStringLiteral("changed.example.com")));
    QVERIFY(f->tick(ticked));
    const auto rowsBefore = f->profiles();

    QVERIFY(f->click("Button_save"));
    QCOMPARE(f->notices.notices, QStringList { "参数修改失败." });
    QCOMPARE(f->profiles(), rowsBefore);
    // In the ticked cases this shows that a bad key stops the save before the mark is moved.
    QCOMPARE(f->defaults(), QStringList { "DEV" });
    QVERIFY(f->sleeps.isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(f->form->EditMode(), QStringLiteral("E"));
}

void TestConfigSave::saveAfterReactivationWritesWhatWasTyped()
{
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    f->addProfile(QStringLiteral("QAS"), QStringLiteral("Other2"), false);
    f->workbench.setCurrentProfile(QStringLiteral("DEV"));
    QVERIFY(f->activate());
    QVERIFY(f->clickEntry(1));
    QVERIFY(f->click("Button_edit"));
    QVERIFY(f->type("Edit_app", QStringLiteral("typed.example.com")));
    // Outside change mode a return to the dialog re-reads the list and selects the current
    // profile, DEV. Here that would throw away the typed server and point the save at another row.
    QVERIFY(f->reactivate());
    // Still changing QAS, with what was typed.
    QCOMPARE(f->form->EditMode(), QStringLiteral("E"));
    QCOMPARE(f->field("Edit_depict")->text(), QStringLiteral("QAS"));
    // DEV carries the mark and QAS doesn't, so a ticked box would mean that DEV's values had been
    // loaded.
    QVERIFY(!f->defaultBox()->isChecked());

    QVERIFY(f->click("Button_save"));
    QCOMPARE(f->notices.notices, QStringList { "参数修改成功." });
    // Column 1 is IP, which Edit_app fills. Both rows are looked at, because a key left over from
    // DEV would put the typed server there.
    QCOMPARE(f->profiles().at(1).value(1).toString(), QStringLiteral("typed.example.com"));
    QCOMPARE(f->profiles().at(0).value(1).toString(), QStringLiteral("sap.example.com"));
    QCOMPARE(f->defaults(), QStringList { "DEV" });
    QVERIFY(f->sleeps.isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!f->child("Button_save")->isVisible());
    QCOMPARE(f->form->windowTitle(), QStringLiteral("Config"));
    QCOMPARE(f->field("Edit_app")->text(), QStringLiteral("typed.example.com"));
}

// --- values and passwords ----------------------------------------------------

void TestConfigSave::valuesAreStoredLiterally_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("single quote") << QStringLiteral("O'Brien");
    // Doubled quotes must stay doubled; code that unescapes text would turn each pair into one.
    QTest::newRow("doubled quotes") << QStringLiteral("a''b\"\"c");
    QTest::newRow("statement") << QStringLiteral("x'); DROP TABLE sapconfig; --");
    QTest::newRow("keywords") << QStringLiteral("SELECT * FROM sapconfig WHERE 1=1 OR decheck = 'X'");
    // Square brackets can enclose a column name in SQL, and NO is a column of this very table.
    QTest::newRow("brackets") << QStringLiteral("[NO]");
    // SQLite reads each of these four forms as a parameter when it stands in a statement's text
    // outside quotes.
    QTest::newRow("placeholder") << QStringLiteral("? :id @p $1");
    QTest::newRow("Chinese and blanks") << QStringLiteral(" 测试'系统 ");
}

void TestConfigSave::valuesAreStoredLiterally()
{
    QFETCH(QString, value);
    f->addProfile(QStringLiteral("DEV"), QStringLiteral("Secret1"), true);
    QVERIFY(f->activate());
    QVERIFY(f->click("Button_add"));
    // One value goes into seven fields, so a single save tries the columns behind them all.
    for (const char *name :
        { "Edit_depict", "Edit_app", "Edit_system", "Edit_sysnum", "Edit_client", "Edit_user", "Edit_pwd" })
        QVERIFY(f->type(name, value));
    QVERIFY(f->click("Button_save"));
    QCOMPARE(f->notices.notices, QStringList { "参数添加成功." });

    auto rows = f->profiles();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.first().value(6).toString(), QStringLiteral("DEV"));
    // Column 5 is left out because the password is stored protected and is checked below; column 7
    // is the default mark.
    for (int column : { 0, 1, 2, 3, 4, 6 })
        QCOMPARE(rows.last().value(column).toString(), value);
    QVERIFY(rows.last().value(5).toString() != value);
    QCOMPARE(store::UnprotectPassword(rows.last().value(5).toString()), value);
    QCOMPARE(f->defaults(), QStringList { "DEV" });

    // Shown again through the list, and changed through the row key.
    QVERIFY(f->clickEntry(1));
    QCOMPARE(f->field("Edit_depict")->text(), value);
    QCOMPARE(f->field("Edit_pwd")->text(), value);
    QVERIFY(f->click("Button_edit"));
    // Changes one field to twice the value, so that the new text differs from what was stored but
    // keeps its awkward characters.
    QVERIFY(f->type("Edit_user", value + value));
    QVERIFY(f->click("Button_save"));
    QCOMPARE(f->notices.notices.last(), QStringLiteral("参数修改成功."));
    rows = f->profiles();
    // Still two rows: the change went to the row with that key and neither added one nor touched
    // DEV.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.last().value(4).toString(), value + value);
    QCOMPARE(rows.first().value(4).toString(), QStringLiteral("DEVELOPER"));

    // And deleted by its description, alone.
    QVERIFY(f->clickEntry(1));
    QVERIFY(f->click("Button_del"));
    QCOMPARE(f->notices.notices.last(), QStringLiteral("参数删除成功."));
    QCOMPARE(f->profiles().size(), 1);
}

void TestConfigSave::passwordIsNeverStoredOrShownInClear()
{
    const QString password = QStringLiteral("Pa55w0rd-不要");
    // The list outlives the fixtures, so text from an earlier test has to go.
    capturedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    QVERIFY(f->activate());
    QVERIFY(f->click("Button_add"));
    QVERIFY(f->type("Edit_depict", QStringLiteral("DEV")));
    QVERIFY(f->type("Edit_pwd", password));
    QVERIFY(f->tick(true));
    QVERIFY(f->click("Button_save"));
    QVERIFY(f->clickEntry(0));
    // The second save covers the path for changes. It would also show a password protected twice,
    // since removing the protection once must give back the typed text.
    QVERIFY(f->click("Button_edit"));
    QVERIFY(f->click("Button_save"));
    qInstallMessageHandler(previous);

    QCOMPARE(f->notices.notices, (QStringList { "参数添加成功.", "参数修改成功." }));
    const QString stored = f->profiles().first().value(5).toString();
    // Needed before the next check, which an empty text would pass.
    QVERIFY(!stored.isEmpty());
    QVERIFY(!stored.contains(password));
    QCOMPARE(store::UnprotectPassword(stored), password);
    for (const QString &text : f->notices.notices + f->notices.errors + capturedMessages)
        QVERIFY2(!text.contains(password), qPrintable(text));
    // Read back through the dialog, masked.
    QCOMPARE(f->field("Edit_pwd")->text(), password);
    // displayText() is what the user sees: one star for each character, so 11 for this password.
    QCOMPARE(f->field("Edit_pwd")->displayText(), QString(password.size(), QLatin1Char('*')));
}

// A password stored without protection must still be usable, and a save with nothing changed must
// be enough to put the protected form in its place.
void TestConfigSave::clearStoredPasswordIsShownAndProtectedOnSave()
{
    // A row written by other means, its password in clear.
    f->db.addProfile(QStringLiteral("OLD"), QStringLiteral("old.example.com"), QStringLiteral("00"),
        QStringLiteral("001"), QStringLiteral("DEVELOPER"), QStringLiteral("legacy"), true);
    f->workbench.setCurrentProfile(QStringLiteral("OLD"));
    QVERIFY(f->activate());
    QCOMPARE(f->field("Edit_pwd")->text(), QStringLiteral("legacy"));
    QVERIFY(f->click("Button_edit"));
    QVERIFY(f->click("Button_save"));
    const QString stored = f->profiles().first().value(5).toString();
    // Checked on its own, because reading the right password back might not prove that the stored
    // text has changed.
    QVERIFY(stored != QStringLiteral("legacy"));
    QCOMPARE(store::UnprotectPassword(stored), QStringLiteral("legacy"));
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here, below the class, to be compiled.
KOVALIN_TEST_MAIN(TestConfigSave)
#include "tst_dialogs_configsave.moc"
