// SPDX-License-Identifier: MIT
// The modules of the simulated system, called through its SOAP-RFC engine:
// request parsing, answers in the wire format, faults, metadata modules.
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

#include "sapsim/Engine.h"
#include "support/TestMain.h"

namespace {

// The namespaces of the SOAP envelope and of the function elements. call() writes both into its
// requests, and the tests expect the same two on the Fault element and on the Response, Error and
// Exception elements of the answers.
constexpr char Soap[] = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr char Rfc[] = "urn:sap-com:document:sap:rfc:functions";

// A parsed XML element: enough of a tree to check answers by path.
struct Node
{
    // The namespace URI and not the prefix, so checks on the tree do not depend on how an answer
    // spells its prefixes. Spelling is checked on Result::raw.
    QString ns;
    QString name;
    // The characters directly inside this element, joined in reading order with entities already
    // decoded. The text of child elements is not included.
    QString text;
    QList<Node> children;

    // Looks at direct children by local name and returns the first match, or null. The pointer
    // leads into this node's own list, so it is good as long as the node lives unchanged.
    const Node *child(QStringView n) const
    {
        for (const Node &c : children) {
            if (c.name == n)
                return &c;
        }
        return nullptr;
    }
    // "ECHOSTRUCT/RFCINT4"; "<missing>" when the path does not exist.
    QString at(const QString &path) const
    {
        const Node *node = this;
        for (const QString &part : path.split(u'/')) {
            // Once a part is not found, node stays null for the rest of the path, so a gap at any
            // depth ends in the same result.
            node = node ? node->child(part) : nullptr;
        }
        // The marker keeps an absent element apart from an empty one. A comparison with QString()
        // therefore also proves that the element was sent.
        return node ? node->text : QStringLiteral("<missing>");
    }
    QList<Node> items(QStringView table) const
    {
        const Node *t = child(table);
        // Returns copies of the children, whatever their names. A table that is absent and one
        // that is empty both give an empty list, so a test that has to tell them apart asks
        // child() for null.
        return t ? t->children : QList<Node> {};
    }
};

// The reader has to stand on a start element, and it is left on the matching end element. A nested
// call uses up the end tag of its own element, so an end tag seen in this loop belongs to this
// node.
Node readNode(QXmlStreamReader &xml)
{
    // Namespace and name are copied before reading on, because the reader's views are valid just
    // until its next step.
    Node node { xml.namespaceUri().toString(), xml.name().toString(), QString(), {} };
    // atEnd() also turns true on a parse error, so broken XML ends the loop with the part read so
    // far and does not hang. call() reports the error through wellFormed.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement())
            node.children.append(readNode(xml));
        else if (xml.isCharacters())
            node.text += xml.text();
        else if (xml.isEndElement())
            break;
    }
    return node;
}

struct Result
{
    // Stays 0 until call() fills it, which is no HTTP status and so fails a check for 200 or 500.
    int status = 0;
    // The answer as sent, for what parsing hides: prefixes, the form of empty elements and the
    // spelling of entities.
    QByteArray raw;
    Node envelope;
    // Covers the whole answer up to its last byte, not just the envelope.
    bool wellFormed = false;

    // The one element in the SOAP body.
    const Node &body() const
    {
        // A shared empty node that lets body() return a reference even when the answer has no
        // body. Checks on it then fail in the ordinary way, with an empty name or the missing
        // marker.
        static const Node none;
        const Node *b = envelope.child(u"Body");
        return b && !b->children.isEmpty() ? b->children.first() : none;
    }
    // The first element under Body/Fault/detail: Error for a system failure, or the function's
    // Exception element. It is null when a step of that path is absent, as in a successful answer,
    // and the pointer leads into this Result.
    const Node *detail() const
    {
        const Node *fault = envelope.child(u"Body") ? envelope.child(u"Body")->child(u"Fault") : nullptr;
        const Node *d = fault ? fault->child(u"detail") : nullptr;
        return d && !d->children.isEmpty() ? &d->children.first() : nullptr;
    }
};

} // namespace

// Lets QTest::addColumn and QFETCH carry the enum as a column of test data. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(sapsim::AnswerStyle)

class TestSapsimModules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test runs this before each test and each data row. Some tests change the style in the
    // shared context, and without the reset their choice would leak into the tests after them,
    // which expect the captured form.
    void init() { m_context.style = sapsim::AnswerStyle::Captured; }
    void answerStyles_data();
    void answerStyles();
    void connectionEcho_data();
    void connectionEcho();
    void anyPrefix_data();
    void anyPrefix();
    void structureEchoAndAppendedRow();
    void tableNotSentComesBackEmpty_data();
    void tableNotSentComesBackEmpty();
    void systemFailures_data();
    void systemFailures();
    void abapException();
    void readTableOnTheWire();
    void interfaceOfEveryModule();
    void interfaceDetails();
    void structureDefinitions();
    void structureDefinitionFailures();
    void fieldInfo();
    void ownModules();
    void bigTableStreams();
    void companyCodes();
    void systemInfoAndPing();
    void slashNames();

private:
    // Sends one function call through the engine and parses the answer. inner is raw XML for the
    // parameters and is not escaped here. open and close replace the function's own tags and are
    // meant to be given as a pair, for tests that choose the prefix or namespace themselves.
    Result call(const QString &function, const QString &inner, const QString &open = QString(),
        const QString &close = QString()) const;

    std::unique_ptr<sapsim::Engine> m_engine;
    // Shared by the tests: user, client and clock are set once in initTestCase(), while the style
    // may change from row to row and is put back by init().
    sapsim::CallContext m_context;
};

void TestSapsimModules::initTestCase()
{
    m_engine = std::make_unique<sapsim::Engine>(QStringLiteral("001"));
    m_context.user = QStringLiteral("DEVELOPER");
    m_context.client = QStringLiteral("001");
    // A fixed clock makes answers repeatable. The response text of STFC_CONNECTION and the row
    // that STFC_STRUCTURE appends both show this date and time, so changing it means changing
    // those expectations.
    m_context.now = QDateTime(QDate(2026, 12, 22), QTime(13, 45, 24));
}

