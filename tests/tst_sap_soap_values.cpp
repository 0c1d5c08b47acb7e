// SPDX-License-Identifier: MIT
// Endpoint forming, value conversion between display and wire forms, and the
// rows an answer is read into: the one cell arena, filled by the reader's row
// builder.
#include <QTest>

#include "platform/CellStore.h"
#include "sap/TransportInterface.h"
#include "sap/soap/Endpoint.h"
#include "sap/soap/RowBuilder.h"
#include "sap/soap/ValueCodec.h"
#include "support/TestMain.h"

using namespace sap::soap;
using platform::CellStore;

namespace {

QString Text(const CellStore &rows, int row, int field)
{
    return rows.text(row, field).toString();
}

} // namespace

class TestSoapValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endpoint_data();
    void endpoint();
    void badEndpoint_data();
    void badEndpoint();

    void toWire_data();
    void toWire();
    void fromWire_data();
    void fromWire();
    void badDisplayValue_data();
    void badDisplayValue();
    void badWireValue_data();
    void badWireValue();
    void floatRoundTrip_data();
    void floatRoundTrip();

    void cellsShiftWhenACellChanges();
    void rowBuilderOrdersCells();
    void rowBuilderCountsUtf16Units();
    void rowsOfLatin1AndWideText();
    void rewrittenRowsStayReadable();
    void fillingRowsCellByCell();
};

// ---- endpoint -------------------------------------------------------------

void TestSoapValues::endpoint_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("systemNumber");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("expected");

    // A host name: HTTPS on 443<NN>.
    QTest::newRow("host, system 00") << "sap01" << 0 << "001"
                                     << "https://sap01:44300/sap/bc/soap/rfc?sap-client=001";
    QTest::newRow("host, system 07") << "sap01.example.com" << 7 << "800"
                                     << "https://sap01.example.com:44307/sap/bc/soap/rfc?sap-client=800";
    QTest::newRow("host, system 99") << "10.1.2.3" << 99 << "001"
                                     << "https://10.1.2.3:44399/sap/bc/soap/rfc?sap-client=001";
    QTest::newRow("host with blanks") << "  sap01 " << 12 << " 001 "
                                      << "https://sap01:44312/sap/bc/soap/rfc?sap-client=001";
    QTest::newRow("IPv6 host") << "::1" << 0 << "001"
                               << "https://[::1]:44300/sap/bc/soap/rfc?sap-client=001";
    QTest::newRow("no client") << "sap01" << 0 << ""
                               << "https://sap01:44300/sap/bc/soap/rfc";

    // A URL: taken as written; the system number does not matter.
    QTest::newRow("http URL without path") << "http://127.0.0.1:8000" << 0 << "001"
                                           << "http://127.0.0.1:8000/sap/bc/soap/rfc?sap-client=001";
    QTest::newRow("http URL with slash") << "http://127.0.0.1:8000/" << 5 << "001"
                                         << "http://127.0.0.1:8000/sap/bc/soap/rfc?sap-client=001";
    QTest::newRow("http URL with path") << "http://sap01:8000/custom/rfc" << 0 << "001"
                                        << "http://sap01:8000/custom/rfc?sap-client=001";
    QTest::newRow("https URL, default port") << "https://sap01.example.com" << 0 << "001"
                                             << "https://sap01.example.com/sap/bc/soap/rfc?sap-client=001";
    QTest::newRow("URL in capitals") << "HTTPS://SAP01:44301" << 0 << "001"
                                     << "https://sap01:44301/sap/bc/soap/rfc?sap-client=001";
    QTest::newRow("URL's own client replaced")
        << "http://h:8000/sap/bc/soap/rfc?sap-client=999&sap-language=EN" << 0 << "001"
        << "http://h:8000/sap/bc/soap/rfc?sap-language=EN&sap-client=001";
    QTest::newRow("URL keeps its client when none given")
        << "http://h:8000/sap/bc/soap/rfc?sap-client=999" << 0 << ""
        << "http://h:8000/sap/bc/soap/rfc?sap-client=999";
}

