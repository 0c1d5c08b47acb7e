// SPDX-License-Identifier: MIT
// Dictionary reads (remote table read, attribute lookups, parameter and field
// catalogs) against scripted components.
#include <QStandardPaths>
#include <QtTest>

#include "platform/ClientDataSet.h"
#include "sap/DictionaryReads.h"
#include "sap/FunctionAttributes.h"
#include "sap/RemoteTableRead.h"
#include "sap/SapLogon.h"
#include "store/Notices.h"
#include "store/WorkbenchRows.h"
#include "support/DataSetContents.h"
#include "support/FakeSapFixture.h"
#include "support/TestMain.h"

using platform::ClientDataSet;
using store::WorkbenchDataSet;

namespace {

// Handed to the fixture in init(), which every test slot then works with.
const QString Profile = QStringLiteral("PROFILE");
// These three texts are compared with entries of the recorded call list, so they must match the
// fake's wording exactly.
const QString Release = QStringLiteral("release functions");
const QString Logoff = QStringLiteral("logoff");
const QString ReleaseLogon = QStringLiteral("release logon");

// The form in which a notice appears among the recorded calls. Because notices and calls share one
// list, a test can check that a notice came before the release of the controls.
QString Notice(const QString &text)
{
    return QStringLiteral("notice(") + text + u')';
}

// The operations of one RFC_READ_TABLE up to and including the call.
QStringList ReadCalls(const QString &table, const QStringList &conditionRows, const QStringList &fields)
{
    // The OPTIONS table is fetched once, before its first row, and is expected even when
    // conditionRows is empty.
    QStringList calls { QStringLiteral("createFunctions"), QStringLiteral("setConnection"),
        QStringLiteral("add(RFC_READ_TABLE)"), QStringLiteral("setExport(QUERY_TABLE,%1)").arg(table),
        QStringLiteral("table(OPTIONS)") };
    // Rows and columns count from 1, and each row is added before its cell is set. For the
    // condition FUNCNAME = 'X' the second entry is "table(OPTIONS).setCell(1,1,FUNCNAME = 'X')".
    // The condition is the last argument filled in, so a percent sign in it would not be taken for
    // a placeholder.
    for (int i = 0; i < conditionRows.size(); ++i)
        calls << QStringLiteral("table(OPTIONS).addRow")
              << QStringLiteral("table(OPTIONS).setCell(%1,1,%2)").arg(i + 1).arg(conditionRows.at(i));
    // The field rows come after all condition rows. Their order also fixes the order of the
    // columns inside each delivered line.
    calls << QStringLiteral("table(FIELDS)");
    for (int i = 0; i < fields.size(); ++i)
        calls << QStringLiteral("table(FIELDS).addRow")
              << QStringLiteral("table(FIELDS).setCell(%1,1,%2)").arg(i + 1).arg(fields.at(i));
    calls << QStringLiteral("call");
    return calls;
}

// The reads of DATA after a successful call.
QStringList DataCalls(int rows)
{
    QStringList calls { QStringLiteral("table(DATA)"), QStringLiteral("table(DATA).rowCount") };
    // One read per line, from 1 up to and including rows. DataCalls(2) has four entries;
    // DataCalls(0) stops after the row count, which is what a read without hits looks like.
    for (int row = 1; row <= rows; ++row)
        calls << QStringLiteral("table(DATA).value(%1,1)").arg(row);
    return calls;
}

// Gives the caller an open, empty dataset with the fields of the given kind. The fields have to be
// declared before createDataSet(), which builds the dataset from them.
std::unique_ptr<ClientDataSet> OpenDataSet(WorkbenchDataSet kind)
{
    auto dataset = std::make_unique<ClientDataSet>();
    store::DeclareWorkbenchFields(*dataset, kind);
    dataset->createDataSet();
    return dataset;
}

// Writes names and sizes as one text, such as "CODE:4,BLOB:25", so that a single comparison covers
// the order, the names and the sizes.
QString FieldLayout(const ClientDataSet &dataset)
{
    QStringList fields;
    for (const auto &def : dataset.fieldDefs())
        fields << def.name + u':' + QString::number(def.size);
    return fields.join(u',');
}

} // namespace

class TestSapDictionary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Function attributes
    void attributesTakeTheLogonLanguageFirst_data();
    void attributesTakeTheLogonLanguageFirst();

    // Conditions
    void quoteLiteral_data();
    void quoteLiteral();
    void parameterCondition_data();
    void parameterCondition();
    void conditionRows_data();
    void conditionRows();

    // Remote table read and the single-value reader
    void readsValueInOrder();
    void firstLineWinsUntrimmed();
    void notFoundNoticeBeforeRelease();
    void callFailureNoticeBeforeRelease();
    void logonFailureReturnsText();
    void noDefaultProfileIsLogonFailure();
    void readErrorAtStep_data();
    void readErrorAtStep();
    void controlCreationErrorReachesCaller();
    void attributeLookups_data();
    void attributeLookups();

    // Parameter catalog
    void parameterLines_data();
    void parameterLines();
    void parameterLoadFailures_data();
    void parameterLoadFailures();
    void parameterLoadIntoClosedDataSet();
    void longConditionSplitsOptions();

    // Field catalog
    void structureInPositionOrder_data();
    void structureInPositionOrder();
    void structureSortIgnoresCase();
    void structureFailures_data();
    void structureFailures();
    void twoParametersOfOneType();
    void tableFields();
    void tableFieldNamesWithoutPadding();
    void tableFieldFailures_data();
    void tableFieldFailures();