Result TestSapsimModules::call(
    const QString &function, const QString &inner, const QString &open, const QString &close) const
{
    const QString start = open.isEmpty()
        ? QStringLiteral("<rfc:%1 xmlns:rfc=\"%2\">").arg(function, QLatin1String(Rfc))
        : open;
    const QString end = close.isEmpty() ? QStringLiteral("</rfc:%1>").arg(function) : close;
    // The four parts go in through one arg() call, which replaces them in a single pass. With
    // chained calls, a percent sign and digit inside inner would be taken for a further place
    // marker. As inner goes in untouched, a test can also send broken markup on purpose.
    const QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                        "<soap-env:Envelope xmlns:soap-env=\"%1\"><soap-env:Body>%2%3%4"
                                        "</soap-env:Body></soap-env:Envelope>")
                             .arg(QLatin1String(Soap), start, inner, end);
    sapsim::Answer answer = m_engine->call(body.toUtf8(), m_context);
    Result result;
    result.status = answer.status;
    // An answer comes either as a writer that produces the text in pieces or as a finished body.
    // Here the pieces are joined; bigTableStreams() reads them one by one.
    const QByteArray text = answer.writer ? answer.writer->all() : answer.body;
    result.raw = text;
    QXmlStreamReader xml(text);
    // If there is no start element at all, the envelope stays empty and the accessors of Result
    // fall back to their defaults.
    if (xml.readNextStartElement())
        result.envelope = readNode(xml);
    // readNode() stops at the closing tag of the envelope. Reading on to the end brings out errors
    // in whatever follows it, which hasError() would otherwise not know about.
    while (!xml.atEnd())
        xml.readNext();
    result.wellFormed = !xml.hasError();
    return result;
}

void TestSapsimModules::answerStyles_data()
{
    QTest::addColumn<sapsim::AnswerStyle>("style");
    QTest::addColumn<QString>("prefix"); // the request's
    // The captured style sorts the parameters by name. In the classic rows the result structure
    // and the count come first and the two tables follow, so ET_OUT moves from second place to
    // last.
    QTest::addColumn<QStringList>("order"); // of the response's children
    QTest::addColumn<QStringList>("written"); // pieces of the answer's text
    QTest::addColumn<QStringList>("unwritten");

    // Compared as exact text: the encoding namespace has to be declared before the envelope's own,
    // an order that an XML parser would not reveal.
    const QString encodingFirst
        = QStringLiteral("<SOAP-ENV:Envelope xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/"
                         "soap/encoding/\" xmlns:SOAP-ENV=\"%1\"><SOAP-ENV:Body>")
              .arg(QLatin1String(Soap));
    // An empty field is written as a pair of tags and an ampersand as a numeric reference. The
    // forbidden pieces are the other spellings of the same content, which would parse to an equal
    // tree.
    QTest::newRow("captured, rfc:") << sapsim::AnswerStyle::Captured << "rfc"
                                    << QStringList { "ES_RESULT", "ET_OUT", "EV_COUNT", "IT_IN" }
                                    << QStringList { encodingFirst,
                                           "<rfc:Z_KOV_TWO_STRUCTS.Response xmlns:rfc=", "<KEY></KEY>",
                                           "<TEXT>a &#38; b</TEXT>", "<ET_OUT><item>" }
                                    << QStringList { "/>", "&amp;", "soap-env" };
    // The request's urn prefix has to come back on the response element, on both the opening and
    // the closing tag.
    QTest::newRow("captured, urn: echoed")
        << sapsim::AnswerStyle::Captured << "urn"
        << QStringList { "ES_RESULT", "ET_OUT", "EV_COUNT", "IT_IN" }
        << QStringList { encodingFirst,
               "<urn:Z_KOV_TWO_STRUCTS.Response xmlns:urn=", "</urn:Z_KOV_TWO_STRUCTS.Response>" }
        << QStringList { "<rfc:" };
    QTest::newRow("captured, other prefixes not echoed")
        << sapsim::AnswerStyle::Captured << "n0" << QStringList { "ES_RESULT", "ET_OUT", "EV_COUNT", "IT_IN" }
        << QStringList { "<rfc:Z_KOV_TWO_STRUCTS.Response" } << QStringList { "<n0:" };
    // The request uses urn here too, yet the classic style answers with rfc. It also shortens
    // empty elements and writes the named ampersand entity, the reverse of the captured rows.
    QTest::newRow("classic") << sapsim::AnswerStyle::Classic << "urn"
                             << QStringList { "ES_RESULT", "EV_COUNT", "IT_IN", "ET_OUT" }
                             << QStringList { "<soap-env:Envelope xmlns:soap-env=",
                                    "<rfc:Z_KOV_TWO_STRUCTS.Response", "<KEY/>", "<TEXT>a &amp; b</TEXT>" }
                             << QStringList { "SOAP-ENV", "SOAP-ENC", "&#38;", "urn:Z_KOV" };
}

void TestSapsimModules::answerStyles()
{
    QFETCH(sapsim::AnswerStyle, style);
    QFETCH(QString, prefix);
    QFETCH(QStringList, order);
    QFETCH(QStringList, written);
    QFETCH(QStringList, unwritten);
    // Changes the shared context; init() puts the captured style back before the next row.
    m_context.style = style;
    // IS_SECOND's KEY stays empty; IS_FIRST's TEXT holds an ampersand.
    const QString function = QStringLiteral("Z_KOV_TWO_STRUCTS");
    // ES_RESULT takes KEY from IS_SECOND and TEXT from IS_FIRST. So this one request yields an
    // empty field and a field with an ampersand in the same structure, the two things the written
    // pieces look for. ET_OUT is sent empty to ask for that table.
    const Result result = call(function,
        QStringLiteral(
            "<IS_FIRST><KEY>K</KEY><TEXT>a &amp; b</TEXT></IS_FIRST><IS_SECOND><TEXT>x</TEXT></IS_SECOND>"
            "<IT_IN><item><KEY>R1</KEY></item></IT_IN><ET_OUT/>"),
        QStringLiteral("<%1:%2 xmlns:%1=\"%3\">").arg(prefix, function, QLatin1String(Rfc)),
        QStringLiteral("</%1:%2>").arg(prefix, function));
    QCOMPARE(result.status, 200);
    QVERIFY(result.wellFormed);
    QStringList children;
    for (const Node &child : result.body().children)
        children << child.name;
    QCOMPARE(children, order);
    // Fields inside a structure keep the dictionary's order.
    const Node *structure = result.body().child(u"ES_RESULT");
    QVERIFY(structure);
    QCOMPARE(structure->children.size(), 2);
    QCOMPARE(structure->children.at(0).name, QStringLiteral("KEY"));
    const QString text = QString::fromUtf8(result.raw);
    // Searched in the raw text, since the parsed tree looks the same for both spellings. A failure
    // prints the piece and the full answer.
    for (const QString &piece : written)
        QVERIFY2(text.contains(piece), qPrintable(piece + u'\n' + text));
    for (const QString &piece : unwritten)
        QVERIFY2(!text.contains(piece), qPrintable(piece + u'\n' + text));
}