void TestSoapValues::endpoint()
{
    QFETCH(QString, server);
    QFETCH(int, systemNumber);
    QFETCH(QString, client);
    QFETCH(QString, expected);
    QCOMPARE(SoapEndpoint(server, systemNumber, client).toString(QUrl::FullyEncoded), expected);
}

void TestSoapValues::badEndpoint_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("systemNumber");

    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blanks") << "   " << 0;
    QTest::newRow("system number -1") << "sap01" << -1;
    QTest::newRow("system number 100") << "sap01" << 100;
    QTest::newRow("host with a blank") << "sap 01" << 0;
    QTest::newRow("router string") << "/H/saprouter/S/3299/H/sap01" << 0;
    QTest::newRow("URL without host") << "http://" << 0;
    QTest::newRow("URL with credentials") << "http://user:secret@sap01:8000/" << 0;
}

void TestSoapValues::badEndpoint()
{
    QFETCH(QString, server);
    QFETCH(int, systemNumber);
    QVERIFY_THROWS_EXCEPTION(sap::SapError, SoapEndpoint(server, systemNumber, QStringLiteral("001")));
}

// ---- values ----------------------------------------------------------------

void TestSoapValues::toWire_data()
{
    QTest::addColumn<QChar>("exid");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wire");

    // Dates and times
    QTest::newRow("DATS") << QChar(u'D') << "20020204"
                          << "2002-02-04";
    QTest::newRow("DATS initial") << QChar(u'D') << "00000000"
                                  << "0000-00-00";
    QTest::newRow("DATS typed with dashes") << QChar(u'D') << "2002-02-04"
                                            << "2002-02-04";
    QTest::newRow("TIMS") << QChar(u'T') << "201501"
                          << "20:15:01";
    QTest::newRow("TIMS initial") << QChar(u'T') << "000000"
                                  << "00:00:00";
    QTest::newRow("TIMS typed with colons") << QChar(u'T') << "20:15:01"
                                            << "20:15:01";
    // Raw bytes
    QTest::newRow("RAW") << QChar(u'X') << "ABCDEF"
                         << "q83v";
    QTest::newRow("RAW lower case") << QChar(u'X') << "f1f2f3"
                                    << "8fLz";
    QTest::newRow("XSTRING") << QChar(u'y') << "00FF"
                             << "AP8=";
    // Numbers
    QTest::newRow("FLTP 314") << QChar(u'F') << "314"
                              << "3.14E2";
    QTest::newRow("FLTP -314") << QChar(u'F') << "-314"
                               << "-3.14E2";
    QTest::newRow("FLTP 3.14") << QChar(u'F') << "3.14"
                               << "3.14E0";
    QTest::newRow("FLTP small") << QChar(u'F') << "0.00015"
                                << "1.5E-4";
    QTest::newRow("FLTP zero") << QChar(u'F') << "0"
                               << "0E0";
    QTest::newRow("FLTP with exponent") << QChar(u'F') << "-3.14E+02"
                                        << "-3.14E2";
    QTest::newRow("INT4") << QChar(u'I') << "-123"
                          << "-123";
    QTest::newRow("INT4 plus sign") << QChar(u'I') << "+42"
                                    << "42";
    QTest::newRow("INT4 maximum") << QChar(u'I') << "2147483647"
                                  << "2147483647";
    QTest::newRow("INT2 minimum") << QChar(u's') << "-32768"
                                  << "-32768";
    QTest::newRow("INT1 maximum") << QChar(u'b') << "255"
                                  << "255";
    QTest::newRow("INT8") << QChar(u'8') << "-9000000000"
                          << "-9000000000";
    QTest::newRow("packed") << QChar(u'P') << "-1.23"
                            << "-1.23";
    QTest::newRow("packed, sign last") << QChar(u'P') << "1.23-"
                                       << "-1.23";
    QTest::newRow("packed integer") << QChar(u'P') << "17"
                                    << "17";
    QTest::newRow("NUMC") << QChar(u'N') << "001234"
                          << "001234";
    // Texts
    QTest::newRow("CHAR keeps leading blanks") << QChar(u'C') << " Hi  "
                                               << " Hi";
    QTest::newRow("CHAR Chinese") << QChar(u'C') << "中文 text"
                                  << "中文 text";
    QTest::newRow("STRING keeps every blank") << QChar(u'g') << " x  "
                                              << " x  ";
}

