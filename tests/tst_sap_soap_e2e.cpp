// SPDX-License-Identifier: MIT
// The SOAP-RFC controls against a kovalin-sapsim process on loopback: logon,
// calls of the standard modules, exceptions, injected faults, time-outs and
// the number of round trips.
#include <QTest>

#include "sap/TransportInterface.h"
#include "sap/soap/SoapComponents.h"
#include "sap/soap/SoapTransport.h"
#include "store/Session.h"
#include "support/SapSimProcess.h"
#include "support/TestMain.h"

using namespace std::chrono_literals;

namespace {

// Needed only for text held in a QString; u"" literals are handed to the controls directly.
sap::Text T(const QString &text)
{
    return text.toStdU16String();
}

// Compares values of any type by their text, so a count is checked against u"3". Whether a value
// is null is asked of the value itself with isNull().
QString Q(const sap::Value &value)
{
    return QString::fromStdU16String(value.toText());
}

// The defaults are the values the simulator accepts, so Logon { url } should succeed, and a test
// changes just the member it is about.
struct Logon
{
    // Has to stay the first member: Logon { url } is aggregate initialisation and fills the
    // members in their order.
    QString server;
    QString client = SapSimProcess::client();
    QString user = SapSimProcess::user();
    QString password = SapSimProcess::password();
    int systemNumber = 0;
};

// A logon control and its connection, logged on (or not) with the values given.
struct Session
{
    // Declared before the connection and so destroyed after it.
    std::unique_ptr<sap::LogonControl> control;
    std::shared_ptr<sap::Connection> connection;
    // Tells the destructor whether to log off. A test that logs off by itself sets it to false.
    bool loggedOn = false;

    // Sets all properties before logon(), which uses them. A refused logon does not end the
    // constructor: the result is kept in loggedOn, and each test has to check it before it goes
    // on.
    explicit Session(const Logon &logon)
    {
        control = sap::soap::CreateSoapFactory()->createLogonControl();
        connection = control->newConnection();
        connection->setSystem(u"NPL");
        connection->setClient(T(logon.client));
        connection->setApplicationServer(T(logon.server));
        connection->setSystemNumber(logon.systemNumber);
        connection->setUser(T(logon.user));
        connection->setPassword(T(logon.password));
        control->setEnabled(false);
        loggedOn = connection->logon(0, true);
    }
    // Also runs when a failed QVERIFY leaves the test early, so a logged-on session is closed on
    // each way out.
    ~Session()
    {
        if (loggedOn)
            connection->logoff();
    }

    // Makes a new control at each call, owned by the caller. The tests keep it in a variable
    // declared after the Session, so it is gone before the destructor logs the connection off. The
    // factory is a temporary and the control outlives it.
    std::unique_ptr<sap::FunctionsControl> functions() const
    {
        auto control = sap::soap::CreateSoapFactory()->createFunctionsControl();
        control->setConnection(connection);
        return control;
    }
};

// Time-outs a test shortens are set on a fresh session of its own, and go with it.
struct TimeoutsGuard
{
    store::FreshSession fresh;
    sap::soap::Timeouts saved = sap::soap::CurrentTimeouts(); // the fresh session's: the defaults
};

} // namespace

// Two simulators run throughout, one for each answer style, and sim() picks between them. A test
// that needs a fault, a delay or a refusal starts a process of its own, so the shared two stay
// undisturbed.
class TestSoapEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every test against both answer styles of the simulator.
    void initTestCase_data()
    {
        // A column added here is global: QtTest repeats each test slot, with all its own data
        // rows, for each row below.
        QTest::addColumn<QString>("style");
        // The value is also the word that styled() passes to --style. A further style would need
        // its own process as well, since sim() takes whatever is not "classic" for "captured".
        QTest::newRow("captured") << QStringLiteral("captured");
        QTest::newRow("classic") << QStringLiteral("classic");
    }
    void initTestCase();
    // Runs before each test and each of its data rows. sim(), good(), styled() and secondStyle()
    // all read m_style, so it has to be set before any of them is used.
    void init()
    {
        QFETCH_GLOBAL(QString, style);
        m_style = style;
    }
    void cleanupTestCase();

    void logon_data();
    void logon();
    void logonToClosedPort();
    void logonToInactiveService();
    void logonWithTlsToPlainServer();
    void logonTimesOut();

    void stfcConnectionEchoesChinese();
    void stfcStructureRoundTrip();
    void readTableDataLines();
    void readTableExceptions_data();
    void readTableExceptions();
    void readRefusedForTable();
    void unknownFunction();
    void structureWithInclude();
    void twoStructuresOfOneType();
    void largeTable();
    void callAfterLogoff();
    void foreignConnection();

    void injectedFaults_data();
    void injectedFaults();
    void callTimesOut();

    void roundTrips();

