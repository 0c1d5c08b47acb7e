// SPDX-License-Identifier: MIT
// CallFunction against scripted components: what is sent, what is read back,
// the notices and the release/logoff order, and what stays after a failure.
#include <QAbstractItemModelTester>
#include <QStandardPaths>
#include <QtTest>

#include <type_traits>

#include "platform/ClientDataSet.h"
#include "sap/FunctionInvocation.h"
#include "sap/SapLogon.h"
#include "store/Notices.h"
#include "store/TableFrame.h"
#include "store/WorkbenchRows.h"
#include "support/DataSetContents.h"
#include "support/FakeSapFixture.h"
#include "support/TestMain.h"

using platform::ClientDataSet;
using sap::Value;
using store::WorkbenchDataSet;

// A narrow string must not become a Value (it would be the boolean true), and
// a boolean becomes one only when asked for; text and integers convert.
static_assert(!std::is_constructible_v<Value, const char *>);
static_assert(!std::is_convertible_v<bool, Value>);
static_assert(std::is_constructible_v<Value, bool>);
static_assert(std::is_convertible_v<const char16_t *, Value>);
static_assert(std::is_convertible_v<int, Value>);

namespace {

// The fixture is built with this name, and noDefaultProfile() is the test that takes the current
// profile away again.
const QString Profile = QStringLiteral("PROFILE");
// A row of m_imp or m_exp whose value is exactly this text stands for a structure, and its
// components are the rows of the same name in m_imps or m_exps. The match is on the whole value:
// the marker with one more character is sent as ordinary text.
const QString Marker = store::StructureMarker;

// Builds the entry a notice leaves in the call log, so that its place among the component calls
// can be compared.
QString Notice(const QString &text)
{
    return QStringLiteral("notice(") + text + u')';
}

// A table page as the invocation sees it.
class TestFrame final : public store::TableFrame
{
public:
    // With an empty field list the dataset is never created and stays closed, which is the state
    // pageNeverCreated() needs. With fields it is open and has no rows.
    TestFrame(QString name, const QList<platform::FieldDef> &fields)
        : m_name(std::move(name))
    {
        m_dataset.setFieldDefs(fields);
        if (!fields.isEmpty())
            m_dataset.createDataSet();
    }
    QString tableName() const override { return m_name; }
    ClientDataSet &ClientDataSet_Fra() override { return m_dataset; }

private:
    QString m_name;
    ClientDataSet m_dataset;
};

// A row may hold fewer values than the dataset has fields, and the rest stay empty: { "X" } on a
// two-field page reads back as "X|", and {} as "|".
void Fill(ClientDataSet &dataset, const QList<QStringList> &rows)
{
    for (const QStringList &row : rows)
        AppendDataSetRow(dataset, row);
}

// The rows as "a|b|c" lines.
QStringList Lines(const ClientDataSet &dataset)
{
    // Empty fields keep their separators, so an all-empty row still gives a line and differs from
    // having no row at all.
    QStringList lines;
    for (const QStringList &values : DataSetRows(dataset))
        lines << values.join(u'|');
    return lines;
}

} // namespace

// Drives sap::CallFunction through call() and then compares two things: the call log of the
// scripted components, and the contents of the datasets. QtTest runs init() and cleanup() around
// each test function and around each data row, so a test may change the script or the rows freely.
class TestSapInvocation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sendsAndReadsBackInOrder();
    void cursorsAfterReadBack();
    void noDefaultProfile();
    void logonFails();
    void failureAtStep_data();
    void failureAtStep();
    void pageNeverCreated();
    void controlCreationErrorReachesCaller();
    void singleStructureUsesAllItsRows();
    void returnedRowsAnnouncedOnce();
    void repeatedExecutionSendsReturnedRows();

private:
    // Usable only between init() and cleanup(), because the script belongs to the fixture held in
    // f.
    FakeSapScript &fake() const { return f->fake.script(); }
    void call();

    // Made anew by init() and destroyed by cleanup(), so the call log, the notices and the
    // scripted answers do not carry over between tests.
    std::unique_ptr<FakeSapFixture> f;

    // These live as long as the test object. Their fields are declared once in initTestCase(), and
    // init() only empties and refills them.
    ClientDataSet m_imp, m_imps, m_exp, m_exps;
    // Owns the pages, while m_frames holds plain pointers to them in the same order. Both lists
    // have to be cleared and extended together. Growing this vector moves the owners and not the
    // frames, so pointers already in m_frames stay valid.
    std::vector<std::unique_ptr<TestFrame>> m_pages;
    store::TableFrameList m_frames;
};

