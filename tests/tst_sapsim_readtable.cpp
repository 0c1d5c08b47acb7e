// SPDX-License-Identifier: MIT
// RFC_READ_TABLE's logic: the layout of DATA lines field by field, FIELDS,
// ROWSKIPS/ROWCOUNT, client handling, data files and the exceptions.
#include <QTemporaryDir>
#include <QTest>

#include "sapsim/Database.h"
#include "sapsim/Dictionary.h"
#include "sapsim/ReadTable.h"
#include "support/TestMain.h"

using sapsim::ReadTableRequest;
using sapsim::ReadTableResult;

// Calls sapsim::readTable directly, without a server, and compares the returned field layout and
// text lines character by character. One database for client 001 is built once and shared by the
// tests; those that need another client or a data file build their own. Most calls go through
// read(), which lifts the denial of T001 held in the shared context, while exceptions() passes
// that context unchanged to see the denial take effect.
class TestSapsimReadTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void clientsWithoutDelimiter();
    void clientsWithDelimiter();
    void allFieldsInDictionaryOrder();
    void skipsAndCounts_data();
    void skipsAndCounts();
    void optionLinesAreJoined();
    void noDataGivesLayoutOnly();
    void numbersRightAligned();
    void bufferLimit_data();
    void bufferLimit();
    void exceptions_data();
    void exceptions();
    void companyCodesOfTheLogonClient();
    void dataFileRows();
    void dataFileErrors_data();
    void dataFileErrors();

private:
    // Without a database the shared one is read.
    ReadTableResult read(const ReadTableRequest &request, const sapsim::Database *database = nullptr) const;

    // Declared before the database that is built from it; members are destroyed in reverse order,
    // so the database goes first.
    sapsim::Dictionary m_dictionary;
    std::unique_ptr<sapsim::Database> m_database;
    sapsim::CallContext m_context;
};

// Qt Test runs this once before the first test, so the tests must leave these members as they find
// them.
void TestSapsimReadTable::initTestCase()
{
    m_database = std::make_unique<sapsim::Database>(m_dictionary, QStringLiteral("001"));
    m_context.client = QStringLiteral("001");
    m_context.user = QStringLiteral("DEVELOPER");
    // Only the "denied" row of exceptions() relies on this entry.
    m_context.deniedTables = QStringList { QStringLiteral("T001") };
}

ReadTableResult TestSapsimReadTable::read(
    const ReadTableRequest &request, const sapsim::Database *database) const
{
    // Works on a copy, so that the denial stays in place for exceptions().
    sapsim::CallContext context = m_context;
    context.deniedTables.clear();
    return sapsim::readTable(database ? *database : *m_database, request, context);
}

void TestSapsimReadTable::clientsWithoutDelimiter()
{
    ReadTableRequest request;
    request.table = QStringLiteral("T000");
    request.rowCount = 2;
    request.fields = QStringList { QStringLiteral("MANDT"), QStringLiteral("MTEXT") };
    const ReadTableResult result = read(request);

    QCOMPARE(result.fields.size(), 2);
    QCOMPARE(result.fields[0].name, QStringLiteral("MANDT"));
    QCOMPARE(result.fields[0].offset, 0);
    QCOMPARE(result.fields[0].length, 3);
    QCOMPARE(result.fields[0].type, QChar(u'C'));
    QCOMPARE(result.fields[0].text, QStringLiteral("Client"));
    QCOMPARE(result.fields[1].name, QStringLiteral("MTEXT"));
    // Without a delimiter fields touch: MTEXT starts right after the 3 characters of MANDT.
    QCOMPARE(result.fields[1].offset, 3);
    QCOMPARE(result.fields[1].length, 25);
    QCOMPARE(result.fields[1].type, QChar(u'C'));
    QCOMPARE(result.fields[1].text, QStringLiteral("Client name"));

    QCOMPARE(result.lines.size(), 2);
    // Values are padded to the full field length: 14 characters of text and 11 blanks fill the 25
    // of MTEXT, which makes a line of 28.
    QCOMPARE(result.lines[0], QStringLiteral("000SAP AG Konzern           "));
    QCOMPARE(result.lines[1], QStringLiteral("001SAP AG Konzern           "));
}

