// SPDX-License-Identifier: MIT
// The search action without a window: a name with '*' against a
// kovalin-sapsim, what it lists and what it has to tell.
#include <QTest>

#include "actions/SearchAction.h"
#include "sap/SapLogon.h"
#include "support/SapSimTestCase.h"
#include "support/TestMain.h"
#include "tst_actions_fixture.h"

class TestActionsSearch final : public SapSimTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void matchesAreListedAndNothingIsTold()
    {
        ActionBench bench(m_sim->url());
        const actions::SearchResult result = actions::SearchAction(QStringLiteral("stfc_*")).run();
        QVERIFY(result.listed());
        QCOMPARE(result.found.matches,
            (QList<sap::FunctionMatch> { { "STFC_CONNECTION", "RFC test: connection with echo" },
                { "STFC_STRUCTURE", "Inhomogeneous structure" } }));
        QCOMPARE(result.report.lines, QStringList());
        QCOMPARE(result.report.notices, QStringList());
        QCOMPARE(bench.boxes.notices, QStringList());
    }

    void noMatchIsTheNotFoundNotice()
    {
        ActionBench bench(m_sim->url());
        const actions::SearchResult result = actions::SearchAction(QStringLiteral("ZZZ_NOTHING*")).run();
        QVERIFY(!result.listed());
        QVERIFY(result.found.ok);
        QCOMPARE(result.report.notices, QStringList { sap::NotFoundText() });
        QCOMPARE(result.report.lines, QStringList());
        // Told by the window, not by the action.
        QCOMPARE(bench.boxes.notices, QStringList());
    }

    void aFailedLogonListsNothingAndAddsNoNotice()
    {
        ActionBench bench(m_sim->url(), QStringLiteral("wrong password"));
        const actions::SearchResult result = actions::SearchAction(QStringLiteral("STFC*")).run();
        QVERIFY(!result.found.ok);
        QVERIFY(!result.listed());
        // The logon's own notice has been shown; the report adds none.
        QCOMPARE(bench.boxes.notices.size(), 1);
        QVERIFY(bench.boxes.notices.first().startsWith(sap::LogonFailedText()));
        QCOMPARE(result.report.notices, QStringList());
    }
};

KOVALIN_TEST_MAIN(TestActionsSearch, QCoreApplication)
#include "tst_actions_search.moc"