private:
    // Usable only between init() and cleanup(), since f is null outside them. The method is const
    // but hands out a modifiable script.
    FakeSapScript &fake() const { return f->fake.script(); }

    // Owned per test run: init() creates it and cleanup() destroys it, so no recorded call or
    // scripted failure reaches the next data row.
    std::unique_ptr<FakeSapFixture> f;
};

void TestSapDictionary::initTestCase()
{
    // Sends the standard paths to test locations, so that a run does not touch the user's own
    // settings and data.
    QStandardPaths::setTestModeEnabled(true);
}

void TestSapDictionary::init()
{
    // Qt Test calls init() before every data row, not just once per slot, so each row starts with
    // an empty script and a new database.
    f = std::make_unique<FakeSapFixture>(Profile);
    QVERIFY(f->db.isValid());
    // Without a default profile no logon is tried at all; noDefaultProfileIsLogonFailure() takes
    // it away again to test that.
    f->addDefaultProfile();
    // Puts the notices into the fake's call list as well, which the order checks with Notice()
    // depend on.
    f->fake.recordNotices(f->notices);
}

void TestSapDictionary::cleanup()
{
    // Holds for every test here: failures may give notices or results, but no error message.
    QCOMPARE(f->notices.errors, QStringList());
    f.reset();
}

// --- Conditions --------------------------------------------------------------

void TestSapDictionary::quoteLiteral_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("literal");
    QTest::newRow("plain") << QStringLiteral("STFC_CONNECTION") << QStringLiteral("'STFC_CONNECTION'");
    // An empty name still gives a pair of quotes, so a condition built from it keeps a literal
    // after the equals sign.
    QTest::newRow("empty") << QString() << QStringLiteral("''");
    QTest::newRow("one quote") << QStringLiteral("Z'A") << QStringLiteral("'Z''A'");
    // Each quote is doubled by itself: the two inside become four, and the outer pair is added
    // around them.
    QTest::newRow("two quotes side by side") << QStringLiteral("A''B") << QStringLiteral("'A''''B'");
    // One quote doubled makes two, and the enclosing pair makes four.
    QTest::newRow("only a quote") << QStringLiteral("'") << QStringLiteral("''''");
    QTest::newRow("blanks kept") << QStringLiteral(" A ") << QStringLiteral("' A '");
    QTest::newRow("Chinese") << QStringLiteral("函数") << QStringLiteral("'函数'");
}

void TestSapDictionary::quoteLiteral()
{
    QFETCH(QString, name);
    QFETCH(QString, literal);
    QCOMPARE(sap::QuoteLiteral(name), literal);
}

void TestSapDictionary::parameterCondition_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QChar>("kind");
    QTest::addColumn<QString>("condition");
    QTest::newRow("imports") << QStringLiteral("STFC_CONNECTION") << QChar(u'I')
                             << QStringLiteral(
                                    "FUNCNAME = 'STFC_CONNECTION' AND PARAMTYPE = 'I' AND R3STATE = 'A'");
    // The name goes in as a quoted literal, so Z'Q appears as 'Z''Q' in the condition.
    QTest::newRow("exports") << QStringLiteral("Z'Q") << QChar(u'E')
                             << QStringLiteral("FUNCNAME = 'Z''Q' AND PARAMTYPE = 'E' AND R3STATE = 'A'");
    // Lower case stays as typed; the condition does not change the name to upper case.
    QTest::newRow("tables") << QStringLiteral("stfc_structure") << QChar(u'T')
                            << QStringLiteral(
                                   "FUNCNAME = 'stfc_structure' AND PARAMTYPE = 'T' AND R3STATE = 'A'");
}

void TestSapDictionary::parameterCondition()
{
    QFETCH(QString, name);
    QFETCH(QChar, kind);
    QFETCH(QString, condition);
    QCOMPARE(sap::ParameterCondition(name, kind), condition);
}

void TestSapDictionary::conditionRows_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("rows");

    // The text before the name has 12 characters, the name 58 and the closing quote 1, so 71 in
    // all. One more blank reaches exactly the 72 that a row can hold.
    const QString fits72 = QStringLiteral("FUNCNAME = '") + QString(58, u'A') + QStringLiteral("'");
    // Guards the sum above, so that an edit to the text cannot quietly move the next row away from
    // the limit.
    QCOMPARE(fits72.size(), 71);
    QTest::newRow("short") << QStringLiteral("FUNCNAME = 'X'")
                           << QStringList { QStringLiteral("FUNCNAME = 'X'") };
    // Exactly 72 still counts as fitting, and the blank at the end is kept because the rows must
    // join back to the same condition.
    QTest::newRow("72 characters stay one row") << fits72 + u' ' << QStringList { fits72 + u' ' };
    // The first row takes 12 + 50 + 1 characters plus " AND", which is 67. Adding " PARAMTYPE"
    // would give 77, over 72, so the break falls there. The blank at the break opens the second
    // row and is not lost.
    QTest::newRow("long name splits before AND")
        << sap::ParameterCondition(QString(50, u'N'), u'I')
        << QStringList { QStringLiteral("FUNCNAME = '") + QString(50, u'N') + QStringLiteral("' AND"),
               QStringLiteral(" PARAMTYPE = 'I' AND R3STATE = 'A'") };
    // A literal with blanks and doubled quotes stays whole in one row.
    const QString literal = QStringLiteral("'A B '' C") + QString(40, u'D') + u'\'';
    // The text up to the equals sign has 29 characters and the literal 50, so with the blank
    // between them they would need 80. The whole literal moves on: 1 + 50 + 20 = 71 characters in
    // the second row. The blanks and the doubled quote inside it are no places to break.
    QTest::newRow("literal never split")
        << QStringLiteral("TABNAME = 'X' AND FIELDNAME = ") + literal + QStringLiteral(" AND COMPTYPE <> 'S'")
        << QStringList { QStringLiteral("TABNAME = 'X' AND FIELDNAME ="),
               u' ' + literal + QStringLiteral(" AND COMPTYPE <> 'S'") };
    const QString huge = u'\'' + QString(80, u'H') + u'\'';
    // The literal has 82 characters and cannot fit anywhere, so it is left whole with only its
    // leading blank. The text before and after it goes into rows of its own.
    QTest::newRow("a literal wider than a row gets a row of its own")
        << QStringLiteral("AREA = ") + huge + QStringLiteral(" AND X = 'Y'")
        << QStringList { QStringLiteral("AREA ="), u' ' + huge, QStringLiteral(" AND X = 'Y'") };
}

