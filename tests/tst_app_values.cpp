// SPDX-License-Identifier: MIT
// The value rule through the window: a value its field cannot hold exactly is
// said when the user leaves the cell (the cell keeps it, marked), refused by
// the paste, and refused again by the execution with the same words; nothing
// is sent. Against kovalin-sapsim, and over RFC through the stand-in library.
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "app/UnitFgrid.h"
#include "platform/ClientDataSet.h"
#include "sap/SapLogon.h"
#include "support/DataSetContents.h"
#include "support/SapSimTestCase.h"
#include "support/TestMain.h"
#include "support/WindowActivation.h"
#include "tst_app_workbenchfixture.h"
#include "widgets/DataGrid.h"

namespace {

// Gives the grid the keyboard focus in the active workbench, as a click would.
bool focus(SimWorkbench &bench, widgets::DataGrid &grid)
{
    return FocusOnItsPages(*bench.window, grid);
}

// The grid's index of the value column in the row whose first field is key
// (and whose second is component, when given); invalid when there is none.
QModelIndex valueCell(widgets::DataGrid &grid, const QString &key, const QString &component, int valueField)
{
    const QAbstractItemModel *model = grid.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() != key)
            continue;
        if (!component.isEmpty() && model->index(row, 1).data().toString() != component)
            continue;
        return model->index(row, valueField);
    }
    return {};
}

// Opens the cell's editor, puts the text in as the clipboard's (the user's
// paste into the editor: any character), and leaves the cell with Tab.
bool typeAndLeave(widgets::DataGrid &grid, const QModelIndex &index, const QString &text)
{
    grid.commitEdit(); // the editor a Tab opened on the next cell
    grid.setCurrentIndex(index);
    grid.edit(index);
    QPointer<QLineEdit> editor;
    for (QLineEdit *line : grid.viewport()->findChildren<QLineEdit *>())
        if (line->isVisible() && grid.visualRect(index).contains(line->geometry().center()))
            editor = line;
    if (!editor)
        return false;
    editor->selectAll();
    QTest::keyClick(editor.data(), Qt::Key_Delete);
    if (!text.isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(editor.data(), Qt::Key_V, Qt::ControlModifier);
    }
    QTest::keyClick(editor.data(), Qt::Key_Tab);
    // Tab leaves the cell (and may open the next one's editor).
    return QTest::qWaitFor([&] { return !editor; });
}

// Types values into the fields of the import structure (one each, leaving
// every cell with Tab), appends the same values as a row of the table page,
// executes, and checks that the export structure and the page give them
// back exactly.
void roundTripStructureAndRow(SimWorkbench &bench, widgets::DataGrid &grid, const QString &structure,
    const QStringList &fields, const QString &table, const QStringList &values)
{
    QVERIFY(focus(bench, grid));
    for (int i = 0; i < fields.size(); ++i)
        QVERIFY(typeAndLeave(grid, valueCell(grid, structure, fields[i], 2), values[i]));
    AppendDataSetRow(bench.page(table).ClientDataSet_Fra(), values);
    bench.press("ButtonCALL");
    QCOMPARE(bench.boxes.notices, QStringList());
    const platform::ClientDataSet &exps = bench.dataSet("ClientDataSet_exps");
    QStringList echoed;
    for (int row = 0; row < exps.recordCount(); ++row)
        echoed << exps.value(row, 2);
    QCOMPARE(echoed, values);
    QCOMPARE(DataSetRows(bench.page(table).ClientDataSet_Fra()), QList<QStringList> { values });
}

} // namespace

