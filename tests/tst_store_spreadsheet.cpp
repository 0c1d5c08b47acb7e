// SPDX-License-Identifier: MIT
// Spreadsheet text: tab-separated clipboard text and CSV files, both ways,
// and pasting rows into a dataset.
#include <QTest>

#include "platform/ClientDataSet.h"
#include "store/SpreadsheetText.h"
#include "support/DataSetContents.h"
#include "support/TestMain.h"

using store::Cells;

class TestStoreSpreadsheet final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- tab-separated text ----

    void tabSeparatedTextIsRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Cells>("rows");
        QTest::newRow("spreadsheet copy") << "a\tb\r\nc\td\r\n" << Cells { { "a", "b" }, { "c", "d" } };
        QTest::newRow("no final line end") << "a\tb\nc" << Cells { { "a", "b" }, { "c" } };
        QTest::newRow("empty cells") << "\t\t\r\n" << Cells { { "", "", "" } };
        // A line without text gives one row holding one empty cell, not a row without cells. The
        // final line end closes the last row and adds none.
        QTest::newRow("an empty line is a row") << "a\r\n\r\nb\r\n" << Cells { { "a" }, { "" }, { "b" } };
        QTest::newRow("quoted line break and quotes") << "\"x\ny \"\"z\"\"\"\tq\r\n"
                                                      << Cells { { "x\ny \"z\"", "q" } };
        QTest::newRow("quote inside a cell is literal") << "5\" disk\t1\n" << Cells { { "5\" disk", "1" } };
        QTest::newRow("old Mac line ends") << "a\rb\r" << Cells { { "a" }, { "b" } };
        QTest::newRow("nothing") << "" << Cells {};
        // The quote stays open to the end of the text, so the tab and the line break are content
        // and everything lands in one cell.
        QTest::newRow("an unclosed quote keeps what follows") << "\"a\tb\r\nc" << Cells { { "a\tb\r\nc" } };
        QTest::newRow("text after a closing quote joins the cell") << "\"ab\"c\t\"\"\td\n"
                                                                   << Cells { { "abc", "", "d" } };
    }
    void tabSeparatedTextIsRead()
    {
        QFETCH(QString, text);
        QFETCH(Cells, rows);
        QCOMPARE(store::FromTabSeparated(text), rows);
    }

    void writtenTextReadsBack_data()
    {
        QTest::addColumn<Cells>("rows");
        QTest::newRow("plain") << Cells { { "a", "b" }, { "", "d" } };
        QTest::newRow("specials") << Cells { { "tab\tin", "line\nbreak", "\"quoted\"", "comma,here",
            " blank " } };
        QTest::newRow("chinese") << Cells { { "你好", "世界" } };
    }
    void writtenTextReadsBack()
    {
        QFETCH(Cells, rows);
        QCOMPARE(store::FromTabSeparated(store::ToTabSeparated(rows)), rows);
        const QByteArray csv = store::ToCsv(rows);
        // The CSV bytes must begin with the UTF-8 byte order mark. FromCsv has to drop it again,
        // or the first cell would differ in the next comparison.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(store::FromCsv(csv), rows);
    }

    void csvQuotesWhatSpreadsheetsWouldMisread()
    {
        // A comma, a quote or a leading blank makes a cell quoted, and inner quotes are doubled;
        // the plain f stays bare.
        QCOMPARE(store::ToCsv({ { "a,b", "c\"d", " e", "f" } }),
            QByteArray("\xEF\xBB\xBF\"a,b\",\"c\"\"d\",\" e\",f\r\n"));
        // Input without the byte order mark is read as well.
        QCOMPARE(store::FromCsv("x,y\r\n"), (Cells { { "x", "y" } }));
    }

    void csvGuardsWhatSpreadsheetsWouldRun_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("equals") << "=1+1" << QByteArray("'=1+1");
        QTest::newRow("at") << "@SUM(A1)" << QByteArray("'@SUM(A1)");
        QTest::newRow("plus") << "+A1" << QByteArray("'+A1");
        QTest::newRow("minus formula") << "-1+A1" << QByteArray("'-1+A1");
        QTest::newRow("tab") << "\t=1" << QByteArray("'\t=1");
        QTest::newRow("carriage return") << "\r=1" << QByteArray("\"'\r=1\"");
        QTest::newRow("DDE with comma") << "=cmd|' /C calc'!A0,x" << QByteArray("\"'=cmd|' /C calc'!A0,x\"");
        QTest::newRow("apostrophe before a leader") << "'=x" << QByteArray("''=x");
        QTest::newRow("two apostrophes before a leader") << "''@x" << QByteArray("'''@x");
        QTest::newRow("negative number") << "-12.5" << QByteArray("-12.5");
        QTest::newRow("signed exponent") << "+1E-3" << QByteArray("+1E-3");
        QTest::newRow("SAP's trailing minus") << "12.50-" << QByteArray("12.50-");
        QTest::newRow("leader later in the cell") << "a=b" << QByteArray("a=b");
        QTest::newRow("apostrophe alone") << "'x" << QByteArray("'x");
        QTest::newRow("only a minus") << "-" << QByteArray("'-");
        QTest::newRow("empty") << "" << QByteArray("");
    }
    void csvGuardsWhatSpreadsheetsWouldRun()
    {
        QFETCH(QString, cell);
        QFETCH(QByteArray, written);
        const QByteArray csv = store::ToCsv({ { cell } });
        QCOMPARE(csv, "\xEF\xBB\xBF" + written + "\r\n");
        QCOMPARE(store::FromCsv(csv), (Cells { { cell } }));
    }

    // ---- pasting into a dataset ----

    void pastingFitsOrChangesNothing()
    {
        platform::ClientDataSet data;
        data.setFieldDefs({ { "KEY", 4 }, { "TEXT", 6 } });
        data.createDataSet();
        AppendDataSetRow(data, { "A", "one" });

        // Appending after the last row; a row of empty cells stays.
        store::PasteResult result = store::PasteRows(data, -1, 0, { { "B", "two" }, { "", "" } });
        QVERIFY(result.pasted);
        QCOMPARE(result.rows, 2);
        QCOMPARE(DataSetRows(data), (QList<QStringList> { { "A", "one" }, { "B", "two" }, { "", "" } }));

        // Chinese text counts GBK bytes: three characters are six bytes and fit; four do not.
        result = store::PasteRows(data, 0, 1, { { "你好吗" }, { "你好你好" } });
        // The first row would fit, yet one value that is too long refuses the whole paste, so row
        // 0 still reads "one".
        QVERIFY(!result.pasted);
        QCOMPARE(result.tooLong, QStringLiteral("你好你好"));
        QCOMPARE(DataSetRows(data), (QList<QStringList> { { "A", "one" }, { "B", "two" }, { "", "" } }));

        // Trailing blanks are not stored, so they do not count.
        result = store::PasteRows(data, 0, 1, { { "你好吗   ", "extra", "more" } });
        QVERIFY(result.pasted);
        // Pasting starts at column 1, the last field, so "extra" and "more" have no field to go to
        // and are counted.
        QCOMPARE(result.extraColumns, 2);
        QCOMPARE(data.value(0, 1), QStringLiteral("你好吗"));
    }
};

KOVALIN_TEST_MAIN(TestStoreSpreadsheet)
#include "tst_store_spreadsheet.moc"
