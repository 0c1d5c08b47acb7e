// SPDX-License-Identifier: MIT
// Building SOAP-RFC requests and reading canned answers: responses with every
// prefix style, tables of no, one and many rows, faults, and broken answers.
#include <QTest>
#include <QXmlStreamReader>

#include "platform/ClientDataSet.h"
#include "sap/ArenaRows.h"
#include "sap/TransportInterface.h"
#include "sap/soap/AnswerParser.h"
#include "sap/soap/Envelope.h"
#include "sap/soap/Metadata.h"
#include "sap/soap/SoapComponents.h"
#include "sap/soap/ValueCodec.h"
#include "support/TestMain.h"

using namespace sap::soap;

namespace {

std::shared_ptr<const StructureInfo> Line(
    const QString &name, std::initializer_list<std::pair<const char *, char>> fields)
{
    auto line = std::make_shared<StructureInfo>();
    line->name = name;
    for (const auto &[fieldName, exid] : fields) {
        FieldInfo field;
        field.name = QString::fromLatin1(fieldName);
        field.exid = QChar::fromLatin1(exid);
        field.decimals = exid == 'P' ? 2 : 0; // an amount
        line->fields.append(field);
    }
    line->index();
    return line;
}

// Describes one parameter. Without a line type it is a scalar of the given letter and keeps the
// default shape. With one, the kind decides: Table gives Shape::Table, while the other kinds give
// Shape::Structure, so an Import with a line is a single structure and not a list.
ParameterInfo Parameter(ParameterClass kind, const char *name, char exid = 'C',
    std::shared_ptr<const StructureInfo> line = nullptr)
{
    ParameterInfo parameter;
    parameter.kind = kind;
    parameter.name = QString::fromLatin1(name);
    parameter.type.exid = QChar::fromLatin1(exid);
    if (line) {
        parameter.shape = kind == ParameterClass::Table ? Shape::Table : Shape::Structure;
        parameter.structure = std::move(line);
    }
    return parameter;
}

// A module like STFC_STRUCTURE, with a namespaced table and an elementary one.
std::shared_ptr<FunctionInfo> TestFunction(const char *name = "Z_TEST")
{
    // The positions here are used as plain numbers all through the tests. Counted from 0, as
    // Cell() counts, RFCCHAR1 is 1, RFCHEX3 is 6, RFCDATE is 9 and RFCDATA1 is 10. Counted from 1,
    // as setValue() and setCell() count, the same fields are 2, 7, 10 and 11. A field inserted in
    // the middle would shift them all.
    const auto rfctest = Line(QStringLiteral("RFCTEST"),
        { { "RFCFLOAT", 'F' }, { "RFCCHAR1", 'C' }, { "RFCINT2", 's' }, { "RFCINT1", 'b' },
            { "RFCCHAR4", 'C' }, { "RFCINT4", 'I' }, { "RFCHEX3", 'X' }, { "RFCCHAR2", 'C' },
            { "RFCTIME", 'T' }, { "RFCDATE", 'D' }, { "RFCDATA1", 'C' }, { "RFCDATA2", 'C' } });
    const auto bic = Line(QStringLiteral("/BIC/LINE"), { { "/BIC/KEY", 'C' }, { "AMOUNT", 'P' } });
    auto elementary = std::make_shared<StructureInfo>();
    // An elementary line has one field without a name, so a row is written as the bare value
    // inside its item, with no field element around it.
    elementary->elementary = true;
    elementary->fields.append(FieldInfo { QString(), QString(), u'D', 16, 0 });

    auto function = std::make_shared<FunctionInfo>();
    function->name = QString::fromLatin1(name);
    using enum ParameterClass;
    // The kinds are those of the function module, so its Import is what the caller sends. Requests
    // are written in this order, and FunctionData holds its entries in the same order. Moving an
    // entry therefore changes the expected request.
    function->parameters
        = { Parameter(Import, "TEXT"), Parameter(Import, "COUNT", 'I'), Parameter(Import, "DAY", 'D'),
              Parameter(Import, "IMPORTSTRUCT", 'u', rfctest), Parameter(Export, "ECHOSTRUCT", 'u', rfctest),
              Parameter(Export, "RESPTEXT"), Parameter(Export, "TOTAL", 'P'),
              Parameter(Changing, "COUNTER", 'I'), Parameter(Table, "RFCTABLE", 'h', rfctest),
              Parameter(Table, "/BIC/ROWS", 'h', bic), Parameter(Table, "DAYS", 'D', elementary) };
    // Besides the names found in a fault's detail, a faultstring can be matched against this list,
    // which the fault row with no detail relies on.
    function->exceptions = { QStringLiteral("TABLE_NOT_AVAILABLE"), QStringLiteral("NOT_AUTHORIZED") };
    function->index();
    return function;
}

// Gives the position of a parameter both in the description and in the FunctionData made from it.
// The name has to exist, as callers use the result as an index straight away.
int Index(const FunctionInfo &info, const char *name)
{
    const int index = info.find(QString::fromLatin1(name));
    Q_ASSERT(index >= 0);
    return index;
}

// Every text-bearing element of a document as "path=text", and empty ones as "path".
QStringList Flatten(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    QStringList path;
    QStringList entries;
    QString text;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            path.append(reader.name().toString());
            text.clear();
            break;
        case QXmlStreamReader::Characters:
            text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            // The path holds Envelope, Body and the function before a parameter, so a parameter is
            // the fourth entry and mid(3) starts with it. An element is recorded when it ends,
            // which puts children before their parent: RFCTABLE/item/RFCINT4=-5 comes before
            // RFCTABLE/item.
            if (path.size() > 3) // below Envelope/Body/function
                entries.append(path.mid(3).join(u'/') + (text.isEmpty() ? QString() : u'=' + text));
            // Clearing the text here keeps a child's value from being counted for its parent as
            // well. A parent shows only the text after its last child, so the bare "RFCTABLE"
            // expected in a request also proves that no indentation was written there.
            path.removeLast();
            text.clear();
            break;
        default:
            break;
        }
    }
    // Malformed XML ends the loop too. The error then replaces the entries, so that a half-read
    // document can't match an expected list and the reason shows up in the comparison.
    return reader.hasError() ? QStringList { QStringLiteral("XML error: ") + reader.errorString() } : entries;
}

// Wraps a body in an envelope without a header. A body that uses the SOAP prefix itself, as the
// faults do, must use the same one as soapPrefix or declare its own, otherwise the document isn't
// well formed in its namespaces.
QByteArray Envelope(const QByteArray &body, const QByteArray &soapPrefix = "soap-env")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><" + soapPrefix + ":Envelope xmlns:" + soapPrefix
        + "=\"http://schemas.xmlsoap.org/soap/envelope/\"><" + soapPrefix + ":Body>" + body + "</"
        + soapPrefix + ":Body></" + soapPrefix + ":Envelope>";
}

// Only the response element gets the prefix and the RFC namespace. The parameters inside are
// written without a prefix and so belong to no namespace. The name goes in as it stands, so one
// with a '/' would have to be passed in its "_-" spelling.
QByteArray Response(const QByteArray &content, const QByteArray &prefix = "rfc", const char *name = "Z_TEST")
{
    return Envelope("<" + prefix + ":" + name + ".Response xmlns:" + prefix
        + "=\"urn:sap-com:document:sap:rfc:functions\">" + content + "</" + prefix + ":" + name
        + ".Response>");
}

// The answer with a document type declaration after its XML declaration.
QByteArray WithDoctype(const QByteArray &doctype, QByteArray answer)
{
    // XML allows the declaration only between the XML declaration and the root element. The answer
    // must therefore begin with an XML declaration, whose "?>" is the first one found; the 2 steps
    // over it. The answer is taken by value, so the caller's copy stays unchanged.
    return answer.insert(answer.indexOf("?>") + 2, doctype);
}

