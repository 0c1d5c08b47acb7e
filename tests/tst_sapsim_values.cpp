// SPDX-License-Identifier: MIT
// Value forms of the simulated system: wire forms of SOAP-RFC, internal forms,
// and the RFC_READ_TABLE slot of each type.
#include <QTest>

#include "sapsim/AbapType.h"
#include "sapsim/DecimalText.h"
#include "support/TestMain.h"

using sapsim::DataType;
using sapsim::ScalarType;

// Makes the type known to QVariant, which the test tables use to store their cells; addColumn and
// QFETCH with a ScalarType need it.
Q_DECLARE_METATYPE(sapsim::ScalarType)

class TestSapsimValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromWire_data();
    void fromWire();
    void rejectedOnTheWire_data();
    void rejectedOnTheWire();
    void toWire_data();
    void toWire();
    void slot_data();
    void slot();
    void lengths_data();
    void lengths();
    void decimals_data();
    void decimals();
};

// Each row gives a type, the text as it comes in a request, and the text kept inside. The braces
// hold the type, its length and, for packed numbers, the decimals, which count towards the length.
void TestSapsimValues::fromWire_data()
{
    QTest::addColumn<ScalarType>("type");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("internal");

    // character types keep leading blanks, lose trailing ones, are cut to LENG
    QTest::newRow("char leading blank") << ScalarType { DataType::Char, 10 } << " Hi  "
                                        << " Hi";
    QTest::newRow("char cut") << ScalarType { DataType::Char, 3 } << "ABCDE"
                              << "ABC";
    // Four characters fit into length 5 although they take twelve bytes in UTF-8: the length
    // counts characters.
    QTest::newRow("char unicode") << ScalarType { DataType::Char, 5 } << QString::fromUtf8("中文测试")
                                  << QString::fromUtf8("中文测试");
    // Digits are filled up with zeros on the left, 1234 in length 6 becoming 001234. The empty
    // text in the next row follows the same rule and gives zeros only.
    QTest::newRow("numc padded") << ScalarType { DataType::Numc, 6 } << "1234"
                                 << "001234";
    QTest::newRow("numc empty") << ScalarType { DataType::Numc, 3 } << ""
                                << "000";
    QTest::newRow("date") << ScalarType { DataType::Dats, 8 } << "2002-02-04"
                          << "20020204";
    // The all-zero date is no calendar day but is let through as the initial value, while an
    // impossible day such as 30 February is refused.
    QTest::newRow("date initial") << ScalarType { DataType::Dats, 8 } << "0000-00-00"
                                  << "00000000";
    QTest::newRow("time") << ScalarType { DataType::Tims, 6 } << "20:15:01"
                          << "201501";
    QTest::newRow("int4 negative") << ScalarType { DataType::Int4, 10 } << "-123"
                                   << "-123";
    QTest::newRow("int1 top") << ScalarType { DataType::Int1, 3 } << "255"
                              << "255";
    QTest::newRow("float") << ScalarType { DataType::Fltp, 16 } << "-3.14E2"
                           << "-3.14E2";
    // Floats are brought to one form with a single digit before the point and an exponent, so 1.5
    // becomes 1.5E0 even when the exponent is zero.
    QTest::newRow("float plain") << ScalarType { DataType::Fltp, 16 } << "1.5"
                                 << "1.5E0";
    QTest::newRow("packed") << ScalarType { DataType::Dec, 5, 2 } << "-1.23"
                            << "-1.23";
    // Missing decimals are filled up to the two that the type has, so equal amounts have equal
    // text.
    QTest::newRow("packed padded decimals") << ScalarType { DataType::Curr, 13, 2 } << "5"
                                            << "5.00";
    // The third decimal is a 5 and rounds the second one up. Too many decimals are rounded,
    // whereas too many digits before the point are an error.
    QTest::newRow("packed rounded") << ScalarType { DataType::Dec, 5, 2 } << "1.235"
                                    << "1.24";
    QTest::newRow("raw") << ScalarType { DataType::Raw, 3 } << "q83v"
                         << "ABCDEF";
    // One byte arrives for a length of three, and two zero bytes are added on the right. The
    // internal form is hexadecimal, so three bytes are six characters.
    QTest::newRow("raw short padded") << ScalarType { DataType::Raw, 3 } << "qw=="
                                      << "AB0000";
    QTest::newRow("raw empty") << ScalarType { DataType::Raw, 2 } << ""
                               << "0000";
}

void TestSapsimValues::fromWire()
{
    QFETCH(ScalarType, type);
    QFETCH(QString, wire);
    QFETCH(QString, internal);
    QString error;
    // The message is printed only when the conversion fails, which shows the reason next to the
    // row name.
    const auto value = sapsim::fromWire(type, wire, &error);
    QVERIFY2(value.has_value(), qPrintable(error));
    QCOMPARE(*value, internal);
}

