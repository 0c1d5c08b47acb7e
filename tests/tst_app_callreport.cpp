// SPDX-License-Identifier: MIT
// What an execution tells beyond success or failure: the reason a call failed
// and the error messages of a BAPI's return parameter as lines under the end
// of the execution in the log, and the time and request count of each
// describe and execute in the status bar.
#include <QHeaderView>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>

#include <optional>

#include "app/ActionMeter.h"
#include "app/UnitFgrid.h"
#include "sap/SapLogon.h"
#include "support/DataSetContents.h"
#include "support/FakeTransport.h"
#include "support/SapSimProcess.h"
#include "support/TestMain.h"
#include "tst_app_workbenchfixture.h"
#include "widgets/DataGrid.h"

namespace {

// Types a value into the "值" cell of the row whose first column is key, as the grid's editor would,
// the "Import" page opened first.
void typeValue(SimWorkbench &bench, const char *gridName, const QString &key, const QString &value)
{
    // onPage opens the page before it looks for the grid, since a page's controls are made when it
    // is first opened. QVERIFY2 and QFAIL return from this helper only, so after a failure here
    // the calling test runs on with the failure recorded.
    auto *grid = bench.onPage<widgets::DataGrid>(QStringLiteral("Import"), gridName);
    QVERIFY2(grid, gridName);
    QAbstractItemModel *model = grid->model();
    // The header maps the leftmost visible position to its model column, so the key is still found
    // if the columns are shown in another order than the model's.
    const int keyColumn = grid->horizontalHeader()->logicalIndex(0);
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->headerData(column, Qt::Horizontal).toString() != u"值")
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, keyColumn).data().toString() == key) {
                // The first matching row takes the value. setData must report true, so a cell that
                // refuses the edit fails here and not later as a puzzling log.
                QVERIFY(model->setData(model->index(row, column), value));
                return;
            }
        }
    }
    // Reached when no column is titled "值" or no row of it has the key.
    QFAIL(qPrintable(QStringLiteral("no value cell for %1 in %2").arg(key, QLatin1String(gridName))));
}

// The status bar must exist under this name, as the pointer is used unchecked.
QString statusText(const SimWorkbench &bench)
{
    return bench.child<QStatusBar>("StatusBar_main")->currentMessage();
}

// "<action>: 用时 <n> ms, 请求 <count> 次" with any duration.
QRegularExpression meterPattern(const QString &action, int requests)
{
    // The action holds brackets, which unescaped would form a character class and not match
    // themselves. arg() works on the last literal alone, so a "%1" inside the action stays as it
    // is. With "X" and 3 the pattern accepts "X: 用时 0 ms, 请求 3 次" and nothing before or after it.
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(action)
        + QStringLiteral(": 用时 \\d+ ms, 请求 %1 次$").arg(requests));
}

} // namespace

class TestAppCallReport final : public QObject
{
    Q_OBJECT

    std::optional<SapSimProcess> m_sim;

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Resetting an empty optional does nothing, so this also holds when startSimulator was never
    // run.
    void cleanupTestCase() { m_sim.reset(); }

    // ---- with scripted components ----

    void aFailedCallLogsItsReasonUnderTheEnd_data()
    {
        QTest::addColumn<bool>("callSucceeds");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("log");
        const QString begin = QStringLiteral("开始执行[Z_DESCRIBED]");
        const QString end = QStringLiteral("结束执行[Z_DESCRIBED]");
        // The line break in the failure text becomes a space, so the reason takes up a single log
        // line.
        QTest::newRow("exception") << false << QStringLiteral("NOT_FOUND: Nothing\nfound")
                                   << QStringList { begin, end,
                                          QStringLiteral("失败原因: NOT_FOUND: Nothing found") };
        QTest::newRow("cancelled") << false << QStringLiteral("cancelled")
                                   << QStringList { begin, end, QStringLiteral("失败原因: cancelled") };
        // With an empty reason the log stops at the end message; no bare "失败原因: " is written.
        QTest::newRow("transport tells nothing") << false << QString() << QStringList { begin, end };
        // A failure text is present although the call succeeds. It must not reach the log, so the
        // outcome and not the text decides.
        QTest::newRow("success") << true << QStringLiteral("stale") << QStringList { begin, end };
    }

    void aFailedCallLogsItsReasonUnderTheEnd()
    {
        QFETCH(bool, callSucceeds);
        QFETCH(QString, failure);
        QFETCH(QStringList, log);
        FakeTransport fake;
        fake->callResult = callSucceeds;
        fake->callFailure = failure;
        SimWorkbench bench(QStringLiteral("fakehost"));
        bench.window->Edit_func().setText(QStringLiteral("Z_DESCRIBED"));
        bench.press("ButtonCALL");

        QCOMPARE(logMessages(bench.log()), log);
        QCOMPARE(bench.boxes.notices, callSucceeds ? QStringList() : QStringList { sap::CallFailedText() });
        // One logon and one call.
        QVERIFY2(statusText(bench).contains(meterPattern(QStringLiteral("RFC执行[Z_DESCRIBED]"), 2)),
            qPrintable(statusText(bench)));
    }

