// SPDX-License-Identifier: MIT
// Test data sets: "Save PARM" keeps the inputs of the described function in
// imptable under its FUNCLIST row, "Loading PARM" puts them back, against
// kovalin-sapsim and through the window's buttons.
#include <QTest>

#include "app/UnitFgrid.h"
#include "platform/ClientDataSet.h"
#include "store/TestDataSets.h"
#include "store/WorkbenchRows.h"
#include "support/DataSetContents.h"
#include "support/SapSimTestCase.h"
#include "support/TestMain.h"
#include "tst_app_workbenchfixture.h"

namespace {

void setValue(platform::ClientDataSet &dataset, int row, int field, const QString &value)
{
    dataset.moveTo(row);
    dataset.edit();
    dataset.setFieldValue(field, value);
    dataset.post();
}

const QString Saved = QStringLiteral("保存成功.");
const QString Loaded = QStringLiteral("加载成功.");

} // namespace

class TestAppTestData final : public SapSimTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void componentsAndTableRowsMakeARoundTrip()
    {
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("STFC_STRUCTURE"));
        platform::ClientDataSet &imps = bench.dataSet("ClientDataSet_imps");
        QCOMPARE(imps.value(0, 1), QStringLiteral("RFCFLOAT"));
        // Values of the widest kinds: Chinese text filling the field, quotes and SQL.
        const QString chinese = QString(25, QChar(0x4F60)); // 50 GBK bytes
        setValue(imps, 0, 2, QStringLiteral("-1.5E+10"));
        setValue(imps, 10, 2, chinese);
        setValue(imps, 11, 2, QStringLiteral("it's'); DROP TABLE imptable; --"));
        platform::ClientDataSet &rows = bench.page(QStringLiteral("RFCTABLE")).ClientDataSet_Fra();
        AppendDataSetRow(rows, { "1.25", "A", "1", "2", "ABCD" });
        AppendDataSetRow(rows, {}); // an empty row keeps its place
        AppendDataSetRow(rows, { "", "", "", "", "", "", "", "", "", "", "", "last cell" });
        const QList<QStringList> typedRows = DataSetRows(rows);
        const QList<QStringList> typedComponents = DataSetRows(imps);

        bench.press("Button_load");
        QCOMPARE(bench.boxes.notices, QStringList { Saved });
        // The function became a favourite, described by its short text.
        const auto favourites = bench.db.rows(QStringLiteral("SELECT ID, FUNCNAME, FUNCINFO FROM FUNCLIST"));
        QCOMPARE(favourites.size(), 1);
        QCOMPARE(favourites.first().at(1).toString(), QStringLiteral("STFC_STRUCTURE"));
        QCOMPARE(
            favourites.first().at(2).toString(), bench.window->findChild<QLineEdit *>("Edit_txt")->text());
        QCOMPARE(bench.db
                     .rows(QStringLiteral("SELECT COUNT(*) FROM imptable WHERE ID = ?"),
                         { favourites.first().at(0) })
                     .first()
                     .first()
                     .toInt(),
            3 + 1 + 5 + 1);

        // A new description empties the grids; loading brings everything back.
        bench.describe(QStringLiteral("STFC_STRUCTURE"));
        QCOMPARE(
            DataSetRows(bench.page(QStringLiteral("RFCTABLE")).ClientDataSet_Fra()), QList<QStringList>());
        bench.boxes.clear();
        bench.press("Button_save");
        QCOMPARE(bench.boxes.notices, QStringList { Loaded });
        QCOMPARE(DataSetRows(bench.dataSet("ClientDataSet_imps")), typedComponents);
        QCOMPARE(DataSetRows(bench.page(QStringLiteral("RFCTABLE")).ClientDataSet_Fra()), typedRows);
        QCOMPARE(logMessages(bench.log()).last(), QStringLiteral("加载参数[STFC_STRUCTURE]"));

        // Saving again replaces the set: a value emptied since is empty after loading.
        setValue(bench.dataSet("ClientDataSet_imps"), 0, 2, QString());
        bench.page(QStringLiteral("RFCTABLE")).ClientDataSet_Fra().emptyDataSet();
        bench.press("Button_load");
        setValue(bench.dataSet("ClientDataSet_imps"), 0, 2, QStringLiteral("typed later"));
        AppendDataSetRow(bench.page(QStringLiteral("RFCTABLE")).ClientDataSet_Fra(), { "9" });
        bench.press("Button_save");
        QCOMPARE(bench.dataSet("ClientDataSet_imps").value(0, 2), QString());
        QCOMPARE(bench.dataSet("ClientDataSet_imps").value(10, 2), chinese);
        QCOMPARE(
            DataSetRows(bench.page(QStringLiteral("RFCTABLE")).ClientDataSet_Fra()), QList<QStringList>());
        QCOMPARE(bench.db.rows(QStringLiteral("SELECT COUNT(*) FROM FUNCLIST")).first().first().toInt(), 1);
    }

    void importValuesRoundTripAndWhatIsGoneIsLogged()
    {
        SimWorkbench bench(m_sim->url());
        // A favourite saved twice under the name: the first row holds the set.
        bench.db.exec(QStringLiteral("INSERT INTO FUNCLIST (FUNCNAME, FUNCINFO) VALUES (?, ?), (?, ?)"),
            { "STFC_CONNECTION", "first", "STFC_CONNECTION", "second" });
        bench.describe(QStringLiteral("STFC_CONNECTION"));
        setValue(bench.dataSet("ClientDataSet_imp"), 0, 1, QStringLiteral("Grüße 你好"));
        bench.press("Button_load");
        QCOMPARE(bench.boxes.notices, QStringList { Saved });
        QCOMPARE(bench.db.rows(QStringLiteral("SELECT ID, impField, impValue, impType FROM imptable")),
            (QList<QVariantList> { { 1, "REQUTEXT", "Grüße 你好", "SY-LISEL" } }));

        // Entries the interface no longer has: a parameter, a component, a page, a column.
        for (const char *field :
            { "OLD_PARAM", "OLDSTRUCT-FIELD", "OLDTABLE[]", "OLDTABLE[1]-F", "bad[name" })
            bench.db.exec(QStringLiteral("INSERT INTO imptable VALUES (1, ?, 'x', '')"),
                { QString::fromLatin1(field) });
        setValue(bench.dataSet("ClientDataSet_imp"), 0, 1, QString());
        bench.boxes.clear();
        bench.press("Button_save");
        QCOMPARE(bench.boxes.notices, QStringList { Loaded });
        QCOMPARE(bench.dataSet("ClientDataSet_imp").value(0, 1), QStringLiteral("Grüße 你好"));
        QCOMPARE(logMessages(bench.log()).mid(2),
            (QStringList { "保存参数[STFC_CONNECTION]", "加载参数[STFC_CONNECTION]", "已不存在: OLD_PARAM",
                "已不存在: OLDSTRUCT-FIELD", "已不存在: OLDTABLE[]", "已不存在: OLDTABLE[1]-F",
                "已不存在: bad[name" }));
    }

    void pageEntriesFindTheirRowsOrAreLoggedAsGone_data()
    {
        QTest::addColumn<QList<QStringList>>("entries"); // impField, impValue
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("secondFloat"); // RFCFLOAT of the second row
        QTest::addColumn<QStringList>("gone");
        QTest::newRow("a cell before its row count")
            << QList<QStringList> { { "RFCTABLE[2]-RFCFLOAT", "2.5" }, { "RFCTABLE[]", "2" } } << 2 << "2.5"
            << QStringList();
        QTest::newRow("past the last row, an unknown column")
            << QList<QStringList> { { "RFCTABLE[]", "2" }, { "RFCTABLE[3]-RFCFLOAT", "1" },
                   { "RFCTABLE[1]-NO_SUCH", "1" }, { "RFCTABLE[2]-RFCFLOAT", "-1.5E+10" } }
            << 2 << "-1.5E+10" << QStringList { "RFCTABLE[3]-RFCFLOAT", "RFCTABLE[1]-NO_SUCH" };
        QTest::newRow("a cell of a page without a row count")
            << QList<QStringList> { { "RFCTABLE[1]-RFCFLOAT", "1" } } << 0 << QString()
            << QStringList { "RFCTABLE[1]-RFCFLOAT" };
    }
    void pageEntriesFindTheirRowsOrAreLoggedAsGone()
    {
        QFETCH(const QList<QStringList>, entries);
        QFETCH(const int, rows);
        QFETCH(const QString, secondFloat);
        QFETCH(const QStringList, gone);
        SimWorkbench bench(m_sim->url());
        bench.db.exec(
            QStringLiteral("INSERT INTO FUNCLIST (FUNCNAME, FUNCINFO) VALUES ('STFC_STRUCTURE', '')"));
        for (const QStringList &entry : entries)
            bench.db.exec(
                QStringLiteral("INSERT INTO imptable VALUES (1, ?, ?, '')"), { entry[0], entry[1] });
        bench.describe(QStringLiteral("STFC_STRUCTURE"));
        bench.press("Button_save");
        QCOMPARE(bench.boxes.notices, QStringList { Loaded });
        const platform::ClientDataSet &page = bench.page(QStringLiteral("RFCTABLE")).ClientDataSet_Fra();
        QCOMPARE(page.recordCount(), rows);
        if (rows > 1)
            QCOMPARE(page.value(1, page.fieldIndex(QStringLiteral("RFCFLOAT"))), secondFloat);
        QStringList logged;
        for (const QString &field : gone)
            logged << QStringLiteral("已不存在: ") + field;
        QCOMPARE(logMessages(bench.log()).filter(QStringLiteral("已不存在: ")), logged);
    }

    void aStoredValueItsFieldRefusesLoadsNothing_data()
    {
        QTest::addColumn<QString>("field"); // impField
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("notice");
        // ---- the value rule of the field as it is now ----
        QTest::newRow("ABC for a CHAR 2 column") << "RFCTABLE[1]-RFCCHAR2"
                                                 << "ABC"
                                                 << "RFCTABLE[1]-RFCCHAR2: 最多 2 个字符";
        QTest::newRow("eight letters for a CHAR 4 component") << "IMPORTSTRUCT-RFCCHAR4"
                                                              << "ABCDEFGH"
                                                              << "IMPORTSTRUCT-RFCCHAR4: 最多 4 个字符";
        QTest::newRow("a date that does not exist") << "IMPORTSTRUCT-RFCDATE"
                                                    << "20161232"
                                                    << "IMPORTSTRUCT-RFCDATE: 日期不存在";
        QTest::newRow("an INT1 out of range") << "RFCTABLE[2]-RFCINT1"
                                              << "300"
                                              << "RFCTABLE[2]-RFCINT1: 超出范围 0 到 255";
        QTest::newRow("more than the column's bytes") << "RFCTABLE[1]-RFCCHAR1"
                                                      << "ABCDEFGH"
                                                      << "RFCTABLE[1]-RFCCHAR1: 超出字段长度";
        // ---- row counts bounded to what the workbench holds ----
        QTest::newRow("two thousand million rows") << "RFCTABLE[]"
                                                   << "2000000000"
                                                   << "RFCTABLE[]: 保存的行数 2000000000 超过 1000000 行";
        QTest::newRow("2e7 rows") << "RFCTABLE[]"
                                  << "2e7"
                                  << "RFCTABLE[]: 行数无效 (2e7)";
        QTest::newRow("a negative count") << "RFCTABLE[]"
                                          << "-1"
                                          << "RFCTABLE[]: 行数无效 (-1)";
        QTest::newRow("a count past 64 bits") << "RFCTABLE[]"
                                              << "99999999999999999999"
                                              << "RFCTABLE[]: 行数无效 (99999999999999999999)";
    }
    void aStoredValueItsFieldRefusesLoadsNothing()
    {
        QFETCH(const QString, field);
        QFETCH(const QString, value);
        QFETCH(const QString, notice);
        SimWorkbench bench(m_sim->url());
        bench.db.exec(
            QStringLiteral("INSERT INTO FUNCLIST (FUNCNAME, FUNCINFO) VALUES ('STFC_STRUCTURE', '')"));
        for (const QStringList &entry :
            QList<QStringList> { { "RFCTABLE[]", "2" }, { "IMPORTSTRUCT-RFCCHAR1", "S" }, { field, value } })
            bench.db.exec(
                QStringLiteral("INSERT INTO imptable VALUES (1, ?, ?, '')"), { entry[0], entry[1] });
        bench.describe(QStringLiteral("STFC_STRUCTURE"));
        // What stands before the load stays as it is.
        platform::ClientDataSet &imps = bench.dataSet("ClientDataSet_imps");
        setValue(imps, 1, 2, QStringLiteral("Q"));
        platform::ClientDataSet &page = bench.page(QStringLiteral("RFCTABLE")).ClientDataSet_Fra();
        AppendDataSetRow(page, { "1.25", "A" });
        const QList<QStringList> components = DataSetRows(imps);
        const QList<QStringList> rows = DataSetRows(page);

        bench.press("Button_save");
        QCOMPARE(bench.boxes.notices, QStringList { notice + QStringLiteral("\n没有加载.") });
        QCOMPARE(DataSetRows(imps), components);
        QCOMPARE(DataSetRows(page), rows);
        QVERIFY(logMessages(bench.log()).filter(QStringLiteral("加载参数")).isEmpty());
    }

    void withoutADataSetOrFunctionNothingIsChanged()
    {
        SimWorkbench bench(m_sim->url());
        // Nothing described: the buttons do nothing.
        bench.press("Button_load");
        bench.press("Button_save");
        QCOMPARE(bench.boxes.notices, QStringList());
        QCOMPARE(bench.db.rows(QStringLiteral("SELECT COUNT(*) FROM FUNCLIST")).first().first().toInt(), 0);

        bench.describe(QStringLiteral("STFC_CONNECTION"));
        bench.press("Button_save");
        QCOMPARE(bench.boxes.notices, QStringList { QStringLiteral("没有保存的参数.") });
    }

    void aRefusedWriteSavesNothing()
    {
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("STFC_CONNECTION"));
        setValue(bench.dataSet("ClientDataSet_imp"), 0, 1, QStringLiteral("value"));
        // The last insert of the transaction fails: the favourite row goes too.
        bench.db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON imptable BEGIN "
                                     "SELECT RAISE(ABORT, 'refused'); END"));
        bench.press("Button_load");
        QCOMPARE(bench.boxes.notices, QStringList { QStringLiteral("保存失败.") });
        QCOMPARE(bench.db.rows(QStringLiteral("SELECT COUNT(*) FROM FUNCLIST")).first().first().toInt(), 0);
        QVERIFY(logMessages(bench.log()).filter(QStringLiteral("保存参数")).isEmpty());
    }

    void entriesEncodeWhereEachValueGoes()
    {
        platform::ClientDataSet imp, imps, tab;
        store::DeclareWorkbenchFields(imp, store::WorkbenchDataSet::Imp);
        store::DeclareWorkbenchFields(imps, store::WorkbenchDataSet::Imps);
        store::DeclareWorkbenchFields(tab, store::WorkbenchDataSet::Tab);
        imp.createDataSet();
        imps.createDataSet();
        tab.createDataSet();
        AppendDataSetRow(imp, { "IV_A", "1", "INT4" });
        AppendDataSetRow(imp, { "IV_EMPTY", "", "CHAR1" });
        AppendDataSetRow(imp, { "IS_S", store::StructureMarker, "ZKOV_PAIR" });
        AppendDataSetRow(imps, { "IS_S", "KEY", "K" });
        AppendDataSetRow(imps, { "IS_S", "TEXT", "" });
        AppendDataSetRow(tab, { "IT_IN", "ZKOV_PAIR" });
        QCOMPARE(store::CollectTestData(imp, imps, tab, {}),
            (QList<store::TestDataEntry> { { "IV_A", "1", "INT4" }, { "IS_S-KEY", "K", "ZKOV_PAIR" } }));
    }
};

KOVALIN_TEST_MAIN(TestAppTestData)
#include "tst_app_testdata.moc"
