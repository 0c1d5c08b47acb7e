// SPDX-License-Identifier: MIT
// The workbench over SAP's NetWeaver RFC library (the stand-in) while a step
// stalls on the system: the logon, the function's description or the call.
// Each waits on a thread of its own under the progress window; Cancel gives
// the user control back at once, also with a library that has no RfcCancel;
// the action ends as its failure path does, and the step's late result,
// when it comes, is dropped: nothing of it is ever shown as a success.
#include <QLocale>
#include <QStandardPaths>

#include <optional>

#include "sap/SapLogon.h"
#include "sap/nwrfc/NwRfcLibrary.h"
#include "sap/nwrfc/NwRfcStep.h"
#include "support/TestMain.h"
#include "tst_app_progressuser.h"
#include "tst_app_workbenchfixture.h"

namespace {

enum class Action { Describe, Execute };

// What the stall does to the log pane, after the lines before it.
struct Stall
{
    QStringList options; // the stand-in system's
    Action action = Action::Describe;
    QString calling; // what the progress window names, host left out
    QString notice;
    QStringList log;
};

} // namespace

Q_DECLARE_METATYPE(Stall)

class TestAppRfcWaits final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QStandardPaths::setTestModeEnabled(true);
        qputenv("KOVALIN_TEST_TRANSPORT", "rfc");
    }

    void cancelEndsAStalledStep_data()
    {
        QTest::addColumn<QByteArray>("library");
        QTest::addColumn<Stall>("stall");
        const QStringList held { QStringLiteral("--fault"), QStringLiteral("stall"),
            QStringLiteral("--delay-ms"), QStringLiteral("4000") };
        const Stall logon { held, Action::Describe, QStringLiteral("RFC_PING"),
            sap::LogonFailedText() + QStringLiteral("\n已取消"),
            { QStringLiteral("准备连接[STFC_CONNECTION]") } };
        // The describe reads the dictionary with RFC_READ_TABLE: its description is held.
        const Stall description { held
                + QStringList { QStringLiteral("--fault-on"), QStringLiteral("RFC_GET_FUNCTION_INTERFACE") },
            Action::Describe, QStringLiteral("RFC_READ_TABLE"), sap::CallFailedText(),
            { QStringLiteral("准备连接[STFC_CONNECTION]") } };
        const Stall call { held
                + QStringList { QStringLiteral("--fault-on"), QStringLiteral("STFC_CONNECTION") },
            Action::Execute, QStringLiteral("STFC_CONNECTION"), sap::CallFailedText(),
            { QStringLiteral("开始执行[STFC_CONNECTION]"), QStringLiteral("结束执行[STFC_CONNECTION]"),
                TFormMain::FailureLinePrefix() + QStringLiteral("已取消") } };
        const QByteArray without = KOVALIN_NWRFC_NOCANCEL;
        const QByteArray with = KOVALIN_NWRFC_STANDIN;
        QTest::newRow("logon, library without RfcCancel") << without << logon;
        QTest::newRow("description, library without RfcCancel") << without << description;
        QTest::newRow("call, library without RfcCancel") << without << call;
        QTest::newRow("description, library with RfcCancel") << with << description;
        QTest::newRow("call, library with RfcCancel") << with << call;
    }

    void cancelEndsAStalledStep()
    {
        QFETCH(QByteArray, library);
        QFETCH(Stall, stall);
        SapSimProcess system;
        QVERIFY(system.start(stall.options));
        qputenv("KOVALIN_NWRFC", library);
        sap::nwrfc::ForgetLoaded();
        SimWorkbench bench(system.url());
        bench.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(bench.window.get()));
        if (stall.action == Action::Execute) {
            bench.describe(QStringLiteral("STFC_CONNECTION"));
            QCOMPARE(bench.boxes.notices, QStringList());
        }
        const qsizetype before = logMessages(bench.log()).size();

        UserAtProgress user;
        if (stall.action == Action::Execute)
            bench.press("ButtonCALL");
        else
            bench.describe(QStringLiteral("STFC_CONNECTION"));
        const qint64 controlBack = user.sinceCancel.isValid() ? user.sinceCancel.elapsed() : -1;

        QVERIFY2(user.appearedAfter >= 900 && user.appearedAfter < 3000,
            qPrintable(QString::number(user.appearedAfter)));
        QCOMPARE(user.calling, QStringLiteral("正在调用 %1 @ %2").arg(stall.calling, system.url()));
        QVERIFY2(controlBack >= 0 && controlBack < 1000, qPrintable(QString::number(controlBack)));
        QCOMPARE(bench.boxes.notices, QStringList { stall.notice });
        const QStringList log = logMessages(bench.log());
        QCOMPARE(log.mid(before), stall.log);

        // The stalled step comes back later, to nobody: nothing changes.
        QTRY_COMPARE_WITH_TIMEOUT(sap::nwrfc::StepsStillRunning(), 0, 20000);
        QCoreApplication::processEvents();
        QCOMPARE(logMessages(bench.log()), log);
        QCOMPARE(bench.boxes.notices, QStringList { stall.notice });
        QVERIFY(!QApplication::activeModalWidget());
        sap::nwrfc::ForgetLoaded();
    }
};

KOVALIN_TEST_MAIN(TestAppRfcWaits)
#include "tst_app_rfcwaits.moc"
