// SPDX-License-Identifier: MIT
// The test data action without a window: the inputs kept in the local
// database and put back, and what each outcome has to log and tell.
#include <QTest>

#include "actions/TestDataAction.h"
#include "support/DataSetContents.h"
#include "support/TestMain.h"
#include "tst_actions_fixture.h"

namespace {

const QString Function = QStringLiteral("Z_KOV_PAIR");

void setCell(platform::ClientDataSet &dataset, int row, int field, const QString &value)
{
    dataset.moveTo(row);
    dataset.edit();
    dataset.setFieldValue(field, value);
    dataset.post();
}

// The inputs of a described function: a value, a structure and a table page.
void describePair(ActionBench &bench)
{
    AppendDataSetRow(bench.imp, { "IV_TEXT", "", "CHAR10" });
    AppendDataSetRow(bench.imp, { "IS_PAIR", store::StructureMarker, "ZKOV_PAIR" });
    AppendDataSetRow(bench.imps, { "IS_PAIR", "KEY", "" });
    AppendDataSetRow(bench.imps, { "IS_PAIR", "TEXT", "" });
    AppendDataSetRow(bench.tab, { "IT_ROWS", "ZKOV_PAIR" });
    bench.addPage(QStringLiteral("IT_ROWS"), { QStringLiteral("KEY"), QStringLiteral("TEXT") });
}

int favourites(ActionBench &bench)
{
    return bench.db.rows(QStringLiteral("SELECT COUNT(*) FROM FUNCLIST")).first().first().toInt();
}

} // namespace

class TestActionsTestData final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savedInputsComeBackAndWhatIsGoneIsALine()
    {
        ActionBench bench;
        describePair(bench);
        setCell(bench.imp, 0, 1, QStringLiteral("Grüße 你好"));
        setCell(bench.imps, 1, 2, QStringLiteral("B"));
        AppendDataSetRow(bench.pages.front().ClientDataSet_Fra(), { "K1", "first" });
        const actions::TestDataAction action(bench.workbench.ADOQuery_tmp(), bench.sets());

        const actions::Report saved = action.save(Function, QStringLiteral("a pair"));
        QCOMPARE(saved.lines, QStringList { QStringLiteral("保存参数[Z_KOV_PAIR]") });
        QCOMPARE(saved.notices, QStringList { QStringLiteral("保存成功.") });
        QCOMPARE(bench.db.rows(QStringLiteral("SELECT FUNCNAME, FUNCINFO FROM FUNCLIST")),
            (QList<QVariantList> { { Function, "a pair" } }));
        // Told by the window, not by the action.
        QCOMPARE(bench.boxes.notices, QStringList());

        bench.db.exec(QStringLiteral("INSERT INTO imptable VALUES (1, 'OLD_PARAM', 'x', '')"));
        setCell(bench.imp, 0, 1, QString());
        setCell(bench.imps, 1, 2, QString());
        bench.pages.front().ClientDataSet_Fra().emptyDataSet();
        const actions::Report loaded = action.load(Function);
        QCOMPARE(loaded.lines,
            (QStringList { QStringLiteral("加载参数[Z_KOV_PAIR]"),
                actions::TestDataAction::SkippedLinePrefix() + QStringLiteral("OLD_PARAM") }));
        QCOMPARE(loaded.notices, QStringList { QStringLiteral("加载成功.") });
        QCOMPARE(bench.imp.value(0, 1), QStringLiteral("Grüße 你好"));
        QCOMPARE(DataSetRows(bench.imps),
            (QList<QStringList> { { "IS_PAIR", "KEY", "" }, { "IS_PAIR", "TEXT", "B" } }));
        QCOMPARE(
            DataSetRows(bench.pages.front().ClientDataSet_Fra()), (QList<QStringList> { { "K1", "first" } }));
    }

    void whatFailsIsANoticeAndNoLine_data()
    {
        QTest::addColumn<QStringList>("setUp"); // SQL run before the action
        QTest::addColumn<bool>("save"); // save, or load
        QTest::addColumn<QString>("notice");
        QTest::newRow("nothing stored") << QStringList() << false << "没有保存的参数.";
        QTest::newRow("a favourite without entries")
            << QStringList { "INSERT INTO FUNCLIST (FUNCNAME, FUNCINFO) VALUES ('Z_KOV_PAIR', '')" } << false
            << "没有保存的参数.";
        QTest::newRow("a value its component refuses")
            << QStringList { "INSERT INTO FUNCLIST (FUNCNAME, FUNCINFO) VALUES ('Z_KOV_PAIR', '')",
                   "INSERT INTO imptable VALUES (1, 'IT_ROWS[]', 'many', '')" }
            << false << "IT_ROWS[]: 行数无效 (many)\n没有加载.";
        QTest::newRow("an unreadable table") << QStringList {
            "INSERT INTO FUNCLIST (FUNCNAME, FUNCINFO) VALUES ('Z_KOV_PAIR', '')", "DROP TABLE imptable"
        } << false << "加载失败.";
        QTest::newRow("a refused write")
            << QStringList { "CREATE TRIGGER refuse BEFORE INSERT ON imptable BEGIN "
                             "SELECT RAISE(ABORT, 'refused'); END" }
            << true << "保存失败.";
    }
    void whatFailsIsANoticeAndNoLine()
    {
        QFETCH(const QStringList, setUp);
        QFETCH(const bool, save);
        QFETCH(const QString, notice);
        ActionBench bench;
        describePair(bench);
        setCell(bench.imp, 0, 1, QStringLiteral("kept"));
        for (const QString &statement : setUp)
            QVERIFY(bench.db.exec(statement));
        const QList<QStringList> inputs = DataSetRows(bench.imp);
        const actions::TestDataAction action(bench.workbench.ADOQuery_tmp(), bench.sets());

        const actions::Report report = save ? action.save(Function, QString()) : action.load(Function);
        QCOMPARE(report.lines, QStringList());
        QCOMPARE(report.notices, QStringList { notice });
        QCOMPARE(DataSetRows(bench.imp), inputs);
        if (save)
            QCOMPARE(favourites(bench), 0);
    }
};

KOVALIN_TEST_MAIN(TestActionsTestData, QCoreApplication)
#include "tst_actions_testdata.moc"
