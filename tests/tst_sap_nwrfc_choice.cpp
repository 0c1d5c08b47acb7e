// SPDX-License-Identifier: MIT
// Which transport a logon takes: SOAP-RFC for an http(s) address, RFC through
// the NetWeaver RFC library for a host, an IP address or a SAProuter string
// when the library is there, else SOAP-RFC; and that the workbench runs on
// when there is no library, or only one that must be refused.
#include <QElapsedTimer>
#include <QtTest>

#include "sap/FunctionsScope.h"
#include "sap/SapLogon.h"
#include "sap/TransportChoice.h"
#include "sap/Waiting.h"
#include "sap/nwrfc/NwRfcLibrary.h"
#include "support/FakeTransport.h"

using sap::TransportKind;

namespace {

// The outcome's answer; its failure text (empty on success) goes to failure.
bool Answer(const platform::Outcome<> &outcome, QString &failure)
{
    failure = outcome.failure();
    return outcome.ok();
}

const QString Standin = QStringLiteral(KOVALIN_NWRFC_STANDIN);

// Points the loader somewhere and makes it look again.
void UseLibrary(const QByteArray &path)
{
    qunsetenv("SAPNWRFC_HOME");
    qputenv("KOVALIN_NWRFC", path);
    sap::nwrfc::ForgetLoaded();
}

// Says "go on" for a while, then cancels, as a user pressing Cancel.
class CancellingWaiter final : public sap::Waiter
{
public:
    int asked = 0;
    int ended = 0;
    bool stillWaiting(const sap::Text &what, std::chrono::milliseconds elapsed) override
    {
        ++asked;
        this->what = QString::fromStdU16String(what);
        return elapsed < std::chrono::milliseconds(150);
    }
    void done() override { ++ended; }
    QString what;
};

// SAP GUI's controls found, but registered for 32-bit programs only.
class Only32BitControls final : public sap::ComponentFactory
{
public:
    std::unique_ptr<sap::LogonControl> createLogonControl() override
    {
        throw sap::ControlsNeed32Bit("Creating the SAP Logon control failed");
    }
    std::unique_ptr<sap::FunctionsControl> createFunctionsControl() override
    {
        throw sap::ControlsNeed32Bit("Creating the SAP Functions control failed");
    }
};

// The choosing factory over the given SAP GUI controls, installed while it lives.
class ChoosingWithSapGui final
{
public:
    explicit ChoosingWithSapGui(std::unique_ptr<sap::ComponentFactory> sapGui)
        : m_previous(sap::SetTransport(sap::CreateChoosingFactory(std::move(sapGui))))
    { }
    ~ChoosingWithSapGui() { sap::SetTransport(std::move(m_previous)); }
    ChoosingWithSapGui(const ChoosingWithSapGui &) = delete;
    ChoosingWithSapGui &operator=(const ChoosingWithSapGui &) = delete;

private:
    std::unique_ptr<sap::ComponentFactory> m_previous;
};

} // namespace

class TestTransportChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qputenv("KOVALIN_STANDIN_210_00", ""); }
    void cleanup()
    {
        sap::SapLogonControl().reset();
        sap::SapConnection().reset();
    }

    void choice_data();
    void choice();
    void hostGoesThroughTheLibrary();
    void noLibraryFallsBackToSoap();
    void refusedLibraryFallsBackToSoap();
    void routerNeedsTheLibrary();
    void cancelEndsAWaitingCall();
    void sapGuiTakesHostsNotAddresses();
    void controlsFor32BitOnlySaySo();
};