private:
    // The simulator answering in the style of the current global row.
    const SapSimProcess &sim() const { return m_style == u"classic" ? m_classic : m_captured; }
    // Fills in only the address; client, user and password come from the defaults in Logon.
    Logon good() const { return Logon { sim().url() }; }
    // Options for a simulator of the test's own, in the row's answer style.
    QStringList styled(QStringList options = {}) const
    {
        // Works on the by-value copy and puts the style last: { "--fault", "inactive" } becomes
        // --fault inactive --style classic in the second row.
        return options << QStringLiteral("--style") << m_style;
    }
    // For tests of the transport alone, which one style covers.
    bool secondStyle() const { return m_style == u"classic"; }

    SapSimProcess m_captured;
    SapSimProcess m_classic;
    // Empty until init() has run, so initTestCase names the styles itself.
    QString m_style;
};

// Both are started here because this slot runs once and not once for each style.
void TestSoapEndToEnd::initTestCase()
{
    QVERIFY2(m_captured.start({ QStringLiteral("--style"), QStringLiteral("captured") }),
        qPrintable(m_captured.standardError()));
    QVERIFY2(m_classic.start({ QStringLiteral("--style"), QStringLiteral("classic") }),
        qPrintable(m_classic.standardError()));
}

void TestSoapEndToEnd::cleanupTestCase()
{
    m_captured.stop();
    m_classic.stop();
}

// ---- logon ------------------------------------------------------------------

void TestSoapEndToEnd::logon_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("expected");

    // Each of the other rows changes one value and keeps the rest right, so a refusal can come
    // only from that value.
    QTest::newRow("right values") << SapSimProcess::client() << SapSimProcess::user()
                                  << SapSimProcess::password() << true;
    QTest::newRow("wrong password") << SapSimProcess::client() << SapSimProcess::user() << "wrong" << false;
    QTest::newRow("empty password") << SapSimProcess::client() << SapSimProcess::user() << "" << false;
    QTest::newRow("unknown user") << SapSimProcess::client() << "NOBODY" << SapSimProcess::password()
                                  << false;
    QTest::newRow("unknown client") << "999" << SapSimProcess::user() << SapSimProcess::password() << false;
}

void TestSoapEndToEnd::logon()
{
    QFETCH(QString, client);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, expected);
    // Starts from the right values for the sake of the address, then replaces the three that the
    // row supplies.
    Logon values = good();
    values.client = client;
    values.user = user;
    values.password = password;
    const Session session(values);
    // A refused logon is reported as false, not as an exception. SapError comes only when the
    // connection is used all the same.
    QCOMPARE(session.loggedOn, expected);
    // Only a logged-on connection can add a function.
    if (!expected)
        QVERIFY_THROWS_EXCEPTION(sap::SapError, session.functions()->add(u"STFC_CONNECTION"));
}

void TestSoapEndToEnd::logonToClosedPort()
{
    if (secondStyle())
        QSKIP("the transport alone: one answer style covers it");
    // Started and stopped at once to get a port that was free a moment ago and has no listener
    // now; a fixed number might belong to some other program.
    SapSimProcess closed;
    QVERIFY(closed.start(styled()));
    // Taken while the process still runs, since the address belongs to a started simulator.
    const QString url = closed.url();
    closed.stop();
    const Session session(Logon { url });
    QVERIFY(!session.loggedOn);
}

