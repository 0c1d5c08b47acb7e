// SPDX-License-Identifier: MIT
// The dictionary tables are generated from the one declaration: what
// TFDIR, TFTIT, V_FDIR, TLIBT, FUPARAREF and DD03L show must be what the
// modules accept, read back through RFC_READ_TABLE's own logic.
#include <QTest>

#include "sapsim/Database.h"
#include "sapsim/Dictionary.h"
#include "sapsim/ReadTable.h"
#include "support/TestMain.h"

using sapsim::ReadTableRequest;

// Reads the generated dictionary tables as a client would and compares the text lines with the C++
// declarations they come from. read() returns a row's columns side by side at full width, so the
// tests cut a line at offsets that follow from the order of the requested fields. Qt Test calls
// initTestCase() first, which builds the database that read() needs. A slot ending in _data
// supplies the rows for the slot of the same name.
class TestSapsimDictionary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void declarationIsSound();
    void cutFieldsHaveFixedLengths();
    void parametersMatchDeclarations();
    void longParameterNameCutsAt30();
    void fieldRowsMatchStructures();
    void includeRow();
    void reverseStoredRows();
    void fieldRowsOfReferences_data();
    void fieldRowsOfReferences();
    void tableTypesAndDataElements();
    void functionDirectory();
    void shortTexts_data();
    void shortTexts();
    void groupTexts_data();
    void groupTexts();
    void byteLayout_data();
    void byteLayout();

private:
    // Takes one condition and returns the matching rows in stored order, unsorted. Changing the
    // order of the fields in a call moves the offsets at which the caller cuts the lines.
    QStringList read(const QString &table, const QStringList &fields, const QString &condition) const;

    // Declared before m_database, which is built from it. Members are destroyed in reverse order,
    // so the dictionary outlives the database.
    sapsim::Dictionary m_dictionary;
    std::unique_ptr<sapsim::Database> m_database;
};

void TestSapsimDictionary::initTestCase()
{
    // Client 001 is also the client of the call context in read(); the two have to stay the same.
    m_database = std::make_unique<sapsim::Database>(m_dictionary, QStringLiteral("001"));
}

QStringList TestSapsimDictionary::read(
    const QString &table, const QStringList &fields, const QString &condition) const
{
    ReadTableRequest request;
    request.table = table;
    request.fields = fields;
    request.options = QStringList { condition };
    sapsim::CallContext context;
    context.client = QStringLiteral("001");
    return sapsim::readTable(*m_database, request, context).lines;
}

void TestSapsimDictionary::declarationIsSound()
{
    // The problems are joined into the failure message, so one run shows the whole list and not
    // just the first entry.
    QVERIFY2(m_dictionary.problems().isEmpty(), qPrintable(m_dictionary.problems().join(u'\n')));
    for (const sapsim::Module *module : m_dictionary.modules()) {
        QVERIFY(module->decl.handler);
        for (const sapsim::Parameter &p : module->params)
            QVERIFY2(p.decl.name.size() <= 30, qPrintable(p.decl.name));
    }
}

void TestSapsimDictionary::cutFieldsHaveFixedLengths()
{
    // The workbench cuts FUPARAREF PARAMETER+STRUCTURE at 30 and DD03L
    // POSITION+INTLEN+FIELDNAME at 4 and 10.
    const auto leng = [this](const char16_t *table, const char16_t *field) {
        // Table and field have to be declared: the structure pointer is used directly and the
        // index goes straight into at().
        const sapsim::Structure *s = m_dictionary.structure(table);
        return s->fields.at(s->indexOf(field)).type.leng;
    };
    // These widths are the offsets used elsewhere in this class. With PARAMETER at 30, STRUCTURE
    // starts at character 30 when the two are read together.
    QCOMPARE(leng(u"FUPARAREF", u"PARAMETER"), 30);
    QCOMPARE(leng(u"FUPARAREF", u"STRUCTURE"), 132);
    // POSITION takes 4 characters and INTLEN 6, so FIELDNAME starts at 4 + 6 = 10.
    QCOMPARE(leng(u"DD03L", u"POSITION"), 4);
    QCOMPARE(leng(u"DD03L", u"INTLEN"), 6);
    QCOMPARE(leng(u"DD03L", u"FIELDNAME"), 30);
    QCOMPARE(leng(u"TFTIT", u"STEXT"), 74);
    QCOMPARE(leng(u"V_FDIR", u"AREA"), 26);
    QCOMPARE(leng(u"TLIBT", u"AREAT"), 74);
}