void TestSapInvocation::initTestCase()
{
    // Sends QStandardPaths to separate test locations, so a run does not touch the user's own
    // files.
    QStandardPaths::setTestModeEnabled(true);
    store::DeclareWorkbenchFields(m_imp, WorkbenchDataSet::Imp);
    store::DeclareWorkbenchFields(m_imps, WorkbenchDataSet::Imps);
    store::DeclareWorkbenchFields(m_exp, WorkbenchDataSet::Exp);
    store::DeclareWorkbenchFields(m_exps, WorkbenchDataSet::Exps);
}

// The workbench of a described Z_KOV_TWO_STRUCTS-like module, with values typed.
void TestSapInvocation::init()
{
    f = std::make_unique<FakeSapFixture>(Profile);
    QVERIFY(f->db.isValid());
    f->addDefaultProfile();
    f->fake.recordNotices(f->notices);

    // Closing and creating again drops the rows left by the previous test and keeps the declared
    // fields.
    for (ClientDataSet *dataset : { &m_imp, &m_imps, &m_exp, &m_exps }) {
        dataset->close();
        dataset->createDataSet();
    }
    // One row for each case of the import side: a plain value, an empty value, an empty name, two
    // structures, and a text that merely begins with the marker.
    Fill(m_imp,
        { { QStringLiteral("I_TEXT"), QStringLiteral("hello"), QStringLiteral("CHAR10") },
            { QStringLiteral("I_EMPTY"), QString(), QStringLiteral("CHAR10") },
            { QString(), QStringLiteral("no name"), QString() },
            { QStringLiteral("IS_FIRST"), Marker, QStringLiteral("ZKOV_PAIR") },
            { QStringLiteral("IS_SECOND"), Marker, QStringLiteral("ZKOV_PAIR") },
            { QStringLiteral("I_NOT_MARKER"), Marker + QStringLiteral("体"), QString() } });
    // Each structure has one filled component, at a different position. A counter running over all
    // rows would number t2 as 4, while counting within IS_SECOND gives 2.
    Fill(m_imps,
        { { QStringLiteral("IS_FIRST"), QStringLiteral("KEY"), QStringLiteral("k1") },
            { QStringLiteral("IS_FIRST"), QStringLiteral("TEXT"), QString() },
            { QStringLiteral("IS_SECOND"), QStringLiteral("KEY"), QString() },
            { QStringLiteral("IS_SECOND"), QStringLiteral("TEXT"), QStringLiteral("t2") } });
    // E_TEXT starts as "old" so that a failed call can be told from a read-back. The structure row
    // sits between two simple values, which shows that simple values are all read before any
    // structure.
    Fill(m_exp,
        { { QStringLiteral("E_TEXT"), QStringLiteral("old"), QString() },
            { QStringLiteral("ES_RESULT"), Marker, QStringLiteral("ZKOV_PAIR") },
            { QStringLiteral("E_LONG"), QString(), QString() } });
    Fill(m_exps,
        { { QStringLiteral("ES_RESULT"), QStringLiteral("KEY"), QStringLiteral("x") },
            { QStringLiteral("ES_RESULT"), QStringLiteral("TEXT"), QStringLiteral("y") } });

    // The pointers in m_frames are invalid as soon as the pages are destroyed, so both lists are
    // emptied before new pages are added.
    m_pages.clear();
    m_frames.clear();
    // The sizes matter: CODE holds 4 characters, so the returned "O3XYZ" is stored as "O3XY".
    const QList<platform::FieldDef> pair { { QStringLiteral("CODE"), 4 }, { QStringLiteral("TEXT"), 10 } };
    m_pages.push_back(std::make_unique<TestFrame>(QStringLiteral("IT_IN"), pair));
    // Created but left without rows, unlike a page that was never created. It is skipped when
    // sending and still asked for its row count when reading back.
    m_pages.push_back(std::make_unique<TestFrame>(
        QStringLiteral("EMPTY_PAGE"), QList<platform::FieldDef> { { QStringLiteral("F"), 5 } }));
    m_pages.push_back(std::make_unique<TestFrame>(QStringLiteral("ET_OUT"), pair));
    for (auto &page : m_pages)
        m_frames << page.get();
    // Three rows are sent: a full one, one with only the second cell, and an all-empty one. They
    // log three addRow entries but only three setCell entries.
    Fill(m_pages[0]->ClientDataSet_Fra(),
        { { QStringLiteral("A"), QStringLiteral("alpha") }, { QString(), QStringLiteral("only2") }, {} });
    Fill(m_pages[2]->ClientDataSet_Fra(), { { QStringLiteral("X") } });

    // What the module answers.
    fake().exportValues.insert(QStringLiteral("E_TEXT"), Value(u"new"));
    // 30 Chinese characters are 60 GBK bytes: expValue keeps 50 of them.
    fake().exportValues.insert(QStringLiteral("E_LONG"), Value(QString(30, u'中').toStdU16String()));
    // Only the first component is scripted, so reading the second gives a null value, which must
    // overwrite the old "y" with an empty text.
    fake().structureValues.insert(QStringLiteral("ES_RESULT"), { Value(u"K") });
    // IT_IN is returned as well as sent, with one row in place of its three, so leftovers of the
    // old rows would be visible.
    fake().returnedTables.insert(QStringLiteral("IT_IN"), { { Value(u"R1"), Value(u"ret") } });
    // The rows cover a surplus third cell, a null first cell, a text longer than its field and a
    // row without any cells.
    fake().returnedTables.insert(QStringLiteral("ET_OUT"),
        { { Value(u"O1"), Value(u"one"), Value(u"extra") }, { Value(), Value(u"two") },
            { Value(u"O3XYZ"), Value() }, {} });
}

