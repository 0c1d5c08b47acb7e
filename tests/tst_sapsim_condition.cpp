// SPDX-License-Identifier: MIT
// The OpenSQL condition parser of RFC_READ_TABLE: which rows a condition
// selects, and which texts are no valid condition (OPTION_NOT_VALID).
#include <QTest>

#include "sapsim/Condition.h"
#include "sapsim/Dictionary.h"
#include "support/TestMain.h"

using sapsim::Condition;

// Parses condition texts against the structure of T001 and applies the result to four rows held in
// memory. initTestCase builds these rows once, and the other tests only read them. A valid text
// goes through Condition::parse and then select, which turns the matching rows into one comparable
// string; an invalid text must yield no condition and a message. The pattern matcher behind LIKE
// is also called directly, without the parser, so that a failure can be placed in one or the
// other.
class TestSapsimCondition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void selects_data();
    void selects();
    void invalid_data();
    void invalid();
    void like_data();
    void like();

private:
    QString select(const Condition &condition) const;

    sapsim::Dictionary m_dictionary;
    // Null until initTestCase has run; the parsing tests dereference it without a check. Qt Test
    // skips them if initTestCase fails.
    const sapsim::Structure *m_t001 = nullptr;
    QList<sapsim::Row> m_rows;
};

void TestSapsimCondition::initTestCase()
{
    m_t001 = m_dictionary.structure(u"T001");
    QVERIFY(m_t001);
    // Listed in ascending BUKRS order. select keeps this order, so the expected lists must follow
    // it too.
    const struct
    {
        const char *bukrs, *name, *city, *country, *deviation;
    } rows[] = {
        { "0001", "SAP A.G.", "Walldorf", "DE", "5" },
        { "0005", "IDES AG NEW GL", "Frankfurt", "DE", "0" },
        { "0006", "IDES US INC New GL", "New York", "US", "12" },
        { "0MB1", "O'BRIEN & Co", "Dublin", "IE", "10" },
    };
    for (const auto &row : rows) {
        sapsim::Record record(m_t001);
        record.setValue(u"MANDT", QStringLiteral("001"));
        record.setValue(u"BUKRS", QString::fromUtf8(row.bukrs));
        record.setValue(u"BUTXT", QString::fromUtf8(row.name));
        record.setValue(u"ORT01", QString::fromUtf8(row.city));
        record.setValue(u"LAND1", QString::fromUtf8(row.country));
        record.setValue(u"WAABW", QString::fromUtf8(row.deviation));
        // The same value in all rows, so comparing BUKRS with RCOMP is true for company code 0005
        // alone.
        record.setValue(u"RCOMP", QStringLiteral("0005"));
        m_rows.append(record.values());
    }
}

// Joins the company codes of the matching rows with commas; no match gives an empty string, which
// is what the rows expecting nothing compare with.
QString TestSapsimCondition::select(const Condition &condition) const
{
    QStringList selected;
    for (const sapsim::Row &row : m_rows) {
        // Index 1 is BUKRS, the field after MANDT. A change in the field order of T001 would break
        // every expected list.
        if (condition.matches(row))
            selected << row.at(1);
    }
    return selected.join(u',');
}