// The text as it is, a leading U+FEFF too (QString::fromStdU16String drops it).
QString Exactly(const sap::Text &text)
{
    // A view of UTF-16 units is read as QChar, which has the same size and layout. The length is
    // passed along, so the copy doesn't depend on a terminating zero.
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

QString Cell(const FunctionData &data, int parameter, int row, int column)
{
    return data[std::size_t(parameter)].rows.text(row, column).toString();
}

// Reads an answer as the transport does, while it arrives: piece bytes at a time.
std::optional<Fault> ParseInPieces(const QByteArray &answer, qsizetype piece, const FunctionInfo &info,
    FunctionData &data, RowReading rows = RowReading::Scanned)
{
    AnswerReader reader(info, data, rows);
    for (qsizetype at = 0;
         at < answer.size() && reader.feed(answer.constData() + at, std::min(piece, answer.size() - at));
         at += piece) { }
    return reader.finish();
}

// Every cell of every table and structure, and every scalar, as one list.
QStringList Everything(const FunctionInfo &info, const FunctionData &data)
{
    QStringList values;
    for (qsizetype p = 0; p < info.parameters.size(); ++p) {
        const ParameterData &parameter = data[std::size_t(p)];
        values << info.parameters[p].name + u'=' + parameter.scalar.value_or(QStringLiteral("(none)"));
        for (int r = 0; r < parameter.rows.rowCount(); ++r) {
            for (int c = 0; c < parameter.rows.fieldCount(); ++c)
                values << parameter.rows.text(r, c).toString();
        }
    }
    return values;
}

} // namespace

class TestSoapEnvelope : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestCarriesSetValuesAndEveryTable();
    void requestOfUntouchedFunction();
    void requestTextArrivesAsSent_data();
    void requestTextArrivesAsSent();
    void componentsRefuseBadValuesAndPositions();

    void responseWithPrefixes_data();
    void responseWithPrefixes();
    void responseValuesAreConverted();
    void tablesOfNoneOneAndManyRows();
    void missingTableAndValueBecomeEmpty();
    void fieldsAndParametersInAnyOrder();
    void answerReadInPieces_data();
    void answerReadInPieces();
    void rowsReadAsLibxml2ReadsThem_data();
    void rowsReadAsLibxml2ReadsThem();
    void cellsKeepEveryCharacter();
    void emptyRowsCostLessThanTheirBytes_data();
    void emptyRowsCostLessThanTheirBytes();
    void equalsSignsOutsideATagAreNoAttributes();
    void oneEncodingForEveryDelivery_data();
    void oneEncodingForEveryDelivery();

    void faults_data();
    void faults();
    void faultLeavesValuesAlone();

    void brokenAnswers_data();
    void brokenAnswers();
    void valuesBoundedByTheirTypes_data();
    void valuesBoundedByTheirTypes();
};

void TestSoapEnvelope::requestCarriesSetValuesAndEveryTable()
{
    auto info = TestFunction("/BIC/Z_TEST");
    info->index();
    // The null pointer stands for the connection. Setting values and building the request work
    // without one; only call() needs it.
    SoapFunction function(nullptr, info);
    function.setExport(u"TEXT", sap::Value(u"中文 & <text>"));
    function.setExport(u"COUNT", sap::Value(42));
    function.setExport(u"DAY", sap::Value(u"20020204"));
    // COUNTER is a Changing parameter, so it travels both ways and can be set like an import of
    // the module.
    function.setExport(u"COUNTER", sap::Value(u"7"));
    auto &structure = function.exportStructure(u"IMPORTSTRUCT");
    structure.setValue(1, sap::Value(u"314"));
    structure.setValue(7, sap::Value(u"F1F2F3"));
    structure.setValue(9, sap::Value(u"201501"));
    structure.setValue(10, sap::Value(u"00000000"));
    // The reference stays in use after the request is built, to check that building it leaves the
    // rows alone. Row 1 gets only RFCINT4 and row 2 only RFCCHAR1, so the two items show that
    // cells without a value are left out.
    auto &table = function.table(u"RFCTABLE");
    table.addRow();
    table.addRow();
    table.setCell(1, 6, sap::Value(u"-5"));
    table.setCell(2, 2, sap::Value(u"X"));
    auto &bic = function.table(u"/BIC/ROWS");
    bic.addRow();
    bic.setCell(1, 1, sap::Value(u"K1"));
    // The sign stands behind the number, as ABAP displays it. On the wire it has to go in front,
    // so "1.50-" is sent as -1.50 with its trailing zero kept.
    bic.setCell(1, 2, sap::Value(u"1.50-"));
    auto &days = function.table(u"DAYS");
    days.addRow();
    days.setCell(1, 1, sap::Value(u"19991231"));

    const QByteArray request = function.request();
    QVERIFY(request.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // XML lets a '>' in text stand as it is or be escaped, so both spellings are right. '&' and
    // '<' must be escaped.
    QVERIFY(request.contains("中文 &amp; &lt;text>") || request.contains("中文 &amp; &lt;text&gt;"));
    // The order is that of the parameters in the description, not of the calls above. The values
    // are in wire form: 314 becomes 3.14E2, the bytes F1 F2 F3 become 8fLz in Base64, 201501
    // becomes 20:15:01, and the initial date 00000000 becomes 0000-00-00. The export parameters
    // RESPTEXT, TOTAL and ECHOSTRUCT are missing because the caller doesn't send them.
    const QStringList expected {
        "TEXT=中文 & <text>",
        "COUNT=42",
        "DAY=2002-02-04",
        "IMPORTSTRUCT/RFCFLOAT=3.14E2",
        "IMPORTSTRUCT/RFCHEX3=8fLz",
        "IMPORTSTRUCT/RFCTIME=20:15:01",
        "IMPORTSTRUCT/RFCDATE=0000-00-00",
        "IMPORTSTRUCT",
        "COUNTER=7",
        "RFCTABLE/item/RFCINT4=-5",
        "RFCTABLE/item",
        "RFCTABLE/item/RFCCHAR1=X",
        "RFCTABLE/item",
        "RFCTABLE",
        "_-BIC_-ROWS/item/_-BIC_-KEY=K1",
        "_-BIC_-ROWS/item/AMOUNT=-1.50",
        "_-BIC_-ROWS/item",
        "_-BIC_-ROWS",
        "DAYS/item=1999-12-31",
        "DAYS",
    };
    QCOMPARE(Flatten(request), expected);

    // The envelope: SOAP namespace, the function in the RFC namespace, '/' as "_-".
    QXmlStreamReader reader(request);
    // Each call steps into the first child element, so the three calls walk from Envelope to Body
    // to the function. Flatten() drops this upper part and looks at local names only, so the
    // namespaces have to be checked here.
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name(), u"Envelope");
    QCOMPARE(reader.namespaceUri(), u"http://schemas.xmlsoap.org/soap/envelope/");
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name(), u"Body");
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name(), u"_-BIC_-Z_TEST");
    QCOMPARE(reader.namespaceUri(), u"urn:sap-com:document:sap:rfc:functions");

    // The function object keeps what was set, in display form.
    QCOMPARE(function.exportStructure(u"IMPORTSTRUCT").value(7), sap::Value(u"F1F2F3"));
    QCOMPARE(table.value(1, 6), sap::Value(u"-5"));
    // A cell that was never set reads as null, not as an empty text, even in a row where another
    // cell has a value.
    QVERIFY(table.value(1, 1).isNull());
    QCOMPARE(table.rowCount(), 2);
}

void TestSoapEnvelope::requestOfUntouchedFunction()
{
    const auto info = TestFunction();
    // The data is passed to BuildRequest() directly, without a SoapFunction, so this is the state
    // that MakeFunctionData() alone leaves behind.
    const FunctionData data = MakeFunctionData(*info);
    // Nothing set: no value, no structure, but every table as an empty element.
    QCOMPARE(Flatten(BuildRequest(*info, data)), (QStringList { "RFCTABLE", "_-BIC_-ROWS", "DAYS" }));
}

void TestSoapEnvelope::requestTextArrivesAsSent_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("arrives"); // as an XML reader gives it back
    QTest::newRow("markup") << u"a<b>&c\"d'e"_qs << u"a<b>&c\"d'e"_qs;
    QTest::newRow("line ends and tab") << u"a\r\nb\rc\td\n"_qs << u"a\r\nb\rc\td\n"_qs;
    QTest::newRow("Latin-1") << u"Café ÿ"_qs << u"Café ÿ"_qs;
    QTest::newRow("Chinese") << u"接口 <调用>"_qs << u"接口 <调用>"_qs;
    QTest::newRow("outside the BMP") << u"a\U0001F600b"_qs << u"a\U0001F600b"_qs;
    QTest::newRow("half a pair") << u"a"_qs + QChar(0xd800) + u"b"_qs << u"a\uFFFDb"_qs;
    QTest::newRow("trailing blanks of CHAR") << u"ab  "_qs << u"ab"_qs;
    QTest::newRow("leading U+FEFF") << u"\uFEFFx"_qs << u"\uFEFFx"_qs;
}

