// SPDX-License-Identifier: MIT
// Logon, logoff and the connection test against scripted components.
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "sap/SapLogon.h"
#include "store/LocalDatabase.h"
#include "store/PasswordProtection.h"
#include "support/FakeSapFixture.h"
#include "support/TestMain.h"

// Drives the logon, logoff and connection test routines against a scripted fake of the SAP
// components and compares the operations it recorded with an expected list. A test stores a
// profile row or passes the values directly, may script a rejected result or a failing step, calls
// the routine and then reads fake().calls. The routines leave their state in the globals
// sap::SapLogonControl and sap::SapConnection, which several tests inspect afterwards. The fixture
// is new for every test and data row, and cleanup() fails a test that leaves a notice or error
// behind, so an expected one has to be cleared first.
class TestSapLogon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls these three by name: initTestCase() once before the first test, init() and
    // cleanup() around each test and each of its data rows. A slot ending in _data supplies the
    // rows for the slot of the same name without the ending, so the two must be renamed together.
    void initTestCase();
    void init();
    void cleanup();

    void logonAppliesProfileInOrder();
    void logonUnprotectsPassword();
    void logonUsesClearStoredPassword();
    void unreadablePasswordAttemptsNoLogon();
    void systemNumber_data();
    void systemNumber();
    void unknownProfileAttemptsNoLogon();
    void descriptionIsBoundNotPasted();
    void firstOfTwoProfilesCounts();
    void rejectedLogonIsFalse();
    void logonWithoutDatabase_data();
    void logonWithoutDatabase();
    void logonErrorAtStep_data();
    void logonErrorAtStep();
    void logonStateAfterFailureStays();

    void logonWithSetsValues();
    void logoffThenReleases();
    void logoffSurvivesFailingLogoff();

    void testConnectionReadsT001();
    void testConnectionLogonFails();
    void testConnectionFailure_data();
    void testConnectionFailure();

private:
    QStringList afterLogon() const;

    // Usable only between init() and cleanup(), while f holds a fixture. The script comes back
    // changeable although the method is const, because constness stops at the pointer.
    FakeSapScript &fake() const { return f->fake.script(); }

    std::unique_ptr<FakeSapFixture> f;
};

namespace {
const QString Profile = QStringLiteral("PROFILE");
// A test password only; never printed.
const QString Secret = QStringLiteral("s3cret!pw");

// The ten operations of a logon that gets as far as the logon call, whether accepted or rejected.
// The number is an int, so a stored "00" appears as setSystemNumber(0), and setPassword stands
// without its value. logonErrorAtStep_data() also takes its failing steps from here.
QStringList ProfileCalls(const QString &server, int systemNumber)
{
    return { QStringLiteral("createLogon"), QStringLiteral("newConnection"), QStringLiteral("setSystem(NPL)"),
        QStringLiteral("setClient(001)"), QStringLiteral("setApplicationServer(%1)").arg(server),
        QStringLiteral("setSystemNumber(%1)").arg(systemNumber), QStringLiteral("setUser(DEVELOPER)"),
        QStringLiteral("setPassword"), QStringLiteral("setEnabled(false)"), QStringLiteral("logon(0,true)") };
}
} // namespace

void TestSapLogon::initTestCase()
{
    // Moves the QStandardPaths locations to Qt's test folders, so that files kept under them do
    // not mix with the user's own. It has to come before the first path is looked up.
    QStandardPaths::setTestModeEnabled(true);
}

void TestSapLogon::init()
{
    f = std::make_unique<FakeSapFixture>(Profile);
    QVERIFY(f->db.isValid());
}

void TestSapLogon::cleanup()
{
    // None of these routines may show a box.
    QCOMPARE(f->notices.notices, QStringList());
    // A failed comparison returns from cleanup() at once, so the reset below is skipped; the next
    // init() then replaces the old fixture.
    QCOMPARE(f->notices.errors, QStringList());
    f.reset();
}

// The operations recorded after the first logon call. With the ten entries of ProfileCalls() the
// logon is at index 9, so the result starts at index 10. It is empty when nothing followed the
// logon and also when no logon was attempted.
QStringList TestSapLogon::afterLogon() const
{
    QStringList calls = fake().calls;
    const qsizetype logon = calls.indexOf(QStringLiteral("logon(0,true)"));
    return logon < 0 ? QStringList() : calls.mid(logon + 1);
}