void TestSapDictionary::conditionRows()
{
    QFETCH(QString, condition);
    QFETCH(QStringList, rows);
    const QStringList split = sap::ConditionRows(condition);
    QCOMPARE(split, rows);
    // Joined again, the rows give the condition back.
    QCOMPARE(split.join(QString()), condition);
    // Repeats the width rule apart from the expected rows, so a new data row with a wrong
    // expectation is caught too. The row with the 80 H characters is the one allowed exception.
    if (split.size() > 1) {
        for (const QString &row : split) {
            if (!row.contains(QString(80, u'H')))
                QVERIFY2(row.size() <= 72, qPrintable(row));
        }
    }
}

// --- Function attributes -----------------------------------------------------

void TestSapDictionary::attributesTakeTheLogonLanguageFirst_data()
{
    QTest::addColumn<QStringList>("ownLanguage"); // lines for SPRAS = SY-LANGU
    QTest::addColumn<QStringList>("anyLanguage"); // SPRAS and the text
    QTest::addColumn<QString>("text");
    QTest::newRow("logon language") << QStringList { " Eigener Text  " }
                                    << QStringList { "DDeutsch", "EEnglish" } << " Eigener Text";
    QTest::newRow("then English, wherever it stands")
        << QStringList() << QStringList { "DInhomogene Struktur", "EInhomogeneous structure" }
        << "Inhomogeneous structure";
    QTest::newRow("then any") << QStringList() << QStringList { "1中文文本", "DDeutsch" } << "中文文本";
    QTest::newRow("none: an empty field") << QStringList() << QStringList() << QString();
}

void TestSapDictionary::attributesTakeTheLogonLanguageFirst()
{
    QFETCH(QStringList, ownLanguage);
    QFETCH(QStringList, anyLanguage);
    QFETCH(QString, text);
    fake().setReadTable(QStringLiteral("V_FDIR"), QStringLiteral("FUNCNAME = 'STFC_STRUCTURE'"),
        { QStringLiteral("STFC_STRUCTURE").leftJustified(30) + QStringLiteral("STFC").leftJustified(26) });
    fake().setReadTable(QStringLiteral("TFTIT"),
        QStringLiteral("SPRAS = SY-LANGU AND FUNCNAME = 'STFC_STRUCTURE'"), ownLanguage);
    fake().setReadTable(QStringLiteral("TFTIT"), QStringLiteral("FUNCNAME = 'STFC_STRUCTURE'"), anyLanguage);
    // The group's text follows the same rule.
    fake().setReadTable(
        QStringLiteral("TLIBT"), QStringLiteral("SPRAS = SY-LANGU AND AREA = 'STFC'"), ownLanguage);
    fake().setReadTable(QStringLiteral("TLIBT"), QStringLiteral("AREA = 'STFC'"), anyLanguage);

    const sap::FunctionAttributes read = sap::ReadFunctionAttributes(QStringLiteral("STFC_STRUCTURE"));
    QCOMPARE(int(read.outcome), int(sap::AttributesRead::Read));
    QCOMPARE(read.text, text);
    QCOMPARE(read.group, QStringLiteral("STFC"));
    QCOMPARE(read.groupText, text);
    QVERIFY(!read.remoteEnabled); // FMODE blank
    QCOMPARE(f->notices.notices, QStringList());
}

// --- Remote table read -------------------------------------------------------

void TestSapDictionary::readsValueInOrder()
{
    fake().setReadTable(QStringLiteral("TFTIT"), QStringLiteral("FUNCNAME = 'STFC_CONNECTION'"),
        { QStringLiteral("RFC-Test:  CONNECTION Test") });
    QCOMPARE(sap::GetFunctionText(QStringLiteral("STFC_CONNECTION"), store::ShowNotice),
        QStringLiteral("RFC-Test:  CONNECTION Test"));

    QStringList expected = ReadCalls(QStringLiteral("TFTIT"),
        { QStringLiteral("FUNCNAME = 'STFC_CONNECTION'") }, { QStringLiteral("STEXT") });
    expected << DataCalls(1) << Release << Logoff << ReleaseLogon;
    QCOMPARE(f->afterLastLogon(), expected);
    QVERIFY(fake().calls.contains(QStringLiteral("setApplicationServer(sap.example.test)")));
    QVERIFY(fake().connectionSet == sap::SapConnection().get());
    QCOMPARE(f->notices.notices, QStringList());
    QVERIFY(!sap::SapLogonControl());
}