void TestSapInvocation::cleanup()
{
    // A recorded error fails whichever test has just run. The list belongs to the fixture, so it
    // must be read before the reset.
    QCOMPARE(f->notices.errors, QStringList());
    f.reset();
}

void TestSapInvocation::call()
{
    sap::CallFunction(
        m_imp, m_imps, m_exp, m_exps, QStringLiteral("Z_KOV_TWO_STRUCTS"), m_frames, store::ShowNotice);
}

void TestSapInvocation::sendsAndReadsBackInOrder()
{
    const QStringList importsBefore = Lines(m_imp);
    const QStringList componentsBefore = Lines(m_imps);
    call();

    const QStringList expected {
        QStringLiteral("createFunctions"),
        QStringLiteral("setConnection"),
        QStringLiteral("add(Z_KOV_TWO_STRUCTS)"),
        // Simple imports: no empty name, no empty value, no marker.
        QStringLiteral("setExport(I_TEXT,hello)"),
        QStringLiteral("setExport(I_NOT_MARKER,结构体)"),
        // Each structure numbers its own component rows from 1; empty values are not sent.
        QStringLiteral("exportStructure(IS_FIRST)"),
        QStringLiteral("exportStructure(IS_FIRST).setValue(1,k1)"),
        QStringLiteral("exportStructure(IS_SECOND)"),
        QStringLiteral("exportStructure(IS_SECOND).setValue(2,t2)"),
        // Pages with rows; an all-empty row still adds a row; the empty page is not touched.
        QStringLiteral("table(IT_IN)"),
        QStringLiteral("table(IT_IN).addRow"),
        QStringLiteral("table(IT_IN).setCell(1,1,A)"),
        QStringLiteral("table(IT_IN).setCell(1,2,alpha)"),
        QStringLiteral("table(IT_IN).addRow"),
        QStringLiteral("table(IT_IN).setCell(2,2,only2)"),
        QStringLiteral("table(IT_IN).addRow"),
        QStringLiteral("table(ET_OUT)"),
        QStringLiteral("table(ET_OUT).addRow"),
        QStringLiteral("table(ET_OUT).setCell(1,1,X)"),
        QStringLiteral("call"),
        QStringLiteral("import(E_TEXT)"),
        QStringLiteral("import(E_LONG)"),
        QStringLiteral("importStructure(ES_RESULT)"),
        QStringLiteral("importStructure(ES_RESULT).value(1)"),
        QStringLiteral("importStructure(ES_RESULT).value(2)"),
        QStringLiteral("table(IT_IN)"),
        QStringLiteral("table(IT_IN).rowCount"),
        QStringLiteral("table(IT_IN).value(1,1)"),
        QStringLiteral("table(IT_IN).value(1,2)"),
        QStringLiteral("table(EMPTY_PAGE)"),
        QStringLiteral("table(EMPTY_PAGE).rowCount"),
        QStringLiteral("table(ET_OUT)"),
        QStringLiteral("table(ET_OUT).rowCount"),
        // Columns beyond the page's fields are not read.
        QStringLiteral("table(ET_OUT).value(1,1)"),
        QStringLiteral("table(ET_OUT).value(1,2)"),
        QStringLiteral("table(ET_OUT).value(2,1)"),
        QStringLiteral("table(ET_OUT).value(2,2)"),
        QStringLiteral("table(ET_OUT).value(3,1)"),
        QStringLiteral("table(ET_OUT).value(3,2)"),
        QStringLiteral("table(ET_OUT).value(4,1)"),
        QStringLiteral("table(ET_OUT).value(4,2)"),
        QStringLiteral("release functions"),
        QStringLiteral("logoff"),
        QStringLiteral("release logon"),
    };
    QCOMPARE(f->afterLastLogon(), expected);
    QVERIFY(fake().connectionSet == sap::SapConnection().get());
    QCOMPARE(f->notices.notices, QStringList());

    QCOMPARE(DataSetColumn(m_exp, 1), (QStringList { QStringLiteral("new"), Marker, QString(25, u'中') }));
    // Every component row is overwritten; a null component reads as empty.
    QCOMPARE(DataSetColumn(m_exps, 2), (QStringList { QStringLiteral("K"), QString() }));
    QCOMPARE(Lines(m_pages[0]->ClientDataSet_Fra()), QStringList { QStringLiteral("R1|ret") });
    QCOMPARE(Lines(m_pages[1]->ClientDataSet_Fra()), QStringList());
    // Cut to the field's size; a returned empty row is a row.
    QCOMPARE(Lines(m_pages[2]->ClientDataSet_Fra()),
        (QStringList { QStringLiteral("O1|one"), QStringLiteral("|two"), QStringLiteral("O3XY|"),
            QStringLiteral("|") }));
    // The import side is only read.
    QCOMPARE(Lines(m_imp), importsBefore);
    QCOMPARE(Lines(m_imps), componentsBefore);
}

