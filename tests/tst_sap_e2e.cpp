// SPDX-License-Identifier: MIT
// The SAP-side routines end to end: logon through a stored profile, the
// dictionary reads and CallFunction against a kovalin-sapsim process.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

#include "platform/ClientDataSet.h"
#include "platform/Gbk.h"
#include "sap/uSapBasic.h"
#include "store/Notices.h"
#include "store/TableFrame.h"
#include "store/WorkbenchRows.h"
#include "support/DataSetContents.h"
#include "support/SapSimProfile.h"
#include "support/ScriptedNotices.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "support/TestWorkbench.h"

using platform::ClientDataSet;
using store::WorkbenchDataSet;

namespace {

// The outcome's answer; its failure text (empty on success) goes to failure.
bool Answer(const platform::Outcome<> &outcome, QString &failure)
{
    failure = outcome.failure();
    return outcome.ok();
}

// The profile name links three places: useProfile stores the row under it, makes it the
// workbench's current profile, and logon() passes it to SapLogon. All three must agree or the
// logon finds no matching profile.
const QString Profile = QStringLiteral("SIM");
const QString Marker = store::StructureMarker;

// A page without a window: it gives CallFunction the two things a table parameter needs here, its
// name and its dataset. The dataset is a member handed out by reference, so rows written during a
// call can be read back through the same page afterwards.
class Page final : public store::TableFrame
{
public:
    explicit Page(QString name)
        : m_name(std::move(name))
    { }
    QString tableName() const override { return m_name; }
    ClientDataSet &ClientDataSet_Fra() override { return m_dataset; }

private:
    QString m_name;
    ClientDataSet m_dataset;
};

// The workbench's datasets and pages after a description, built the way the
// window builds them from the dictionary reads.
struct Described
{
    // Columns are addressed by position throughout. imp and exp hold name, value, type; imps and
    // exps hold parameter, component, value; tab holds name, type. A change to the order in
    // DeclareWorkbenchFields breaks every helper below.
    ClientDataSet imp, imps, exp, exps, tab;
    // Owns the pages, while frames holds plain pointers to them. Each page sits behind a
    // unique_ptr because the vector grows while frames is being filled: the pointers moved on
    // reallocation still lead to pages at unchanged addresses.
    std::vector<std::unique_ptr<Page>> pages;
    store::TableFrameList frames;

    explicit Described(const QString &name)
    {
        const std::pair<ClientDataSet *, WorkbenchDataSet> kinds[] = { { &imp, WorkbenchDataSet::Imp },
            { &imps, WorkbenchDataSet::Imps }, { &exp, WorkbenchDataSet::Exp },
            { &exps, WorkbenchDataSet::Exps }, { &tab, WorkbenchDataSet::Tab } };
        for (const auto &[dataset, kind] : kinds) {
            store::DeclareWorkbenchFields(*dataset, kind);
            dataset->createDataSet();
        }
        sap::LoadImportParams(imp, sap::ParameterCondition(name, u'I'), store::ShowNotice);
        for (int row = 0; row < imp.recordCount(); ++row) {
            if (sap::LoadImportStructure(imps, imp.value(row, 2), imp.value(row, 0)))
                mark(imp, row);
        }
        sap::LoadExportParams(exp, sap::ParameterCondition(name, u'E'), store::ShowNotice);
        for (int row = 0; row < exp.recordCount(); ++row) {
            if (sap::LoadExportStructure(exps, exp.value(row, 2), exp.value(row, 0)))
                mark(exp, row);
        }
        sap::LoadTableParams(tab, sap::ParameterCondition(name, u'T'), store::ShowNotice);
        for (int row = 0; row < tab.recordCount(); ++row) {
            pages.push_back(std::make_unique<Page>(tab.value(row, 0)));
            sap::LoadTableFields(pages.back()->ClientDataSet_Fra(), tab.value(row, 1));
            frames << pages.back().get();
        }
    }

    // Puts the marker in the value column, to say that the parameter's values are in the component
    // dataset instead. The dataset is left positioned on the marked row.
    static void mark(ClientDataSet &dataset, int row)
    {
        dataset.moveTo(row);
        dataset.edit();
        dataset.setFieldValue(1, Marker);
        dataset.post();
    }

    // Sets the value field of the row whose name field (and component) match.
    static void setValue(ClientDataSet &dataset, const QString &name, const QString &value)
    {
        for (int row = 0; row < dataset.recordCount(); ++row) {
            if (dataset.value(row, 0) == name) {
                dataset.moveTo(row);
                dataset.edit();
                dataset.setFieldValue(1, value);
                dataset.post();
                return;
            }
        }
        // QFAIL records the failure and returns from this helper only; the calling test runs on. A
        // misspelt parameter name therefore shows up here first, and later comparisons may fail as
        // a consequence.
        QFAIL(qPrintable(QStringLiteral("no row %1").arg(name)));
    }
    // Needs both keys because components repeat across parameters: in Z_KOV_TWO_STRUCTS, KEY
    // exists under IS_FIRST and under IS_SECOND. The value is column 2 here, not column 1 as in
    // setValue.
    static void setComponent(
        ClientDataSet &dataset, const QString &parameter, const QString &component, const QString &value)
    {
        for (int row = 0; row < dataset.recordCount(); ++row) {
            if (dataset.value(row, 0) == parameter && dataset.value(row, 1) == component) {
                dataset.moveTo(row);
                dataset.edit();
                dataset.setFieldValue(2, value);
                dataset.post();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no component %1-%2").arg(parameter, component)));
    }
    static QString valueOf(const ClientDataSet &dataset, const QString &name)
    {
        for (int row = 0; row < dataset.recordCount(); ++row) {
            if (dataset.value(row, 0) == name)
                return dataset.value(row, 1);
        }
        // A visible text rather than an empty string, so that a parameter that does not exist
        // cannot pass for one whose value came back empty.
        return QStringLiteral("<missing>");
    }
    static QString componentOf(
        const ClientDataSet &dataset, const QString &parameter, const QString &component)
    {
        for (int row = 0; row < dataset.recordCount(); ++row) {
            if (dataset.value(row, 0) == parameter && dataset.value(row, 1) == component)
                return dataset.value(row, 2);
        }
        return QStringLiteral("<missing>");
    }

    // Looks a page up by table parameter name. The page stays owned by this object, and the result
    // is null when the function has no such table, which most callers do not check before using
    // it.
    Page *page(const QString &name) const
    {
        for (const auto &page : pages) {
            if (page->tableName() == name)
                return page.get();
        }
        return nullptr;
    }

    platform::Outcome<> call(const QString &name)
    {
        return sap::CallFunction(imp, imps, exp, exps, name, frames, store::ShowNotice);
    }
};

// The columns of a table of logons that fail: the simulator's options (empty:
// none of its own), the password given, and what the failure says over
// SOAP-RFC ("why") and over RFC ("rfcWhy"), where the library's text differs.
void addLogonFailureColumns()
{
    QTest::addColumn<QStringList>("simulator");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("rfcWhy");
}

// The row's "why" or "rfcWhy", whichever the transport under test gives.
QString whyOverTransport()
{
    QFETCH(QString, why);
    QFETCH(QString, rfcWhy);
    return TransportUnderTest() == TestTransport::Rfc ? rfcWhy : why;
}

} // namespace

class TestSapEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Logon
    void logon_data();
    void logon();
    void testConnection();
    void testConnectionRefusedRead();
    void testConnectionSaysWhy_data();
    void testConnectionSaysWhy();