void TestTransportChoice::choice_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("sapGui");
    QTest::addColumn<TransportKind>("expected");

    QTest::newRow("https, library there")
        << "https://sap.example:44300" << true << false << TransportKind::SoapRfc;
    QTest::newRow("http in capitals")
        << "HTTP://sap.example:8000/x" << true << false << TransportKind::SoapRfc;
    QTest::newRow("host name") << "sapprd01" << true << false << TransportKind::NwRfc;
    QTest::newRow("IP address") << "10.20.30.40" << true << false << TransportKind::NwRfc;
    QTest::newRow("IPv6 address") << "fd00::12" << true << false << TransportKind::NwRfc;
    QTest::newRow("SAProuter string")
        << "/H/router.example/S/3299/H/sapprd01" << true << false << TransportKind::NwRfc;
    QTest::newRow("host name, no library") << "sapprd01" << false << false << TransportKind::SoapRfc;
    QTest::newRow("blanks around https")
        << "  https://sap.example" << true << false << TransportKind::SoapRfc;
    // SAP GUI's controls take what they can reach, and never an http(s) address.
    QTest::newRow("host name, SAP GUI and library") << "sapprd01" << true << true << TransportKind::SapGui;
    QTest::newRow("host name, SAP GUI only") << "sapprd01" << false << true << TransportKind::SapGui;
    QTest::newRow("SAProuter string, SAP GUI")
        << "/H/router.example/S/3299/H/sapprd01" << false << true << TransportKind::SapGui;
    QTest::newRow("https, SAP GUI") << "https://sap.example:44300" << true << true << TransportKind::SoapRfc;
    QTest::newRow("http, SAP GUI") << " http://sap.example" << false << true << TransportKind::SoapRfc;
}

void TestTransportChoice::choice()
{
    QFETCH(QString, server);
    QFETCH(bool, loaded);
    QFETCH(bool, sapGui);
    QFETCH(TransportKind, expected);
    QCOMPARE(sap::ChooseTransport(server.toStdU16String(), loaded, sapGui), expected);
}

void TestTransportChoice::hostGoesThroughTheLibrary()
{
    UseLibrary(Standin.toLocal8Bit());
    QString failure;
    QVERIFY2(Answer(sap::SapTestConnection(QStringLiteral("NPL"), QStringLiteral("001"),
                        QStringLiteral("127.0.0.210"), QStringLiteral("00"), QStringLiteral("DEVELOPER"),
                        QStringLiteral("Down1oad")),
                 failure),
        qPrintable(failure));
    const QString transport = QString::fromStdU16String(sap::SapConnection()->transport());
    QCOMPARE(transport, QStringLiteral("RFC 127.0.0.210 系统 00 (NetWeaver RFC 库 7500.0.99)"));
    QVERIFY(QString::fromStdU16String(sap::RfcLibraryReport()).contains(u"7500.0.99"));

    // An http address goes over SOAP-RFC even with the library there; nobody
    // listens on that port, so the logon fails, saying where it went.
    QVERIFY(!Answer(
        sap::SapLogonWith(QStringLiteral("NPL"), QStringLiteral("001"), QStringLiteral("http://127.0.0.1:9"),
            QStringLiteral("00"), QStringLiteral("DEVELOPER"), QStringLiteral("Down1oad")),
        failure));
    QVERIFY2(QString::fromStdU16String(sap::SapConnection()->transport())
                 .startsWith(u"SOAP-RFC http://127.0.0.1:9"),
        qPrintable(QString::fromStdU16String(sap::SapConnection()->transport())));
}

void TestTransportChoice::noLibraryFallsBackToSoap()
{
    UseLibrary("/nonexistent/kovalin/libsapnwrfc.so");
    QString failure;
    // Loopback on a port where nothing listens: SOAP-RFC over HTTPS fails fast.
    QVERIFY(
        !Answer(sap::SapLogonWith(QStringLiteral("NPL"), QStringLiteral("001"), QStringLiteral("127.0.0.1"),
                    QStringLiteral("97"), QStringLiteral("DEVELOPER"), QStringLiteral("Down1oad")),
            failure));
    QVERIFY(!failure.isEmpty());
    const QString transport = QString::fromStdU16String(sap::SapConnection()->transport());
    QVERIFY2(
        transport.startsWith(u"SOAP-RFC https://127.0.0.1:44397/sap/bc/soap/rfc"), qPrintable(transport));
    QVERIFY2(transport.contains(u"未找到 NetWeaver RFC 库"), qPrintable(transport));
}