void TestSapDictionary::firstLineWinsUntrimmed()
{
    fake().setReadTable(QStringLiteral("TLIBT"), QStringLiteral("AREA = 'STFC'"),
        { QStringLiteral("  Group text  "), QStringLiteral("Gruppentext") });
    QCOMPARE(sap::GetGroupText(QStringLiteral("STFC"), store::ShowNotice), QStringLiteral("  Group text  "));
    // Every delivered line is read, in order.
    QVERIFY(f->afterLastLogon().contains(QStringLiteral("table(DATA).value(2,1)")));
    QCOMPARE(f->notices.notices, QStringList());
}

void TestSapDictionary::notFoundNoticeBeforeRelease()
{
    QCOMPARE(sap::GetFunctionText(QStringLiteral("NO_SUCH_MODULE"), store::ShowNotice), sap::NullMarker);
    QCOMPARE(f->notices.notices, QStringList { sap::NotFoundText() });
    QStringList expected = ReadCalls(QStringLiteral("TFTIT"),
        { QStringLiteral("FUNCNAME = 'NO_SUCH_MODULE'") }, { QStringLiteral("STEXT") });
    expected << DataCalls(0) << Notice(sap::NotFoundText()) << Release << Logoff << ReleaseLogon;
    QCOMPARE(f->afterLastLogon(), expected);
}

void TestSapDictionary::callFailureNoticeBeforeRelease()
{
    fake().setReadTable(
        QStringLiteral("V_FDIR"), QStringLiteral("FUNCNAME = 'X'"), { QStringLiteral("STFC") });
    fake().callResult = false;
    QCOMPARE(sap::GetFunctionGroup(QStringLiteral("X"), store::ShowNotice), sap::NullMarker);
    QCOMPARE(f->notices.notices, QStringList { sap::CallFailedText() });
    QStringList expected = ReadCalls(
        QStringLiteral("V_FDIR"), { QStringLiteral("FUNCNAME = 'X'") }, { QStringLiteral("AREA") });
    // No line is read after a failed call.
    expected << Notice(sap::CallFailedText()) << Release << Logoff << ReleaseLogon;
    QCOMPARE(f->afterLastLogon(), expected);
}

void TestSapDictionary::logonFailureReturnsText()
{
    fake().logonResult = false;
    QCOMPARE(
        sap::GetFunctionText(QStringLiteral("STFC_CONNECTION"), store::ShowNotice), sap::LogonFailedText());
    QCOMPARE(
        sap::GetFunctionGroup(QStringLiteral("STFC_CONNECTION"), store::ShowNotice), sap::LogonFailedText());
    QCOMPARE(sap::GetGroupText(QStringLiteral("STFC"), store::ShowNotice), sap::LogonFailedText());
    QCOMPARE(f->notices.notices, QStringList());
    QCOMPARE(fake().calls.count(QStringLiteral("logon(0,true)")), 3);
    QVERIFY(!fake().calls.contains(QStringLiteral("createFunctions")));
    QVERIFY(!fake().calls.contains(Logoff));
}

void TestSapDictionary::noDefaultProfileIsLogonFailure()
{
    f->workbench->setCurrentProfile(QString());
    QCOMPARE(sap::ReadTableValue(QStringLiteral("TFTIT"), QStringLiteral("FUNCNAME = 'X'"),
                 QStringLiteral("STEXT"), store::ShowNotice),
        sap::LogonFailedText());
    QVERIFY(!fake().calls.contains(QStringLiteral("logon(0,true)")));
    QCOMPARE(f->notices.notices, QStringList());
}

void TestSapDictionary::readErrorAtStep_data()
{
    // The step is the beginning of a recorded call, so "setExport(QUERY_TABLE" matches whatever
    // table name follows. The occurrence says which of the matching calls fails, counted from 1.
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("occurrence");
    QTest::newRow("setting the connection") << QStringLiteral("setConnection") << 1;
    QTest::newRow("adding the function") << QStringLiteral("add(RFC_READ_TABLE)") << 1;
    QTest::newRow("QUERY_TABLE") << QStringLiteral("setExport(QUERY_TABLE") << 1;
    QTest::newRow("OPTIONS row") << QStringLiteral("table(OPTIONS).addRow") << 1;
    QTest::newRow("OPTIONS cell") << QStringLiteral("table(OPTIONS).setCell") << 1;
    QTest::newRow("FIELDS cell") << QStringLiteral("table(FIELDS).setCell") << 1;
    QTest::newRow("call") << QStringLiteral("call") << 1;
    QTest::newRow("row count") << QStringLiteral("table(DATA).rowCount") << 1;
    QTest::newRow("first line") << QStringLiteral("table(DATA).value") << 1;
    // The first line was read already; the result still stays "@NULL_".
    QTest::newRow("second line") << QStringLiteral("table(DATA).value") << 2;
}

void TestSapDictionary::readErrorAtStep()
{
    QFETCH(QString, step);
    QFETCH(int, occurrence);
    fake().setReadTable(QStringLiteral("TFTIT"), QStringLiteral("FUNCNAME = 'STFC_CONNECTION'"),
        { QStringLiteral("first"), QStringLiteral("second") });
    fake().failAt(step, occurrence);

    QCOMPARE(sap::GetFunctionText(QStringLiteral("STFC_CONNECTION"), store::ShowNotice), sap::NullMarker);
    QCOMPARE(f->notices.notices, QStringList { sap::CallFailedText() });
    const QStringList calls = f->afterLastLogon();
    QVERIFY(calls.size() >= 5);
    QVERIFY2(calls.at(calls.size() - 5).startsWith(step), qPrintable(calls.join(u'\n')));
    QCOMPARE(calls.mid(calls.size() - 4),
        (QStringList { Notice(sap::CallFailedText()), Release, Logoff, ReleaseLogon }));
}