void TestSoapEndToEnd::logonToInactiveService()
{
    SapSimProcess inactive;
    QVERIFY(inactive.start(styled({ QStringLiteral("--fault"), QStringLiteral("inactive") })));
    const Session session(Logon { inactive.url() });
    QVERIFY(!session.loggedOn);
    // The HTTP status has to reach lastFailure(): loggedOn alone could not tell a service that is
    // switched off from a wrong password.
    QVERIFY(Q(session.connection->lastFailure()).contains(u"(HTTP 404)"));

    // A logon that works says nothing.
    const Session good(this->good());
    QVERIFY(good.loggedOn);
    QVERIFY(good.connection->lastFailure().empty());
}

void TestSoapEndToEnd::logonWithTlsToPlainServer()
{
    if (secondStyle())
        QSKIP("the transport alone: one answer style covers it");
    // HTTPS is never quietly given up for plain HTTP.
    const Session session(Logon { QStringLiteral("https://127.0.0.1:%1").arg(sim().port()) });
    // The port is that of a running simulator which accepts these same values over plain HTTP, so
    // a logon that succeeded here would mean the encryption had been dropped.
    QVERIFY(!session.loggedOn);
}

void TestSoapEndToEnd::logonTimesOut()
{
    if (secondStyle())
        QSKIP("the transport alone: one answer style covers it");
    SapSimProcess slow;
    QVERIFY(slow.start(styled({ QStringLiteral("--delay-ms"), QStringLiteral("5000") })));
    const TimeoutsGuard guard;
    sap::soap::SetTimeouts({ 2000ms, 1s });
    const Session session(Logon { slow.url() });
    QVERIFY(!session.loggedOn);
    const QString why = Q(session.connection->lastFailure());
    QVERIFY2(why.contains(u"1 秒内什么也没有收到") && why.contains(u"可能仍在系统上运行"), qPrintable(why));
}

// ---- calls --------------------------------------------------------------------

void TestSoapEndToEnd::stfcConnectionEchoesChinese()
{
    const Session session(good());
    QVERIFY(session.loggedOn);
    auto functions = session.functions();
    auto &function = functions->add(u"STFC_CONNECTION");
    // Joins characters outside Latin-1 with those that XML has to escape. A wrong encoding, or an
    // escape left out or done twice, would change the echo.
    const QString text = QStringLiteral("你好, SAP & <世界> \"quoted\"");
    // Export and import are seen from the caller: setExport() fills what the module takes in, and
    // import() reads what it gives back.
    function.setExport(u"REQUTEXT", sap::Value(T(text)));
    QVERIFY(function.call());
    QCOMPARE(Q(function.import(u"ECHOTEXT")), text);
    QVERIFY(Q(function.import(u"RESPTEXT")).startsWith(u"SAP"));
    // The user's name in the answer shows that the call ran under the user given at logon.
    QVERIFY(Q(function.import(u"RESPTEXT")).contains(SapSimProcess::user()));
}

