// SPDX-License-Identifier: MIT
// The connection profiles over a copy of the delivered database: every field
// written, read back, changed and deleted; the default mark moving in one
// transaction.
#include <QTest>

#include <memory>

#include "store/Profiles.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "support/TestWorkbench.h"

using store::SapProfile;

// Tests how the store writes, reads and deletes connection profiles, against a real database.
// Before each test init() makes a copy, empties sapconfig and adds one default profile named OLD,
// then opens a workbench on it; query() hands that workbench's query to the store functions. The
// tests look at two things besides the field values: which profile holds the default mark, and
// whether a refused write leaves the table as it was. A trigger created inside the test provides
// the refusal.
class TestStoreProfiles final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void refusedDefaultKeepsThePrevious();
    void severalAllOrNone();

private:
    // Refers into m_main, so it can be used only between init() and cleanup().
    platform::AdoQuery &query() { return m_main->ADOQuery_tmp(); }

    // Declared before m_main, so that if both are destroyed with the object the workbench goes
    // first and its database after it.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TestWorkbench> m_main;
    // The id of OLD. Tests compare against it to see whether the default mark stayed or moved.
    int m_previousDefault = 0;
};

void TestStoreProfiles::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // Removes the delivered profiles, so the tests can compare the complete list of descriptions.
    QVERIFY(m_db->exec(QStringLiteral("delete from sapconfig")));
    // The last argument gives OLD the default mark, so each test starts with exactly one marked
    // profile.
    m_previousDefault = m_db->addProfile(QStringLiteral("OLD"), QStringLiteral("old.example"),
        QStringLiteral("00"), QStringLiteral("100"), QStringLiteral("SMITH"), QStringLiteral("stored"), true);
    m_main = std::make_unique<TestWorkbench>(m_db->connectionString());
}

void TestStoreProfiles::cleanup()
{
    // The workbench uses the database copy, so it is closed before the copy is dropped.
    m_main.reset();
    m_db.reset();
}

// The last column decides what roundTrip() expects of the mark: with false OLD stays the default,
// with true the new profile replaces it.
void TestStoreProfiles::roundTrip_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("systemNumber");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("isDefault");

    QTest::newRow("plain, not the default") << "NPL"
                                            << "sap.example"
                                            << "00"
                                            << "001"
                                            << "DEVELOPER"
                                            << "v1:abc"
                                            << "DEV" << false;
    QTest::newRow("takes the default mark") << "PRD"
                                            << "10.0.0.7"
                                            << "42"
                                            << "800"
                                            << "BATCH"
                                            << "v1:xyz"
                                            << "PRD" << true;
    // Long values in several scripts, with both kinds of quotes and a comment marker in the
    // description, all of which must come back character for character.
    QTest::newRow("widest text") << QString(8, u'系')
                                 << "https://sap.example.com:44300/sap/bc/soap/rfc?sap-client=800"
                                 << "99"
                                 << "999" << QString(12, u'用') << QString(200, u'p')
                                 << "生产系统 'quoted' \"double\"; --" << true;
    // Values that would change the statement if they were pasted into it. They must be stored as
    // plain text, and the table must still be there for the reads that follow.
    QTest::newRow("statement text as a value") << "x'); DROP TABLE sapconfig; --"
                                               << "' OR '1'='1"
                                               << "00"
                                               << "000"
                                               << "u"
                                               << ""
                                               << "SELECT * FROM sapconfig" << false;
    // Every field but the description is empty. The description is what ReadProfile and
    // DeleteProfile look a profile up by.
    QTest::newRow("empty fields") << ""
                                  << ""
                                  << ""
                                  << ""
                                  << ""
                                  << ""
                                  << "E" << false;
}

