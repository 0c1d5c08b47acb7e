// SPDX-License-Identifier: MIT
// The row navigator: when it is active, and what its three buttons do.
#include <QAction>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

#include "platform/ClientDataSet.h"
#include "platform/DataSource.h"
#include "support/ScriptedNotices.h"
#include "support/TestMain.h"
#include "widgets/DataGrid.h"
#include "widgets/DataNavigator.h"

using namespace platform;
using namespace widgets;

namespace {

// The prompts the program gives its navigators: through the notice seam, so
// that ScriptedNotices answers them.
NavigatorPrompts noticePrompts()
{
    // The struct is filled by position: the question first, whose result decides whether a delete
    // goes ahead, then the error display.
    return { [](const QString &question) {
                return store::Confirm(store::Question::WarningOkCancel, question);
            },
        [](const QString &text) { store::ShowError(text); } };
}

// Leaves the data set open with one posted row per name, NAME as field 0 and TEXT as field 1. TEXT
// is never set here, and an empty list gives an open data set without rows.
void openWithRows(ClientDataSet &ds, const QStringList &names)
{
    // The fields have to be defined before createDataSet(), which opens the data set with them.
    ds.setFieldDefs({ { QStringLiteral("NAME"), 10 }, { QStringLiteral("TEXT"), 4 } });
    ds.createDataSet();
    for (const QString &name : names) {
        // Each row is posted before the next is appended, so the data set is not left in the
        // middle of an insert.
        ds.append();
        ds.setFieldValue(0, name);
        ds.post();
    }
}

// Reads by row number through a const reference, so the current record is not moved by looking. A
// row still being inserted is listed too, as an empty string.
QStringList names(const ClientDataSet &ds)
{
    QStringList result;
    for (int row = 0; row < ds.recordCount(); ++row)
        result << ds.value(row, 0);
    return result;
}

// True when all three actions are in the given state. With false it therefore means that every
// button is disabled, not merely that one is; a mixture gives false for either argument.
bool allEnabled(const DataNavigator &navigator, bool enabled)
{
    const QList<QAction *> actions
        = { navigator.insertAction(), navigator.deleteAction(), navigator.postAction() };
    return std::all_of(actions.begin(), actions.end(), [=](QAction *a) { return a->isEnabled() == enabled; });
}

// A navigator bound to a data set open with rows of these names, and, when
// asked for, to a grid showing the same data set (bound in the order the
// program binds them: the grid to the source first, then the navigator).
struct Navigated final
{
    enum class Grid { None, Bound };
    explicit Navigated(const QStringList &rows, Grid withGrid = Grid::None)
    {
        openWithRows(ds, rows);
        source.setDataSet(&ds);
        if (withGrid == Grid::Bound)
            grid.setDataSource(&source);
        navigator.setDataSource(&source);
        if (withGrid == Grid::Bound)
            navigator.setGrid(&grid);
    }

    ClientDataSet ds;
    DataSource source;
    DataGrid grid;
    DataNavigator navigator { noticePrompts() };
};

} // namespace