void TestSapsimDictionary::parametersMatchDeclarations()
{
    for (const sapsim::Module *module : m_dictionary.modules()) {
        const QString name = module->decl.name;
        // The widths are 1, 1, 30, 1, 21 and the rest, so PARAMETER starts at 2, OPTIONAL stands
        // at 32, DEFAULTVAL starts at 33 and STRUCTURE at 33 + 21 = 54. The condition on R3STATE
        // keeps out inactive versions, which would add rows that have no declaration here.
        const QStringList lines = read(QStringLiteral("FUPARAREF"),
            { QStringLiteral("R3STATE"), QStringLiteral("PARAMTYPE"), QStringLiteral("PARAMETER"),
                QStringLiteral("OPTIONAL"), QStringLiteral("DEFAULTVAL"), QStringLiteral("STRUCTURE") },
            QStringLiteral("FUNCNAME = '%1' AND R3STATE = 'A'").arg(name));
        // A failed QCOMPARE leaves the test, so the loop below can use one index for both lists.
        // The lines are not sorted: the rows have to come in the order of declaration.
        QCOMPARE(lines.size(), module->decl.params.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const sapsim::ParamDecl &decl = module->decl.params.at(i);
            const QString &line = lines.at(i);
            QCOMPARE(line.left(1), QStringLiteral("A"));
            // The enumerator's value is the very character stored in PARAMTYPE, so a cast is
            // enough and no mapping table is needed.
            QCOMPARE(line.at(1), QChar(char(decl.kind)));
            QCOMPARE(line.mid(2, 30).trimmed(), decl.name);
            QCOMPARE(line.at(32) == u'X', decl.optional);
            QCOMPARE(line.mid(33, 21).trimmed(), decl.defaultValue);
            QCOMPARE(line.mid(54).trimmed(), decl.reference);
            // Exceptions carry no type, so a resolved type is demanded of the other kinds alone.
            if (decl.kind != sapsim::ParamKind::Exception)
                QVERIFY2(module->params.at(i).type.valid, qPrintable(name + u'-' + decl.name));
        }
    }
}

void TestSapsimDictionary::longParameterNameCutsAt30()
{
    const QStringList lines
        = read(QStringLiteral("FUPARAREF"), { QStringLiteral("PARAMETER"), QStringLiteral("STRUCTURE") },
            QStringLiteral("FUNCNAME = 'Z_KOV_LONG_NAME' AND PARAMTYPE = 'I'"));
    // PARAMTYPE 'I' leaves just the import parameter. Its name fills all 30 characters, so no
    // blank separates it from the reference: a cut based on blanks would fail here, a cut at 30
    // works.
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].left(30), QStringLiteral("I_A_PARAMETER_NAME_OF_30_CHARS"));
    QCOMPARE(lines[0].mid(30).trimmed(), QStringLiteral("SYST-UNAME"));
}

