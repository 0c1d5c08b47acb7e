// SPDX-License-Identifier: MIT
// The text form of each ABAP type: the rules on standard strings
// (sap/ValueTextCore.h) and their Qt side (sap/ValueText.h) give the same
// forms and refuse the same texts, the Qt side with the translatable reason.
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

#include "sap/TransportInterface.h"
#include "sap/ValueText.h"
#include "support/TestMain.h"
#include "support/ValueTextCases.h"

namespace core = sap::valuetext;
using core::Reason;

Q_DECLARE_METATYPE(std::optional<Reason>)

namespace {

// The words each reason is shown in (the untranslated texts).
QString ReasonWords(Reason reason)
{
    switch (reason) {
    case Reason::NotInteger:
        return QStringLiteral("不是整数");
    case Reason::IntegerOutOfRange:
        return QStringLiteral("整数超出范围");
    case Reason::NotHex:
        return QStringLiteral("不是十六进制文本");
    case Reason::OddHexDigits:
        return QStringLiteral("十六进制数字个数为奇数");
    case Reason::NotAllDigits:
        return QStringLiteral("不全是数字");
    case Reason::NotDate:
        return QStringLiteral("不是日期 YYYYMMDD");
    case Reason::NotTime:
        return QStringLiteral("不是时间 HHMMSS");
    case Reason::NotFloat:
        return QStringLiteral("不是浮点数");
    case Reason::NotDecimal:
        return QStringLiteral("不是十进制数");
    }
    return {};
}

// Unit for unit (QString::fromUtf16 would drop a leading U+FEFF as a byte order mark).
QString Q(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

std::u16string_view View(const QString &text)
{
    return { reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()) };
}

double FromBits(quint64 bits)
{
    double number = 0;
    std::memcpy(&number, &bits, sizeof number);
    return number;
}

} // namespace

