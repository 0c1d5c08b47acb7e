// SPDX-License-Identifier: MIT
// The program-wide component factory: per-logon transport choice by default, replaceable by a
// test's own, and back to the default on nullptr; a functions control adds to the functions of
// the connection it is given.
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

// Functions that name their connection in each function's failure text.
class NamedFunctions final : public sap::ConnectionFunctions
{
public:
    NamedFunctions(sap::Text name, int &alive)
        : m_name(std::move(name))
        , m_alive(alive)
    {
        ++m_alive;
    }
    ~NamedFunctions() override { --m_alive; }
    NamedFunctions(const NamedFunctions &) = delete;
    NamedFunctions &operator=(const NamedFunctions &) = delete;
    sap::Function &add(const sap::Text &functionName) override
    {
        m_functions.push_back(std::make_unique<Named>(m_name + u":" + functionName));
        return *m_functions.back();
    }

private:
    class Named final : public sap::Function
    {
    public:
        explicit Named(sap::Text text)
            : m_text(std::move(text))
        { }
        void setExport(const sap::Text &, const sap::Value &) override { }
        sap::Value import(const sap::Text &) override { return {}; }
        sap::Structure &exportStructure(const sap::Text &) override { throw sap::SapError("none"); }
        sap::Structure &importStructure(const sap::Text &) override { throw sap::SapError("none"); }
        sap::Table &table(const sap::Text &) override { throw sap::SapError("none"); }
        bool call() override { return false; }
        sap::Text lastFailure() const override { return m_text; }

    private:
        sap::Text m_text;
    };
    sap::Text m_name;
    int &m_alive;
    std::vector<std::unique_ptr<Named>> m_functions;
};

// A connection with functions of its own (a name given) or none.
class PairedConnection final : public sap::ConnectionValues
{
public:
    PairedConnection(sap::Text name, int &alive)
        : m_name(std::move(name))
        , m_alive(alive)
    { }
    void setPassword(const sap::Text &) override { }
    bool logon(std::intptr_t, bool) override { return true; }
    void logoff() override { }
    std::unique_ptr<sap::ConnectionFunctions> functions() override
    {
        if (m_name.empty())
            return nullptr;
        return std::make_unique<NamedFunctions>(m_name, m_alive);
    }

private:
    sap::Text m_name;
    int &m_alive;
};

} // namespace

class TestSoapFactory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultIsSoap();
    void installedFactoryIsUsedUntilRemoved();
    void functionsGoToTheConnectionsOwn();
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

void TestSoapFactory::functionsGoToTheConnectionsOwn()
{
    int alive = 0;
    {
        sap::PairedFunctionsControl control("no functions of its own");
        QVERIFY_THROWS_EXCEPTION(sap::SapError, control.add(u"RFC_PING")); // no connection yet
        control.setConnection(std::make_shared<PairedConnection>(u"A", alive));
        sap::Function &first = control.add(u"RFC_PING");
        QCOMPARE(first.lastFailure(), u"A:RFC_PING");
        // Another connection: its own functions from now on, and the first
        // function stays usable as long as the control.
        control.setConnection(std::make_shared<PairedConnection>(u"B", alive));
        QCOMPARE(control.add(u"STFC_CONNECTION").lastFailure(), u"B:STFC_CONNECTION");
        QCOMPARE(alive, 2);
        QCOMPARE(first.lastFailure(), u"A:RFC_PING");
        // A connection without functions of its own is refused in the
        // control's words, and the control keeps the one it had.
        try {
            control.setConnection(std::make_shared<PairedConnection>(u"", alive));
            QFAIL("a connection without functions was taken");
        } catch (const sap::SapError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), u"no functions of its own");
        }
        QCOMPARE(control.add(u"RFC_PING").lastFailure(), u"B:RFC_PING");
        control.setConnection(nullptr);
        QVERIFY_THROWS_EXCEPTION(sap::SapError, control.add(u"RFC_PING"));
        QCOMPARE(first.lastFailure(), u"A:RFC_PING");
    }
    QCOMPARE(alive, 0); // they went with the control
}

KOVALIN_TEST_MAIN(TestSoapFactory, QCoreApplication)
#include "tst_sap_soap_factory.moc"