void TestSapsimDictionary::fieldRowsMatchStructures()
{
    for (const sapsim::Structure *structure : m_dictionary.structures()) {
        // The line is laid out as POSITION 0-3, AS4LOCAL 4, AS4VERS 5-8, INTLEN 9-14, LENG 15-20,
        // DECIMALS 21-26, DATATYPE 27-30, INTTYPE 31, COMPTYPE 32, KEYFLAG 33 and FIELDNAME from
        // 34. POSITION has to stay first, because the sort below relies on it.
        QStringList lines = read(QStringLiteral("DD03L"),
            { QStringLiteral("POSITION"), QStringLiteral("AS4LOCAL"), QStringLiteral("AS4VERS"),
                QStringLiteral("INTLEN"), QStringLiteral("LENG"), QStringLiteral("DECIMALS"),
                QStringLiteral("DATATYPE"), QStringLiteral("INTTYPE"), QStringLiteral("COMPTYPE"),
                QStringLiteral("KEYFLAG"), QStringLiteral("FIELDNAME") },
            QStringLiteral("TABNAME = '%1' AND AS4LOCAL = 'A'").arg(structure->name));
        // A plain text sort gives the order of positions because the numbers are zero-padded: 0002
        // sorts before 0010, where 10 would sort before 2.
        lines.sort(); // stored order is not promised
        // rows is compared and not fields: an include has a row of its own, while fields holds the
        // components it expands to.
        QCOMPARE(lines.size(), structure->rows.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const sapsim::DictionaryRow &row = structure->rows.at(i);
            const QString &line = lines.at(i);
            // Positions count from 1 and are padded to four digits, so index 0 has to read 0001
            // and index 11 has to read 0012.
            QCOMPARE(line.left(4), QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')));
            QCOMPARE(line.mid(4, 5), QStringLiteral("A0000"));
            QCOMPARE(line.mid(34).trimmed(), row.field.name);
            // An include row names a structure and has no scalar type, so the checks on length and
            // type below do not apply to it.
            if (!row.include.isEmpty()) {
                QCOMPARE(line.at(32), QChar(u'S'));
                continue;
            }
            const sapsim::ScalarType &type = row.field.type;
            if (!row.field.tableOf.isEmpty()) {
                // A table inside the structure: a reference of 8 bytes to its table type.
                QCOMPARE(line.mid(9, 22), QStringLiteral("000008000000000000TTYP"));
                QCOMPARE(line.mid(31, 2), QStringLiteral("hL"));
                continue;
            }
            // INTLEN counts bytes and LENG counts characters or digits, so they differ for text: a
            // CHAR field of 25 has LENG 25 and INTLEN 50.
            QCOMPARE(line.mid(9, 6).toInt(), sapsim::internalLength(type));
            QCOMPARE(line.mid(15, 6).toInt(), type.leng);
            QCOMPARE(line.mid(21, 6).toInt(), type.decimals);
            QCOMPARE(line.mid(27, 4).trimmed(), sapsim::dataTypeName(type.type));
            QCOMPARE(line.at(31), sapsim::internalType(type.type));
            // E marks a field typed by a data element; a field with a built-in type leaves the
            // column blank.
            QCOMPARE(line.at(32), row.field.rollname.isEmpty() ? QChar(u' ') : QChar(u'E'));
            QCOMPARE(line.at(33) == u'X', row.field.key);
        }
    }
}

void TestSapsimDictionary::includeRow()
{
    // POSITION, COMPTYPE and PRECFIELD take 4 + 1 + 30 = 35 characters, hence the padding before
    // FIELDNAME. The include uses up position 2, so its first component, CITY, has position 3.
    QCOMPARE(read(QStringLiteral("DD03L"),
                 { QStringLiteral("POSITION"), QStringLiteral("COMPTYPE"), QStringLiteral("PRECFIELD"),
                     QStringLiteral("FIELDNAME") },
                 QStringLiteral("TABNAME = 'ZKOV_ADDRESS'")),
        (QStringList { QStringLiteral("0001E").leftJustified(35) + QStringLiteral("NAME").leftJustified(30),
            QStringLiteral("0002SZKOV_CITY").leftJustified(35) + QStringLiteral(".INCLUDE").leftJustified(30),
            QStringLiteral("0003E").leftJustified(35) + QStringLiteral("CITY").leftJustified(30),
            QStringLiteral("0004E").leftJustified(35) + QStringLiteral("COUNTRY").leftJustified(30) }));
    // what the field catalog asks for: components without the include row
    QCOMPARE(read(QStringLiteral("DD03L"), { QStringLiteral("POSITION"), QStringLiteral("FIELDNAME") },
                 QStringLiteral("TABNAME = 'ZKOV_ADDRESS' AND COMPTYPE <> 'S'"))
                 .replaceInStrings(QStringLiteral(" "), QString()),
        (QStringList {
            QStringLiteral("0001NAME"), QStringLiteral("0003CITY"), QStringLiteral("0004COUNTRY") }));
    // the included structure has rows of its own
    QCOMPARE(read(QStringLiteral("DD03L"), { QStringLiteral("FIELDNAME") },
                 QStringLiteral("TABNAME = 'ZKOV_CITY'"))
                 .size(),
        2);
}

void TestSapsimDictionary::reverseStoredRows()
{
    // Compared without sorting, since the order is the point: position 2 is delivered before
    // position 1, so a client has to sort by POSITION itself. A line is 4 + 6 + 30 = 40 characters
    // wide.
    QCOMPARE(read(QStringLiteral("DD03L"),
                 { QStringLiteral("POSITION"), QStringLiteral("INTLEN"), QStringLiteral("FIELDNAME") },
                 QStringLiteral("TABNAME = 'ZKOV_LEN' AND COMPTYPE <> 'S'")),
        (QStringList { QStringLiteral("0002000025BLOB").leftJustified(40),
            QStringLiteral("0001000004CODE").leftJustified(40) }));
}

void TestSapsimDictionary::fieldRowsOfReferences_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QStringList>("rows"); // FIELDNAME, INTTYPE, LENG of each DD03L row
    // An empty list means that the name has no DD03L rows, as with a field reference, which is not
    // a table name.
    QTest::newRow("field reference") << "SY-LISEL" << QStringList();
    QTest::newRow("its table part") << "SY" << QStringList();
    // SYST is no declared structure: it has the rows of the fields referred to, so
    // that a client can size a parameter typed LIKE SY-LISEL.
    QTest::newRow("system fields") << "SYST"
                                   << QStringList { "LISEL C000255", "UNAME C000012", "TABIX I000010",
                                          "INDEX I000010", "LANGU C000001" };
    QTest::newRow("data element") << "DDOBJNAME" << QStringList();
    QTest::newRow("field of a structure") << "BAPI0002_2-COMP_CODE" << QStringList();
}

