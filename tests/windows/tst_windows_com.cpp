// SPDX-License-Identifier: MIT
// The COM transport against the stand-in controls registered in Wine: the
// same conversation as over SOAP-RFC against the simulated system, and every
// failure of a control as the layer's error.
#include <doctest/doctest.h>

#include "Transcript.h"
#include "sap/com/ComComponents.h"
#include "sap/com/ComControls.h"
#include "sap/com/ComFactory.h"
#include "transport/TransportScenario.h"

#include <functional>
#include <sstream>
#include <vector>

namespace {

const transport_scenario::Logon Developer { u"NPL", u"001", u"127.0.0.1", 0, u"DEVELOPER", u"Down1oad" };

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A logged-on connection and a Functions control on it.
struct Session
{
    std::unique_ptr<sap::ComponentFactory> factory = sap::com::CreateComFactory();
    std::unique_ptr<sap::LogonControl> logon = factory->createLogonControl();
    std::shared_ptr<sap::Connection> connection = logon->newConnection();
    std::unique_ptr<sap::FunctionsControl> functions;

    explicit Session(bool logOn = true)
    {
        connection->setSystem(Developer.system);
        connection->setClient(Developer.client);
        connection->setApplicationServer(Developer.applicationServer);
        connection->setSystemNumber(0);
        connection->setUser(Developer.user);
        connection->setPassword(Developer.password);
        logon->setEnabled(false);
        if (logOn)
            REQUIRE(connection->logon(0, true));
        functions = factory->createFunctionsControl();
        functions->setConnection(connection);
    }
};

std::string ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const sap::SapError &error) {
        return error.what();
    }
    return "<no error>";
}

class ForeignConnection final : public sap::Connection
{
public:
    void setSystem(const sap::Text &) override { }
    void setClient(const sap::Text &) override { }
    void setApplicationServer(const sap::Text &) override { }
    void setSystemNumber(std::int32_t) override { }
    void setUser(const sap::Text &) override { }
    void setPassword(const sap::Text &) override { }
    bool logon(std::intptr_t, bool) override { return true; }
    void logoff() override { }
};

} // namespace

TEST_CASE("the Functions control's class is found registered")
{
    CHECK(sap::com::FunctionsControlRegistered());
}

TEST_CASE("the COM transport gives the transcript the SOAP transport gives")
{
    const auto factory = sap::com::CreateComFactory();
    const std::vector<std::string> got = Lines(transport_scenario::Run(*factory, Developer));
    const std::vector<std::string> wanted = Lines(ExpectedTranscript);
    for (size_t i = 0; i < std::max(got.size(), wanted.size()); ++i) {
        INFO("line " << i + 1);
        CHECK((i < got.size() ? got[i] : "<missing>") == (i < wanted.size() ? wanted[i] : "<missing>"));
    }
}

TEST_CASE("the exception a module raised is the call's failure")
{
    const auto factory = sap::com::CreateComFactory();
    CHECK(transport_scenario::LastFailureOfFailingCall(*factory, Developer) == "TABLE_NOT_AVAILABLE");
}

TEST_CASE("a failing control operation is the layer's error, with the control's own words")
{
    SUBCASE("a module the system does not have")
    {
        Session session;
        CHECK(ErrorOf([&] { session.functions->add(u"Z_NO_SUCH_MODULE"); }).find("Function module not found")
            != std::string::npos);
    }
    SUBCASE("a call on a connection that is not logged on")
    {
        Session session(false);
        auto &function = session.functions->add(u"RFC_PING");
        CHECK(ErrorOf([&] { function.call(); }).find("not logged on") != std::string::npos);
    }
    SUBCASE("a call after the logoff")
    {
        Session session;
        auto &function = session.functions->add(u"RFC_PING");
        CHECK(function.call());
        session.connection->logoff();
        CHECK(ErrorOf([&] { function.call(); }).find("not logged on") != std::string::npos);
    }
    SUBCASE("a value that does not fit its component")
    {
        Session session;
        auto &structure = session.functions->add(u"STFC_STRUCTURE").exportStructure(u"IMPORTSTRUCT");
        CHECK(ErrorOf([&] { structure.setValue(7, sap::Value(sap::Text(u"XYZ"))); }).find("does not fit")
            != std::string::npos);
        CHECK(ErrorOf([&] { structure.setValue(13, sap::Value(sap::Text(u"1"))); }).find("No such field")
            != std::string::npos);
    }
    SUBCASE("a parameter the module does not have")
    {
        Session session;
        auto &function = session.functions->add(u"STFC_CONNECTION");
        CHECK(ErrorOf([&] {
            function.setExport(u"NO_SUCH", sap::Value(sap::Text(u"x")));
        }).find("no such parameter")
            != std::string::npos);
        CHECK(ErrorOf([&] { function.table(u"NO_SUCH"); }).find("no such parameter") != std::string::npos);
    }
    SUBCASE("a cell outside the table")
    {
        Session session;
        auto &table = session.functions->add(u"STFC_STRUCTURE").table(u"RFCTABLE");
        CHECK(ErrorOf([&] { table.setCell(1, 1, sap::Value(sap::Text(u"1"))); }).find("No such cell")
            != std::string::npos);
        CHECK(ErrorOf([&] { table.value(1, 1); }).find("No such cell") != std::string::npos);
    }
    SUBCASE("a connection that is not the Logon control's")
    {
        const auto factory = sap::com::CreateComFactory();
        auto functions = factory->createFunctionsControl();
        CHECK(ErrorOf([&] {
            functions->setConnection(std::make_shared<ForeignConnection>());
        }).find("only a connection of the Logon control")
            != std::string::npos);
    }
}