void TestSapDictionary::controlCreationErrorReachesCaller()
{
    fake().failAt(QStringLiteral("createFunctions"));
    QVERIFY_THROWS_EXCEPTION(
        sap::SapError, sap::GetFunctionText(QStringLiteral("STFC_CONNECTION"), store::ShowNotice));
    QCOMPARE(f->notices.notices, QStringList());
    QCOMPARE(f->afterLastLogon(), QStringList { QStringLiteral("createFunctions") });
}

void TestSapDictionary::attributeLookups_data()
{
    // A number stands for the function because the three lookups share one signature;
    // attributeLookups() turns it back into the call, and any value other than 0 or 1 means the
    // group text.
    QTest::addColumn<int>("lookup"); // 0 text, 1 group, 2 group text
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("field");

    QTest::newRow("short text") << 0 << QStringLiteral("STFC_CONNECTION") << QStringLiteral("TFTIT")
                                << QStringLiteral("FUNCNAME = 'STFC_CONNECTION'") << QStringLiteral("STEXT");
    QTest::newRow("group") << 1 << QStringLiteral("STFC_CONNECTION") << QStringLiteral("V_FDIR")
                           << QStringLiteral("FUNCNAME = 'STFC_CONNECTION'") << QStringLiteral("AREA");
    QTest::newRow("group text") << 2 << QStringLiteral("STFC") << QStringLiteral("TLIBT")
                                << QStringLiteral("AREA = 'STFC'") << QStringLiteral("AREAT");
    QTest::newRow("quote in a function name")
        << 0 << QStringLiteral("Z'X") << QStringLiteral("TFTIT") << QStringLiteral("FUNCNAME = 'Z''X'")
        << QStringLiteral("STEXT");
    // Both quotes of 'G' are doubled and then enclosed, which gives three on each side.
    QTest::newRow("quote in a group name") << 2 << QStringLiteral("'G'") << QStringLiteral("TLIBT")
                                           << QStringLiteral("AREA = '''G'''") << QStringLiteral("AREAT");
}

void TestSapDictionary::attributeLookups()
{
    QFETCH(int, lookup);
    QFETCH(QString, name);
    QFETCH(QString, table);
    QFETCH(QString, condition);
    QFETCH(QString, field);
    fake().setReadTable(table, condition, { QStringLiteral("found") });

    const QString value = lookup == 0 ? sap::GetFunctionText(name, store::ShowNotice)
        : lookup == 1                 ? sap::GetFunctionGroup(name, store::ShowNotice)
                                      : sap::GetGroupText(name, store::ShowNotice);
    QCOMPARE(value, QStringLiteral("found"));
    const QStringList expected = ReadCalls(table, { condition }, { field });
    QCOMPARE(f->afterLastLogon().mid(0, expected.size()), expected);
}

// --- Parameter catalog -------------------------------------------------------

void TestSapDictionary::parameterLines_data()
{
    QTest::addColumn<QChar>("kind");
    QTest::newRow("imports") << QChar(u'I');
    QTest::newRow("exports") << QChar(u'E');
    QTest::newRow("tables") << QChar(u'T');
}

void TestSapDictionary::parameterLines()
{
    QFETCH(QChar, kind);
    const QString condition = sap::ParameterCondition(QStringLiteral("Z_KOV"), kind);
    const QString name30 = QStringLiteral("I_A_PARAMETER_NAME_OF_30_CHARS");
    QCOMPARE(name30.size(), 30);
    // Delivered order is kept: no sorting.
    fake().setReadTable(QStringLiteral("FUPARAREF"), condition,
        { QStringLiteral("ZETA                          RFCTEST"), name30 + QStringLiteral("CHAR10"),
            QStringLiteral("NO_TYPE"), name30, QStringLiteral("PADDED                        ") });

    const QList<QPair<QString, QString>> expected { { QStringLiteral("ZETA"), QStringLiteral("RFCTEST") },
        { name30, QStringLiteral("CHAR10") }, { QStringLiteral("NO_TYPE"), QString() }, { name30, QString() },
        { QStringLiteral("PADDED"), QString() } };
    QList<QStringList> rows;
    std::unique_ptr<ClientDataSet> dataset;
    if (kind == u'I') {
        dataset = OpenDataSet(WorkbenchDataSet::Imp);
        sap::LoadImportParams(*dataset, condition, store::ShowNotice);
        for (const auto &[name, type] : expected)
            rows << QStringList { name, QString(), type };
    } else if (kind == u'E') {
        dataset = OpenDataSet(WorkbenchDataSet::Exp);
        sap::LoadExportParams(*dataset, condition, store::ShowNotice);
        for (const auto &[name, type] : expected)
            rows << QStringList { name, QString(), type };
    } else {
        dataset = OpenDataSet(WorkbenchDataSet::Tab);
        sap::LoadTableParams(*dataset, condition, store::ShowNotice);
        for (const auto &[name, type] : expected)
            rows << QStringList { name, type };
    }
    QCOMPARE(DataSetRows(*dataset), rows);
    QCOMPARE(f->notices.notices, QStringList());
    QStringList calls = ReadCalls(QStringLiteral("FUPARAREF"), { condition },
        { QStringLiteral("PARAMETER"), QStringLiteral("STRUCTURE") });
    calls << DataCalls(5) << Release << Logoff << ReleaseLogon;
    QCOMPARE(f->afterLastLogon(), calls);
}

