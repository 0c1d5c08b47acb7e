// SPDX-License-Identifier: MIT
// The columns of the workbench's grids as a user meets them after describing
// and executing against kovalin-sapsim: names and values shown whole, the
// widest value of each type on a table page, the last column reaching the
// grid's edge as the window widens, and a user's widths after a restart.
#include <QHeaderView>
#include <QTabWidget>
#include <QTest>

#include "app/UnitFgrid.h"
#include "platform/ClientDataSet.h"
#include "store/UserSettings.h"
#include "support/DataSetContents.h"
#include "support/SapSimTestCase.h"
#include "support/TestMain.h"
#include "support/WindowActivation.h"
#include "tst_app_workbenchfixture.h"
#include "widgets/DataGrid.h"

namespace {

// The cells whose text does not fit their column, as "FIELD row: text" and
// one a line; the fields in `unbounded` (which have no widest value) are left out.
QString cutCells(const widgets::DataGrid &grid, const QStringList &unbounded = {})
{
    const QAbstractItemModel *model = grid.model();
    const QHeaderView *header = grid.horizontalHeader();
    const auto &view = static_cast<const QAbstractItemView &>(grid);
    QStringList cut;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString field = model->headerData(column, Qt::Horizontal).toString();
        if (header->isSectionHidden(column) || unbounded.contains(field))
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data().toString();
            if (!text.isEmpty() && view.sizeHintForIndex(index).width() > header->sectionSize(column))
                cut << QStringLiteral("%1 %2: %3").arg(field).arg(row).arg(text);
        }
    }
    return cut.join(u'\n');
}

// The right edge of the grid's last shown column is at the view's right edge
// or beyond it.
bool reachesTheEdge(const widgets::DataGrid &grid)
{
    return grid.horizontalHeader()->length() >= grid.viewport()->width();
}

// The shown column titled `title`; -1 when there is none.
int sectionOf(const widgets::DataGrid &grid, const QString &title)
{
    const QHeaderView *header = grid.horizontalHeader();
    for (int column = 0; column < header->count(); ++column)
        if (!header->isSectionHidden(column)
            && grid.model()->headerData(column, Qt::Horizontal).toString() == title)
            return column;
    return -1;
}

// The width of the shown column titled `title`; -1 when there is none.
int widthOf(const widgets::DataGrid &grid, const QString &title)
{
    const int column = sectionOf(grid, title);
    return column < 0 ? -1 : grid.horizontalHeader()->sectionSize(column);
}

// The widest value of each field of ZKOV_WIDEST's line (TINY SMALL WHOLE
// BYTES AMOUNT FLOAT DIGITS DAY TIME TEXT NOTE).
const QStringList Widest { "255", "-32768", "-2147483648", "F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF00",
    "-12345678901.23", "-1.7976931348623157e+308", "9999999999", "99991231", "235959", "MMMMMMMMMM",
    "a note" };

} // namespace

class TestAppColumns final : public SapSimTestCase
{
    Q_OBJECT

    // A workbench shown as the program shows it, and made active.
    std::unique_ptr<SimWorkbench> start() const { return StartShownWorkbench(m_sim->url()); }

    // Z_KOV_WIDEST described, the widest value of every type in its import
    // structure and in a row of its table page, and executed.
    static bool executeWidest(SimWorkbench &bench)
    {
        bench.describe(QStringLiteral("Z_KOV_WIDEST"));
        platform::ClientDataSet &imps = bench.dataSet("ClientDataSet_imps");
        if (imps.recordCount() != Widest.size())
            return false;
        for (int i = 0; i < Widest.size(); ++i) {
            imps.moveTo(i);
            imps.edit();
            imps.setFieldValue(2, Widest[i]);
            imps.post();
        }
        AppendDataSetRow(bench.page(QStringLiteral("T_WIDE")).ClientDataSet_Fra(), Widest);
        bench.press("ButtonCALL");
        return bench.boxes.notices.isEmpty()
            && bench.dataSet("ClientDataSet_exps").recordCount() == Widest.size();
    }

private Q_SLOTS:
    void cleanup() { QFile::remove(store::UserSettings::path()); }