void TestSapInvocation::cursorsAfterReadBack()
{
    call();
    // Record numbers count from 0, so the cursor is expected on the last row: 2 for the three rows
    // of m_exp, 1 for the two of m_exps and 3 for the four rows returned to ET_OUT.
    QCOMPARE(m_exp.recNo(), m_exp.recordCount() - 1);
    QCOMPARE(m_exps.recNo(), m_exps.recordCount() - 1);
    // Browse means that no row is left open for editing after the values were written.
    QCOMPARE(m_exp.state(), ClientDataSet::State::Browse);
    QCOMPARE(m_exps.state(), ClientDataSet::State::Browse);
    ClientDataSet &out = m_pages[2]->ClientDataSet_Fra();
    QCOMPARE(out.recNo(), out.recordCount() - 1);
    QCOMPARE(out.state(), ClientDataSet::State::Browse);
}

void TestSapInvocation::noDefaultProfile()
{
    f->workbench->setCurrentProfile(QString());
    const QStringList exportsBefore = Lines(m_exp);
    call();
    // Nothing was sent: the notice says that no profile is chosen.
    QCOMPARE(
        f->notices.notices, QStringList { sap::LogonFailedText() + u'\n' + sap::NoDefaultProfileText() });
    QCOMPARE(sap::NoDefaultProfileText(), QStringLiteral("未选择默认连接"));
    QVERIFY(!fake().calls.contains(QStringLiteral("logon(0,true)")));
    QCOMPARE(Lines(m_exp), exportsBefore);
}