void TestSapLogon::logonAppliesProfileInOrder()
{
    f->db.addProfile(Profile, QStringLiteral("sap.example.test"), QStringLiteral("00"), QStringLiteral("001"),
        QStringLiteral("DEVELOPER"), store::ProtectPassword(Secret), true);

    QVERIFY(sap::SapLogon(Profile));
    QCOMPARE(fake().calls, ProfileCalls(QStringLiteral("sap.example.test"), 0));
    QVERIFY(sap::SapLogonControl());
    QVERIFY(sap::SapConnection());
}

void TestSapLogon::logonUnprotectsPassword()
{
    f->db.addProfile(Profile, QStringLiteral("h"), QStringLiteral("00"), QStringLiteral("001"),
        QStringLiteral("DEVELOPER"), store::ProtectPassword(Secret), true);
    QVERIFY(sap::SapLogon(Profile));
    // Compared with == inside QVERIFY2, because a failing QCOMPARE would print both passwords into
    // the test log.
    QVERIFY2(fake().password == Secret, "the stored password was not unprotected");
    // Nothing among the recorded operations carries the password.
    for (const QString &line : fake().calls)
        QVERIFY(!line.contains(Secret));
}

void TestSapLogon::logonUsesClearStoredPassword()
{
    f->db.addProfile(Profile, QStringLiteral("h"), QStringLiteral("00"), QStringLiteral("001"),
        QStringLiteral("DEVELOPER"), Secret, true);
    QVERIFY(sap::SapLogon(Profile));
    QVERIFY2(fake().password == Secret, "a password stored in clear must be used unchanged");
}

void TestSapLogon::unreadablePasswordAttemptsNoLogon()
{
    // A protected form this user's key does not open (another user's, or
    // damaged): sending it as the password would be a failed logon.
    store::ProtectPassword(QStringLiteral("make the key"));
    const QString foreign = QString::fromLatin1(QByteArray(60, '\x7f').toBase64());
    f->db.addProfile(Profile, QStringLiteral("h"), QStringLiteral("00"), QStringLiteral("001"),
        QStringLiteral("DEVELOPER"), foreign, true);
    QStringList told;
    {
        // An action tells it as an error, at once and once; no box of this
        // layer's own (cleanup).
        const sap::UserAction action([&told](const QString &error) { told << error; });
        const platform::Outcome<> logon = sap::SapLogon(Profile);
        QVERIFY(!logon);
        QVERIFY(!fake().calls.contains(QStringLiteral("logon(0,true)")));
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().contains(QStringLiteral("Type the password again")));
        QCOMPARE(logon.failure(), told.first());
        // Told: the reads' notice of a failed logon adds nothing, and the
        // action tries no second logon.
        QCOMPARE(sap::LogonFailedNotice(), QString());
        QVERIFY(!sap::SapLogon(Profile));
        QCOMPARE(told.size(), 1);
    }
    // Without an action to tell it, the failed logon's notice is the error's own words.
    fake().calls.clear();
    QCOMPARE(sap::SapLogon(Profile).failure(), told.first());
    QVERIFY(!fake().calls.contains(QStringLiteral("logon(0,true)")));
    QCOMPARE(sap::LogonFailedNotice(), told.first());
}

void TestSapLogon::systemNumber_data()
{
    QTest::addColumn<QVariant>("stored"); // null QVariant: the column is NULL
    QTest::addColumn<bool>("logsOn");
    QTest::addColumn<int>("number");

    QTest::newRow("00") << QVariant(QStringLiteral("00")) << true << 0;
    // NULL counts as system number 0 and logs on, whereas an empty text is refused like any other
    // text that is not a number.
    QTest::newRow("null column reads as 0") << QVariant() << true << 0;
    QTest::newRow("07") << QVariant(QStringLiteral("07")) << true << 7;
    QTest::newRow("99") << QVariant(QStringLiteral("99")) << true << 99;
    // The largest value a 32-bit int holds, 2^31 - 1. The overflow row below is one higher and
    // must be refused, not wrapped round to a negative number.
    QTest::newRow("largest 32-bit") << QVariant(QStringLiteral("2147483647")) << true << 2147483647;
    QTest::newRow("empty") << QVariant(QString(QStringLiteral(""))) << false << 0;
    QTest::newRow("letters") << QVariant(QStringLiteral("ab")) << false << 0;
    QTest::newRow("digits then letter") << QVariant(QStringLiteral("0x")) << false << 0;
    // A conversion that detects the base from the prefix would read this as 16; only plain decimal
    // digits may pass.
    QTest::newRow("hex prefix") << QVariant(QStringLiteral("0x10")) << false << 0;
    QTest::newRow("blank inside") << QVariant(QStringLiteral("0 1")) << false << 0;
    QTest::newRow("leading blank") << QVariant(QStringLiteral(" 1")) << false << 0;
    QTest::newRow("overflow") << QVariant(QStringLiteral("2147483648")) << false << 0;
    QTest::newRow("sign only") << QVariant(QStringLiteral("-")) << false << 0;
    // Unicode classes this character as a digit, so a check by character class would let it
    // through; only ASCII digits count.
    QTest::newRow("full-width digit") << QVariant(QStringLiteral("０")) << false << 0;
}