void TestSoapEndToEnd::stfcStructureRoundTrip()
{
    const Session session(good());
    QVERIFY(session.loggedOn);
    auto functions = session.functions();
    auto &function = functions->add(u"STFC_STRUCTURE");

    // RFCTEST: RFCFLOAT, RFCCHAR1, RFCINT2, RFCINT1, RFCCHAR4, RFCINT4, RFCHEX3,
    // RFCCHAR2, RFCTIME, RFCDATE, RFCDATA1, RFCDATA2, as the workbench shows them.
    const QStringList values { "314", "A", "-7", "200", "ABCD", "123456", "0A0B0C", "ZZ", "201501",
        "20020204", "中文数据", "second" };
    auto &imports = function.exportStructure(u"IMPORTSTRUCT");
    // Fields are numbered from 1 and the list from 0, hence n - 1.
    for (int n = 1; n <= values.size(); ++n)
        imports.setValue(n, sap::Value(T(values[n - 1])));

    auto &table = function.table(u"RFCTABLE");
    // A row has to be added before its cells can be set. Rows and columns count from 1, so columns
    // 1, 7, 10 and 11 below are RFCFLOAT, RFCHEX3, RFCDATE and RFCDATA1.
    table.addRow();
    table.setCell(1, 1, sap::Value(u"2.5"));
    table.setCell(1, 10, sap::Value(u"19991231"));
    table.addRow();
    table.setCell(2, 11, sap::Value(u"row two"));
    table.setCell(2, 7, sap::Value(u"FFEE01"));

    // The table goes both ways: the object that held the rows to be sent holds the module's rows
    // after the call, so its contents are read only from here on.
    QVERIFY(function.call());
    auto &echo = function.importStructure(u"ECHOSTRUCT");
    // Each field has to come back in the form in which it was entered: 314 for the float, without
    // decimals or exponent, and -7 with the sign in front.
    for (int n = 1; n <= values.size(); ++n)
        QCOMPARE(Q(echo.value(n)), values[n - 1]);
    QVERIFY(Q(function.import(u"RESPTEXT")).startsWith(u"SAP"));

    // The rows sent, in order, and one appended by the module.
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(Q(table.value(1, 1)), u"2.5");
    QCOMPARE(Q(table.value(1, 10)), u"19991231");
    QCOMPARE(Q(table.value(2, 11)), u"row two");
    QCOMPARE(Q(table.value(2, 7)), u"FFEE01");
    // Column 2 was never set in this row, and it comes back as null, not as some text.
    QVERIFY(table.value(2, 2).isNull());
    // The appended row is made from IMPORTSTRUCT. The numbers go up by one: 314 to 315, -7 to -6,
    // 200 to 201 and 123456 to 123457. The short text and hex fields get fixed values, and the
    // last two fields are copied.
    QCOMPARE(Q(table.value(3, 1)), u"315");
    QCOMPARE(Q(table.value(3, 2)), u"X");
    QCOMPARE(Q(table.value(3, 3)), u"-6");
    QCOMPARE(Q(table.value(3, 4)), u"201");
    QCOMPARE(Q(table.value(3, 6)), u"123457");
    QCOMPARE(Q(table.value(3, 7)), u"F1F2F3");
    QCOMPARE(Q(table.value(3, 8)), u"YZ");
    // Time and date are checked for length only, six for HHMMSS and eight for YYYYMMDD, so the
    // test does not depend on the values the module puts there.
    QCOMPARE(Q(table.value(3, 9)).size(), 6);
    QCOMPARE(Q(table.value(3, 10)).size(), 8);
    QCOMPARE(Q(table.value(3, 11)), u"中文数据");
    QCOMPARE(Q(table.value(3, 12)), u"second");
}

void TestSoapEndToEnd::readTableDataLines()
{
    const Session session(good());
    QVERIFY(session.loggedOn);
    auto functions = session.functions();
    auto &function = functions->add(u"RFC_READ_TABLE");
    function.setExport(u"QUERY_TABLE", sap::Value(u"T000"));
    // As many rows as the condition below names clients, so the limit cuts nothing off that the
    // test expects.
    function.setExport(u"ROWCOUNT", sap::Value(2));
    auto &options = function.table(u"OPTIONS");
    options.addRow();
    options.setCell(1, 1, sap::Value(u"MANDT = '000' OR MANDT = '001'"));
    // The order of the rows here sets the order in the answer: MANDT first, then MTEXT right
    // behind it.
    auto &fields = function.table(u"FIELDS");
    fields.addRow();
    fields.setCell(1, 1, sap::Value(u"MANDT"));
    fields.addRow();
    fields.setCell(2, 1, sap::Value(u"MTEXT"));
    QVERIFY(function.call());

    auto &data = function.table(u"DATA");
    QCOMPARE(data.rowCount(), 2);
    QStringList clients;
    for (int r = 1; r <= data.rowCount(); ++r) {
        const QString line = Q(data.value(r, 1));
        // A row of DATA is one piece of text: the first three characters are MANDT, the rest is
        // MTEXT. That makes 3 + 25 = 28 at most, and fewer when trailing blanks are missing.
        clients.append(line.left(3));
        // MTEXT stands at position 4, 25 characters wide, without separator.
        QVERIFY2(!line.mid(3).trimmed().isEmpty() && line.size() <= 28, qPrintable(line));
    }
    // The selection asks for no order, so the rows are sorted before they are compared.
    clients.sort();
    QCOMPARE(clients, (QStringList { "000", "001" }));
    // The layout comes back in FIELDS.
    QCOMPARE(fields.rowCount(), 2);
    QCOMPARE(Q(fields.value(2, 1)), u"MTEXT");
    // The offset counts from zero: MTEXT starts after the three characters of MANDT, so 3, written
    // as six digits. The length 25 has the same form.
    QCOMPARE(Q(fields.value(2, 2)), u"000003");
    QCOMPARE(Q(fields.value(2, 3)), u"000025");
}