// The request's own writer against a reader: every character a cell, a
// structure field or a scalar holds arrives as it was, in a Latin-1 row and a
// UTF-16 one alike.
void TestSoapEnvelope::requestTextArrivesAsSent()
{
    QFETCH(QString, value);
    QFETCH(QString, arrives);
    const auto line = Line(QStringLiteral("LINE"), { { "TEXT", 'C' }, { "WIDE", 'C' } });
    auto function = std::make_shared<FunctionInfo>();
    function->name = QStringLiteral("Z_WRITE");
    function->parameters = { Parameter(ParameterClass::Import, "SCALAR"),
        Parameter(ParameterClass::Import, "STRUCT", 'C', line),
        Parameter(ParameterClass::Table, "ROWS", 'C', line) };
    function->index();
    FunctionData data = MakeFunctionData(*function);
    data[0].scalar = value;
    data[1].rows.write(0, 0, value);
    data[2].rows.appendRow();
    data[2].rows.write(0, 0, value);
    data[2].rows.write(0, 1, QString(u"中"_qs + value)); // the same, in a row kept as UTF-16

    QXmlStreamReader reader(BuildRequest(*function, data));
    QStringList texts;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.namespaceUri().isEmpty()
            && reader.name() != u"STRUCT" && reader.name() != u"ROWS" && reader.name() != u"item")
            texts << reader.name().toString() + u'=' + reader.readElementText();
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(texts,
        (QStringList { u"SCALAR="_qs + arrives, u"TEXT="_qs + arrives, u"TEXT="_qs + arrives,
            u"WIDE=中"_qs + arrives }));
}

// The components name things from the caller's side. setExport() therefore takes the module's
// Import and Changing parameters and import() reads what the module exports; the wrong direction,
// the wrong shape and an unknown name all end in a SapError. The same function object is used to
// the end, so a refused call must also leave it usable.
void TestSoapEnvelope::componentsRefuseBadValuesAndPositions()
{
    SoapFunction function(nullptr, TestFunction());
    QVERIFY_THROWS_EXCEPTION(sap::SapError, function.setExport(u"COUNT", sap::Value(u"abc")));
    QVERIFY_THROWS_EXCEPTION(sap::SapError, function.setExport(u"NO_SUCH", sap::Value(u"1")));
    QVERIFY_THROWS_EXCEPTION(sap::SapError, function.setExport(u"RESPTEXT", sap::Value(u"1"))); // an export
    QVERIFY_THROWS_EXCEPTION(sap::SapError, function.setExport(u"IMPORTSTRUCT", sap::Value(u"1")));
    QVERIFY_THROWS_EXCEPTION(sap::SapError, function.import(u"TEXT")); // an import
    QVERIFY_THROWS_EXCEPTION(sap::SapError, function.exportStructure(u"ECHOSTRUCT"));
    QVERIFY_THROWS_EXCEPTION(sap::SapError, function.importStructure(u"IMPORTSTRUCT"));
    QVERIFY_THROWS_EXCEPTION(sap::SapError, function.table(u"TEXT"));
    QVERIFY_THROWS_EXCEPTION(sap::SapError, function.call()); // no connection

    auto &structure = function.exportStructure(u"IMPORTSTRUCT");
    // The structure has 12 fields counted from 1, so 0 and 13 are the nearest positions outside
    // it.
    QVERIFY_THROWS_EXCEPTION(sap::SapError, structure.value(0));
    QVERIFY_THROWS_EXCEPTION(sap::SapError, structure.value(13));
    // Field 6 is RFCINT4, which takes no fraction. Field 10 is RFCDATE, where a date without
    // leading zeros can't be read.
    QVERIFY_THROWS_EXCEPTION(sap::SapError, structure.setValue(6, sap::Value(u"1.5")));
    QVERIFY_THROWS_EXCEPTION(sap::SapError, structure.setValue(10, sap::Value(u"2002-2-4")));
    // The refused 1.5 must leave nothing behind, so the field is still null.
    QVERIFY(structure.value(6).isNull());
    // ECHOSTRUCT comes from the module, so the caller may read it but not write to it.
    QVERIFY_THROWS_EXCEPTION(
        sap::SapError, function.importStructure(u"ECHOSTRUCT").setValue(1, sap::Value(u"1")));

    auto &table = function.table(u"RFCTABLE");
    QVERIFY_THROWS_EXCEPTION(sap::SapError, table.setCell(1, 1, sap::Value(u"1"))); // no row yet
    // With one row of 12 columns, the calls below go just past each edge: column 13, row 0 and row
    // 2.
    table.addRow();
    QVERIFY_THROWS_EXCEPTION(sap::SapError, table.setCell(1, 13, sap::Value(u"1")));
    QVERIFY_THROWS_EXCEPTION(sap::SapError, table.setCell(0, 1, sap::Value(u"1")));
    QVERIFY_THROWS_EXCEPTION(sap::SapError, table.value(2, 1));
    // Column 4 is RFCINT1, one unsigned byte, so 255 is its largest value and 256 the first that
    // doesn't fit.
    QVERIFY_THROWS_EXCEPTION(sap::SapError, table.setCell(1, 4, sap::Value(u"256"))); // INT1

    // Names are found whatever their case, as the controls found them.
    function.setExport(u"text", sap::Value(u"ok"));
    // The addresses are compared, not the contents: asking twice for a table, in whatever case,
    // must give the same object, so that references held by a caller stay in step.
    QCOMPARE(&function.table(u"rfctable"), &table);
}

// The rows carry the same value and differ only in how the document is written. Elements have to
// be recognised by namespace and local name, since the prefix is the sender's free choice.
void TestSoapEnvelope::responseWithPrefixes_data()
{
    QTest::addColumn<QByteArray>("answer");
    const QByteArray content = "<RESPTEXT>SAP R/3</RESPTEXT>";
    QTest::newRow("rfc and soap-env") << Response(content);
    QTest::newRow("n0 and SOAP-ENV") << Envelope(
        "<n0:Z_TEST.Response xmlns:n0=\"urn:sap-com:document:sap:rfc:functions\">" + content
            + "</n0:Z_TEST.Response>",
        "SOAP-ENV");
    QTest::newRow("urn prefix") << Response(content, "urn");
    // The default namespace of the response would also cover the parameter, so xmlns="" takes
    // RESPTEXT out of it again. The empty Header has to be passed over before the Body.
    QTest::newRow("default namespaces")
        << QByteArray("<Envelope xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"><Header/><Body>"
                      "<Z_TEST.Response xmlns=\"urn:sap-com:document:sap:rfc:functions\">"
                      "<RESPTEXT xmlns=\"\">SAP R/3</RESPTEXT></Z_TEST.Response></Body></Envelope>");
    // Line breaks and blanks between the elements must not be taken for values, and a Header with
    // content of its own has to be skipped whole.
    QTest::newRow("whitespace and comments") << QByteArray(
        "<?xml version=\"1.0\"?>\n<!-- answer -->\n<s:Envelope "
        "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
        "  <s:Header><x:Trace xmlns:x=\"urn:x\">1</x:Trace></s:Header>\n  <s:Body>\n"
        "    <r:Z_TEST.Response xmlns:r=\"urn:sap-com:document:sap:rfc:functions\">\n"
        "      <RESPTEXT>SAP R/3</RESPTEXT>\n    </r:Z_TEST.Response>\n  </s:Body>\n</s:Envelope>\n");
}

void TestSoapEnvelope::responseWithPrefixes()
{
    QFETCH(QByteArray, answer);
    const auto info = TestFunction();
    FunctionData data = MakeFunctionData(*info);
    // ParseAnswer() returns a Fault only when the answer holds one. No value means that a response
    // was read and the data is filled.
    QVERIFY(!ParseAnswer(answer, *info, data).has_value());
    QCOMPARE(data[Index(*info, "RESPTEXT")].scalar, std::optional<QString>(QStringLiteral("SAP R/3")));
}

