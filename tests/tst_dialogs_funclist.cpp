// SPDX-License-Identifier: MIT
// The favourite-function list: listing, choosing, editing descriptions in
// place and deleting, on a real database file.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSqlTableModel>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <memory>

#include "dialogs/SystemColours.h"
#include "dialogs/UnitRFCFuncList.h"
#include "platform/AdoQuery.h"
#include "store/TestDataSets.h"
#include "store/UserSettings.h"
#include "support/DialogFixture.h"
#include "support/ModalBoxes.h"
#include "support/TestMain.h"
#include "widgets/DataGrid.h"

class TestFunctionList final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void layoutFollowsTheDesign();
    void onlyTheDescriptionIsEditable();
    void cellColours();
    void activationListsInSavingOrder();
    void emptyTableDoesNothing();
    void withoutDatabaseDoesNothing();

    void chooseWritesTheExactName_data();
    void chooseWritesTheExactName();
    void emptyNameCannotBeUsed_data();
    void emptyNameCannotBeUsed();

    void savePostsTheTypedDescription();
    void movingToAnotherRowPostsTheDescription();
    void reactivationRereadsAndDropsUnsavedEdits();
    void reopeningRereads_data();
    void reopeningRereads();
    void longDescriptionsCanBeRead();
    void longNamesShowWholeAndTheDescriptionFollowsTheWidth();
    void widenedColumnsSurviveARestart();

    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteTakesExactlyTheCurrentRow();
    void refusedDeleteKeepsTheRow();
    void testDataStaysWithTheName_data();
    void testDataStaysWithTheName();
    void orphanedTestDataIsMended();
    void focusBackFromABoxKeepsTheRow();

private:
    // Looked up by object name on each call. A missing grid gives null and no message.
    widgets::DataGrid *grid() const
    {
        return f->form->findChild<widgets::DataGrid *>(QStringLiteral("DBGrid_rfclist"));
    }
    QToolButton *button(const char *name) const
    {
        return f->form->findChild<QToolButton *>(QLatin1String(name));
    }
    [[nodiscard]] bool activate();
    [[nodiscard]] bool reactivate();
    // The values are bound, so quotes and NULL arrive unchanged. The ID is left to the database,
    // and the tests count on it rising with each insertion, since the list and functions() both go
    // by it.
    void addFunction(const QVariant &name, const QVariant &info)
    {
        f->db.exec(QStringLiteral("insert into FUNCLIST (FUNCNAME, FUNCINFO) values (?, ?)"), { name, info });
    }
    // Rows come as ID, name, description, which is why the tests read the description with
    // value(2).
    QList<QVariantList> functions()
    {
        return f->db.rows(QStringLiteral("select ID, FUNCNAME, FUNCINFO from FUNCLIST order by ID"));
    }
    int column(const QString &field) const;
    // The index is invalid when the row is out of range or column() finds no such field.
    QModelIndex cell(int row, const QString &field) const
    {
        return grid()->model()->index(row, column(field));
    }
    QStringList shownNames() const;
    // Moves to the row without a mouse event. It goes to the name column, which can't be edited,
    // so no editor is opened on the way.
    void makeCurrentRow(int row) { grid()->setCurrentIndex(cell(row, QStringLiteral("FUNCNAME"))); }
    bool typeDescription(int row, const QString &text);

    void checkModel();

    std::unique_ptr<DialogFixture<TFormRFCFuncList>> f;
    // Declared after f, so it is also destroyed before the dialog and the model it watches.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestFunctionList::init()
{
    f = std::make_unique<DialogFixture<TFormRFCFuncList>>(QStringLiteral("BEFORE"));
    QVERIFY(f->db.isValid());
}

void TestFunctionList::cleanup()
{
    m_tester.reset();
    f.reset();
    QFile::remove(store::UserSettings::path());
}

bool TestFunctionList::activate()
{
    if (!f->activate())
        return false;
    // Comes after the activation, because that is when the record set to be checked is opened.
    checkModel();
    return true;
}

bool TestFunctionList::reactivate()
{
    // The record set being checked goes with this activation.
    m_tester.reset();
    if (!f->reactivate())
        return false;
    checkModel();
    return true;
}

// Each activation opens a new record set: check the one shown now.
void TestFunctionList::checkModel()
{
    // With no database there is no record set and nothing to check. A tester already in place is
    // kept, so a caller who expects a new record set has to reset m_tester first. In QtTest mode a
    // broken model rule fails the running test.
    if (QAbstractItemModel *model = grid()->dataSet(); model && !m_tester)
        m_tester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::QtTest);
}

