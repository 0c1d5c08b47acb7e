// SPDX-License-Identifier: MIT
// The data-aware grid: columns, titles and widths, the editor's byte limit,
// the cursor coupling and the release signals, tool tips of cut cells, column
// resizing by the user, and titles with nothing bound.
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>

#include "platform/ClientDataSet.h"
#include "platform/DataSource.h"
#include "support/TestMain.h"
#include "widgets/DataGrid.h"

using namespace platform;
using namespace widgets;

using Columns = QList<GridColumn>;
// Drives a DataGrid through a DataSource that points at a ClientDataSet or a plain item model, and
// checks what the header shows and how edits, cursor moves and input pass between the two sides.
// The helpers below build the dataset, read back the visible columns and type into an open cell
// editor. Tests that send input events to the grid first show it and wait until its window is
// exposed, because cell positions and focus depend on that.
Q_DECLARE_METATYPE(Columns)

namespace {

// Fields in dataset order: impField, impValue, impType, and one more.
void declareImport(ClientDataSet &ds)
{
    // The sizes matter to the tests: impNote's 4 bytes can be overrun with a few characters, and
    // impValue at 60 must get a wider default column than impNote.
    ds.setFieldDefs({ { QStringLiteral("impField"), 50 }, { QStringLiteral("impValue"), 60 },
        { QStringLiteral("impType"), 50, 50 }, { QStringLiteral("impNote"), 4 } });
    ds.createDataSet();
}

// Each row is posted before the next is appended. Only field 0 is filled, with P0, P1 and so on,
// so a test can tell from the value which row the cursor is on. Numbering starts at P0 on each
// call.
void appendRows(ClientDataSet &ds, int count)
{
    for (int i = 0; i < count; ++i) {
        ds.append();
        ds.setFieldValue(0, QStringLiteral("P%1").arg(i));
        ds.post();
    }
}

// What the grid shows, left to right: field name, title, width.
struct Shown
{
    QStringList fields;
    QStringList titles;
    QList<int> widths;
};

// Walks the header by visual position and maps each one to its logical index, because the grid
// reorders sections without reordering the model. The logical index also picks the field
// definition, so ds must be the dataset the grid is bound to. Hidden sections are skipped: with
// impNote and impField as the grid's columns, the first one shown is logical 3 and the second
// logical 0.
Shown shownColumns(const DataGrid &grid, const ClientDataSet &ds)
{
    Shown shown;
    const QHeaderView *header = grid.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        shown.fields << ds.fieldDefs()[logical].name;
        shown.titles << grid.model()->headerData(logical, Qt::Horizontal).toString();
        shown.widths << header->sectionSize(logical);
    }
    return shown;
}

// Types into a line edit: ASCII as key presses, other characters as an input
// method commits them.
void typeInto(QLineEdit *editor, const QString &text)
{
    // Characters go in one at a time, so the editor accepts or refuses each on its own, and a
    // refused one does not stop those after it.
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(editor, char(c.unicode()));
        } else {
            QInputMethodEvent event;
            event.setCommitString(QString(c));
            QCoreApplication::sendEvent(editor, &event);
        }
    }
}

// Makes the cell current before opening its editor, then finds the editor by type among the
// viewport's children. The result is null when no line edit was opened, so callers check it. The
// column is the model's, which for a ClientDataSet is the field index, whatever order the grid
// shows.
QLineEdit *openEditor(DataGrid &grid, int row, int column)
{
    const QModelIndex index = grid.model()->index(row, column);
    grid.setCurrentIndex(index);
    grid.edit(index);
    return grid.viewport()->findChild<QLineEdit *>();
}

// One row of an import dataset on screen, with impField and impValue as the
// grid's columns at the given widths.
struct OneRowOnScreen
{
    // Posts the row before binding, so the grid meets finished data. It shows the window but does
    // not wait for it; callers must wait for exposure before they use cell positions.
    OneRowOnScreen(const QString &field, const QString &value, int fieldWidth, int valueWidth)
    {
        declareImport(ds);
        ds.append();
        ds.setFieldValue(0, field);
        ds.setFieldValue(1, value);
        ds.post();
        source.setDataSet(&ds);
        grid.setColumns({ { "impField", "字段", fieldWidth }, { "impValue", "值", valueWidth } });
        grid.setDataSource(&source);
        grid.resize(600, 200);
        grid.show();
    }