void TestSapInvocation::logonFails()
{
    fake().logonResult = false;
    const QStringList exportsBefore = Lines(m_exp);
    const QStringList componentsBefore = Lines(m_exps);
    const QStringList pageBefore = Lines(m_pages[0]->ClientDataSet_Fra());
    call();
    QCOMPARE(f->notices.notices, QStringList { sap::LogonFailedText() });
    QCOMPARE(f->afterLastLogon(), QStringList { Notice(sap::LogonFailedText()) });
    QCOMPARE(Lines(m_exp), exportsBefore);
    QCOMPARE(Lines(m_exps), componentsBefore);
    QCOMPARE(Lines(m_pages[0]->ClientDataSet_Fra()), pageBefore);
}

// Each row names the step that fails and the contents expected afterwards. failAt is the beginning
// of a log entry, occurrence says which match fails, and called tells whether "call" must appear
// in the log. The four lists are the values of m_exp, the values of m_exps, and the rows of IT_IN
// and ET_OUT.
void TestSapInvocation::failureAtStep_data()
{
    QTest::addColumn<QString>("failAt"); // empty: the call reports false
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<bool>("called");
    QTest::addColumn<QStringList>("exportValues");
    QTest::addColumn<QStringList>("componentValues");
    QTest::addColumn<QStringList>("firstPage");
    QTest::addColumn<QStringList>("lastPage");

    // The "before" lists repeat what init() fills in and the "after" lists what a complete
    // read-back leaves, so they must change along with init().
    const QStringList exportsBefore { QStringLiteral("old"), Marker, QString() };
    const QStringList exportsAfter { QStringLiteral("new"), Marker, QString(25, u'中') };
    const QStringList componentsBefore { QStringLiteral("x"), QStringLiteral("y") };
    const QStringList firstBefore { QStringLiteral("A|alpha"), QStringLiteral("|only2"),
        QStringLiteral("|") };
    const QStringList firstAfter { QStringLiteral("R1|ret") };
    const QStringList lastBefore { QStringLiteral("X|") };

    // Steps 4 to 7: nothing changes; before step 7 the function is not called.
    QTest::newRow("call reports false")
        << QString() << 1 << true << exportsBefore << componentsBefore << firstBefore << lastBefore;
    QTest::newRow("setting the connection") << QStringLiteral("setConnection") << 1 << false << exportsBefore
                                            << componentsBefore << firstBefore << lastBefore;
    QTest::newRow("adding the function") << QStringLiteral("add(") << 1 << false << exportsBefore
                                         << componentsBefore << firstBefore << lastBefore;
    // I_TEXT has already been sent when this one fails, yet the datasets keep their old contents.
    QTest::newRow("FillImports") << QStringLiteral("setExport(I_NOT_MARKER") << 1 << false << exportsBefore
                                 << componentsBefore << firstBefore << lastBefore;
    QTest::newRow("FillImportStructures, getting the structure")
        << QStringLiteral("exportStructure(IS_SECOND)") << 1 << false << exportsBefore << componentsBefore
        << firstBefore << lastBefore;
    QTest::newRow("FillImportStructures, a component")
        << QStringLiteral("exportStructure(IS_FIRST).setValue") << 1 << false << exportsBefore
        << componentsBefore << firstBefore << lastBefore;
    QTest::newRow("FillTables, a cell") << QStringLiteral("table(IT_IN).setCell(2,2") << 1 << false
                                        << exportsBefore << componentsBefore << firstBefore << lastBefore;
    QTest::newRow("FillTables, a later page")
        << QStringLiteral("table(ET_OUT)") << 1 << false << exportsBefore << componentsBefore << firstBefore
        << lastBefore;
    // The entry is logged even though the call raises an error, so called is true here, while
    // nothing has been read back yet.
    QTest::newRow("error in the call") << QStringLiteral("call") << 1 << true << exportsBefore
                                       << componentsBefore << firstBefore << lastBefore;
    // Step 8: what earlier read steps wrote stays; the failing step stops at its row.
    QTest::newRow("ReadExports, second value") << QStringLiteral("import(E_LONG)") << 1 << true
                                               << QStringList { QStringLiteral("new"), Marker, QString() }
                                               << componentsBefore << firstBefore << lastBefore;
    QTest::newRow("ReadExportStructures, getting the structure")
        << QStringLiteral("importStructure(ES_RESULT)") << 1 << true << exportsAfter << componentsBefore
        << firstBefore << lastBefore;
    // The first component is already overwritten with "K", and the second keeps its old "y".
    QTest::newRow("ReadExportStructures, second component")
        << QStringLiteral("importStructure(ES_RESULT).value(2)") << 1 << true << exportsAfter
        << QStringList { QStringLiteral("K"), QStringLiteral("y") } << firstBefore << lastBefore;
    // IT_IN is expected empty, not unchanged: its old rows are gone by the time the row count is
    // asked for. ET_OUT has not been reached and keeps its row.
    QTest::newRow("ReadTables, row count of the first page")
        << QStringLiteral("table(IT_IN).rowCount") << 1 << true << exportsAfter
        << QStringList { QStringLiteral("K"), QString() } << QStringList() << lastBefore;
    // Cell (2,1) was read before (2,2) failed, but the half-read second row is not kept. Only the
    // complete first row remains, and the old "X" row is gone.
    QTest::newRow("ReadTables, a cell of the last page")
        << QStringLiteral("table(ET_OUT).value(2,2)") << 1 << true << exportsAfter
        << QStringList { QStringLiteral("K"), QString() } << firstAfter
        << QStringList { QStringLiteral("O1|one") };
}

