// SPDX-License-Identifier: MIT
// The in-memory dataset: fields, storage rules, cursor, states, model signals, errors.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <functional>

#include "platform/CellStore.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetError.h"
#include "platform/Gbk.h"
#include "support/TestMain.h"

using platform::ClientDataSet;
using platform::DataSetError;
using platform::FieldDef;

using Action = std::function<void(ClientDataSet &)>;
// Checks the in-memory dataset from both of its sides: as a cursor with browse, edit and insert
// states, and as a Qt item model whose signals must match its rows. Most tests open three fields
// of 50, 60 and 4 bytes through openThreeFields(), fill them with appendRow() and read back by
// cursor, by row number or by model index. A write needs an open dataset in edit or insert state;
// post() or a cursor move then stores the row. During a bulk append the dataset's own record count
// runs ahead of the model's row count until the outermost bulk ends. Misuse is reported by a
// DataSetError, and the error table runs one callable per case.
Q_DECLARE_METATYPE(Action)

namespace {

// A dataset with the fields NAME (50), VALUE (60), SHORT (4), open and empty.
void openThreeFields(ClientDataSet &ds)
{
    // The sizes are limits in GBK bytes, not characters: SHORT holds four ASCII letters or two
    // Chinese characters.
    ds.setFieldDefs(
        { { QStringLiteral("NAME"), 50 }, { QStringLiteral("VALUE"), 60 }, { QStringLiteral("SHORT"), 4 } });
    ds.createDataSet();
}

void appendRow(ClientDataSet &ds, const QString &name, const QString &value = {})
{
    // Leaves the new row posted and current. Assigning the name, even an empty one, is what keeps
    // the row, since an untouched new row is dropped.
    ds.append();
    ds.setFieldValue(0, name);
    ds.setFieldValue(1, value);
    ds.post();
}

QStringList column(const ClientDataSet &ds, int field)
{
    QStringList values;
    // Reads by row number, so the cursor stays where it is and a pending row is not posted. A
    // closed dataset throws at recordCount().
    for (int row = 0; row < ds.recordCount(); ++row)
        values << ds.value(row, field);
    return values;
}

} // namespace

class TestClientDataSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // --- storage rules --------------------------------------------------------

    void storedValue_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("stored");
        QTest::newRow("51 bytes into 50") << 0 << QString(51, u'A') << QString(50, u'A');
        QTest::newRow("60 bytes fit the 60 field") << 1 << QString(60, u'B') << QString(60, u'B');
        QTest::newRow("61 bytes into 60") << 1 << QString(61, u'B') << QString(60, u'B');
        // Three characters of two bytes make 6 bytes; the limit of 4 leaves the first two.
        QTest::newRow("chinese cut on a whole character")
            << 2 << QStringLiteral("结构体") << QStringLiteral("结构");
        // One byte for the letter and two for the first character make 3; the next would end at
        // byte 5, past the limit of 4, so it goes as a whole and one byte stays unused.
        QTest::newRow("odd byte limit") << 2 << QStringLiteral("a结构") << QStringLiteral("a结");
        // 19 letters and 11 blanks are 30 bytes and fit into 50, so it is not the limit that
        // removes the blanks: trailing blanks are dropped in any case.
        QTest::newRow("padded 30-char name") << 0 << QStringLiteral("IMPORTING_PARAMETER").leftJustified(30)
                                             << QStringLiteral("IMPORTING_PARAMETER");
        QTest::newRow("marker inside longer text is kept whole")
            << 1 << QStringLiteral("结构体类型") << QStringLiteral("结构体类型");
        // The cut at 4 bytes leaves "ab" and two blanks, so trimming has to come after cutting;
        // trimming first would store the blanks.
        QTest::newRow("blank exposed by the cut goes")
            << 2 << QStringLiteral("ab  cd") << QStringLiteral("ab");
        QTest::newRow("empty") << 0 << QString() << QString();
        // Latin-1 letters past ASCII take two GBK bytes.
        QTest::newRow("latin-1 letters cut on a whole character")
            << 2 << QStringLiteral("éüéü") << QStringLiteral("éü");
        // Three bytes are taken and the accented letter needs two, 5 in all, so it is left out.
        QTest::newRow("ascii then a latin-1 letter that no longer fits")
            << 2 << QStringLiteral("abcé") << QStringLiteral("abc");
        QTest::newRow("ascii cut exposes blanks") << 2 << QStringLiteral("a   b") << QStringLiteral("a");
        // 60 blanks fit the field exactly and still end up as the empty text.
        QTest::newRow("only blanks") << 1 << QString(60, u' ') << QString();
    }

    void storedValue()
    {
        QFETCH(int, field);
        QFETCH(QString, written);
        QFETCH(QString, stored);
        ClientDataSet ds;
        openThreeFields(ds);
        ds.append();
        ds.setFieldValue(field, written);
        ds.post();
        QCOMPARE(ds.fieldValue(field), stored);
        QCOMPARE(ds.value(0, field), stored);
        QCOMPARE(ds.data(ds.index(0, field)).toString(), stored);
        QCOMPARE(ds.isNull(field), stored.isEmpty());

        // The same value in a whole appended row, as UTF-16 and, where it is
        // Latin-1, as Latin-1 bytes: stored alike, the row posted and current.
        ClientDataSet rows;
        openThreeFields(rows);
        QList<QAnyStringView> values(rows.fieldCount());
        values[field] = QStringView(written);
        rows.appendRecord(values);
        const QByteArray latin1 = written.toLatin1();
        if (QString::fromLatin1(latin1) == written) {
            values[field] = QLatin1StringView(latin1);
            rows.appendRecord(values);
        }
        for (int row = 0; row < rows.recordCount(); ++row) {
            QCOMPARE(rows.value(row, field), stored);
            QCOMPARE(rows.value(row, (field + 1) % 3), QString());
        }
        QCOMPARE(rows.state(), ClientDataSet::State::Browse);
        QCOMPARE(rows.recNo(), rows.recordCount() - 1);

        // And in rows a page takes over from a store, as an answer's are:
        // alone in its row, and beside filled cells (a record of every end).
        platform::CellStore store(3);
        for (const QString &other : { QString(), QStringLiteral("x") }) {
            QString text;
            std::array<std::uint32_t, 3> ends {};
            for (int f = 0; f < 3; ++f) {
                text += f == field ? written : other;
                ends[std::size_t(f)] = std::uint32_t(text.size());
            }
            QVERIFY(store.appendRow(QStringView(text), ends.data()));
        }
        ClientDataSet taken;
        openThreeFields(taken);
        taken.takeRows(std::move(store));
        QCOMPARE(taken.value(0, field), stored);
        QCOMPARE(taken.value(1, field), stored);
        QCOMPARE(taken.value(1, (field + 1) % 3), u"x");
    }

    void appendRecordAfterAPendingRow()
    {
        ClientDataSet ds;
        // Watches the model's signals from here on and reports a broken rule as a test failure, so
        // it has to exist before the dataset is opened.
        QAbstractItemModelTester tester(&ds, QAbstractItemModelTester::FailureReportingMode::QtTest);
        openThreeFields(ds);
        // A typed new row is posted first, an untouched one dropped; shorter
        // rows leave the fields past their values empty.
        ds.append();
        ds.setFieldValue(0, QStringLiteral("typed"));
        // The two values come in different encodings, UTF-16 and Latin-1, within one row.
        ds.appendRecord(std::array<QAnyStringView, 2> { u"one", QLatin1StringView("1") });
        ds.append();
        ds.appendRecord(std::array<QAnyStringView, 1> { u"two" });
        QCOMPARE(column(ds, 0), (QStringList { "typed", "one", "two" }));
        QCOMPARE(column(ds, 1), (QStringList { QString(), "1", QString() }));
        QCOMPARE(ds.recNo(), 2);
        // The cursor stands on the last row, but the end flag is not set; last() or a next()
        // beyond the row sets it.
        QVERIFY(!ds.eof());
    }

    void modelEditsAreFitted()
    {
        ClientDataSet ds;
        QAbstractItemModelTester tester(&ds, QAbstractItemModelTester::FailureReportingMode::QtTest);
        openThreeFields(ds);
        appendRow(ds, QStringLiteral("A"));
        appendRow(ds, QStringLiteral("B"));
        QCOMPARE(ds.recNo(), 1);

        // Ten bytes with the two blanks, cut to 4: the first two characters remain. A model edit
        // is fitted like an assignment through the cursor.
        QVERIFY(ds.setData(ds.index(0, 2), QStringLiteral("结构结构  ")));
        QCOMPARE(ds.value(0, 2), QStringLiteral("结构"));
        QCOMPARE(ds.recNo(), 0); // the edit moved the cursor to its row
        QCOMPARE(ds.state(), ClientDataSet::State::Edit);
        // submit() is the model's way to post; until then the row stays in edit state.
        QVERIFY(ds.submit());
        QCOMPARE(ds.state(), ClientDataSet::State::Browse);

        // Only the edit role, the default of setData(), can write; the display role is refused,
        // and so is an invalid index.
        QVERIFY(!ds.setData(ds.index(0, 0), QStringLiteral("x"), Qt::DisplayRole));
        QVERIFY(!ds.setData(QModelIndex(), QStringLiteral("x")));
    }

    // --- cursor ---------------------------------------------------------------

    void cursorOnEmpty()
    {
        ClientDataSet ds;
        openThreeFields(ds);
        ds.first();
        // Without rows the cursor is at both ends at once, its row number is -1, and reading a
        // field gives the empty text instead of an error.
        QVERIFY(ds.eof());
        QVERIFY(ds.bof());
        QCOMPARE(ds.recNo(), -1);
        QCOMPARE(ds.fieldValue(0), QString());
        // Relative moves are harmless on an empty dataset; moveTo() throws because row 0 does not
        // exist.
        ds.next();
        ds.last();
        QVERIFY(ds.eof());
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.moveTo(0));
    }

    void cursorWalk()
    {
        ClientDataSet ds;
        openThreeFields(ds);
        for (const char *name : { "A", "B", "C" })
            appendRow(ds, QString::fromLatin1(name));
        QCOMPARE(ds.recNo(), 2);

        QStringList seen;
        // The end flag is set by the next() that finds no further row, not by arriving on the last
        // one; otherwise the loop would stop before reading "C".
        for (ds.first(); !ds.eof(); ds.next())
            seen << ds.fieldByName(QStringLiteral("name")); // names are case-insensitive
        QCOMPARE(seen, QStringList({ "A", "B", "C" }));
        QCOMPARE(ds.recNo(), 2); // next() at the end stays on the last row

        ds.first();
        QVERIFY(ds.bof());
        QVERIFY(!ds.eof());
        ds.prior();
        QVERIFY(ds.bof());
        QCOMPARE(ds.recNo(), 0);
        ds.last();
        // last() sets the end flag at once, while stepping onto the same row with next() does not.
        QVERIFY(ds.eof());
        QCOMPARE(ds.fieldValue(0), QStringLiteral("C"));
        ds.prior();
        QCOMPARE(ds.fieldValue(0), QStringLiteral("B"));
        ds.moveTo(0);
        QCOMPARE(ds.fieldValue(0), QStringLiteral("A"));
        // With three rows, 0 to 2 are valid; the row count itself is already out of range.
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.moveTo(3));
    }

    void deleteLoopEnds()
    {
        ClientDataSet ds;
        openThreeFields(ds);
        for (const char *name : { "keep", "drop", "keep", "drop" })
            appendRow(ds, QString::fromLatin1(name));
        ds.first();
        // After a deletion the following row takes the deleted one's place, so next() must not be
        // called as well or that row would be skipped. Deleting the final "drop" has to set the
        // end flag, or the loop would go on with the row before it.
        while (!ds.eof()) {
            if (ds.fieldValue(0) == u"drop")
                ds.deleteCurrent();
            else
                ds.next();
        }
        QCOMPARE(column(ds, 0), QStringList({ "keep", "keep" }));
    }

    // --- states ---------------------------------------------------------------

    void untouchedNewRowIsDropped()
    {
        ClientDataSet ds;
        openThreeFields(ds);
        appendRow(ds, QStringLiteral("A"));
        ds.append(); // nothing assigned
        // A pending new row is counted at once; the move to the first row then drops it again.
        QCOMPARE(ds.recordCount(), 2);
        ds.first();
        QCOMPARE(ds.recordCount(), 1);
        ds.append();
        ds.setFieldValue(0, QString()); // assigned, even if empty: it stays
        ds.first();
        QCOMPARE(ds.recordCount(), 2);
    }

    void insertBeforeCurrent()
    {
        ClientDataSet ds;
        openThreeFields(ds);
        appendRow(ds, QStringLiteral("A"));
        appendRow(ds, QStringLiteral("C"));
        // The cursor is on "C", row 1. The new row takes that number and "C" moves to row 2.
        ds.insert();
        QCOMPARE(ds.recNo(), 1);
        QCOMPARE(ds.state(), ClientDataSet::State::Insert);
        ds.setFieldValue(0, QStringLiteral("B"));
        ds.post();
        QCOMPARE(column(ds, 0), QStringList({ "A", "B", "C" }));
    }

    void moveAcrossAnUntouchedInsertedRow()
    {
        ClientDataSet ds;
        openThreeFields(ds);
        for (const char *name : { "A", "B", "C" })
            appendRow(ds, QString::fromLatin1(name));
        ds.moveTo(1);
        ds.insert(); // rows: A, new, B, C
        ds.moveTo(3); // C as it was numbered: the new row goes, C is now row 2
        QCOMPARE(ds.recordCount(), 3);
        QCOMPARE(ds.fieldValue(0), QStringLiteral("C"));
    }

    void editAndCancel()
    {
        ClientDataSet ds;
        openThreeFields(ds);
        appendRow(ds, QStringLiteral("A"), QStringLiteral("1"));
        ds.edit();
        ds.setFieldValue(0, QStringLiteral("changed"));
        ds.setFieldValue(1, QStringLiteral("2"));
        // An assignment can be read back before post(); cancel() then has to restore both changed
        // fields, not just the last one.
        QCOMPARE(ds.fieldValue(0), QStringLiteral("changed"));
        ds.cancel();
        QCOMPARE(ds.fieldValue(0), QStringLiteral("A"));
        QCOMPARE(ds.fieldValue(1), QStringLiteral("1"));
        QCOMPARE(ds.state(), ClientDataSet::State::Browse);

        ds.edit();
        ds.setFieldValue(0, QStringLiteral("kept"));
        // With a single row there is nowhere to go, yet the attempt to move still posts the
        // change.
        ds.next(); // moving posts a changed row
        QCOMPARE(ds.value(0, 0), QStringLiteral("kept"));
    }

    void manyRewritesKeepValues()
    {
        // Rewrites leave old text behind until the store is compacted; the
        // values must survive that.
        ClientDataSet ds;
        openThreeFields(ds);
        for (int i = 0; i < 100; ++i)
            appendRow(ds, QStringLiteral("row%1").arg(i));
        // 40 rounds over 100 rows write 4000 texts of 40 characters, 160,000 in all, of which 4000
        // characters are still in use at the end.
        for (int round = 0; round < 40; ++round) {
            for (int row = 0; row < 100; ++row) {
                ds.moveTo(row);
                ds.edit();
                // The text names its round and row, so a value that survived from an older round
                // or landed in the wrong row shows up in the comparison below.
                ds.setFieldValue(1, QStringLiteral("%1-%2-").arg(round).arg(row).leftJustified(40, u'x'));
                ds.post();
            }
        }
        for (int row = 0; row < 100; ++row) {
            QCOMPARE(ds.value(row, 0), QStringLiteral("row%1").arg(row));
            // Only the last round, number 39, may be left.
            QCOMPARE(ds.value(row, 1), QStringLiteral("39-%1-").arg(row).leftJustified(40, u'x'));
        }
    }

    void valuesOfEveryLengthAndKind()
    {
        // Values are kept in Latin-1 or UTF-16, packed into blocks: short ones
        // up to a block's end, long ones over several blocks in one piece.
        ClientDataSet ds;
        // The wide limit keeps the long texts whole: 40,000 accented letters take 80,000 GBK
        // bytes, 30,000 Chinese characters 60,000.
        ds.setFieldDefs({ { QStringLiteral("TEXT"), 200000 }, { QStringLiteral("SHORT"), 9 } });
        ds.createDataSet();
        // Depends on the row number alone, so the expected value can be computed again when
        // reading back. Neighbouring rows differ in kind, which mixes both encodings in the store.
        const auto text = [](int row) {
            switch (row % 5) {
            case 0:
                // Lengths run from 1 to 37, so this case never gives an empty text.
                return QString(row % 37 + 1, u'a'); // odd lengths shift what follows
            case 1:
                return QStringLiteral("M\u00fcller-%1").arg(row);
            case 2:
                return QStringLiteral("\u4e2d\u6587-%1").arg(row);
            case 3:
                // Row 28 gives 40,000 ASCII letters, row 63 as many accented ones; rows of this
                // case that are not multiples of 7 give three letters.
                return QString(row % 7 == 0 ? 40000 : 3, row % 2 ? u'\u00e4' : u'b');
            default:
                // Row 14 is the first with 30,000 characters; row 4 has five.
                return QString(row % 7 == 0 ? 30000 : 5, u'\u7ed3');
            }
        };
        // Two bytes, the digits and two more: the longest, for row 2999, has 8 bytes and still
        // fits the limit of 9.
        const auto shortText = [](int row) { return QStringLiteral("\u00e9%1\u4e2d").arg(row); };
        constexpr int rows = 3000;
        ds.reserve(rows);
        {
            // The block ends the bulk before the checks: model indexes reach the new rows only
            // after they have been announced.
            ClientDataSet::BulkAppend bulk(ds);
            for (int row = 0; row < rows; ++row) {
                ds.append();
                ds.setFieldValue(0, text(row));
                ds.setFieldValue(1, shortText(row));
                ds.post();
            }
        }
        QCOMPARE(ds.recordCount(), rows);
        for (int row = 0; row < rows; ++row) {
            QCOMPARE(ds.value(row, 0), text(row));
            QCOMPARE(ds.value(row, 1), platform::FitTextField(shortText(row), 9));
            QCOMPARE(ds.data(ds.index(row, 0)).toString(), text(row));
        }
        // An edit that is cancelled gives the old value back.
        ds.moveTo(4);
        ds.edit();
        ds.setFieldValue(0, QStringLiteral("replaced"));
        ds.cancel();
        // Row 4 held five Chinese characters and was overwritten with plain ASCII, so cancelling
        // has to bring back the old encoding along with the text.
        QCOMPARE(ds.value(4, 0), text(4));
    }

    void closeKeepsDefinitions()
    {
        ClientDataSet ds;
        openThreeFields(ds);
        appendRow(ds, QStringLiteral("A"));
        // Created after opening, so the one signal counted below belongs to close().
        QSignalSpy active(&ds, &ClientDataSet::activeChanged);
        ds.close();
        QCOMPARE(active.count(), 1);
        QCOMPARE(active.at(0).at(0).toBool(), false);
        QVERIFY(!ds.active());
        // A closed dataset shows the model no rows but keeps its columns; recordCount() would
        // throw here.
        QCOMPARE(ds.rowCount(), 0);
        QCOMPARE(ds.columnCount(), 3);
        QCOMPARE(ds.fieldNames(), QStringList({ "NAME", "VALUE", "SHORT" }));
        // Opens again without new definitions; the fields are still there, the row from before is
        // not.
        ds.createDataSet();
        QCOMPARE(ds.recordCount(), 0);
        QCOMPARE(ds.fieldSize(2), 4);
    }

    // --- model signals ----------------------------------------------------------

    void modelTesterThroughALifecycle()
    {
        ClientDataSet ds;
        QAbstractItemModelTester tester(&ds, QAbstractItemModelTester::FailureReportingMode::QtTest);
        openThreeFields(ds);
        appendRow(ds, QStringLiteral("A"));
        appendRow(ds, QStringLiteral("B"));
        ds.insert();
        ds.setFieldValue(0, QStringLiteral("between"));
        ds.post();
        ds.append();
        ds.first(); // untouched row cancelled
        ds.moveTo(1);
        ds.deleteCurrent();
        // The rows are "A" and "B" here. Two blank rows go in front, then the second blank and "A"
        // are removed, which leaves one blank row and "B".
        QVERIFY(ds.insertRows(0, 2));
        QVERIFY(ds.removeRows(1, 2));
        {
            ClientDataSet::BulkAppend bulk(ds);
            for (int i = 0; i < 50; ++i)
                appendRow(ds, QString::number(i));
            ds.moveTo(0);
            ds.deleteCurrent(); // structural change inside a bulk announces the pending rows first
            appendRow(ds, QStringLiteral("last"));
        }
        ds.emptyDataSet();
        ds.close();
        // New definitions are accepted only while the dataset is closed, hence the close() before.
        // The column count changes from three to one under the tester's eyes.
        ds.setFieldDefs({ { QStringLiteral("ONLY"), 10 } });
        ds.createDataSet();
        ds.append();
        ds.setFieldValue(0, QStringLiteral("x"));
        ds.post();
        QCOMPARE(ds.rowCount(), 1);
        QCOMPARE(ds.columnCount(), 1);
        QCOMPARE(ds.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ONLY"));
    }

    void appendAnnouncesOneRow()
    {
        ClientDataSet ds;
        openThreeFields(ds);
        // The spies start after the dataset is open, so a reset caused by opening it is not
        // counted.
        QSignalSpy inserted(&ds, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&ds, &QAbstractItemModel::modelReset);
        for (int i = 0; i < 3; ++i)
            appendRow(ds, QString::number(i));
        QCOMPARE(inserted.count(), 3);
        // Arguments 1 and 2 of rowsInserted are the first and last new row; for the third append
        // both are 2.
        QCOMPARE(inserted.at(2).at(1).toInt(), 2);
        QCOMPARE(inserted.at(2).at(2).toInt(), 2);
        QCOMPARE(reset.count(), 0);
    }

    void bulkAppendAnnouncesOnce()
    {
        ClientDataSet ds;
        QAbstractItemModelTester tester(&ds, QAbstractItemModelTester::FailureReportingMode::QtTest);
        openThreeFields(ds);
        appendRow(ds, QStringLiteral("before"));
        QSignalSpy inserted(&ds, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&ds, &QAbstractItemModel::dataChanged);
        ds.beginBulkAppend();
        // Bulks are counted: the inner end below announces nothing, and only the end matching the
        // first begin does.
        ds.beginBulkAppend(); // nested
        for (int i = 0; i < 1000; ++i)
            appendRow(ds, QString::number(i));
        ds.endBulkAppend();
        QCOMPARE(ds.rowCount(), 1); // views do not know the rows yet
        // The dataset counts the pending rows and its cursor can read them, while the model still
        // reports the one row announced earlier.
        QCOMPARE(ds.recordCount(), 1001);
        QCOMPARE(ds.fieldValue(0), QStringLiteral("999"));
        ds.endBulkAppend();
        QCOMPARE(inserted.count(), 1);
        // One announcement for rows 1 to 1000; row 0 was there before the bulk.
        QCOMPARE(inserted.at(0).at(1).toInt(), 1);
        QCOMPARE(inserted.at(0).at(2).toInt(), 1000);
        // Assignments to rows the views have not been told about must not be announced as changes.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(ds.rowCount(), 1001);
        QCOMPARE(ds.data(ds.index(1000, 0)).toString(), QStringLiteral("999"));
    }

    void bulkGuardEndsOnException()
    {
        ClientDataSet ds;
        openThreeFields(ds);
        try {
            ClientDataSet::BulkAppend bulk(ds);
            appendRow(ds, QStringLiteral("A"));
            // The unknown field throws after the first row has been posted, and the guard is
            // destroyed while the exception leaves the block.
            ds.setFieldByName(QStringLiteral("missing"), QString());
        } catch (const DataSetError &) { }
        // The row is visible to the model, so the guard did end the bulk; with the bulk still open
        // the count would be 0.
        QCOMPARE(ds.rowCount(), 1);
    }

    // --- errors -----------------------------------------------------------------

    void errors_data()
    {
        // A test data column needs a registered type, which is why Action is declared as a
        // metatype near the top.
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("create without fields")
            << Action([](ClientDataSet &ds) { ds.createDataSet(); }) << QStringLiteral("no fields defined");
        QTest::newRow("create while open") << Action([](ClientDataSet &ds) {
            openThreeFields(ds);
            ds.createDataSet();
        }) << QStringLiteral("open dataset");
        QTest::newRow("redefine while open") << Action([](ClientDataSet &ds) {
            openThreeFields(ds);
            ds.clearFieldDefs();
        }) << QStringLiteral("open dataset");
        // Field names are compared without regard to case, and the message quotes the second
        // spelling.
        QTest::newRow("duplicate name") << Action([](ClientDataSet &ds) {
            ds.setFieldDefs({ { QStringLiteral("MANDT"), 3 }, { QStringLiteral("mandt"), 3 } });
            ds.createDataSet();
        }) << QStringLiteral("Duplicate field name 'mandt'");
        QTest::newRow("size zero") << Action([](ClientDataSet &ds) {
            ds.setFieldDefs({ { QStringLiteral("A"), 0 } });
            ds.createDataSet();
        }) << QStringLiteral("Invalid field size");
        QTest::newRow("empty name") << Action([](ClientDataSet &ds) {
            ds.setFieldDefs({ { QString(), 3 } });
            ds.createDataSet();
        }) << QStringLiteral("Field name missing");
        QTest::newRow("record count closed")
            << Action([](ClientDataSet &ds) { (void)ds.recordCount(); }) << QStringLiteral("closed dataset");
        QTest::newRow("first closed")
            << Action([](ClientDataSet &ds) { ds.first(); }) << QStringLiteral("closed dataset");
        QTest::newRow("append closed")
            << Action([](ClientDataSet &ds) { ds.append(); }) << QStringLiteral("closed dataset");
        QTest::newRow("append a record closed")
            << Action([](ClientDataSet &ds) { ds.appendRecord({}); }) << QStringLiteral("closed dataset");
        QTest::newRow("a record with more values than fields") << Action([](ClientDataSet &ds) {
            openThreeFields(ds);
            const std::array<QAnyStringView, 4> values { u"a", u"b", u"c", u"d" };
            // Catches the error just to check that no partial row was left, then throws it on for
            // errors() to examine. If that check fails, the lambda returns without throwing and
            // errors() fails as well.
            try {
                ds.appendRecord(values);
            } catch (const DataSetError &) {
                QCOMPARE(ds.recordCount(), 0);
                throw;
            }
        }) << QStringLiteral("4 values for 3 fields");
        QTest::newRow("set while browsing") << Action([](ClientDataSet &ds) {
            openThreeFields(ds);
            // appendRow() posts, so the dataset is back in browse state and the assignment after
            // it is refused.
            appendRow(ds, QStringLiteral("A"));
            ds.setFieldValue(0, QStringLiteral("B"));
        }) << QStringLiteral("not in edit or insert mode");
        QTest::newRow("unknown field") << Action([](ClientDataSet &ds) {
            openThreeFields(ds);
            (void)ds.fieldByName(QStringLiteral("NOPE"));
        }) << QStringLiteral("Field 'NOPE' not found");
        QTest::newRow("field position") << Action([](ClientDataSet &ds) {
            openThreeFields(ds);
            (void)ds.fieldValue(3);
        }) << QStringLiteral("out of range");
        QTest::newRow("delete on empty") << Action([](ClientDataSet &ds) {
            openThreeFields(ds);
            ds.deleteCurrent();
        }) << QStringLiteral("empty dataset");
        QTest::newRow("edit on empty") << Action([](ClientDataSet &ds) {
            openThreeFields(ds);
            ds.edit();
        }) << QStringLiteral("empty dataset");
    }

    void errors()
    {
        QFETCH(Action, action);
        QFETCH(QString, message);
        ClientDataSet ds;
        // The object name has to be set before the action runs, as every message is expected to
        // start with it.
        ds.setObjectName(QStringLiteral("ClientDataSet_Fra"));
        try {
            action(ds);
            // Reached when the action returns without throwing.
            QFAIL("no error raised");
        } catch (const DataSetError &e) {
            // The table holds a fragment, not the whole message; on failure the actual text is
            // printed.
            QVERIFY2(e.text().contains(message), qPrintable(e.text()));
            QVERIFY2(e.text().startsWith(QStringLiteral("ClientDataSet_Fra: ")), qPrintable(e.text()));
        }
    }

    void failedCreateLeavesDatasetClosed()
    {
        ClientDataSet ds;
        // Defining the same name twice raises nothing yet; the fields are checked when the dataset
        // is created.
        ds.setFieldDefs({ { QStringLiteral("A"), 3 }, { QStringLiteral("A"), 3 } });
        QVERIFY_THROWS_EXCEPTION(DataSetError, ds.createDataSet());
        QVERIFY(!ds.active());
        QCOMPARE(ds.rowCount(), 0);
    }
};

// No test here needs a window, so a QCoreApplication is enough.
KOVALIN_TEST_MAIN(TestClientDataSet, QCoreApplication)
#include "tst_platform_clientdataset.moc"
