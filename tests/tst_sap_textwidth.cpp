// SPDX-License-Identifier: MIT
// How wide a column must be to hold the whole text form of a dictionary type,
// measured against the widest value of each type in its text form.
#include <QTest>

#include "platform/Gbk.h"
#include "sap/TextWidth.h"

// Runs sap::TextBytes, platform::FitTextField and sap::IntTypeOf over fixed tables of ABAP types.
// A width from TextBytes is checked twice: against the expected byte count, and by passing it to
// FitTextField, which must return the widest text unchanged. The string types must give the
// unbounded width instead of a number derived from their lengths. IntTypeOf is checked on its own,
// as the step from a dictionary type name to the one-letter type that TextBytes takes.
class TestSapTextWidth final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void widestValueFits_data()
    {
        QTest::addColumn<QChar>("intType");
        QTest::addColumn<int>("leng");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("intLen");
        QTest::addColumn<QString>("widest"); // the widest text of the type
        QTest::addColumn<int>("bytes");
        QTest::newRow("INT1") << QChar(u'b') << 3 << 0 << 1 << "255" << 3;
        QTest::newRow("INT2") << QChar(u's') << 5 << 0 << 2 << "-32768" << 6;
        QTest::newRow("INT4") << QChar(u'I') << 10 << 0 << 4 << "-2147483648" << 11;
        QTest::newRow("INT8") << QChar(u'8') << 19 << 0 << 8 << "-9223372036854775808" << 20;
        QTest::newRow("RAW 3") << QChar(u'X') << 3 << 0 << 3 << "F1F2F3" << 6;
        // With LENG 0 the width comes from INTLEN: 16 bytes print as 32 hex digits.
        QTest::newRow("RAW by INTLEN") << QChar(u'X') << 0 << 0 << 16 << QString(32, u'F') << 32;
        // 13 digits plus sign and decimal point make 15. Without decimals, as in the next row,
        // only the sign is added.
        QTest::newRow("DEC 13,2") << QChar(u'P') << 13 << 2 << 7 << "-12345678901.23" << 15;
        QTest::newRow("DEC 5, no decimals") << QChar(u'P') << 5 << 0 << 3 << "-12345" << 6;
        // A packed number of 8 bytes holds 8 * 2 - 1 = 15 digits; sign and point bring it to 17.
        QTest::newRow("packed by INTLEN") << QChar(u'P') << 0 << 2 << 8 << "-1234567890123.45" << 17;
        QTest::newRow("FLTP") << QChar(u'F') << 16 << 16 << 8 << "-1.7976931348623157e+308" << 24;
        QTest::newRow("DECFLOAT34") << QChar(u'e') << 34 << 0 << 16
                                    << "-9.999999999999999999999999999999999E+6144" << 42;
        // CHAR n holds n Chinese characters, never fewer bytes than INTLEN.
        QTest::newRow("CHAR 10 Chinese") << QChar(u'C') << 10 << 0 << 20 << QString(10, u'中') << 20;
        // 10 characters at 2 bytes each need 20, so INTLEN 10 does not limit the result.
        QTest::newRow("CHAR non-Unicode") << QChar(u'C') << 10 << 0 << 10 << QString(10, u'中') << 20;
        // The digits fill only 10 bytes; the larger INTLEN of 20 decides.
        QTest::newRow("NUMC 10") << QChar(u'N') << 10 << 0 << 20 << "9999999999" << 20;
        QTest::newRow("DATS") << QChar(u'D') << 8 << 0 << 8 << "99991231" << 8;
        QTest::newRow("TIMS") << QChar(u'T') << 6 << 0 << 12 << "235959" << 12;
    }

    void widestValueFits()
    {
        QFETCH(QChar, intType);
        QFETCH(int, leng);
        QFETCH(int, decimals);
        QFETCH(int, intLen);
        QFETCH(QString, widest);
        QFETCH(int, bytes);
        const int size = sap::TextBytes(intType, leng, decimals, intLen);
        QCOMPARE(size, bytes);
        // A width one byte short would cut the text and fail here.
        QCOMPARE(platform::FitTextField(widest, size), widest);
    }

    void stringsAreUnbounded()
    {
        // The INTLEN of 8 passed here must not be taken for a width.
        for (const QChar type : { QChar(u'g'), QChar(u'y') })
            QCOMPARE(sap::TextBytes(type, 0, 0, 8), sap::UnboundedTextBytes);
        // 100000 characters of two bytes each, 200000 bytes in GBK, must come back whole.
        const QString long1 = QString(100000, u'字');
        QCOMPARE(platform::FitTextField(long1, sap::UnboundedTextBytes), long1);
    }

    void dictionaryDataTypes_data()
    {
        QTest::addColumn<QString>("dataType");
        QTest::addColumn<QChar>("intType");
        QTest::newRow("CHAR") << "CHAR" << QChar(u'C');
        QTest::newRow("CURR") << "CURR" << QChar(u'P');
        QTest::newRow("INT8") << "INT8" << QChar(u'8');
        QTest::newRow("RSTR") << "RSTR" << QChar(u'y');
        QTest::newRow("LRAW") << "LRAW" << QChar(u'X');
        // The name is matched without regard to case or surrounding blanks.
        QTest::newRow("lower case, blanks") << " numc " << QChar(u'N');
        // An unknown name falls back to the character type instead of failing.
        QTest::newRow("unknown") << "XYZ" << QChar(u'C');
    }

    void dictionaryDataTypes()
    {
        QFETCH(QString, dataType);
        QFETCH(QChar, intType);
        QCOMPARE(sap::IntTypeOf(dataType), intType);
    }
};

QTEST_GUILESS_MAIN(TestSapTextWidth)
#include "tst_sap_textwidth.moc"