class TestDataNavigator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The list comparison fixes the order of the buttons as well as their number: insert, delete,
    // post.
    void threeButtons()
    {
        DataNavigator navigator(noticePrompts());
        QCOMPARE(navigator.actions().size(), 3);
        QCOMPARE(navigator.actions(),
            QList<QAction *>({ navigator.insertAction(), navigator.deleteAction(), navigator.postAction() }));
    }

    // One navigator is taken through unbound, bound but closed, open, closed again, another model
    // and no model. It is bound once, so it has to notice both the data set opening or closing and
    // the source changing its model.
    void activeOnlyWhileOpen()
    {
        DataNavigator navigator(noticePrompts());
        QVERIFY(!navigator.isActive());
        QVERIFY(allEnabled(navigator, false));

        ClientDataSet ds;
        ds.setFieldDefs({ { QStringLiteral("NAME"), 10 } });
        DataSource source;
        source.setDataSet(&ds);
        navigator.setDataSource(&source);
        QVERIFY(!navigator.isActive()); // bound, but closed
        QVERIFY(allEnabled(navigator, false));

        ds.createDataSet();
        QVERIFY(navigator.isActive());
        QVERIFY(allEnabled(navigator, true));

        ds.close();
        QVERIFY(!navigator.isActive());
        QVERIFY(allEnabled(navigator, false));

        // A plain item model has no open or closed state, so being set on the source is enough to
        // make the navigator active.
        QStandardItemModel other(1, 1);
        source.setDataSet(&other); // a live query counts as open
        QVERIFY(navigator.isActive());
        source.setDataSet(nullptr);
        QVERIFY(!navigator.isActive());
        QVERIFY(allEnabled(navigator, false));
    }

    void inactiveButtonsDoNothing()
    {
        ScriptedNotices notices;
        ClientDataSet ds;
        ds.setFieldDefs({ { QStringLiteral("NAME"), 10 } });
        DataSource source;
        source.setDataSet(&ds);
        DataNavigator navigator(noticePrompts());
        navigator.setDataSource(&source);
        // The methods are called directly because triggering the disabled actions would never
        // reach them.
        navigator.insertRecord();
        navigator.deleteRecord();
        navigator.postRecord();
        // The insert must not open the closed data set, and the delete must stop before it asks
        // its question.
        QVERIFY(!ds.active());
        QVERIFY(notices.questions.isEmpty());
        QVERIFY(notices.errors.isEmpty());
    }

    void insertBeforeCurrent()
    {
        Navigated n({ "A", "B" });
        ClientDataSet &ds = n.ds;
        DataNavigator &navigator = n.navigator;
        ds.moveTo(1);
        navigator.insertAction()->trigger();
        QCOMPARE(ds.recordCount(), 3);
        QCOMPARE(ds.recNo(), 1);
        QCOMPARE(ds.state(), ClientDataSet::State::Insert);
        QCOMPARE(names(ds), QStringList({ "A", "", "B" }));
    }

    // The answer decides what is left; the question itself is expected in both cases.
    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("OK deletes") << true << QStringList { "A", "C" };
        QTest::newRow("Cancel keeps") << false << QStringList { "A", "B", "C" };
    }

    void deleteAsksFirst()
    {
        QFETCH(bool, answer);
        QFETCH(QStringList, left);
        ScriptedNotices notices;
        notices.answers = { answer };
        Navigated n({ "A", "B", "C" });
        ClientDataSet &ds = n.ds;
        DataNavigator &navigator = n.navigator;
        ds.moveTo(1);
        navigator.deleteAction()->trigger();
        QCOMPARE(notices.questions, QStringList({ "删除记录吗?" }));
        QCOMPARE(names(ds), left);
        QVERIFY(notices.errors.isEmpty());
    }

    void promptsOfItsOwn()
    {
        QStringList asked;
        // The answer is no, so the delete ends at the question and the empty second prompt has
        // nothing to show.
        DataNavigator navigator({ [&](const QString &q) {
                                     asked << q;
                                     return false;
                                 },
                                    {} },
            nullptr);
        ClientDataSet ds;
        openWithRows(ds, { "A" });
        DataSource source;
        source.setDataSet(&ds);
        navigator.setDataSource(&source);
        // Present so that a question sent through the notice seam by mistake would be recorded
        // here and fail the test.
        ScriptedNotices notices; // must stay unused
        navigator.deleteRecord();
        QCOMPARE(asked, QStringList({ "删除记录吗?" }));
        QVERIFY(notices.questions.isEmpty());
        QCOMPARE(ds.recordCount(), 1);
    }

    void deleteOnEmptyAsksNothing()
    {
        ScriptedNotices notices;
        Navigated n({});
        ClientDataSet &ds = n.ds;
        DataNavigator &navigator = n.navigator;
        navigator.deleteAction()->trigger();
        QVERIFY(notices.questions.isEmpty());
        QVERIFY(notices.errors.isEmpty());
        QCOMPARE(ds.recordCount(), 0);
    }

    void postTakesTheOpenEditor()
    {
        Navigated n({ "A", "B" }, Navigated::Grid::Bound);
        ClientDataSet &ds = n.ds;
        DataGrid &grid = n.grid;
        DataNavigator &navigator = n.navigator;
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        navigator.insertAction()->trigger(); // before B
        QTRY_COMPARE(grid.currentIndex().row(), 1);
        const QModelIndex cell = grid.model()->index(1, 1);
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        auto *editor = grid.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("xyzzy"));
        QCOMPARE(editor->text(), QStringLiteral("xyzz")); // TEXT holds 4 bytes

        navigator.postAction()->trigger();
        QCOMPARE(ds.state(), ClientDataSet::State::Browse);
        QCOMPARE(ds.value(1, 1), QStringLiteral("xyzz"));
        QCOMPARE(ds.recordCount(), 3);
        QVERIFY(!grid.isEditing());
    }

    void untouchedInsertedRowGoesWhenTheUserMovesOn()
    {
        Navigated n({ "A", "B", "C" }, Navigated::Grid::Bound);
        ClientDataSet &ds = n.ds;
        DataGrid &grid = n.grid;
        DataNavigator &navigator = n.navigator;

        grid.setCurrentIndex(grid.model()->index(1, 0));
        navigator.insertRecord(); // A, new, B, C
        QTRY_COMPARE(grid.currentIndex().row(), 1);
        QCOMPARE(ds.state(), ClientDataSet::State::Insert); // following it there posts nothing
        grid.setCurrentIndex(grid.model()->index(3, 0)); // C, as the grid numbers it now
        QCOMPARE(names(ds), QStringList({ "A", "B", "C" }));
        QCOMPARE(ds.fieldValue(0), QStringLiteral("C"));
        QCOMPARE(grid.currentIndex().row(), 2);
        QCOMPARE(grid.model()->rowCount(), 3);
    }

    // A plain item model has no current record of its own, so the row to work on comes from the
    // grid's current index. Deleting at row 1 turns A, B, C into A, C; inserting then makes three
    // rows again with the grid on row 1.
    void anotherModelThroughTheGrid()
    {
        ScriptedNotices notices;
        // One answer is enough, as the insert asks nothing.
        notices.answers = { true };
        QStandardItemModel model(3, 1);
        for (int row = 0; row < 3; ++row)
            model.setItem(row, 0, new QStandardItem(QString(QChar(u'A' + row))));
        DataSource source;
        source.setDataSet(&model);
        DataGrid grid;
        grid.setDataSource(&source);
        DataNavigator navigator(noticePrompts());
        navigator.setDataSource(&source);
        navigator.setGrid(&grid);

        grid.setCurrentIndex(grid.model()->index(1, 0));
        navigator.deleteRecord();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.item(1, 0)->text(), QStringLiteral("C"));
        navigator.insertRecord();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(grid.currentIndex().row(), 1);
        QCOMPARE(notices.questions, QStringList({ "删除记录吗?" }));
    }
};

KOVALIN_TEST_MAIN(TestDataNavigator)
#include "tst_widgets_navigator.moc"