void TestSoapEnvelope::responseValuesAreConverted()
{
    const auto info = TestFunction();
    FunctionData data = MakeFunctionData(*info);
    // RFCDATA1 checks that references are expanded once only. "&#38;amp;" is the character '&'
    // followed by the plain text "amp;", so it must come out as "&amp;" and not as a single '&'.
    // The hexadecimal and the decimal reference give 中 and 文. The blank at the front belongs to
    // the value and has to stay.
    const QByteArray answer = Response(
        "<ECHOSTRUCT><RFCFLOAT>-3.14E2</RFCFLOAT><RFCCHAR1>A</RFCCHAR1><RFCINT2>-7</RFCINT2><RFCINT1>255</"
        "RFCINT1>"
        "<RFCHEX3>8fLz</RFCHEX3><RFCTIME>20:15:01</RFCTIME><RFCDATE>0000-00-00</RFCDATE>"
        "<RFCDATA1> lead &amp; &#38;amp; &#x4E2D;&#25991;</RFCDATA1><RFCDATA2></RFCDATA2></ECHOSTRUCT>"
        "<TOTAL>-1.23</TOTAL><COUNTER>8</COUNTER><RESPTEXT>中文</RESPTEXT>");
    QVERIFY(!ParseAnswer(answer, *info, data).has_value());
    const int echo = Index(*info, "ECHOSTRUCT");
    // The expected values are in display form, the reverse of what a request does: -3.14E2 becomes
    // -314, 8fLz becomes F1F2F3, and dates and times lose their separators.
    QCOMPARE(Cell(data, echo, 0, 0), u"-314");
    QCOMPARE(Cell(data, echo, 0, 1), u"A");
    QCOMPARE(Cell(data, echo, 0, 2), u"-7");
    QCOMPARE(Cell(data, echo, 0, 3), u"255");
    QVERIFY(Cell(data, echo, 0, 4).isEmpty()); // absent
    QCOMPARE(Cell(data, echo, 0, 6), u"F1F2F3");
    QCOMPARE(Cell(data, echo, 0, 8), u"201501");
    QCOMPARE(Cell(data, echo, 0, 9), u"00000000");
    QCOMPARE(Cell(data, echo, 0, 10), u" lead & &amp; 中文");
    QVERIFY(Cell(data, echo, 0, 11).isEmpty()); // empty element
    QCOMPARE(*data[Index(*info, "TOTAL")].scalar, u"-1.23");
    QCOMPARE(*data[Index(*info, "COUNTER")].scalar, u"8");
    QCOMPARE(*data[Index(*info, "RESPTEXT")].scalar, u"中文");
}

void TestSoapEnvelope::tablesOfNoneOneAndManyRows()
{
    const auto info = TestFunction();
    FunctionData data = MakeFunctionData(*info);
    // The three tables differ in their number of rows. In DAYS the empty item in the middle still
    // counts as a row: dropping it would leave two rows and move 19991231 up by one.
    const QByteArray answer
        = Response("<RFCTABLE/>"
                   "<_-BIC_-ROWS><item><_-BIC_-KEY>K1</_-BIC_-KEY><AMOUNT>2.50</AMOUNT></item></_-BIC_-ROWS>"
                   "<DAYS><item>2002-02-04</item><item/><item>1999-12-31</item></DAYS>");
    QVERIFY(!ParseAnswer(answer, *info, data).has_value());
    QCOMPARE(data[Index(*info, "RFCTABLE")].rows.rowCount(), 0);
    const int bic = Index(*info, "/BIC/ROWS");
    QCOMPARE(data[bic].rows.rowCount(), 1);
    QCOMPARE(Cell(data, bic, 0, 0), u"K1");
    QCOMPARE(Cell(data, bic, 0, 1), u"2.50");
    const int days = Index(*info, "DAYS");
    QCOMPARE(data[days].rows.rowCount(), 3);
    QCOMPARE(Cell(data, days, 0, 0), u"20020204");
    QVERIFY(Cell(data, days, 1, 0).isEmpty());
    QCOMPARE(Cell(data, days, 2, 0), u"19991231");
}

void TestSoapEnvelope::missingTableAndValueBecomeEmpty()
{
    const auto info = TestFunction();
    FunctionData data = MakeFunctionData(*info);
    const int table = Index(*info, "RFCTABLE");
    data[table].rows.appendRow();
    data[table].rows.write(0, 1, u"X");
    data[Index(*info, "RESPTEXT")].scalar = QStringLiteral("old");
    data[Index(*info, "TEXT")].scalar = QStringLiteral("sent");

    QVERIFY(!ParseAnswer(Response("<TOTAL>1</TOTAL>"), *info, data).has_value());
    QCOMPARE(data[table].rows.rowCount(), 0);
    QVERIFY(!data[Index(*info, "RESPTEXT")].scalar.has_value());
    QCOMPARE(data[Index(*info, "ECHOSTRUCT")].rows.rowCount(), 1);
    QVERIFY(Cell(data, Index(*info, "ECHOSTRUCT"), 0, 0).isEmpty());
    // What was only sent stays as it was.
    QCOMPARE(*data[Index(*info, "TEXT")].scalar, u"sent");
}

void TestSoapEnvelope::fieldsAndParametersInAnyOrder()
{
    const auto info = TestFunction();
    FunctionData data = MakeFunctionData(*info);
    // Neither parameters nor fields are matched by position. UNKNOWN_PARAMETER must be skipped
    // together with its nested item, and EXTRA must not end up in a neighbouring column. The
    // second item has no date, which shows that the 20020204 of the first isn't carried over.
    const QByteArray answer
        = Response("<UNKNOWN_PARAMETER><item><X>1</X></item></UNKNOWN_PARAMETER>"
                   "<RFCTABLE><item><RFCDATE>2002-02-04</RFCDATE><RFCCHAR1>B</RFCCHAR1><EXTRA>ignored</EXTRA>"
                   "<RFCFLOAT>1.5E0</RFCFLOAT></item>"
                   "<item><RFCFLOAT>2E0</RFCFLOAT><RFCCHAR1>C</RFCCHAR1></item></RFCTABLE>"
                   "<RESPTEXT>last</RESPTEXT>");
    QVERIFY(!ParseAnswer(answer, *info, data).has_value());
    const int table = Index(*info, "RFCTABLE");
    QCOMPARE(data[table].rows.rowCount(), 2);
    QCOMPARE(Cell(data, table, 0, 0), u"1.5");
    QCOMPARE(Cell(data, table, 0, 1), u"B");
    QCOMPARE(Cell(data, table, 0, 9), u"20020204");
    QCOMPARE(Cell(data, table, 1, 0), u"2");
    QCOMPARE(Cell(data, table, 1, 1), u"C");
    QVERIFY(Cell(data, table, 1, 9).isEmpty());
    QCOMPARE(*data[Index(*info, "RESPTEXT")].scalar, u"last");
}

void TestSoapEnvelope::answerReadInPieces_data()
{
    QTest::addColumn<int>("piece");
    QTest::newRow("one byte at a time") << 1; // splits every tag, entity and UTF-8 sequence
    QTest::newRow("seven bytes") << 7;
    // 1 << 20 is 1048576 bytes, far more than the fifty short rows need, so the answer arrives in
    // a single feed.
    QTest::newRow("more than the whole answer") << (1 << 20);
}

