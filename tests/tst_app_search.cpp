// SPDX-License-Identifier: MIT
// Finding remote-enabled modules by a name with '*': the list that "RFC连接"
// opens, choosing from it, the row limit, and the names without '*'.
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/UnitFuncSearch.h"
#include "sap/FunctionSearch.h"
#include "sap/SapLogon.h"
#include "store/Notices.h"
#include "support/SapSimTestCase.h"
#include "support/TestMain.h"
#include "tst_app_workbenchfixture.h"

namespace {

// Reads the list as the user sees it, the first two columns of each row as display text. Rows stay
// in model order, so comparing the result checks the sorting too.
QList<QStringList> listed(const TFormFuncSearch &dialog)
{
    QList<QStringList> rows;
    QAbstractItemModel *model = dialog.ListView_funcs().model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << QStringList { model->index(row, 0).data().toString(),
            model->index(row, 1).data().toString() };
    return rows;
}

} // namespace

class TestAppSearch final : public SapSimTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a pattern, the LIKE text made from it, and a name with the expected verdict
    // of the exact check.
    void patternsBecomeLikeAndAreCheckedExactly_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("like");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("prefix") << "BAPI_COMPANY*"
                                << "BAPI_COMPANY%"
                                << "BAPI_COMPANYCODE_GETLIST" << true;
        // In LIKE an underscore stands for any one character, so BAPI_COMPANY% would also accept
        // BAPIXCOMPANY. The exact check takes the underscore literally and turns that name down.
        QTest::newRow("underscore is literal") << "BAPI_COMPANY*"
                                               << "BAPI_COMPANY%"
                                               << "BAPIXCOMPANY" << false;
        // Blanks at the ends are dropped and letters raised: " stfc_* " becomes "STFC_%".
        QTest::newRow("lower case") << " stfc_* "
                                    << "STFC_%"
                                    << "STFC_CONNECTION" << true;
        QTest::newRow("inside") << "*COMPANY*LIST"
                                << "%COMPANY%LIST"
                                << "BAPI_COMPANYCODE_GETLIST" << true;
        // The pattern must cover the whole name. In BAPI_GETLISTS an S is left over after GETLIST,
        // so it does not match.
        QTest::newRow("suffix must end") << "*GETLIST"
                                         << "%GETLIST"
                                         << "BAPI_GETLISTS" << false;
        // The quote passes through LikePattern unchanged; it is not doubled at this stage.
        QTest::newRow("quote") << "Z'*"
                               << "Z'%"
                               << "Z'A" << true;
    }
    void patternsBecomeLikeAndAreCheckedExactly()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, like);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QVERIFY(sap::IsSearchPattern(pattern));
        QCOMPARE(sap::LikePattern(pattern), like);
        // The exact check takes the pattern as typed, not its LIKE form.
        QCOMPARE(sap::MatchesPattern(name, pattern), matches);
    }

    void aPatternListsTheRemoteModulesAndChoosingDescribes()
    {
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("STFC*"));
        auto *dialog = bench.window->findChild<TFormFuncSearch *>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // Exactly these two, in this order; the selection by row number further down depends on
        // it.
        QCOMPARE(listed(*dialog),
            (QList<QStringList> { { "STFC_CONNECTION", "RFC test: connection with echo" },
                // STFC_STRUCTURE has its German text first.
                { "STFC_STRUCTURE", "Inhomogeneous structure" } }));
        // An empty note means that the list was not cut.
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("Label_note"))->text(), QString());
        QCOMPARE(bench.boxes.notices, QStringList());
        // Nothing was described yet.
        QCOMPARE(bench.window->Edit_func().text(), QString());
        QVERIFY(logMessages(bench.log()).isEmpty());
        // One read of TFDIR and one of TFTIT, each with its logon.
        QVERIFY2(bench.child<QStatusBar>("StatusBar_main")
                     ->currentMessage()
                     .startsWith(QStringLiteral("RFC连接[STFC*]: 用时 ")),
            qPrintable(bench.child<QStatusBar>("StatusBar_main")->currentMessage()));

        // Takes the second row on purpose: a dialog that just returned the first would give
        // STFC_CONNECTION and fail below.
        dialog->ListView_funcs().selectRow(1);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Button_ok")), Qt::LeftButton);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(bench.window->Edit_frcname().text(), QStringLiteral("STFC_STRUCTURE"));
        QCOMPARE(bench.window->Edit_func().text(), QStringLiteral("STFC_STRUCTURE"));
        // Choosing goes on to describe the module without another click, and the log holds the
        // messages of that one call only.
        QCOMPARE(logMessages(bench.log()),
            (QStringList {
                QStringLiteral("准备连接[STFC_STRUCTURE]"), QStringLiteral("已连接[STFC_STRUCTURE]") }));
    }

    // The name column fits the longest name listed (30 characters, the most
    // a module's name has), and is never narrower than at first.
    void longNamesShowWhole()
    {
        TFormFuncSearch dialog;
        const QString longest(30, u'W');
        dialog.setMatches(QStringLiteral("W*"),
            { .ok = true,
                .matches = { { longest, QStringLiteral("widest") }, { QStringLiteral("W"), {} } } });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QTableView &list = dialog.ListView_funcs();
        const auto &view = static_cast<const QAbstractItemView &>(list);
        const QModelIndex name = list.model()->index(0, 0);
        QCOMPARE(name.data().toString(), longest);
        QVERIFY2(view.sizeHintForIndex(name).width() <= list.columnWidth(0),
            qPrintable(
                QStringLiteral("%1 > %2").arg(view.sizeHintForIndex(name).width()).arg(list.columnWidth(0))));

        dialog.setMatches(QStringLiteral("W*"), { .ok = true, .matches = { { QStringLiteral("W"), {} } } });
        QCOMPARE(list.columnWidth(0), 220);
    }

    void modulesThatAreNotRemoteEnabledAreLeftOut()
    {
        SimWorkbench bench(m_sim->url());
        const sap::FunctionSearchResult result
            = sap::SearchFunctions(QStringLiteral("z_kov_l*"), store::ShowNotice);
        QVERIFY(result.ok);
        QVERIFY(!result.truncated);
        QCOMPARE(result.matches,
            (QList<sap::FunctionMatch> { { "Z_KOV_LENGTHS", "Kovalin: fields of internal length 4 and 25" },
                { "Z_KOV_LONG_NAME", "Kovalin: parameter name of 30 characters" } }));
    }

    void shortTextsAreInTheLogonLanguage()
    {
        SimWorkbench bench(m_sim->url());
        // Z_KOV_CHINESE has its Chinese text first; the logon language is English.
        const sap::FunctionSearchResult result
            = sap::SearchFunctions(QStringLiteral("Z_KOV_C*"), store::ShowNotice);
        QVERIFY(result.ok);
        QCOMPARE(result.matches.size(), 1);
        QCOMPARE(result.matches.first(), (sap::FunctionMatch { "Z_KOV_CHINESE", "Kovalin: Chinese texts" }));
        // A module without a text is listed with an empty one.
        const sap::FunctionSearchResult untexted
            = sap::SearchFunctions(QStringLiteral("Z_KOV_NO_T*"), store::ShowNotice);
        QCOMPARE(untexted.matches, (QList<sap::FunctionMatch> { { "Z_KOV_NO_TEXT", "" } }));
    }

    void moreMatchesThanTheLimitAreCutWithANote()
    {
        SimWorkbench bench(m_sim->url());
        const sap::FunctionSearchResult result
            = sap::SearchFunctions(QStringLiteral("*"), store::ShowNotice, 3);
        QVERIFY(result.ok);
        QVERIFY(result.truncated);
        QCOMPARE(result.matches.size(), 3);
        TFormFuncSearch dialog;
        dialog.setMatches(QStringLiteral("*"), result);
        QCOMPARE(listed(dialog).size(), 3);
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("Label_note"))->text(),
            TFormFuncSearch::truncatedNote(3));
        // Exactly the limit: no note.
        const sap::FunctionSearchResult exact
            = sap::SearchFunctions(QStringLiteral("STFC*"), store::ShowNotice, 2);
        QVERIFY(!exact.truncated);
        QCOMPARE(exact.matches.size(), 2);
    }

    void aSearchOfManyTextReadsLogsOnOnce()
    {
        // 100 more modules: one directory read and three text reads (40 names each).
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QJsonArray directory;
        QJsonArray texts;
        for (int i = 0; i < 100; ++i) {
            const QString name = QStringLiteral("Z_MANY_%1").arg(i, 3, 10, QChar(u'0'));
            directory.append(QJsonObject { { "FUNCNAME", name }, { "FMODE", "R" } });
            texts.append(QJsonObject { { "SPRAS", "E" }, { "FUNCNAME", name }, { "STEXT", name.toLower() } });
        }
        QFile data(dir.filePath(QStringLiteral("many.json")));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write(QJsonDocument(QJsonObject { { "TFDIR", directory }, { "TFTIT", texts } }).toJson());
        data.close();
        const QString tracePath = dir.filePath(QStringLiteral("trace"));
        SapSimProcess sim;
        QVERIFY2(
            sim.start({ QStringLiteral("--data"), data.fileName(), QStringLiteral("--trace"), tracePath }),
            qPrintable(sim.standardError()));

        SimWorkbench bench(sim.url());
        const sap::FunctionSearchResult result
            = sap::SearchFunctions(QStringLiteral("Z_MANY*"), store::ShowNotice);
        QVERIFY(result.ok);
        QCOMPARE(result.matches.size(), 100);
        QCOMPARE(result.matches.last(), (sap::FunctionMatch { "Z_MANY_099", "z_many_099" }));
        QFile trace(tracePath);
        QVERIFY(trace.open(QIODevice::ReadOnly));
        const QStringList requests = QString::fromUtf8(trace.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(requests.filter(QStringLiteral("RFC_PING")).size(), 1);
        QCOMPARE(requests.filter(QStringLiteral("200 RFC_READ_TABLE")).size(), 4);
    }

    void nothingFoundIsTheNotFoundNotice()
    {
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("ZZZ_NOTHING*"));
        QCOMPARE(bench.boxes.notices, QStringList { sap::NotFoundText() });
        QVERIFY(!bench.window->findChild<TFormFuncSearch *>()
            || !bench.window->findChild<TFormFuncSearch *>()->isVisible());
    }

    void aFailedLogonIsTheLogonNotice()
    {
        SimWorkbench bench(m_sim->url(), QStringLiteral("wrong password"));
        bench.describe(QStringLiteral("STFC*"));
        QCOMPARE(bench.boxes.notices.size(), 1);
        QCOMPARE(bench.boxes.notices.first().left(sap::LogonFailedText().size()), sap::LogonFailedText());
        QVERIFY(!bench.window->findChild<TFormFuncSearch *>());
    }
};

KOVALIN_TEST_MAIN(TestAppSearch)
#include "tst_app_search.moc"