    // Members are destroyed in reverse order: the grid goes first, then the source, then the
    // dataset, so neither is left pointing at something already gone.
    ClientDataSet ds;
    DataSource source;
    DataGrid grid;
};

} // namespace

class TestDataGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columns_data()
    {
        QTest::addColumn<Columns>("columns");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("display order differs from field order")
            << Columns { { "impField", "输入字段", 149 }, { "impType", "参照", 94 },
                   { "impValue", "值", 112 } }
            << QStringList { "impField", "impType", "impValue" } << QStringList { "输入字段", "参照", "值" }
            << QList<int> { 149, 94, 112 };
        // Fields not listed are hidden, and the listed ones appear in list order although impNote
        // is the last field and impField the first.
        QTest::newRow("reversed subset")
            << Columns { { "impNote", "N", 40 }, { "impField", "F", 90 } }
            << QStringList { "impNote", "impField" } << QStringList { "N", "F" } << QList<int> { 40, 90 };
        // The expected names are in the dataset's spelling, since shownColumns reads them from the
        // field definitions and not from the grid's columns.
        QTest::newRow("names match without case, unknown ones are left out")
            << Columns { { "IMPVALUE", "V", 70 }, { "noSuchField", "X", 50 }, { "impfield", "F", 80 } }
            << QStringList { "impValue", "impField" } << QStringList { "V", "F" } << QList<int> { 70, 80 };
    }

    void columns()
    {
        QFETCH(Columns, columns);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, widths);

        ClientDataSet ds;
        DataSource source;
        DataGrid grid;
        // The columns are set and the source bound while there is no dataset yet, so the grid has
        // to keep the list and apply it once a dataset arrives.
        grid.setColumns(columns);
        grid.setDataSource(&source);
        // The tester stays attached to the model through the binding, the reset and the appended
        // rows, and reports any broken model rule as a test failure.
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        declareImport(ds);
        source.setDataSet(&ds);

        Shown shown = shownColumns(grid, ds);
        QCOMPARE(shown.fields, fields);
        QCOMPARE(shown.titles, titles);
        QCOMPARE(shown.widths, widths);
        // Reordering happens in the header alone; the dataset's field order is untouched.
        QCOMPARE(ds.fieldNames(), QStringList({ "impField", "impValue", "impType", "impNote" }));

        // A dataset created anew (a model reset) keeps the grid's columns.
        ds.close();
        ds.createDataSet();
        appendRows(ds, 3);
        shown = shownColumns(grid, ds);
        QCOMPARE(shown.fields, fields);
        QCOMPARE(shown.titles, titles);
        QCOMPARE(shown.widths, widths);
    }

    void withoutColumnsEveryFieldByName()
    {
        ClientDataSet ds;
        declareImport(ds);
        DataSource source;
        source.setDataSet(&ds);
        DataGrid grid;
        grid.setDataSource(&source);
        const Shown shown = shownColumns(grid, ds);
        QCOMPARE(shown.fields, ds.fieldNames());
        QCOMPARE(shown.titles, ds.fieldNames());
        for (int width : shown.widths)
            QVERIFY(width > 0);
        // A wider field gets a wider column.
        QVERIFY(shown.widths[1] > shown.widths[3]);
    }

    void rebindingMovesTheGrid()
    {
        ClientDataSet first;
        declareImport(first);
        ClientDataSet second;
        second.setFieldDefs({ { QStringLiteral("TableName"), 50 }, { QStringLiteral("TableType"), 50 } });
        second.createDataSet();
        appendRows(second, 2);

        DataSource source;
        source.setDataSet(&first);
        DataGrid grid;
        // Neither name exists in the first dataset, so these columns can only match after the
        // switch. Their order is the reverse of the second dataset's fields.
        grid.setColumns({ { "TableType", "参照", 114 }, { "TableName", "表", 89 } });
        grid.setDataSource(&source);
        QCOMPARE(grid.dataSet(), &first);

        // Only the source is told about the new dataset; the grid has to follow without being
        // bound again.
        source.setDataSet(&second);
        QCOMPARE(grid.dataSet(), &second);
        QCOMPARE(grid.model()->rowCount(), 2);
        const Shown shown = shownColumns(grid, second);
        QCOMPARE(shown.fields, QStringList({ "TableType", "TableName" }));
        QCOMPARE(shown.titles, QStringList({ "参照", "表" }));

        source.setDataSet(nullptr);
        QCOMPARE(grid.dataSet(), nullptr);
        QCOMPARE(grid.model()->rowCount(), 0);
    }

    void editorKeepsToFieldSize_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // impNote holds 4 bytes, impField 50.
        QTest::newRow("ascii") << 3 << QStringLiteral("abcdef") << QStringLiteral("abcd");
        // Each character takes two GBK bytes, so two fill the field and the third is refused.
        QTest::newRow("chinese") << 3 << QStringLiteral("结构结") << QStringLiteral("结构");
        // One byte plus two makes three; the next character would make five, so it is refused
        // whole and one byte stays free.
        QTest::newRow("odd boundary refuses the half character")
            << 3 << QStringLiteral("a结构") << QStringLiteral("a结");
        // The b comes after the refused character and takes the free byte: 1 + 2 + 1 = 4.
        QTest::newRow("a single byte still fits after it")
            << 3 << QStringLiteral("a结构b") << QStringLiteral("a结b");
        QTest::newRow("51 characters into 50 bytes") << 0 << QString(51, u'x') << QString(50, u'x');
    }

    void editorKeepsToFieldSize()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        ClientDataSet ds;
        declareImport(ds);
        appendRows(ds, 2);
        DataSource source;
        source.setDataSet(&ds);
        DataGrid grid;
        grid.setDataSource(&source);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QLineEdit *editor = openEditor(grid, 1, field);
        QVERIFY(editor);
        // The cell may already hold text, as P1 does in impField, which would use up part of the
        // byte limit.
        editor->clear();
        typeInto(editor, typed);
        QCOMPARE(editor->text(), kept);
        QTest::keyClick(editor, Qt::Key_Return); // commits once the event loop runs
        QTRY_COMPARE(ds.value(1, field), kept);
        QCOMPARE(ds.state(), ClientDataSet::State::Edit); // posted when the cursor leaves the row
        // Row 1 was edited, so going to row 0 leaves it, and that posts the record.
        grid.setCurrentIndex(grid.model()->index(0, field));
        QCOMPARE(ds.state(), ClientDataSet::State::Browse);
        QCOMPARE(ds.value(1, field), kept);
    }

    void pasteIsCutToWhatFits()
    {
        QLineEdit edit;
        // The line edit is the validator's parent and deletes it.
        edit.setValidator(new GbkLimitValidator(6, &edit));
        edit.setText(QStringLiteral("ab"));
        edit.setCursorPosition(1);
        // "ab" uses 2 of the 6 bytes, leaving room for two of the four characters. They go in at
        // the cursor, between a and b, which moves the cursor from 1 to 3.
        edit.insert(QStringLiteral("结构结构"));
        QCOMPARE(edit.text(), QStringLiteral("a结构b"));
        QCOMPARE(edit.cursorPosition(), 3);
        edit.selectAll();
        // The selection is replaced, so its bytes are free again and six of the seven digits fit.
        edit.insert(QStringLiteral("1234567"));
        QCOMPARE(edit.text(), QStringLiteral("123456"));
    }

    void currentCellAndCursorMoveTogether()
    {
        ClientDataSet ds;
        declareImport(ds);
        appendRows(ds, 5);
        DataSource source;
        source.setDataSet(&ds);
        DataGrid grid;
        grid.setColumns({ { "impField", "F", 80 }, { "impType", "T", 80 } });
        grid.setDataSource(&source);

        // Column 2 is impType by field order, although it is second in the grid's column list. The
        // index addresses the model, not what is seen.
        grid.setCurrentIndex(grid.model()->index(3, 2));
        QCOMPARE(ds.recNo(), 3);
        QCOMPARE(ds.fieldValue(0), QStringLiteral("P3"));

        ds.first();
        // The dataset moves first here and the grid follows, so the check is repeated until the
        // grid has caught up.
        QTRY_COMPARE(grid.currentIndex().row(), 0);
        QCOMPARE(grid.currentIndex().column(), 2); // the column stays
        ds.last();
        QTRY_COMPARE(grid.currentIndex().row(), 4);
    }

    void releaseSignalsAfterTheCursorMoved()
    {
        ClientDataSet ds;
        declareImport(ds);
        appendRows(ds, 4);
        DataSource source;
        source.setDataSet(&ds);
        DataGrid grid;
        grid.setDataSource(&source);
        grid.resize(500, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(0, 0));
        QCOMPARE(ds.recNo(), 0);

        QList<int> rowsAtKeyUp;
        // The row is read inside the handler, at the moment of the signal. Reading it after the
        // clicks would show only the final row and would not prove that the cursor moves first; a
        // signal sent too early would record 0 and 1 instead of 1 and 2.
        connect(&grid, &DataGrid::keyReleased, this, [&] { rowsAtKeyUp << ds.recNo(); });
        QSignalSpy keys(&grid, &DataGrid::keyReleased);
        QTest::keyClick(&grid, Qt::Key_Down);
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(keys.count(), 2);
        QCOMPARE(keys.at(0).at(0).toInt(), int(Qt::Key_Down));
        QCOMPARE(rowsAtKeyUp, QList<int>({ 1, 2 }));

        // No row has the number -1, so the check below fails if the handler does not run.
        int rowAtMouseUp = -1;
        connect(&grid, &DataGrid::mouseReleased, this, [&] { rowAtMouseUp = ds.recNo(); });
        QSignalSpy mouse(&grid, &DataGrid::mouseReleased);
        // visualRect gives viewport coordinates, which is why the click goes to the viewport and
        // not to the grid itself.
        const QRect cell = grid.visualRect(grid.model()->index(3, 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(mouse.count(), 1);
        QCOMPARE(rowAtMouseUp, 3);
    }

    void rowsHaveOneHeight()
    {
        DataGrid grid;
        QCOMPARE(grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        // Without wrapping, a long value stays on one line and is cut at the column's edge, the
        // case the tool tip test needs.
        QVERIFY(!grid.wordWrap());
    }

    void cutCellsShowTheirWholeText()
    {
        // The widest value the field holds: 60 bytes, here 30 Chinese characters.
        const QString whole = QString(30, u'长');
        // The single letter fits easily into 120 pixels, while thirty wide characters cannot fit
        // into 60, so one row holds both cases.
        OneRowOnScreen shown(QStringLiteral("P"), whole, 120, 60);
        DataGrid &grid = shown.grid;
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Sends the event Qt sends when the mouse rests on a spot. It carries the position twice:
        // in the viewport, to find the cell, and on the screen, to place the tip.
        auto askAt = [&](int column) {
            const QPoint pos = grid.visualRect(grid.model()->index(0, column)).center();
            QHelpEvent help(QEvent::ToolTip, pos, grid.viewport()->mapToGlobal(pos));
            QCoreApplication::sendEvent(grid.viewport(), &help);
        };

        // A cell that shows all of its text has no tip.
        askAt(0);
        QVERIFY(!QToolTip::isVisible());
        // A cell cut by its width shows the whole text.
        askAt(1);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), whole);
        QToolTip::hideText();

        // Widened until the text fits, the cell needs no tip any more.
        grid.horizontalHeader()->resizeSection(1, grid.fontMetrics().horizontalAdvance(whole) + 40);
        // The earlier tip may take a moment to vanish. Waiting for that keeps it from being taken
        // for an answer to the next request.
        QTRY_VERIFY(!QToolTip::isVisible());
        askAt(1);
        QVERIFY(!QToolTip::isVisible());
    }

    void columnsWidenByDragAndDoubleClick()
    {
        OneRowOnScreen shown(QString(), QString(30, u'宽'), 80, 50);
        DataGrid &grid = shown.grid;
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QHeaderView *header = grid.horizontalHeader();
        // Gives the last pixel inside a section, where the header takes hold of the edge. It is
        // worked out anew for each use, because widening column 0 shifts column 1 to the right.
        auto rightEdge = [header](int section) {
            return QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) - 1,
                header->height() / 2);
        };

        // Dragged by its right edge.
        const QPoint edge = rightEdge(0);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
        QTest::mouseMove(header->viewport(), edge + QPoint(30, 0));
        QTest::mouseMove(header->viewport(), edge + QPoint(60, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, edge + QPoint(60, 0));
        // Both moves are measured from the press point, so the drag adds 60 and not 90: 80 + 60 =
        // 140.
        QCOMPARE(header->sectionSize(0), 140);

        // A double-click on the edge makes the column as wide as its widest text.
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, rightEdge(1));
        QVERIFY(header->sectionSize(1) >= grid.fontMetrics().horizontalAdvance(QString(30, u'宽')));
        // Fitting column 1 must leave the width dragged for column 0 alone.
        QCOMPARE(header->sectionSize(0), 140);
    }

    void titlesWithoutABoundModel()
    {
        DataGrid grid;
        grid.setColumns({ { "FUNCNAME", "函数名称", 112 }, { "FUNCINFO", "函数描述", 205 } });
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Holds the expectations for the unbound grid, run once before any binding and once after
        // the model is let go: one model column per title, no rows, and the configured widths.
        auto checkTitles = [&] {
            QCOMPARE(grid.model()->columnCount(), 2);
            QCOMPARE(grid.model()->rowCount(), 0);
            QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("函数名称"));
            QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("函数描述"));
            QCOMPARE(grid.horizontalHeader()->sectionSize(0), 112);
            QCOMPARE(grid.horizontalHeader()->sectionSize(1), 205);
            QVERIFY(!grid.horizontalHeader()->isSectionHidden(0));
        };
        checkTitles();

        // Bound, then let go again: the titles come back.
        QStandardItemModel model(1, 3);
        // The extra ID header shifts the names by one: FUNCNAME is column 0 in the unbound grid
        // but column 1 while this model is bound.
        model.setHorizontalHeaderLabels({ "ID", "FUNCNAME", "FUNCINFO" });
        DataSource source;
        source.setDataSet(&model);
        grid.setDataSource(&source);
        // All three model columns count here, the unlisted ID included.
        QCOMPARE(grid.model()->columnCount(), 3);
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("函数名称"));
        source.setDataSet(nullptr);
        checkTitles();
    }

    void anotherModelByHeaderNames()
    {
        QStandardItemModel model(2, 3);
        model.setHorizontalHeaderLabels({ "ID", "FUNCNAME", "FUNCINFO" });
        // The model takes ownership of the item.
        model.setItem(0, 1, new QStandardItem(QStringLiteral("RFC_PING")));
        DataSource source;
        source.setDataSet(&model);
        DataGrid grid;
        grid.setColumns({ { "FUNCNAME", "函数", 160 }, { "FUNCINFO", "描述", 200 } });
        grid.setDataSource(&source);
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

        const QHeaderView *header = grid.horizontalHeader();
        // ID is not among the grid's columns, so its section is hidden, but the column stays in
        // the model and keeps index 0.
        QVERIFY(header->isSectionHidden(0));
        QCOMPARE(header->logicalIndex(header->visualIndex(1)), 1);
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("函数"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(),
            QStringLiteral("FUNCNAME")); // the model's own stay
        QCOMPARE(header->sectionSize(2), 200);

        // Edits go through to the model, with no byte limit of its own.
        QVERIFY(grid.model()->setData(grid.model()->index(1, 2), QString(80, u'结')));
        QCOMPARE(model.item(1, 2)->text(), QString(80, u'结'));
        // The row is inserted behind the grid's back, directly in the bound model. The grid's
        // model must pass the change on, going from two rows to three, with the tester watching
        // its signals.
        model.insertRow(0);
        QCOMPARE(grid.model()->rowCount(), 3);
    }
};

KOVALIN_TEST_MAIN(TestDataGrid)
#include "tst_widgets_datagrid.moc"