void TestSapsimCondition::selects_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("selected");

    // comparisons
    QTest::newRow("blank selects all") << "   "
                                       << "0001,0005,0006,0MB1";
    QTest::newRow("equals") << "BUKRS = '0005'"
                            << "0005";
    QTest::newRow("EQ keyword") << "BUKRS EQ '0005'"
                                << "0005";
    QTest::newRow("not equal") << "LAND1 <> 'DE'"
                               << "0006,0MB1";
    QTest::newRow("NE keyword") << "LAND1 NE 'DE'"
                                << "0006,0MB1";
    QTest::newRow("less") << "BUKRS < '0006'"
                          << "0001,0005";
    QTest::newRow("LT") << "BUKRS LT '0006'"
                        << "0001,0005";
    // Codes compare as text: 0MB1 comes after 0006 because M sorts after the digit 0.
    QTest::newRow("greater or equal") << "BUKRS >= '0006'"
                                      << "0006,0MB1";
    QTest::newRow("GE") << "BUKRS GE '0006'"
                        << "0006,0MB1";
    QTest::newRow("less or equal") << "BUKRS <= '0005'"
                                   << "0001,0005";
    QTest::newRow("LE") << "BUKRS LE '0005'"
                        << "0001,0005";
    QTest::newRow("greater") << "BUKRS > '0005'"
                             << "0006,0MB1";
    QTest::newRow("GT") << "BUKRS GT '0005'"
                        << "0006,0MB1";
    QTest::newRow("no blanks around operator") << "BUKRS='0001'"
                                               << "0001";
    QTest::newRow("keywords and fields lower case") << "bukrs eq '0001' or land1 = 'US'"
                                                    << "0001,0006";
    // values compare exactly and case-sensitively, trailing blanks do not count
    QTest::newRow("case-sensitive") << "ORT01 = 'walldorf'"
                                    << "";
    QTest::newRow("trailing blanks in literal") << "ORT01 = 'Walldorf   '"
                                                << "0001";
    QTest::newRow("leading blank counts") << "ORT01 = ' Walldorf'"
                                          << "";
    QTest::newRow("no prefix match") << "ORT01 = 'Wall'"
                                     << "";
    // Two quotes inside a literal stand for one, so this finds O'BRIEN & Co.
    QTest::newRow("doubled quote") << "BUTXT = 'O''BRIEN & Co'"
                                   << "0MB1";
    // AND and OR between quotes are plain text. The second literal equals no name, which leaves
    // the first row.
    QTest::newRow("literal with keyword inside") << "BUTXT = 'SAP A.G.' OR BUTXT = 'AND OR'"
                                                 << "0001";
    // literals converted to the field's type
    QTest::newRow("numc literal padded") << "WAABW = '5'"
                                         << "0001";
    // The values are 5, 0, 12 and 10. Compared as unpadded text, 12 and 10 would sort before 9 and
    // nothing would be selected.
    QTest::newRow("numc number") << "WAABW > 9"
                                 << "0006,0MB1";
    // logic
    QTest::newRow("and") << "LAND1 = 'DE' AND ORT01 = 'Walldorf'"
                         << "0001";
    QTest::newRow("or") << "BUKRS = '0001' OR BUKRS = '0MB1'"
                        << "0001,0MB1";
    // Read as 0001 OR (DE AND Frankfurt), giving two rows. Evaluated from left to right it would
    // give 0005 only, the result of the parenthesized row below.
    QTest::newRow("and binds tighter") << "BUKRS = '0001' OR LAND1 = 'DE' AND ORT01 = 'Frankfurt'"
                                       << "0001,0005";
    QTest::newRow("parentheses") << "( BUKRS = '0001' OR LAND1 = 'DE' ) AND ORT01 = 'Frankfurt'"
                                 << "0005";
    QTest::newRow("not") << "NOT LAND1 = 'DE'"
                         << "0006,0MB1";
    QTest::newRow("not parentheses") << "NOT ( LAND1 = 'DE' OR LAND1 = 'US' )"
                                     << "0MB1";
    QTest::newRow("not not") << "NOT NOT LAND1 = 'US'"
                             << "0006";
    QTest::newRow("field against field") << "BUKRS = RCOMP"
                                         << "0005";
    // LIKE
    QTest::newRow("like percent") << "BUTXT LIKE 'IDES%'"
                                  << "0005,0006";
    QTest::newRow("like underscore") << "BUKRS LIKE '000_'"
                                     << "0001,0005,0006";
    // Only 0006 has New with a small w; the NEW of 0005 differs in case.
    QTest::newRow("like inner") << "BUTXT LIKE '%New%'"
                                << "0006";
    QTest::newRow("not like") << "BUTXT NOT LIKE 'IDES%'"
                              << "0001,0MB1";
    QTest::newRow("like on numc") << "WAABW LIKE '1%'"
                                  << "0006,0MB1";
    QTest::newRow("like with quote") << "BUTXT LIKE 'O''B%'"
                                     << "0MB1";
    // Long and deep, but within the nesting bound.
    QStringList chain(5000, QStringLiteral("BUKRS <> '9999'"));
    // Every row passes the 5000 inequalities, so the last term alone decides. A flat chain must
    // not count as nesting, or it would exceed the bound.
    QTest::newRow("5000 ANDs") << chain.join(QStringLiteral(" AND ")) + QStringLiteral(" AND LAND1 = 'US'")
                               << "0006";
    QTest::newRow("5000 ORs") << QStringLiteral("BUKRS = '0MB1' OR ") + chain.join(QStringLiteral(" OR "))
                              << "0001,0005,0006,0MB1";
    // 99 levels are accepted and 101 are refused in invalid_data.
    QTest::newRow("nested 99 deep") << QString(99, u'(') + QStringLiteral("BUKRS = '0005'")
            + QString(99, u')') << "0005";
}

