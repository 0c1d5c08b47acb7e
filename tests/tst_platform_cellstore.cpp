// SPDX-License-Identifier: MIT
// The dataset's cell store at the edges of its arena: values around the
// 16 KiB block size, wide text after narrow text of odd length, and rewrites
// until the unused text is reclaimed; every value read back.
#include <QTest>

#include "platform/CellStore.h"
#include "support/TestMain.h"

using platform::CellStore;

namespace {

QString Narrow(int length, char16_t letter = u'a')
{
    QString text(length, QChar(letter));
    text[length - 1] = u'z'; // the last character is where a cut would show
    return text;
}

QString Wide(int length)
{
    QString text(length, u'中');
    text[length - 1] = u'文';
    return text;
}

QStringList ReadRow(const CellStore &store, int row)
{
    QStringList values;
    for (int field = 0; field < store.fieldCount(); ++field)
        values << store.text(row, field).toString();
    return values;
}

} // namespace

class TestCellStore final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valuesAtTheEdges_data();
    void valuesAtTheEdges();
    void rewritesUntilCompaction_data();
    void rewritesUntilCompaction();
    void editBackupAndErasedRows();
};

void TestCellStore::valuesAtTheEdges_data()
{
    QTest::addColumn<QStringList>("values"); // written in this order into the cells of one row

    // --- one value around a block (16384 bytes) -------------------------------
    QTest::newRow("narrow 16383") << QStringList { Narrow(16383) };
    QTest::newRow("narrow 16384") << QStringList { Narrow(16384) };
    QTest::newRow("narrow 16385") << QStringList { Narrow(16385) };
    QTest::newRow("wide 16383 characters") << QStringList { Wide(16383) };
    QTest::newRow("wide 8192 characters (one block)") << QStringList { Wide(8192) };
    QTest::newRow("wide 8193 characters") << QStringList { Wide(8193) };
    QTest::newRow("several blocks") << QStringList { Narrow(3 * 16384 + 1) };

    // --- values meeting at a block's end -------------------------------------
    QTest::newRow("16383 then 1 fill a block") << QStringList { Narrow(16383), Narrow(1, u'b') };
    QTest::newRow("16383 then 2 straddle") << QStringList { Narrow(16383), Narrow(2, u'b') };
    QTest::newRow("16384 then 16384") << QStringList { Narrow(16384), Narrow(16384, u'b') };
    QTest::newRow("16385 then small") << QStringList { Narrow(16385), Narrow(5, u'b') };

    // --- wide after narrow (UTF-16 starts on an even byte) ----------------------
    QTest::newRow("wide after odd narrow") << QStringList { Narrow(3), Wide(5) };
    QTest::newRow("wide after 16383 narrow") << QStringList { Narrow(16383), Wide(1) };
    QTest::newRow("narrow, wide, narrow, wide") << QStringList { Narrow(1), Wide(1), Narrow(7), Wide(8191) };
    QTest::newRow("empty between") << QStringList { Narrow(5), QString(), Wide(3), QString() };
}

void TestCellStore::valuesAtTheEdges()
{
    QFETCH(QStringList, values);

    CellStore store;
    store.clear(int(values.size()));
    store.insertRows(0, 2);
    for (int field = 0; field < values.size(); ++field) {
        QVERIFY(store.write(0, field, values[field]));
        QVERIFY(store.write(1, int(values.size()) - 1 - field, values[field]));
    }
    QCOMPARE(ReadRow(store, 0), values);
    QStringList reversed(values.rbegin(), values.rend());
    QCOMPARE(ReadRow(store, 1), reversed);
    QCOMPARE(store.unusedBytes(), 0);
}

void TestCellStore::rewritesUntilCompaction_data()
{
    QTest::addColumn<QString>("value"); // written again and again, each time a little different
    QTest::addColumn<int>("rewrites");
    QTest::addColumn<bool>("compacted");

    // Unused text is reclaimed at 64 KiB and half of the arena.
    QTest::newRow("narrow, under 64 KiB unused") << Narrow(1000) << 60 << false;
    QTest::newRow("narrow, past 64 KiB unused") << Narrow(1000) << 70 << true;
    QTest::newRow("wide, past 64 KiB unused") << Wide(1000) << 40 << true;
    QTest::newRow("block-sized values") << Narrow(16384) << 5 << true;
}

void TestCellStore::rewritesUntilCompaction()
{
    QFETCH(QString, value);
    QFETCH(int, rewrites);
    QFETCH(bool, compacted);

    CellStore store;
    store.clear(2);
    store.insertRows(0, 1);
    const QString kept = Wide(7);
    QVERIFY(store.write(0, 1, kept));
    QString last;
    for (int i = 0; i <= rewrites; ++i) {
        last = value;
        last[0] = QChar(u'A' + i % 26);
        last[1] = QChar(u'A' + i / 26);
        QVERIFY(store.write(0, 0, last));
        QCOMPARE(store.text(0, 0).toString(), last);
    }
    const qsizetype unused = store.unusedBytes();
    QVERIFY(unused > 0);
    const qsizetype before = store.storedBytes();
    store.compactIfWasteful();
    QCOMPARE(store.unusedBytes() == 0, compacted);
    QCOMPARE(store.storedBytes() < before, compacted);
    QCOMPARE(ReadRow(store, 0), QStringList({ last, kept }));
    // Writing the same text again leaves nothing behind.
    const qsizetype now = store.unusedBytes();
    QVERIFY(store.write(0, 0, last));
    QCOMPARE(store.unusedBytes(), now);
}

void TestCellStore::editBackupAndErasedRows()
{
    CellStore store;
    store.clear(2);
    store.insertRows(0, 3);
    for (int row = 0; row < 3; ++row) {
        QVERIFY(store.write(row, 0, Narrow(10 + row)));
        QVERIFY(store.write(row, 1, Wide(3 + row)));
    }
    // An edit's backup: the row's cells come back, what was written meanwhile is unused.
    const auto backup = store.row(1);
    QVERIFY(store.write(1, 0, Narrow(100, u'x')));
    QCOMPARE(store.unusedBytes(), 11);
    store.restoreRow(1, backup);
    QCOMPARE(ReadRow(store, 1), QStringList({ Narrow(11), Wide(4) }));
    QCOMPARE(store.unusedBytes(), 100);

    // An erased row's text is unused; the rows after it move up.
    store.eraseRows(0, 1);
    QCOMPARE(store.unusedBytes(), 100 + 10 + 3 * 2);
    QCOMPARE(ReadRow(store, 0), QStringList({ Narrow(11), Wide(4) }));
    QCOMPARE(ReadRow(store, 1), QStringList({ Narrow(12), Wide(5) }));
    store.insertRows(1, 1);
    QCOMPARE(ReadRow(store, 1), QStringList({ QString(), QString() }));
    QCOMPARE(ReadRow(store, 2), QStringList({ Narrow(12), Wide(5) }));
}

KOVALIN_TEST_MAIN(TestCellStore, QCoreApplication)
#include "tst_platform_cellstore.moc"