int TestFunctionList::column(const QString &field) const
{
    // Without an open table the cast gives null and the answer is -1. That is why
    // withoutDatabaseDoesNothing() addresses its columns as 0 and 1.
    const auto *live = qobject_cast<QSqlTableModel *>(grid()->dataSet());
    return live ? live->fieldIndex(field) : -1;
}

QStringList TestFunctionList::shownNames() const
{
    QStringList names;
    for (int row = 0; row < grid()->model()->rowCount(); ++row)
        names << cell(row, QStringLiteral("FUNCNAME")).data().toString();
    return names;
}

bool TestFunctionList::typeDescription(int row, const QString &text)
{
    // Opens the editor in the cell and types into it, but leaves it open: the text is in neither
    // the model nor the file yet. The caller decides what ends the edit, such as a button or a
    // click on another row.
    const QModelIndex index = cell(row, QStringLiteral("FUNCINFO"));
    grid()->setCurrentIndex(index);
    grid()->edit(index);
    // A cell that may not be edited has no widget here, so the result is false and not a crash.
    auto *editor = qobject_cast<QLineEdit *>(grid()->indexWidget(index));
    if (!editor)
        return false;
    // Inserting over the full selection replaces the text as typing does. setText() would reset
    // the editor's modified flag, which typing sets.
    editor->selectAll();
    editor->insert(text);
    return true;
}

// --- layout ------------------------------------------------------------------

