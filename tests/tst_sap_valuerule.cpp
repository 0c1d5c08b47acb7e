// SPDX-License-Identifier: MIT
// The value rule: what each type's field holds exactly, and why it refuses
// the rest, in the words the notices use.
#include <QTest>

#include "sap/ValueRule.h"
#include "support/TestMain.h"

Q_DECLARE_METATYPE(sap::ValueType)

class TestSapValueRule final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueProblem_data()
    {
        QTest::addColumn<sap::ValueType>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("problem"); // empty: held exactly

        const sap::ValueType char4 { u'C', 4, 0, 8 };
        const sap::ValueType char255 { u'C', 255, 0, 510 };
        // ---- CHAR: UTF-16 code units, not bytes ----
        QTest::newRow("CHAR 4, four letters") << char4 << "ABCD"
                                              << "";
        QTest::newRow("CHAR 4, eight letters") << char4 << "ABCDEFGH"
                                               << "最多 4 个字符";
        QTest::newRow("CHAR 4, four Chinese (8 bytes)") << char4 << "中文字符"
                                                        << "";
        QTest::newRow("CHAR 4, five Chinese") << char4 << "中文字符串"
                                              << "最多 4 个字符";
        QTest::newRow("CHAR 4, a character outside the BMP counts two")
            << char4 << QStringLiteral("AB\U0001F600") << "";
        QTest::newRow("CHAR 4, two outside the BMP and one more")
            << char4 << QStringLiteral("\U0001F600\U0001F600x") << "最多 4 个字符";
        QTest::newRow("CHAR 255, 256") << char255 << QString(256, u'x') << "最多 255 个字符";
        QTest::newRow("CHAR without LENG, from INTLEN") << sap::ValueType { u'C', 0, 0, 4 } << "ABC"
                                                        << "最多 2 个字符";
        // ---- characters XML 1.0 cannot carry, in every type ----
        QTest::newRow("U+0001") << char255 << QStringLiteral("x\x01y") << "不能含字符 U+0001";
        QTest::newRow("NUL") << char255 << QString::fromUtf16(u"AB\u0000D", 4) << "不能含字符 U+0000";
        QTest::newRow("U+001F") << char255 << QStringLiteral("\x1f") << "不能含字符 U+001F";
        QTest::newRow("tab and line ends") << char255 << "a\tb\nc\rd"
                                           << "";
        QTest::newRow("U+FFFE") << char255 << QStringLiteral("\uFFFE") << "不能含字符 U+FFFE";
        QTest::newRow("unpaired surrogate") << char255 << QString(QChar(0xd800)) << "不能含字符 U+D800";
        QTest::newRow("NUL in a STRING")
            << sap::ValueType { u'g' } << QString(QChar(0)) << "不能含字符 U+0000";
        QTest::newRow("U+FEFF is a character") << char4 << QStringLiteral("\uFEFFA") << "";
        // ---- NUMC ----
        const sap::ValueType numc10 { u'N', 10, 0, 20 };
        QTest::newRow("NUMC 10 digits") << numc10 << "0123456789"
                                        << "";
        QTest::newRow("NUMC 11 digits") << numc10 << "01234567890"
                                        << "最多 10 位数字";
        QTest::newRow("NUMC with a letter") << numc10 << "12a"
                                            << "只能是数字";
        // ---- DATS and TIMS ----
        const sap::ValueType dats { u'D', 8, 0, 16 };
        const sap::ValueType tims { u'T', 6, 0, 12 };
        QTest::newRow("DATS 20161231") << dats << "20161231"
                                       << "";
        QTest::newRow("DATS 20161232") << dats << "20161232"
                                       << "日期不存在";
        QTest::newRow("DATS leap day 2024") << dats << "20240229"
                                            << "";
        QTest::newRow("DATS leap day 2000") << dats << "20000229"
                                            << "";
        QTest::newRow("DATS 29 Feb 1900") << dats << "19000229"
                                          << "日期不存在";
        QTest::newRow("DATS 29 Feb 2023") << dats << "20230229"
                                          << "日期不存在";
        QTest::newRow("DATS month 13") << dats << "20161301"
                                       << "日期不存在";
        QTest::newRow("DATS day 0") << dats << "20160100"
                                    << "日期不存在";
        QTest::newRow("DATS initial") << dats << "00000000"
                                      << "";
        QTest::newRow("DATS with dashes") << dats << "2016-12-31"
                                          << "";
        QTest::newRow("DATS seven digits") << dats << "2016123"
                                           << "应为日期 YYYYMMDD";
        QTest::newRow("DATS 99991231") << dats << "99991231"
                                       << "";
        QTest::newRow("TIMS 235959") << tims << "235959"
                                     << "";
        QTest::newRow("TIMS 000000") << tims << "000000"
                                     << "";
        QTest::newRow("TIMS 123466") << tims << "123466"
                                     << "时间不存在 (000000 到 235959)";
        QTest::newRow("TIMS 240000") << tims << "240000"
                                     << "时间不存在 (000000 到 235959)";
        QTest::newRow("TIMS with colons") << tims << "12:34:56"
                                          << "";
        QTest::newRow("TIMS letters") << tims << "12ab56"
                                      << "应为时间 HHMMSS";
        // ---- integers ----
        QTest::newRow("INT1 255") << sap::ValueType { u'b' } << "255"
                                  << "";
        QTest::newRow("INT1 256") << sap::ValueType { u'b' } << "256"
                                  << "超出范围 0 到 255";
        QTest::newRow("INT1 -1") << sap::ValueType { u'b' } << "-1"
                                 << "超出范围 0 到 255";
        QTest::newRow("INT2 -32768") << sap::ValueType { u's' } << "-32768"
                                     << "";
        QTest::newRow("INT2 32768") << sap::ValueType { u's' } << "32768"
                                    << "超出范围 -32768 到 32767";
        QTest::newRow("INT4 -2147483648") << sap::ValueType { u'I' } << "-2147483648"
                                          << "";
        QTest::newRow("INT4 2147483648") << sap::ValueType { u'I' } << "2147483648"
                                         << "超出范围 -2147483648 到 2147483647";
        QTest::newRow("INT8 -9223372036854775808") << sap::ValueType { u'8' } << "-9223372036854775808"
                                                   << "";
        QTest::newRow("INT8 9223372036854775808") << sap::ValueType { u'8' } << "9223372036854775808"
                                                  << "超出范围 -9223372036854775808 到 9223372036854775807";
        QTest::newRow("INT4 1.5") << sap::ValueType { u'I' } << "1.5"
                                  << "应为整数";
        QTest::newRow("INT4 with a comma") << sap::ValueType { u'I' } << "1,000"
                                           << "应为整数";
        // ---- packed numbers are never rounded ----
        const sap::ValueType dec13_2 { u'P', 13, 2, 7 };
        QTest::newRow("DEC 13,2 -12.34") << dec13_2 << "-12.34"
                                         << "";
        QTest::newRow("DEC 13,2 -12.345") << dec13_2 << "-12.345"
                                          << "最多 2 位小数";
        QTest::newRow("DEC 13,2 -12.340") << dec13_2 << "-12.340"
                                          << "";
        QTest::newRow("DEC 13,2 trailing minus") << dec13_2 << "12.34-"
                                                 << "";
        QTest::newRow("DEC 13,2 eleven digits before the point") << dec13_2 << "-12345678901.23"
                                                                 << "";
        QTest::newRow("DEC 13,2 twelve digits before the point") << dec13_2 << "123456789012"
                                                                 << "整数部分最多 11 位";
        QTest::newRow("DEC 13,2 leading zeros") << dec13_2 << "000000000000001.5"
                                                << "";
        QTest::newRow("DEC 13,2 a decimal comma") << dec13_2 << "1,5"
                                                  << "应为数字";
        QTest::newRow("DEC 5,0 one decimal") << sap::ValueType { u'P', 5, 0, 3 } << "1.5"
                                             << "不能有小数";
        QTest::newRow("CURR 15,4") << sap::ValueType { u'P', 15, 4, 8 } << "-12345678901.2345"
                                   << "";
        QTest::newRow("QUAN 13,3, four decimals") << sap::ValueType { u'P', 13, 3, 7 } << "1.2345"
                                                  << "最多 3 位小数";
        QTest::newRow("packed from INTLEN alone") << sap::ValueType { u'P', 0, 0, 2 } << "1234"
                                                  << "整数部分最多 3 位";
        QTest::newRow("packed, an exponent") << dec13_2 << "1E2"
                                             << "应为数字";
        // ---- floating point ----
        QTest::newRow("FLTP the largest") << sap::ValueType { u'F' } << "-1.7976931348623157e+308"
                                          << "";
        QTest::newRow("FLTP 1e400") << sap::ValueType { u'F' } << "1e400"
                                    << "超出浮点数范围";
        QTest::newRow("FLTP nan") << sap::ValueType { u'F' } << "nan"
                                  << "应为数字";
        QTest::newRow("FLTP a decimal comma") << sap::ValueType { u'F' } << "1,5"
                                              << "应为数字";
        // ---- decimal floating point at their limits ----
        QTest::newRow("DECFLOAT16 16 digits") << sap::ValueType { u'a' } << "9.999999999999999E384"
                                              << "";
        QTest::newRow("DECFLOAT16 17 digits") << sap::ValueType { u'a' } << "1.2345678901234567"
                                              << "最多 16 位有效数字";
        QTest::newRow("DECFLOAT16 beyond E384") << sap::ValueType { u'a' } << "1E385"
                                                << "超出范围";
        QTest::newRow("DECFLOAT16 the smallest") << sap::ValueType { u'a' } << "1E-398"
                                                 << "";
        QTest::newRow("DECFLOAT16 below it") << sap::ValueType { u'a' } << "1E-399"
                                             << "超出范围";
        QTest::newRow("DECFLOAT34 34 digits")
            << sap::ValueType { u'e' } << "-9.999999999999999999999999999999999E6144"
            << "";
        QTest::newRow("DECFLOAT34 the smallest") << sap::ValueType { u'e' } << "1E-6176"
                                                 << "";
        QTest::newRow("DECFLOAT34 beyond E6144") << sap::ValueType { u'e' } << "1E6145"
                                                 << "超出范围";
        // ---- RAW and XSTRING as hex ----
        const sap::ValueType raw16 { u'X', 16, 0, 16 };
        QTest::newRow("RAW 16, 16 bytes") << raw16 << "F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF00"
                                          << "";
        QTest::newRow("RAW 16, 17 bytes") << raw16 << "F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF0011"
                                          << "最多 16 字节";
        QTest::newRow("RAW odd digits") << raw16 << "ABC"
                                        << "十六进制数字个数应为偶数";
        QTest::newRow("RAW not hex") << raw16 << "GG"
                                     << "应为十六进制数字";
        QTest::newRow("XSTRING any length") << sap::ValueType { u'y' } << QString(4000, u'a') << "";
        QTest::newRow("XSTRING not hex") << sap::ValueType { u'y' } << "0x12"
                                         << "应为十六进制数字";
        // ---- the empty value sends nothing ----
        QTest::newRow("empty DATS") << dats << ""
                                    << "";
    }

    void valueProblem()
    {
        QFETCH(sap::ValueType, type);
        QFETCH(QString, value);
        QFETCH(QString, problem);
        QCOMPARE(sap::ValueProblem(type, value), problem);
    }

    void theNoticeNamesThePlace()
    {
        QCOMPARE(sap::ValueNotice(QStringLiteral("RFCCHAR4"), QStringLiteral("最多 4 个字符")),
            QStringLiteral("RFCCHAR4: 最多 4 个字符"));
    }
};

KOVALIN_TEST_MAIN(TestSapValueRule, QCoreApplication)
#include "tst_sap_valuerule.moc"