void TestSapsimModules::connectionEcho_data()
{
    // sent is XML source and echoed is the decoded value, so the two differ wherever an entity is
    // used.
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("echoed");

    QTest::newRow("plain") << "hello"
                           << "hello";
    QTest::newRow("leading blanks kept") << "  Hi"
                                         << "  Hi";
    // A CHAR value does not keep its trailing blanks, while leading ones belong to the value, as
    // the row before shows.
    QTest::newRow("trailing blanks dropped") << "Hi   "
                                             << "Hi";
    QTest::newRow("escaped") << "a &amp; b &lt;c&gt;"
                             << "a & b <c>";
    QTest::newRow("numeric reference") << "x&#38;y"
                                       << "x&y";
    QTest::newRow("unicode") << QString::fromUtf8("Grüße 中文测试") << QString::fromUtf8("Grüße 中文测试");
}

void TestSapsimModules::connectionEcho()
{
    QFETCH(QString, sent);
    QFETCH(QString, echoed);
    const Result result
        = call(QStringLiteral("STFC_CONNECTION"), QStringLiteral("<REQUTEXT>%1</REQUTEXT>").arg(sent));
    QCOMPARE(result.status, 200);
    QVERIFY(result.wellFormed);
    QCOMPARE(result.body().name, QStringLiteral("STFC_CONNECTION.Response"));
    QCOMPARE(result.body().ns, QString::fromLatin1(Rfc));
    QCOMPARE(result.body().at(QStringLiteral("ECHOTEXT")), echoed);
    // The blanks between the parts belong to the comparison. The logon data are client, user and
    // language; the first two and the clock come from m_context as set in initTestCase().
    QCOMPARE(result.body().at(QStringLiteral("RESPTEXT")),
        QStringLiteral("SAP R/3 Rel. 750   Sysid: NPL      Date: 20261222   Time: 134524   "
                       "Logon_Data: 001/DEVELOPER/E"));
}

void TestSapsimModules::anyPrefix_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");

    QTest::newRow("n0") << QStringLiteral("<n0:STFC_CONNECTION xmlns:n0=\"%1\">").arg(QLatin1String(Rfc))
                        << "</n0:STFC_CONNECTION>";
    QTest::newRow("urn") << QStringLiteral("<urn:STFC_CONNECTION xmlns:urn=\"%1\">").arg(QLatin1String(Rfc))
                         << "</urn:STFC_CONNECTION>";
    // Without a prefix the parameter elements inherit the function namespace, whereas in the
    // prefixed rows they have no namespace. The engine has to accept both.
    QTest::newRow("default namespace")
        << QStringLiteral("<STFC_CONNECTION xmlns=\"%1\">").arg(QLatin1String(Rfc)) << "</STFC_CONNECTION>";
}

void TestSapsimModules::anyPrefix()
{
    QFETCH(QString, open);
    QFETCH(QString, close);
    // The function name can stay empty because both tags are given, and call() uses the name for
    // nothing but its own tags.
    const Result result = call(QString(), QStringLiteral("<REQUTEXT>x</REQUTEXT>"), open, close);
    QCOMPARE(result.status, 200);
    QCOMPARE(result.body().at(QStringLiteral("ECHOTEXT")), QStringLiteral("x"));
}

void TestSapsimModules::structureEchoAndAppendedRow()
{
    const QString import = QStringLiteral(
        "<IMPORTSTRUCT><RFCFLOAT>-3.14E2</RFCFLOAT><RFCCHAR1>A</RFCCHAR1><RFCINT2>-7</RFCINT2><RFCINT1>254</"
        "RFCINT1>"
        "<RFCCHAR4>ABCD</RFCCHAR4><RFCINT4>123456</RFCINT4><RFCHEX3>q83v</RFCHEX3><RFCCHAR2>BC</RFCCHAR2>"
        "<RFCTIME>20:15:01</RFCTIME><RFCDATE>2002-02-04</RFCDATE><RFCDATA1> one</RFCDATA1>"
        "<RFCDATA2>two</RFCDATA2></IMPORTSTRUCT>");
    // Two rows, the first without a date. The module appends a third, so three are expected back,
    // and the first row shows what an unsent field turns into.
    const QString rows
        = QStringLiteral("<RFCTABLE><item><RFCCHAR1>1</RFCCHAR1></item>"
                         "<item><RFCCHAR1>2</RFCCHAR1><RFCDATE>1999-12-31</RFCDATE></item></RFCTABLE>");
    const Result result = call(QStringLiteral("STFC_STRUCTURE"), import + rows);
    QCOMPARE(result.status, 200);
    const Node &answer = result.body();

    // In the order of the structure's fields, because the loop below compares by index and not by
    // name. A field that moved would fail even with its value intact.
    const QStringList echoed { "-3.14E2", "A", "-7", "254", "ABCD", "123456", "q83v", "BC", "20:15:01",
        "2002-02-04", " one", "two" };
    const Node *echo = answer.child(u"ECHOSTRUCT");
    QVERIFY(echo);
    // Checked before the loop, which indexes the children without further tests.
    QCOMPARE(echo->children.size(), 12);
    for (qsizetype i = 0; i < echoed.size(); ++i)
        QCOMPARE(echo->children[i].text, echoed[i]);
    QVERIFY(answer.at(QStringLiteral("RESPTEXT")).startsWith(QStringLiteral("SAP")));

    const QList<Node> table = answer.items(u"RFCTABLE");
    QCOMPARE(table.size(), 3);
    QCOMPARE(table[0].at(QStringLiteral("RFCCHAR1")), QStringLiteral("1"));
    // A date that was not sent has its initial value, which the wire format shows as zeros with
    // hyphens and not as an empty element.
    QCOMPARE(table[0].at(QStringLiteral("RFCDATE")), QStringLiteral("0000-00-00"));
    QCOMPARE(table[1].at(QStringLiteral("RFCDATE")), QStringLiteral("1999-12-31"));
    // The appended row takes the numbers of IMPORTSTRUCT plus one: -314 becomes -313, 254 becomes
    // 255, -7 becomes -6 and 123456 becomes 123457. The value 254 is the largest that leaves room
    // for this in one byte.
    const Node &added = table[2];
    QCOMPARE(added.at(QStringLiteral("RFCFLOAT")), QStringLiteral("-3.13E2"));
    QCOMPARE(added.at(QStringLiteral("RFCINT1")), QStringLiteral("255"));
    QCOMPARE(added.at(QStringLiteral("RFCINT2")), QStringLiteral("-6"));
    QCOMPARE(added.at(QStringLiteral("RFCINT4")), QStringLiteral("123457"));
    // The wire carries base64, so the value is decoded and compared as hex digits. toHex() gives
    // lower case, hence the conversion.
    QCOMPARE(QByteArray::fromBase64(added.at(QStringLiteral("RFCHEX3")).toLatin1()).toHex().toUpper(),
        QByteArray("F1F2F3"));
    // The short text fields have fixed values or name the system, date and time come from the
    // context's clock, and the two long data fields are copied from IMPORTSTRUCT unchanged.
    QCOMPARE(added.at(QStringLiteral("RFCCHAR1")), QStringLiteral("X"));
    QCOMPARE(added.at(QStringLiteral("RFCCHAR2")), QStringLiteral("YZ"));
    QCOMPARE(added.at(QStringLiteral("RFCDATE")), QStringLiteral("2026-12-22"));
    QCOMPARE(added.at(QStringLiteral("RFCTIME")), QStringLiteral("13:45:24"));
    QCOMPARE(added.at(QStringLiteral("RFCCHAR4")), QStringLiteral("NPL"));
    QCOMPARE(added.at(QStringLiteral("RFCDATA1")), QStringLiteral(" one"));
    QCOMPARE(added.at(QStringLiteral("RFCDATA2")), QStringLiteral("two"));
}