void TestSapsimReadTable::clientsWithDelimiter()
{
    ReadTableRequest request;
    request.table = QStringLiteral("T000");
    request.delimiter = QStringLiteral("|");
    request.fields
        = QStringList { QStringLiteral("MANDT"), QStringLiteral("MTEXT"), QStringLiteral("CCCATEGORY") };
    const ReadTableResult result = read(request);

    QCOMPARE(result.fields[0].offset, 0);
    // Each delimiter takes one character and shifts the later offsets. MANDT fills 0 to 2 and the
    // bar 3, so MTEXT starts at 4; its 25 characters and the next bar put CCCATEGORY at 4 + 25 + 1
    // = 30.
    QCOMPARE(result.fields[1].offset, 4);
    QCOMPARE(result.fields[2].offset, 30);
    QCOMPARE(result.fields[2].length, 1);
    QCOMPARE(result.fields[2].text, QStringLiteral("Client control: Role of client"));
    // No delimiter follows the last field.
    QCOMPARE(result.lines.value(0), QStringLiteral("000|SAP AG Konzern           |S"));
    QCOMPARE(result.lines.value(1), QStringLiteral("001|SAP AG Konzern           |C"));
}

void TestSapsimReadTable::allFieldsInDictionaryOrder()
{
    ReadTableRequest request;
    request.table = QStringLiteral("T000");
    // No fields are named, which asks for all of them. The condition keeps a single row, so one
    // line can be measured.
    request.options = QStringList { QStringLiteral("MANDT = '000'") };
    const ReadTableResult result = read(request);

    const sapsim::Structure *t000 = m_dictionary.structure(u"T000");
    QCOMPARE(result.fields.size(), t000->fields.size());
    // Sums the lengths of the fields passed so far, which is where the next one must start. After
    // the loop it holds the full row width, which the line must match.
    int offset = 0;
    for (qsizetype i = 0; i < t000->fields.size(); ++i) {
        QCOMPARE(result.fields[i].name, t000->fields[i].name);
        QCOMPARE(result.fields[i].offset, offset);
        offset += t000->fields[i].type.leng;
    }
    QCOMPARE(result.lines.size(), 1);
    QCOMPARE(result.lines[0].size(), offset);
    QVERIFY(result.lines[0].startsWith(QStringLiteral("000SAP AG Konzern           Walldorf")));
    // CHANGEDATE DATS 8 as YYYYMMDD in its slot
    const auto changed = std::find_if(
        result.fields.cbegin(), result.fields.cend(), [](const auto &f) { return f.name == u"CHANGEDATE"; });
    QCOMPARE(result.lines[0].mid(changed->offset, changed->length), QStringLiteral("20160101"));
    QCOMPARE(changed->type, QChar(u'D'));
}

void TestSapsimReadTable::skipsAndCounts_data()
{
    QTest::addColumn<int>("skips");
    // A count of 0 means no limit, not zero rows.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("codes");

    QTest::newRow("all") << 0 << 0 << "0001,0005,0006,0007,0008,0MB1";
    QTest::newRow("count 2") << 0 << 2 << "0001,0005";
    QTest::newRow("skip 2") << 2 << 0 << "0006,0007,0008,0MB1";
    // Skipping comes before counting: 0001 is dropped, then two of the remaining rows are taken.
    QTest::newRow("skip 1 count 2") << 1 << 2 << "0005,0006";
    // Skipping more rows than there are gives an empty result, not an exception.
    QTest::newRow("skip past the end") << 10 << 0 << "";
    // Four of the six rows are skipped, so a count of 100 still yields just the last two.
    QTest::newRow("count past the end") << 4 << 100 << "0008,0MB1";
}