void TestSoapEnvelope::answerReadInPieces()
{
    QFETCH(int, piece);
    const auto info = TestFunction();
    QByteArray rows;
    // Rows whose number divides by 3 get Chinese text and an entity, three bytes a character; the
    // others get an ü of two bytes. Small pieces therefore break off inside sequences of both
    // lengths and inside "&amp;".
    for (int r = 0; r < 50; ++r) {
        rows += "<item><RFCCHAR1>" + QByteArray::number(r % 10) + "</RFCCHAR1><RFCDATA1>Zeile "
            + QByteArray::number(r) + (r % 3 ? " M\xc3\xbcller" : " \xe4\xb8\xad\xe6\x96\x87 &amp; more")
            + "</RFCDATA1><RFCDATE>2002-02-04</RFCDATE></item>";
    }
    const QByteArray answer = Response("<ECHOSTRUCT><RFCCHAR1>A</RFCCHAR1></ECHOSTRUCT><RFCTABLE>" + rows
        + "</RFCTABLE><RESPTEXT>\xe4\xb8\xad\xe6\x96\x87</RESPTEXT>");

    // The answer read in one go is the reference for the one read in pieces. The fixed texts at
    // the end are checked as well, since the same mistake in both readings would go unnoticed in a
    // mere comparison.
    FunctionData whole = MakeFunctionData(*info);
    QVERIFY(!ParseAnswer(answer, *info, whole).has_value());
    FunctionData pieces = MakeFunctionData(*info);
    QVERIFY(!ParseInPieces(answer, piece, *info, pieces).has_value());
    QCOMPARE(pieces[Index(*info, "RFCTABLE")].rows.rowCount(), 50);
    QCOMPARE(Everything(*info, pieces), Everything(*info, whole));
    QCOMPARE(Cell(pieces, Index(*info, "RFCTABLE"), 1, 10), u"Zeile 1 Müller");
    QCOMPARE(Cell(pieces, Index(*info, "RFCTABLE"), 3, 10), u"Zeile 3 中文 & more");
}

// The rows of a table are mostly read by a scanner of plain rows; whatever it
// leaves to libxml2, and where, the answer has the outcome libxml2 alone gives
// it: the same values, or a refusal in the same words (its line too), whole
// and in pieces of every size that splits a row somewhere else.
void TestSoapEnvelope::rowsReadAsLibxml2ReadsThem_data()
{
    QTest::addColumn<QByteArray>("rows"); // what RFCTABLE holds
    QTest::addColumn<int>("count"); // the rows read, -1: the answer refused
    const QByteArray row = "<item><RFCCHAR1>A</RFCCHAR1><RFCDATA1>Zeile</RFCDATA1></item>";
    const auto around = [&](const QByteArray &middle) -> QByteArray { return row + middle + row; };
    QTest::newRow("plain rows") << row.repeated(3) << 3;
    QTest::newRow("empty rows and cells")
        << QByteArray("<item/><item></item><item><RFCCHAR1/><RFCDATA1></RFCDATA1></item>") << 3;
    QTest::newRow("fields in any order, unknown, repeated") << around(
        "<item><RFCDATA1>b</RFCDATA1><NOSUCH>x</NOSUCH><RFCCHAR1>a</RFCCHAR1>"
        "<RFCCHAR1>c</RFCCHAR1></item>") << 3;
    QTest::newRow("UTF-8 of two, three and four bytes")
        << around("<item><RFCDATA1>M\xc3\xbcller \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80 "
                  "\xef\xbf\xbd\xf4\x8f\xbf\xbf</RFCDATA1></item>")
        << 3;
    QTest::newRow("indented with line feeds") << "\n  " + row + "\n  " + row + "\n\t" + row + "\n" << 3;
    QTest::newRow("indented with CR LF") << "\r\n  " + row + "\r\n  " + row + "\r\n" << 2;
    QTest::newRow("a lone CR between rows") << row + "\r" + row + "\r\r\n" + row << 3;
    QTest::newRow("blanks between the fields")
        << around("<item>\n <RFCCHAR1>a</RFCCHAR1>\r\n <RFCDATA1>b</RFCDATA1>\n</item>") << 3;
    QTest::newRow("CR LF in a value") << around("<item><RFCDATA1>a\r\nb\rc\nd</RFCDATA1></item>") << 3;
    QTest::newRow("text between the rows") << row + "text" + row + "]]" + row << 3;
    QTest::newRow("entity and character reference")
        << around("<item><RFCDATA1>a &amp; b &#20013; &#x41;</RFCDATA1></item>") << 3;
    QTest::newRow("CDATA section") << around("<item><RFCDATA1><![CDATA[<a>&]]></RFCDATA1></item>") << 3;
    QTest::newRow("comment and processing instruction") << around(
        "<!-- <item><RFCCHAR1>no</RFCCHAR1></item> --><item><?pi x?><RFCCHAR1>a<!--c-->b</RFCCHAR1>"
        "</item>") << 3;
    QTest::newRow("attributes on the row and a field")
        << around("<item n=\"1\"><RFCCHAR1 a='x'>a</RFCCHAR1></item>") << 3;
    QTest::newRow("a default namespace on a field")
        << around("<item><RFCCHAR1 xmlns=\"urn:x\">a</RFCCHAR1></item>") << 3;
    QTest::newRow("a prefixed field")
        << around("<item><x:RFCCHAR1 xmlns:x=\"urn:x\">a</x:RFCCHAR1></item>") << 3;
    QTest::newRow("a field of an undeclared prefix")
        << around("<item><x:RFCCHAR1>a</x:RFCCHAR1></item>") << 3;
    QTest::newRow("blanks inside the tags") << around("<item ><RFCCHAR1 >a</RFCCHAR1\n></item\t>") << 3;
    QTest::newRow("names with dots and dashes, and xml")
        << around("<item><a.b-c>1</a.b-c><xmlx>2</xmlx></item>") << 3;
    QTest::newRow("an element inside a field") << around("<item><RFCDATA1>a<b>c</b>d</RFCDATA1></item>") << 3;
    QTest::newRow("'>' in a value") << around("<item><RFCDATA1>a > b</RFCDATA1></item>") << 3;
    QTest::newRow("']]>' in a value") << around("<item><RFCDATA1>a ]]> b</RFCDATA1></item>") << -1;
    QTest::newRow("mismatched end tag, on line 5")
        << "\n" + row + "\n<item><RFCDATA1>a\nb</RFCDATA1></item>\n<item><RFCCHAR1>a</RFCDATA1></item>" << -1;
    QTest::newRow("end of the row missing") << around("<item><RFCCHAR1>a</RFCCHAR1>") << -1;
    QTest::newRow("items nested") << around("<item><item><RFCCHAR1>a</RFCCHAR1></item></item>") << 3;
    QTest::newRow("other elements between the rows") << around("<items/><itemx>a</itemx>") << 2;
    QTest::newRow("not UTF-8") << around("<item><RFCDATA1>caf\xe9</RFCDATA1></item>") << -1;
    QTest::newRow("overlong UTF-8") << around("<item><RFCDATA1>\xc0\xae</RFCDATA1></item>") << -1;
    QTest::newRow("a surrogate in UTF-8") << around("<item><RFCDATA1>\xed\xa0\x80</RFCDATA1></item>") << -1;
    QTest::newRow("U+FFFE") << around("<item><RFCDATA1>\xef\xbf\xbe</RFCDATA1></item>") << -1;
    QTest::newRow("past U+10FFFF") << around("<item><RFCDATA1>\xf4\x90\x80\x80</RFCDATA1></item>") << -1;
    QTest::newRow("a control character") << around("<item><RFCDATA1>a\x01</RFCDATA1></item>") << -1;
    QTest::newRow("a row longer than the scanner waits for")
        << around("<item><RFCDATA1>" + QByteArray(100000, 'x') + "</RFCDATA1></item>") << 3;
}

void TestSoapEnvelope::rowsReadAsLibxml2ReadsThem()
{
    QFETCH(QByteArray, rows);
    QFETCH(int, count);
    const auto info = TestFunction();
    const QByteArray answer = Response("<RFCTABLE>" + rows
        + "</RFCTABLE><DAYS>\n<item>2002-02-04</item>"
          "<item> 2002-02-05 </item><item/></DAYS><RESPTEXT>ok</RESPTEXT>");
    const auto outcome = [&](qsizetype piece, RowReading reading) {
        FunctionData data = MakeFunctionData(*info);
        try {
            ParseInPieces(answer, piece, *info, data, reading);
        } catch (const sap::SapError &error) {
            return QStringList { QStringLiteral("refused: ") + QString::fromStdString(error.what()) };
        }
        return QStringList { QString::number(data[Index(*info, "RFCTABLE")].rows.rowCount()) }
        + Everything(*info, data);
    };
    const QStringList expected = outcome(answer.size(), RowReading::Libxml2);
    QCOMPARE(expected.first(), count < 0 ? expected.first() : QString::number(count));
    QCOMPARE(expected.first().startsWith(u"refused: "), count < 0);
    for (const qsizetype piece : { answer.size(), qsizetype(1), qsizetype(2), qsizetype(7), qsizetype(61) }) {
        QCOMPARE(outcome(piece, RowReading::Scanned), outcome(piece, RowReading::Libxml2));
    }
}