void TestSapsimModules::tableNotSentComesBackEmpty_data()
{
    QTest::addColumn<sapsim::AnswerStyle>("style");
    // The styles differ for a table that the request does not mention: captured leaves it out of
    // the answer, classic sends it back empty.
    QTest::addColumn<bool>("answered"); // as an empty table; else left out
    QTest::newRow("captured") << sapsim::AnswerStyle::Captured << false;
    QTest::newRow("classic") << sapsim::AnswerStyle::Classic << true;
}

void TestSapsimModules::tableNotSentComesBackEmpty()
{
    QFETCH(sapsim::AnswerStyle, style);
    QFETCH(bool, answered);
    m_context.style = style;
    Result result = call(QStringLiteral("STFC_STRUCTURE"), QStringLiteral("<IMPORTSTRUCT/>"));
    QCOMPARE(result.status, 200);
    // Presence is asked through child(), since items() gives an empty list in both cases. The next
    // check then shows that a table which is present has no rows.
    QCOMPARE(result.body().child(u"RFCTABLE") != nullptr, answered);
    QVERIFY(result.body().items(u"RFCTABLE").isEmpty());

    // FIELDS is sent, though empty, and so comes back filled in both styles. DATA and OPTIONS are
    // not sent and follow the rule of the style.
    result
        = call(QStringLiteral("RFC_READ_TABLE"), QStringLiteral("<QUERY_TABLE>T000</QUERY_TABLE><FIELDS/>"));
    QCOMPARE(result.status, 200);
    QCOMPARE(result.body().child(u"DATA") != nullptr, answered);
    QVERIFY(result.body().items(u"DATA").isEmpty());
    QCOMPARE(result.body().child(u"OPTIONS") != nullptr, answered);
    QVERIFY(!result.body().items(u"FIELDS").isEmpty());
}

void TestSapsimModules::systemFailures_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("inner");
    // A piece that the error text has to contain, mostly the name at fault, so the rest of the
    // wording may change.
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown function") << "Z_KOV_DOES_NOT_EXIST"
                                      << ""
                                      << "Z_KOV_DOES_NOT_EXIST";
    QTest::newRow("unknown parameter") << "STFC_CONNECTION"
                                       << "<NOSUCH>1</NOSUCH>"
                                       << "NOSUCH";
    QTest::newRow("unknown field") << "STFC_STRUCTURE"
                                   << "<IMPORTSTRUCT><NOSUCH/></IMPORTSTRUCT>"
                                   << "NOSUCH";
    // The wire form of a date has hyphens; the internal form of eight digits is refused and not
    // converted.
    QTest::newRow("date in internal form") << "STFC_STRUCTURE"
                                           << "<IMPORTSTRUCT><RFCDATE>20020204</RFCDATE></IMPORTSTRUCT>"
                                           << "RFCDATE";
    QTest::newRow("no base64") << "STFC_STRUCTURE"
                               << "<IMPORTSTRUCT><RFCHEX3>*</RFCHEX3></IMPORTSTRUCT>"
                               << "RFCHEX3";
    // The value is well above 2147483647, the largest a signed 4-byte integer holds. It has to be
    // refused and not wrapped round.
    QTest::newRow("int4 overflow") << "Z_KOV_BIG_TABLE"
                                   << "<IV_ROWS>99999999999</IV_ROWS>"
                                   << "IV_ROWS";
    // Table rows have to be item elements, and the message names the expected element, not the one
    // sent.
    QTest::newRow("row without item") << "Z_KOV_LENGTHS"
                                      << "<T_ROWS><row/></T_ROWS>"
                                      << "item";
    QTest::newRow("element inside a value") << "STFC_CONNECTION"
                                            << "<REQUTEXT><b>x</b></REQUTEXT>"
                                            << "REQUTEXT";
    // 255 is a valid one-byte value, so the request parses. The failure comes from the module
    // itself, which adds one for its appended row and reaches 256.
    QTest::newRow("overflow in the module") << "STFC_STRUCTURE"
                                            << "<IMPORTSTRUCT><RFCINT1>255</RFCINT1></IMPORTSTRUCT>"
                                            << "RFCINT1";
    QTest::newRow("not well-formed") << "STFC_CONNECTION"
                                     << "<REQUTEXT>x</REQUTEXT><&>"
                                     << "well-formed";
}

void TestSapsimModules::systemFailures()
{
    QFETCH(QString, function);
    QFETCH(QString, inner);
    QFETCH(QString, message);
    const Result result = call(function, inner);
    QCOMPARE(result.status, 500);
    // This is about the answer: even a request that is not well-formed has to get a readable
    // fault.
    QVERIFY(result.wellFormed);
    const Node &fault = result.body();
    QCOMPARE(fault.name, QStringLiteral("Fault"));
    QCOMPARE(fault.ns, QString::fromLatin1(Soap));
    // The code is Server for a failure of the call as such. An exception raised by the function,
    // as in abapException(), has Client, which lets a caller tell the two apart although both have
    // status 500.
    QCOMPARE(fault.at(QStringLiteral("faultcode")), QStringLiteral("SOAP-ENV:Server"));
    const Node *error = result.detail();
    QVERIFY(error);
    QCOMPARE(error->name, QStringLiteral("Error"));
    QCOMPARE(error->ns, QString::fromLatin1(Rfc));
    // A failed check prints the message actually received.
    QVERIFY2(error->at(QStringLiteral("message")).contains(message),
        qPrintable(error->at(QStringLiteral("message"))));
}