void TestSapDictionary::parameterLoadFailures_data()
{
    QTest::addColumn<QString>("failure"); // logon, call, empty, error
    QTest::addColumn<QChar>("kind");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<int>("rowsKept");

    for (const QChar kind : { u'I', u'E', u'T' }) {
        const char k = char(kind.unicode());
        QTest::addRow("logon fails %c", k)
            << QStringLiteral("logon") << kind << QStringList { sap::LogonFailedText() } << 0;
        QTest::addRow("call fails %c", k)
            << QStringLiteral("call") << kind << QStringList { sap::CallFailedText() } << 0;
        QTest::addRow("no parameters %c", k) << QStringLiteral("empty") << kind << QStringList() << 0;
        QTest::addRow("error on line 2 %c", k)
            << QStringLiteral("error") << kind << QStringList { sap::CallFailedText() } << 1;
    }
}

void TestSapDictionary::parameterLoadFailures()
{
    QFETCH(QString, failure);
    QFETCH(QChar, kind);
    QFETCH(QStringList, notices);
    QFETCH(int, rowsKept);

    const QString condition = sap::ParameterCondition(QStringLiteral("Z_KOV"), kind);
    if (failure != u"empty")
        fake().setReadTable(QStringLiteral("FUPARAREF"), condition,
            { QStringLiteral("FIRST"), QStringLiteral("SECOND"), QStringLiteral("THIRD") });
    if (failure == u"logon")
        fake().logonResult = false;
    else if (failure == u"call")
        fake().callResult = false;
    else if (failure == u"error")
        fake().failAt(QStringLiteral("table(DATA).value"), 2);

    auto dataset = OpenDataSet(kind == u'I' ? WorkbenchDataSet::Imp
            : kind == u'E'                  ? WorkbenchDataSet::Exp
                                            : WorkbenchDataSet::Tab);
    if (kind == u'I')
        sap::LoadImportParams(*dataset, condition, store::ShowNotice);
    else if (kind == u'E')
        sap::LoadExportParams(*dataset, condition, store::ShowNotice);
    else
        sap::LoadTableParams(*dataset, condition, store::ShowNotice);

    QCOMPARE(f->notices.notices, notices);
    QCOMPARE(dataset->recordCount(), rowsKept);
    if (rowsKept)
        QCOMPARE(dataset->value(0, 0), QStringLiteral("FIRST"));
    if (failure == u"logon") {
        QVERIFY(!fake().calls.contains(Logoff));
    } else {
        QStringList tail;
        for (const QString &notice : notices)
            tail << Notice(notice);
        tail << Release << Logoff << ReleaseLogon;
        QCOMPARE(fake().calls.mid(fake().calls.size() - tail.size()), tail);
    }
}

void TestSapDictionary::parameterLoadIntoClosedDataSet()
{
    const QString condition = sap::ParameterCondition(QStringLiteral("Z_KOV"), u'I');
    fake().setReadTable(QStringLiteral("FUPARAREF"), condition, { QStringLiteral("FIRST") });
    ClientDataSet dataset;
    store::DeclareWorkbenchFields(dataset, WorkbenchDataSet::Imp);
    sap::LoadImportParams(dataset, condition, store::ShowNotice);
    QVERIFY(!dataset.active());
    QCOMPARE(f->notices.notices, QStringList());
    QVERIFY(fake().calls.contains(Logoff));
}

void TestSapDictionary::longConditionSplitsOptions()
{
    // A typed name long enough (quotes doubled) to overflow one OPTIONS row.
    const QString name = QStringLiteral("Z'") + QString(45, u'L') + QStringLiteral("'Q");
    const QString condition = sap::ParameterCondition(name, u'T');
    QVERIFY(condition.size() > 72);
    const QStringList rows = sap::ConditionRows(condition);
    QCOMPARE(rows.size(), 2);
    fake().setReadTable(QStringLiteral("FUPARAREF"), condition, { QStringLiteral("IT_IN") });

    auto dataset = OpenDataSet(WorkbenchDataSet::Tab);
    sap::LoadTableParams(*dataset, condition, store::ShowNotice);
    QCOMPARE(DataSetRows(*dataset), (QList<QStringList> { { QStringLiteral("IT_IN"), QString() } }));
    const QStringList calls = f->afterLastLogon();
    QCOMPARE(calls.mid(0, 9), ReadCalls(QStringLiteral("FUPARAREF"), rows, {}).mid(0, 9));
    for (const QString &line : calls.filter(QStringLiteral("table(OPTIONS).setCell")))
        QVERIFY(line.size() - QStringLiteral("table(OPTIONS).setCell(1,1,)").size() <= 72);
}

// --- Field catalog -----------------------------------------------------------

void TestSapDictionary::structureInPositionOrder_data()
{
    QTest::addColumn<bool>("exports");
    QTest::newRow("import components") << false;
    QTest::newRow("export components") << true;
}