    // Attributes
    void attributes_data();
    void attributes();
    void notFound_data();
    void notFound();
    void logonFailureText();

    // Catalogs
    void parameterCatalog();
    void longParameterName();
    void noParameters();
    void longConditionReachesServer();
    void fieldCatalog_data();
    void fieldCatalog();
    void tableFieldsLengths();
    void tableFieldsOfRfcTest();

    // Execution
    void stfcConnection();
    void stfcStructure();
    void transportRefusesWhatTheFieldCannotHold_data();
    void transportRefusesWhatTheFieldCannotHold();
    void twoStructures();
    void bigTable();
    void executionFaults_data();
    void executionFaults();
    void errorsAsSapGivesThem_data();
    void errorsAsSapGivesThem();
    void numbersKeepTheirPointInAGermanLocale();
    void dictionaryReadFault();
    void executionLogonSaysWhy_data();
    void executionLogonSaysWhy();
    void securitySessionsOfDescribeAndExecute_data();
    void securitySessionsOfDescribeAndExecute();

private:
    void useProfile(
        const QString &server, const QString &systemNumber, const QString &client, const QString &password);

    // One simulator serves the whole run. Tests that need faults, refused tables or a trace start
    // a process of their own, so this one keeps its default behaviour for the tests that follow.
    SapSimProcess m_sim;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TestWorkbench> m_workbench;
    // Records the notices the routines raise, so that a test can compare them. The list grows
    // during a test and starts empty in the next one, because init makes a new recorder.
    std::unique_ptr<ScriptedNotices> m_notices;
};

void TestSapEndToEnd::initTestCase()
{
    // Moves the writable standard locations to Qt's test directories. It has to come first, before
    // anything asks for such a path, so that a run leaves the user's own settings and data alone.
    QStandardPaths::setTestModeEnabled(true);
    // A failure here makes QtTest skip the test functions, which would have no server to talk to;
    // the simulator's own error output is shown as the reason.
    QVERIFY2(m_sim.start(), qPrintable(m_sim.standardError()));
}

// The order matters: the workbench opens with the database's connection string, and useProfile
// writes to the one and selects in the other, so it comes last.
void TestSapEndToEnd::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_workbench = std::make_unique<TestWorkbench>(m_db->connectionString());
    m_notices = std::make_unique<ScriptedNotices>();
    useProfile(m_sim.url(), QStringLiteral("00"), SapSimProcess::client(), SapSimProcess::password());
}

void TestSapEndToEnd::cleanup()
{
    QCOMPARE(m_notices->errors, QStringList());
    // Every operation ends its own logon.
    QVERIFY(!sap::SapLogonControl());
    m_notices.reset();
    sap::SapConnection().reset();
    m_workbench.reset();
    m_db.reset();
}

void TestSapEndToEnd::useProfile(
    const QString &server, const QString &systemNumber, const QString &client, const QString &password)
{
    // Emptied first so that calling this twice in a test, once from init and once from the test
    // body, leaves one profile instead of two with the same name.
    QVERIFY(m_db->exec(QStringLiteral("delete from sapconfig")));
    AddSapSimProfile(*m_db, Profile, server, password, systemNumber, client);
    m_workbench->setCurrentProfile(Profile);
}

// ---- Logon -------------------------------------------------------------------

void TestSapEndToEnd::logon_data()
{
    // The failing rows each spoil one thing and keep the rest valid, so a row that fails points to
    // the single setting that was not honoured.
    QTest::addColumn<QString>("server"); // "sim" or "closed"
    QTest::addColumn<QString>("systemNumber");
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("wrongPassword");
    QTest::addColumn<bool>("expected");

    QTest::newRow("good") << "sim"
                          << "00"
                          << "001" << false << true;
    QTest::newRow("wrong password") << "sim"
                                    << "00"
                                    << "001" << true << false;
    QTest::newRow("unknown client") << "sim"
                                    << "00"
                                    << "999" << false << false;
    QTest::newRow("closed port") << "closed"
                                 << "00"
                                 << "001" << false << false;
    QTest::newRow("system number not numeric") << "sim"
                                               << "x0"
                                               << "001" << false << false;
}

void TestSapEndToEnd::logon()
{
    QFETCH(QString, server);
    QFETCH(QString, systemNumber);
    QFETCH(QString, client);
    QFETCH(bool, wrongPassword);
    QFETCH(bool, expected);

    QString url = m_sim.url();
    if (server == u"closed") {
        SapSimProcess closed;
        QVERIFY(closed.start());
        url = closed.url();
    }
    useProfile(
        url, systemNumber, client, wrongPassword ? QStringLiteral("wrong") : SapSimProcess::password());
    QCOMPARE(sap::SapLogon(Profile).ok(), expected);
    if (expected)
        sap::SapLogoff();
    else
        sap::SapLogonControl().reset(); // the caller leaves it; the next logon would replace it
    QCOMPARE(m_notices->notices, QStringList());
}

void TestSapEndToEnd::testConnection()
{
    QVERIFY(sap::SapTestConnection(QStringLiteral("NPL"), SapSimProcess::client(), m_sim.url(),
        QStringLiteral("00"), SapSimProcess::user(), SapSimProcess::password()));
    QVERIFY(!sap::SapLogonControl());
    QVERIFY(!sap::SapTestConnection(QStringLiteral("NPL"), SapSimProcess::client(), m_sim.url(),
        QStringLiteral("00"), SapSimProcess::user(), QStringLiteral("wrong")));
    sap::SapLogonControl().reset();
}