class TestSapValueText final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textForm_data()
    {
        QTest::addColumn<QChar>("exid");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("form");
        QTest::addColumn<std::optional<Reason>>("reason");
        for (const valuecases::FormCase &row : valuecases::FormCases) {
            QTest::newRow(row.name) << QChar(row.exid) << Q(row.typed) << (row.form ? Q(row.form) : QString())
                                    << row.reason;
        }
    }

    void textForm()
    {
        QFETCH(QChar, exid);
        QFETCH(QString, typed);
        QFETCH(QString, form);
        QFETCH(std::optional<Reason>, reason);

        const core::Form coreForm = core::TextForm(exid.unicode(), View(typed));
        QCOMPARE(coreForm.rejected, reason);
        if (reason) {
            QVERIFY(coreForm.text.empty());
            const QString message
                = QStringLiteral("不是 ABAP 类型 %1 的值: %2").arg(exid, ReasonWords(*reason));
            try {
                sap::TextForm(exid, typed);
                QFAIL("the Qt side took a text the rules refuse");
            } catch (const sap::SapError &error) {
                QCOMPARE(QString::fromStdString(error.what()), message);
            }
            return;
        }
        QCOMPARE(Q(coreForm.text), form);
        QCOMPARE(sap::TextForm(exid, typed), form);
        // A form is its own form.
        QCOMPARE(sap::TextForm(exid, form), form);
    }

    void floatText_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text");
        for (const valuecases::FloatCase &row : valuecases::FloatCases)
            QTest::newRow(row.name) << row.number << Q(row.text);
    }

    void floatText()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QCOMPARE(Q(core::FloatText(number)), text);
        QCOMPARE(sap::FloatText(number), text);
        const auto back = sap::ParseFloat(text);
        QVERIFY(back.has_value());
        QCOMPARE(*back, number);
    }

    // The form Qt writes for 'g' at its shortest precision is the yardstick:
    // it is the form the transports wrote before the rules left Qt.
    void floatTextIsQtsShortestForm()
    {
        QRandomGenerator random(20260102);
        int checked = 0;
        for (int i = 0; i < 200000; ++i) {
            const double number = FromBits(random.generate64());
            if (!std::isfinite(number))
                continue;
            ++checked;
            const QString expected = QString::number(number, 'g', QLocale::FloatingPointShortest);
            if (Q(core::FloatText(number)) != expected)
                QFAIL(
                    qPrintable(QStringLiteral("%1 written as %2").arg(expected, Q(core::FloatText(number)))));
        }
        // Amounts with two decimals, whose digits are few and whose powers are small.
        for (int i = 0; i < 100000; ++i) {
            const double number = double(qint64(random.generate64() >> 20) - (qint64(1) << 43)) / 100;
            QCOMPARE(
                Q(core::FloatText(number)), QString::number(number, 'g', QLocale::FloatingPointShortest));
        }
        QVERIFY(checked > 150000);
    }

    // Blanks around a value are those Qt's trimmed() takes off, every UTF-16 unit of them.
    void blanksAreQtsBlanks()
    {
        for (char32_t unit = 0; unit <= 0xffff; ++unit) {
            const QString text = QString(QChar(unit)) + u'7' + QChar(unit);
            QCOMPARE(core::Trimmed(View(text)).size(), std::size_t(QStringView(text).trimmed().size()));
        }
    }

    void dateText_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("text");
        for (const valuecases::DateCase &row : valuecases::DateCases)
            QTest::newRow(row.name) << row.year << row.month << row.day << Q(row.text);
    }

    void dateText()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, text);
        const QString digits = Q(core::DateText(year, month, day));
        QCOMPARE(digits, text);
        QCOMPARE(sap::TextForm(u'D', digits), text);
    }

    void hexBothWays()
    {
        QByteArray every;
        for (int byte = 0; byte < 256; ++byte)
            every += char(byte);
        const QString hex = sap::HexText(every);
        QCOMPARE(hex, QString::fromLatin1(every.toHex().toUpper()));
        QCOMPARE(sap::HexBytes(hex), every);
        QCOMPARE(sap::HexBytes(hex.toLower()), every);
        QVERIFY(!core::HexBytes(u"ABC").has_value());
        QVERIFY(!core::HexBytes(u"GG").has_value());
        QVERIFY(core::HexBytes(u"")->empty());
    }

    void integersAtTheEdges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isInteger");
        QTest::addColumn<bool>("outOfRange");
        QTest::addColumn<qint64>("number");
        QTest::newRow("lowest") << "-9223372036854775808" << true << false
                                << std::numeric_limits<qint64>::min();
        QTest::newRow("highest, plus")
            << "+9223372036854775807" << true << false << std::numeric_limits<qint64>::max();
        QTest::newRow("above") << "9223372036854775808" << false << true << qint64(0);
        QTest::newRow("below") << "-9223372036854775809" << false << true << qint64(0);
        QTest::newRow("blank before") << " 1" << false << false << qint64(0);
        QTest::newRow("Arabic-Indic digit") << "\u0661" << false << false << qint64(0);
        QTest::newRow("superscript two") << "\u00b2" << false << false << qint64(0);
        QTest::newRow("empty") << "" << false << false << qint64(0);
    }

    void integersAtTheEdges()
    {
        QFETCH(QString, text);
        QFETCH(bool, isInteger);
        QFETCH(bool, outOfRange);
        QFETCH(qint64, number);
        const sap::IntegerReading reading = sap::ReadInteger(text);
        QCOMPARE(reading.isInteger, isInteger);
        QCOMPARE(reading.outOfRange, outOfRange);
        if (isInteger) {
            QCOMPARE(reading.number, number);
            QCOMPARE(Q(core::IntegerText(number)), text.startsWith(u'+') ? text.mid(1) : text);
        }
    }
};

KOVALIN_TEST_MAIN(TestSapValueText, QCoreApplication)
#include "tst_sap_valuetext.moc"