void TestSapsimReadTable::skipsAndCounts()
{
    QFETCH(int, skips);
    QFETCH(int, count);
    QFETCH(QString, codes);
    ReadTableRequest request;
    request.table = QStringLiteral("T001");
    request.rowSkips = skips;
    request.rowCount = count;
    request.fields = QStringList { QStringLiteral("BUKRS") };
    // With one field and no delimiter each line is the bare company code, so the joined lines
    // compare directly with the expected list. No lines join to an empty string.
    QCOMPARE(read(request).lines.join(u','), codes);
}

void TestSapsimReadTable::optionLinesAreJoined()
{
    ReadTableRequest request;
    request.table = QStringLiteral("T001");
    request.fields = QStringList { QStringLiteral("BUKRS"), QStringLiteral("BUTXT") };
    // Neither of the first two lines is a complete condition, and LIKE is even parted from its
    // pattern, so this works only if the lines are parsed as one text.
    request.options = QStringList { QStringLiteral("LAND1 = 'US' AND"), QStringLiteral("BUTXT LIKE"),
        QStringLiteral("'%8'") };
    const ReadTableResult result = read(request);
    // The name is 20 characters long and padded with 5 blanks in the line, yet '%8' matches it, so
    // the padding does not take part in the comparison.
    QCOMPARE(result.lines, QStringList { QStringLiteral("0008IDES US INC New GL 8     ") });
}

void TestSapsimReadTable::noDataGivesLayoutOnly()
{
    ReadTableRequest request;
    request.table = QStringLiteral("T001");
    request.noData = true;
    // This text could not be parsed as a condition. Nothing here catches an exception, so the test
    // passes only if the options are left alone when no data is wanted.
    request.options = QStringList { QStringLiteral("this is no condition") };
    request.fields = QStringList { QStringLiteral("BUKRS"), QStringLiteral("WAERS") };
    const ReadTableResult result = read(request);
    QVERIFY(result.lines.isEmpty());
    QCOMPARE(result.fields.size(), 2);
    // The layout is still worked out in full: WAERS follows the 4 characters of BUKRS.
    QCOMPARE(result.fields[1].offset, 4);
    QCOMPARE(result.fields[1].length, 5);
}

void TestSapsimReadTable::numbersRightAligned()
{
    ReadTableRequest request;
    request.table = QStringLiteral("FUPARAREF");
    request.fields = QStringList { QStringLiteral("PARAMETER"), QStringLiteral("PPOSITION") };
    request.options
        = QStringList { QStringLiteral("FUNCNAME = 'STFC_CONNECTION' AND PARAMETER = 'RESPTEXT'") };
    const ReadTableResult result = read(request);
    QCOMPARE(result.fields[1].type, QChar(u's'));
    QCOMPARE(result.fields[1].length, 5);
    // The integer fills its 5 places as three blanks, the digit and one more blank, so the number
    // ends one place before the field does. The text field before it is left-aligned in 30.
    QCOMPARE(
        result.lines, QStringList { QStringLiteral("RESPTEXT").leftJustified(30) + QStringLiteral("   2 ") });
}

void TestSapsimReadTable::bufferLimit_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<bool>("fits");

    // Builds a row of exactly the permitted width: 20 times the 25 characters of BUTXT make 500,
    // and three fields of 4 add 12. A field may be named more than once, and each mention takes
    // its own space.
    QStringList exactly512;
    for (int i = 0; i < 20; ++i)
        exactly512 << QStringLiteral("BUTXT");
    exactly512 << QStringLiteral("KTOPL") << QStringLiteral("BUKRS") << QStringLiteral("KTOPL");
    QTest::newRow("512 characters") << exactly512 << QString() << true;
    QTest::newRow("515 characters") << (exactly512 << QStringLiteral("LAND1")) << QString() << false;
    QTest::newRow("delimiters count") << exactly512 << QStringLiteral(";") << false;
}

