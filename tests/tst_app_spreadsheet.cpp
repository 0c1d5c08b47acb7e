// SPDX-License-Identifier: MIT
// Spreadsheets and the workbench: Ctrl+C from table pages and the structure
// and export grids, Ctrl+V of a spreadsheet block into a table page, and
// "导出…" to a CSV file read back, driven through the window against
// kovalin-sapsim.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include "app/GridSpreadsheet.h"
#include "app/UnitFgrid.h"
#include "platform/ClientDataSet.h"
#include "store/SpreadsheetText.h"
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

} // namespace

class TestAppSpreadsheet final : public SapSimTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void aSpreadsheetBlockIsPastedAndExportedAsCsv()
    {
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_TWO_STRUCTS"));
        TFrameGrid &in = bench.page(QStringLiteral("IT_IN"));
        QVERIFY(focus(bench, in.DBGrid_Fra()));

        // Three rows as a spreadsheet copies them: quoted cell with a line break, Chinese text
        // filling TEXT (40 bytes), the line end after the last row.
        const QString chinese = QString(20, QChar(0x6587));
        QGuiApplication::clipboard()->setText(
            QStringLiteral("K1\tfirst row\r\nK2\t\"two\nlines \"\"quoted\"\"\"\r\nK3\t") + chinese
            + QStringLiteral("\r\n"));
        QTest::keyClick(&in.DBGrid_Fra(), Qt::Key_V, Qt::ControlModifier);
        const QList<QStringList> pasted { { "K1", "first row" }, { "K2", "two\nlines \"quoted\"" },
            { "K3", chinese } };
        QCOMPARE(DataSetRows(in.ClientDataSet_Fra()), pasted);
        QCOMPARE(bench.boxes.notices, QStringList());

        // The rows go to the module as typed ones do.
        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, QStringList());
        QCOMPARE(DataSetRows(bench.page(QStringLiteral("ET_OUT")).ClientDataSet_Fra()),
            (QList<QStringList> { pasted[2], pasted[1], pasted[0] }));

        // "导出…" writes the page; the file reads back as titles and rows.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("IT_IN.csv"));
        auto *exportAction = in.DBGrid_Fra().findChild<QAction *>(QStringLiteral("Action_export"));
        QVERIFY(exportAction);
        exportAction->trigger();
        auto *dialog = in.DBGrid_Fra().findChild<QFileDialog *>(QStringLiteral("FileDialog_export"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(dialog->selectedFiles().value(0).endsWith(QStringLiteral("IT_IN.csv")));
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept(); // as its save or open button does
        QCOMPARE(bench.boxes.notices, QStringList { app::GridSpreadsheet::ExportedNotice() });
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(store::FromCsv(bytes), (QList<QStringList> { { "KEY", "TEXT" } } + pasted));
    }

    void serverValuesThatReadAsFormulasAreExportedAsText()
    {
        // The module sends the rows back: what a server returns, exported from ET_OUT.
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_TWO_STRUCTS"));
        platform::ClientDataSet &in = bench.page(QStringLiteral("IT_IN")).ClientDataSet_Fra();
        const QList<QStringList> sent { { "K1", "=HYPERLINK(\"http://x\")" }, { "K2", "@SUM(A1:A9)" },
            { "K3", "+1+1" }, { "K4", "-2+3" }, { "K5", "-12.5" }, { "K6", "'=kept" } };
        for (const QStringList &row : sent)
            AppendDataSetRow(in, row);
        bench.press("ButtonCALL");
        QCOMPARE(bench.boxes.notices, QStringList());
        TFrameGrid &out = bench.page(QStringLiteral("ET_OUT"));
        QCOMPARE(DataSetRows(out.ClientDataSet_Fra()).size(), sent.size());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ET_OUT.csv"));
        auto *exportAction = out.DBGrid_Fra().findChild<QAction *>(QStringLiteral("Action_export"));
        QVERIFY(exportAction);
        exportAction->trigger();
        auto *dialog = out.DBGrid_Fra().findChild<QFileDialog *>(QStringLiteral("FileDialog_export"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Each formula leader behind an apostrophe; a plain number as it is.
        for (const char *line : { "K1,\"'=HYPERLINK(\"\"http://x\"\")\"\r\n", "K2,'@SUM(A1:A9)\r\n",
                 "K3,'+1+1\r\n", "K4,'-2+3\r\n", "K5,-12.5\r\n", "K6,''=kept\r\n" })
            QVERIFY2(bytes.contains(line), bytes.constData());
        // Read back, the values are the server's.
        QList<QStringList> expected { { "KEY", "TEXT" } };
        for (qsizetype i = sent.size() - 1; i >= 0; --i)
            expected << sent[i];
        QCOMPARE(store::FromCsv(bytes), expected);
    }

    void pastingOverwritesFromTheCurrentCellAndCutsNothing()
    {
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_TWO_STRUCTS"));
        TFrameGrid &in = bench.page(QStringLiteral("IT_IN"));
        platform::ClientDataSet &rows = in.ClientDataSet_Fra();
        AppendDataSetRow(rows, { "A", "one" });
        AppendDataSetRow(rows, { "B", "two" });
        QVERIFY(focus(bench, in.DBGrid_Fra()));
        in.DBGrid_Fra().setCurrentIndex(in.DBGrid_Fra().model()->index(1, 1));

        // From the TEXT cell of the second row: that row is overwritten, the next appended;
        // the cells past the last column are dropped with a notice.
        QGuiApplication::clipboard()->setText(QStringLiteral("new two\textra\nthree\n"));
        QTest::keyClick(&in.DBGrid_Fra(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(
            DataSetRows(rows), (QList<QStringList> { { "A", "one" }, { "B", "new two" }, { "", "three" } }));
        QCOMPARE(bench.boxes.notices, QStringList { app::GridSpreadsheet::ExtraColumnsNotice() });

        // A key longer than its column (C10, 20 bytes wide): nothing pasted at all.
        bench.boxes.clear();
        QCOMPARE(rows.fieldSize(0), 20);
        in.DBGrid_Fra().setCurrentIndex(in.DBGrid_Fra().model()->index(0, 0));
        QGuiApplication::clipboard()->setText(
            QStringLiteral("OK\tfine\n") + QString(21, u'K') + QStringLiteral("\tlong\n"));
        QTest::keyClick(&in.DBGrid_Fra(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(bench.boxes.notices, QStringList { app::GridSpreadsheet::TooLongNotice() });
        QCOMPARE(
            DataSetRows(rows), (QList<QStringList> { { "A", "one" }, { "B", "new two" }, { "", "three" } }));
    }

    void copyingGivesTabSeparatedCellsWithTitlesOnRequest()
    {
        SimWorkbench bench(m_sim->url());
        bench.describe(QStringLiteral("Z_KOV_TWO_STRUCTS"));
        TFrameGrid &in = bench.page(QStringLiteral("IT_IN"));
        AppendDataSetRow(in.ClientDataSet_Fra(), { "A", "tab\there" });
        AppendDataSetRow(in.ClientDataSet_Fra(), { "B", "two" });
        AppendDataSetRow(in.ClientDataSet_Fra(), { "C", "three" });
        QVERIFY(focus(bench, in.DBGrid_Fra()));
        in.DBGrid_Fra().selectionModel()->clearSelection();
        in.DBGrid_Fra().selectRow(0);
        in.DBGrid_Fra().selectionModel()->select(
            in.DBGrid_Fra().model()->index(2, 1), QItemSelectionModel::Select);
        QTest::keyClick(&in.DBGrid_Fra(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("A\t\"tab\there\"\r\n\tthree\r\n"));
        QTest::keyClick(&in.DBGrid_Fra(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
            QStringLiteral("KEY\tTEXT\r\nA\t\"tab\there\"\r\n\tthree\r\n"));

        // The structure grid: its columns in the order shown, with their titles; no paste there.
        auto *imps = bench.onPage<widgets::DataGrid>(QStringLiteral("Import"), "DBGrid_imps");
        QVERIFY(imps && focus(bench, *imps));
        imps->selectionModel()->select(
            imps->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTest::keyClick(imps, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(
            QGuiApplication::clipboard()->text(), QStringLiteral("字段\t结构\t值\r\nIS_FIRST\tKEY\t\r\n"));
        QVERIFY(!imps->findChild<QAction *>(QStringLiteral("Action_paste")));

        // The export grid copies and exports too.
        auto *exp = bench.onPage<widgets::DataGrid>(QStringLiteral("Export"), "DBGrid_exp");
        QVERIFY(exp);
        QVERIFY(exp->findChild<QAction *>(QStringLiteral("Action_copy")));
        QVERIFY(exp->findChild<QAction *>(QStringLiteral("Action_export")));
        QVERIFY(bench.child<widgets::DataGrid>("DBGrid_exps")
                    ->findChild<QAction *>(QStringLiteral("Action_copy")));
    }
};

KOVALIN_TEST_MAIN(TestAppSpreadsheet)
#include "tst_app_spreadsheet.moc"