void TestSoapValues::toWire()
{
    QFETCH(QChar, exid);
    QFETCH(QString, display);
    QFETCH(QString, wire);
    QCOMPARE(ToWire(exid, display), wire);
}

void TestSoapValues::fromWire_data()
{
    QTest::addColumn<QChar>("exid");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("display");

    QTest::newRow("DATS") << QChar(u'D') << "2002-02-04"
                          << "20020204";
    QTest::newRow("DATS initial") << QChar(u'D') << "0000-00-00"
                                  << "00000000";
    QTest::newRow("DATS compact") << QChar(u'D') << "20020204"
                                  << "20020204";
    QTest::newRow("TIMS") << QChar(u'T') << "20:15:01"
                          << "201501";
    QTest::newRow("TIMS initial") << QChar(u'T') << "00:00:00"
                                  << "000000";
    QTest::newRow("RAW") << QChar(u'X') << "q83v"
                         << "ABCDEF";
    QTest::newRow("RAW F1F2F3") << QChar(u'X') << "8fLz"
                                << "F1F2F3";
    QTest::newRow("FLTP -3.14E2") << QChar(u'F') << "-3.14E2"
                                  << "-314";
    QTest::newRow("FLTP 3.14E0") << QChar(u'F') << "3.14E0"
                                 << "3.14";
    QTest::newRow("FLTP 1.5E-3") << QChar(u'F') << "1.5E-3"
                                 << "0.0015";
    QTest::newRow("FLTP 0E0") << QChar(u'F') << "0E0"
                              << "0";
    QTest::newRow("FLTP plain") << QChar(u'F') << "2.5"
                                << "2.5";
    QTest::newRow("INT4") << QChar(u'I') << "-123"
                          << "-123";
    QTest::newRow("INT4 with blanks") << QChar(u'I') << " 42 "
                                      << "42";
    QTest::newRow("packed") << QChar(u'P') << "-1.23"
                            << "-1.23";
    QTest::newRow("NUMC") << QChar(u'N') << "000042"
                          << "000042";
    QTest::newRow("NUMC with blanks") << QChar(u'N') << " 0042 "
                                      << "0042";
    QTest::newRow("CHAR leading blanks") << QChar(u'C') << "  Hi"
                                         << "  Hi";
    QTest::newRow("empty") << QChar(u'D') << ""
                           << "";
}

void TestSoapValues::fromWire()
{
    QFETCH(QChar, exid);
    QFETCH(QString, wire);
    QFETCH(QString, display);
    QCOMPARE(FromWire(exid, wire), display);
}

void TestSoapValues::badDisplayValue_data()
{
    QTest::addColumn<QChar>("exid");
    QTest::addColumn<QString>("display");

    QTest::newRow("INT4 letters") << QChar(u'I') << "abc";
    QTest::newRow("INT4 fraction") << QChar(u'I') << "1.5";
    QTest::newRow("INT4 too large") << QChar(u'I') << "2147483648";
    QTest::newRow("INT4 only a sign") << QChar(u'I') << "-";
    QTest::newRow("INT1 negative") << QChar(u'b') << "-1";
    QTest::newRow("INT1 256") << QChar(u'b') << "256";
    QTest::newRow("INT2 40000") << QChar(u's') << "40000";
    QTest::newRow("DATS short") << QChar(u'D') << "2002024";
    QTest::newRow("DATS letters") << QChar(u'D') << "abcdefgh";
    QTest::newRow("DATS other separator") << QChar(u'D') << "2002/02/04";
    QTest::newRow("TIMS short") << QChar(u'T') << "2015";
    QTest::newRow("TIMS wrong separator") << QChar(u'T') << "20-15-01";
    QTest::newRow("RAW odd digits") << QChar(u'X') << "ABC";
    QTest::newRow("RAW not hex") << QChar(u'X') << "XYZ1";
    QTest::newRow("FLTP letters") << QChar(u'F') << "abc";
    QTest::newRow("FLTP comma") << QChar(u'F') << "3,14";
    QTest::newRow("FLTP infinity") << QChar(u'F') << "inf";
    QTest::newRow("packed two periods") << QChar(u'P') << "1.2.3";
    QTest::newRow("packed comma") << QChar(u'P') << "1,5";
    QTest::newRow("packed exponent") << QChar(u'P') << "1E3";
    QTest::newRow("NUMC letters") << QChar(u'N') << "12a";
}

