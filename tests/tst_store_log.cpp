// SPDX-License-Identifier: MIT
// The activity log: separator lines and entries in the log pane.
#include <QPlainTextEdit>
#include <QTest>

#include "store/ActivityLog.h"
#include "support/TestMain.h"

namespace {

// Every expected separator is built as Head, stamp, Tail with nothing between them. The
// 16-character stamp "2024-5-6 9:07:31" therefore gives a line of 18 + 16 + 33 = 67 characters.
const QString Head(18, u'=');
const QString Tail(33, u'=');

// Splitting keeps empty parts, so text that ends in a line break yields a final empty string, and
// an empty pane yields one empty string rather than an empty list. The line counts below rely on
// this.
QStringList paneLines(const QPlainTextEdit &memo)
{
    return memo.toPlainText().split(u'\n');
}

// Month and day are different single digits, so a swapped order or a wrong zero padding shows up
// in the stamp.
QDateTime at(int h, int m, int s, int ms = 0)
{
    return QDateTime(QDate(2024, 5, 6), QTime(h, m, s, ms));
}

} // namespace

class TestActivityLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // --- separator with given formats --------------------------------------------

    void separatorWithFormats_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("stamp");
        const QString ymd = QStringLiteral("yyyy-M-d");
        const QString hms = QStringLiteral("H:mm:ss");
        QTest::newRow("year-month-day, hours minutes seconds")
            << at(9, 7, 31) << ymd << hms << "2024-5-6 9:07:31";
        // At midnight the space after the date goes too, so Tail follows the 6 directly.
        QTest::newRow("midnight gives the date alone") << at(0, 0, 0) << ymd << hms << "2024-5-6";
        // Only hour, minute and second decide whether the time is shown; a plain comparison with
        // QTime(0, 0) would fail this row.
        QTest::newRow("milliseconds after midnight do not count")
            << at(0, 0, 0, 999) << ymd << hms << "2024-5-6";
        QTest::newRow("one second after midnight") << at(0, 0, 1) << ymd << hms << "2024-5-6 0:00:01";
        QTest::newRow("one minute after midnight") << at(0, 1, 0) << ymd << hms << "2024-5-6 0:01:00";
        QTest::newRow("last second of the day") << at(23, 59, 59) << ymd << hms << "2024-5-6 23:59:59";
        QTest::newRow("day first, twelve-hour clock") << at(21, 5, 0) << "dd/MM/yyyy"
                                                      << "hh:mm:ss AP"
                                                      << "06/05/2024 09:05:00 PM";
    }

    void separatorWithFormats()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(QString, stamp);
        QCOMPARE(store::LogSeparator(when, dateFormat, timeFormat), Head + stamp + Tail);
    }

    // --- separator with a locale's formats ------------------------------------------

    void separatorWithLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("stamp");
        const QLocale china(QLocale::Chinese, QLocale::China);
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale germany(QLocale::German, QLocale::Germany);
        // These rows expect a short date and a long time without its zone, joined by one space.
        // The midnight rule holds here as well.
        QTest::newRow("zh_CN") << china << at(9, 7, 31) << "2024/5/6 09:07:31";
        QTest::newRow("zh_CN midnight") << china << at(0, 0, 0) << "2024/5/6";
        QTest::newRow("en_US") << us << at(9, 7, 31) << "5/6/24 9:07:31 AM";
        QTest::newRow("de_DE") << germany << at(21, 7, 31) << "06.05.24 21:07:31";
        QTest::newRow("C") << QLocale::c() << at(9, 7, 31) << "6 May 2024 09:07:31";
    }

    void separatorWithLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QDateTime, when);
        QFETCH(QString, stamp);
        QCOMPARE(store::LogSeparator(when, locale), Head + stamp + Tail);
    }

    void longTimeFormatLeavesTheZoneOut_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China);
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan);
        QTest::newRow("C") << QLocale::c();
        // The result depends on the machine, so this test checks properties of the format instead
        // of a fixed text.
        QTest::newRow("system") << QLocale::system();
    }

    void longTimeFormatLeavesTheZoneOut()
    {
        QFETCH(QLocale, locale);
        const QString format = store::LongTimeFormatWithoutZone(locale);
        // In a Qt time format, t stands for the time zone.
        QVERIFY2(!format.contains(u't'), qPrintable(format));
        QVERIFY2(format.contains(u's'), qPrintable(format)); // seconds stay: it is the long format
        // Taking the zone out of a format such as "H:mm:ss t" must not leave its space behind, or
        // the stamp would be padded.
        QCOMPARE(format, format.trimmed());
    }

    // --- entries in the pane -----------------------------------------------------------

    void entryIsThreeLines()
    {
        QPlainTextEdit memo;
        const QDateTime when = at(9, 7, 31);
        store::AppendLog(memo, QStringLiteral("准备连接[STFC_CONNECTION]"), when);
        // AppendLog formats with the system locale, so the expected separator is computed rather
        // than written out. The last, empty string is the blank line that closes an entry.
        QCOMPARE(paneLines(memo),
            QStringList({ store::LogSeparator(when, QLocale::system()),
                QStringLiteral("准备连接[STFC_CONNECTION]"), QString() }));
    }

    void entriesFollowEachOther()
    {
        QPlainTextEdit memo;
        store::AppendLog(memo, QStringLiteral("准备连接[A]"), at(9, 0, 0));
        store::AppendLog(memo, QStringLiteral("已连接[A]"), at(9, 0, 2));
        const QStringList lines = paneLines(memo);
        // Two entries of three lines each: the blank line at index 2 is kept, and the second
        // separator starts at index 3.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[1], QStringLiteral("准备连接[A]"));
        QCOMPARE(lines[2], QString());
        QCOMPARE(lines[3], store::LogSeparator(at(9, 0, 2), QLocale::system()));
        QCOMPARE(lines[4], QStringLiteral("已连接[A]"));
        QCOMPARE(lines[5], QString());
    }

    void emptyMessageGivesTwoEmptyLines()
    {
        QPlainTextEdit memo;
        store::AppendLog(memo, QString(), at(9, 7, 31));
        const QStringList lines = paneLines(memo);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(Head));
        QCOMPARE(lines[1], QString());
        QCOMPARE(lines[2], QString());
    }

    void afterTextTheUserTyped()
    {
        QPlainTextEdit memo;
        memo.setPlainText(QStringLiteral("note"));
        // The pane has no trailing line break here, yet the separator must start a new line: one
        // line of note plus three of the entry gives 4.
        store::AppendLog(memo, QStringLiteral("x"), at(9, 7, 31));
        QCOMPARE(paneLines(memo).first(), QStringLiteral("note"));
        QCOMPARE(paneLines(memo).size(), 4);
    }

    void sameSecondSameSeparator()
    {
        // Two entries written now, in one second, carry one separator. Retry
        // in the rare case that a second boundary falls between them.
        for (int attempt = 0; attempt < 5; ++attempt) {
            // A new pane for each attempt keeps lines from a dropped attempt from shifting the
            // indexes.
            QPlainTextEdit memo;
            const QDateTime before = QDateTime::currentDateTime();
            store::AppendLog(memo, QStringLiteral("开始执行[A]"));
            store::AppendLog(memo, QStringLiteral("结束执行[A]"));
            const QDateTime after = QDateTime::currentDateTime();
            // Whole seconds are compared, so 12.300 and 12.900 match while 12.999 and 13.001 do
            // not. When they match, both entries lie in that second and before can stand in for
            // their unseen times.
            if (before.toSecsSinceEpoch() != after.toSecsSinceEpoch())
                continue;
            const QStringList lines = paneLines(memo);
            QCOMPARE(lines.size(), 6);
            QCOMPARE(lines[0], lines[3]);
            QCOMPARE(lines[0], store::LogSeparator(before, QLocale::system()));
            return;
        }
        QFAIL("every attempt crossed a second boundary");
    }
};

KOVALIN_TEST_MAIN(TestActivityLog)
#include "tst_store_log.moc"