void TestSoapEndToEnd::readTableExceptions_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("exception");

    // An empty field or condition adds no row to FIELDS or OPTIONS, so each case has exactly one
    // thing wrong.
    QTest::newRow("unknown table") << "ZZ_NO_TABLE"
                                   << ""
                                   << ""
                                   << "TABLE_NOT_AVAILABLE";
    QTest::newRow("unknown field") << "T000"
                                   << "NO_FIELD"
                                   << ""
                                   << "FIELD_NOT_VALID";
    // The table is a good one; the condition fails because === is no comparison operator in it.
    QTest::newRow("bad condition") << "T000"
                                   << ""
                                   << "MANDT === '000'"
                                   << "OPTION_NOT_VALID";
}

void TestSoapEndToEnd::readTableExceptions()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, condition);
    QFETCH(QString, exception);
    const Session session(good());
    QVERIFY(session.loggedOn);
    auto functions = session.functions();
    auto &function = functions->add(u"RFC_READ_TABLE");
    function.setExport(u"QUERY_TABLE", sap::Value(T(table)));
    if (!field.isEmpty()) {
        function.table(u"FIELDS").addRow();
        function.table(u"FIELDS").setCell(1, 1, sap::Value(T(field)));
    }
    if (!condition.isEmpty()) {
        function.table(u"OPTIONS").addRow();
        function.table(u"OPTIONS").setCell(1, 1, sap::Value(T(condition)));
    }
    QVERIFY(!function.call());
    // call() only says that it failed; the name of the exception is known to SoapFunction, hence
    // the cast. A cast to a reference throws std::bad_cast if the object is of another class.
    QCOMPARE(dynamic_cast<sap::soap::SoapFunction &>(function).exceptionName(), exception);
    QCOMPARE(function.table(u"DATA").rowCount(), 0);
}

void TestSoapEndToEnd::readRefusedForTable()
{
    SapSimProcess denying;
    QVERIFY(denying.start(styled({ QStringLiteral("--deny-table"), QStringLiteral("T001") })));
    // The refusal is tied to the table T001, so logon and add() are expected to work and only the
    // read fails.
    const Session session(Logon { denying.url() });
    QVERIFY(session.loggedOn);
    auto functions = session.functions();
    auto &function = functions->add(u"RFC_READ_TABLE");
    function.setExport(u"QUERY_TABLE", sap::Value(u"T001"));
    QVERIFY(!function.call());
    // A missing authorization arrives like the module's other exceptions: false from call(), with
    // a name to go by.
    QCOMPARE(dynamic_cast<sap::soap::SoapFunction &>(function).exceptionName(), u"NOT_AUTHORIZED");
    // Another table still reads.
    auto &other = functions->add(u"RFC_READ_TABLE");
    other.setExport(u"QUERY_TABLE", sap::Value(u"T000"));
    QVERIFY(other.call());
    QVERIFY(other.table(u"DATA").rowCount() > 0);
}

void TestSoapEndToEnd::unknownFunction()
{
    const Session session(good());
    QVERIFY(session.loggedOn);
    auto functions = session.functions();
    // add() reads the interface from the system, so an unknown name fails here, before there is a
    // function to call.
    QVERIFY_THROWS_EXCEPTION(sap::SapError, functions->add(u"Z_KOV_DOES_NOT_EXIST"));
    // The control stays usable.
    QVERIFY(functions->add(u"RFC_PING").call());
}