void TestSapsimModules::abapException()
{
    const Result result
        = call(QStringLiteral("RFC_READ_TABLE"), QStringLiteral("<QUERY_TABLE>ZNOSUCH</QUERY_TABLE><DATA/>"));
    QCOMPARE(result.status, 500);
    QCOMPARE(result.body().at(QStringLiteral("faultcode")), QStringLiteral("SOAP-ENV:Client"));
    // The fault string is the bare name of the exception; the detail repeats it under Name and
    // adds the message behind it.
    QCOMPARE(result.body().at(QStringLiteral("faultstring")), QStringLiteral("TABLE_NOT_AVAILABLE"));
    const Node *exception = result.detail();
    QVERIFY(exception);
    // The element is named after the function, so a client has to build the name from its call and
    // cannot look for a fixed one.
    QCOMPARE(exception->name, QStringLiteral("RFC_READ_TABLE.Exception"));
    QCOMPARE(exception->ns, QString::fromLatin1(Rfc));
    QCOMPARE(exception->at(QStringLiteral("Name")), QStringLiteral("TABLE_NOT_AVAILABLE"));
    QCOMPARE(exception->at(QStringLiteral("Message/ID")), QStringLiteral("SV"));
    QCOMPARE(exception->at(QStringLiteral("Message/Number")), QStringLiteral("029"));
}

void TestSapsimModules::readTableOnTheWire()
{
    // A blank delimiter amounts to none, so the values in WA stand directly side by side. The
    // condition matches on the leading 0 of the client and ROWCOUNT cuts the result at two rows.
    const Result result = call(QStringLiteral("RFC_READ_TABLE"),
        QStringLiteral("<QUERY_TABLE>T000</QUERY_TABLE><DELIMITER> </DELIMITER>"
                       "<ROWCOUNT>2</ROWCOUNT><OPTIONS><item><TEXT>MANDT LIKE '0%'</TEXT></item>"
                       "</OPTIONS><FIELDS><item><FIELDNAME>MANDT</FIELDNAME></item>"
                       "<item><FIELDNAME>MTEXT</FIELDNAME></item></FIELDS><DATA/>"));
    QCOMPARE(result.status, 200);
    const QList<Node> data = result.body().items(u"DATA");
    QCOMPARE(data.size(), 2);
    // WA is CHAR 512: its trailing blanks are not sent
    QCOMPARE(data[0].at(QStringLiteral("WA")), QStringLiteral("000SAP AG Konzern"));
    QCOMPARE(data[1].at(QStringLiteral("WA")), QStringLiteral("001SAP AG Konzern"));
    const QList<Node> fields = result.body().items(u"FIELDS");
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields[1].at(QStringLiteral("FIELDNAME")), QStringLiteral("MTEXT"));
    // MANDT is 3 characters wide, so MTEXT starts at offset 3. Offset and length count characters,
    // not bytes, and come as six digits with leading zeros.
    QCOMPARE(fields[1].at(QStringLiteral("OFFSET")), QStringLiteral("000003"));
    QCOMPARE(fields[1].at(QStringLiteral("LENGTH")), QStringLiteral("000025"));
    QCOMPARE(fields[1].at(QStringLiteral("TYPE")), QStringLiteral("C"));
    QCOMPARE(fields[1].at(QStringLiteral("FIELDTEXT")), QStringLiteral("Client name"));
    // A table sent in the request comes back in the answer, the condition included.
    QCOMPARE(result.body().items(u"OPTIONS").value(0).at(QStringLiteral("TEXT")),
        QStringLiteral("MANDT LIKE '0%'"));
}

void TestSapsimModules::interfaceOfEveryModule()
{
    for (const sapsim::Module *module : m_engine->dictionary().modules()) {
        const Result result = call(QStringLiteral("RFC_GET_FUNCTION_INTERFACE"),
            QStringLiteral("<FUNCNAME>%1</FUNCNAME><PARAMS/>").arg(module->decl.name));
        QCOMPARE(result.status, 200);
        const QList<Node> params = result.body().items(u"PARAMS");
        // Exceptions count as parameters here too, so the lists have the same length and one index
        // serves both.
        QCOMPARE(params.size(), module->params.size());
        for (qsizetype i = 0; i < params.size(); ++i) {
            const sapsim::Parameter &p = module->params[i];
            QCOMPARE(params[i].at(QStringLiteral("PARAMCLASS")), QString(QChar(char(p.decl.kind))));
            QCOMPARE(params[i].at(QStringLiteral("PARAMETER")), p.decl.name);
            // A parameter that is not optional needs an empty element; an absent one would read as
            // the missing marker and fail.
            QCOMPARE(
                params[i].at(QStringLiteral("OPTIONAL")), p.decl.optional ? QStringLiteral("X") : QString());
            QCOMPARE(params[i].at(QStringLiteral("DEFAULT")), p.decl.defaultValue);
            // An exception has no type, so the checks on table, field and length end here for it.
            if (p.decl.kind == sapsim::ParamKind::Exception)
                continue;
            // what a client needs to build the call: structures by name, fields by type
            if (p.type.structure) {
                // A table type is named itself; its fields are its line's.
                QCOMPARE(params[i].at(QStringLiteral("TABNAME")),
                    p.type.tableType ? p.type.tabname : p.type.structure->name);
                QCOMPARE(params[i].at(QStringLiteral("FIELDNAME")), QString());
                // The type letter is h for a table and u for a single structure, although both
                // name their fields the same way. The length is that of one row in either case.
                QCOMPARE(params[i].at(QStringLiteral("EXID")),
                    p.isTable() ? QStringLiteral("h") : QStringLiteral("u"));
                QCOMPARE(params[i].at(QStringLiteral("INTLENGTH")).toInt(), p.type.structure->byteLength());
            } else {
                // A scalar has its own type letter, and its length is in bytes, so text counts two
                // for each character.
                QCOMPARE(
                    params[i].at(QStringLiteral("EXID")), QString(sapsim::internalType(p.type.scalar.type)));
                QCOMPARE(
                    params[i].at(QStringLiteral("INTLENGTH")).toInt(), sapsim::internalLength(p.type.scalar));
            }
        }
    }
}