    // Long parameter, component and type names (COMPANYCODE_DETAIL and
    // COMPANYCODE_ADDRESS, BAPI0002_2) read whole, and the texts an
    // execution brings back (RESPTEXT, the widest FLOAT and AMOUNT).
    void namesAndValuesShowWhole_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("execute");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("grid");
        QTest::newRow("export names") << "BAPI_COMPANYCODE_GETDETAIL" << false << "Export"
                                      << "DBGrid_exp";
        QTest::newRow("export components") << "BAPI_COMPANYCODE_GETDETAIL" << false << "Export"
                                           << "DBGrid_exps";
        QTest::newRow("import names") << "Z_KOV_LONG_NAME" << false << "Import"
                                      << "DBGrid_imp";
        QTest::newRow("tables") << "BAPI_COMPANYCODE_GETLIST" << false << "Tables"
                                << "DBGrid_tab";
        QTest::newRow("RESPTEXT") << "STFC_CONNECTION" << true << "Export"
                                  << "DBGrid_exp";
        QTest::newRow("FLOAT and AMOUNT sent") << "Z_KOV_WIDEST" << true << "Import"
                                               << "DBGrid_imps";
        QTest::newRow("FLOAT and AMOUNT received") << "Z_KOV_WIDEST" << true << "Export"
                                                   << "DBGrid_exps";
    }

    void namesAndValuesShowWhole()
    {
        QFETCH(QString, function);
        QFETCH(bool, execute);
        QFETCH(QString, page);
        QFETCH(QString, grid);
        const auto bench = start();
        QVERIFY(bench);
        if (function == QStringLiteral("Z_KOV_WIDEST")) {
            QVERIFY(executeWidest(*bench));
        } else {
            bench->describe(function);
            if (execute)
                bench->press("ButtonCALL");
        }
        QCOMPARE(bench->boxes.notices, QStringList());
        auto *view = bench->onPage<widgets::DataGrid>(page, grid.toLatin1().constData());
        QVERIFY(view);
        QVERIFY(view->model()->rowCount() > 0);
        QTRY_COMPARE(cutCells(*view), QString());
        QVERIFY(reachesTheEdge(*view));
    }

    // On a table page every column is as wide as the widest value of its
    // type, before any value is there: -2147483648 in the INT4 column.
    void aTablePageFitsTheWidestValueOfEachType()
    {
        const auto bench = start();
        QVERIFY(bench);
        QVERIFY(executeWidest(*bench));
        QVERIFY(bench->openPage(QStringLiteral("Tables")));
        TFrameGrid &frame = bench->page(QStringLiteral("T_WIDE"));
        auto *grid = frame.findChild<widgets::DataGrid *>(QStringLiteral("DBGrid_Fra"));
        QVERIFY(grid);
        auto *tabs = bench->child<QTabWidget>("PageControl_tab");
        QVERIFY(tabs);
        tabs->setCurrentWidget(frame.parentWidget());
        QTRY_VERIFY(grid->isVisible());
        QCOMPARE(DataSetRows(frame.ClientDataSet_Fra()), QList<QStringList> { Widest });
        // NOTE is a STRING: no value is its widest.
        QCOMPARE(cutCells(*grid, { QStringLiteral("NOTE") }), QString());
        QVERIFY(reachesTheEdge(*grid));
    }

    // A table page's column the user widened is as wide on the next page of
    // that line type: after describing again, and after a restart.
    void aTablePageKeepsTheWidthsTheUserGaveIt()
    {
        const int widened = 300;
        int tiny = 0;
        {
            const auto bench = start();
            QVERIFY(bench);
            bench->describe(QStringLiteral("Z_KOV_WIDEST"));
            QVERIFY(bench->openPage(QStringLiteral("Tables")));
            widgets::DataGrid *grid = &bench->page(QStringLiteral("T_WIDE")).DBGrid_Fra();
            tiny = widthOf(*grid, QStringLiteral("TINY"));
            QVERIFY(tiny > 0 && widthOf(*grid, QStringLiteral("WHOLE")) < widened);
            // WHOLE widened as by dragging its edge.
            grid->horizontalHeader()->resizeSection(sectionOf(*grid, QStringLiteral("WHOLE")), widened);
            QCOMPARE(widthOf(*grid, QStringLiteral("WHOLE")), widened);
            bench->describe(QStringLiteral("Z_KOV_WIDEST"));
            grid = &bench->page(QStringLiteral("T_WIDE")).DBGrid_Fra();
            QCOMPARE(widthOf(*grid, QStringLiteral("WHOLE")), widened);
            QVERIFY(bench->window->close());
        }
        const auto bench = start();
        QVERIFY(bench);
        bench->describe(QStringLiteral("Z_KOV_WIDEST"));
        QVERIFY(bench->openPage(QStringLiteral("Tables")));
        const widgets::DataGrid &grid = bench->page(QStringLiteral("T_WIDE")).DBGrid_Fra();
        QCOMPARE(widthOf(grid, QStringLiteral("WHOLE")), widened);
        QCOMPARE(widthOf(grid, QStringLiteral("TINY")), tiny);
    }

    // A wider window gives the grids' last columns the room.
    void theLastColumnFollowsTheWindow_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("title");
        QTest::newRow("imports") << "Import"
                                 << "DBGrid_imp"
                                 << "值";
        QTest::newRow("export structures") << "Export"
                                           << "DBGrid_exps"
                                           << "值";
        QTest::newRow("tables") << "Tables"
                                << "DBGrid_tab"
                                << "参照";
    }

    void theLastColumnFollowsTheWindow()
    {
        QFETCH(QString, page);
        QFETCH(QString, grid);
        QFETCH(QString, title);
        const auto bench = start();
        QVERIFY(bench);
        bench->describe(QStringLiteral("STFC_STRUCTURE"));
        auto *view = bench->onPage<widgets::DataGrid>(page, grid.toLatin1().constData());
        QVERIFY(view);
        QTRY_VERIFY(reachesTheEdge(*view));
        const int before = widthOf(*view, title);
        const int viewBefore = view->viewport()->width();
        bench->window->resize(bench->window->width() + 400, bench->window->height());
        QTRY_VERIFY(view->viewport()->width() > viewBefore);
        QTRY_VERIFY(reachesTheEdge(*view));
        QVERIFY2(widthOf(*view, title) > before, qPrintable(QString::number(widthOf(*view, title))));
    }

    // A column the user widened keeps at least that width after a restart
    // and a description; one widened only to fit a long name comes back at
    // its given width.
    void aWidenedColumnStaysWideAfterARestart()
    {
        const int widened = 333;
        {
            const auto bench = start();
            QVERIFY(bench);
            bench->describe(QStringLiteral("BAPI_COMPANYCODE_GETDETAIL"));
            auto *exports = bench->onPage<widgets::DataGrid>(QStringLiteral("Export"), "DBGrid_exp");
            QVERIFY(exports);
            // The parameter names fitted: wider than given.
            QTRY_VERIFY(widthOf(*exports, QStringLiteral("输出字段")) > 148);
            // The type column widened as by dragging its edge.
            exports->horizontalHeader()->resizeSection(sectionOf(*exports, QStringLiteral("参照")), widened);
            QVERIFY(bench->window->close());
        }
        const auto bench = start();
        QVERIFY(bench);
        auto *exports = bench->onPage<widgets::DataGrid>(QStringLiteral("Export"), "DBGrid_exp");
        QVERIFY(exports);
        QCOMPARE(widthOf(*exports, QStringLiteral("参照")), widened);
        QCOMPARE(widthOf(*exports, QStringLiteral("输出字段")), 148);
        bench->describe(QStringLiteral("STFC_CONNECTION"));
        QTRY_COMPARE(cutCells(*exports), QString());
        QCOMPARE(widthOf(*exports, QStringLiteral("参照")), widened);
    }
};

KOVALIN_TEST_MAIN(TestAppColumns)
#include "tst_app_columns.moc"