void TestSapDictionary::structureInPositionOrder()
{
    QFETCH(bool, exports);
    // Built here by hand and not by a helper of the tested code, so a change to the condition
    // makes the scripted table miss and the test fail.
    const QString condition
        = QStringLiteral("TABNAME = 'ZKOV_ADDRESS' AND COMPTYPE <> 'S' AND AS4LOCAL = 'A'");
    // Each line is a four-digit position followed directly by the field name. They are delivered
    // out of order on purpose, and "0001NAME" has blanks at its end that must not reach the
    // dataset.
    fake().setReadTable(QStringLiteral("DD03L"), condition,
        { QStringLiteral("0003CITY"), QStringLiteral("0010ZIP"), QStringLiteral("0001NAME  "),
            QStringLiteral("0002STREET") });

    // Imps and Exps go with the import and the export loader; the data column runs the same checks
    // on both.
    auto dataset = OpenDataSet(exports ? WorkbenchDataSet::Exps : WorkbenchDataSet::Imps);
    const bool found = exports
        ? sap::LoadExportStructure(*dataset, QStringLiteral("ZKOV_ADDRESS"), QStringLiteral("ES"))
        : sap::LoadImportStructure(*dataset, QStringLiteral("ZKOV_ADDRESS"), QStringLiteral("IS"));
    QVERIFY(found);
    const QString parameter = exports ? QStringLiteral("ES") : QStringLiteral("IS");
    // Position 10 comes after 3 because the leading zeros make the order of the texts equal to the
    // order of the numbers. The position itself is not stored, and the last column stays empty.
    QCOMPARE(DataSetRows(*dataset),
        (QList<QStringList> { { parameter, QStringLiteral("NAME"), QString() },
            { parameter, QStringLiteral("STREET"), QString() },
            { parameter, QStringLiteral("CITY"), QString() },
            { parameter, QStringLiteral("ZIP"), QString() } }));
    // POSITION is asked for before FIELDNAME, so every line starts with the number it is sorted
    // by.
    QStringList calls = ReadCalls(
        QStringLiteral("DD03L"), { condition }, { QStringLiteral("POSITION"), QStringLiteral("FIELDNAME") });
    calls << DataCalls(4) << Release << Logoff << ReleaseLogon;
    QCOMPARE(f->afterLastLogon(), calls);
    QCOMPARE(f->notices.notices, QStringList());
}

void TestSapDictionary::structureSortIgnoresCase()
{
    // Compared case-sensitively "0001B" would come first.
    fake().setReadTable(QStringLiteral("DD03L"),
        QStringLiteral("TABNAME = 'ZKOV_MIXED' AND COMPTYPE <> 'S' AND AS4LOCAL = 'A'"),
        { QStringLiteral("0001B"), QStringLiteral("0001a") });
    // Both lines have the same position, so the letter after it decides. Without regard to case
    // "a" comes before "B", whereas by character code "B" (0x42) would come before "a" (0x61).
    auto dataset = OpenDataSet(WorkbenchDataSet::Imps);
    QVERIFY(sap::LoadImportStructure(*dataset, QStringLiteral("ZKOV_MIXED"), QStringLiteral("P")));
    QCOMPARE(dataset->value(0, 1), QStringLiteral("a"));
    QCOMPARE(dataset->value(1, 1), QStringLiteral("B"));
}

void TestSapDictionary::structureFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("exports");
    for (const bool exports : { false, true }) {
        const char *side = exports ? "export" : "import";
        QTest::addRow("logon fails (%s)", side) << QStringLiteral("logon") << exports;
        QTest::addRow("call fails (%s)", side) << QStringLiteral("call") << exports;
        // A type that is no structure has no component lines. The loader answers false, by which
        // the caller can tell it from a structure.
        QTest::addRow("data element, no rows (%s)", side) << QStringLiteral("empty") << exports;
        QTest::addRow("error on the last line (%s)", side) << QStringLiteral("error") << exports;
    }
}

void TestSapDictionary::structureFailures()
{
    QFETCH(QString, failure);
    QFETCH(bool, exports);
    if (failure != u"empty")
        fake().setReadTable(QStringLiteral("DD03L"),
            QStringLiteral("TABNAME = 'ZKOV_PAIR' AND COMPTYPE <> 'S' AND AS4LOCAL = 'A'"),
            { QStringLiteral("0001KEY"), QStringLiteral("0002TEXT") });
    if (failure == u"logon")
        fake().logonResult = false;
    else if (failure == u"call")
        fake().callResult = false;
    else if (failure == u"error")
        fake().failAt(QStringLiteral("table(DATA).value(2,1)"));

    auto dataset = OpenDataSet(exports ? WorkbenchDataSet::Exps : WorkbenchDataSet::Imps);
    const bool found = exports
        ? sap::LoadExportStructure(*dataset, QStringLiteral("ZKOV_PAIR"), QStringLiteral("P"))
        : sap::LoadImportStructure(*dataset, QStringLiteral("ZKOV_PAIR"), QStringLiteral("P"));
    // All four causes look the same to the caller: false, no rows and no notice. Unlike the
    // parameter loads, nothing of a half-read structure is kept, so rows may only be added after
    // every line has arrived.
    QVERIFY(!found);
    QCOMPARE(dataset->recordCount(), 0);
    QCOMPARE(f->notices.notices, QStringList());
    // The connection is closed in every case in which it was opened, also after an error in the
    // middle of reading.
    QCOMPARE(fake().calls.contains(Logoff), failure != u"logon");
}

void TestSapDictionary::twoParametersOfOneType()
{
    // One scripted table answers both loads, so a read does not use up its lines.
    fake().setReadTable(QStringLiteral("DD03L"),
        QStringLiteral("TABNAME = 'ZKOV_PAIR' AND COMPTYPE <> 'S' AND AS4LOCAL = 'A'"),
        { QStringLiteral("0002TEXT"), QStringLiteral("0001KEY") });
    auto dataset = OpenDataSet(WorkbenchDataSet::Imps);
    // The second load adds to the rows of the first and does not replace them. The sort applies to
    // the lines of one load, so the rows stay grouped by parameter.
    QVERIFY(sap::LoadImportStructure(*dataset, QStringLiteral("ZKOV_PAIR"), QStringLiteral("IS_FIRST")));
    QVERIFY(sap::LoadImportStructure(*dataset, QStringLiteral("ZKOV_PAIR"), QStringLiteral("IS_SECOND")));
    QCOMPARE(DataSetRows(*dataset),
        (QList<QStringList> { { QStringLiteral("IS_FIRST"), QStringLiteral("KEY"), QString() },
            { QStringLiteral("IS_FIRST"), QStringLiteral("TEXT"), QString() },
            { QStringLiteral("IS_SECOND"), QStringLiteral("KEY"), QString() },
            { QStringLiteral("IS_SECOND"), QStringLiteral("TEXT"), QString() } }));
    // Each load logs on and off by itself; there is no shared session for two parameters of the
    // same type.
    QCOMPARE(fake().calls.count(Logoff), 2);
}

