// SPDX-License-Identifier: MIT
// Answers built to crash, exhaust or mislead the answer reader, from a loopback
// peer that lets the logon pass and answers every later request so: each one
// ends in the usual notice, within bounded memory, and the workbench goes on.
#include <QTest>

#include "platform/ClientDataSet.h"
#include "sap/FunctionInvocation.h"
#include "sap/SapLogon.h"
#include "store/WorkbenchRows.h"
#include "support/ProcessMemory.h"
#include "support/SapSimProfile.h"
#include "support/ScriptedNotices.h"
#include "support/ScriptedServer.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "support/TestWorkbench.h"

namespace {

constexpr auto Profile = "HOSTILE";

QByteArray Head(const char *status, qint64 length, const QByteArray &more = QByteArray())
{
    return QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: text/xml; charset=utf-8\r\n"
        + "Content-Length: " + QByteArray::number(length) + "\r\n" + more + "\r\n";
}

QByteArray Envelope(const QByteArray &body)
{
    return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
        + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

QByteArray Response(const char *function, const QByteArray &content)
{
    return Envelope(QByteArray("<rfc:") + function
        + ".Response xmlns:rfc=\"urn:sap-com:document:sap:rfc:functions\">" + content + "</rfc:" + function
        + ".Response>");
}

Reply Whole(const QByteArray &body, const char *status = "200 OK")
{
    return { { Head(status, body.size()) + body } };
}

const QByteArray Ping = Response("RFC_PING", QByteArray());

} // namespace

Q_DECLARE_METATYPE(Reply)

class TestSoapHostile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostileAnswers_data();
    void hostileAnswers();
};

void TestSoapHostile::hostileAnswers_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("peakMiB"); // what the action may add to the process at most

    const QByteArray deep = QByteArray("<a>").repeated(75000) + QByteArray("</a>").repeated(75000);
    QTest::newRow("fault detail nesting 75,000 elements") << Whole(
        Envelope("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>x</faultstring>"
                 "<detail>"
            + deep + "</detail></SOAP-ENV:Fault>"),
        "500 Internal Server Error") << 16;
    const QByteArray entity = "<!DOCTYPE SOAP-ENV:Envelope [<!ENTITY e \"ENTITY\">]>"
        + Response("RFC_GET_FUNCTION_INTERFACE",
            "<PARAMS><item><PARAMCLASS>I</PARAMCLASS><PARAMETER>SMALL-&e;</PARAMETER><EXID>C</EXID>"
            "<INTLENGTH>20</INTLENGTH></item></PARAMS>");
    QTest::newRow("internal entity") << Whole(entity) << 16;
    QTest::newRow("external entity") << Whole("<!DOCTYPE x SYSTEM \"http://127.0.0.1:9/x.dtd\">"
        + Response("RFC_GET_FUNCTION_INTERFACE", "<PARAMS/>"))
                                     << 16;
}

void TestSoapHostile::hostileAnswers()
{
    QFETCH(Reply, reply);
    QFETCH(int, peakMiB);
    ScriptedServer server([&](const QByteArray &request) -> std::optional<Reply> {
        return request.contains("RFC_PING") ? Whole(Ping) : reply;
    });
    const quint16 port = server.start();

    TestDatabase database;
    AddSapSimProfile(database, QString::fromLatin1(Profile), QStringLiteral("http://127.0.0.1:%1").arg(port));
    TestWorkbench workbench(database.connectionString());
    workbench.setCurrentProfile(QString::fromLatin1(Profile));
    ScriptedNotices notices;
    platform::ClientDataSet imp, imps, exp, exps;
    store::DeclareWorkbenchFields(imp, store::WorkbenchDataSet::Imp);
    store::DeclareWorkbenchFields(imps, store::WorkbenchDataSet::Imps);
    store::DeclareWorkbenchFields(exp, store::WorkbenchDataSet::Exp);
    store::DeclareWorkbenchFields(exps, store::WorkbenchDataSet::Exps);
    for (auto *dataset : { &imp, &imps, &exp, &exps })
        dataset->createDataSet();

    const ProcessMemory::PeakGrowth growth;
    sap::CallFunction(imp, imps, exp, exps, QStringLiteral("Z_HOSTILE"), {});
    const long addedKiB = growth.kib();

    QCOMPARE(notices.notices, QStringList { sap::CallFailedText });
    QCOMPARE(exp.recordCount(), 0);
    QVERIFY2(addedKiB <= peakMiB * 1024L, qPrintable(QStringLiteral("%1 KiB added").arg(addedKiB)));

    // The workbench goes on: the next action is answered as before.
    notices.clear();
    sap::CallFunction(imp, imps, exp, exps, QStringLiteral("Z_HOSTILE"), {});
    QCOMPARE(notices.notices, QStringList { sap::CallFailedText });
    sap::SapLogoff();
}

KOVALIN_TEST_MAIN(TestSoapHostile)
#include "tst_sap_soap_hostile.moc"