void TestSoapEndToEnd::structureWithInclude()
{
    const Session session(good());
    QVERIFY(session.loggedOn);
    auto functions = session.functions();
    auto &function = functions->add(u"Z_KOV_INCLUDE");
    // The field list with its types comes from the interface that SoapFunction has read, and the
    // general function type is cast to reach it. The test can so follow the structure without
    // fixed positions.
    auto &soap = dynamic_cast<sap::soap::SoapFunction &>(function);
    const auto &parameters = soap.info().parameters;
    const int index = soap.info().find(QStringLiteral("IS_ADDRESS"));
    // find() gives a negative index for an unknown name, which must not be used to index the
    // parameters below.
    QVERIFY(index >= 0);
    const int fieldCount = int(parameters[index].structure->fields.size());
    QVERIFY(fieldCount > 1);
    // Every field, the included ones too, at its own position.
    auto &in = function.exportStructure(u"IS_ADDRESS");
    // The text carries the position, so a field shifted by the include would show up as V4 where
    // V3 is expected. Fields of other types are skipped but still counted, since V3 would not suit
    // a number or a date.
    for (int n = 1; n <= fieldCount; ++n) {
        if (parameters[index].structure->fields[n - 1].exid == u'C')
            in.setValue(n, sap::Value(T(QStringLiteral("V%1").arg(n))));
    }
    QVERIFY(function.call());
    auto &out = function.importStructure(u"ES_ADDRESS");
    for (int n = 1; n <= fieldCount; ++n) {
        if (parameters[index].structure->fields[n - 1].exid == u'C')
            QCOMPARE(Q(out.value(n)), QStringLiteral("V%1").arg(n));
    }
    // One past the last position throws; it does not quietly give a null value.
    QVERIFY_THROWS_EXCEPTION(sap::SapError, out.value(fieldCount + 1));
}

void TestSoapEndToEnd::twoStructuresOfOneType()
{
    const Session session(good());
    QVERIFY(session.loggedOn);
    auto functions = session.functions();
    // The metadata is kept for the whole process, so without this the count would depend on which
    // tests ran before.
    sap::soap::ForgetMetadata();
    // Taken after the logon, whose own request therefore stays out of the difference.
    const std::uint64_t before = sap::soap::RequestCount();
    auto &function = functions->add(u"Z_KOV_TWO_STRUCTS");
    // The interface and the one line type ZKOV_PAIR, read once for all four parameters.
    QCOMPARE(sap::soap::RequestCount() - before, std::uint64_t(2));

    // Both structures share one type description but need storage of their own. Different texts in
    // the two would reveal one overwriting the other.
    function.exportStructure(u"IS_FIRST").setValue(1, sap::Value(u"K1"));
    function.exportStructure(u"IS_FIRST").setValue(2, sap::Value(u"first text"));
    function.exportStructure(u"IS_SECOND").setValue(1, sap::Value(u"K2"));
    function.exportStructure(u"IS_SECOND").setValue(2, sap::Value(u"second text"));
    auto &in = function.table(u"IT_IN");
    for (int r = 1; r <= 3; ++r) {
        in.addRow();
        in.setCell(r, 1, sap::Value(T(QStringLiteral("R%1").arg(r))));
    }
    QVERIFY(function.call());
    auto &result = function.importStructure(u"ES_RESULT");
    // The result is crossed: the key comes from IS_SECOND and the text from IS_FIRST, so swapped
    // or merged parameters cannot pass.
    QCOMPARE(Q(result.value(1)), u"K2");
    QCOMPARE(Q(result.value(2)), u"first text");
    QCOMPARE(Q(function.import(u"EV_COUNT")), u"3");
    auto &out = function.table(u"ET_OUT");
    QCOMPARE(out.rowCount(), 3);
    // The rows come back in reverse, R3 first and R1 last, which shows that ET_OUT is the module's
    // answer and not IT_IN handed back.
    QCOMPARE(Q(out.value(1, 1)), u"R3");
    QCOMPARE(Q(out.value(3, 1)), u"R1");
    QVERIFY(out.value(1, 2).isNull());
}