void TestSapEndToEnd::testConnectionRefusedRead()
{
    SapSimProcess denying;
    QVERIFY(denying.start({ QStringLiteral("--deny-table"), QStringLiteral("T001") }));
    // The logon itself succeeds; the read of T001 is refused.
    QVERIFY(sap::SapLogonWith(QStringLiteral("NPL"), SapSimProcess::client(), denying.url(),
        QStringLiteral("00"), SapSimProcess::user(), SapSimProcess::password()));
    sap::SapLogoff();
    QVERIFY(!sap::SapTestConnection(QStringLiteral("NPL"), SapSimProcess::client(), denying.url(),
        QStringLiteral("00"), SapSimProcess::user(), SapSimProcess::password()));
    QVERIFY(!sap::SapLogonControl());
}

void TestSapEndToEnd::testConnectionSaysWhy_data()
{
    addLogonFailureColumns(); // simulator {"--port", "closed"}: nobody listens
    const QString right = SapSimProcess::password();
    QTest::newRow("wrong password") << QStringList {} << "Wrong1"
                                    << "登录被拒绝 (HTTP 401)"
                                    << "RFC_LOGON_FAILURE: Name or password is incorrect (repeat logon)";
    // RFC has no HTTP service to switch off: the gateway drops the line.
    QTest::newRow("service inactive")
        << QStringList { "--fault", "inactive" } << right << "服务未激活或不存在; 请在事务 SICF 中激活它"
        << "RFC_COMMUNICATION_FAILURE";
    QTest::newRow("access refused") << QStringList { "--fault", "forbidden" } << right << "HTTP 403"
                                    << "RFC_COMMUNICATION_FAILURE";
    QTest::newRow("logon page") << QStringList { "--fault", "logonpage" } << right << "可能是登录页面"
                                << "RFC_COMMUNICATION_FAILURE";
    QTest::newRow("read of T001 refused")
        << QStringList { "--deny-table", "T001" } << right << "读取 T001 失败"
        << "读取 T001 失败: NOT_AUTHORIZED";
    QTest::newRow("nobody listening") << QStringList { "--port", "closed" } << right << "connect"
                                      << "not reached";
}

void TestSapEndToEnd::testConnectionSaysWhy()
{
    QFETCH(QStringList, simulator);
    QFETCH(QString, password);
    const QString why = whyOverTransport();
    SapSimProcess sim;
    QString server;
    if (simulator == QStringList { "--port", "closed" }) {
        QVERIFY(sim.start());
        server = sim.url();
        sim.stop();
    } else {
        QVERIFY2(sim.start(simulator), qPrintable(sim.standardError()));
        server = sim.url();
    }
    QString failure = QStringLiteral("not told");
    QVERIFY(!Answer(sap::SapTestConnection(QStringLiteral("NPL"), SapSimProcess::client(), server,
                        QStringLiteral("00"), SapSimProcess::user(), password),
        failure));
    QVERIFY2(failure.contains(why), qPrintable(failure));
    QVERIFY(!failure.contains(password));

    QVERIFY(Answer(sap::SapTestConnection(QStringLiteral("NPL"), SapSimProcess::client(), m_sim.url(),
                       QStringLiteral("00"), SapSimProcess::user(), SapSimProcess::password()),
        failure));
    QVERIFY(failure.isEmpty());
    sap::SapLogonControl().reset();
}

// ---- Attributes ----------------------------------------------------------------

void TestSapEndToEnd::attributes_data()
{
    QTest::addColumn<QString>("function");
    // Two texts are allowed where the function has a short text in more than one language, since
    // the order in which the rows arrive is not fixed.
    QTest::addColumn<QStringList>("texts"); // any of them: the first row delivered counts
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("groupText");

    QTest::newRow("STFC_CONNECTION") << "STFC_CONNECTION" << QStringList { "RFC test: connection with echo" }
                                     << "STFC"
                                     << "RFC test modules";
    QTest::newRow("STFC_STRUCTURE") << "STFC_STRUCTURE"
                                    << QStringList { "Inhomogene Struktur", "Inhomogeneous structure" }
                                    << "STFC"
                                    << "RFC test modules";
    QTest::newRow("Z_KOV_CHINESE") << "Z_KOV_CHINESE"
                                   << QStringList { "中文测试函数", "Kovalin: Chinese texts" } << "ZKOV_CN"
                                   << "科瓦林测试组";
}

void TestSapEndToEnd::attributes()
{
    QFETCH(QString, function);
    QFETCH(QStringList, texts);
    QFETCH(QString, group);
    QFETCH(QString, groupText);

    const QString text = sap::GetFunctionText(function, store::ShowNotice);
    QVERIFY2(texts.contains(text), qPrintable(text));
    const QString foundGroup = sap::GetFunctionGroup(function, store::ShowNotice);
    QCOMPARE(foundGroup, group);
    const QString foundGroupText = sap::GetGroupText(foundGroup, store::ShowNotice);
    if (groupText == u"科瓦林测试组")
        QVERIFY(foundGroupText == groupText || foundGroupText == u"Kovalin simulator: Chinese texts");
    else
        QCOMPARE(foundGroupText, groupText);
    QCOMPARE(m_notices->notices, QStringList());
}

void TestSapEndToEnd::notFound_data()
{
    QTest::addColumn<int>("lookup"); // 0 text, 2 group text
    QTest::addColumn<QString>("name");
    QTest::newRow("lower case") << 0 << "stfc_connection";
    QTest::newRow("unknown") << 0 << "Z_KOV_DOES_NOT_EXIST";
    // With the quote doubled, the name stays inside the literal of the condition and merely
    // matches nothing. Undoubled, it would end the literal early, and the server would reject the
    // condition, giving a different notice.
    QTest::newRow("a quote in the name") << 0 << "STFC'CONNECTION";
    QTest::newRow("only quotes") << 0 << "''";
    // The function exists but has no text row, which is answered in the same way as an unknown
    // name.
    QTest::newRow("no short text") << 0 << "Z_KOV_NO_TEXT";
    QTest::newRow("group without text") << 2 << "ZKOV_EMPTY";
}

void TestSapEndToEnd::notFound()
{
    QFETCH(int, lookup);
    QFETCH(QString, name);
    const QString value = lookup == 0 ? sap::GetFunctionText(name, store::ShowNotice)
                                      : sap::GetGroupText(name, store::ShowNotice);
    QCOMPARE(value, sap::NullMarker);
    // Not found, and not a failed call: the quote reached the server doubled.
    QCOMPARE(m_notices->notices, QStringList { sap::NotFoundText() });
}