class TestAppValues final : public SapSimTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void aValueItsFieldCannotHoldIsSaidMarkedAndNotSent_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("component"); // empty: a simple import value
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("notice");

        // ---- CHAR counts characters, not bytes ----
        QTest::newRow("CHAR 4, eight letters") << "STFC_STRUCTURE"
                                               << "IMPORTSTRUCT"
                                               << "RFCCHAR4"
                                               << "ABCDEFGH"
                                               << "IMPORTSTRUCT-RFCCHAR4: 最多 4 个字符";
        QTest::newRow("CHAR 255, 256 characters") << "STFC_CONNECTION"
                                                  << "REQUTEXT"
                                                  << "" << QString(256, u'x') << "REQUTEXT: 最多 255 个字符";
        QTest::newRow("CHAR 4, five Chinese characters") << "STFC_STRUCTURE"
                                                         << "IMPORTSTRUCT"
                                                         << "RFCCHAR4"
                                                         << "中文字符串"
                                                         << "IMPORTSTRUCT-RFCCHAR4: 最多 4 个字符";
        // ---- numbers are never rounded ----
        QTest::newRow("DEC 13,2, three decimals") << "Z_KOV_WIDEST"
                                                  << "IS_WIDE"
                                                  << "AMOUNT"
                                                  << "-12.345"
                                                  << "IS_WIDE-AMOUNT: 最多 2 位小数";
        QTest::newRow("INT1 256") << "Z_KOV_WIDEST"
                                  << "IS_WIDE"
                                  << "TINY"
                                  << "256"
                                  << "IS_WIDE-TINY: 超出范围 0 到 255";
        // ---- the calendar and the clock ----
        QTest::newRow("DATS 20161232") << "Z_KOV_WIDEST"
                                       << "IS_WIDE"
                                       << "DAY"
                                       << "20161232"
                                       << "IS_WIDE-DAY: 日期不存在";
        QTest::newRow("DATS 20230229, no leap year") << "Z_KOV_WIDEST"
                                                     << "IS_WIDE"
                                                     << "DAY"
                                                     << "20230229"
                                                     << "IS_WIDE-DAY: 日期不存在";
        QTest::newRow("TIMS 123466") << "Z_KOV_WIDEST"
                                     << "IS_WIDE"
                                     << "TIME"
                                     << "123466"
                                     << "IS_WIDE-TIME: 时间不存在 (000000 到 235959)";
        // ---- characters SOAP-RFC cannot carry ----
        QTest::newRow("U+0001 in REQUTEXT")
            << "STFC_CONNECTION"
            << "REQUTEXT"
            << "" << QStringLiteral("x\x01y") << "REQUTEXT: 不能含字符 U+0001";
        QTest::newRow("NUL in a CHAR") << "STFC_STRUCTURE"
                                       << "IMPORTSTRUCT"
                                       << "RFCCHAR4" << QString::fromUtf16(u"AB\u0000D", 4)
                                       << "IMPORTSTRUCT-RFCCHAR4: 不能含字符 U+0000";
        // ---- RAW as hex ----
        QTest::newRow("RAW 3, odd hex digits") << "STFC_STRUCTURE"
                                               << "IMPORTSTRUCT"
                                               << "RFCHEX3"
                                               << "0A0B0"
                                               << "IMPORTSTRUCT-RFCHEX3: 十六进制数字个数应为偶数";
    }

    void aValueItsFieldCannotHoldIsSaidMarkedAndNotSent()
    {
        QFETCH(QString, function);
        QFETCH(QString, parameter);
        QFETCH(QString, component);
        QFETCH(QString, value);
        QFETCH(QString, notice);

        SimWorkbench bench(m_sim->url());
        bench.describe(function);
        QCOMPARE(bench.boxes.notices, QStringList());
        const bool simple = component.isEmpty();
        auto *grid = bench.onPage<widgets::DataGrid>(
            QStringLiteral("Import"), simple ? "DBGrid_imp" : "DBGrid_imps");
        QVERIFY(grid);
        QVERIFY(focus(bench, *grid));
        const QModelIndex cell = valueCell(*grid, parameter, component, simple ? 1 : 2);
        QVERIFY(cell.isValid());

        QVERIFY(typeAndLeave(*grid, cell, value));
        // Said once the cell is left; the cell keeps what was typed, marked, the reason its tool tip.
        QTRY_COMPARE(bench.boxes.notices, QStringList { notice });
        QCOMPARE(cell.data().toString(), value);
        QVERIFY(grid->isMarked(cell));
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), notice);

        // The execution refuses it in the same words, and nothing comes back.
        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, (QStringList { notice, notice }));
        QVERIFY(logMessages(bench.log()).contains(TFormMain::FailureLinePrefix() + notice));
        const platform::ClientDataSet &exp = bench.dataSet("ClientDataSet_exp");
        for (int row = 0; row < exp.recordCount(); ++row)
            QVERIFY(exp.value(row, 1).isEmpty() || exp.value(row, 1) == store::StructureMarker);

        // Taken out, the rest goes.
        QVERIFY(focus(bench, *grid)); // the execution showed the "Attributes" page
        QVERIFY(typeAndLeave(*grid, cell, QString()));
        QVERIFY(!grid->isMarked(cell));
        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, (QStringList { notice, notice }));
    }

    void anOverlongValueStaysWholeInItsCell_data()
    {
        QTest::addColumn<QString>("value");
        // RFCTABLE's RFCCHAR4 column holds 8 GBK bytes (INTLEN, two a character).
        QTest::newRow("five Chinese characters, four of which would fit") << "中文字符串";
        QTest::newRow("twelve letters") << "ABCDEFGHIJKL";
    }

    void anOverlongValueStaysWholeInItsCell()
    {
        QFETCH(QString, value);
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("STFC_STRUCTURE"));
        TFrameGrid &page = bench.page(QStringLiteral("RFCTABLE"));
        platform::ClientDataSet &rows = page.ClientDataSet_Fra();
        widgets::DataGrid &grid = page.DBGrid_Fra();
        QVERIFY(focus(bench, grid));
        AppendDataSetRow(rows, QStringList(rows.fieldCount()));
        const int column = rows.fieldIndex(QStringLiteral("RFCCHAR4"));
        QVERIFY(column >= 0);
        const QModelIndex cell = grid.model()->index(0, column);
        QVERIFY(typeAndLeave(grid, cell, value));

        // Kept as typed, marked, said; never cut to the column into a value that would go.
        const QString notice = QStringLiteral("RFCTABLE[1]-RFCCHAR4: 最多 4 个字符");
        QTRY_COMPARE(bench.boxes.notices, QStringList { notice });
        QCOMPARE(cell.data().toString(), value);
        QCOMPARE(rows.value(0, column), value);
        QVERIFY(grid.isMarked(cell));
        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, (QStringList { notice, notice }));
        QVERIFY(logMessages(bench.log()).contains(TFormMain::FailureLinePrefix() + notice));
    }

    void valuesAtTheEdgeOfTheirFieldGo_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("value");
        QTest::newRow("leap day") << "DAY"
                                  << "20240229";
        QTest::newRow("the initial date") << "DAY"
                                          << "00000000";
        QTest::newRow("last second") << "TIME"
                                     << "235959";
        QTest::newRow("two decimals, a zero after them") << "AMOUNT"
                                                         << "-12.340";
        QTest::newRow("CHAR 10 of Chinese") << "TEXT"
                                            << "中文字符中文字符中文";
    }

    void valuesAtTheEdgeOfTheirFieldGo()
    {
        QFETCH(QString, component);
        QFETCH(QString, value);
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_WIDEST"));
        auto *grid = bench.onPage<widgets::DataGrid>(QStringLiteral("Import"), "DBGrid_imps");
        QVERIFY(grid);
        QVERIFY(focus(bench, *grid));
        const QModelIndex cell = valueCell(*grid, QStringLiteral("IS_WIDE"), component, 2);
        QVERIFY(typeAndLeave(*grid, cell, value));
        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, QStringList());
        QVERIFY(!grid->isMarked(cell));
        const platform::ClientDataSet &exps = bench.dataSet("ClientDataSet_exps");
        QString echoed;
        for (int row = 0; row < exps.recordCount(); ++row)
            if (exps.value(row, 1) == component)
                echoed = exps.value(row, 2);
        // A packed number comes back in its own form: the value is the same.
        QCOMPARE(echoed, component == u"AMOUNT" ? QStringLiteral("-12.34") : value);
    }

    void theConnectorTestsDataTypesComeBackExactly()
    {
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_DATATYPES"));
        QCOMPARE(bench.boxes.notices, QStringList());
        auto *grid = bench.onPage<widgets::DataGrid>(QStringLiteral("Import"), "DBGrid_imps");
        QVERIFY(grid);
        // TEXT STRING, BYTES XSTRING, PRICE CURR 15,4, WEIGHT QUAN 13,3, BIG INT8: the widest of each.
        const QStringList widest { QString(3000, u'字') + QStringLiteral("\t end"),
            QStringLiteral("00FF") + QString(4000, u'A'), "-12345678901.2345", "-1234567890.123",
            "-9223372036854775808" };
        roundTripStructureAndRow(bench, *grid, QStringLiteral("IS_TYPES"),
            { "TEXT", "BYTES", "PRICE", "WEIGHT", "BIG" }, QStringLiteral("T_TYPES"), widest);
        if (QTest::currentTestFailed())
            return;

        // One decimal more than CURR 15,4 and QUAN 13,3 hold: refused, never rounded.
        QVERIFY(focus(bench, *grid));
        QVERIFY(typeAndLeave(*grid, valueCell(*grid, QStringLiteral("IS_TYPES"), QStringLiteral("WEIGHT"), 2),
            QStringLiteral("1.2345")));
        QTRY_COMPARE(bench.boxes.notices, QStringList { QStringLiteral("IS_TYPES-WEIGHT: 最多 3 位小数") });
        // One past INT8's top: refused, never wrapped.
        bench.boxes.notices.clear();
        QVERIFY(focus(bench, *grid));
        QVERIFY(typeAndLeave(*grid, valueCell(*grid, QStringLiteral("IS_TYPES"), QStringLiteral("BIG"), 2),
            QStringLiteral("9223372036854775808")));
        QTRY_COMPARE(bench.boxes.notices,
            QStringList {
                QStringLiteral("IS_TYPES-BIG: 超出范围 -9223372036854775808 到 9223372036854775807") });
    }

    void decimalFloatsAndTimeStampsComeBackExactly_data()
    {
        // DF16 DECFLOAT16, DF34 DECFLOAT34, STAMP UTCLONG: the values SAP's
        // connector tests send, in the forms the library gives them back.
        QTest::addColumn<QStringList>("values");
        QTest::newRow("largest") << QStringList { "9.999999999999999E+384",
            "9.999999999999999999999999999999999E+6144", "9999-12-31T23:59:59.9999999" };
        QTest::newRow("most negative") << QStringList { "-9.999999999999999E+384",
            "-9.999999999999999999999999999999999E+6144", "0001-01-01T00:00:00.0000000" };
        QTest::newRow("smallest") << QStringList { "1E-383", "-1E-6143", "0000-00-00T00:00:00.0000000" };
        QTest::newRow("every digit, no exponent") << QStringList { "-1234567890.123456",
            "1234567890123456789012.345678901234", "2024-02-29T12:00:00.0000001" };
    }

    void decimalFloatsAndTimeStampsComeBackExactly()
    {
        QFETCH(QStringList, values);
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_EDGE_TYPES"));
        QCOMPARE(bench.boxes.notices, QStringList());
        auto *grid = bench.onPage<widgets::DataGrid>(QStringLiteral("Import"), "DBGrid_imps");
        QVERIFY(grid);
        roundTripStructureAndRow(bench, *grid, QStringLiteral("IS_LIMITS"), { "DF16", "DF34", "STAMP" },
            QStringLiteral("T_LIMITS"), values);
    }

    void decimalFloatsAndTimeStampsTheFieldCannotHold_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("notice");
        QTest::newRow("DECFLOAT16, 17 digits") << "DF16"
                                               << "12345678901234567"
                                               << "IS_LIMITS-DF16: 最多 16 位有效数字";
        QTest::newRow("DECFLOAT16, past the largest") << "DF16"
                                                      << "1E+385"
                                                      << "IS_LIMITS-DF16: 超出范围";
        QTest::newRow("DECFLOAT34, 35 digits")
            << "DF34" << QStringLiteral("1.") + QString(34, u'1') << "IS_LIMITS-DF34: 最多 34 位有效数字";
        QTest::newRow("UTCLONG, no leap year") << "STAMP"
                                               << "2023-02-29T00:00:00.0000000"
                                               << "IS_LIMITS-STAMP: 时间戳不存在";
        QTest::newRow("UTCLONG, a number") << "STAMP"
                                           << "1"
                                           << "IS_LIMITS-STAMP: 应为时间戳 YYYY-MM-DDTHH:MM:SS.fffffff";
    }

    void decimalFloatsAndTimeStampsTheFieldCannotHold()
    {
        QFETCH(QString, component);
        QFETCH(QString, value);
        QFETCH(QString, notice);
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_EDGE_TYPES"));
        auto *grid = bench.onPage<widgets::DataGrid>(QStringLiteral("Import"), "DBGrid_imps");
        QVERIFY(grid);
        QVERIFY(focus(bench, *grid));
        const QModelIndex cell = valueCell(*grid, QStringLiteral("IS_LIMITS"), component, 2);
        QVERIFY(typeAndLeave(*grid, cell, value));
        QTRY_COMPARE(bench.boxes.notices, QStringList { notice });
        QCOMPARE(cell.data().toString(), value);
        QVERIFY(grid->isMarked(cell));
        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, (QStringList { notice, notice }));
        QVERIFY(logMessages(bench.log()).contains(TFormMain::FailureLinePrefix() + notice));
    }

    void aCharHoldingNulComesBackOrIsRefusedWithAReason()
    {
        // EV_TEXT is CHAR 4: A, U+0000, BC. SAP's library carries U+0000 in a
        // CHAR; SOAP-RFC's XML 1.0 cannot, so its answer is refused and why is said.
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_NUL_CHAR"));
        QCOMPARE(bench.boxes.notices, QStringList());
        bench.press("ButtonCALL");
        const platform::ClientDataSet &exp = bench.dataSet("ClientDataSet_exp");
        QCOMPARE(exp.recordCount(), 1);
        const QStringList log = logMessages(bench.log());
        if (TransportUnderTest() == TestTransport::Rfc) {
            QCOMPARE(bench.boxes.notices, QStringList());
            QCOMPARE(exp.value(0, 1), QString::fromUtf16(u"A\u0000BC", 4));
        } else {
            QCOMPARE(bench.boxes.notices, QStringList { sap::CallFailedText() });
            QVERIFY2(log.last().startsWith(TFormMain::FailureLinePrefix()) && log.last().contains(u"0x0"),
                qPrintable(log.last()));
            QCOMPARE(exp.value(0, 1), QString());
        }
    }

    void tablesOfElementaryLinesComeBackExactly_data()
    {
        // CT_CODES: lines of the data element ZKOV_CODE (CHAR 10); CT_COUNTS:
        // lines of the built-in INT4. The module returns both reversed.
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("counts");
        QTest::newRow("widest") << QStringList { "ABCDEFGHIJ", QStringLiteral("科瓦林测试组合一二三") }
                                << QStringList { "2147483647", "-2147483648" };
        QTest::newRow("leading blank, initial")
            << QStringList { "  lead", "", "Z" } << QStringList { "0", "-1", "1" };
        QTest::newRow("one line") << QStringList { "X" } << QStringList { "42" };
    }

    void tablesOfElementaryLinesComeBackExactly()
    {
        QFETCH(QStringList, codes);
        QFETCH(QStringList, counts);
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_EDGE_TYPES"));
        QCOMPARE(bench.boxes.notices, QStringList());
        platform::ClientDataSet &codeLines = bench.page(QStringLiteral("CT_CODES")).ClientDataSet_Fra();
        platform::ClientDataSet &countLines = bench.page(QStringLiteral("CT_COUNTS")).ClientDataSet_Fra();
        QCOMPARE(codeLines.fieldNames(), QStringList { "TABLE_LINE" });
        QCOMPARE(countLines.fieldNames(), QStringList { "TABLE_LINE" });
        for (const QString &code : std::as_const(codes))
            AppendDataSetRow(codeLines, { code });
        for (const QString &count : std::as_const(counts))
            AppendDataSetRow(countLines, { count });

        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, QStringList());
        const auto reversed = [](const QStringList &values) {
            QList<QStringList> rows;
            // NOLINTNEXTLINE(modernize-loop-convert): from the last, plainer than a reversed view
            for (auto it = values.crbegin(); it != values.crend(); ++it)
                rows << QStringList { *it };
            return rows;
        };
        QCOMPARE(DataSetRows(codeLines), reversed(codes));
        QCOMPARE(DataSetRows(countLines), reversed(counts));
    }

    void aLineItsTypeCannotHoldIsRefused_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("notice");
        QTest::newRow("11 characters into CHAR 10") << "CT_CODES"
                                                    << "ABCDEFGHIJK"
                                                    << "CT_CODES[1]-TABLE_LINE: 最多 10 个字符";
        QTest::newRow("past INT4, second line")
            << "CT_COUNTS"
            << "1\r\n2147483648"
            << "CT_COUNTS[2]-TABLE_LINE: 超出范围 -2147483648 到 2147483647";
    }

    void aLineItsTypeCannotHoldIsRefused()
    {
        QFETCH(QString, page);
        QFETCH(QString, clipboard);
        QFETCH(QString, notice);
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_EDGE_TYPES"));
        TFrameGrid &frame = bench.page(page);
        platform::ClientDataSet &rows = frame.ClientDataSet_Fra();
        QVERIFY(focus(bench, frame.DBGrid_Fra()));
        AppendDataSetRow(rows, { QStringLiteral("7") });
        frame.DBGrid_Fra().setCurrentIndex(frame.DBGrid_Fra().model()->index(0, 0));

        QGuiApplication::clipboard()->setText(clipboard);
        QTest::keyClick(&frame.DBGrid_Fra(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(bench.boxes.notices, QStringList { notice });
        QCOMPARE(DataSetRows(rows), QList<QStringList> { { "7" } });
    }

    void aPasteTheRuleRefusesChangesNothing_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("notice");
        // RFCTABLE's columns from RFCCHAR2 on: RFCCHAR2 RFCTIME RFCDATE RFCDATA1 RFCDATA2.
        QTest::newRow("ABCD into CHAR 2") << "ABCD"
                                          << "RFCTABLE[1]-RFCCHAR2: 最多 2 个字符";
        QTest::newRow("a date that does not exist, second row")
            << "AB\t120000\t20240101\r\nCD\t120000\t20160230"
            << "RFCTABLE[2]-RFCDATE: 日期不存在";
        QTest::newRow("AB NUL D") << QString::fromUtf16(u"A\u0000", 2)
                                  << "RFCTABLE[1]-RFCCHAR2: 不能含字符 U+0000";
    }

    void aPasteTheRuleRefusesChangesNothing()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, notice);
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("STFC_STRUCTURE"));
        TFrameGrid &page = bench.page(QStringLiteral("RFCTABLE"));
        platform::ClientDataSet &rows = page.ClientDataSet_Fra();
        QVERIFY(focus(bench, page.DBGrid_Fra()));
        const int column = rows.fieldIndex(QStringLiteral("RFCCHAR2"));
        QVERIFY(column >= 0);
        QStringList before(rows.fieldCount());
        before[column] = QStringLiteral("KL");
        AppendDataSetRow(rows, before);
        page.DBGrid_Fra().setCurrentIndex(page.DBGrid_Fra().model()->index(0, column));

        QGuiApplication::clipboard()->setText(clipboard);
        QTest::keyClick(&page.DBGrid_Fra(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(bench.boxes.notices, QStringList { notice });
        QCOMPARE(DataSetRows(rows), QList<QStringList> { before });
    }
};

KOVALIN_TEST_MAIN(TestAppValues)
#include "tst_app_values.moc"