void TestSapLogon::systemNumber()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, logsOn);
    QFETCH(int, number);

    QVERIFY(
        f->db.exec(QStringLiteral("insert into sapconfig ([SYSTEM],[IP],[NO],[CLIENT],[USERNAME],[PASSWD],"
                                  "[depict],[decheck]) values ('NPL','h',?,'001','DEVELOPER','pw',?,'X')"),
            { stored.isValid() ? stored : QVariant(QMetaType::fromType<QString>()), Profile }));

    QCOMPARE(sap::SapLogon(Profile).ok(), logsOn);
    if (logsOn) {
        QVERIFY(fake().calls.contains(QStringLiteral("setSystemNumber(%1)").arg(number)));
    } else {
        // The number is converted before any value is set: nothing reaches the connection.
        QCOMPARE(
            fake().calls, (QStringList { QStringLiteral("createLogon"), QStringLiteral("newConnection") }));
    }
}

void TestSapLogon::unknownProfileAttemptsNoLogon()
{
    f->db.addProfile(QStringLiteral("OTHER"), QStringLiteral("h"), QStringLiteral("00"),
        QStringLiteral("001"), QStringLiteral("DEVELOPER"), QStringLiteral("pw"), true);
    QVERIFY(!sap::SapLogon(Profile));
    // Control and connection are created before the profile is looked up, so these two operations
    // are recorded even when no row matches. The row of another profile must not be used instead.
    QCOMPARE(fake().calls, (QStringList { QStringLiteral("createLogon"), QStringLiteral("newConnection") }));
}

void TestSapLogon::descriptionIsBoundNotPasted()
{
    f->db.addProfile(QStringLiteral("OTHER"), QStringLiteral("h"), QStringLiteral("00"),
        QStringLiteral("001"), QStringLiteral("DEVELOPER"), QStringLiteral("pw"), true);
    f->db.addProfile(QStringLiteral("it's"), QStringLiteral("quoted"), QStringLiteral("00"),
        QStringLiteral("001"), QStringLiteral("DEVELOPER"), QStringLiteral("pw"), false);
    // Pasted into the statement, this text would make the condition true for every row and log on
    // with OTHER. Bound as a value, it is just a description that no row has.
    QVERIFY(!sap::SapLogon(QStringLiteral("x' or '1'='1")));
    QVERIFY(!fake().calls.contains(QStringLiteral("logon(0,true)")));
    fake().calls.clear();
    // The opposite case: pasted in, the apostrophe would end the SQL string early and break the
    // statement, while bound it finds its row.
    QVERIFY(sap::SapLogon(QStringLiteral("it's")));
    QVERIFY(fake().calls.contains(QStringLiteral("setApplicationServer(quoted)")));
}

void TestSapLogon::firstOfTwoProfilesCounts()
{
    f->db.addProfile(Profile, QStringLiteral("first"), QStringLiteral("00"), QStringLiteral("001"),
        QStringLiteral("DEVELOPER"), QStringLiteral("pw"), false);
    f->db.addProfile(Profile, QStringLiteral("second"), QStringLiteral("00"), QStringLiteral("001"),
        QStringLiteral("DEVELOPER"), QStringLiteral("pw"), true);
    // The row inserted first wins. The last argument of addProfile() is true only for the second
    // row, so it does not sway the choice.
    QVERIFY(sap::SapLogon(Profile));
    QVERIFY(fake().calls.contains(QStringLiteral("setApplicationServer(first)")));
    QVERIFY(!fake().calls.contains(QStringLiteral("setApplicationServer(second)")));
}

void TestSapLogon::rejectedLogonIsFalse()
{
    f->db.addProfile(Profile, QStringLiteral("h"), QStringLiteral("00"), QStringLiteral("001"),
        QStringLiteral("DEVELOPER"), QStringLiteral("pw"), true);
    // A logon that reports false, as opposed to one that raises an error: every step is still
    // carried out and recorded.
    fake().logonResult = false;
    QVERIFY(!sap::SapLogon(Profile));
    QCOMPARE(fake().calls, ProfileCalls(QStringLiteral("h"), 0));
}