void TestSapEndToEnd::logonFailureText()
{
    useProfile(m_sim.url(), QStringLiteral("00"), SapSimProcess::client(), QStringLiteral("wrong"));
    QCOMPARE(
        sap::GetFunctionText(QStringLiteral("STFC_CONNECTION"), store::ShowNotice), sap::LogonFailedText());
    QCOMPARE(m_notices->notices, QStringList());
    ClientDataSet imp;
    store::DeclareWorkbenchFields(imp, WorkbenchDataSet::Imp);
    imp.createDataSet();
    sap::LoadImportParams(
        imp, sap::ParameterCondition(QStringLiteral("STFC_CONNECTION"), u'I'), store::ShowNotice);
    sap::SapLogonControl().reset();
    QCOMPARE(imp.recordCount(), 0);
    // The fixed text, and below it the transport's reason.
    QCOMPARE(m_notices->notices.size(), 1);
    QVERIFY2(m_notices->notices.first().startsWith(sap::LogonFailedText() + u'\n'),
        qPrintable(m_notices->notices.first()));
}

// ---- Catalogs -------------------------------------------------------------------

void TestSapEndToEnd::parameterCatalog()
{
    // Building the object performs all the reads, so the notices are checked straight afterwards.
    // IMPORTSTRUCT carries the marker because its type has components, while RESPTEXT, typed by a
    // single field, keeps an empty value.
    const Described d(QStringLiteral("STFC_STRUCTURE"));
    QCOMPARE(m_notices->notices, QStringList());
    QCOMPARE(DataSetRows(d.imp), (QList<QStringList> { { "IMPORTSTRUCT", Marker, "RFCTEST" } }));
    QCOMPARE(DataSetRows(d.exp),
        (QList<QStringList> { { "ECHOSTRUCT", Marker, "RFCTEST" }, { "RESPTEXT", "", "SY-LISEL" } }));
    QCOMPARE(DataSetRows(d.tab), (QList<QStringList> { { "RFCTABLE", "RFCTEST" } }));
    // The components in dictionary order. stfcStructure relies on these positions: index 4 is
    // RFCCHAR4 and index 5 is RFCINT4.
    const QStringList rfcTest { "RFCFLOAT", "RFCCHAR1", "RFCINT2", "RFCINT1", "RFCCHAR4", "RFCINT4",
        "RFCHEX3", "RFCCHAR2", "RFCTIME", "RFCDATE", "RFCDATA1", "RFCDATA2" };
    QCOMPARE(DataSetColumn(d.imps, 1), rfcTest);
    QCOMPARE(DataSetColumn(d.imps, 0), QStringList(rfcTest.size(), QStringLiteral("IMPORTSTRUCT")));
    QCOMPARE(DataSetColumn(d.exps, 1), rfcTest);
    QCOMPARE(d.page(QStringLiteral("RFCTABLE"))->ClientDataSet_Fra().fieldNames(), rfcTest);

    // Two parameters share one type here. Each must get its own pair of component rows, four in
    // all, told apart by the parameter name in column 0.
    const Described two(QStringLiteral("Z_KOV_TWO_STRUCTS"));
    QCOMPARE(DataSetRows(two.imp),
        (QList<QStringList> { { "IS_FIRST", Marker, "ZKOV_PAIR" }, { "IS_SECOND", Marker, "ZKOV_PAIR" } }));
    QCOMPARE(DataSetRows(two.imps),
        (QList<QStringList> { { "IS_FIRST", "KEY", "" }, { "IS_FIRST", "TEXT", "" },
            { "IS_SECOND", "KEY", "" }, { "IS_SECOND", "TEXT", "" } }));
    QCOMPARE(DataSetRows(two.exp),
        (QList<QStringList> { { "ES_RESULT", Marker, "ZKOV_PAIR" }, { "EV_COUNT", "", "SYST-TABIX" } }));
    QCOMPARE(
        DataSetRows(two.tab), (QList<QStringList> { { "IT_IN", "ZKOV_PAIR" }, { "ET_OUT", "ZKOV_PAIR" } }));
    QCOMPARE(m_notices->notices, QStringList());
}

void TestSapEndToEnd::longParameterName()
{
    // The import name is 30 characters long, and all of them must come back: a shortened name
    // would no longer match the parameter when the function is called.
    const Described d(QStringLiteral("Z_KOV_LONG_NAME"));
    QCOMPARE(
        DataSetRows(d.imp), (QList<QStringList> { { "I_A_PARAMETER_NAME_OF_30_CHARS", "", "SYST-UNAME" } }));
    QCOMPARE(DataSetRows(d.exp), (QList<QStringList> { { "E_RESULT", "", "SY-LISEL" } }));
    QCOMPARE(m_notices->notices, QStringList());
}

void TestSapEndToEnd::noParameters()
{
    // A function without parameters is a normal result: the datasets stay open with no rows and,
    // unlike a missing text in notFound, nothing is reported.
    const Described d(QStringLiteral("Z_KOV_NO_PARAMS"));
    QCOMPARE(d.imp.recordCount(), 0);
    QCOMPARE(d.exp.recordCount(), 0);
    QCOMPARE(d.tab.recordCount(), 0);
    QCOMPARE(m_notices->notices, QStringList());
}

void TestSapEndToEnd::longConditionReachesServer()
{
    // Doubled quotes push the condition past one OPTIONS row: it is split, and
    // the server finds nothing rather than refusing the condition.
    const QString name = QStringLiteral("Z'") + QString(20, u'\'') + QStringLiteral("X");
    const QString condition = sap::ParameterCondition(name, u'I');
    QVERIFY(condition.size() > 72);
    ClientDataSet imp;
    store::DeclareWorkbenchFields(imp, WorkbenchDataSet::Imp);
    imp.createDataSet();
    sap::LoadImportParams(imp, condition, store::ShowNotice);
    QCOMPARE(imp.recordCount(), 0);
    QCOMPARE(m_notices->notices, QStringList());

    // A long condition that selects rows.
    const QString long2 = QStringLiteral(
        "FUNCNAME = 'Z_KOV_TWO_STRUCTS' AND PARAMTYPE = 'I' AND PARAMETER <> 'NONE_OF_THEM'");
    QVERIFY(long2.size() > 72);
    sap::LoadImportParams(imp, long2, store::ShowNotice);
    QCOMPARE(DataSetColumn(imp, 0), (QStringList { "IS_FIRST", "IS_SECOND" }));
    QCOMPARE(m_notices->notices, QStringList());
}