void TestSapsimCondition::selects()
{
    QFETCH(QString, condition);
    QFETCH(QString, selected);
    QString error;
    const auto parsed = Condition::parse(condition, *m_t001, &error);
    // Stops the test with the parser's message before the empty optional would be dereferenced
    // below.
    QVERIFY2(parsed.has_value(), qPrintable(error));
    QCOMPARE(select(*parsed), selected);
}

void TestSapsimCondition::invalid_data()
{
    QTest::addColumn<QString>("condition");

    QTest::newRow("unknown field") << "NOSUCH = 'X'";
    QTest::newRow("literal not closed") << "BUKRS = '0001";
    // The literal ends after O, and the text left behind it fits no grammar rule.
    QTest::newRow("single quote not doubled") << "BUTXT = 'O'BRIEN'";
    QTest::newRow("missing value") << "BUKRS =";
    QTest::newRow("missing operator") << "BUKRS '0001'";
    QTest::newRow("double equals") << "BUKRS == '0001'";
    QTest::newRow("exclamation") << "BUKRS != '0001'";
    QTest::newRow("dangling and") << "BUKRS = '0001' AND";
    QTest::newRow("missing parenthesis") << "( BUKRS = '0001'";
    QTest::newRow("extra parenthesis") << "BUKRS = '0001' )";
    QTest::newRow("double quotes") << "BUKRS = \"0001\"";
    // A field must stand on the left, while the right side may be a literal, a number or another
    // field.
    QTest::newRow("literal on the left") << "'0001' = BUKRS";
    QTest::newRow("IN list") << "BUKRS IN ('0001','0005')";
    QTest::newRow("BETWEEN") << "BUKRS BETWEEN '0001' AND '0005'";
    QTest::newRow("IS NULL") << "BUKRS IS NULL";
    // Unlike the comparison operators, LIKE takes no field as its right side.
    QTest::newRow("like without literal") << "BUTXT LIKE BUKRS";
    // The syntax is valid; the literal fails because it cannot be converted to the digits-only
    // type of WAABW.
    QTest::newRow("numc literal with letters") << "WAABW = 'AB'";
    QTest::newRow("semicolon") << "BUKRS = '0001'; DELETE";
    QTest::newRow("two predicates without AND") << "BUKRS = '0001' LAND1 = 'DE'";
    QTest::newRow("keyword as field") << "AND = '0001'";
    QTest::newRow("nested 101 deep") << QString(101, u'(') + QStringLiteral("BUKRS = '0005'")
            + QString(101, u')');
    // NOT counts towards nesting as well: two in a row pass in selects_data, 101 do not, though no
    // parenthesis is open.
    QTest::newRow("101 NOTs") << QStringList(101, QStringLiteral("NOT")).join(u' ')
            + QStringLiteral(" BUKRS = '0005'");
    // Must end in an ordinary parse error, however deep the input goes.
    QTest::newRow("100000 open parentheses") << QString(100000, u'(');
}

void TestSapsimCondition::invalid()
{
    QFETCH(QString, condition);
    QString error;
    QVERIFY(!Condition::parse(condition, *m_t001, &error).has_value());
    // A refusal without a message counts as a failure too.
    QVERIFY(!error.isEmpty());
}

void TestSapsimCondition::like_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");

    QTest::newRow("exact") << "ABC"
                           << "ABC" << true;
    // The percent sign also matches zero characters, here the end of the value.
    QTest::newRow("percent empty") << "ABC"
                                   << "ABC%" << true;
    QTest::newRow("percent only") << ""
                                  << "%" << true;
    // The underscore stands for exactly one character, and none is left after AB.
    QTest::newRow("underscore needs one") << "AB"
                                          << "AB_" << false;
    // The first percent sign matches nothing, X takes the first X, and the second percent sign
    // covers BX before the final C.
    QTest::newRow("backtracking") << "AXBXC"
                                  << "A%X%C" << true;
    // No split of the value helps, as it ends in D and the pattern in C.
    QTest::newRow("backtracking fails") << "AXBXD"
                                        << "A%X%C" << false;
    // Wildcards have meaning in the pattern only; the underscore matches the percent sign as an
    // ordinary character.
    QTest::newRow("percent in the value is literal") << "A%C"
                                                     << "A_C" << true;
    QTest::newRow("case-sensitive") << "abc"
                                    << "ABC" << false;
}

void TestSapsimCondition::like()
{
    QFETCH(QString, value);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QCOMPARE(sapsim::likeMatches(value, pattern), matches);
}

KOVALIN_TEST_MAIN(TestSapsimCondition, QCoreApplication)
#include "tst_sapsim_condition.moc"