void TestFunctionList::layoutFollowsTheDesign()
{
    QCOMPARE(f->form->windowTitle(), QStringLiteral("RFC 函数列表"));
    QVERIFY(f->form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(f->form->findChild<platform::AdoQuery *>(QStringLiteral("ADOQuery_RFCLIST")));
    QVERIFY(f->form->findChild<QObject *>(QStringLiteral("DataSource_RFCLIST")));

    // The tool bar: choose, a separator, delete, save.
    auto *bar = button("ToolButton_choose")->parentWidget();
    auto *toolBar = qobject_cast<QToolBar *>(bar);
    QVERIFY(toolBar);
    const auto actions = toolBar->actions();
    QCOMPARE(actions.size(), 4);
    QCOMPARE(toolBar->widgetForAction(actions[0]), button("ToolButton_choose"));
    QVERIFY(actions[1]->isSeparator());
    QCOMPARE(toolBar->widgetForAction(actions[2]), button("ToolButton_del"));
    QCOMPARE(toolBar->widgetForAction(actions[3]), button("ToolButton_save"));
    QCOMPARE(button("ToolButton_choose")->text(), QStringLiteral("  选择  "));
    QCOMPARE(button("ToolButton_del")->text(), QStringLiteral("删除"));
    QCOMPARE(button("ToolButton_save")->text(), QStringLiteral("保存"));

    addFunction(QStringLiteral("RFC_PING"), QStringLiteral("ping"));
    QVERIFY(activate());
    const QHeaderView *header = grid()->horizontalHeader();
    const int name = column(QStringLiteral("FUNCNAME"));
    const int info = column(QStringLiteral("FUNCINFO"));
    QCOMPARE(header->visualIndex(name), 0);
    QCOMPARE(header->visualIndex(info), 1);
    // At least as wide as designed, the description to the grid's edge.
    QCOMPARE(header->sectionSize(name), 112);
    QCOMPARE(header->sectionSize(info), std::max(205, grid()->viewport()->width() - 112));
    QVERIFY(header->isSectionHidden(column(QStringLiteral("ID"))));
    QCOMPARE(grid()->model()->headerData(name, Qt::Horizontal).toString(), QStringLiteral("函数名称"));
    QCOMPARE(grid()->model()->headerData(info, Qt::Horizontal).toString(), QStringLiteral("函数描述"));

    QPointer<TFormRFCFuncList> form = f->form.get();
    QVERIFY(form->close());
    QVERIFY(form && form->isHidden());
}

void TestFunctionList::onlyTheDescriptionIsEditable()
{
    addFunction(QStringLiteral("RFC_PING"), QStringLiteral("ping"));
    QVERIFY(activate());
    const QModelIndex name = cell(0, QStringLiteral("FUNCNAME"));
    grid()->setCurrentIndex(name);
    // On a cell that may not be edited, edit() opens nothing.
    grid()->edit(name);
    QVERIFY(!grid()->indexWidget(name));
    // The counterpart to the check above: an editor does open in this row, so its absence on the
    // name is due to that column.
    QVERIFY(typeDescription(0, QStringLiteral("x")));
    QVERIFY(grid()->indexWidget(cell(0, QStringLiteral("FUNCINFO"))));
}

void TestFunctionList::cellColours()
{
    addFunction(QStringLiteral("A"), QString());
    addFunction(QStringLiteral("B"), QString());
    QVERIFY(activate());
    // Row 1 is not current, so neither cell is highlighted; both are empty at
    // their right end.
    const QImage image = grid()->viewport()->grab().toImage();
    // The grabbed image counts device pixels and the cell rectangles count logical ones. At a
    // ratio of 2, a cell whose right edge is 111 is sampled at x = (111 - 4) * 2 = 214.
    const qreal ratio = image.devicePixelRatio();
    auto colourAt = [&](const QModelIndex &index) {
        const QRect rect = grid()->visualRect(index);
        return image.pixelColor(QPoint(int((rect.right() - 4) * ratio), int(rect.center().y() * ratio)));
    };
    QCOMPARE(colourAt(cell(1, QStringLiteral("FUNCNAME"))), dialogs::ScrollBarColour());
    QCOMPARE(colourAt(cell(1, QStringLiteral("FUNCINFO"))), QGuiApplication::palette().color(QPalette::Base));
    // Below the rows the grid shows the scroll-bar colour too.
    QCOMPARE(image.pixelColor(QPoint(5, image.height() - 5)), dialogs::ScrollBarColour());
}

// --- listing -----------------------------------------------------------------

void TestFunctionList::activationListsInSavingOrder()
{
    // The IDs are inserted out of order so that only sorting by ID gives the expected list.
    // Insertion order would be LATER, EARLIER, MIDDLE, and order by name EARLIER, LATER, MIDDLE.
    f->db.exec(QStringLiteral("insert into FUNCLIST (ID, FUNCNAME, FUNCINFO) values (7, 'LATER', '')"));
    f->db.exec(QStringLiteral("insert into FUNCLIST (ID, FUNCNAME, FUNCINFO) values (3, 'EARLIER', '早')"));
    f->db.exec(QStringLiteral("insert into FUNCLIST (ID, FUNCNAME, FUNCINFO) values (5, 'MIDDLE', NULL)"));
    QVERIFY(activate());
    QCOMPARE(shownNames(), (QStringList { "EARLIER", "MIDDLE", "LATER" }));
    QCOMPARE(cell(0, QStringLiteral("FUNCINFO")).data().toString(), QStringLiteral("早"));
    // After an activation the first row is current, so a button has a row to work on without a
    // click.
    QCOMPARE(grid()->currentIndex(), cell(0, QStringLiteral("FUNCNAME")));
    QVERIFY(f->notices.notices.isEmpty() && f->notices.errors.isEmpty());
}

void TestFunctionList::emptyTableDoesNothing()
{
    QVERIFY(activate());
    QCOMPARE(grid()->model()->rowCount(), 0);
    // With no row there is no current record. Each button must then do nothing: no question, no
    // notice, no name written, and the list stays open.
    for (const char *name : { "ToolButton_choose", "ToolButton_save", "ToolButton_del" })
        QTest::mouseClick(button(name), Qt::LeftButton);
    QVERIFY(f->notices.notices.isEmpty() && f->notices.questions.isEmpty() && f->notices.errors.isEmpty());
    QCOMPARE(f->workbench.Edit_frcname().text(), QStringLiteral("BEFORE"));
    QVERIFY(f->form->isVisible());
}

void TestFunctionList::withoutDatabaseDoesNothing()
{
    addFunction(QStringLiteral("RFC_PING"), QStringLiteral("ping"));
    f->workbench.setDbConnectionString(QString());
    QVERIFY(activate());
    QVERIFY(!grid()->dataSet());
    QCOMPARE(grid()->model()->rowCount(), 0);
    // The columns keep their titles and widths with no file to list.
    QCOMPARE(grid()->model()->columnCount(), 2);
    QCOMPARE(grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("函数名称"));
    QCOMPARE(grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("函数描述"));
    QCOMPARE(grid()->horizontalHeader()->sectionSize(0), 112);
    QCOMPARE(grid()->horizontalHeader()->sectionSize(1), std::max(205, grid()->viewport()->width() - 112));
    QVERIFY(grid()->horizontalHeader()->isVisible());
    for (const char *name : { "ToolButton_choose", "ToolButton_save", "ToolButton_del" })
        QTest::mouseClick(button(name), Qt::LeftButton);
    QVERIFY(f->notices.notices.isEmpty() && f->notices.questions.isEmpty() && f->notices.errors.isEmpty());
    QCOMPARE(f->workbench.Edit_frcname().text(), QStringLiteral("BEFORE"));
}

// --- choosing ----------------------------------------------------------------

void TestFunctionList::chooseWritesTheExactName_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("row");
    QTest::newRow("button, first row") << false << 0;
    // Row 1 has two blanks on either side and a quote inside, which trimming or escaping would
    // change.
    QTest::newRow("button, blanks kept") << false << 1;
    QTest::newRow("double-click on the name") << true << 2;
}