void TestSapEndToEnd::fieldCatalog_data()
{
    QTest::addColumn<QString>("structure");
    QTest::addColumn<QStringList>("components");
    QTest::newRow("ZKOV_PAIR") << "ZKOV_PAIR" << QStringList { "KEY", "TEXT" };
    QTest::newRow("include row left out") << "ZKOV_ADDRESS" << QStringList { "NAME", "CITY", "COUNTRY" };
    QTest::newRow("reverse-stored rows in position order") << "ZKOV_LEN" << QStringList { "CODE", "BLOB" };
    // A type that names a single field has no components. Described depends on this answer to
    // leave such a parameter without the marker.
    QTest::newRow("data element: none") << "SY-LISEL" << QStringList();
    QTest::newRow("quote in the type") << "ZKOV'PAIR" << QStringList();
}

void TestSapEndToEnd::fieldCatalog()
{
    QFETCH(QString, structure);
    QFETCH(QStringList, components);
    ClientDataSet exps;
    store::DeclareWorkbenchFields(exps, WorkbenchDataSet::Exps);
    exps.createDataSet();
    // The return value says whether any component was found, so the expectation follows from the
    // list. An empty result is not an error either, as the notices show.
    QCOMPARE(sap::LoadExportStructure(exps, structure, QStringLiteral("ES")), !components.isEmpty());
    QCOMPARE(DataSetColumn(exps, 1), components);
    QCOMPARE(m_notices->notices, QStringList());
}

void TestSapEndToEnd::tableFieldsLengths()
{
    const Described d(QStringLiteral("Z_KOV_LENGTHS"));
    QCOMPARE(DataSetRows(d.tab), (QList<QStringList> { { "T_ROWS", "ZKOV_LEN" } }));
    const ClientDataSet &page = d.page(QStringLiteral("T_ROWS"))->ClientDataSet_Fra();
    // Nothing in Described creates a page's dataset, so this shows that LoadTableFields opened it.
    QVERIFY(page.active());
    QCOMPARE(page.fieldNames(), (QStringList { "CODE", "BLOB" }));
    QCOMPARE(page.fieldSize(0), 4);
    QCOMPARE(page.fieldSize(1), 25);
}

void TestSapEndToEnd::tableFieldsOfRfcTest()
{
    ClientDataSet page;
    QVERIFY(sap::LoadTableFields(page, QStringLiteral("RFCTEST")));
    QList<int> sizes;
    // Sizes are collected in field order to be compared as one list. Character fields take two
    // bytes per character, so the four of RFCCHAR4 give 8 and the eight of RFCDATE give 16, while
    // RFCHEX3 stays at 3 and RFCINT4 at 4.
    for (int field = 0; field < page.fieldCount(); ++field)
        sizes << page.fieldSize(field);
    // Internal lengths of a Unicode system, in bytes.
    QCOMPARE(sizes, (QList<int> { 8, 2, 2, 1, 8, 4, 3, 4, 12, 16, 100, 100 }));
    // Without components there are no fields to declare, so the dataset must stay closed and the
    // routine return false.
    ClientDataSet none;
    QVERIFY(!sap::LoadTableFields(none, QStringLiteral("SY-LISEL")));
    QVERIFY(!none.active());
}

// ---- Execution -------------------------------------------------------------------

void TestSapEndToEnd::stfcConnection()
{
    Described d(QStringLiteral("STFC_CONNECTION"));
    QCOMPARE(DataSetColumn(d.imp, 0), QStringList { "REQUTEXT" });
    // Mixes Latin and Chinese characters, so that a wrong conversion in either direction changes
    // the echo.
    Described::setValue(d.imp, QStringLiteral("REQUTEXT"), QStringLiteral("Hello 你好"));
    d.call(QStringLiteral("STFC_CONNECTION"));
    QCOMPARE(m_notices->notices, QStringList());
    QCOMPARE(Described::valueOf(d.exp, QStringLiteral("ECHOTEXT")), QStringLiteral("Hello 你好"));
    // Only the beginning is compared because the rest of the response text describes the server
    // and can differ between runs.
    QVERIFY(Described::valueOf(d.exp, QStringLiteral("RESPTEXT")).startsWith(u"SAP"));

    // A text that begins with U+FEFF keeps it: it is a character, not a byte order mark.
    Described::setValue(d.imp, QStringLiteral("REQUTEXT"), QStringLiteral("\uFEFF开头"));
    d.call(QStringLiteral("STFC_CONNECTION"));
    QCOMPARE(m_notices->notices, QStringList());
    QCOMPARE(Described::valueOf(d.exp, QStringLiteral("ECHOTEXT")), QStringLiteral("\uFEFF开头"));

    // 30 Chinese characters fill the 60 bytes of impValue; the echo keeps the 50 bytes of expValue.
    Described::setValue(d.imp, QStringLiteral("REQUTEXT"), QString(30, u'回'));
    d.call(QStringLiteral("STFC_CONNECTION"));
    QCOMPARE(m_notices->notices, QStringList());
    QCOMPARE(Described::valueOf(d.exp, QStringLiteral("ECHOTEXT")), QString(25, u'回'));
    // GBK takes two bytes for this character: 30 of them make 60, and the 50 that fit in expValue
    // leave 25. A limit counted in characters would have let all 30 through.
    QCOMPARE(platform::GbkByteLength(Described::valueOf(d.exp, QStringLiteral("ECHOTEXT"))), 50);
}