void TestSoapEndToEnd::largeTable()
{
    const Session session(good());
    QVERIFY(session.loggedOn);
    auto functions = session.functions();
    auto &function = functions->add(u"Z_KOV_BIG_TABLE");
    function.setExport(u"IV_ROWS", sap::Value(5000));
    QVERIFY(function.call());
    auto &rows = function.table(u"ET_ROWS");
    QCOMPARE(rows.rowCount(), 5000);
    QVERIFY(!rows.value(1, 1).isNull());
    QVERIFY(!rows.value(5000, 1).isNull());
    // The first and last rows have to differ, so one row repeated 5000 times would not pass.
    QVERIFY(rows.value(1, 1) != rows.value(5000, 1));
}

void TestSoapEndToEnd::callAfterLogoff()
{
    // Not const like the sessions elsewhere, because the test changes loggedOn itself.
    Session session(good());
    QVERIFY(session.loggedOn);
    auto functions = session.functions();
    auto &function = functions->add(u"STFC_CONNECTION");
    session.connection->logoff();
    // Keeps the destructor from logging off a second time.
    session.loggedOn = false;
    // A function added while logged on does not keep the session alive: the state of the
    // connection counts when the call is made.
    QVERIFY_THROWS_EXCEPTION(sap::SapError, function.call());
    QVERIFY_THROWS_EXCEPTION(sap::SapError, functions->add(u"STFC_CONNECTION"));
}

void TestSoapEndToEnd::foreignConnection()
{
    // Implements the whole of sap::Connection but does not come from the SOAP factory. The control
    // accepts only connections of its own kind and has to say so in setConnection(), not at some
    // later call.
    class OtherConnection final : public sap::Connection
    {
    public:
        void setSystem(const sap::Text &) override { }
        void setClient(const sap::Text &) override { }
        void setApplicationServer(const sap::Text &) override { }
        void setSystemNumber(std::int32_t) override { }
        void setUser(const sap::Text &) override { }
        void setPassword(const sap::Text &) override { }
        bool logon(std::intptr_t, bool) override { return true; }
        void logoff() override { }
    };
    auto functions = sap::soap::CreateSoapFactory()->createFunctionsControl();
    QVERIFY_THROWS_EXCEPTION(sap::SapError, functions->setConnection(std::make_shared<OtherConnection>()));
}

// ---- misbehaving server ------------------------------------------------------------

void TestSoapEndToEnd::injectedFaults_data()
{
    QTest::addColumn<QString>("fault");
    // True where call() has to throw SapError, false where it has to return false, as it does for
    // an ABAP exception.
    QTest::addColumn<bool>("throws");

    QTest::newRow("connection dropped mid-answer") << "drop" << true;
    QTest::newRow("connection closed without answer") << "hangup" << true;
    QTest::newRow("malformed XML") << "malformed" << true;
    QTest::newRow("truncated answer") << "truncated" << true;
    // An HTTP error by itself does not decide the outcome: http500 and forbidden make call()
    // return false, while inactive, which a logon reports as HTTP 404, makes it throw.
    QTest::newRow("HTTP 500") << "http500" << false;
    QTest::newRow("service made inactive") << "inactive" << true;
    QTest::newRow("access refused") << "forbidden" << false;
    QTest::newRow("logon page") << "logonpage" << true;
    QTest::newRow("fault with a plain-text detail") << "plaintext-detail" << false;
}