void TestStoreProfiles::roundTrip()
{
    QFETCH(QString, system);
    QFETCH(QString, server);
    QFETCH(QString, systemNumber);
    QFETCH(QString, client);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, description);
    QFETCH(bool, isDefault);

    // Added
    SapProfile written { system, server, systemNumber, client, user, password, description, isDefault };
    QVERIFY(store::WriteProfile(query(), written));
    const auto read = store::ReadProfile(query(), description);
    QVERIFY(read);
    QVERIFY(read->id > m_previousDefault);
    written.id = read->id;
    QCOMPARE(*read, written);
    QCOMPARE(store::ProfileDescriptions(query()), QStringList({ "OLD", description }));

    // The caption's default: the new one when it took the mark, else the old one still.
    const auto caption = store::ReadDefaultProfile(query());
    QVERIFY(caption);
    QCOMPARE(caption->description, isDefault ? description : QStringLiteral("OLD"));
    QCOMPARE(caption->server, isDefault ? server : QStringLiteral("old.example"));
    QCOMPARE(caption->id, isDefault ? written.id : m_previousDefault);
    QCOMPARE(store::ReadProfile(query(), QStringLiteral("OLD"))->isDefault, !isDefault);

    // Changed in place: same id, every field new, the mark the other way round.
    SapProfile changed { system + u'2', server + u'2', systemNumber + u'2', client + u'2', user + u'2',
        password + u'2', description + u'2', !isDefault, written.id };
    QVERIFY(store::WriteProfile(query(), changed));
    QVERIFY(!store::ReadProfile(query(), description));
    QCOMPARE(store::ReadProfile(query(), changed.description), changed);
    QCOMPARE(store::ProfileDescriptions(query()), QStringList({ "OLD", changed.description }));
    if (changed.isDefault)
        QCOMPARE(store::ReadDefaultProfile(query())->id, written.id);

    // Deleted
    QCOMPARE(store::ReadProfileById(query(), written.id), changed);
    const auto entries = store::ProfileEntries(query());
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.last().id, written.id);
    QCOMPARE(entries.last().description, changed.description);
    QCOMPARE(entries.last().isDefault, changed.isDefault);

    // Deleted
    QVERIFY(store::DeleteProfile(query(), written.id));
    QVERIFY(!store::ReadProfile(query(), changed.description));
    QVERIFY(!store::ReadProfileById(query(), written.id));
    QCOMPARE(store::ProfileDescriptions(query()), QStringList({ "OLD" }));
}

// A new default takes two changes: the mark comes off OLD and the new row goes in. When the insert
// fails, the first change must be undone too, or no profile would be marked.
void TestStoreProfiles::refusedDefaultKeepsThePrevious()
{
    // The trigger aborts only inserts whose depict column is 'BAD', so reads and other profiles
    // work as before.
    QVERIFY(m_db->exec(QStringLiteral("create trigger refuse_insert before insert on sapconfig "
                                      "when new.depict = 'BAD' begin select raise(abort, 'refused'); end")));
    // The failure is reported as false, not as an exception, and the caller has to look at the
    // result.
    QVERIFY(!store::WriteProfile(query(), { "NPL", "s", "00", "001", "u", "p", "BAD", true }));
    QVERIFY(!store::ReadProfile(query(), QStringLiteral("BAD")));
    const auto caption = store::ReadDefaultProfile(query());
    QVERIFY(caption);
    QCOMPARE(caption->id, m_previousDefault);
}

// WriteProfiles treats its list as one unit: either every profile is stored or none.
void TestStoreProfiles::severalAllOrNone()
{
    const SapProfile first { "NPL", "a", "00", "001", "", "p", "FIRST", false };
    const SapProfile refused { "NPL", "b", "01", "002", "", "p", "BAD", false };
    QVERIFY(m_db->exec(QStringLiteral("create trigger refuse_insert before insert on sapconfig "
                                      "when new.depict = 'BAD' begin select raise(abort, 'refused'); end")));
    // The good profile stands before the refused one, so a version that stored profiles one by one
    // would leave FIRST behind.
    QVERIFY(!store::WriteProfiles(query(), { first, refused }));
    QCOMPARE(store::ProfileDescriptions(query()), QStringList({ "OLD" }));

    const SapProfile second { "NPL", "c", "02", "003", "", "p", "SECOND", false };
    // The same FIRST is accepted now, which also shows that the refused list left the connection
    // usable. The trigger is still there but does not concern these names.
    QVERIFY(store::WriteProfiles(query(), { first, second }));
    QCOMPARE(store::ProfileDescriptions(query()), QStringList({ "OLD", "FIRST", "SECOND" }));
    QCOMPARE(store::ReadProfile(query(), QStringLiteral("SECOND"))->server, QStringLiteral("c"));
    // Neither new profile asks for the mark, so OLD keeps it.
    QCOMPARE(store::ReadDefaultProfile(query())->id, m_previousDefault);
}

KOVALIN_TEST_MAIN(TestStoreProfiles)
#include "tst_store_profiles.moc"
