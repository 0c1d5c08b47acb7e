// SPDX-License-Identifier: MIT
// Byte counts and cuts in code page 936.
#include <QTest>

#include "platform/Gbk.h"
#include "support/TestMain.h"

using namespace platform;

namespace {
// Given as UTF-8 bytes, it decodes to the units D83D DE00, so size() is 2 while byte counting has
// to see one character.
QString surrogatePair()
{
    return QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, one character, two UTF-16 units
}
// The first half of a pair with nothing after it, the same high unit that surrogatePair() starts
// with. It is malformed UTF-16, and counting and cutting must still accept it.
QString loneHigh()
{
    return QString(QChar(0xD83D));
}
} // namespace

// Qt Test calls each slot once per row of the slot with the same name plus _data. cut() measures
// its results with GbkByteLength, so a wrong count shows up in both byteLength() and cut().
// fallbackRule() tests the separate counting rule for use without the codec, whose numbers need
// not match the codec's.
class TestGbk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // When this check fails, Qt Test runs none of the test slots, so a Qt without the codec gives
    // one clear message instead of a list of wrong counts.
    void initTestCase() { QVERIFY2(detail::GbkCodecAvailable(), "this Qt build has no GBK codec"); }

    void byteLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        // ASCII
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ascii") << QStringLiteral("RFC_READ_TABLE") << 14;
        QTest::newRow("blanks") << QStringLiteral("a  ") << 3;
        // double-byte
        QTest::newRow("structure marker") << QStringLiteral("结构") << 4;
        // Three ASCII letters at one byte and two Chinese characters at two: 3 + 4 = 7.
        QTest::newRow("mixed") << QStringLiteral("a结b构c") << 7;
        QTest::newRow("latin with accent") << QStringLiteral("é") << 2;
        QTest::newRow("full-width comma") << QStringLiteral("，") << 2;
        QTest::newRow("euro is one byte in 936") << QStringLiteral("€") << 1;
        // unencodable: one replacement byte each
        QTest::newRow("thai") << QStringLiteral("กข") << 2;
        QTest::newRow("surrogate pair") << surrogatePair() << 1;
        // The pair counts once between its neighbours: 2 + 1 + 2 = 5. Counting each UTF-16 unit
        // would give 6.
        QTest::newRow("pair between chinese")
            << QStringLiteral("结") + surrogatePair() + QStringLiteral("构") << 5;
        QTest::newRow("lone high surrogate") << loneHigh() << 1;
        // The high unit must not take the following "a" as its second half: 1 + 1 + 1 = 3.
        QTest::newRow("lone surrogate then ascii") << loneHigh() + QStringLiteral("ab") << 3;
    }

    void byteLength()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QCOMPARE(GbkByteLength(text), bytes);
    }

    void cut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("expected");
        // ASCII
        QTest::newRow("fits") << QStringLiteral("abc") << 3 << QStringLiteral("abc");
        QTest::newRow("ascii cut") << QStringLiteral("abcdef") << 4 << QStringLiteral("abcd");
        QTest::newRow("zero") << QStringLiteral("abc") << 0 << QString();
        // A limit below zero acts like zero and gives an empty text.
        QTest::newRow("negative") << QStringLiteral("abc") << -3 << QString();
        QTest::newRow("51 into 50") << QString(51, u'x') << 50 << QString(50, u'x');
        // Chinese at odd boundaries: never half a character
        QTest::newRow("marker fits") << QStringLiteral("结构") << 4 << QStringLiteral("结构");
        // The second character would end at byte 4, so only the first stays and one byte of the
        // limit is left unused.
        QTest::newRow("marker at 3") << QStringLiteral("结构") << 3 << QStringLiteral("结");
        QTest::newRow("marker at 1") << QStringLiteral("结构") << 1 << QString();
        QTest::newRow("ascii then chinese at 2") << QStringLiteral("a结构") << 2 << QStringLiteral("a");
        QTest::newRow("ascii then chinese at 4") << QStringLiteral("a结构") << 4 << QStringLiteral("a结");
        QTest::newRow("chinese ascii chinese at 4") << QStringLiteral("结a构") << 4 << QStringLiteral("结a");
        QTest::newRow("26 chinese into 50") << QString(26, u'字') << 50 << QString(25, u'字');
        // 25 characters take 50 bytes and a 26th would need 52, so the odd byte changes nothing
        // against the row before.
        QTest::newRow("26 chinese into 51") << QString(26, u'字') << 51 << QString(25, u'字');
        // surrogate pairs stay whole
        QTest::newRow("pair fits at 2") << QStringLiteral("a") + surrogatePair() + QStringLiteral("b") << 2
                                        << QStringLiteral("a") + surrogatePair();
        QTest::newRow("pair left out at 1")
            << QStringLiteral("a") + surrogatePair() << 1 << QStringLiteral("a");
        QTest::newRow("pair after chinese at 3") << QStringLiteral("结") + surrogatePair()
                + QStringLiteral("构") << 3 << QStringLiteral("结") + surrogatePair();
        // unencodable characters count one byte
        QTest::newRow("thai then chinese at 3") << QStringLiteral("กก结") << 3 << QStringLiteral("กก");
        // The lone unit takes one byte and the Chinese character two, 3 in all, so only the first
        // fits into 2.
        QTest::newRow("lone surrogate") << loneHigh() + QStringLiteral("结") << 2 << loneHigh();
    }

    void cut()
    {
        QFETCH(QString, text);
        QFETCH(int, maxBytes);
        QFETCH(QString, expected);
        const QString result = CutToGbkBytes(text, maxBytes);
        QCOMPARE(result, expected);
        // The clamp to 0 is for the negative row, where an empty result has length 0 and the raw
        // limit is -3.
        QVERIFY(GbkByteLength(result) <= std::max(maxBytes, 0));
        QVERIFY(text.startsWith(result));
        // back() needs a non-empty string. A high surrogate at the end would mean a split pair,
        // except where the input itself holds a lone one.
        if (!result.isEmpty())
            QVERIFY(!result.back().isHighSurrogate() || result == loneHigh());
    }

    void fit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded 30-char name")
            << QStringLiteral("PARAMETER").leftJustified(30) << 50 << QStringLiteral("PARAMETER");
        QTest::newRow("leading blanks stay") << QStringLiteral("  a  ") << 50 << QStringLiteral("  a");
        QTest::newRow("only blanks") << QStringLiteral("    ") << 50 << QString();
        QTest::newRow("tab is no blank") << QStringLiteral("a\t") << 50 << QStringLiteral("a\t");
        QTest::newRow("ideographic space is no blank")
            << QStringLiteral("a\u3000") << 50 << QStringLiteral("a\u3000");
        // The order matters: cutting to 4 bytes gives "ab" with two blanks, and dropping trailing
        // blanks after that gives "ab". Trimming first would leave the blanks in the result.
        QTest::newRow("cut lands before blanks") << QStringLiteral("ab  cd") << 4 << QStringLiteral("ab");
        QTest::newRow("marker with blank") << QStringLiteral("结构 ") << 60 << QStringLiteral("结构");
        QTest::newRow("marker inside longer text")
            << QStringLiteral("结构体") << 60 << QStringLiteral("结构体");
    }

    void fit()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(QString, expected);
        QCOMPARE(FitTextField(text, size), expected);
    }

    void fallbackRule_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("bytes");
        QTest::newRow("ascii") << QStringLiteral("a") << 1;
        QTest::newRow("control") << QStringLiteral("\t") << 1;
        QTest::newRow("chinese") << QStringLiteral("结") << 2;
        QTest::newRow("latin-1") << QStringLiteral("é") << 2;
        // byteLength_data() expects 1 for the same character, because there the codec does the
        // counting.
        QTest::newRow("euro counts two without the codec") << QStringLiteral("€") << 2;
        QTest::newRow("surrogate pair") << surrogatePair() << 1;
        QTest::newRow("lone surrogate") << loneHigh() << 1;
        QTest::newRow("empty") << QString() << 0;
    }

    void fallbackRule()
    {
        QFETCH(QString, character);
        QFETCH(int, bytes);
        QCOMPARE(detail::FallbackGbkBytes(character), bytes);
    }
};

KOVALIN_TEST_MAIN(TestGbk, QCoreApplication)
#include "tst_platform_gbk.moc"