void TestSapsimModules::interfaceDetails()
{
    Result result = call(QStringLiteral("RFC_GET_FUNCTION_INTERFACE"),
        QStringLiteral("<FUNCNAME>STFC_CONNECTION</FUNCNAME><PARAMS/>"));
    // value(0) gives an empty node if the list is empty, so the checks below fail cleanly and
    // nothing is read past the end.
    const Node first = result.body().items(u"PARAMS").value(0);
    QCOMPARE(first.at(QStringLiteral("TABNAME")), QStringLiteral("SY"));
    QCOMPARE(first.at(QStringLiteral("FIELDNAME")), QStringLiteral("LISEL"));
    QCOMPARE(first.at(QStringLiteral("EXID")), QStringLiteral("C"));
    // SY-LISEL has 255 characters at two bytes each, which makes 510.
    QCOMPARE(first.at(QStringLiteral("INTLENGTH")), QStringLiteral("510"));
    QCOMPARE(first.at(QStringLiteral("POSITION")), QStringLiteral("1"));

    // With NONE_UNICODE_LENGTH set, a character counts as one byte. The structure's length of 50
    // is then its number of characters.
    result = call(QStringLiteral("RFC_GET_FUNCTION_INTERFACE"),
        QStringLiteral("<FUNCNAME>Z_KOV_TWO_STRUCTS</FUNCNAME><NONE_UNICODE_LENGTH>X</NONE_UNICODE_LENGTH>"
                       "<PARAMS/>"));
    const QList<Node> params = result.body().items(u"PARAMS");
    // Positions count from 1 and list indexes from 0, so the second parameter is at index 1.
    QCOMPARE(params.value(1).at(QStringLiteral("PARAMETER")), QStringLiteral("IS_SECOND"));
    QCOMPARE(params.value(1).at(QStringLiteral("POSITION")), QStringLiteral("2"));
    QCOMPARE(params.value(1).at(QStringLiteral("INTLENGTH")), QStringLiteral("50"));
    QCOMPARE(params.value(3).at(QStringLiteral("TABNAME")), QStringLiteral("SYST"));
    QCOMPARE(params.value(3).at(QStringLiteral("FIELDNAME")), QStringLiteral("TABIX"));
    QCOMPARE(params.value(3).at(QStringLiteral("EXID")), QStringLiteral("I"));

    result = call(QStringLiteral("RFC_GET_FUNCTION_INTERFACE"),
        QStringLiteral("<FUNCNAME>Z_KOV_NOPE</FUNCNAME><PARAMS/>"));
    QCOMPARE(result.status, 500);
    QCOMPARE(result.detail()->at(QStringLiteral("Name")), QStringLiteral("FU_NOT_FOUND"));
}

void TestSapsimModules::structureDefinitions()
{
    // A set, because several parameters can share one structure, which then needs a single call.
    QSet<const sapsim::Structure *> used;
    for (const sapsim::Module *module : m_engine->dictionary().modules()) {
        for (const sapsim::Parameter &p : module->params) {
            if (p.type.structure)
                used.insert(p.type.structure);
        }
    }
    // Guards the loop below, which would pass without checking anything if the set came out empty.
    QVERIFY(used.size() > 15);
    for (const sapsim::Structure *structure : used) {
        const Result result = call(QStringLiteral("RFC_GET_STRUCTURE_DEFINITION"),
            QStringLiteral("<TABNAME>%1</TABNAME><FIELDS/>").arg(structure->name));
        QCOMPARE(result.status, 200);
        QCOMPARE(result.body().at(QStringLiteral("TABLENGTH")).toInt(), structure->byteLength());
        const QList<Node> fields = result.body().items(u"FIELDS");
        QCOMPARE(fields.size(), structure->fields.size());
        // The total is not needed, as TABLENGTH was compared above, hence the null pointer. With
        // true the offsets are those for two-byte characters, the same ones the module gives by
        // default.
        const QList<sapsim::FieldLayout> layout = structure->layout(true, nullptr);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const sapsim::Field &field = structure->fields[i];
            QCOMPARE(fields[i].at(QStringLiteral("TABNAME")), structure->name);
            QCOMPARE(fields[i].at(QStringLiteral("FIELDNAME")), field.name);
            // Counted over the expanded fields without gaps. DDIF_FIELDINFO_GET numbers
            // differently: there an include takes a position of its own.
            QCOMPARE(fields[i].at(QStringLiteral("POSITION")).toInt(), i + 1);
            QCOMPARE(fields[i].at(QStringLiteral("OFFSET")).toInt(), layout[i].offset);
            QCOMPARE(fields[i].at(QStringLiteral("INTLENGTH")).toInt(), sapsim::internalLength(field.type));
            QCOMPARE(fields[i].at(QStringLiteral("DECIMALS")).toInt(), field.type.decimals);
            // A table inside a structure has no scalar type, so it shows h and not a letter
            // derived from its type.
            QCOMPARE(fields[i].at(QStringLiteral("EXID")),
                field.tableOf.isEmpty() ? QString(sapsim::internalType(field.type.type))
                                        : QStringLiteral("h"));
        }
    }

    // an include is expanded into its components
    Result result = call(QStringLiteral("RFC_GET_STRUCTURE_DEFINITION"),
        QStringLiteral("<TABNAME>ZKOV_ADDRESS</TABNAME><FIELDS/>"));
    QStringList names;
    for (const Node &field : result.body().items(u"FIELDS"))
        names << field.at(QStringLiteral("FIELDNAME"));
    QCOMPARE(names, (QStringList { "NAME", "CITY", "COUNTRY" }));

    // UCLEN 01 (base64 AQ==) asks for the lengths of a non-Unicode system
    result = call(QStringLiteral("RFC_GET_STRUCTURE_DEFINITION"),
        QStringLiteral("<TABNAME>RFCTEST</TABNAME><UCLEN>AQ==</UCLEN><FIELDS/>"));
    // The entry at index 4 is RFCCHAR4, the fifth field: four characters give 4 bytes here and 8
    // in a Unicode system.
    QCOMPARE(result.body().items(u"FIELDS").value(4).at(QStringLiteral("INTLENGTH")), QStringLiteral("4"));
}

void TestSapsimModules::structureDefinitionFailures()
{
    // A field reference, its table part, a data element and an unknown name: none is a structure
    // of its own, and they all end in the same exception.
    for (const char *name : { "SY-LISEL", "SY", "DDOBJNAME", "ZNOSUCH" }) {
        const Result result = call(QStringLiteral("RFC_GET_STRUCTURE_DEFINITION"),
            QStringLiteral("<TABNAME>%1</TABNAME><FIELDS/>").arg(QLatin1String(name)));
        QCOMPARE(result.status, 500);
        QCOMPARE(result.detail()->at(QStringLiteral("Name")), QStringLiteral("TABLE_NOT_ACTIVE"));
    }
}