void TestSapInvocation::failureAtStep()
{
    QFETCH(QString, failAt);
    QFETCH(int, occurrence);
    QFETCH(bool, called);
    QFETCH(QStringList, exportValues);
    QFETCH(QStringList, componentValues);
    QFETCH(QStringList, firstPage);
    QFETCH(QStringList, lastPage);
    if (failAt.isEmpty())
        fake().callResult = false;
    else
        fake().failAt(failAt, occurrence);
    const QStringList importsBefore = Lines(m_imp);

    call();

    QCOMPARE(f->notices.notices, QStringList { sap::CallFailedText() });
    const QStringList calls = f->afterLastLogon();
    QCOMPARE(calls.contains(QStringLiteral("call")), called);
    // The notice is closed before the control is released and the logon ended.
    QCOMPARE(calls.mid(calls.size() - 4),
        (QStringList { Notice(sap::CallFailedText()), QStringLiteral("release functions"),
            QStringLiteral("logoff"), QStringLiteral("release logon") }));
    if (!failAt.isEmpty())
        QVERIFY2(calls.at(calls.size() - 5).startsWith(failAt), qPrintable(calls.join(u'\n')));
    QCOMPARE(DataSetColumn(m_exp, 1), exportValues);
    QCOMPARE(DataSetColumn(m_exps, 2), componentValues);
    QCOMPARE(Lines(m_pages[0]->ClientDataSet_Fra()), firstPage);
    QCOMPARE(Lines(m_pages[2]->ClientDataSet_Fra()), lastPage);
    QCOMPARE(Lines(m_imp), importsBefore);
}

void TestSapInvocation::pageNeverCreated()
{
    // A page whose columns could not be read keeps its dataset closed (the
    // description said so): its table goes out empty and nothing is read back
    // into it, and the rest of the call is not held up by it.
    m_pages.push_back(std::make_unique<TestFrame>(QStringLiteral("T_CLOSED"), QList<platform::FieldDef> {}));
    // The closed page comes last in the list, after the three ordinary ones.
    m_frames << m_pages.back().get();
    call();
    QCOMPARE(f->notices.notices, QStringList());
    const QStringList calls = f->afterLastLogon();
    QVERIFY(calls.contains(QStringLiteral("call")));
    QVERIFY(!calls.contains(QStringLiteral("table(T_CLOSED)")));
    // The call must not open the dataset on its own account either.
    QVERIFY(!m_pages.back()->ClientDataSet_Fra().active());
}

void TestSapInvocation::controlCreationErrorReachesCaller()
{
    fake().failAt(QStringLiteral("createFunctions"));
    // Unlike an error in a later step, this one is not turned into a notice: the SapError leaves
    // CallFunction, and the caller has to handle it.
    QVERIFY_THROWS_EXCEPTION(sap::SapError, call());
    QCOMPARE(f->notices.notices, QStringList());
    // The log ends with the failed creation, with no notice, release or logoff entry after it.
    QCOMPARE(f->afterLastLogon(), QStringList { QStringLiteral("createFunctions") });
}

