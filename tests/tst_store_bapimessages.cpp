// SPDX-License-Identifier: MIT
// Which rows of a BAPI's return parameter count as error messages, from
// export structures and from table pages.
#include <QTest>

#include "platform/ClientDataSet.h"
#include "store/BapiMessages.h"
#include "store/WorkbenchRows.h"
#include "support/DataSetContents.h"
#include "support/TestMain.h"

namespace {

// Table page for these tests: a name and an in-memory data set. ClientDataSet_Fra hands out a
// reference to the member and the tests pass pages by address, so a Page has to outlive the
// BapiErrorMessages call that reads it.
class Page final : public store::TableFrame
{
public:
    Page(QString name, const QStringList &fields)
        : m_name(std::move(name))
    {
        QList<platform::FieldDef> defs;
        for (const QString &field : fields)
            defs.append({ field, 220 });
        // The field definitions go in before createDataSet builds the set from them. Rows appended
        // later list their values in this same field order.
        m_data.setFieldDefs(defs);
        m_data.createDataSet();
    }
    QString tableName() const override { return m_name; }
    platform::ClientDataSet &ClientDataSet_Fra() override { return m_data; }

private:
    QString m_name;
    platform::ClientDataSet m_data;
};

void open(platform::ClientDataSet &dataset, store::WorkbenchDataSet kind)
{
    store::DeclareWorkbenchFields(dataset, kind);
    dataset.createDataSet();
}

} // namespace

class TestStoreBapiMessages final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void returnParametersAreKnownByNameOrType_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("isReturn");
        QTest::newRow("RETURN of any type") << "RETURN"
                                            << "BAPIRETURN" << true;
        QTest::newRow("lower case name") << "return"
                                         << "" << true;
        QTest::newRow("BAPIRET2 table") << "MESSAGES"
                                        << "BAPIRET2" << true;
        // Lower case and a trailing blank in the type still match, so the type is compared trimmed
        // and without regard to case.
        QTest::newRow("BAPIRET1") << "ET_LOG"
                                  << "bapiret1 " << true;
        QTest::newRow("BAPIRETURN1") << "ES_MSG"
                                     << "BAPIRETURN1" << true;
        // Near misses on both sides: RETURNS begins with RETURN and BAPIRET3 resembles BAPIRET2,
        // yet neither counts, so a prefix comparison would fail here.
        QTest::newRow("other") << "RETURNS"
                               << "BAPIRET3" << false;
    }
    void returnParametersAreKnownByNameOrType()
    {
        QFETCH(QString, parameter);
        QFETCH(QString, type);
        QFETCH(bool, isReturn);
        QCOMPARE(store::IsBapiReturn(parameter, type), isReturn);
    }

    void errorAndAbortRowsAreReportedInOrder()
    {
        // exp lists the export parameters, exps holds the components of the structures among them,
        // and tab lists the table parameters with their types. The row contents of the tables come
        // separately, from the pages.
        platform::ClientDataSet exp, exps, tab;
        open(exp, store::WorkbenchDataSet::Exp);
        open(exps, store::WorkbenchDataSet::Exps);
        open(tab, store::WorkbenchDataSet::Tab);
        // A RETURN structure with an error; another structure with a TYPE component that is
        // no return parameter; a scalar named like one.
        AppendDataSetRow(exp, { "RETURN", store::StructureMarker, "BAPIRETURN" });
        AppendDataSetRow(exp, { "ES_OTHER", store::StructureMarker, "ZKOV_PAIR" });
        AppendDataSetRow(exp, { "EV_TYPE", "E", "CHAR1" });
        AppendDataSetRow(exps, { "RETURN", "TYPE", "E" });
        AppendDataSetRow(exps, { "RETURN", "CODE", "FC001" });
        // The double blank and the tab each come out as one blank: the expected text is "Company
        // code missing".
        AppendDataSetRow(exps, { "RETURN", "MESSAGE", "Company  code\tmissing" });
        AppendDataSetRow(exps, { "ES_OTHER", "TYPE", "E" });
        AppendDataSetRow(tab, { "MESSAGES", "BAPIRET2" });
        AppendDataSetRow(tab, { "ROWS", "ZKOV_LEN" });

        Page messages(QStringLiteral("MESSAGES"), { "TYPE", "ID", "NUMBER", "MESSAGE" });
        AppendDataSetRow(messages.ClientDataSet_Fra(), { "S", "00", "001", "saved" });
        AppendDataSetRow(messages.ClientDataSet_Fra(), { "A", "FI", "042", "aborted" });
        AppendDataSetRow(messages.ClientDataSet_Fra(), { "W", "FI", "043", "warned" });
        // Empty ID and NUMBER are left out together with their separators, so the message reads "E
        // no id" and not "E" followed by several blanks.
        AppendDataSetRow(messages.ClientDataSet_Fra(), { "E", "", "", "no id" });
        // This page has an E row too, but tab gives ROWS the type ZKOV_LEN, so nothing from it may
        // appear in the result.
        Page rows(QStringLiteral("ROWS"), { "TYPE", "MESSAGE" });
        AppendDataSetRow(rows.ClientDataSet_Fra(), { "E", "not a return table" });
        Page returned(QStringLiteral("RETURN"), { "TYPE", "MESSAGE" }); // named RETURN, not in tab
        AppendDataSetRow(returned.ClientDataSet_Fra(), { "E", "by name" });

        // Structures come first, then the pages in the order passed, with rows in page order. Of
        // the four MESSAGES rows the S and W rows drop out, which leaves A and E.
        QCOMPARE(store::BapiErrorMessages(exp, exps, tab, { &messages, &rows, &returned }),
            (QStringList { "RETURN: E FC001 Company code missing", "MESSAGES: A FI 042 aborted",
                "MESSAGES: E no id", "RETURN: E by name" }));
    }

    void closedDataSetsGiveNothing()
    {
        // None of the three sets has fields or has been created. The result must be an empty list
        // and not an exception.
        platform::ClientDataSet exp, exps, tab;
        QCOMPARE(store::BapiErrorMessages(exp, exps, tab, {}), QStringList());
    }
};

KOVALIN_TEST_MAIN(TestStoreBapiMessages)
#include "tst_store_bapimessages.moc"