// Elements with more than 64 attributes refuse the answer; an '=' in text, in
// a quoted value, a comment or a CDATA section is none, in whatever pieces.
void TestSoapEnvelope::emptyRowsCostLessThanTheirBytes_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::newRow("<item/>") << QByteArray("<item/>");
    QTest::newRow("<item></item>") << QByteArray("<item></item>");
    QTest::newRow("empty cells") << QByteArray("<item><RFCDATA1/><RFCINT4/></item>");
    QTest::newRow("blanks between rows") << QByteArray("<item/>\n");
}

void TestSoapEnvelope::emptyRowsCostLessThanTheirBytes()
{
    // A server answering many rows of empty cells: the rows it costs the
    // transport and the page together stay below twice the answer's bytes.
    QFETCH(QByteArray, row);
    constexpr int Rows = 300000;
    const auto info = TestFunction();
    FunctionData data = MakeFunctionData(*info);
    const QByteArray answer = Response("<RFCTABLE>" + row.repeated(Rows) + "</RFCTABLE>");
    QVERIFY(!ParseAnswer(answer, *info, data).has_value());
    const int index = Index(*info, "RFCTABLE");
    SoapTable table(info->parameters[index], data[std::size_t(index)]);
    QCOMPARE(table.rowCount(), Rows);
    QVERIFY(table.value(Rows, 1).isNull());
    // An edit of such a row gives it cells of its own; the others stay shared.
    table.setCell(6, 11, sap::Value(u"Y"));
    QCOMPARE(Exactly(table.value(6, 11).toText()), u"Y");
    QVERIFY(table.value(5, 11).isNull() && table.value(7, 11).isNull());

    // The page takes the rows over in the store the answer was read into.
    platform::ClientDataSet page;
    QList<platform::FieldDef> fields;
    for (int f = 0; f < int(info->parameters[index].structure->fields.size()); ++f)
        fields.append({ QStringLiteral("F%1").arg(f), 20 });
    page.setFieldDefs(fields);
    page.createDataSet();
    platform::CellStore cells(page.fieldCount());
    sap::ArenaRows into(cells);
    table.readRows(into, Rows);
    page.takeRows(std::move(cells));
    QCOMPARE(page.recordCount(), Rows);
    QVERIFY(page.valueView(Rows - 1, 0).isEmpty());
    QCOMPARE(page.value(5, 10), QStringLiteral("Y"));

    const qsizetype transport = data[std::size_t(index)].rows.heldBytes();
    const auto held = transport + page.heldBytes();
    qInfo("%d rows of %lld bytes: transport %lld bytes, page %lld bytes, %.2f x the answer", Rows,
        qsizetype(row.size()) + 0LL, transport + 0LL, page.heldBytes() + 0LL,
        double(held) / double(answer.size()));
    QVERIFY2(held < 2 * answer.size(),
        qPrintable(QStringLiteral("%1 bytes held for an answer of %2").arg(held).arg(answer.size())));

    // An edit of such a row gives it cells of its own; the others stay shared.
    page.moveTo(5);
    page.edit();
    page.setFieldValue(0, QStringLiteral("X"));
    page.post();
    QCOMPARE(page.value(5, 0), QStringLiteral("X"));
    QVERIFY(page.value(4, 0).isEmpty() && page.value(6, 0).isEmpty());
}

void TestSoapEnvelope::equalsSignsOutsideATagAreNoAttributes()
{
    const auto info = TestFunction();
    const QByteArray fake = QByteArray("<x a=1 b=2 c=3 d=4>").repeated(40);
    const QByteArray quoted = "q=\"" + QByteArray("a=b ").repeated(100) + "\"";
    const QByteArray answer = Response("<!-- " + fake + " --><RESPTEXT " + quoted + ">"
        + QByteArray("=").repeated(200) + "<![CDATA[" + fake + "]]></RESPTEXT>");
    for (const qsizetype piece : { answer.size(), qsizetype(1), qsizetype(3) }) {
        FunctionData data = MakeFunctionData(*info);
        QVERIFY(!ParseInPieces(answer, piece, *info, data).has_value());
        QCOMPARE(*data[Index(*info, "RESPTEXT")].scalar,
            QString::fromLatin1(QByteArray("=").repeated(200) + fake));
    }
    QByteArray many;
    for (int i = 0; i < 65; ++i)
        many += " a" + QByteArray::number(i) + "='1'";
    FunctionData data = MakeFunctionData(*info);
    QVERIFY_THROWS_EXCEPTION(
        sap::SapError, ParseInPieces(Response("<RESPTEXT" + many + "/>"), 2, *info, data));
    QVERIFY(!ParseAnswer(Response("<RESPTEXT" + many.left(many.lastIndexOf(' ')) + "/>"), *info, data));
}

void TestSoapEnvelope::oneEncodingForEveryDelivery_data()
{
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<bool>("read"); // read, or refused, however it arrives
    QTest::newRow("UTF-8") << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>") << true;
    QTest::newRow("none") << QByteArray("<?xml version=\"1.0\"?>") << true;
    QTest::newRow("no declaration") << QByteArray() << true;
    // What the answer reader's fuzz target found: read whole, refused in pieces.
    QTest::newRow("unknown name") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF8-\"?>") << false;
    QTest::newRow("another encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") << false;
    QTest::newRow("UTF-16 named") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") << false;
}

// SOAP-RFC answers are UTF-8: the encoding is settled before the first value,
// so an answer gives the same outcome whole and in pieces of any size.
void TestSoapEnvelope::oneEncodingForEveryDelivery()
{
    QFETCH(QByteArray, declaration);
    QFETCH(bool, read);
    const auto info = TestFunction();
    QByteArray answer = Response("<RESPTEXT>\xe4\xb8\xad\xe6\x96\x87</RESPTEXT>");
    answer.replace(0, answer.indexOf("?>") + 2, declaration);
    for (const qsizetype piece : { answer.size(), qsizetype(1), qsizetype(5), qsizetype(40) }) {
        FunctionData data = MakeFunctionData(*info);
        bool accepted = false;
        try {
            accepted = !ParseInPieces(answer, piece, *info, data).has_value();
        } catch (const sap::SapError &) { }
        QVERIFY2(accepted == read, qPrintable(QStringLiteral("pieces of %1").arg(piece)));
        if (read)
            QCOMPARE(*data[Index(*info, "RESPTEXT")].scalar, u"中文");
    }
}

void TestSoapEnvelope::cellsKeepEveryCharacter()
{
    // Rows are stored in Latin-1 when they can be; what comes out must be the
    // characters that went in, above U+007F too.
    const auto info = TestFunction();
    FunctionData data = MakeFunctionData(*info);
    const QStringList texts { QStringLiteral("plain"), QStringLiteral("M\u00fcller \u00e9\u00ff\u00a0"),
        QStringLiteral("\u4e2d\u6587"), QStringLiteral("\u00fc and \u4e2d"), QStringLiteral("\U0001F600"),
        QStringLiteral("\ufeffzero width first") };
    QByteArray rows;
    for (const QString &text : texts)
        rows += "<item><RFCDATA1>" + text.toUtf8() + "</RFCDATA1><RFCDATA2>" + text.toUtf8()
            + "!</RFCDATA2></item>";
    QVERIFY(!ParseAnswer(Response("<RFCTABLE>" + rows + "</RFCTABLE>"), *info, data).has_value());

    const int index = Index(*info, "RFCTABLE");
    SoapTable table(info->parameters[index], data[std::size_t(index)]);
    QCOMPARE(table.rowCount(), int(texts.size()));
    for (int r = 0; r < int(texts.size()); ++r) {
        QCOMPARE(Exactly(table.value(r + 1, 11).toText()), texts[r]);
        QCOMPARE(Exactly(table.value(r + 1, 12).toText()), texts[r] + u'!');
        QVERIFY(table.value(r + 1, 1).isNull());
    }
    // A cell written later turns its row from Latin-1 to UTF-16 and back.
    table.setCell(1, 2, sap::Value(u"\u4e2d"));
    QCOMPARE(Exactly(table.value(1, 2).toText()), u"\u4e2d");
    QCOMPARE(Exactly(table.value(1, 11).toText()), u"plain");
    table.setCell(1, 2, sap::Value(u"\u00e4"));
    QCOMPARE(Exactly(table.value(1, 2).toText()), u"\u00e4");
    QCOMPARE(Exactly(table.value(1, 12).toText()), u"plain!");
    // The same cells handed over to a page's store, as a read-back does.
    platform::CellStore cells(12);
    sap::ArenaRows into(cells);
    table.readRows(into, table.rowCount());
    QCOMPARE(cells.rowCount(), int(texts.size()));
    for (int r = 0; r < int(texts.size()); ++r) {
        QCOMPARE(cells.text(r, 10).toString(), texts[r]);
        QCOMPARE(cells.text(r, 11).toString(), texts[r] + u'!');
        QVERIFY(cells.text(r, 0).isEmpty());
    }
}