void TestSapsimModules::fieldInfo()
{
    // Naming a field fills DFIES_WA and limits DFIES_TAB to that one row. The call for
    // ZKOV_ADDRESS further down names none and gets its components.
    Result result = call(QStringLiteral("DDIF_FIELDINFO_GET"),
        QStringLiteral("<TABNAME>T000</TABNAME><FIELDNAME>MTEXT</FIELDNAME><DFIES_TAB/>"));
    QCOMPARE(result.status, 200);
    QCOMPARE(result.body().at(QStringLiteral("DDOBJTYPE")), QStringLiteral("TRANSP"));
    QCOMPARE(result.body().at(QStringLiteral("DFIES_WA/FIELDTEXT")), QStringLiteral("Client name"));
    QCOMPARE(result.body().at(QStringLiteral("DFIES_WA/LENG")), QStringLiteral("000025"));
    // Twice LENG, since INTLEN is in bytes: 25 characters take 50.
    QCOMPARE(result.body().at(QStringLiteral("DFIES_WA/INTLEN")), QStringLiteral("000050"));
    QCOMPARE(result.body().at(QStringLiteral("DFIES_WA/LANGU")), QStringLiteral("E"));
    QCOMPARE(result.body().items(u"DFIES_TAB").size(), 1);

    result = call(
        QStringLiteral("DDIF_FIELDINFO_GET"), QStringLiteral("<TABNAME>ZKOV_ADDRESS</TABNAME><DFIES_TAB/>"));
    QStringList positions;
    for (const Node &field : result.body().items(u"DFIES_TAB"))
        positions << field.at(QStringLiteral("POSITION")) + field.at(QStringLiteral("FIELDNAME"));
    // Number 2 is missing because the include row holds it. The row itself is left out, but its
    // position is not given to the next field.
    QCOMPARE(positions, (QStringList { "0001NAME", "0003CITY", "0004COUNTRY" }));

    result = call(QStringLiteral("DDIF_FIELDINFO_GET"), QStringLiteral("<TABNAME>ZNOSUCH</TABNAME>"));
    QCOMPARE(result.detail()->at(QStringLiteral("Name")), QStringLiteral("NOT_FOUND"));
}

void TestSapsimModules::ownModules()
{
    Result result = call(QStringLiteral("Z_KOV_LONG_NAME"),
        QStringLiteral("<I_A_PARAMETER_NAME_OF_30_CHARS>SOMEONE</I_A_PARAMETER_NAME_OF_30_CHARS>"));
    QCOMPARE(result.body().at(QStringLiteral("E_RESULT")), QStringLiteral("SOMEONE"));

    result = call(QStringLiteral("Z_KOV_TWO_STRUCTS"),
        QStringLiteral("<IS_FIRST><KEY>K1</KEY><TEXT>first</TEXT></IS_FIRST>"
                       "<IS_SECOND><KEY>K2</KEY><TEXT>second</TEXT></IS_SECOND>"
                       "<IT_IN><item><KEY>a</KEY><TEXT>1</TEXT></item><item><KEY>b</KEY></item>"
                       "<item><KEY>c</KEY></item></IT_IN><ET_OUT/>"));
    // The two inputs are mixed on purpose: KEY comes from the second and TEXT from the first. A
    // client that swapped or merged the structures would get a different pair.
    QCOMPARE(result.body().at(QStringLiteral("ES_RESULT/KEY")), QStringLiteral("K2"));
    QCOMPARE(result.body().at(QStringLiteral("ES_RESULT/TEXT")), QStringLiteral("first"));
    QCOMPARE(result.body().at(QStringLiteral("EV_COUNT")), QStringLiteral("3"));
    QStringList keys;
    for (const Node &item : result.body().items(u"ET_OUT"))
        keys << item.at(QStringLiteral("KEY")) + item.at(QStringLiteral("TEXT"));
    // ET_OUT is IT_IN in reverse, and the text travels with its key: a1 was sent first and comes
    // last. The rows b and c were sent without a text and have none here.
    QCOMPARE(keys, (QStringList { "c", "b", "a1" }));
    QCOMPARE(result.body().items(u"IT_IN").size(), 3);

    result = call(QStringLiteral("Z_KOV_INCLUDE"),
        QStringLiteral("<IS_ADDRESS><NAME>Kovalin</NAME><CITY>Walldorf</CITY><COUNTRY>DE</COUNTRY>"
                       "</IS_ADDRESS>"));
    QCOMPARE(result.body().at(QStringLiteral("ES_ADDRESS/NAME")), QStringLiteral("Kovalin"));
    QCOMPARE(result.body().at(QStringLiteral("ES_ADDRESS/CITY")), QStringLiteral("Walldorf"));
    QCOMPARE(result.body().at(QStringLiteral("ES_ADDRESS/COUNTRY")), QStringLiteral("DE"));

    // BLOB is 25 bytes long, so this fills it exactly and no padding can change the text that
    // comes back. As 25 is not a multiple of 3, the base64 form ends in padding signs, which have
    // to survive too.
    const QByteArray blob(25, '\xAB');
    result = call(QStringLiteral("Z_KOV_LENGTHS"),
        QStringLiteral("<T_ROWS><item><CODE>AB</CODE><BLOB>%1</BLOB></item></T_ROWS>")
            .arg(QString::fromLatin1(blob.toBase64())));
    QCOMPARE(result.body().items(u"T_ROWS").value(0).at(QStringLiteral("BLOB")),
        QString::fromLatin1(blob.toBase64()));

    result = call(QStringLiteral("Z_KOV_CHINESE"), QString::fromUtf8("<IV_TEXT>科瓦林</IV_TEXT>"));
    QCOMPARE(result.body().at(QStringLiteral("EV_TEXT")), QString::fromUtf8("科瓦林"));

    result = call(QStringLiteral("Z_KOV_NO_PARAMS"), QString());
    QCOMPARE(result.status, 200);
    QCOMPARE(result.body().name, QStringLiteral("Z_KOV_NO_PARAMS.Response"));
    // A function without parameters still answers with a Response element, just without children.
    QVERIFY(result.body().children.isEmpty());
}