void TestFunctionList::chooseWritesTheExactName()
{
    QFETCH(bool, doubleClick);
    QFETCH(int, row);
    const QStringList names { QStringLiteral("RFC_PING"), QStringLiteral("  Z_TEST'FUNC  "),
        QStringLiteral("函数") };
    for (const QString &name : names)
        addFunction(name, QStringLiteral("info"));
    QVERIFY(activate());
    if (doubleClick) {
        const QRect rect = grid()->visualRect(cell(row, QStringLiteral("FUNCNAME")));
        // A real double-click begins with an ordinary click, and that click is what makes the row
        // current.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, rect.center());
    } else {
        makeCurrentRow(row);
        QTest::mouseClick(button("ToolButton_choose"), Qt::LeftButton);
    }
    // Compared with the name as it was added, so a lost blank or an altered character fails.
    QCOMPARE(f->workbench.Edit_frcname().text(), names[row]);
    QVERIFY(f->form->isHidden());
    QVERIFY(f->notices.notices.isEmpty());
    QCOMPARE(functions().size(), 3);
}

void TestFunctionList::emptyNameCannotBeUsed_data()
{
    QTest::addColumn<QVariant>("name");
    QTest::newRow("empty text") << QVariant(QStringLiteral(""));
    // NULL is a different value from text without characters in the database, so it needs its own
    // case.
    QTest::newRow("NULL") << QVariant();
}

void TestFunctionList::emptyNameCannotBeUsed()
{
    QFETCH(QVariant, name);
    addFunction(QStringLiteral("RFC_PING"), QStringLiteral("ping"));
    addFunction(name, QStringLiteral("nameless"));
    QVERIFY(activate());
    QCOMPARE(grid()->model()->rowCount(), 2);
    makeCurrentRow(1);
    // Leaves an editor open with new text, so that saving has something it could wrongly write.
    QVERIFY(typeDescription(1, QStringLiteral("typed")));
    // Choosing comes last, since it would hide the list if it worked and the other buttons would
    // go untested.
    for (const char *button_ : { "ToolButton_save", "ToolButton_del", "ToolButton_choose" })
        QTest::mouseClick(button(button_), Qt::LeftButton);
    // The double-click is the second way to choose a function and must refuse the name as the
    // button does.
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {},
        grid()->visualRect(cell(1, QStringLiteral("FUNCNAME"))).center());
    QVERIFY(f->notices.notices.isEmpty() && f->notices.questions.isEmpty());
    QCOMPARE(f->workbench.Edit_frcname().text(), QStringLiteral("BEFORE"));
    QVERIFY(f->form->isVisible());
    const auto rows = functions();
    QCOMPARE(rows.size(), 2);
    // The typed text didn't reach the file, although saving posts an open editor for a row that
    // has a name.
    QCOMPARE(rows[1].value(2).toString(), QStringLiteral("nameless"));
}

// --- descriptions ------------------------------------------------------------

void TestFunctionList::savePostsTheTypedDescription()
{
    addFunction(QStringLiteral("RFC_PING"), QStringLiteral("ping"));
    addFunction(QStringLiteral("STFC_CONNECTION"), QStringLiteral("echo"));
    QVERIFY(activate());
    // The quote and the statement would end the text and empty the table if the description were
    // pasted into the SQL.
    const QString text = QStringLiteral("连接测试'; DELETE FROM FUNCLIST; --");
    QVERIFY(typeDescription(1, text));
    // The editor is still open when the button is pressed.
    QTest::mouseClick(button("ToolButton_save"), Qt::LeftButton);
    // A save that works says nothing; the user sees the result in the grid.
    QVERIFY(f->notices.notices.isEmpty());
    const auto rows = functions();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].value(2).toString(), text);
    QCOMPARE(rows[0].value(2).toString(), QStringLiteral("ping"));
    // The save has closed the editor, so the next check reads the cell's own text and not what was
    // typed over it.
    QVERIFY(!grid()->indexWidget(cell(1, QStringLiteral("FUNCINFO"))));
    QCOMPARE(cell(1, QStringLiteral("FUNCINFO")).data().toString(), text);
}