void TestSapsimReadTable::bufferLimit()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, delimiter);
    QFETCH(bool, fits);
    ReadTableRequest request;
    request.table = QStringLiteral("T001");
    request.fields = fields;
    request.delimiter = delimiter;
    // One row is enough to measure the line width.
    request.rowCount = 1;
    try {
        const ReadTableResult result = read(request);
        // Reached when no exception came, so a row that should be refused fails here.
        QVERIFY(fits);
        // The accepted row fills the line to the last character, which ties the limit to the
        // constant.
        QCOMPARE(result.lines.value(0).size(), sapsim::ReadTableLineLength);
    } catch (const sapsim::AbapException &exception) {
        QVERIFY(!fits);
        // The name is checked as well, so a refusal for another reason does not pass.
        QCOMPARE(exception.name, QStringLiteral("DATA_BUFFER_EXCEEDED"));
    }
}

// Each row must raise the named exception. An empty field list asks for all fields, and an empty
// condition means that no option line is sent.
void TestSapsimReadTable::exceptions_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("exception");

    const QStringList none;
    QTest::newRow("unknown table") << "ZNOSUCH" << none << ""
                                   << "TABLE_NOT_AVAILABLE";
    QTest::newRow("table name is case-sensitive") << "t000" << none << ""
                                                  << "TABLE_NOT_AVAILABLE";
    // The dictionary knows this name, but as a structure it holds no rows, so the answer differs
    // from that for an unknown table.
    QTest::newRow("structure") << "RFCTEST" << none << ""
                               << "TABLE_WITHOUT_DATA";
    QTest::newRow("generated structure") << "ZKOV_BIG" << none << ""
                                         << "TABLE_WITHOUT_DATA";
    // Works because exceptions() passes the shared context, in which T001 is denied.
    QTest::newRow("denied") << "T001" << none << ""
                            << "NOT_AUTHORIZED";
    // One bad name refuses the whole request, even after a valid field.
    QTest::newRow("unknown field") << "T000" << QStringList { "MANDT", "NOSUCH" } << ""
                                   << "FIELD_NOT_VALID";
    // A list holding one empty name is not an empty list: it names a field that does not exist and
    // does not fall back to all fields.
    QTest::newRow("empty field name") << "T000" << QStringList { "" } << ""
                                      << "FIELD_NOT_VALID";
    QTest::newRow("bad syntax") << "T000" << none << "MANDT = "
                                << "OPTION_NOT_VALID";
    // BUKRS is a field of T001, not of T000. Inside a condition this counts as a bad option, not
    // as a bad field.
    QTest::newRow("unknown field in condition") << "T000" << none << "BUKRS = '0001'"
                                                << "OPTION_NOT_VALID";
    // PPOSITION is an integer, and LIKE is refused on it although the syntax is correct.
    QTest::newRow("like on an integer") << "FUPARAREF" << none << "PPOSITION LIKE '1%'"
                                        << "OPTION_NOT_VALID";
}

void TestSapsimReadTable::exceptions()
{
    QFETCH(QString, table);
    QFETCH(QStringList, fields);
    QFETCH(QString, condition);
    QFETCH(QString, exception);
    ReadTableRequest request;
    request.table = table;
    request.fields = fields;
    // An empty condition adds no line at all, so these rows run with an empty option list.
    if (!condition.isEmpty())
        request.options << condition;
    try {
        // Called directly, because read() would remove the denied table.
        sapsim::readTable(*m_database, request, m_context);
        // Without this line a call that raised nothing would pass.
        QFAIL("no exception raised");
    } catch (const sapsim::AbapException &raised) {
        QCOMPARE(raised.name, exception);
    }
}

void TestSapsimReadTable::companyCodesOfTheLogonClient()
{
    // A database for another client, so that its own client and that of the call can differ.
    sapsim::Database other(m_dictionary, QStringLiteral("800"));
    ReadTableRequest request;
    request.table = QStringLiteral("T001");
    request.fields = QStringList { QStringLiteral("MANDT"), QStringLiteral("BUKRS") };
    sapsim::CallContext context;
    context.client = QStringLiteral("800");
    // Client 800 followed by company code 0001, without a gap.
    QCOMPARE(sapsim::readTable(other, request, context).lines.value(0), QStringLiteral("8000001"));
    context.client = QStringLiteral("001");
    // The same database gives no rows to client 001: T001 is filtered by the client of the call,
    // not by the one the database was built for.
    QVERIFY(sapsim::readTable(other, request, context).lines.isEmpty());

    // T000 is read across clients and lists the configured one
    request.table = QStringLiteral("T000");
    request.fields = QStringList { QStringLiteral("MANDT") };
    // The call still runs as client 001, yet all three clients come back, so the client filter of
    // T001 does not apply here.
    QCOMPARE(sapsim::readTable(other, request, context).lines,
        (QStringList { QStringLiteral("000"), QStringLiteral("001"), QStringLiteral("800") }));
}

