// SPDX-License-Identifier: MIT
// The workbench datasets: declared fields, reset, the five row writers and the
// run-time field definitions of a table page.
#include <QAbstractItemModelTester>
#include <QTest>

#include <functional>

#include "platform/ClientDataSet.h"
#include "platform/DataSetError.h"
#include "platform/DataSource.h"
#include "platform/Gbk.h"
#include "store/WorkbenchRows.h"
#include "support/TestMain.h"

using platform::ClientDataSet;
using platform::DataSetError;
using platform::DataSource;
using store::WorkbenchDataSet;

using Writer = std::function<void(ClientDataSet &, const QStringList &)>;
// Tests the datasets behind the workbench grids: their declared fields, their grid columns, the
// functions that append rows, and fields defined at run time. Most tests run once per
// WorkbenchDataSet kind, and writerFor() picks the append function that belongs to it. The fixed
// datasets follow one order: declare the fields, reset to open the dataset and attach its source,
// then append. DefineStringFields instead takes lists of names and size texts and leaves the
// dataset open in one call. Sizes count GBK bytes, so a Chinese character takes two.
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(WorkbenchDataSet)

namespace {

// Reads by row number and not through the current record, so any two rows can be compared side by
// side.
QStringList rowValues(const ClientDataSet &ds, int row)
{
    QStringList values;
    for (int field = 0; field < ds.fieldCount(); ++field)
        values << ds.value(row, field);
    return values;
}

// Declared sizes in field order. A test with a local variable of the same name has to call this as
// ::sizes.
QList<int> sizes(const ClientDataSet &ds)
{
    QList<int> result;
    for (const platform::FieldDef &def : ds.fieldDefs())
        result << def.size;
    return result;
}

// The writer for a kind of dataset, taking the record's members in order.
Writer writerFor(WorkbenchDataSet kind)
{
    // The lambdas index the list without a check, so it needs three entries, or two for Tab.
    // Further entries are ignored.
    switch (kind) {
    case WorkbenchDataSet::Imp:
        return [](ClientDataSet &ds, const QStringList &v) {
            store::AppendImportRow(ds, { v[0], v[1], v[2] });
        };
    case WorkbenchDataSet::Imps:
        return [](ClientDataSet &ds, const QStringList &v) {
            store::AppendImportStructRow(ds, { v[0], v[1], v[2] });
        };
    case WorkbenchDataSet::Exp:
        return [](ClientDataSet &ds, const QStringList &v) {
            store::AppendExportRow(ds, { v[0], v[1], v[2] });
        };
    case WorkbenchDataSet::Exps:
        return [](ClientDataSet &ds, const QStringList &v) {
            store::AppendExportStructRow(ds, { v[0], v[1], v[2] });
        };
    case WorkbenchDataSet::Tab:
        return [](ClientDataSet &ds, const QStringList &v) {
            store::AppendTableParamRow(ds, { v[0], v[1] });
        };
    }
    // Reached only for a value outside the five kinds. Calling the empty function would throw
    // std::bad_function_call.
    return {};
}

// One row per kind, shared by the data slots of the tests that treat all five alike. A new kind
// needs a row here and a case in writerFor().
void addKinds()
{
    QTest::addColumn<WorkbenchDataSet>("kind");
    QTest::newRow("imp") << WorkbenchDataSet::Imp;
    QTest::newRow("imps") << WorkbenchDataSet::Imps;
    QTest::newRow("exp") << WorkbenchDataSet::Exp;
    QTest::newRow("exps") << WorkbenchDataSet::Exps;
    QTest::newRow("tab") << WorkbenchDataSet::Tab;
}

} // namespace