void TestSapsimValues::rejectedOnTheWire_data()
{
    QTest::addColumn<ScalarType>("type");
    QTest::addColumn<QString>("wire");

    // The internal form of a date is not accepted on the wire; the dashes are required, as are the
    // colons of a time.
    QTest::newRow("date in internal form") << ScalarType { DataType::Dats, 8 } << "20020204";
    QTest::newRow("date impossible") << ScalarType { DataType::Dats, 8 } << "2002-02-30";
    QTest::newRow("time without colons") << ScalarType { DataType::Tims, 6 } << "201501";
    QTest::newRow("time 25 hours") << ScalarType { DataType::Tims, 6 } << "25:00:00";
    QTest::newRow("numc letters") << ScalarType { DataType::Numc, 4 } << "12A4";
    // Digits that do not fit are refused, unlike character fields, which are cut to their length.
    QTest::newRow("numc too long") << ScalarType { DataType::Numc, 2 } << "123";
    QTest::newRow("int not a number") << ScalarType { DataType::Int4, 10 } << "12x";
    // INT1 has no sign and ends at 255, so both 256 and -1 are out. The INT2 and INT4 rows are
    // likewise one above their highest values, 32767 and 2147483647.
    QTest::newRow("int1 overflow") << ScalarType { DataType::Int1, 3 } << "256";
    QTest::newRow("int1 negative") << ScalarType { DataType::Int1, 3 } << "-1";
    QTest::newRow("int2 overflow") << ScalarType { DataType::Int2, 5 } << "32768";
    QTest::newRow("int4 overflow") << ScalarType { DataType::Int4, 10 } << "2147483648";
    QTest::newRow("float text") << ScalarType { DataType::Fltp, 16 } << "pi";
    QTest::newRow("packed two points") << ScalarType { DataType::Dec, 5, 2 } << "1.2.3";
    // Five digits with two decimals leave three before the point, and 1234.5 needs four.
    QTest::newRow("packed overflow") << ScalarType { DataType::Dec, 5, 2 } << "1234.5";
    QTest::newRow("raw no base64") << ScalarType { DataType::Raw, 3 } << "!!!!";
    // Three bytes for a length of one: raw data that is too long is refused, not cut.
    QTest::newRow("raw too long") << ScalarType { DataType::Raw, 1 } << "q83v";
}

void TestSapsimValues::rejectedOnTheWire()
{
    QFETCH(ScalarType, type);
    QFETCH(QString, wire);
    QString error;
    // A refusal must give both no value and a message, so that the caller has something to report.
    QVERIFY(!sapsim::fromWire(type, wire, &error).has_value());
    QVERIFY(!error.isEmpty());
}

void TestSapsimValues::toWire_data()
{
    QTest::addColumn<ScalarType>("type");
    QTest::addColumn<QString>("internal");
    QTest::addColumn<QString>("wire");

    QTest::newRow("date") << ScalarType { DataType::Dats, 8 } << "20020204"
                          << "2002-02-04";
    QTest::newRow("date initial") << ScalarType { DataType::Dats, 8 } << "00000000"
                                  << "0000-00-00";
    QTest::newRow("time") << ScalarType { DataType::Tims, 6 } << "201501"
                          << "20:15:01";
    QTest::newRow("raw") << ScalarType { DataType::Raw, 3 } << "ABCDEF"
                         << "q83v";
    // The internal text comes from formatFloat() rather than from a literal, so this row also
    // checks that the two functions agree on the form.
    QTest::newRow("float") << ScalarType { DataType::Fltp, 16 } << sapsim::formatFloat(-314.0) << "-3.14E2";
    // Negative zero loses its sign, so zero has a single text.
    QTest::newRow("float zero") << ScalarType { DataType::Fltp, 16 } << sapsim::formatFloat(-0.0) << "0E0";
    QTest::newRow("numc") << ScalarType { DataType::Numc, 6 } << "001234"
                          << "001234";
    QTest::newRow("packed") << ScalarType { DataType::Dec, 5, 2 } << "-1.23"
                            << "-1.23";
}

void TestSapsimValues::toWire()
{
    QFETCH(ScalarType, type);
    QFETCH(QString, internal);
    QFETCH(QString, wire);
    // toWire() gives back plain text with no way to report an error, so the rows hold only values
    // that are already in internal form.
    QCOMPARE(sapsim::toWire(type, internal), wire);
}