void TestTransportChoice::refusedLibraryFallsBackToSoap()
{
    UseLibrary(KOVALIN_NWRFC_INCOMPLETE);
    QString failure;
    QVERIFY(
        !Answer(sap::SapLogonWith(QStringLiteral("NPL"), QStringLiteral("001"), QStringLiteral("127.0.0.1"),
                    QStringLiteral("97"), QStringLiteral("DEVELOPER"), QStringLiteral("Down1oad")),
            failure));
    const QString transport = QString::fromStdU16String(sap::SapConnection()->transport());
    QVERIFY2(transport.startsWith(u"SOAP-RFC https://"), qPrintable(transport));
    QVERIFY2(
        transport.contains(u"NetWeaver RFC 库不可用") && transport.contains(u"缺少"), qPrintable(transport));
}

void TestTransportChoice::routerNeedsTheLibrary()
{
    UseLibrary("/nonexistent/kovalin/libsapnwrfc.so");
    QString failure;
    QVERIFY(!Answer(sap::SapLogonWith(QStringLiteral("NPL"), QStringLiteral("001"),
                        QStringLiteral("/H/127.0.0.1/S/3299/H/127.0.0.210"), QStringLiteral("00"),
                        QStringLiteral("DEVELOPER"), QStringLiteral("Down1oad")),
        failure));
    QVERIFY2(failure.contains(u"SAProuter 字符串需要 SAP 的 NetWeaver RFC 库"), qPrintable(failure));

    // With the library, the route is taken (the stand-in only checks that
    // every hop is on this machine).
    UseLibrary(Standin.toLocal8Bit());
    QVERIFY2(Answer(sap::SapLogonWith(QStringLiteral("NPL"), QStringLiteral("001"),
                        QStringLiteral("/H/127.0.0.1/S/3299/H/127.0.0.210"), QStringLiteral("00"),
                        QStringLiteral("DEVELOPER"), QStringLiteral("Down1oad")),
                 failure),
        qPrintable(failure));
    QVERIFY(QString::fromStdU16String(sap::SapConnection()->transport())
                .startsWith(u"RFC /H/127.0.0.1/S/3299/H/127.0.0.210 系统 00"));
    sap::SapLogoff();
    QVERIFY(!Answer(sap::SapLogonWith(QStringLiteral("NPL"), QStringLiteral("001"),
                        QStringLiteral("/H/192.0.2.1/S/3299/H/127.0.0.210"), QStringLiteral("00"),
                        QStringLiteral("DEVELOPER"), QStringLiteral("Down1oad")),
        failure));
    QVERIFY2(failure.contains(u"not reached"), qPrintable(failure));
}

void TestTransportChoice::cancelEndsAWaitingCall()
{
    UseLibrary(Standin.toLocal8Bit());
    qputenv("KOVALIN_STANDIN_211_00", "--delay-ms 20000");
    auto owned = std::make_unique<CancellingWaiter>();
    CancellingWaiter *waiter = owned.get();
    auto previous = sap::SetWaiter(std::move(owned));
    QString failure;
    QVERIFY2(
        Answer(sap::SapLogonWith(QStringLiteral("NPL"), QStringLiteral("001"), QStringLiteral("127.0.0.211"),
                   QStringLiteral("00"), QStringLiteral("DEVELOPER"), QStringLiteral("Down1oad")),
            failure),
        qPrintable(failure));
    QElapsedTimer timer;
    timer.start();
    bool called = true;
    QString why;
    {
        sap::FunctionsScope scope;
        scope.control().setConnection(sap::SapConnection());
        sap::Function &function = scope.control().add(u"STFC_CONNECTION");
        called = function.call();
        why = QString::fromStdU16String(function.lastFailure());
        // The system closed the cancelled connection: it is not used again.
        QVERIFY_THROWS_EXCEPTION(sap::SapError, scope.control().add(u"RFC_PING"));
    }
    const auto mine = sap::SetWaiter(std::move(previous)); // kept until the checks are done
    QVERIFY(!called);
    QCOMPARE(why, QStringLiteral("已取消"));
    // Asked between slices while the call waited, ended long before the system's 20 s.
    QVERIFY(timer.elapsed() < 10000);
    QVERIFY(waiter->asked > 2);
    // The logon, the description and the call: each waited under the waiter.
    QCOMPARE(waiter->ended, 3);
    QCOMPARE(waiter->what, QStringLiteral("STFC_CONNECTION @ 127.0.0.211"));
}