// Qt Test runs each slot once for every row of the _data slot that carries its name. There is no
// common setup: each test builds its own dataset, so none depends on the order of the others.
class TestWorkbenchRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // --- declared fields -------------------------------------------------------

    void declaredFields_data()
    {
        QTest::addColumn<WorkbenchDataSet>("kind");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QList<int>>("displayWidths");
        // The import value is the only field with 60 bytes; all others have 50. Display width is a
        // separate property, set to 50 for the third field of a kind and left at 0 elsewhere.
        QTest::newRow("imp") << WorkbenchDataSet::Imp << QStringList { "impField", "impValue", "impType" }
                             << QList<int> { 50, 60, 50 } << QList<int> { 0, 0, 50 };
        QTest::newRow("imps") << WorkbenchDataSet::Imps
                              << QStringList { "impsField", "impsStru", "impsStruValue" }
                              << QList<int> { 50, 50, 50 } << QList<int> { 0, 0, 50 };
        QTest::newRow("exp") << WorkbenchDataSet::Exp << QStringList { "expField", "expValue", "expType" }
                             << QList<int> { 50, 50, 50 } << QList<int> { 0, 0, 50 };
        QTest::newRow("exps") << WorkbenchDataSet::Exps
                              << QStringList { "expsField", "expsStru", "expsStruValue" }
                              << QList<int> { 50, 50, 50 } << QList<int> { 0, 0, 50 };
        QTest::newRow("tab") << WorkbenchDataSet::Tab << QStringList { "TableName", "TableType" }
                             << QList<int> { 50, 50 } << QList<int> { 0, 0 };
    }

    void declaredFields()
    {
        QFETCH(WorkbenchDataSet, kind);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, sizes);
        QFETCH(QList<int>, displayWidths);
        ClientDataSet ds;
        // Declaring only describes the fields. The dataset stays closed, as checked at the end,
        // until ResetDataSet opens it.
        store::DeclareWorkbenchFields(ds, kind);
        QCOMPARE(ds.fieldNames(), names);
        // The fetched column named sizes hides the helper, hence the leading colons.
        QCOMPARE(::sizes(ds), sizes);
        QList<int> widths;
        for (const platform::FieldDef &def : ds.fieldDefs())
            widths << def.displayWidth;
        QCOMPARE(widths, displayWidths);
        QVERIFY(!ds.active());
    }

    // The grid order is not the field order: for Imp and Exp the type column is shown before the
    // value, while the dataset declares the value first.
    void gridColumns_data()
    {
        QTest::addColumn<WorkbenchDataSet>("kind");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("DBGrid_imp") << WorkbenchDataSet::Imp
                                    << QStringList { "impField", "impType", "impValue" }
                                    << QStringList { "输入字段", "参照", "值" }
                                    << QList<int> { 149, 94, 112 };
        QTest::newRow("DBGrid_imps") << WorkbenchDataSet::Imps
                                     << QStringList { "impsField", "impsStru", "impsStruValue" }
                                     << QStringList { "字段", "结构", "值" } << QList<int> { 120, 122, 106 };
        QTest::newRow("DBGrid_exp") << WorkbenchDataSet::Exp
                                    << QStringList { "expField", "expType", "expValue" }
                                    << QStringList { "输出字段", "参照", "值" }
                                    << QList<int> { 148, 97, 122 };
        QTest::newRow("DBGrid_exps") << WorkbenchDataSet::Exps
                                     << QStringList { "expsField", "expsStru", "expsStruValue" }
                                     << QStringList { "字段", "结构", "值" } << QList<int> { 120, 122, 106 };
        QTest::newRow("DBGrid_tab") << WorkbenchDataSet::Tab << QStringList { "TableName", "TableType" }
                                    << QStringList { "表", "参照" } << QList<int> { 89, 114 };
    }

    void gridColumns()
    {
        QFETCH(WorkbenchDataSet, kind);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, widths);
        QStringList gotFields, gotTitles;
        QList<int> gotWidths;
        // Splits the columns into three lists, so a failure tells at once whether field, title or
        // width is wrong. The order of the columns counts as well.
        for (const platform::GridColumn &column : store::WorkbenchGridColumns(kind)) {
            gotFields << column.field;
            gotTitles << column.title;
            gotWidths << column.width;
        }
        QCOMPARE(gotFields, fields);
        QCOMPARE(gotTitles, titles);
        QCOMPARE(gotWidths, widths);
    }

    // --- reset and writers -------------------------------------------------------

    void resetThenWriterAppendsFirstRow_data() { addKinds(); }

    void resetThenWriterAppendsFirstRow()
    {
        QFETCH(WorkbenchDataSet, kind);
        ClientDataSet ds;
        // Attached before the fields are declared, so it watches the dataset as an item model
        // through every change below and reports a broken signal or index as a test failure.
        QAbstractItemModelTester tester(&ds, QAbstractItemModelTester::FailureReportingMode::QtTest);
        DataSource source;
        store::DeclareWorkbenchFields(ds, kind);
        // Works on a dataset that was never open: it comes out open and empty.
        store::ResetDataSet(ds, source);
        QVERIFY(ds.active());
        QCOMPARE(ds.recordCount(), 0);
        // The reset also connects the source to the dataset; the test itself never does.
        QCOMPARE(source.dataSet(), &ds);

        // The empty middle value must be stored as an empty field, not shift the third value
        // forward.
        QStringList record { "NAME", "", "TYPE" };
        // Tab has two fields, and the whole row is compared below, so its record must have two
        // entries as well.
        if (kind == WorkbenchDataSet::Tab)
            record = { "ITEMS", "BAPIRET2" };
        writerFor(kind)(ds, record);
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(rowValues(ds, 0), record);
        QCOMPARE(ds.recNo(), 0); // positioned on the new row
        // The writer has posted the row; no edit is left open that the next operation would have
        // to finish or drop.
        QCOMPARE(ds.state(), ClientDataSet::State::Browse);

        // A second reset empties it again.
        store::ResetDataSet(ds, source);
        QVERIFY(ds.active());
        QCOMPARE(ds.recordCount(), 0);
        // recordCount() is the dataset's view and rowCount() the item model's; both must see the
        // emptied dataset.
        QCOMPARE(ds.rowCount(), 0);
    }

    // Looks the values up by field name, so members written to each other's fields would be
    // noticed. No row is given: the values come from the current record, which is the one just
    // appended.
    void membersGoToTheirFields()
    {
        ClientDataSet ds;
        DataSource source;
        store::DeclareWorkbenchFields(ds, WorkbenchDataSet::Imps);
        store::ResetDataSet(ds, source);
        store::AppendImportStructRow(ds, { "IMPORTSTRUCT", "RFCFLOAT", "1.5" });
        QCOMPARE(ds.fieldByName(QStringLiteral("impsField")), QStringLiteral("IMPORTSTRUCT"));
        QCOMPARE(ds.fieldByName(QStringLiteral("impsStru")), QStringLiteral("RFCFLOAT"));
        QCOMPARE(ds.fieldByName(QStringLiteral("impsStruValue")), QStringLiteral("1.5"));
    }

    void writerOnClosedDatasetDoesNothing_data() { addKinds(); }

    void writerOnClosedDatasetDoesNothing()
    {
        QFETCH(WorkbenchDataSet, kind);
        ClientDataSet ds;
        // Declared but not reset, so the dataset is still closed when the writer is called.
        store::DeclareWorkbenchFields(ds, kind);
        // Three values serve every kind, because the Tab writer reads only the first two. The call
        // must neither raise an error nor open the dataset.
        writerFor(kind)(ds, { "A", "B", "C" });
        QVERIFY(!ds.active());
        QCOMPARE(ds.rowCount(), 0);
    }

    // No field acts as a key, so an equal record is a second row and not an update of the first.
    void sameRecordTwiceGivesTwoRows()
    {
        ClientDataSet ds;
        DataSource source;
        store::DeclareWorkbenchFields(ds, WorkbenchDataSet::Exp);
        store::ResetDataSet(ds, source);
        const store::expLNK row { "EXPORTPARAM", "", "SYST-UNAME" };
        store::AppendExportRow(ds, row);
        store::AppendExportRow(ds, row);
        QCOMPARE(ds.recordCount(), 2);
        QCOMPARE(rowValues(ds, 0), rowValues(ds, 1));
        // Record numbers start at 0, so 1 is the second row, the one appended last.
        QCOMPARE(ds.recNo(), 1);
    }

    // Values too long for their field are cut without an error, and trailing blanks are dropped.
    // The field column is the position in the record, counted from 0.
    void valuesAreFittedToTheirFields_data()
    {
        QTest::addColumn<WorkbenchDataSet>("kind");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("stored");
        QTest::newRow("export value of 51 bytes")
            << WorkbenchDataSet::Exp << 1 << QString(51, u'9') << QString(50, u'9');
        // Kept whole because the import value has 60 bytes; the same text would lose ten
        // characters in any of the other fields.
        QTest::newRow("import value up to 60")
            << WorkbenchDataSet::Imp << 1 << QString(60, u'v') << QString(60, u'v');
        QTest::newRow("import value of 61")
            << WorkbenchDataSet::Imp << 1 << QString(61, u'v') << QString(60, u'v');
        QTest::newRow("component value of 51")
            << WorkbenchDataSet::Imps << 2 << QString(51, u'c') << QString(50, u'c');
        // 26 characters of two bytes make 52; 25 of them fill the 50 bytes exactly, so the cut
        // falls between characters.
        QTest::newRow("chinese value of 52 bytes")
            << WorkbenchDataSet::Exps << 2 << QString(26, u'值') << QString(25, u'值');
        // This name already has 30 characters, so leftJustified(30) adds nothing and the name must
        // come back whole.
        QTest::newRow("padded 30-char name")
            << WorkbenchDataSet::Imp << 0
            << QStringLiteral("A_THIRTY_CHARACTER_PARAMETER_X").leftJustified(30)
            << QStringLiteral("A_THIRTY_CHARACTER_PARAMETER_X");
        // Here 25 blanks are added. The 30 characters would fit into the 50 bytes, so the blanks
        // go because they trail and not for lack of room.
        QTest::newRow("padded table name")
            << WorkbenchDataSet::Tab << 0 << QStringLiteral("ITEMS").leftJustified(30)
            << QStringLiteral("ITEMS");
    }

    void valuesAreFittedToTheirFields()
    {
        QFETCH(WorkbenchDataSet, kind);
        QFETCH(int, field);
        QFETCH(QString, written);
        QFETCH(QString, stored);
        ClientDataSet ds;
        DataSource source;
        store::DeclareWorkbenchFields(ds, kind);
        store::ResetDataSet(ds, source);
        // The other fields get a filler. The list length has to suit the writer, which indexes it
        // without a check.
        QStringList record(kind == WorkbenchDataSet::Tab ? 2 : 3, QStringLiteral("x"));
        record[field] = written;
        writerFor(kind)(ds, record);
        QCOMPARE(ds.value(0, field), stored);
    }

    // A parameter counts as a structure only when its stored value equals the marker. The
    // comparison is made on what the dataset stored, after blanks were dropped, and not on what
    // was written.
    void structureMarkerIsTheWholeField_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("marker");
        QTest::newRow("exactly the marker") << QStringLiteral("结构") << true;
        QTest::newRow("marker with trailing blanks, which are not stored")
            << QStringLiteral("结构   ") << true;
        QTest::newRow("marker inside longer text") << QStringLiteral("结构体") << false;
        QTest::newRow("marker after text") << QStringLiteral("是结构") << false;
        // Only trailing blanks are dropped; a leading one is stored and makes the value differ.
        QTest::newRow("leading blank") << QStringLiteral(" 结构") << false;
        QTest::newRow("half of it") << QStringLiteral("结") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void structureMarkerIsTheWholeField()
    {
        QFETCH(QString, written);
        QFETCH(bool, marker);
        ClientDataSet ds;
        DataSource source;
        store::DeclareWorkbenchFields(ds, WorkbenchDataSet::Imp);
        store::ResetDataSet(ds, source);
        // The tested text is the second member, which lands in impValue.
        store::AppendImportRow(ds, { "IMPORTSTRUCT", written, "RFCTEST" });
        const QString stored = ds.fieldByName(QStringLiteral("impValue"));
        QCOMPARE(stored == store::StructureMarker, marker);
        // Two characters of two bytes each, so the marker fits into every value field without
        // being cut.
        QCOMPARE(platform::GbkByteLength(store::StructureMarker), 4);
    }

    // --- run-time fields ---------------------------------------------------------

    void defineStringFields()
    {
        ClientDataSet ds;
        QAbstractItemModelTester tester(&ds, QAbstractItemModelTester::FailureReportingMode::QtTest);
        store::DefineStringFields(ds, { "MANDT", "BUKRS_TEXT" }, { "0004", "0025" });
        QVERIFY(ds.active());
        QCOMPARE(ds.recordCount(), 0);
        QCOMPARE(ds.fieldNames(), QStringList({ "MANDT", "BUKRS_TEXT" }));
        QCOMPARE(sizes(ds), QList<int>({ 4, 25 }));

        // The sizes bind: four bytes hold "结构", not more.
        ds.append();
        // Eight bytes are offered to a field of four, so the first two characters remain.
        ds.setFieldValue(0, QStringLiteral("结构结构"));
        ds.post();
        QCOMPARE(ds.value(0, 0), QStringLiteral("结构"));
    }

    // The dataset is declared but closed, which is the state in which definitions may be replaced.
    // The two Tab fields must be gone, not joined by the new one.
    void defineStringFieldsReplacesOldDefinitions()
    {
        ClientDataSet ds;
        store::DeclareWorkbenchFields(ds, WorkbenchDataSet::Tab);
        store::DefineStringFields(ds, { "ONE" }, { "1" });
        QCOMPARE(ds.fieldNames(), QStringList({ "ONE" }));
        QCOMPARE(sizes(ds), QList<int>({ 1 }));
    }

    // Each row breaks one rule, and the message tells which one. It is a fragment that must occur
    // somewhere in the error text.
    void defineStringFieldsFailures_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sizes");
        QTest::addColumn<QString>("message");
        QTest::newRow("size not a number")
            << QStringList { "A" } << QStringList { "4x" } << "'4x' is not a valid integer value";
        QTest::newRow("empty size") << QStringList { "A" } << QStringList { "" } << "not a valid integer";
        // Sizes are decimal only; the prefix is not taken as a sign to read another base.
        QTest::newRow("hexadecimal") << QStringList { "A" } << QStringList { "0x10" }
                                     << "not a valid integer";
        QTest::newRow("exponent") << QStringList { "A" } << QStringList { "1e3" } << "not a valid integer";
        QTest::newRow("sign alone") << QStringList { "A" } << QStringList { "-" } << "not a valid integer";
        // Consists of digits only but is above 2147483647, the largest 32-bit int, so it is
        // refused like a text that is no number.
        QTest::newRow("too large") << QStringList { "A" } << QStringList { "99999999999" }
                                   << "not a valid integer";
        QTest::newRow("fraction") << QStringList { "A" } << QStringList { "4.0" } << "not a valid integer";
        QTest::newRow("no names") << QStringList {} << QStringList {} << "no fields defined";
        // Reads as a valid number, 0, and is refused only afterwards as a size. The same goes for
        // -4 below.
        QTest::newRow("size zero") << QStringList { "A" } << QStringList { "0000" } << "Invalid field size";
        QTest::newRow("negative size") << QStringList { "A" } << QStringList { "-4" } << "Invalid field size";
        // "a" collides with "A", so names are compared without regard to case. The clash comes
        // with the third name, after two that were fine.
        QTest::newRow("duplicate name")
            << QStringList { "A", "B", "a" } << QStringList { "1", "2", "3" } << "Duplicate field name";
        // Names and sizes belong together by position, so two names with one size are refused
        // rather than filled up.
        QTest::newRow("lists differ")
            << QStringList { "A", "B" } << QStringList { "1" } << "differ in number";
    }

    void defineStringFieldsFailures()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, sizes);
        QFETCH(QString, message);
        ClientDataSet ds;
        // Caught by hand because the message is compared; a macro that checks only the type could
        // not tell the rows apart.
        try {
            store::DefineStringFields(ds, names, sizes);
            QFAIL("no error raised");
        } catch (const DataSetError &e) {
            QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        }
        // The page keeps a closed dataset without columns.
        QVERIFY(!ds.active());
        // Nothing is kept from a failed call. With the names A, B and a, the first two must not
        // stay behind as fields.
        QCOMPARE(ds.fieldCount(), 0);
        QCOMPARE(ds.columnCount(), 0);
    }

    // Fields cannot be redefined while the dataset is open, since its rows are laid out by them.
    // The refused call must leave state, fields and stored row untouched.
    void defineStringFieldsOnOpenDataset()
    {
        ClientDataSet ds;
        store::DefineStringFields(ds, { "A" }, { "5" });
        ds.append();
        ds.setFieldValue(0, QStringLiteral("kept"));
        ds.post();
        QVERIFY_THROWS_EXCEPTION(DataSetError, store::DefineStringFields(ds, { "B" }, { "3" }));
        QVERIFY(ds.active());
        QCOMPARE(ds.fieldNames(), QStringList({ "A" }));
        QCOMPARE(ds.value(0, 0), QStringLiteral("kept"));
    }

    // Size texts that are accepted although they are not bare digits. Leading zeros do not mean
    // octal: "000010" gives 10, not 8.
    void sizesWithBlanksAndSigns_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("bytes");
        QTest::newRow("leading zeros") << "000010" << 10;
        QTest::newRow("plain") << "8" << 8;
        QTest::newRow("surrounding blanks") << " 12 " << 12;
        QTest::newRow("plus sign") << "+3" << 3;
    }

    void sizesWithBlanksAndSigns()
    {
        QFETCH(QString, size);
        QFETCH(int, bytes);
        ClientDataSet ds;
        store::DefineStringFields(ds, { "F" }, { size });
        // Reads the size back from the open dataset, so the number checked is the one the field
        // really uses.
        QCOMPARE(ds.fieldSize(0), bytes);
    }
};

// No window is shown in these tests, so a QCoreApplication is enough.
KOVALIN_TEST_MAIN(TestWorkbenchRows, QCoreApplication)
#include "tst_store_rows.moc"