void TestSapsimDictionary::fieldRowsOfReferences()
{
    QFETCH(QString, reference);
    QFETCH(QStringList, rows);
    QStringList shown;
    // FIELDNAME is 30 wide, so what follows it is INTTYPE and LENG together, as in C000255. The
    // rows are compared in delivered order.
    for (const QString &line : read(QStringLiteral("DD03L"),
             { QStringLiteral("FIELDNAME"), QStringLiteral("INTTYPE"), QStringLiteral("LENG") },
             QStringLiteral("TABNAME = '%1'").arg(reference)))
        shown << line.left(30).trimmed() + u' ' + line.mid(30);
    QCOMPARE(shown, rows);
}

void TestSapsimDictionary::tableTypesAndDataElements()
{
    QCOMPARE(read(QStringLiteral("DD40L"), { QStringLiteral("TYPENAME"), QStringLiteral("ROWTYPE") },
                 QStringLiteral("AS4LOCAL = 'A' AND TYPENAME = 'ZKOV_PAIRS'")),
        QStringList {
            QStringLiteral("ZKOV_PAIRS").leftJustified(30) + QStringLiteral("ZKOV_PAIR").leftJustified(30) });
    // Elementary lines: of a data element (ROWKIND E), of a built-in type
    // (no row type, the type itself in DD40L).
    QCOMPARE(
        read(QStringLiteral("DD40L"),
            { QStringLiteral("TYPENAME"), QStringLiteral("ROWTYPE"), QStringLiteral("ROWKIND"),
                QStringLiteral("DATATYPE"), QStringLiteral("LENG") },
            QStringLiteral("AS4LOCAL = 'A' AND ( TYPENAME = 'ZKOV_CODES' OR TYPENAME = 'ZKOV_COUNTS' )")),
        (QStringList { QStringLiteral("ZKOV_CODES").leftJustified(30)
                + QStringLiteral("ZKOV_CODE").leftJustified(30) + QStringLiteral("E") + QString(4, u' ')
                + QStringLiteral("000000"),
            QStringLiteral("ZKOV_COUNTS").leftJustified(30) + QString(30, u' ')
                + QStringLiteral(" INT4000010") }));
    QCOMPARE(read(QStringLiteral("DD04L"), { QStringLiteral("DATATYPE"), QStringLiteral("LENG") },
                 QStringLiteral("ROLLNAME = 'DDOBJNAME' AND AS4LOCAL = 'A'")),
        QStringList { QStringLiteral("CHAR000030") });
    // An inactive version stands beside the active one, in both tables.
    QCOMPARE(read(QStringLiteral("FUPARAREF"), { QStringLiteral("PARAMETER") },
                 QStringLiteral("FUNCNAME = 'Z_KOV_VERSIONS' AND R3STATE = 'I'"))
                 .size(),
        3);
    QCOMPARE(read(QStringLiteral("DD03L"), { QStringLiteral("FIELDNAME") },
                 QStringLiteral("TABNAME = 'ZKOV_VERSIONED' AND AS4LOCAL = 'N'"))
                 .size(),
        3);
}

void TestSapsimDictionary::functionDirectory()
{
    for (const sapsim::Module *module : m_dictionary.modules()) {
        const QString condition = QStringLiteral("FUNCNAME = '%1'").arg(module->decl.name);
        // PNAME is padded to 40 characters, which puts FMODE at offset 40. Comparing whole lists
        // also proves that there is exactly one row per function.
        QCOMPARE(
            read(QStringLiteral("TFDIR"), { QStringLiteral("PNAME"), QStringLiteral("FMODE") }, condition),
            QStringList { QString(QStringLiteral("SAPL") + module->decl.group).leftJustified(40) + u'R' });
        QCOMPARE(read(QStringLiteral("V_FDIR"), { QStringLiteral("AREA") }, condition),
            QStringList { module->decl.group.leftJustified(26) });
    }
    QVERIFY(
        read(QStringLiteral("V_FDIR"), { QStringLiteral("AREA") }, QStringLiteral("FUNCNAME = 'Z_KOV_NOPE'"))
            .isEmpty());
}