void TestSoapValues::badDisplayValue()
{
    QFETCH(QChar, exid);
    QFETCH(QString, display);
    QVERIFY_THROWS_EXCEPTION(sap::SapError, ToWire(exid, display));
}

void TestSoapValues::badWireValue_data()
{
    QTest::addColumn<QChar>("exid");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<int>("intLength"); // bytes; 0 unknown

    QTest::newRow("NUMC letters") << QChar(u'N') << "0555550024\ufffd" << 0;
    QTest::newRow("DATS slashes") << QChar(u'D') << "2002/02/04" << 0;
    QTest::newRow("TIMS letters") << QChar(u'T') << "ab:cd:ef" << 0;
    QTest::newRow("RAW not base64") << QChar(u'X') << "!!!" << 0;
    QTest::newRow("FLTP letters") << QChar(u'F') << "x" << 0;
    QTest::newRow("INT4 letters") << QChar(u'I') << "x" << 0;
    QTest::newRow("INT1 out of range") << QChar(u'b') << "300" << 0;
    // ---- base64 as SAP writes it: padded, standard alphabet ----
    QTest::newRow("RAW unpadded") << QChar(u'X') << "AQI" << 0;
    QTest::newRow("RAW one pad missing") << QChar(u'X') << "AQ=" << 0;
    QTest::newRow("RAW URL-safe alphabet") << QChar(u'X') << "-_-_" << 0;
    QTest::newRow("RAW padding inside") << QChar(u'X') << "AQ==AQ==" << 0;
    QTest::newRow("XSTRING unpadded") << QChar(u'y') << "AQIDBA" << 0;
    // ---- a RAW no longer than its field ----
    QTest::newRow("RAW 3 holding 4 bytes") << QChar(u'X') << "AQIDBA==" << 3;
    QTest::newRow("RAW 16 holding 17 bytes")
        << QChar(u'X') << QString::fromLatin1(QByteArray(17, 'A').toBase64()) << 16;
}

void TestSoapValues::badWireValue()
{
    QFETCH(QChar, exid);
    QFETCH(QString, wire);
    QFETCH(int, intLength);
    QVERIFY_THROWS_EXCEPTION(sap::SapError, FromWire(exid, wire, intLength));
}

void TestSoapValues::floatRoundTrip_data()
{
    QTest::addColumn<QString>("display");
    QTest::newRow("0.1") << "0.1";
    QTest::newRow("1234.5678") << "1234.5678";
    QTest::newRow("-0.000123") << "-0.000123";
    QTest::newRow("1e+20") << "1e+20";
    QTest::newRow("0.30000000000000004") << "0.30000000000000004";
}

void TestSoapValues::floatRoundTrip()
{
    QFETCH(QString, display);
    QCOMPARE(FromWire(u'F', ToWire(u'F', display)), display);
}

// ---- row storage -------------------------------------------------------------