    void anErrorHandingOverValuesIsTheReason()
    {
        FakeTransport fake;
        fake->failAt(QStringLiteral("setExport"));
        SimWorkbench bench(QStringLiteral("fakehost"));
        bench.window->Edit_func().setText(QStringLiteral("Z_DESCRIBED"));
        AppendDataSetRow(bench.dataSet("ClientDataSet_imp"), { QStringLiteral("IV_A"), QStringLiteral("1") });
        bench.press("ButtonCALL");
        const QStringList log = logMessages(bench.log());
        QCOMPARE(log.size(), 3);
        QVERIFY2(log.at(2).startsWith(QStringLiteral("失败原因: ")) && log.at(2).contains(u"setExport"),
            qPrintable(log.at(2)));
        QCOMPARE(bench.boxes.notices, QStringList { sap::CallFailedText() });
    }

    void theMeterCountsOnlyItsOwnRequests()
    {
        FakeTransport fake;
        fake->requests = 40; // made before the action
        SimWorkbench bench(QStringLiteral("fakehost"));
        {
            app::ActionMeter meter(*bench.window->statusBar(), QStringLiteral("X"));
            fake->requests += 3;
        }
        QVERIFY2(
            statusText(bench).contains(meterPattern(QStringLiteral("X"), 3)), qPrintable(statusText(bench)));
        QCOMPARE(app::ActionMeter::text(QStringLiteral("RFC连接[A]"), 1234, 7),
            QStringLiteral("RFC连接[A]: 用时 1234 ms, 请求 7 次"));
    }

    // ---- against the simulated system ----

    void startSimulator()
    {
        // A slot of its own and not part of initTestCase, so the scripted tests above run before
        // any process is started.
        m_sim.emplace();
        QVERIFY2(m_sim->start(), qPrintable(m_sim->standardError()));
    }

    void aModuleRaisingAnExceptionNamesItInTheLog()
    {
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("RFC_READ_TABLE"));
        QVERIFY2(statusText(bench).startsWith(QStringLiteral("RFC连接[RFC_READ_TABLE]: 用时 ")),
            qPrintable(statusText(bench)));
        typeValue(bench, "DBGrid_imp", QStringLiteral("QUERY_TABLE"), QStringLiteral("ZKOV_NO_SUCH_TABLE"));
        bench.press("ButtonCALL");

        QCOMPARE(bench.boxes.notices, QStringList { sap::CallFailedText() });
        const QStringList log = logMessages(bench.log());
        QCOMPARE(log.size(), 5);
        QCOMPARE(log.at(3), QStringLiteral("结束执行[RFC_READ_TABLE]"));
        QVERIFY2(log.at(4).startsWith(QStringLiteral("失败原因: ")), qPrintable(log.at(4)));
        QVERIFY2(log.at(4).contains(QStringLiteral("TABLE_NOT_AVAILABLE")), qPrintable(log.at(4)));
        // The exception's message as SAP's tools write it: class, number (and type), then its text
        // (SOAP-RFC), or its variables where SAP's library has no text (RFC).
        const QString message = TransportUnderTest() == TestTransport::Rfc
            ? QStringLiteral("TABLE_NOT_AVAILABLE: SV 029 E: ZKOV_NO_SUCH_TABLE")
            : QStringLiteral("TABLE_NOT_AVAILABLE: SV 029: Table ZKOV_NO_SUCH_TABLE is not available");
        QVERIFY2(log.at(4).endsWith(message), qPrintable(log.at(4)));
        QVERIFY2(statusText(bench).startsWith(QStringLiteral("RFC执行[RFC_READ_TABLE]: 用时 ")),
            qPrintable(statusText(bench)));
    }

    void aBapiErrorInItsReturnStructureIsLogged()
    {
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("BAPI_COMPANYCODE_GETDETAIL"));
        // The SOAP transport counts its requests: a description makes some.
        QVERIFY2(statusText(bench).contains(QRegularExpression(QStringLiteral(
                     "^RFC连接\\[BAPI_COMPANYCODE_GETDETAIL\\]: 用时 \\d+ ms, 请求 [1-9]\\d* 次$"))),
            qPrintable(statusText(bench)));
        typeValue(bench, "DBGrid_imp", QStringLiteral("COMPANYCODEID"), QStringLiteral("9999"));
        bench.press("ButtonCALL");
        // The call itself succeeded, so no box appears; the BAPI's error is told by the log alone.
        QCOMPARE(bench.boxes.notices, QStringList());
        // mid(3) skips the description's two messages and the begin of the execution.
        QCOMPARE(logMessages(bench.log()).mid(3),
            (QStringList { QStringLiteral("结束执行[BAPI_COMPANYCODE_GETDETAIL]"),
                QStringLiteral("BAPI消息: RETURN: E FC001 Company code 9999 does not exist") }));

        // A known company code: RETURN stays empty and nothing more is logged.
        bench.log().clear();
        // The same cell is overwritten without a new description, so the second call also shows
        // that the earlier error line does not come back.
        typeValue(bench, "DBGrid_imp", QStringLiteral("COMPANYCODEID"), QStringLiteral("0001"));
        bench.press("ButtonCALL");
        QCOMPARE(logMessages(bench.log()),
            (QStringList { QStringLiteral("开始执行[BAPI_COMPANYCODE_GETDETAIL]"),
                QStringLiteral("结束执行[BAPI_COMPANYCODE_GETDETAIL]") }));
    }
};

KOVALIN_TEST_MAIN(TestAppCallReport)
#include "tst_app_callreport.moc"