TEST_CASE("the connection says which transport it went through, without the password")
{
    Session session;
    CHECK(session.connection->transport() == u"SAP GUI controls (COM) 127.0.0.1 system 00");
}

TEST_CASE("a logon is refused when any one of its six values is wrong, as a real system refuses it")
{
    // Each value goes to its own property: a DISPID changed or two puts
    // swapped make one of these logons (or the right one) come out wrong.
    struct Wrong
    {
        const char *what;
        std::function<void(sap::Connection &)> set;
    };
    const Wrong wrongs[] = {
        { "system", [](sap::Connection &c) { c.setSystem(u"QAS"); } },
        { "server", [](sap::Connection &c) { c.setApplicationServer(u"127.0.0.2"); } },
        { "system number", [](sap::Connection &c) { c.setSystemNumber(1); } },
        { "client", [](sap::Connection &c) { c.setClient(u"002"); } },
        { "user", [](sap::Connection &c) { c.setUser(u"TESTER"); } },
        { "password", [](sap::Connection &c) { c.setPassword(u"down1oad"); } },
        { "system and client swapped",
            [](sap::Connection &c) {
                c.setSystem(Developer.client);
                c.setClient(Developer.system);
            } },
        { "user and password swapped",
            [](sap::Connection &c) {
                c.setUser(Developer.password);
                c.setPassword(Developer.user);
            } },
    };
    for (const Wrong &wrong : wrongs) {
        INFO("wrong: " << wrong.what);
        Session session(false);
        wrong.set(*session.connection);
        CHECK_FALSE(session.connection->logon(0, true));
    }
    Session right(false);
    CHECK(right.connection->logon(0, true));
}

TEST_CASE("the Functions control takes its connection by reference only")
{
    Session session(false);
    const auto *connection = dynamic_cast<const sap::com::ComConnection *>(session.connection.get());
    REQUIRE(connection);
    const sap::com::Dispatch control
        = sap::com::Dispatch::create(sap::com::FunctionsControlClass, "The Functions control");
    sap::com::Variant object;
    V_VT(object.get()) = VT_DISPATCH;
    V_DISPATCH(object.get()) = connection->dispatch().get();
    connection->dispatch().get()->AddRef();
    CHECK(ErrorOf([&] { control.put(sap::com::dispid::Connection, *object.get()); }).find("by reference only")
        != std::string::npos);
    CHECK(ErrorOf([&] { control.putRef(sap::com::dispid::Connection, *object.get()); }) == "<no error>");
}

TEST_CASE("a control's error text is kept whole, whatever its script")
{
    Session session;
    const std::string error
        = ErrorOf([&] { session.functions->add(u"Z_\u4E2D\u6587_\u041C\u041E\u0414\U0001F600"); });
    CHECK(
        error.find(
            "Function module not found: Z_\xE4\xB8\xAD\xE6\x96\x87_\xD0\x9C\xD0\x9E\xD0\x94\xF0\x9F\x98\x80")
        != std::string::npos);
    CHECK(error.find('?') == std::string::npos);
}

TEST_CASE("a refused logon is false and leaves the connection usable for another try")
{
    Session session(false);
    session.connection->setPassword(u"wrong");
    CHECK_FALSE(session.connection->logon(0, true));
    session.connection->setPassword(Developer.password);
    CHECK(session.connection->logon(0, true));
}