void TestTransportChoice::sapGuiTakesHostsNotAddresses()
{
    UseLibrary(Standin.toLocal8Bit());
    FakeTransport fake;
    FakeSapScript &script = fake.script();
    ChoosingWithSapGui choosing(sap::SetTransport(nullptr)); // the fake, as SAP GUI's controls
    QString failure;

    // A host goes to SAP GUI's controls, even with the library there, with
    // the connection's values first and Enabled after them.
    QVERIFY2(
        Answer(sap::SapLogonWith(QStringLiteral("NPL"), QStringLiteral("001"), QStringLiteral("127.0.0.210"),
                   QStringLiteral("00"), QStringLiteral("DEVELOPER"), QStringLiteral("Down1oad")),
            failure),
        qPrintable(failure));
    QCOMPARE(script.calls,
        (QStringList { "createLogon", "newConnection", "setSystem(NPL)", "setClient(001)",
            "setApplicationServer(127.0.0.210)", "setSystemNumber(0)", "setUser(DEVELOPER)", "setPassword",
            "setEnabled(false)", "logon(0,true)" }));
    QCOMPARE(script.password, QStringLiteral("Down1oad"));
    {
        sap::FunctionsScope scope;
        scope.control().setConnection(sap::SapConnection());
        QVERIFY(scope.control().add(u"RFC_PING").call());
    }
    QVERIFY2(script.calls.contains(u"createFunctions"), qPrintable(script.calls.join(u'\n')));
    QVERIFY2(script.calls.contains(u"add(RFC_PING)"), qPrintable(script.calls.join(u'\n')));
    sap::SapLogoff();

    // An http(s) address never does: it goes over SOAP-RFC.
    script.calls.clear();
    QVERIFY(!Answer(
        sap::SapLogonWith(QStringLiteral("NPL"), QStringLiteral("001"), QStringLiteral("http://127.0.0.1:9"),
            QStringLiteral("00"), QStringLiteral("DEVELOPER"), QStringLiteral("Down1oad")),
        failure));
    // (The previous logon's control is let go.)
    QCOMPARE(script.calls, QStringList { "release logon" });
    QVERIFY(QString::fromStdU16String(sap::SapConnection()->transport())
                .startsWith(u"SOAP-RFC http://127.0.0.1:9"));
}

void TestTransportChoice::controlsFor32BitOnlySaySo()
{
    // The controls cannot be loaded: the host goes the next way (here
    // SOAP-RFC, nobody listening), and the logon says why, naming the build to take.
    UseLibrary("/nonexistent/kovalin/libsapnwrfc.so");
    ChoosingWithSapGui choosing(std::make_unique<Only32BitControls>());
    QString failure;
    QVERIFY(!Answer(
        sap::SapTestConnection(QStringLiteral("NPL"), QStringLiteral("001"), QStringLiteral("127.0.0.1"),
            QStringLiteral("97"), QStringLiteral("DEVELOPER"), QStringLiteral("Down1oad")),
        failure));
    QVERIFY2(failure.startsWith(sap::ControlsNeed32BitText()), qPrintable(failure));
    QVERIFY2(failure.contains(u"32 位") && failure.contains(u"kovalin-windows-x86"), qPrintable(failure));
    const QString transport = QString::fromStdU16String(sap::SapConnection()->transport());
    QVERIFY2(
        transport.startsWith(u"SOAP-RFC https://127.0.0.1:44397/sap/bc/soap/rfc"), qPrintable(transport));
    QVERIFY2(transport.contains(sap::ControlsNeed32BitText()), qPrintable(transport));
}

QTEST_GUILESS_MAIN(TestTransportChoice)
#include "tst_sap_nwrfc_choice.moc"