void TestSapLogon::logonWithoutDatabase_data()
{
    // The text "missing" is a marker that the test exchanges for a path in its own temporary
    // folder, since that path is not known when the rows are built.
    QTest::addColumn<QString>("connectionString");
    QTest::addColumn<bool>("withWorkbench");
    QTest::newRow("no database file at start-up") << QString() << true;
    QTest::newRow("missing file") << QStringLiteral("missing") << true;
    QTest::newRow("no workbench") << QString() << false;
}

void TestSapLogon::logonWithoutDatabase()
{
    QFETCH(QString, connectionString);
    QFETCH(bool, withWorkbench);
    QTemporaryDir empty;
    if (connectionString == u"missing")
        connectionString = store::ConnectionStringFor(empty.filePath(QStringLiteral("kovalindb.mdb")));
    f->workbench->setDbConnectionString(connectionString);
    if (!withWorkbench)
        f->workbench.reset();

    if (connectionString.isEmpty()) {
        QVERIFY(!sap::SapLogon(Profile));
    } else {
        // The file has gone since start-up: that is the file's failure, which
        // the handler reports as such, not a failed logon.
        QVERIFY_THROWS_EXCEPTION(store::DatabaseUnreadable, sap::SapLogon(Profile));
    }
    QVERIFY(!fake().calls.contains(QStringLiteral("logon(0,true)")));
    // Trying to open the missing file must not create a new database in its place.
    QVERIFY(!QFile::exists(empty.filePath(QStringLiteral("kovalindb.mdb"))));
}

void TestSapLogon::logonErrorAtStep_data()
{
    QTest::addColumn<QString>("step");
    // One row per logon step, named after it, so a step added to ProfileCalls() gets its failure
    // case without further work.
    const QStringList steps = ProfileCalls(QStringLiteral("h"), 0);
    for (const QString &step : steps)
        QTest::newRow(qPrintable(step)) << step;
}

void TestSapLogon::logonErrorAtStep()
{
    QFETCH(QString, step);
    f->db.addProfile(Profile, QStringLiteral("h"), QStringLiteral("00"), QStringLiteral("001"),
        QStringLiteral("DEVELOPER"), QStringLiteral("pw"), true);
    fake().failAt(step);

    // An error raised in a step must come back as false; an exception leaving SapLogon() would
    // fail the test here.
    QVERIFY(!sap::SapLogon(Profile));
    // The routine ends at the failing step.
    QCOMPARE(fake().calls.last(), step);
    QCOMPARE(fake().calls.count(step), 1);

    // The same for the logon with given values.
    fake().calls.clear();
    fake().failAt(step);
    QVERIFY(!sap::SapLogonWith(QStringLiteral("NPL"), QStringLiteral("001"), QStringLiteral("h"),
        QStringLiteral("00"), QStringLiteral("DEVELOPER"), QStringLiteral("pw")));
    // Only the last entry is compared, because this second logon may also record the release of
    // the control that the first one left behind.
    QCOMPARE(fake().calls.last(), step);
}

void TestSapLogon::logonStateAfterFailureStays()
{
    fake().logonResult = false;
    QVERIFY(!sap::SapLogonWith(QStringLiteral("NPL"), QStringLiteral("001"), QStringLiteral("h"),
        QStringLiteral("00"), QStringLiteral("DEVELOPER"), QStringLiteral("pw")));
    // The caller does not log off; control and connection stay until the next logon.
    QVERIFY(sap::SapLogonControl());
    QVERIFY(sap::SapConnection());
    QVERIFY(!fake().calls.contains(QStringLiteral("release logon")));

    fake().logonResult = true;
    QVERIFY(sap::SapLogonWith(QStringLiteral("NPL"), QStringLiteral("001"), QStringLiteral("h"),
        QStringLiteral("00"), QStringLiteral("DEVELOPER"), QStringLiteral("pw")));
    // The new control took the old one's place.
    QCOMPARE(fake().calls.count(QStringLiteral("release logon")), 1);
    QCOMPARE(fake().calls.count(QStringLiteral("logoff")), 0);
}

void TestSapLogon::logonWithSetsValues()
{
    // No profile row is stored, so the values can only come from the arguments.
    QVERIFY(sap::SapLogonWith(QStringLiteral("NPL"), QStringLiteral("001"), QStringLiteral("10.0.0.1"),
        QStringLiteral("00"), QStringLiteral("DEVELOPER"), Secret));
    QCOMPARE(fake().calls, ProfileCalls(QStringLiteral("10.0.0.1"), 0));
    QVERIFY(fake().password == Secret);
}