void TestSoapEndToEnd::injectedFaults()
{
    QFETCH(QString, fault);
    QFETCH(bool, throws);
    SapSimProcess faulty;
    // --fault-on limits the fault to this one module, so the logon, the reading of the interface
    // and the RFC_PING at the end get normal answers.
    QVERIFY(faulty.start(styled({ QStringLiteral("--fault"), fault, QStringLiteral("--fault-on"),
        QStringLiteral("STFC_CONNECTION") })));
    const Session session(Logon { faulty.url() });
    QVERIFY(session.loggedOn);
    auto functions = session.functions();
    auto &function = functions->add(u"STFC_CONNECTION");
    function.setExport(u"REQUTEXT", sap::Value(u"hello"));
    if (throws) {
        try {
            function.call();
            QFAIL("the call did not fail");
        } catch (const sap::SapError &error) {
            // The text of an error may end up in a log or on the screen, so the password must not
            // be part of it.
            QVERIFY(!QString::fromUtf8(error.what()).contains(SapSimProcess::password()));
        }
    } else {
        QVERIFY(!function.call());
    }
    // Holds for both kinds of failure: no value from a broken or partly read answer is left in the
    // function.
    QVERIFY(function.import(u"ECHOTEXT").isNull());

    // The next call on another module of the same connection works.
    QVERIFY(functions->add(u"RFC_PING").call());
}

void TestSoapEndToEnd::callTimesOut()
{
    if (secondStyle())
        QSKIP("the transport alone: one answer style covers it");
    SapSimProcess slow;
    // Every answer comes late; the logon and the interface read wait for theirs.
    QVERIFY(slow.start(styled({ QStringLiteral("--delay-ms"), QStringLiteral("2000") })));
    const TimeoutsGuard guard;
    const Session session(Logon { slow.url() });
    QVERIFY(session.loggedOn);
    auto functions = session.functions();
    auto &function = functions->add(u"STFC_CONNECTION");
    sap::soap::SetTimeouts({ 2000ms, 1s });
    try {
        function.call();
        QFAIL("the silent call was not given up");
    } catch (const sap::SapError &error) {
        // Said so, for the log: the call may go on over there.
        QVERIFY2(QString::fromUtf8(error.what()).contains(u"它可能仍在系统上运行"), error.what());
    }
    // With time enough, the same function object calls fine.
    sap::soap::SetTimeouts(guard.saved);
    function.setExport(u"REQUTEXT", sap::Value(u"late"));
    QVERIFY(function.call());
    QCOMPARE(Q(function.import(u"ECHOTEXT")), u"late");
}

// ---- round trips ------------------------------------------------------------------

void TestSoapEndToEnd::roundTrips()
{
    // One dictionary read as the workbench makes it: logon, add, call, logoff,
    // counted as the program's factory counts them.
    const auto read = [this] {
        const std::uint64_t before = sap::Transport().requestCount();
        const Session session(good());
        if (!session.loggedOn)
            return std::uint64_t(0);
        auto functions = session.functions();
        auto &function = functions->add(u"RFC_READ_TABLE");
        function.setExport(u"QUERY_TABLE", sap::Value(u"TFTIT"));
        function.table(u"OPTIONS").addRow();
        function.table(u"OPTIONS").setCell(1, 1, sap::Value(u"FUNCNAME = 'RFC_PING'"));
        function.table(u"FIELDS").addRow();
        function.table(u"FIELDS").setCell(1, 1, sap::Value(u"STEXT"));
        if (!function.call() || function.table(u"DATA").rowCount() == 0)
            return std::uint64_t(0);
        return sap::Transport().requestCount() - before;
    };

    sap::soap::CreateSoapFactory()->forgetMetadata();
    // Cold: RFC_PING, the interface, its three line structures, the read itself.
    QCOMPARE(read(), std::uint64_t(6));
    // Warm: RFC_PING and the read.
    QCOMPARE(read(), std::uint64_t(2));
    QCOMPARE(read(), std::uint64_t(2));
    sap::soap::ForgetMetadata();
    QCOMPARE(read(), std::uint64_t(6));

    // A request that found nobody to answer it counts all the same.
    SapSimProcess closed;
    QVERIFY(closed.start(styled()));
    const QString url = closed.url();
    closed.stop();
    const std::uint64_t before = sap::Transport().requestCount();
    QVERIFY(!Session(Logon { url }).loggedOn);
    QCOMPARE(sap::Transport().requestCount() - before, std::uint64_t(1));
}

// A QCoreApplication is enough, as nothing here needs a display.
KOVALIN_TEST_MAIN(TestSoapEndToEnd, QCoreApplication)
#include "tst_sap_soap_e2e.moc"