void TestSapEndToEnd::stfcStructure()
{
    Described d(QStringLiteral("STFC_STRUCTURE"));
    // A sample of character and integer components. The others are left empty, so the call must
    // also cope with structure fields that have no value.
    const QList<QPair<QString, QString>> typed { { "RFCCHAR1", "A" }, { "RFCINT2", "7" },
        { "RFCCHAR4", "ABCD" }, { "RFCINT4", "42" }, { "RFCDATA1", "data one" } };
    for (const auto &[component, value] : typed)
        Described::setComponent(d.imps, QStringLiteral("IMPORTSTRUCT"), component, value);
    ClientDataSet &table = d.page(QStringLiteral("RFCTABLE"))->ClientDataSet_Fra();
    // Values go by field position: index 1 is RFCCHAR1, 4 is RFCCHAR4 and 5 is RFCINT4. The row
    // stops after the sixth of twelve fields.
    AppendDataSetRow(table,
        { QString(), QStringLiteral("R"), QString(), QString(), QStringLiteral("ROW1"),
            QStringLiteral("5") });

    d.call(QStringLiteral("STFC_STRUCTURE"));
    QCOMPARE(m_notices->notices, QStringList());
    for (const auto &[component, value] : typed)
        QCOMPARE(Described::componentOf(d.exps, QStringLiteral("ECHOSTRUCT"), component), value);
    QVERIFY(Described::valueOf(d.exp, QStringLiteral("RESPTEXT")).startsWith(u"SAP"));
    // The rows sent come back, plus one.
    QCOMPARE(table.recordCount(), 2);
    // The sent row comes first and unchanged. A total of two also shows that the answer replaced
    // the page's rows: appended to the one already there, it would have made three.
    QCOMPARE(table.value(0, 4), QStringLiteral("ROW1"));
    QCOMPARE(table.value(0, 5), QStringLiteral("5"));
    QCOMPARE(table.value(1, 1), QStringLiteral("X"));
    QCOMPARE(table.value(1, 7), QStringLiteral("YZ"));
    // One more than the 42 sent in IMPORTSTRUCT, not than the 5 in the table row, so the added row
    // proves that the structure arrived with its integer intact. Index 7 above is RFCCHAR2.
    QCOMPARE(table.value(1, 5), QStringLiteral("43"));
    // The import side is only read.
    QCOMPARE(Described::componentOf(d.imps, QStringLiteral("IMPORTSTRUCT"), QStringLiteral("RFCCHAR4")),
        QStringLiteral("ABCD"));
}

void TestSapEndToEnd::transportRefusesWhatTheFieldCannotHold_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("failure");
    // Set on the component layer as the datasets hold them, with no grid check before.
    QTest::newRow("CHAR 4, eight letters") << "STFC_STRUCTURE"
                                           << "IMPORTSTRUCT"
                                           << "RFCCHAR4"
                                           << "ABCDEFGH"
                                           << "IMPORTSTRUCT-RFCCHAR4: 最多 4 个字符";
    QTest::newRow("RAW 3, four bytes") << "STFC_STRUCTURE"
                                       << "IMPORTSTRUCT"
                                       << "RFCHEX3"
                                       << "01020304"
                                       << "IMPORTSTRUCT-RFCHEX3: 最多 3 字节";
    QTest::newRow("RAW 16, seventeen bytes") << "Z_KOV_WIDEST"
                                             << "IS_WIDE"
                                             << "BYTES"
                                             << "F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF0011"
                                             << "IS_WIDE-BYTES: 最多 16 字节";
    QTest::newRow("DATS 20161232") << "STFC_STRUCTURE"
                                   << "IMPORTSTRUCT"
                                   << "RFCDATE"
                                   << "20161232"
                                   << "IMPORTSTRUCT-RFCDATE: 日期不存在";
    QTest::newRow("TIMS 123466") << "STFC_STRUCTURE"
                                 << "IMPORTSTRUCT"
                                 << "RFCTIME"
                                 << "123466"
                                 << "IMPORTSTRUCT-RFCTIME: 时间不存在 (000000 到 235959)";
    QTest::newRow("U+0001") << "STFC_STRUCTURE"
                            << "IMPORTSTRUCT"
                            << "RFCDATA1" << QStringLiteral("x\x01y")
                            << "IMPORTSTRUCT-RFCDATA1: 不能含字符 U+0001";
    QTest::newRow("DEC 13,2, three decimals") << "Z_KOV_WIDEST"
                                              << "IS_WIDE"
                                              << "AMOUNT"
                                              << "-12.345"
                                              << "IS_WIDE-AMOUNT: 最多 2 位小数";
}

void TestSapEndToEnd::transportRefusesWhatTheFieldCannotHold()
{
    QFETCH(QString, function);
    QFETCH(QString, parameter);
    QFETCH(QString, component);
    QFETCH(QString, value);
    QFETCH(QString, failure);
    Described d(function);
    Described::setComponent(d.imps, parameter, component, value);
    QCOMPARE(Described::componentOf(d.imps, parameter, component), value);
    QString why;
    why = d.call(function).failure();
    QCOMPARE(m_notices->notices, QStringList { sap::CallFailedText() });
    QCOMPARE(why, failure);
    // Nothing came back.
    for (int row = 0; row < d.exps.recordCount(); ++row)
        QCOMPARE(d.exps.value(row, 2), QString());
}

void TestSapEndToEnd::twoStructures()
{
    Described d(QStringLiteral("Z_KOV_TWO_STRUCTS"));
    // All four values differ, so that a component sent under the wrong parameter can be recognised
    // in the result.
    Described::setComponent(d.imps, QStringLiteral("IS_FIRST"), QStringLiteral("KEY"), QStringLiteral("k1"));
    Described::setComponent(d.imps, QStringLiteral("IS_FIRST"), QStringLiteral("TEXT"), QStringLiteral("t1"));
    Described::setComponent(d.imps, QStringLiteral("IS_SECOND"), QStringLiteral("KEY"), QStringLiteral("k2"));
    Described::setComponent(
        d.imps, QStringLiteral("IS_SECOND"), QStringLiteral("TEXT"), QStringLiteral("t2"));
    ClientDataSet &in = d.page(QStringLiteral("IT_IN"))->ClientDataSet_Fra();
    ClientDataSet &out = d.page(QStringLiteral("ET_OUT"))->ClientDataSet_Fra();
    AppendDataSetRow(in, { QStringLiteral("a"), QStringLiteral("first row") });
    AppendDataSetRow(in, { QStringLiteral("b"), QStringLiteral("second row") });
    // A row in the output table before the call, to see what becomes of it. It must be gone
    // afterwards.
    AppendDataSetRow(out, { QStringLiteral("typed"), QStringLiteral("goes") });

    d.call(QStringLiteral("Z_KOV_TWO_STRUCTS"));
    QCOMPARE(m_notices->notices, QStringList());
    // Each structure parameter sent its own components.
    QCOMPARE(Described::componentOf(d.exps, QStringLiteral("ES_RESULT"), QStringLiteral("KEY")),
        QStringLiteral("k2"));
    // The result takes KEY from IS_SECOND and TEXT from IS_FIRST. Had both parameters sent the
    // same components, k2 and t1 could not appear together.
    QCOMPARE(Described::componentOf(d.exps, QStringLiteral("ES_RESULT"), QStringLiteral("TEXT")),
        QStringLiteral("t1"));
    // Compared as a number, so padding in the text form does not matter. The count equals the two
    // rows of IT_IN.
    QCOMPARE(Described::valueOf(d.exp, QStringLiteral("EV_COUNT")).toInt(), 2);
    // The function returns the input rows in reverse order. IT_IN keeps its own order, so the two
    // pages were not mixed up.
    QCOMPARE(DataSetRows(out), (QList<QStringList> { { "b", "second row" }, { "a", "first row" } }));
    QCOMPARE(DataSetRows(in), (QList<QStringList> { { "a", "first row" }, { "b", "second row" } }));
}