void TestSapInvocation::singleStructureUsesAllItsRows()
{
    // Replaces the default imports with a single structure, so both import datasets are emptied
    // first.
    m_imp.close();
    m_imp.createDataSet();
    m_imps.close();
    m_imps.createDataSet();
    Fill(m_imp, { { QStringLiteral("IMPORTSTRUCT"), Marker, QStringLiteral("RFCTEST") } });
    Fill(m_imps,
        { { QStringLiteral("IMPORTSTRUCT"), QStringLiteral("RFCFLOAT"), QStringLiteral("1.5") },
            { QStringLiteral("IMPORTSTRUCT"), QStringLiteral("RFCCHAR1"), QString() },
            { QStringLiteral("IMPORTSTRUCT"), QStringLiteral("RFCINT2"), QStringLiteral("7") } });
    call();
    const QStringList sent = f->afterLastLogon().filter(QStringLiteral("exportStructure"));
    // The empty second component is not sent but still uses up its number, so "7" goes to position
    // 3 and not 2.
    QCOMPARE(sent,
        (QStringList { QStringLiteral("exportStructure(IMPORTSTRUCT)"),
            QStringLiteral("exportStructure(IMPORTSTRUCT).setValue(1,1.5)"),
            QStringLiteral("exportStructure(IMPORTSTRUCT).setValue(3,7)") }));
    // The marker row itself must not go out as a simple value. The closing parenthesis is left out
    // because filter() looks for a part of the entry, and the value would follow the name.
    QVERIFY(f->afterLastLogon().filter(QStringLiteral("setExport(IMPORTSTRUCT")).isEmpty());
}

void TestSapInvocation::returnedRowsAnnouncedOnce()
{
    ClientDataSet &out = m_pages[2]->ClientDataSet_Fra();
    // Has to be attached before the call, since it checks the model's signals and row counts while
    // the rows change.
    QAbstractItemModelTester tester(&out, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<QList<Value>> rows;
    // The numbers run from 0 to 1999 and so fit the 4 characters of CODE. From 10000 on they would
    // be cut.
    for (int row = 0; row < 2000; ++row)
        rows.append({ Value(QString::number(row).toStdU16String()), Value(u"v") });
    fake().returnedTables.insert(QStringLiteral("ET_OUT"), rows);
    // Keeps the reads out of the log, which would otherwise grow by two entries for each of the
    // 2000 rows.
    fake().recordReads = false;

    int inserts = 0;
    connect(&out, &QAbstractItemModel::rowsInserted, this, [&] { ++inserts; });
    call();
    QCOMPARE(f->notices.notices, QStringList());
    QCOMPARE(out.recordCount(), 2000);
    QCOMPARE(out.rowCount(), 2000);
    // All 2000 rows arrive in a single insertion. Announcing them one by one would give 2000
    // signals, each making attached views update.
    QCOMPARE(inserts, 1);
    // Rows and columns count from 0 here, so this is the first cell of the last row.
    QCOMPARE(out.value(1999, 0), QStringLiteral("1999"));
}

void TestSapInvocation::repeatedExecutionSendsReturnedRows()
{
    call();
    // Leaves only the second execution in the log.
    fake().calls.clear();
    call();
    // Keeps the entries before "call", that is the sending half, because the read-back logs
    // entries for the same tables. indexOf() matches a whole entry, so a longer one containing the
    // word does not end the part early.
    const QStringList sent = f->afterLastLogon().mid(0, f->afterLastLogon().indexOf(QStringLiteral("call")));
    // The first execution put its answer into the page, so the second one sends that row and none
    // of the three original ones.
    QCOMPARE(sent.filter(QStringLiteral("table(IT_IN).setCell")),
        (QStringList { QStringLiteral("table(IT_IN).setCell(1,1,R1)"),
            QStringLiteral("table(IT_IN).setCell(1,2,ret)") }));
    // The returned empty row of ET_OUT goes back as an empty row.
    QCOMPARE(sent.count(QStringLiteral("table(ET_OUT).addRow")), 4);
}

// The class with Q_OBJECT is defined in a source file and not in a header, so the generated moc
// code has to be included after it.
KOVALIN_TEST_MAIN(TestSapInvocation)
#include "tst_sap_invocation.moc"