void TestSapsimModules::bigTableStreams()
{
    const QString body
        = QStringLiteral("<soap-env:Envelope xmlns:soap-env=\"%1\"><soap-env:Body>"
                         "<rfc:Z_KOV_BIG_TABLE xmlns:rfc=\"%2\"><IV_ROWS>100000</IV_ROWS><ET_ROWS/>"
                         "</rfc:Z_KOV_BIG_TABLE></soap-env:Body></soap-env:Envelope>")
              .arg(QLatin1String(Soap), QLatin1String(Rfc));
    sapsim::Answer answer = m_engine->call(body.toUtf8(), m_context);
    QVERIFY(answer.writer);
    // read the pieces as they come, as the server sends them
    QXmlStreamReader xml;
    qsizetype pieces = 0;
    qsizetype largest = 0;
    qsizetype items = 0;
    QString first;
    QString last;
    while (!answer.writer->atEnd()) {
        const QByteArray piece = answer.writer->next(qsizetype { 64 } * 1024);
        largest = qMax(largest, piece.size());
        ++pieces;
        xml.addData(piece);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"item")
                ++items;
            if (xml.isStartElement() && xml.name() == u"F01") {
                last = xml.readElementText();
                if (first.isEmpty())
                    first = last;
            }
        }
    }
    QVERIFY(xml.error() == QXmlStreamReader::NoError
        || xml.error() == QXmlStreamReader::PrematureEndOfDocumentError);
    QCOMPARE(items, 100000);
    QVERIFY(pieces > 100);
    QVERIFY(largest < qsizetype { 128 } * 1024);
    QCOMPARE(first, QStringLiteral("0000001-01"));
    QCOMPARE(last, QStringLiteral("0100000-01"));

    // without ET_ROWS in the request nothing is generated
    const Result empty = call(QStringLiteral("Z_KOV_BIG_TABLE"), QStringLiteral("<IV_ROWS>5</IV_ROWS>"));
    QCOMPARE(empty.status, 200);
    QVERIFY(!empty.body().child(u"ET_ROWS"));
}

void TestSapsimModules::companyCodes()
{
    Result result = call(QStringLiteral("BAPI_COMPANYCODE_GETLIST"), QStringLiteral("<COMPANYCODE_LIST/>"));
    QStringList codes;
    for (const Node &item : result.body().items(u"COMPANYCODE_LIST"))
        codes << item.at(QStringLiteral("COMP_CODE")) + u' ' + item.at(QStringLiteral("COMP_NAME"));
    QCOMPARE(codes.size(), 6);
    QCOMPARE(codes.first(), QStringLiteral("0001 SAP A.G."));
    QCOMPARE(codes.last(), QStringLiteral("0MB1 IS-B Musterbank Deutschl."));
    // An empty type means success. The comparison also shows that RETURN was sent, since an absent
    // element would give the missing marker.
    QCOMPARE(result.body().at(QStringLiteral("RETURN/TYPE")), QString());

    result = call(
        QStringLiteral("BAPI_COMPANYCODE_GETDETAIL"), QStringLiteral("<COMPANYCODEID>0001</COMPANYCODEID>"));
    QCOMPARE(result.body().at(QStringLiteral("COMPANYCODE_DETAIL/COMP_NAME")), QStringLiteral("SAP A.G."));
    QCOMPARE(result.body().at(QStringLiteral("COMPANYCODE_DETAIL/CITY")), QStringLiteral("Walldorf"));
    QCOMPARE(result.body().at(QStringLiteral("COMPANYCODE_DETAIL/CURRENCY")), QStringLiteral("EUR"));
    QCOMPARE(result.body().at(QStringLiteral("COMPANYCODE_DETAIL/LANGU")), QStringLiteral("D"));
    QCOMPARE(result.body().at(QStringLiteral("COMPANYCODE_DETAIL/LANGU_ISO")), QStringLiteral("DE"));
    QCOMPARE(result.body().at(QStringLiteral("COMPANYCODE_ADDRESS/CITY")), QStringLiteral("Walldorf"));
    QCOMPARE(result.body().at(QStringLiteral("RETURN/TYPE")), QString());

    result = call(
        QStringLiteral("BAPI_COMPANYCODE_GETDETAIL"), QStringLiteral("<COMPANYCODEID>9999</COMPANYCODEID>"));
    // An unknown company code is a business error: the call succeeds with status 200 and RETURN
    // carries type E. A client that looks only at the status or for a fault would miss it.
    QCOMPARE(result.status, 200);
    QCOMPARE(result.body().at(QStringLiteral("RETURN/TYPE")), QStringLiteral("E"));
    QCOMPARE(result.body().at(QStringLiteral("COMPANYCODE_DETAIL/COMP_CODE")), QString());

    result = call(QStringLiteral("BAPI_TRANSACTION_COMMIT"), QStringLiteral("<WAIT>X</WAIT>"));
    QCOMPARE(result.status, 200);
    QCOMPARE(result.body().at(QStringLiteral("RETURN/TYPE")), QString());
}

void TestSapsimModules::systemInfoAndPing()
{
    Result result = call(QStringLiteral("RFC_SYSTEM_INFO"), QString());
    QCOMPARE(result.body().at(QStringLiteral("RFCSI_EXPORT/RFCSYSID")), QStringLiteral("NPL"));
    QCOMPARE(result.body().at(QStringLiteral("RFCSI_EXPORT/RFCSAPRL")), QStringLiteral("750"));
    // Right-aligned in its field; the leading blanks belong to the value and have to survive the
    // wire.
    QCOMPARE(result.body().at(QStringLiteral("RFCSI_EXPORT/RFCMACH")), QStringLiteral("  390"));
    QCOMPARE(result.body().at(QStringLiteral("RFCSI_EXPORT/RFCCHARTYP")), QStringLiteral("4103"));
    QCOMPARE(result.body().at(QStringLiteral("CURRENT_RESOURCES")), QStringLiteral("2"));
    QCOMPARE(result.body().at(QStringLiteral("MAXIMAL_RESOURCES")), QStringLiteral("3"));
    QCOMPARE(result.body().at(QStringLiteral("RECOMMENDED_DELAY")), QStringLiteral("0"));

    result = call(QStringLiteral("RFC_PING"), QString());
    QCOMPARE(result.status, 200);
    QCOMPARE(result.body().name, QStringLiteral("RFC_PING.Response"));
    QVERIFY(result.body().children.isEmpty());
}

void TestSapsimModules::slashNames()
{
    // A slash is not allowed in an XML name, so each one is written as an underscore and a hyphen.
    // abapName() turns the name back.
    QCOMPARE(sapsim::wireName(QStringLiteral("/BIC/X")), QStringLiteral("_-BIC_-X"));
    QCOMPARE(sapsim::abapName(u"_-BIC_-X"), QStringLiteral("/BIC/X"));
    const Result result = call(QStringLiteral("_-BIC_-NOSUCH"), QString());
    QCOMPARE(result.status, 500);
    // The request used the wire form, but the message shows the slashes, so the engine translates
    // the name before it reports it.
    QVERIFY(result.detail()->at(QStringLiteral("message")).contains(QStringLiteral("/BIC/NOSUCH")));
}

KOVALIN_TEST_MAIN(TestSapsimModules, QCoreApplication)
#include "tst_sapsim_modules.moc"