void TestSapEndToEnd::bigTable()
{
    // 100,000 rows of 10 fields into one page, the same over every transport.
    Described d(QStringLiteral("Z_KOV_BIG_TABLE"));
    Described::setValue(d.imp, QStringLiteral("IV_ROWS"), QStringLiteral("100000"));
    d.call(QStringLiteral("Z_KOV_BIG_TABLE"));
    QCOMPARE(m_notices->notices, QStringList());
    const ClientDataSet &rows = d.page(QStringLiteral("ET_ROWS"))->ClientDataSet_Fra();
    QCOMPARE(rows.recordCount(), 100000);
    QCOMPARE(rows.value(0, 0), QStringLiteral("0000001-01"));
    // A value is made of the row number in seven digits and the field number in two, both counted
    // from 1: row index 54321 and field index 4 give 0054322-05. Samples from the start, the
    // middle and the end catch rows that are lost or shifted.
    QCOMPARE(rows.value(54321, 4), QStringLiteral("0054322-05"));
    QCOMPARE(rows.value(99999, 9), QStringLiteral("0100000-10"));
}

void TestSapEndToEnd::executionFaults_data()
{
    // Each fault spoils the answer at a different level, from the connection through the HTTP
    // status to the XML, yet the user must see the same notice for all of them.
    QTest::addColumn<QString>("fault");
    QTest::newRow("connection dropped") << "drop";
    QTest::newRow("HTTP 500") << "http500";
    QTest::newRow("malformed XML") << "malformed";
    QTest::newRow("truncated answer") << "truncated";
}

void TestSapEndToEnd::executionFaults()
{
    QFETCH(QString, fault);
    SapSimProcess faulty;
    QVERIFY(faulty.start({ QStringLiteral("--fault"), fault, QStringLiteral("--fault-on"),
        QStringLiteral("STFC_CONNECTION") }));
    useProfile(faulty.url(), QStringLiteral("00"), SapSimProcess::client(), SapSimProcess::password());
    Described d(QStringLiteral("STFC_CONNECTION"));
    QCOMPARE(DataSetColumn(d.exp, 0), (QStringList { "ECHOTEXT", "RESPTEXT" }));
    Described::setValue(d.imp, QStringLiteral("REQUTEXT"), QStringLiteral("hello"));
    d.call(QStringLiteral("STFC_CONNECTION"));
    QCOMPARE(m_notices->notices, QStringList { sap::CallFailedText() });
    QCOMPARE(DataSetColumn(d.exp, 1), (QStringList { QString(), QString() }));
}

void TestSapEndToEnd::errorsAsSapGivesThem_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QStringList>("imports"); // name, value, ...
    QTest::addColumn<QString>("why"); // over SOAP-RFC
    QTest::addColumn<QString>("rfcWhy"); // over RFC
    // ---- an exception raised with a message: class, number, type and V1 ----
    QTest::newRow("MESSAGE ... RAISING, RFC_READ_TABLE of T008X")
        << "RFC_READ_TABLE" << QStringList { "QUERY_TABLE", "T008X" }
        << "TABLE_NOT_AVAILABLE: SV 029: Table T008X is not available"
        << "TABLE_NOT_AVAILABLE: SV 029 E: T008X";
    QTest::newRow("MESSAGE ... RAISING, V1 STRING") << "RFC_RAISE_ERROR" << QStringList { "METHOD", "1" }
                                                    << "RAISE_EXCEPTION: SR 006: Function not supported"
                                                    << "RAISE_EXCEPTION: SR 006 E: STRING";
    QTest::newRow("plain RAISE") << "RFC_RAISE_ERROR" << QStringList { "METHOD", "2" } << "RAISE_EXCEPTION"
                                 << "RAISE_EXCEPTION";
    // ---- messages E, A, X without RAISING (RFC_ABAP_MESSAGE) ----
    QTest::newRow("message E") << "RFC_RAISE_ERROR" << QStringList { "MESSAGETYPE", "E" }
                               << "Function not supported"
                               << "SR 006 E: Function not supported";
    QTest::newRow("message A") << "RFC_RAISE_ERROR" << QStringList { "MESSAGETYPE", "A" }
                               << "Function not supported"
                               << "SR 006 A: Function not supported";
    QTest::newRow("message X") << "RFC_RAISE_ERROR" << QStringList { "MESSAGETYPE", "X" }
                               << "MESSAGE_TYPE_X: Function not supported"
                               << "MESSAGE_TYPE_X: SR 006 X: The current application has triggered a "
                                  "termination with a short dump.";
    // ---- short dumps under their own names ----
    QTest::newRow("division by zero") << "RFC_RAISE_ERROR" << QStringList { "METHOD", "3" }
                                      << "COMPUTE_INT_ZERODIVIDE: Division by 0 (type I)"
                                      << "COMPUTE_INT_ZERODIVIDE: Division by 0 (type I)";
    QTest::newRow("blocked commit") << "RFC_RAISE_ERROR" << QStringList { "METHOD", "51" }
                                    << "BLOCKED_COMMIT: A database commit was blocked by the application."
                                    << "BLOCKED_COMMIT: A database commit was blocked by the application.";
}

void TestSapEndToEnd::errorsAsSapGivesThem()
{
    QFETCH(QString, function);
    QFETCH(QStringList, imports);
    const QString why = whyOverTransport();
    Described d(function);
    for (qsizetype i = 0; i + 1 < imports.size(); i += 2)
        Described::setValue(d.imp, imports[i], imports[i + 1]);
    QString failure;
    failure = d.call(function).failure();
    QCOMPARE(m_notices->notices, QStringList { sap::CallFailedText() });
    QCOMPARE(failure, why);
}