void TestSapDictionary::tableFields()
{
    const QString condition = QStringLiteral("TABNAME = 'ZKOV_LEN' AND COMPTYPE <> 'S' AND AS4LOCAL = 'A'");
    // Stored in reverse position order, as sapsim keeps ZKOV_LEN.
    fake().setReadTable(QStringLiteral("DD03L"), condition,
        { QStringLiteral("0002000025BLOB"), QStringLiteral("0001000004CODE") });
    // Starts without any field definitions. The load itself has to define the fields and open the
    // dataset, whereas the other loaders fill one that is already open.
    ClientDataSet page;
    QVERIFY(sap::LoadTableFields(page, QStringLiteral("ZKOV_LEN")));
    QVERIFY(page.active());
    // The lines describe columns, not data, so the opened dataset has no records.
    QCOMPARE(page.recordCount(), 0);
    // A line holds four digits of position, six of length and then the name: "0002000025BLOB"
    // gives position 2, length 25 and the field BLOB. Sorting puts CODE first although it was
    // delivered second.
    QCOMPARE(FieldLayout(page), QStringLiteral("CODE:4,BLOB:25"));
    // The order of these three fields is what the fixed positions in the line depend on; changing
    // it means changing how the lines are taken apart.
    QStringList calls = ReadCalls(QStringLiteral("DD03L"), { condition },
        { QStringLiteral("POSITION"), QStringLiteral("INTLEN"), QStringLiteral("FIELDNAME") });
    calls << DataCalls(2) << Release << Logoff << ReleaseLogon;
    QCOMPARE(f->afterLastLogon(), calls);
    QCOMPARE(f->notices.notices, QStringList());
}

void TestSapDictionary::tableFieldNamesWithoutPadding()
{
    // The names arrive padded with blanks. They must be removed, or a later access by the plain
    // field name would not find the column.
    fake().setReadTable(QStringLiteral("DD03L"),
        QStringLiteral("TABNAME = 'RFCTEST' AND COMPTYPE <> 'S' AND AS4LOCAL = 'A'"),
        { QStringLiteral("0001000016RFCFLOAT                      "),
            QStringLiteral("0002000002RFCCHAR1                      ") });
    ClientDataSet page;
    QVERIFY(sap::LoadTableFields(page, QStringLiteral("RFCTEST")));
    QCOMPARE(page.fieldNames(), (QStringList { QStringLiteral("RFCFLOAT"), QStringLiteral("RFCCHAR1") }));
}

void TestSapDictionary::tableFieldFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("keepsDefinitions");
    QTest::newRow("logon fails") << QStringLiteral("logon") << true;
    QTest::newRow("call fails") << QStringLiteral("call") << true;
    QTest::newRow("no fields") << QStringLiteral("empty") << true;
    QTest::newRow("error reading a line") << QStringLiteral("error") << true;
    // The only case in which the old definitions are not checked. The caller can rely on false and
    // on the dataset staying closed, but not on the earlier fields still being there.
    QTest::newRow("length that is no number") << QStringLiteral("bad length") << false;
    QTest::newRow("dataset already open") << QStringLiteral("open") << true;
}

void TestSapDictionary::tableFieldFailures()
{
    QFETCH(QString, failure);
    QFETCH(bool, keepsDefinitions);
    QStringList lines { QStringLiteral("0001000004CODE"), QStringLiteral("0002000025BLOB") };
    // Only the second line is spoiled: its length part reads "0000X5", which is no number, while
    // the line before it is valid.
    if (failure == u"bad length")
        lines[1] = QStringLiteral("00020000X5BLOB");
    if (failure != u"empty")
        fake().setReadTable(QStringLiteral("DD03L"),
            QStringLiteral("TABNAME = 'ZKOV_LEN' AND COMPTYPE <> 'S' AND AS4LOCAL = 'A'"), lines);
    if (failure == u"logon")
        fake().logonResult = false;
    else if (failure == u"call")
        fake().callResult = false;
    else if (failure == u"error")
        fake().failAt(QStringLiteral("table(DATA).value(1,1)"));

    ClientDataSet page;
    // A definition that no scripted line contains, so it can be seen afterwards whether the failed
    // load touched the fields.
    page.setFieldDefs({ { QStringLiteral("OLD"), 3 } });
    // Here the read itself would succeed; the dataset being open is the reason for the refusal.
    if (failure == u"open")
        page.createDataSet();

    QVERIFY(!sap::LoadTableFields(page, QStringLiteral("ZKOV_LEN")));
    // A failed load neither opens nor closes the dataset: it stays open in the "open" row and
    // closed in the others.
    QCOMPARE(page.active(), failure == u"open");
    if (keepsDefinitions)
        QCOMPARE(FieldLayout(page), QStringLiteral("OLD:3"));
    // These failures are reported by the return value alone, so telling the user is left to the
    // caller.
    QCOMPARE(f->notices.notices, QStringList());
}

KOVALIN_TEST_MAIN(TestSapDictionary)
#include "tst_sap_dictionary.moc"