void TestSoapEnvelope::faults_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("exceptionName");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("summary"); // what the log is given

    QTest::newRow("ABAP exception") << Envelope(
        "<soap-env:Fault><faultcode>soap-env:Client</faultcode><faultstring>TABLE_NOT_AVAILABLE</faultstring>"
        "<detail><rfc:Z_TEST.Exception xmlns:rfc=\"urn:sap-com:document:sap:rfc:functions\">"
        "<Name>TABLE_NOT_AVAILABLE</Name><Text>Table T999 is not available</Text></rfc:Z_TEST.Exception>"
        "</detail></soap-env:Fault>")
                                    << "TABLE_NOT_AVAILABLE"
                                    << "Table T999 is not available"
                                    << "TABLE_NOT_AVAILABLE: Table T999 is not available";
    QTest::newRow("exception deep under detail, with a message") << Envelope(
        "<SOAP-ENV:Fault "
        "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><faultcode>SOAP-ENV:Client</faultcode>"
        "<faultstring>FU_NOT_FOUND</faultstring><detail><wrap><n0:RFC_GET_FUNCTION_INTERFACE.Exception "
        "xmlns:n0=\"urn:sap-com:document:sap:rfc:functions\"><Name>FU_NOT_FOUND</Name><Message><ID>FL</ID>"
        "<Number>046</Number><Text>Function Z_NONE not "
        "found</Text></Message></n0:RFC_GET_FUNCTION_INTERFACE.Exception>"
        "</wrap></detail></SOAP-ENV:Fault>",
        "SOAP-ENV") << "FU_NOT_FOUND"
                                                                 << "Function Z_NONE not found"
                                                                 << "FU_NOT_FOUND: FL 046: Function Z_NONE "
                                                                    "not found";
    QTest::newRow("system failure") << Envelope(
        "<soap-env:Fault><faultcode>soap-env:Server</faultcode><faultstring>Error</faultstring><detail>"
        "<rfc:Error "
        "xmlns:rfc=\"urn:sap-com:document:sap:rfc:functions\"><message>CALL_FUNCTION_NOT_REMOTE</message>"
        "</rfc:Error></detail></soap-env:Fault>")
                                    << ""
                                    << "CALL_FUNCTION_NOT_REMOTE"
                                    << "CALL_FUNCTION_NOT_REMOTE: Error";
    QTest::newRow("only a faultstring")
        << Envelope("<soap-env:Fault><faultcode>soap-env:Server</faultcode><faultstring>short "
                    "dump</faultstring></soap-env:Fault>")
        << ""
        << ""
        << "short dump";
    // As SAP's own fault classes and real systems write them.
    QTest::newRow("plain text in detail")
        << Envelope("<SOAP-ENV:Fault "
                    "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><faultcode>SOAP-ENV:Client"
                    "</faultcode><faultstring>No authorization</faultstring><detail>\n  User KOV has no "
                    "authority to "
                    "execute function Z_TEST.\n</detail></SOAP-ENV:Fault>",
               "SOAP-ENV")
        << ""
        << ""
        << "No authorization: User KOV has no authority to execute function Z_TEST.";
    QTest::newRow("rfc:Error of the SOAP functions namespace")
        << Envelope("<SOAP-ENV:Fault "
                    "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><faultcode>SOAP-ENV:Server"
                    "</faultcode><faultstring>Internal Server Error</faultstring><detail><rfc:Error "
                    "xmlns:rfc=\"urn:sap-com:document:sap:soap:functions\"><type>SYSTEM_FAILURE</"
                    "type><message>Function "
                    "module Z_TEST is not remote-enabled</message></rfc:Error></detail></SOAP-ENV:Fault>",
               "SOAP-ENV")
        << ""
        << "Function module Z_TEST is not remote-enabled"
        << "Function module Z_TEST is not remote-enabled (SYSTEM_FAILURE): Internal Server Error";
    QTest::newRow("faultstring naming an exception, no detail") << Envelope(
        "<soap-env:Fault><faultcode>soap-env:Client</faultcode><faultstring>not_authorized"
        "</faultstring></soap-env:Fault>") << "NOT_AUTHORIZED"
                                                                << ""
                                                                << "NOT_AUTHORIZED: not_authorized";
}

void TestSoapEnvelope::faults()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, exceptionName);
    QFETCH(QString, message);
    QFETCH(QString, summary);
    const auto info = TestFunction();
    // The first size feeds the answer in one piece, the second in threes, which splits tags and
    // names. The data is made anew each time, so the second reading can't profit from the first.
    for (const qsizetype piece : { answer.size(), qsizetype(3) }) {
        FunctionData data = MakeFunctionData(*info);
        const auto fault = ParseInPieces(answer, piece, *info, data);
        // A fault is a proper answer and is returned, while an answer that can't be understood
        // throws.
        QVERIFY(fault.has_value());
        QCOMPARE(fault->exceptionName, exceptionName);
        QCOMPARE(fault->message, message);
        QVERIFY(!fault->code.isEmpty());
        QVERIFY(!fault->text.isEmpty());
        QCOMPARE(FaultSummary(*fault), summary);
    }
}

void TestSoapEnvelope::faultLeavesValuesAlone()
{
    const auto info = TestFunction();
    FunctionData data = MakeFunctionData(*info);
    // A response that leaves RESPTEXT and RFCTABLE out would empty them. A fault must not, so both
    // are given contents here that have to survive.
    data[Index(*info, "RESPTEXT")].scalar = QStringLiteral("before");
    const int table = Index(*info, "RFCTABLE");
    data[table].rows.appendRow();
    const auto fault = ParseAnswer(Envelope("<soap-env:Fault><faultcode>soap-env:Client</"
                                            "faultcode><faultstring>X</faultstring></soap-env:Fault>"),
        *info, data);
    QVERIFY(fault.has_value());
    QCOMPARE(*data[Index(*info, "RESPTEXT")].scalar, u"before");
    QCOMPARE(data[table].rows.rowCount(), 1);
}