void TestSapEndToEnd::numbersKeepTheirPointInAGermanLocale()
{
    // A desktop whose LC_NUMERIC writes 1,2: SAP's library reads and writes
    // the text of a number in it. The locale is made here from the system's
    // sources (the locales package), into a folder of the test's own.
    QTemporaryDir locales;
    QVERIFY(locales.isValid());
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
        { QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
            locales.filePath(QStringLiteral("de_DE.UTF-8")) });
    if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0)
        QSKIP("localedef cannot make de_DE.UTF-8 (the locales package is missing)");
    qputenv("LOCPATH", locales.path().toLocal8Bit());
    struct Restore
    {
        ~Restore()
        {
            std::setlocale(LC_NUMERIC, "C");
            qunsetenv("LOCPATH");
        }
    } restore;
    QVERIFY(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
    QCOMPARE(std::localeconv()->decimal_point, ",");

    Described d(QStringLiteral("Z_KOV_WIDEST"));
    const QList<QPair<QString, QString>> numbers { { "AMOUNT", "-12345678901.23" }, { "FLOAT", "1.5" } };
    for (const auto &[component, value] : numbers)
        Described::setComponent(d.imps, QStringLiteral("IS_WIDE"), component, value);
    AppendDataSetRow(d.page(QStringLiteral("T_WIDE"))->ClientDataSet_Fra(), { "1", "2", "3", "", "1.2" });
    d.call(QStringLiteral("Z_KOV_WIDEST"));
    QCOMPARE(m_notices->notices, QStringList());
    for (const auto &[component, value] : numbers)
        QCOMPARE(Described::componentOf(d.exps, QStringLiteral("ES_WIDE"), component), value);
    const ClientDataSet &rows = d.page(QStringLiteral("T_WIDE"))->ClientDataSet_Fra();
    QCOMPARE(rows.recordCount(), 1);
    QCOMPARE(rows.value(0, 4), QStringLiteral("1.20")); // packed, in its own form
}

void TestSapEndToEnd::dictionaryReadFault()
{
    SapSimProcess faulty;
    QVERIFY(faulty.start({ QStringLiteral("--fault"), QStringLiteral("malformed"),
        QStringLiteral("--fault-on"), QStringLiteral("RFC_READ_TABLE") }));
    useProfile(faulty.url(), QStringLiteral("00"), SapSimProcess::client(), SapSimProcess::password());
    QCOMPARE(sap::GetFunctionText(QStringLiteral("STFC_CONNECTION"), store::ShowNotice), sap::NullMarker);
    QCOMPARE(m_notices->notices, QStringList { sap::CallFailedText() });
    ClientDataSet page;
    QVERIFY(!sap::LoadTableFields(page, QStringLiteral("RFCTEST")));
    QCOMPARE(m_notices->notices, QStringList { sap::CallFailedText() });
}

void TestSapEndToEnd::executionLogonSaysWhy_data()
{
    addLogonFailureColumns(); // simulator empty: the test case's own
    const QString right = SapSimProcess::password();
    QTest::newRow("wrong password") << QStringList {} << "wrong"
                                    << "登录被拒绝 (HTTP 401)"
                                    << "RFC_LOGON_FAILURE: Name or password is incorrect";
    QTest::newRow("service inactive")
        << QStringList { "--fault", "inactive" } << right << "(HTTP 404): 服务未激活或不存在"
        << "RFC_COMMUNICATION_FAILURE";
    QTest::newRow("logon page") << QStringList { "--fault", "logonpage" } << right << "可能是登录页面"
                                << "RFC_COMMUNICATION_FAILURE";
}

void TestSapEndToEnd::executionLogonSaysWhy()
{
    QFETCH(QStringList, simulator);
    QFETCH(QString, password);
    const QString why = whyOverTransport();
    Described d(QStringLiteral("STFC_CONNECTION"));
    SapSimProcess other;
    if (!simulator.isEmpty())
        QVERIFY2(other.start(simulator), qPrintable(other.standardError()));
    useProfile(simulator.isEmpty() ? m_sim.url() : other.url(), QStringLiteral("00"), SapSimProcess::client(),
        password);
    QString failure;
    failure = d.call(QStringLiteral("STFC_CONNECTION")).failure();
    sap::SapLogonControl().reset(); // a failed logon leaves it; the next logon would replace it
    // The fixed text, below it what went wrong, as the log has it too.
    QCOMPARE(m_notices->notices, QStringList { sap::LogonFailedText() + u'\n' + failure });
    QVERIFY2(failure.contains(why), qPrintable(failure));
    QVERIFY(!failure.contains(password));
}

// ---- Sessions -------------------------------------------------------------------

void TestSapEndToEnd::securitySessionsOfDescribeAndExecute_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("sessions");
    // The flag says whether the server hands out a session cookie. The classic answer style must
    // make no difference to that.
    QTest::newRow("security sessions") << QStringList {} << true;
    QTest::newRow("classic answers") << QStringList { "--style", "classic" } << true;
    QTest::newRow("no security sessions") << QStringList { "--no-security-sessions" } << false;
}

void TestSapEndToEnd::securitySessionsOfDescribeAndExecute()
{
    QFETCH(QStringList, options);
    QFETCH(bool, sessions);
    if (TransportUnderTest() == TestTransport::Rfc)
        QSKIP("security sessions are HTTP cookies: SOAP-RFC's alone");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString tracePath = dir.filePath(QStringLiteral("trace"));
    // A system of its own: no cookie of an earlier test is known for it.
    SapSimProcess sim;
    QVERIFY2(sim.start(options << QStringLiteral("--trace") << tracePath), qPrintable(sim.standardError()));
    useProfile(sim.url(), QStringLiteral("00"), SapSimProcess::client(), SapSimProcess::password());

    sap::Transport().forgetMetadata(); // as a description starts
    Described d(QStringLiteral("STFC_STRUCTURE"));
    QVERIFY(d.page(QStringLiteral("RFCTABLE")));
    d.call(QStringLiteral("STFC_STRUCTURE"));
    QCOMPARE(m_notices->notices, QStringList());

    QFile trace(tracePath);
    QVERIFY(trace.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(trace.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const qsizetype cookieless = std::count_if(
        lines.begin(), lines.end(), [](const QString &line) { return !line.endsWith(u" cookie"); });
    qInfo("describe + execute of STFC_STRUCTURE: %lld requests, %lld without the session cookie",
        qlonglong(lines.size()), qlonglong(cookieless));
    for (const QString &line : lines)
        QVERIFY2(line.startsWith(u"200 "), qPrintable(line));
    // One security session for the whole of it, opened by the first logon.
    QCOMPARE(cookieless, sessions ? 1 : lines.size());
    if (sessions)
        QVERIFY(lines.first().endsWith(u" new"));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so moc's output has
// to be included below it for the test slots to be found.
KOVALIN_TEST_MAIN(TestSapEndToEnd)
#include "tst_sap_e2e.moc"
