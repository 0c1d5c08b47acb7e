// SPDX-License-Identifier: MIT
// The execute action without a window, against a kovalin-sapsim: the values
// of the datasets go there and back, and the closing log entry says what the
// window cannot show (why the call failed, a BAPI's messages, deep
// components).
#include <QTest>

#include "actions/ExecuteAction.h"
#include "sap/SapLogon.h"
#include "support/DataSetContents.h"
#include "support/SapSimTestCase.h"
#include "support/TestMain.h"
#include "tst_actions_fixture.h"

namespace {

// Types the value into the value field of the row whose first field is name.
void setValue(platform::ClientDataSet &dataset, const QString &name, int field, const QString &value)
{
    for (int row = 0; row < dataset.recordCount(); ++row) {
        if (dataset.value(row, 0) == name || dataset.value(row, 1) == name) {
            dataset.moveTo(row);
            dataset.edit();
            dataset.setFieldValue(field, value);
            dataset.post();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row %1").arg(name)));
}

actions::Report Execute(ActionBench &bench, const QString &name)
{
    actions::ExecuteAction execute(name, bench.sets(), bench.described);
    [&] { QCOMPARE(execute.startLine(), QStringLiteral("开始执行[%1]").arg(name)); }();
    return execute.run(bench.transports);
}

} // namespace

class TestActionsExecute final : public SapSimTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void theExportsComeBackAndTheEntryClosesTheCall()
    {
        ActionBench bench(m_sim->url());
        QVERIFY(bench.describe(QStringLiteral("STFC_CONNECTION")));
        setValue(bench.imp, QStringLiteral("REQUTEXT"), 1, QStringLiteral("Grüße 你好"));
        const actions::Report report = Execute(bench, QStringLiteral("STFC_CONNECTION"));
        // The description named the transport already.
        QCOMPARE(report.lines, QStringList { QStringLiteral("结束执行[STFC_CONNECTION]") });
        QCOMPARE(report.notices, QStringList());
        QCOMPARE(bench.boxes.notices, QStringList());
        QCOMPARE(bench.exp.value(0, 0), QStringLiteral("ECHOTEXT"));
        QCOMPARE(bench.exp.value(0, 1), QStringLiteral("Grüße 你好"));
    }

    void theReturnedRowsFillThePage()
    {
        ActionBench bench(m_sim->url());
        QVERIFY(bench.describe(QStringLiteral("STFC_STRUCTURE")));
        setValue(bench.imps, QStringLiteral("RFCDATA2"), 2, QStringLiteral("data two"));
        QCOMPARE(Execute(bench, QStringLiteral("STFC_STRUCTURE")).lines.first(),
            QStringLiteral("结束执行[STFC_STRUCTURE]"));
        QCOMPARE(DataSetRows(bench.exps).last(), (QStringList { "ECHOSTRUCT", "RFCDATA2", "data two" }));
        // The structure comes back as the page's one row.
        ActionPage *page = bench.page(QStringLiteral("RFCTABLE"));
        QVERIFY(page);
        platform::ClientDataSet &rows = page->ClientDataSet_Fra();
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.value(0, rows.fieldIndex(QStringLiteral("RFCDATA2"))), QStringLiteral("data two"));
    }

    void whatCannotBeShownIsALine_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("parameter"); // an import typed, or a component
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("lines"); // after the first
        QTest::newRow("a BAPI's error message") << "BAPI_COMPANYCODE_GETDETAIL"
                                                << "COMPANYCODEID"
                                                << "9999"
                                                << QStringList { actions::ExecuteAction::BapiLinePrefix()
                                                       + "RETURN: E FC001 Company code 9999 does not exist" };
        QTest::newRow("a deep component") << "Z_KOV_DEEP"
                                          << "NAME"
                                          << "NAME1" << QStringList { "未显示[ES_DEEP-ITEMS]: 表, 2 行" };
    }
    void whatCannotBeShownIsALine()
    {
        QFETCH(const QString, function);
        QFETCH(const QString, parameter);
        QFETCH(const QString, value);
        QFETCH(const QStringList, lines);
        ActionBench bench(m_sim->url());
        QVERIFY(bench.describe(function));
        if (parameter == u"NAME")
            setValue(bench.imps, parameter, 2, value);
        else
            setValue(bench.imp, parameter, 1, value);
        const actions::Report report = Execute(bench, function);
        QCOMPARE(report.lines.mid(1), lines);
        QCOMPARE(bench.boxes.notices, QStringList());
    }

    void theDeepComponentsCellHoldsItsSummary()
    {
        ActionBench bench(m_sim->url());
        QVERIFY(bench.describe(QStringLiteral("Z_KOV_DEEP")));
        setValue(bench.imps, QStringLiteral("NAME"), 2, QStringLiteral("NAME1"));
        Execute(bench, QStringLiteral("Z_KOV_DEEP"));
        QCOMPARE(DataSetRows(bench.exps),
            (QList<QStringList> { { "ES_DEEP", "NAME", "NAME1" }, { "ES_DEEP", "ITEMS", "2 行" } }));
    }

    void aFailedCallIsTheFailureLine()
    {
        ActionBench bench(m_sim->url());
        QVERIFY(bench.describe(QStringLiteral("RFC_RAISE_ERROR")));
        setValue(bench.imp, QStringLiteral("METHOD"), 1, QStringLiteral("2"));
        const actions::Report report = Execute(bench, QStringLiteral("RFC_RAISE_ERROR"));
        QCOMPARE(report.lines,
            (QStringList { QStringLiteral("结束执行[RFC_RAISE_ERROR]"),
                actions::ExecuteAction::FailureLinePrefix() + QStringLiteral("RAISE_EXCEPTION") }));
    }

    void aNewTransportIsNamedOnce()
    {
        // A description over one logon names it; the execution after it does not.
        ActionBench bench(m_sim->url());
        actions::TransportLog fresh;
        QVERIFY(bench.describe(QStringLiteral("STFC_CONNECTION")));
        actions::ExecuteAction execute(QStringLiteral("STFC_CONNECTION"), bench.sets(), bench.described);
        const actions::Report first = execute.run(fresh);
        QCOMPARE(first.lines.size(), 2);
        QCOMPARE(first.lines.last(), sap::TransportLabel() + sap::LastTransport());
        QCOMPARE(execute.run(fresh).lines, QStringList { QStringLiteral("结束执行[STFC_CONNECTION]") });
    }
};

KOVALIN_TEST_MAIN(TestActionsExecute, QCoreApplication)
#include "tst_actions_execute.moc"
