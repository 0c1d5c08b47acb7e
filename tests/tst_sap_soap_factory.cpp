// SPDX-License-Identifier: MIT
// The program-wide component factory: per-logon transport choice by default, replaceable by a
// test's own, and back to the default on nullptr.
#include <QTest>

#include "sap/TransportInterface.h"
#include "sap/soap/SoapComponents.h"
#include "support/TestMain.h"

namespace {

class CountingFactory final : public sap::ComponentFactory
{
public:
    explicit CountingFactory(int &created)
        : m_created(created)
    { }
    std::unique_ptr<sap::LogonControl> createLogonControl() override
    {
        ++m_created;
        return sap::soap::SoapFactory().createLogonControl();
    }
    std::unique_ptr<sap::FunctionsControl> createFunctionsControl() override { return nullptr; }

private:
    int &m_created;
};

} // namespace

class TestSoapFactory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultIsSoap();
    void installedFactoryIsUsedUntilRemoved();
};

void TestSoapFactory::defaultIsSoap()
{
    // The default controls choose their transport at each logon: an http
    // address goes over SOAP-RFC.
    auto logon = sap::Transport().createLogonControl();
    auto connection = logon->newConnection();
    connection->setApplicationServer(u"http://127.0.0.1:9");
    QVERIFY(!connection->logon(0, true)); // nobody listens there
    QVERIFY(QString::fromStdU16String(connection->transport()).startsWith(u"SOAP-RFC http://127.0.0.1:9"));
    // Without an application server there is nothing to log on to.
    connection->setApplicationServer(u"");
    QVERIFY(!connection->logon(0, true));
    auto functions = sap::Transport().createFunctionsControl();
    functions->setConnection(connection);
    QVERIFY_THROWS_EXCEPTION(sap::SapError, functions->add(u"RFC_PING"));
    sap::Transport().forgetMetadata();
}

void TestSoapFactory::installedFactoryIsUsedUntilRemoved()
{
    int created = 0;
    auto previous = sap::SetTransport(std::make_unique<CountingFactory>(created));
    QVERIFY(previous);
    sap::Transport().createLogonControl();
    sap::Transport().forgetMetadata(); // a factory without a cache need not implement it
    QCOMPARE(created, 1);

    auto mine = sap::SetTransport(nullptr);
    QVERIFY(dynamic_cast<CountingFactory *>(mine.get()));
    auto logon = sap::Transport().createLogonControl();
    QCOMPARE(created, 1);
    // The default again: controls that choose, not the counting factory's SOAP ones.
    QVERIFY(logon && !dynamic_cast<sap::soap::SoapLogonControl *>(logon.get()));
}

KOVALIN_TEST_MAIN(TestSoapFactory, QCoreApplication)
#include "tst_sap_soap_factory.moc"
