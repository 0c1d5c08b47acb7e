// SPDX-License-Identifier: MIT
// The session: one object holds the workbench reference, the notice seam, the
// sleeper, the component factory, the waiter, the logon state and the SOAP
// time-outs; a fresh one starts from nothing within the same process, and the
// one it replaced comes back whole.
#include <QTest>

#include <memory>

#include "sap/SapLogon.h"
#include "sap/Waiting.h"
#include "sap/soap/SoapTransport.h"
#include "store/Notices.h"
#include "store/Session.h"
#include "store/Workbench.h"
#include "support/FakeSapFixture.h"
#include "support/TestMain.h"

namespace {

const QString Profile = QStringLiteral("DEV");

class NoWait final : public sap::Waiter
{
public:
    bool stillWaiting(const sap::Text &, std::chrono::milliseconds) override { return true; }
    void done() override { }
};

} // namespace

class TestSapSession final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFreshSessionHoldsNothing();
    void theReplacedSessionComesBackWhole();
    void anActionsFailedLogonStaysInItsSession();
    void theTestSeamsAreTheSessions();
    void sessionsFollowEachOther_data();
    void sessionsFollowEachOther();
};

void TestSapSession::aFreshSessionHoldsNothing()
{
    FakeSapFixture f(Profile);
    f.addDefaultProfile();
    QVERIFY(sap::SapLogon(Profile));
    auto waiter = std::make_unique<NoWait>();
    sap::Waiter *installed = waiter.get();
    auto noWaiter = sap::SetWaiter(std::move(waiter));
    QVERIFY(!noWaiter);
    QCOMPARE(sap::CurrentWaiter(), installed);
    QVERIFY(store::FormMain());

    {
        store::FreshSession fresh;
        QVERIFY(!store::FormMain());
        QVERIFY(!sap::SapLogonControl());
        QVERIFY(!sap::SapConnection());
        QVERIFY(!sap::CurrentWaiter());
        QCOMPARE(sap::LastTransport(), QString());
        // Its own sink is in use, and its factory is the program's own, not the fake.
        QVERIFY(!store::SetNoticeSink(nullptr));
        QVERIFY(!sap::SetTransport(nullptr));
        // No workbench: no profile to log on with, and the fake was not asked.
        const qsizetype callsBefore = f.fake->calls.size();
        const auto logon = sap::SapLogon(Profile);
        QVERIFY(!logon);
        QVERIFY(!logon.failure().isEmpty());
        QVERIFY(f.fake->calls.mid(callsBefore).isEmpty());
        QVERIFY(f.notices.notices.isEmpty());
    }
    // The waiter is the replaced session's, and goes with it.
    QCOMPARE(sap::CurrentWaiter(), installed);
    sap::SetWaiter(nullptr);
}

void TestSapSession::theReplacedSessionComesBackWhole()
{
    FakeSapFixture f(Profile);
    f.addDefaultProfile();
    QVERIFY(sap::SapLogon(Profile));
    const auto connection = sap::SapConnection();
    const sap::LogonControl *control = sap::SapLogonControl().get();
    {
        store::FreshSession fresh;
        QVERIFY(!sap::SapConnection());
        QTest::ignoreMessage(QtWarningMsg, "提示: in the fresh session");
        store::ShowNotice(QStringLiteral("in the fresh session"));
    }
    QCOMPARE(sap::SapConnection(), connection);
    QCOMPARE(sap::SapLogonControl().get(), control);
    QCOMPARE(store::FormMain(), &*f.workbench);
    // The fresh session's notice did not reach this one's sink.
    QVERIFY(f.notices.notices.isEmpty());
    sap::SapLogoff();
    QCOMPARE(f.fake->calls.mid(f.fake->calls.size() - 2),
        (QStringList { QStringLiteral("logoff"), QStringLiteral("release logon") }));
}

void TestSapSession::theTestSeamsAreTheSessions()
{
    using namespace std::chrono_literals;
    QList<int> outerSleeps;
    const auto realSleeper = store::CurrentSession().setSleeper([&](int ms) { outerSleeps << ms; });
    const sap::soap::Timeouts defaults = sap::soap::SetTimeouts({ 250ms, 2s });
    {
        store::FreshSession fresh;
        // The real wait and the default time-outs, whatever the other session set.
        QVERIFY(!fresh.session().setSleeper({}));
        QCOMPARE(sap::soap::CurrentTimeouts().connect, defaults.connect);
        QCOMPARE(sap::soap::CurrentTimeouts().silence, defaults.silence);
        QList<int> freshSleeps;
        fresh.session().setSleeper([&](int ms) { freshSleeps << ms; });
        sap::soap::SetTimeouts({ 100ms, 1s });
        store::Sleep(7);
        QCOMPARE(freshSleeps, QList<int> { 7 });
    }
    // The replaced session's own come back; the fresh one's went with it.
    QCOMPARE(sap::soap::CurrentTimeouts().connect, 250ms);
    QCOMPARE(sap::soap::CurrentTimeouts().silence, 2s);
    store::Sleep(3);
    QCOMPARE(outerSleeps, QList<int> { 3 });
    sap::soap::SetTimeouts(defaults);
    store::CurrentSession().setSleeper(realSleeper);
}

void TestSapSession::anActionsFailedLogonStaysInItsSession()
{
    FakeSapFixture f(Profile);
    f.addDefaultProfile();
    f.fake->logonResult = false;
    sap::UserAction action;
    QVERIFY(!sap::SapLogon(Profile));
    QVERIFY(sap::UserAction::logonFailed());
    {
        store::FreshSession fresh;
        QVERIFY(!sap::UserAction::logonFailed());
        QCOMPARE(sap::LogonFailedNotice(), sap::LogonFailedText());
    }
    QVERIFY(sap::UserAction::logonFailed());
}

void TestSapSession::sessionsFollowEachOther_data()
{
    QTest::addColumn<int>("sessions");
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
}

void TestSapSession::sessionsFollowEachOther()
{
    // Each session of a row logs on anew with fakes of its own: nothing of
    // the one before is left to answer in its place.
    QFETCH(int, sessions);
    for (int i = 0; i < sessions; ++i) {
        store::FreshSession fresh;
        FakeSapFixture f(Profile);
        f.addDefaultProfile();
        QVERIFY(!sap::SapConnection());
        QVERIFY(sap::SapLogon(Profile));
        QCOMPARE(f.fake->calls.count(QStringLiteral("logon(0,true)")), 1);
        QCOMPARE(f.fake->calls.first(), QStringLiteral("createLogon"));
    }
}

KOVALIN_TEST_MAIN(TestSapSession, QCoreApplication)
#include "tst_sap_session.moc"