void TestSoapValues::cellsShiftWhenACellChanges()
{
    CellStore rows(3);
    rows.appendRow();
    rows.appendRow();
    QCOMPARE(rows.rowCount(), 2);
    QVERIFY(rows.text(0, 1).isEmpty());

    rows.write(0, 1, u"middle");
    rows.write(0, 0, u"a");
    rows.write(0, 2, u"end");
    rows.write(1, 2, u"x");
    QCOMPARE(Text(rows, 0, 0), QStringView(u"a"));
    QCOMPARE(Text(rows, 0, 1), QStringView(u"middle"));
    QCOMPARE(Text(rows, 0, 2), QStringView(u"end"));

    // Shorter, then longer: the cells after it move along.
    rows.write(0, 1, u"m");
    QCOMPARE(Text(rows, 0, 1), QStringView(u"m"));
    QCOMPARE(Text(rows, 0, 2), QStringView(u"end"));
    rows.write(0, 0, u"a much longer first cell");
    QCOMPARE(Text(rows, 0, 0), QStringView(u"a much longer first cell"));
    QCOMPARE(Text(rows, 0, 1), QStringView(u"m"));
    QCOMPARE(Text(rows, 0, 2), QStringView(u"end"));
    rows.write(0, 1, u"");
    QVERIFY(rows.text(0, 1).isEmpty());
    QCOMPARE(Text(rows, 0, 2), QStringView(u"end"));

    QVERIFY(rows.text(1, 0).isEmpty());
    QCOMPARE(Text(rows, 1, 2), QStringView(u"x"));
}

void TestSoapValues::rowBuilderOrdersCells()
{
    CellStore rows(3);
    RowBuilder builder;

    // In line order, one cell missing.
    builder.start(3);
    builder.beginCell(0);
    builder.append(u"one");
    builder.endCell(0);
    builder.beginCell(2);
    builder.append(u"three");
    builder.endCell(2);
    builder.finish(rows);

    // Out of order, and a cell given twice (the last one counts).
    builder.start(3);
    for (auto [column, text] :
        { std::pair { 2, u"c" }, std::pair { 0, u"a" }, std::pair { 1, u"old" }, std::pair { 1, u"b" } }) {
        builder.beginCell(column);
        builder.append(QStringView(text));
        builder.endCell(column);
    }
    builder.finish(rows);

    QCOMPARE(rows.rowCount(), 2);
    QCOMPARE(Text(rows, 0, 0), QStringView(u"one"));
    QVERIFY(rows.text(0, 1).isEmpty());
    QCOMPARE(Text(rows, 0, 2), QStringView(u"three"));
    QCOMPARE(Text(rows, 1, 0), QStringView(u"a"));
    QCOMPARE(Text(rows, 1, 1), QStringView(u"b"));
    QCOMPARE(Text(rows, 1, 2), QStringView(u"c"));
}

void TestSoapValues::rowBuilderCountsUtf16Units()
{
    CellStore rows(2);
    RowBuilder builder;
    const QByteArray chinese = QStringLiteral("中").toUtf8(); // 3 bytes, 1 unit
    const QByteArray emoji = QStringLiteral("\U0001F600").toUtf8(); // 4 bytes, 2 units

    // Pieces cut inside a character, as a parser may hand them over.
    builder.start(2);
    builder.beginCell(1);
    QCOMPARE(builder.append("ab", 2), 2);
    builder.endCell(1);
    builder.beginCell(0);
    QCOMPARE(builder.append(chinese.constData(), 1) + builder.append(chinese.constData() + 1, 2), 1);
    QCOMPARE(builder.append(emoji.constData(), 2) + builder.append(emoji.constData() + 2, 2), 2);
    builder.endCell(0);
    QCOMPARE(builder.units(), 5);
    builder.finish(rows);
    QCOMPARE(Text(rows, 0, 0), QStringLiteral("中\U0001F600"));
    QCOMPARE(Text(rows, 0, 1), QStringLiteral("ab"));

    // Truncating gives back the units of what it drops.
    builder.start(1);
    builder.append("x", 1);
    const qsizetype mark = builder.bytes();
    builder.append(emoji.constData(), emoji.size());
    builder.truncate(mark);
    QCOMPARE(builder.units(), 1);
    QCOMPARE(builder.text(), QStringLiteral("x"));
}