void TestFunctionList::movingToAnotherRowPostsTheDescription()
{
    addFunction(QStringLiteral("RFC_PING"), QStringLiteral("ping"));
    addFunction(QStringLiteral("STFC_CONNECTION"), QStringLiteral("echo"));
    QVERIFY(activate());
    QVERIFY(typeDescription(0, QStringLiteral("moved")));
    // The typed text is still in the editor alone, so what is found in the file later was written
    // by leaving the row.
    QCOMPARE(functions()[0].value(2).toString(), QStringLiteral("ping"));
    // A click on another row, with the editor still open.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
        grid()->visualRect(cell(1, QStringLiteral("FUNCNAME"))).center());
    QCOMPARE(grid()->currentIndex().row(), 1);
    QCOMPARE(functions()[0].value(2).toString(), QStringLiteral("moved"));
    QCOMPARE(cell(0, QStringLiteral("FUNCINFO")).data().toString(), QStringLiteral("moved"));
    // The description must go to the row that was left, not to the one that has just become
    // current.
    QCOMPARE(cell(1, QStringLiteral("FUNCINFO")).data().toString(), QStringLiteral("echo"));
}

void TestFunctionList::reactivationRereadsAndDropsUnsavedEdits()
{
    addFunction(QStringLiteral("RFC_PING"), QStringLiteral("ping"));
    addFunction(QStringLiteral("STFC_CONNECTION"), QStringLiteral("echo"));
    QVERIFY(activate());
    makeCurrentRow(1);
    // A description changed in the grid but not yet written.
    QVERIFY(grid()->model()->setData(cell(1, QStringLiteral("FUNCINFO")), QStringLiteral("unsaved")));
    // The fixture reads the file through its own connection, so it sees what is stored and not the
    // pending change in the grid.
    QCOMPARE(functions()[1].value(2).toString(), QStringLiteral("echo"));
    // Saved elsewhere meanwhile.
    addFunction(QStringLiteral("BAPI_COMPANYCODE_GETLIST"), QString());

    // Opens a new record set. Leaving a row posts its changes, so the danger here is that giving
    // up the old record set writes the pending text in passing.
    QVERIFY(reactivate());
    QCOMPARE(shownNames(), (QStringList { "RFC_PING", "STFC_CONNECTION", "BAPI_COMPANYCODE_GETLIST" }));
    QCOMPARE(grid()->currentIndex().row(), 0);
    // Checked in the grid and in the file, because the edit must be neither shown nor stored.
    QCOMPARE(cell(1, QStringLiteral("FUNCINFO")).data().toString(), QStringLiteral("echo"));
    QCOMPARE(functions()[1].value(2).toString(), QStringLiteral("echo"));
}

void TestFunctionList::reopeningRereads_data()
{
    QTest::addColumn<bool>("focusBack"); // the box hands the focus back to the list
    QTest::addColumn<bool>("closed"); // the list is closed before it is opened again
    QTest::newRow("focus back, closed") << true << true;
    QTest::newRow("focus back, left open") << true << false;
    QTest::newRow("focus elsewhere, closed") << false << true;
    QTest::newRow("focus elsewhere, left open") << false << false;
}

void TestFunctionList::reopeningRereads()
{
    QFETCH(bool, focusBack);
    QFETCH(bool, closed);
    // Real modal boxes take the place of the scripted answers here. They record each box's text
    // and owner, the question and the notice alike.
    ModalBoxes boxes;
    boxes.focusBackToOwner = focusBack;
    addFunction(QStringLiteral("RFC_PING"), QStringLiteral("ping"));
    addFunction(QStringLiteral("STFC_CONNECTION"), QStringLiteral("echo"));
    addFunction(QStringLiteral("RFC_READ_TABLE"), QStringLiteral("read"));
    QVERIFY(activate());
    makeCurrentRow(1);
    QTest::mouseClick(button("ToolButton_del"), Qt::LeftButton);
    QCOMPARE(boxes.texts(), (QStringList { "将删除[STFC_CONNECTION],继续吗?", "删除成功." }));
    QCOMPARE(boxes.boxes.first().ownerName, f->form->objectName());
    // The focus comes back through the event loop, after the click has returned. Waiting for it
    // gives a wrong re-read the chance to happen before the checks.
    if (focusBack)
        QVERIFY(QTest::qWaitForWindowActive(f->form.get()));
    // The box's own focus change re-reads nothing: the neighbour stays current.
    QCOMPARE(shownNames(), (QStringList { "RFC_PING", "RFC_READ_TABLE" }));
    // A re-read would have made row 0 current, as after any activation.
    QCOMPARE(grid()->currentIndex().row(), 1);

    // Over to the workbench, where functions are saved meanwhile.
    if (closed)
        QVERIFY(f->form->close());
    // A second window takes the focus, so the next activation is a real return and not the end of
    // a box.
    QVERIFY(ActivateWindow(f->other));
    addFunction(QStringLiteral("BAPI_USER_GET_DETAIL"), QStringLiteral("user"));
    // One row is added and one removed, so a list left as it was would be wrong at both ends.
    f->db.exec(QStringLiteral("delete from FUNCLIST where FUNCNAME = 'RFC_PING'"));

    // activate() doesn't drop the tester itself, and this activation brings a new record set.
    m_tester.reset();
    QVERIFY(activate());
    QCOMPARE(shownNames(), (QStringList { "RFC_READ_TABLE", "BAPI_USER_GET_DETAIL" }));
    QCOMPARE(grid()->currentIndex().row(), 0);
    QVERIFY(boxes.idle());
}

