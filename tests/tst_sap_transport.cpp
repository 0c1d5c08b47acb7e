// SPDX-License-Identifier: MIT
// The conversation every transport is held to, over SOAP-RFC against the
// simulated system: its transcript is the one the COM transport must give
// under Wine (the same file is built into the Windows test program).
#include <QFile>
#include <QTest>

#include "sap/soap/SoapTransport.h"
#include "support/SapSimProcess.h"
#include "transport/TransportScenario.h"

class TestTransportScenario : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void soapGivesTheTranscript();
};

void TestTransportScenario::soapGivesTheTranscript()
{
    SapSimProcess sapsim;
    QVERIFY2(sapsim.start(), qPrintable(sapsim.standardError()));
    const auto factory = sap::soap::CreateSoapFactory();
    const transport_scenario::Logon logon { u"NPL", SapSimProcess::client().toStdU16String(),
        sapsim.url().toStdU16String(), 0, SapSimProcess::user().toStdU16String(),
        SapSimProcess::password().toStdU16String() };
    const QByteArray transcript = QByteArray::fromStdString(transport_scenario::Run(*factory, logon));

    QFile expected(QStringLiteral(KOVALIN_TRANSPORT_TRANSCRIPT));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    const QByteArray wanted = expected.readAll();
    if (transcript != wanted) {
        QFile actual(QStringLiteral("transport-transcript.actual.txt"));
        if (actual.open(QIODevice::WriteOnly))
            actual.write(transcript);
    }
    QCOMPARE(transcript, wanted);
}

QTEST_GUILESS_MAIN(TestTransportScenario)
#include "tst_sap_transport.moc"