void TestSapsimReadTable::dataFileRows()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("rows.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first T001 row names no client and is later found under 001, the client of the database.
    // The second belongs to 002 and must stay hidden.
    file.write(R"({"T001": [{"BUKRS": "1000", "BUTXT": "Data file company", "WAABW": 7},
                            {"MANDT": "002", "BUKRS": "2000"}],
                   "T000": [{"MANDT": "100", "MTEXT": "Test client", "CHANGEDATE": "20240229"}]})");
    // Closing writes out the buffered text before the loader opens the file by name.
    file.close();
    sapsim::Database database(m_dictionary, QStringLiteral("001"));
    QString error;
    QVERIFY2(database.loadDataFile(file.fileName(), &error), qPrintable(error));

    ReadTableRequest request;
    request.table = QStringLiteral("T001");
    request.fields
        = QStringList { QStringLiteral("BUKRS"), QStringLiteral("BUTXT"), QStringLiteral("WAABW") };
    // Leaves out the built-in codes, which all start with 0. Company 2000 would satisfy it, so
    // only its client keeps it out of the result.
    request.options = QStringList { QStringLiteral("BUKRS >= '1000'") };
    // The JSON number 7 comes back as 07, filled with a zero to the 2 digits of WAABW, and the
    // name is padded to 25.
    QCOMPARE(
        read(request, &database).lines, QStringList { QStringLiteral("1000Data file company        07") });
    request.table = QStringLiteral("T000");
    request.fields = QStringList { QStringLiteral("MANDT"), QStringLiteral("CHANGEDATE") };
    request.options = QStringList { QStringLiteral("MANDT = '100'") };
    // The file gives the date as YYYYMMDD, and it is returned unchanged; 29 February is valid in
    // 2024.
    QCOMPARE(read(request, &database).lines, QStringList { QStringLiteral("10020240229") });
}

// Each row breaks one rule of the file format, from the JSON syntax down to a single value.
void TestSapsimReadTable::dataFileErrors_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("not JSON") << QByteArray("{\"T001\": [");
    // The table name is checked even when there are no rows to load.
    QTest::newRow("unknown table") << QByteArray(R"({"ZNOSUCH": []})");
    QTest::newRow("structure") << QByteArray(R"({"RFCTEST": [{}]})");
    QTest::newRow("rows not an array") << QByteArray(R"({"T001": {"BUKRS": "1"}})");
    QTest::newRow("unknown field") << QByteArray(R"({"T001": [{"NOSUCH": "1"}]})");
    // A real date, refused for its hyphens: the field takes eight digits.
    QTest::newRow("bad date") << QByteArray(R"({"T000": [{"MANDT": "100", "CHANGEDATE": "2024-02-29"}]})");
    QTest::newRow("numc with letters") << QByteArray(R"({"T001": [{"WAABW": "x"}]})");
}

void TestSapsimReadTable::dataFileErrors()
{
    QFETCH(QByteArray, json);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("rows.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
    file.close();
    // A new database for each row keeps a failed load away from the shared one and from the next
    // row.
    sapsim::Database database(m_dictionary, QStringLiteral("001"));
    QString error;
    QVERIFY(!database.loadDataFile(file.fileName(), &error));
    // A failed load must also say why.
    QVERIFY(!error.isEmpty());
}

KOVALIN_TEST_MAIN(TestSapsimReadTable, QCoreApplication)
#include "tst_sapsim_readtable.moc"