void TestSoapEnvelope::brokenAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    // A complete and valid answer from which several rows are derived, so that those fail only
    // because of the one thing changed in them.
    const QByteArray good
        = Response("<RESPTEXT>ok</RESPTEXT><RFCTABLE><item><RFCCHAR1>A</RFCCHAR1></item></RFCTABLE>");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("HTML logon page") << QByteArray(
        "<html><head><title>Logon failed</title></head><body>401</body></html>");
    QTest::newRow("plain text") << QByteArray("Internal Server Error");
    // "<RFCCHAR1>" is 10 characters long, so 12 keeps the cell's "A" and the '<' of its end tag.
    // RESPTEXT is complete by then, and must still not be taken.
    QTest::newRow("cut inside a table") << good.left(good.indexOf("<RFCCHAR1>") + 12);
    // Drops "lope>" from the last end tag. The whole response has been read at that point, so
    // values may be handed over only once the document has really ended.
    QTest::newRow("cut before the end of the envelope") << good.left(good.size() - 5);
    // The byte E9 is é in Latin-1. In UTF-8 it opens a sequence of three bytes, and the '<' that
    // follows can't continue it.
    QTest::newRow("not UTF-8") << Response("<RESPTEXT>caf\xe9</RESPTEXT>");
    QTest::newRow("mismatched tags") << Response("<RESPTEXT>ok</RESPTEX>");
    QTest::newRow("trailing garbage") << good + "<more/>";
    QTest::newRow("another function's response") << Response("<RESPTEXT>ok</RESPTEXT>", "rfc", "Z_OTHER");
    QTest::newRow("response in the wrong namespace")
        << Envelope("<x:Z_TEST.Response xmlns:x=\"urn:other\"><RESPTEXT>ok</RESPTEXT></x:Z_TEST.Response>");
    QTest::newRow("envelope in the wrong namespace")
        << QByteArray("<e:Envelope xmlns:e=\"urn:other\"><e:Body/></e:Envelope>");
    QTest::newRow("no body") << QByteArray(
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"/>");
    QTest::newRow("empty body") << Envelope("");
    QTest::newRow("a date the type rejects")
        << Response("<ECHOSTRUCT><RFCDATE>2002/02/04</RFCDATE></ECHOSTRUCT>");
    QTest::newRow("an integer the type rejects") << Response("<COUNTER>many</COUNTER>");
    // XML itself knows only five named entities, and the one for a fixed space comes from HTML.
    QTest::newRow("undefined entity") << Response("<RESPTEXT>&nbsp;</RESPTEXT>");
    // SOAP forbids a DTD: no entity of one may ever reach a value.
    QTest::newRow("internal entity") << WithDoctype(
        "<!DOCTYPE x [<!ENTITY e \"ENTITY\">]>", Response("<RESPTEXT>&e;</RESPTEXT>"));
    // Declares no entity and uses none, so the declaration alone has to be reason enough to refuse
    // the answer.
    QTest::newRow("document type without entities")
        << WithDoctype("<!DOCTYPE Envelope>", Response("<RESPTEXT>ok</RESPTEXT>"));
    // The tags balance and the document is well formed, so the refusal has to come from a limit on
    // what a fault detail may hold, not from a syntax error.
    QTest::newRow("fault detail nested without end")
        << Envelope("<soap-env:Fault><faultcode>soap-env:Server"
                    "</faultcode><faultstring>x</faultstring><detail>"
               + QByteArray("<a>").repeated(75000) + QByteArray("</a>").repeated(75000)
               + "</detail></soap-env:Fault>");
}

void TestSoapEnvelope::brokenAnswers()
{
    QFETCH(QByteArray, answer);
    const auto info = TestFunction();
    // Whole, and while it arrives byte by byte.
    for (const qsizetype piece : { qsizetype(0), qsizetype(1) }) {
        FunctionData data = MakeFunctionData(*info);
        // Shows afterwards whether anything was written. Several of the answers contain a readable
        // RESPTEXT of "ok" before or beside the broken part, which would replace this text if
        // values were stored as they are read.
        data[Index(*info, "RESPTEXT")].scalar = QStringLiteral("before");
        // 0 only marks the reading in one go. It can't be handed to ParseInPieces(), whose
        // position would never move.
        if (piece == 0)
            QVERIFY_THROWS_EXCEPTION(sap::SapError, ParseAnswer(answer, *info, data));
        else
            QVERIFY_THROWS_EXCEPTION(sap::SapError, ParseInPieces(answer, piece, *info, data));
        // Nothing of a broken answer is taken.
        QCOMPARE(*data[Index(*info, "RESPTEXT")].scalar, u"before");
        QCOMPARE(data[Index(*info, "RFCTABLE")].rows.rowCount(), 0);
    }
}

// The lengths belong to the description built in valuesBoundedByTheirTypes(). The limit for a text
// is that length counted in characters: with 20 for EV_CHAR, 20 characters pass and 21 don't. The
// Chinese row has 20 characters in 60 bytes and passes, so UTF-8 bytes are not what is counted.
void TestSoapEnvelope::valuesBoundedByTheirTypes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("accepted");
    const QByteArray chinese = QByteArray("\xe4\xb8\xad").repeated(20);
    QTest::newRow("CHAR 10 at its length") << "<EV_CHAR>" + QByteArray(20, 'x') + "</EV_CHAR>" << true;
    QTest::newRow("CHAR 10 in Chinese at its length") << "<EV_CHAR>" + chinese + "</EV_CHAR>" << true;
    QTest::newRow("CHAR 10 one longer") << "<EV_CHAR>" + QByteArray(21, 'x') + "</EV_CHAR>" << false;
    // Each run of 15 blanks is within the limit of 20, but together they make 30. Markup in
    // between must not start the count again.
    QTest::newRow("CHAR 10 as blanks with markup")
        << "<EV_CHAR>" + QByteArray(15, ' ') + "<b/>" + QByteArray(15, ' ') + "</EV_CHAR>" << false;
    QTest::newRow("NUMC 6 one longer") << "<EV_NUMC>" + QByteArray(13, '1') + "</EV_NUMC>" << false;
    QTest::newRow("DATS padded past any date") << "<EV_DATE>" + QByteArray(30, ' ') + "</EV_DATE>" << false;
    QTest::newRow("a cell one longer")
        << "<ET_LINES><item><CODE>" + QByteArray(13, 'x') + "</CODE></item></ET_LINES>" << false;
    // Each of the ten values fits its 12 characters exactly. Only their sum, 120 for one line, is
    // too much, so repeating a field can't be used to get round the limit of the cell.
    QTest::newRow("a cell repeated past its line")
        << "<ET_LINES><item>" + QByteArray("<CODE>xxxxxxxxxxxx</CODE>").repeated(10) + "</item></ET_LINES>"
        << false;
    // DEEP is a table within the line and has a length of 8, while the blanks and digits inside it
    // come to about 1800 characters. They must not be counted against the line, or an indented
    // answer would be refused.
    QTest::newRow("an indented table inside a line") << "<ET_LINES><item><CODE>x</CODE><DEEP>"
            + QByteArray("\n          <item>\n            <A>1</A>\n          </item>").repeated(50)
            + "\n        </DEEP></item></ET_LINES>" << true;
    // A STRING has no fixed length, so the 8 in its description is not its limit.
    // MaxStringWireLength is, and it has to be at least this 1048576.
    QTest::newRow("STRING of 1 MiB") << "<EV_STRING>" + QByteArray(1 << 20, 's') + "</EV_STRING>" << true;
    QTest::newRow("STRING past its bound")
        << "<EV_STRING>" + QByteArray(MaxStringWireLength + 1, 's') + "</EV_STRING>" << false;
}

void TestSoapEnvelope::valuesBoundedByTheirTypes()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, accepted);
    // Lengths in bytes, as a Unicode system gives them: two a character.
    auto line = std::make_shared<StructureInfo>();
    line->fields = { FieldInfo { QStringLiteral("CODE"), QString(), u'C', 12, 0 },
        FieldInfo { QStringLiteral("DEEP"), QString(), u'h', 8, 0 } };
    line->index();
    FunctionInfo info;
    info.name = QStringLiteral("Z_TEST");
    for (const auto &[name, exid, length] :
        { std::tuple("EV_CHAR", u'C', 20), std::tuple("EV_NUMC", u'N', 12), std::tuple("EV_DATE", u'D', 16),
            std::tuple("EV_STRING", u'g', 8) }) {
        ParameterInfo parameter = Parameter(ParameterClass::Export, name);
        // Parameter() fills in only the default type letter and no length, so both are set here
        // before the parameter is added. The limits depend on them.
        parameter.type.exid = exid;
        parameter.type.intLength = length;
        info.parameters << parameter;
    }
    info.parameters << Parameter(ParameterClass::Table, "ET_LINES", 'C', line);
    info.index();

    FunctionData data = MakeFunctionData(info);
    if (accepted) {
        QVERIFY(!ParseAnswer(Response(content), info, data).has_value());
    } else {
        QVERIFY_THROWS_EXCEPTION(sap::SapError, ParseAnswer(Response(content), info, data));
        // Short contents are split into sevens. The STRING past its bound goes in pieces of 65536,
        // as tiny ones would mean a very large number of feeds.
        const qsizetype piece = content.size() > 4096 ? 65536 : 7;
        // The limits must hold while the answer arrives too. Only the exception is checked here,
        // so the data of the first attempt can be used again.
        QVERIFY_THROWS_EXCEPTION(sap::SapError, ParseInPieces(Response(content), piece, info, data));
    }
}

// A core application is enough, since the tests open no windows. The .moc file has to be included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
KOVALIN_TEST_MAIN(TestSoapEnvelope, QCoreApplication)
#include "tst_sap_soap_envelope.moc"