void TestSapLogon::logoffThenReleases()
{
    QVERIFY(sap::SapLogonWith(QStringLiteral("NPL"), QStringLiteral("001"), QStringLiteral("h"),
        QStringLiteral("00"), QStringLiteral("DEVELOPER"), QStringLiteral("pw")));
    const auto connection = sap::SapConnection();
    sap::SapLogoff();
    QCOMPARE(afterLogon(), (QStringList { QStringLiteral("logoff"), QStringLiteral("release logon") }));
    QVERIFY(!sap::SapLogonControl());
    // The connection reference stays until the next logon replaces it.
    QCOMPARE(sap::SapConnection(), connection);
}

void TestSapLogon::logoffSurvivesFailingLogoff()
{
    QVERIFY(sap::SapLogonWith(QStringLiteral("NPL"), QStringLiteral("001"), QStringLiteral("h"),
        QStringLiteral("00"), QStringLiteral("DEVELOPER"), QStringLiteral("pw")));
    fake().failAt(QStringLiteral("logoff"));
    sap::SapLogoff();
    QCOMPARE(afterLogon(), (QStringList { QStringLiteral("logoff"), QStringLiteral("release logon") }));
    QVERIFY(!sap::SapLogonControl());
}

void TestSapLogon::testConnectionReadsT001()
{
    QVERIFY(sap::SapTestConnection(QStringLiteral("NPL"), QStringLiteral("001"), QStringLiteral("h"),
        QStringLiteral("00"), QStringLiteral("DEVELOPER"), QStringLiteral("pw")));
    QCOMPARE(afterLogon(),
        (QStringList { QStringLiteral("createFunctions"), QStringLiteral("setConnection"),
            QStringLiteral("add(RFC_READ_TABLE)"), QStringLiteral("setExport(QUERY_TABLE,T001)"),
            QStringLiteral("call"), QStringLiteral("release functions"), QStringLiteral("logoff"),
            QStringLiteral("release logon") }));
    QVERIFY(fake().connectionSet == sap::SapConnection().get());
}

void TestSapLogon::testConnectionLogonFails()
{
    fake().logonResult = false;
    QVERIFY(!sap::SapTestConnection(QStringLiteral("NPL"), QStringLiteral("001"), QStringLiteral("h"),
        QStringLiteral("00"), QStringLiteral("DEVELOPER"), QStringLiteral("pw")));
    // After a rejected logon no function control is created and no logoff is sent.
    QCOMPARE(afterLogon(), QStringList());
}

void TestSapLogon::testConnectionFailure_data()
{
    QTest::addColumn<QString>("failAt"); // empty: the call reports false
    QTest::addColumn<QStringList>("tail"); // the operations after the logon

    const QString create = QStringLiteral("createFunctions");
    const QString connect = QStringLiteral("setConnection");
    const QString add = QStringLiteral("add(RFC_READ_TABLE)");
    const QString query = QStringLiteral("setExport(QUERY_TABLE,T001)");
    const QString call = QStringLiteral("call");
    // The clean-up shared by every row in which the function control was created. An error in add,
    // for example, gives createFunctions, setConnection and add, then these three: the failing
    // step is itself recorded, the later ones are not.
    const QStringList end { QStringLiteral("release functions"), QStringLiteral("logoff"),
        QStringLiteral("release logon") };

    QTest::newRow("call reports false")
        << QString() << (QStringList { create, connect, add, query, call } + end);
    QTest::newRow("error in call") << call << (QStringList { create, connect, add, query, call } + end);
    QTest::newRow("error setting QUERY_TABLE")
        << query << (QStringList { create, connect, add, query } + end);
    QTest::newRow("error adding the function") << add << (QStringList { create, connect, add } + end);
    QTest::newRow("error setting the connection") << connect << (QStringList { create, connect } + end);
    // No control to release, but the logon is still ended.
    QTest::newRow("error creating the control")
        << create << QStringList { create, QStringLiteral("logoff"), QStringLiteral("release logon") };
}

void TestSapLogon::testConnectionFailure()
{
    QFETCH(QString, failAt);
    QFETCH(QStringList, tail);
    if (failAt.isEmpty())
        fake().callResult = false;
    else
        fake().failAt(failAt);

    QVERIFY(!sap::SapTestConnection(QStringLiteral("NPL"), QStringLiteral("001"), QStringLiteral("h"),
        QStringLiteral("00"), QStringLiteral("DEVELOPER"), QStringLiteral("pw")));
    QCOMPARE(afterLogon(), tail);
    QVERIFY(!sap::SapLogonControl());
}

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included below
// it; without that the meta-object code is missing at link time.
KOVALIN_TEST_MAIN(TestSapLogon)
#include "tst_sap_logon.moc"