void TestSapsimDictionary::shortTexts_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QStringList>("texts"); // language + text, in delivered order

    QTest::newRow("Chinese first") << "Z_KOV_CHINESE"
                                   << QStringList { QString::fromUtf8("1中文测试函数"),
                                          QStringLiteral("EKovalin: Chinese texts") };
    // A function without a text has no row at all, not a row with a blank text.
    QTest::newRow("none") << "Z_KOV_NO_TEXT" << QStringList {};
    QTest::newRow("German and English")
        << "STFC_STRUCTURE"
        << QStringList { QStringLiteral("DInhomogene Struktur"), QStringLiteral("EInhomogeneous structure") };
    QTest::newRow("documented") << "RFC_READ_TABLE"
                                << QStringList { QStringLiteral("EExternal access to R/3 tables via RFC") };
}

void TestSapsimDictionary::shortTexts()
{
    QFETCH(QString, function);
    QFETCH(QStringList, texts);
    QStringList lines = read(QStringLiteral("TFTIT"), { QStringLiteral("SPRAS"), QStringLiteral("STEXT") },
        QStringLiteral("FUNCNAME = '%1'").arg(function));
    for (QString &line : lines)
        line = line.trimmed();
    QCOMPARE(lines, texts);
}

void TestSapsimDictionary::groupTexts_data()
{
    QTest::addColumn<QString>("group");
    // Either the exact text of the first row, or empty for a group without rows, or an asterisk
    // where some non-blank text is enough.
    QTest::addColumn<QString>("first");

    QTest::newRow("Chinese") << "ZKOV_CN" << QString::fromUtf8("科瓦林测试组");
    QTest::newRow("own group") << "ZKOV"
                               << "Kovalin simulator test modules";
    QTest::newRow("without text") << "ZKOV_EMPTY"
                                  << "";
    for (const char *group : { "STFC", "SRFC", "SDTX", "RFC1", "0002", "BAPT" })
        QTest::newRow(group) << group << "*";
}

void TestSapsimDictionary::groupTexts()
{
    QFETCH(QString, group);
    QFETCH(QString, first);
    const QStringList lines = read(
        QStringLiteral("TLIBT"), { QStringLiteral("AREAT") }, QStringLiteral("AREA = '%1'").arg(group));
    // The empty case comes first because value(0) of an empty list is an empty string too, and
    // would compare equal to it. For the other cases that same behaviour turns a missing row into
    // a failed check, not an access past the end.
    if (first.isEmpty())
        QVERIFY(lines.isEmpty());
    else if (first == u"*")
        QVERIFY(!lines.value(0).trimmed().isEmpty());
    else
        QCOMPARE(lines.value(0).trimmed(), first);
}

void TestSapsimDictionary::byteLayout_data()
{
    QTest::addColumn<QString>("structure");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("offsets");

    // Characters take two bytes and numbers are aligned to their size. The 1-byte integer at 12 is
    // followed by text at 14, and that text of 8 bytes ends at 22, so the 4-byte integer moves on
    // to 24.
    QTest::newRow("RFCTEST") << "RFCTEST" << 264
                             << QList<int> { 0, 8, 10, 12, 14, 24, 28, 32, 36, 48, 64, 164 };
    QTest::newRow("BAPIRET2") << "BAPIRET2" << 1088
                              << QList<int> { 0, 2, 42, 48, 488, 528, 540, 640, 740, 840, 940, 1004, 1008,
                                     1068 };
    QTest::newRow("include expanded") << "ZKOV_ADDRESS" << 116 << QList<int> { 0, 60, 110 };
    // The text takes 4 bytes and the raw field 25, which makes 29; the total is rounded up to 30
    // so that two-byte characters stay aligned in a following row.
    QTest::newRow("raw after char") << "ZKOV_LEN" << 30 << QList<int> { 0, 4 };
}

void TestSapsimDictionary::byteLayout()
{
    QFETCH(QString, structure);
    QFETCH(int, length);
    QFETCH(QList<int>, offsets);
    int total = 0;
    // With true, characters are counted as two bytes. The total size comes back through the
    // pointer, since the list itself holds just the single fields.
    const QList<sapsim::FieldLayout> layout = m_dictionary.structure(structure)->layout(true, &total);
    QCOMPARE(total, length);
    QList<int> actual;
    for (const sapsim::FieldLayout &field : layout)
        actual << field.offset;
    QCOMPARE(actual, offsets);
}

KOVALIN_TEST_MAIN(TestSapsimDictionary, QCoreApplication)
#include "tst_sapsim_dictionary.moc"