void TestSoapValues::rowsOfLatin1AndWideText()
{
    CellStore rows(2);
    const QStringList texts { QStringLiteral("ab"), QStringLiteral("\u00fc\u00ff"), QStringLiteral("\u4e2d"),
        QStringLiteral("\U0001F600"), QString() };
    // Each text beside each other, so that Latin-1 and UTF-16 rows alternate.
    for (const QString &first : texts) {
        for (const QString &second : texts) {
            const std::uint32_t ends[]
                = { std::uint32_t(first.size()), std::uint32_t(first.size() + second.size()) };
            rows.appendRow(QString(first + second), ends);
        }
    }
    rows.appendRow();
    QCOMPARE(rows.rowCount(), int(texts.size() * texts.size()) + 1);
    int row = 0;
    for (const QString &first : texts) {
        for (const QString &second : texts) {
            QCOMPARE(Text(rows, row, 0), first);
            QCOMPARE(Text(rows, row, 1), second);
            QCOMPARE(rows.text(row, 1).isEmpty(), second.isEmpty());
            ++row;
        }
    }
    QVERIFY(rows.text(row, 0).isEmpty());

    const CellStore copy = rows;
    rows.clear();
    QCOMPARE(rows.rowCount(), 0);
    QCOMPARE(Text(copy, 2, 1), texts[2]);
    QCOMPARE(Text(copy, 7, 0), texts[1]);
}

void TestSoapValues::rewrittenRowsStayReadable()
{
    // Rewriting rows other than the last leaves their old records behind until
    // the store is compacted; every value must survive that.
    CellStore rows(3);
    constexpr int count = 500;
    for (int r = 0; r < count; ++r)
        rows.appendRow();
    const auto expected = [](int round, int r, int c) {
        return QStringLiteral("%1/%2/%3")
            .arg(round)
            .arg(r)
            .arg(c)
            .leftJustified(20 + c, r % 2 ? u'\u4e2d' : u'x');
    };
    for (int round = 0; round < 10; ++round) {
        for (int r = count - 1; r >= 0; --r) {
            for (int c = 0; c < 3; ++c)
                rows.write(r, c, expected(round, r, c));
        }
    }
    for (int r = 0; r < count; ++r) {
        for (int c = 0; c < 3; ++c)
            QCOMPARE(Text(rows, r, c), expected(9, r, c));
    }
    rows.write(count - 1, 1, u"");
    QVERIFY(rows.text(count - 1, 1).isEmpty());
    QCOMPARE(Text(rows, count - 1, 2), expected(9, count - 1, 2));
}

void TestSoapValues::fillingRowsCellByCell()
{
    // As a request is filled: a new last row, its cells left to right, some
    // skipped, some of them not Latin-1; then a cell before filled ones.
    CellStore rows(4);
    const QStringList cells { QStringLiteral("ab"), QString(), QStringLiteral("\u4e2d\u00fc"),
        QStringLiteral("\u00e9") };
    for (int r = 0; r < 300; ++r) {
        rows.appendRow();
        for (int c = 0; c < 4; ++c) {
            if (!cells[c].isEmpty())
                rows.write(r, c, QString(cells[c] + QString::number(r)));
        }
    }
    rows.write(299, 1, u"late");
    rows.write(299, 0, u"x");
    for (int r = 0; r < 300; ++r) {
        const bool changed = r == 299;
        QCOMPARE(Text(rows, r, 0), changed ? QStringLiteral("x") : cells[0] + QString::number(r));
        QCOMPARE(Text(rows, r, 1), changed ? QStringLiteral("late") : QString());
        QCOMPARE(Text(rows, r, 2), cells[2] + QString::number(r));
        QCOMPARE(Text(rows, r, 3), cells[3] + QString::number(r));
    }

    // A null value after a wide cell of the last row: nothing is copied.
    rows.appendRow();
    rows.write(300, 0, u"\u4e2d");
    rows.write(300, 1, QString());
    rows.write(300, 2, QStringView());
    QCOMPARE(Text(rows, 300, 0), QStringLiteral("\u4e2d"));
    QVERIFY(rows.text(300, 1).isEmpty());
    QVERIFY(rows.text(300, 2).isEmpty());
}

KOVALIN_TEST_MAIN(TestSoapValues, QCoreApplication)
#include "tst_sap_soap_values.moc"