void TestFunctionList::longDescriptionsCanBeRead()
{
    // The widest description a user may save, far wider than its column.
    const QString longInfo = QString(120, u'述') + QStringLiteral(" END");
    // The 120 wide characters would have less than two pixels each in a column of 205, so the text
    // is sure to be cut off.
    addFunction(QStringLiteral("BAPI_TRANSACTION_COMMIT"), longInfo);
    addFunction(QStringLiteral("RFC_PING"), QStringLiteral("ping"));
    QVERIFY(activate());
    // Sends the tool tip event itself instead of resting the mouse and waiting. The event is
    // handled at once, so the tip's text can be read straight after it; an empty result means that
    // no tip is showing.
    auto tipAt = [&](int row, const QString &field) {
        const QPoint pos = grid()->visualRect(cell(row, field)).center();
        QHelpEvent help(QEvent::ToolTip, pos, grid()->viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(grid()->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The short text is tried first, while no tip from an earlier call can still be on the screen.
    QCOMPARE(tipAt(1, QStringLiteral("FUNCINFO")), QString());
    QCOMPARE(tipAt(0, QStringLiteral("FUNCINFO")), longInfo);
    QToolTip::hideText();

    // Widened by a double-click on the header edge, the whole text shows.
    QHeaderView *header = grid()->horizontalHeader();
    // The edge is the last pixel of the section, where the header takes a double-click as a
    // request to fit the column to its contents. With the name column 112 wide in front of it,
    // that is 112 + 205 - 1 = 316.
    const int section = column(QStringLiteral("FUNCINFO"));
    const QPoint edge(
        header->sectionViewportPosition(section) + header->sectionSize(section) - 1, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, edge);
    QVERIFY(header->sectionSize(section) > 205);
    // hideText() takes the tip away after a short delay. The last check would read the old tip if
    // it didn't wait for that.
    QTRY_VERIFY(!QToolTip::isVisible());
    QCOMPARE(tipAt(0, QStringLiteral("FUNCINFO")), QString());
}

// A long name reads whole, not "BAPI_COMPANY…"; the description reaches the
// grid's right edge at every width of the list.
void TestFunctionList::longNamesShowWholeAndTheDescriptionFollowsTheWidth()
{
    addFunction(QStringLiteral("BAPI_COMPANYCODE_GETDETAIL"), QStringLiteral("details"));
    addFunction(QStringLiteral("RFC_PING"), QStringLiteral("ping"));
    QVERIFY(activate());
    const QHeaderView *header = grid()->horizontalHeader();
    const int name = column(QStringLiteral("FUNCNAME"));
    const int info = column(QStringLiteral("FUNCINFO"));
    const auto &view = static_cast<const QAbstractItemView &>(*grid());
    QTRY_VERIFY2(
        view.sizeHintForIndex(cell(0, QStringLiteral("FUNCNAME"))).width() <= header->sectionSize(name),
        qPrintable(QString::number(header->sectionSize(name))));
    QVERIFY(header->sectionSize(name) > 112);
    QVERIFY(header->length() >= grid()->viewport()->width());

    const int before = header->sectionSize(info);
    f->form->resize(f->form->width() + 300, f->form->height());
    QTRY_VERIFY(header->sectionSize(info) > before);
    QVERIFY(header->length() >= grid()->viewport()->width());
}

// Widths the user gave the columns are there when the list is made anew in
// the next run; the widths a long name asked for are not kept.
void TestFunctionList::widenedColumnsSurviveARestart()
{
    addFunction(QStringLiteral("BAPI_COMPANYCODE_GETDETAIL"), QStringLiteral("details"));
    QVERIFY(activate());
    QHeaderView *header = grid()->horizontalHeader();
    QTRY_VERIFY(header->sectionSize(column(QStringLiteral("FUNCNAME"))) > 112);
    // The description as by dragging its edge, far past the list's width.
    header->resizeSection(column(QStringLiteral("FUNCINFO")), 640);
    QVERIFY(f->form->close());

    m_tester.reset();
    f.reset();
    f = std::make_unique<DialogFixture<TFormRFCFuncList>>(QStringLiteral("BEFORE"));
    QVERIFY(activate());
    header = grid()->horizontalHeader();
    QCOMPARE(header->sectionSize(column(QStringLiteral("FUNCINFO"))), 640);
    QCOMPARE(header->sectionSize(column(QStringLiteral("FUNCNAME"))), 112);
}

// --- deleting ----------------------------------------------------------------

void TestFunctionList::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

void TestFunctionList::deleteAsksFirst()
{
    QFETCH(bool, answer);
    addFunction(QStringLiteral("RFC_PING"), QStringLiteral("ping"));
    addFunction(QStringLiteral("STFC_CONNECTION"), QStringLiteral("echo"));
    addFunction(QStringLiteral("RFC_READ_TABLE"), QStringLiteral("read"));
    QVERIFY(activate());
    makeCurrentRow(1);
    // Scripts the reply to the one question expected, so the same click runs both ways.
    f->notices.answers = { answer };
    QTest::mouseClick(button("ToolButton_del"), Qt::LeftButton);
    QCOMPARE(f->notices.questions, QStringList { "将删除[STFC_CONNECTION],继续吗?" });
    // After a No the file and the grid must both be as before, and no notice may follow.
    if (!answer) {
        QVERIFY(f->notices.notices.isEmpty());
        QCOMPARE(functions().size(), 3);
        QCOMPARE(shownNames(), (QStringList { "RFC_PING", "STFC_CONNECTION", "RFC_READ_TABLE" }));
        return;
    }
    QCOMPARE(f->notices.notices, QStringList { "删除成功." });
    QCOMPARE(shownNames(), (QStringList { "RFC_PING", "RFC_READ_TABLE" }));
    QCOMPARE(functions().size(), 2);
    // A neighbouring row becomes current.
    QCOMPARE(grid()->currentIndex().row(), 1);
}

void TestFunctionList::deleteTakesExactlyTheCurrentRow()
{
    addFunction(QStringLiteral("Z_TWIN"), QStringLiteral("same"));
    addFunction(QStringLiteral("RFC_PING"), QStringLiteral("ping"));
    addFunction(QStringLiteral("Z_TWIN"), QStringLiteral("same"));
    // Taken with the IDs, which are all that tells the two Z_TWIN rows apart.
    const auto before = functions();
    QVERIFY(activate());
    makeCurrentRow(2);
    QTest::mouseClick(button("ToolButton_del"), Qt::LeftButton);
    QCOMPARE(f->notices.questions, QStringList { "将删除[Z_TWIN],继续吗?" });
    QCOMPARE(f->notices.notices, QStringList { "删除成功." });
    // The first two rows are left, ID for ID, so it was the second twin that went. Deleting by
    // name, or by name and description, would have removed both.
    QCOMPARE(functions(), before.mid(0, 2));
    QCOMPARE(shownNames(), (QStringList { "Z_TWIN", "RFC_PING" }));

    makeCurrentRow(0);
    QTest::mouseClick(button("ToolButton_del"), Qt::LeftButton);
    // Now the first twin goes, and what remains is the middle row, RFC_PING.
    QCOMPARE(functions(), before.mid(1, 1));
}

void TestFunctionList::testDataStaysWithTheName_data()
{
    QTest::addColumn<int>("first"); // the row deleted first
    QTest::newRow("the row the data lies under") << 0;
    QTest::newRow("the later row") << 2;
}

void TestFunctionList::testDataStaysWithTheName()
{
    QFETCH(int, first);
    addFunction(QStringLiteral("Z_TWIN"), QStringLiteral("first"));
    addFunction(QStringLiteral("RFC_PING"), QStringLiteral("ping"));
    addFunction(QStringLiteral("Z_TWIN"), QStringLiteral("duplicate"));
    const QList<store::TestDataEntry> saved { { QStringLiteral("IV_TEXT"), QStringLiteral("值"),
        QStringLiteral("SY-LISEL") } };
    QVERIFY(store::SaveTestData(f->workbench.ADOQuery_tmp(), QStringLiteral("Z_TWIN"), QString(), saved));
    QVERIFY(activate());

    // One of two: the question is the usual one, and the data stays with the other.
    makeCurrentRow(first);
    QTest::mouseClick(button("ToolButton_del"), Qt::LeftButton);
    QCOMPARE(f->notices.questions, QStringList { "将删除[Z_TWIN],继续吗?" });
    QCOMPARE(f->notices.notices, QStringList { "删除成功." });
    QCOMPARE(shownNames(),
        (QStringList { first == 0 ? "RFC_PING" : "Z_TWIN", first == 0 ? "Z_TWIN" : "RFC_PING" }));
    QCOMPARE(store::LoadTestData(f->workbench.ADOQuery_tmp(), QStringLiteral("Z_TWIN")), saved);

    // The last one: the question says the data goes too, and it goes.
    makeCurrentRow(first == 0 ? 1 : 0);
    f->notices.answers = { true };
    QTest::mouseClick(button("ToolButton_del"), Qt::LeftButton);
    QCOMPARE(f->notices.questions.last(), QStringLiteral("将删除[Z_TWIN]及其保存的测试数据,继续吗?"));
    QCOMPARE(shownNames(), QStringList { "RFC_PING" });
    QCOMPARE(f->db.rows(QStringLiteral("select count(*) from imptable")).first().value(0).toInt(), 0);
}

void TestFunctionList::orphanedTestDataIsMended()
{
    // As older versions left it: the first Z_TWIN went, its data stayed under its id.
    addFunction(QStringLiteral("Z_TWIN"), QStringLiteral("first"));
    addFunction(QStringLiteral("Z_TWIN"), QStringLiteral("duplicate"));
    const QList<store::TestDataEntry> saved { { QStringLiteral("IV_TEXT"), QStringLiteral("kept"),
        QStringLiteral("SY-LISEL") } };
    QVERIFY(store::SaveTestData(f->workbench.ADOQuery_tmp(), QStringLiteral("Z_TWIN"), QString(), saved));
    QVERIFY(f->db.exec(QStringLiteral("delete from FUNCLIST where ID = (select min(ID) from FUNCLIST)")));

    QCOMPARE(store::LoadTestData(f->workbench.ADOQuery_tmp(), QStringLiteral("Z_TWIN")), saved);
    QCOMPARE(
        f->db.rows(QStringLiteral("select count(*) from imptable where ID not in (select ID from FUNCLIST)"))
            .first()
            .value(0)
            .toInt(),
        0);
}

void TestFunctionList::refusedDeleteKeepsTheRow()
{
    addFunction(QStringLiteral("RFC_PING"), QStringLiteral("ping"));
    addFunction(QStringLiteral("Z_KEEP"), QStringLiteral("kept"));
    // Refuses one name only, so the failure is tied to the row and not to the table.
    QVERIFY(f->db.exec(
        QStringLiteral("create trigger keep before delete on FUNCLIST when old.FUNCNAME = 'Z_KEEP' "
                       "begin select raise(abort, 'refused'); end")));
    QVERIFY(activate());
    makeCurrentRow(1);
    QTest::mouseClick(button("ToolButton_del"), Qt::LeftButton);
    QCOMPARE(f->notices.notices, QStringList { "删除失败." });
    QCOMPARE(functions().size(), 2);
    // The grid is checked as well as the file, because a model can drop a row from view although
    // the database kept it.
    QCOMPARE(shownNames(), (QStringList { "RFC_PING", "Z_KEEP" }));
    QCOMPARE(grid()->currentIndex().row(), 1);
    // The refusal is told once, by the notice; it doesn't reach the standard error box too.
    QVERIFY(f->notices.errors.isEmpty());
}

void TestFunctionList::focusBackFromABoxKeepsTheRow()
{
    addFunction(QStringLiteral("RFC_PING"), QStringLiteral("ping"));
    addFunction(QStringLiteral("STFC_CONNECTION"), QStringLiteral("echo"));
    addFunction(QStringLiteral("RFC_READ_TABLE"), QStringLiteral("read"));
    // The notice is a modal window; closing it gives the list the focus back.
    QWidget box;
    box.setWindowModality(Qt::ApplicationModal);
    // Starts as false, so the check below fails if the notice never came.
    bool boxWasActive = false;
    // Runs inside the delete, so the list gets its focus back before the code that raised the
    // notice has finished.
    f->notices.onNotice = [&](const QString &) {
        box.show();
        box.activateWindow();
        boxWasActive = QTest::qWaitForWindowActive(&box);
        box.hide();
        f->form->activateWindow();
        // The wait stands before the flag on purpose: the other way round, a failed first wait
        // would skip this one.
        boxWasActive = QTest::qWaitForWindowActive(f->form.get()) && boxWasActive;
    };
    QVERIFY(activate());
    makeCurrentRow(1);
    QTest::mouseClick(button("ToolButton_del"), Qt::LeftButton);
    QCOMPARE(f->notices.notices, QStringList { "删除成功." });
    QVERIFY(boxWasActive);
    QCOMPARE(shownNames(), (QStringList { "RFC_PING", "RFC_READ_TABLE" }));
    // The neighbour of the deleted row is current. Row 0 would mean that the returning focus had
    // caused a re-read.
    QCOMPARE(grid()->currentIndex().row(), 1);
}

KOVALIN_TEST_MAIN(TestFunctionList)
#include "tst_dialogs_funclist.moc"
