// SPDX-License-Identifier: MIT
// The describe action without a window, against a kovalin-sapsim: what each
// step reads into the datasets, the pages it gives, what the description
// notes for the actions after it, and the notices and log lines it returns
// instead of showing them.
#include <QTest>

#include "actions/ExecuteAction.h"
#include "actions/Structures.h"
#include "actions/TablePages.h"
#include "sap/SapLogon.h"
#include "sap/TransportInterface.h"
#include "support/DataSetContents.h"
#include "support/SapSimTestCase.h"
#include "support/TestMain.h"
#include "tst_actions_fixture.h"

namespace {

const QString Marker = store::StructureMarker;

QStringList PageNames(ActionBench &bench)
{
    QStringList names;
    for (ActionPage &page : bench.pages)
        names << page.tableName() + u'(' + page.ClientDataSet_Fra().fieldNames().join(u',') + u')';
    return names;
}

} // namespace

class TestActionsDescribe final : public SapSimTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void theStepsFillTheDataSetsAndGiveThePages()
    {
        ActionBench bench(m_sim->url());
        QVERIFY(bench.describe(QStringLiteral("STFC_STRUCTURE")));
        QCOMPARE(bench.notices, QStringList());
        QCOMPARE(bench.boxes.notices, QStringList());
        QCOMPARE(bench.attributes.text, QStringLiteral("Inhomogeneous structure"));
        QCOMPARE(DataSetColumn(bench.imp, 0), QStringList { "IMPORTSTRUCT" });
        QCOMPARE(bench.imp.value(0, 1), Marker);
        QCOMPARE(DataSetColumn(bench.imps, 1).mid(0, 2), (QStringList { "RFCFLOAT", "RFCCHAR1" }));
        QCOMPARE(DataSetColumn(bench.exp, 0), (QStringList { "ECHOSTRUCT", "RESPTEXT" }));
        QCOMPARE(DataSetColumn(bench.exps, 1), DataSetColumn(bench.imps, 1));
        QCOMPARE(DataSetRows(bench.tab), (QList<QStringList> { { "RFCTABLE", "RFCTEST" } }));
        QCOMPARE(bench.pages.size(), std::size_t(1));
        QCOMPARE(bench.pages.front().tableName(), QStringLiteral("RFCTABLE"));
        QCOMPARE(bench.pages.front().ClientDataSet_Fra().fieldNames(), DataSetColumn(bench.imps, 1));
        // Every dataset is left on its first row.
        for (const platform::ClientDataSet *rows :
            { &bench.imp, &bench.imps, &bench.exp, &bench.exps, &bench.tab })
            QCOMPARE(rows->recNo(), 0);
        // The closing entry names the transport the first time only.
        QCOMPARE(bench.finished.lines.size(), 2);
        QCOMPARE(bench.finished.lines.first(), QStringLiteral("已连接[STFC_STRUCTURE]"));
        QVERIFY(bench.finished.lines.last().startsWith(sap::TransportLabel()));
        QVERIFY(bench.describe(QStringLiteral("STFC_CONNECTION")));
        QCOMPARE(bench.finished.lines, QStringList { QStringLiteral("已连接[STFC_CONNECTION]") });
        // A second description replaces the first.
        QCOMPARE(bench.pages.size(), std::size_t(0));
        QCOMPARE(DataSetColumn(bench.imp, 0), QStringList { "REQUTEXT" });
        QCOMPARE(bench.imps.recordCount(), 0);
    }

    void pagesTravelTheirParametersWay()
    {
        ActionBench bench(m_sim->url());
        QVERIFY(bench.describe(QStringLiteral("Z_KOV_TABLE_TYPES")));
        QCOMPARE(PageNames(bench),
            (QStringList { "IT_KEYS(KEY,TEXT)", "ET_PAIRS(KEY,TEXT)", "CT_LOG(KEY,TEXT)" }));
        QCOMPARE(bench.page(QStringLiteral("IT_KEYS"))->direction(), store::TableDirection::Sent);
        QCOMPARE(bench.page(QStringLiteral("ET_PAIRS"))->direction(), store::TableDirection::Received);
        QCOMPARE(bench.page(QStringLiteral("CT_LOG"))->direction(), store::TableDirection::Both);
        // A changing parameter stands on both sides.
        QCOMPARE(DataSetColumn(bench.imp, 0), (QStringList { "CV_COUNT", "CS_PAIR" }));
        QCOMPARE(DataSetColumn(bench.exp, 0), (QStringList { "CV_COUNT", "CS_PAIR" }));
    }

    void deepComponentsAreNotedAndCannotBeTyped()
    {
        ActionBench bench(m_sim->url());
        QVERIFY(bench.describe(QStringLiteral("Z_KOV_DEEP")));
        QCOMPARE(bench.described.deepComponents.keys().size(), 2);
        QCOMPARE(bench.described.deepComponents.value(QStringLiteral("I:IS_DEEP-ITEMS")), QChar(u'h'));
        QCOMPARE(bench.described.deepComponents.value(QStringLiteral("E:ES_DEEP-ITEMS")), QChar(u'h'));
        QVERIFY(!(bench.imps.flags(bench.imps.index(1, 2)) & Qt::ItemIsEditable));
        QVERIFY(bench.imps.flags(bench.imps.index(0, 2)) & Qt::ItemIsEditable);

        // Read afresh, the side keeps its rows and its marks.
        const QList<QStringList> components = DataSetRows(bench.exps);
        actions::ReexpandStructures(actions::Side::Exports, bench.sets(), bench.described);
        QCOMPARE(DataSetRows(bench.exps), components);
        QCOMPARE(bench.described.deepComponents.keys().size(), 2);
    }

    void whatStopsADescriptionIsANoticeAndChangesNothing_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("notice"); // its start
        QTest::newRow("not found") << "Z_KOV_NO_SUCH_FUNCTION" << SapSimProcess::password()
                                   << sap::NotFoundText();
        QTest::newRow("a failed logon") << "STFC_STRUCTURE"
                                        << "wrong password" << sap::LogonFailedText();
    }
    void whatStopsADescriptionIsANoticeAndChangesNothing()
    {
        QFETCH(const QString, function);
        QFETCH(const QString, password);
        QFETCH(const QString, notice);
        ActionBench bench(m_sim->url(), password);
        AppendDataSetRow(bench.imp, { "EARLIER", "value", "CHAR10" });
        QVERIFY(!bench.describe(function));
        QCOMPARE(bench.notices.size(), 1);
        QVERIFY2(bench.notices.first().startsWith(notice), qPrintable(bench.notices.first()));
        // Returned, not shown.
        QCOMPARE(bench.boxes.notices, QStringList());
        QCOMPARE(DataSetRows(bench.imp), (QList<QStringList> { { "EARLIER", "value", "CHAR10" } }));
    }

    void unreadableTypesAreANoticeAndTheDescriptionGoesOn()
    {
        SapSimProcess denied;
        QVERIFY2(denied.start({ QStringLiteral("--deny-table"), QStringLiteral("DD03L") }),
            qPrintable(denied.standardError()));
        ActionBench bench(denied.url());
        QVERIFY(bench.describe(QStringLiteral("STFC_STRUCTURE")));
        QCOMPARE(bench.notices, QStringList { QStringLiteral("无法读取类型 RFCTEST 的字段.") });
        QCOMPARE(bench.boxes.notices, QStringList());
        // The page is there, without columns; the structures are single values.
        QCOMPARE(bench.pages.size(), std::size_t(1));
        QVERIFY(!bench.pages.front().ClientDataSet_Fra().active());
        QCOMPARE(bench.imp.value(0, 1), QString());
        QCOMPARE(bench.imps.recordCount(), 0);
        QCOMPARE(bench.finished.lines.first(), QStringLiteral("已连接[STFC_STRUCTURE]"));
    }

    void anUnreadablePasswordIsOneErrorAndNoLogon_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("describe") << "describe";
        QTest::newRow("re-expansion") << "re-expansion";
        QTest::newRow("table pages") << "table pages";
    }
    // A protected form this user's key does not open: the action tells it in
    // the standard error box while its logon would be made, once, and no
    // logon is tried; nothing is returned as a notice.
    void anUnreadablePasswordIsOneErrorAndNoLogon()
    {
        QFETCH(const QString, action);
        ActionBench bench(m_sim->url());
        QVERIFY(bench.describe(QStringLiteral("STFC_STRUCTURE")));
        QVERIFY(bench.db.exec(QStringLiteral("UPDATE sapconfig SET PASSWD = ?"),
            { QString::fromLatin1(QByteArray(60, '\x7f').toBase64()) }));
        const qsizetype notices = bench.notices.size();
        const std::uint64_t requests = sap::Transport().requestCount();

        if (action == QLatin1String("describe"))
            QVERIFY(!bench.describe(QStringLiteral("STFC_STRUCTURE")));
        else if (action == QLatin1String("re-expansion"))
            actions::ReexpandStructures(actions::Side::Imports, bench.sets(), bench.described);
        else
            actions::ReadTablePages(bench.tab, bench.described.tableDirections);
        QCOMPARE(bench.boxes.errors.size(), 1);
        QVERIFY2(bench.boxes.errors.first().contains(QStringLiteral("Type the password again")),
            qPrintable(bench.boxes.errors.first()));
        QCOMPARE(bench.boxes.notices, QStringList());
        QCOMPARE(bench.notices.size(), notices);
        QCOMPARE(sap::Transport().requestCount(), requests);
    }

    void aModuleNotRemoteEnabledIsDescribedAndRefusedToExecute()
    {
        ActionBench bench(m_sim->url());
        const QString notice = QStringLiteral("[Z_KOV_LOCAL] 不是远程函数, 不能从外部调用.");
        QVERIFY(bench.describe(QStringLiteral("Z_KOV_LOCAL")));
        QCOMPARE(bench.notices, QStringList { notice });
        QVERIFY(bench.described.notRemote);
        const actions::ExecuteAction execute(QStringLiteral("Z_KOV_LOCAL"), bench.sets(), bench.described);
        QCOMPARE(execute.refusal(), notice);

        QVERIFY(bench.describe(QStringLiteral("STFC_CONNECTION")));
        QVERIFY(!bench.described.notRemote);
        QCOMPARE(actions::ExecuteAction(QStringLiteral("STFC_CONNECTION"), bench.sets(), bench.described)
                     .refusal(),
            QString());
    }
};

KOVALIN_TEST_MAIN(TestActionsDescribe, QCoreApplication)
#include "tst_actions_describe.moc"