void TestSapsimValues::slot_data()
{
    QTest::addColumn<ScalarType>("type");
    QTest::addColumn<QString>("internal");
    QTest::addColumn<QString>("slot");

    QTest::newRow("char padded") << ScalarType { DataType::Char, 6 } << "AB"
                                 << "AB    ";
    QTest::newRow("numc as is") << ScalarType { DataType::Numc, 4 } << "0012"
                                << "0012";
    QTest::newRow("date YYYYMMDD") << ScalarType { DataType::Dats, 8 } << "20020204"
                                   << "20020204";
    QTest::newRow("time HHMMSS") << ScalarType { DataType::Tims, 6 } << "201501"
                                 << "201501";
    // Numbers stand at the right, with the last place kept for the sign: six blanks, three digits
    // and one blank make the ten places. The next row has the minus in that last place.
    QTest::newRow("int positive") << ScalarType { DataType::Int4, 10 } << "123"
                                  << "      123 ";
    QTest::newRow("int negative") << ScalarType { DataType::Int4, 10 } << "-123"
                                  << "      123-";
    QTest::newRow("packed negative") << ScalarType { DataType::Curr, 13, 2 } << "-1234.56"
                                     << "     1234.56-";
    // The text 1234- has five characters for three places. A star marks the overflow and the last
    // two characters, 4-, are kept.
    QTest::newRow("packed too wide") << ScalarType { DataType::Dec, 3, 0 } << "-1234"
                                     << "*4-";
    // Three bytes are six hexadecimal digits, but the slot has only as many places as the length,
    // so just the first three digits appear.
    QTest::newRow("raw hex cut") << ScalarType { DataType::Raw, 3 } << "F1F2F3"
                                 << "F1F";
    // The slot has its own float form with nine decimals and a signed two-digit exponent, which
    // fills the 16 places exactly.
    QTest::newRow("float") << ScalarType { DataType::Fltp, 16 } << "-3.14E2"
                           << "-3.140000000E+02";
}

void TestSapsimValues::slot()
{
    QFETCH(ScalarType, type);
    QFETCH(QString, internal);
    QFETCH(QString, slot);
    QCOMPARE(sapsim::slotText(type, internal), slot);
    // Whatever the type and value, the slot is exactly as wide as the length. One character more
    // or less would shift every field after it in a row of fixed columns.
    QCOMPARE(sapsim::slotText(type, internal).size(), type.leng);
}

void TestSapsimValues::lengths_data()
{
    QTest::addColumn<ScalarType>("type");
    QTest::addColumn<int>("unicodeBytes");
    QTest::addColumn<QString>("exid");

    // Character types take two bytes for each character, so length 10 gives 20.
    QTest::newRow("CHAR 10") << ScalarType { DataType::Char, 10 } << 20 << "C";
    QTest::newRow("NUMC 4") << ScalarType { DataType::Numc, 4 } << 8 << "N";
    QTest::newRow("DATS") << ScalarType { DataType::Dats, 8 } << 16 << "D";
    QTest::newRow("TIMS") << ScalarType { DataType::Tims, 6 } << 12 << "T";
    QTest::newRow("LANG") << ScalarType { DataType::Lang, 1 } << 2 << "C";
    QTest::newRow("CLNT") << ScalarType { DataType::Clnt, 3 } << 6 << "C";
    QTest::newRow("CUKY") << ScalarType { DataType::Cuky, 5 } << 10 << "C";
    // For the integer types the length is a number of places and not of bytes: INT1 with 3 places
    // takes one byte, INT4 with 10 takes four.
    QTest::newRow("INT1") << ScalarType { DataType::Int1, 3 } << 1 << "b";
    QTest::newRow("INT2") << ScalarType { DataType::Int2, 5 } << 2 << "s";
    QTest::newRow("INT4") << ScalarType { DataType::Int4, 10 } << 4 << "I";
    QTest::newRow("FLTP") << ScalarType { DataType::Fltp, 16 } << 8 << "F";
    QTest::newRow("RAW 25") << ScalarType { DataType::Raw, 25 } << 25 << "X";
    // Packed numbers hold two digits in a byte and need half a byte for the sign, so 13 digits
    // take (13 + 1) / 2 = 7 bytes.
    QTest::newRow("CURR 13") << ScalarType { DataType::Curr, 13, 2 } << 7 << "P";
}

void TestSapsimValues::lengths()
{
    QFETCH(ScalarType, type);
    QFETCH(int, unicodeBytes);
    QFETCH(QString, exid);
    QCOMPARE(sapsim::internalLength(type), unicodeBytes);
    QCOMPARE(QString(sapsim::internalType(type.type)), exid);
}

void TestSapsimValues::decimals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canonical");

    QTest::newRow("plain") << "12.5"
                           << "12.50";
    QTest::newRow("plus sign") << "+7"
                               << "7.00";
    // The rounding carries through all the nines and adds a digit before the point.
    QTest::newRow("round up carries") << "9.999"
                                      << "10.00";
    // The value rounds to zero and then drops its minus sign, so no "-0.00" can appear.
    QTest::newRow("negative zero") << "-0.001"
                                   << "0.00";
    // Leading zeros are removed before the digits are counted; otherwise the six digits before the
    // point would not fit.
    QTest::newRow("leading zeros") << "000123.4"
                                   << "123.40";
    QTest::newRow("no number") << "abc"
                               << "";
    QTest::newRow("only a point") << "."
                                  << "";
    // With its two decimals this would be 1000.00, six digits where five are allowed.
    QTest::newRow("overflow") << "1000"
                              << "";
}

void TestSapsimValues::decimals()
{
    QFETCH(QString, text);
    QFETCH(QString, canonical);
    const auto value = sapsim::parseDecimal(text, 5, 2);
    // A refused text gives no value, which is turned into an empty string here. An accepted number
    // is never empty, so the two cannot be confused.
    QCOMPARE(value.value_or(QString()), canonical);
}

KOVALIN_TEST_MAIN(TestSapsimValues, QCoreApplication)
#include "tst_sapsim_values.moc"
