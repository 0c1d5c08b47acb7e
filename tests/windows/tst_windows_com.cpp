// SPDX-License-Identifier: MIT
// The COM transport against the stand-in controls registered in Wine: the
// same conversation as over SOAP-RFC against the simulated system, and every
// failure of a control as the layer's error.
#include <windows.h>
#include <doctest/doctest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <vector>

#include "Transcript.h"
#include "sap/Waiting.h"
#include "sap/com/ComComponents.h"
#include "sap/com/ComControls.h"
#include "sap/com/ComFactory.h"
#include "sap/com/ComRegistration.h"
#include "transport/TransportScenario.h"

namespace {

// Runs the shared transport scenario over the COM factory and compares its transcript with the
// expected one, then provokes failures one at a time. Session prepares a connection with this
// logon data and a Functions control on it, logged on unless told otherwise. ErrorOf turns the
// layer's exception into text, in which the cases look for a telling part of the message.
const transport_scenario::Logon Developer { u"NPL", u"001", u"127.0.0.1", 0, u"DEVELOPER", u"Down1oad" };

// Splits at newlines; a newline at the end adds no empty line, so "a\nb\n" gives two lines and an
// empty text gives none.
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
    // Each member is made from the one before it, so the order of declaration matters. Destruction
    // runs the other way: the Functions control goes first and the factory last.
    std::unique_ptr<sap::ComponentFactory> factory = sap::com::CreateComFactory();
    std::unique_ptr<sap::LogonControl> logon = factory->createLogonControl();
    std::shared_ptr<sap::Connection> connection = logon->newConnection();
    std::unique_ptr<sap::FunctionsControl> functions;

    // Pass false to get a connection that is fully set up but not logged on, for cases that need
    // it so or log on themselves.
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
        // Made and connected even without a logon, so that the failure shows up at the call and
        // not during the setup.
        functions = factory->createFunctionsControl();
        functions->setConnection(connection);
    }
};

// Only the layer's own error is caught; any other exception passes through and fails the test. The
// text returned when nothing was thrown contains none of the wanted messages, so a missing error
// fails the check too.
std::string ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const sap::SapError &error) {
        return error.what();
    }
    return "<no error>";
}

// A connection that accepts everything and reports a successful logon, so a refusal can only be
// due to its not being one the Logon control made.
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
    // Compared for equality: the failure is the bare name of the exception, with no text around
    // it.
    CHECK(transport_scenario::LastFailureOfFailingCall(*factory, Developer) == "TABLE_NOT_AVAILABLE");
}

// doctest runs the case anew for each subcase, so each one starts with a Session of its own.
TEST_CASE("a failing control operation is the layer's error, with the control's own words")
{
    SUBCASE("a module the system does not have")
    {
        Session session;
        // An unknown module is already refused by add(), before there is anything to call.
        CHECK(ErrorOf([&] { session.functions->add(u"Z_NO_SUCH_MODULE"); }).find("Function module not found")
            != std::string::npos);
    }
    SUBCASE("a call on a connection that is not logged on")
    {
        Session session(false);
        // Adding the function works without a logon; it is the call that fails.
        auto &function = session.functions->add(u"RFC_PING");
        CHECK(ErrorOf([&] { function.call(); }).find("not logged on") != std::string::npos);
    }
    SUBCASE("a call after the logoff")
    {
        Session session;
        auto &function = session.functions->add(u"RFC_PING");
        // The same function object first succeeds, so the later failure can only come from the
        // logoff.
        CHECK(function.call());
        session.connection->logoff();
        CHECK(ErrorOf([&] { function.call(); }).find("not logged on") != std::string::npos);
    }
    SUBCASE("a value that does not fit its component")
    {
        Session session;
        auto &structure = session.functions->add(u"STFC_STRUCTURE").exportStructure(u"IMPORTSTRUCT");
        // Component 7 exists but cannot take this text, while 13 does not exist at all; the two
        // have to be told apart by their messages.
        CHECK(ErrorOf([&] { structure.setValue(7, sap::Value(sap::Text(u"XYZ"))); }).find("does not fit")
            != std::string::npos);
        CHECK(ErrorOf([&] { structure.setValue(13, sap::Value(sap::Text(u"1"))); }).find("No such field")
            != std::string::npos);
    }
    SUBCASE("a parameter the module does not have")
    {
        Session session;
        auto &function = session.functions->add(u"STFC_CONNECTION");
        // The name is checked as soon as it is used, for a table as for an export value, and not
        // first at the call.
        CHECK(ErrorOf([&] {
            function.setExport(u"NO_SUCH", sap::Value(sap::Text(u"x")));
        }).find("no such parameter")
            != std::string::npos);
        CHECK(ErrorOf([&] { function.table(u"NO_SUCH"); }).find("no such parameter") != std::string::npos);
    }
    SUBCASE("a cell outside the table")
    {
        Session session;
        // No row has been added, so even cell 1, 1 does not exist. Writing to it must fail like
        // reading and must not create the row.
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
    // The full comparison leaves no room for the password. The system number is written with two
    // digits, 0 as 00.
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
    // The controls themselves, in this thread's apartment.
    using sap::com::Dispatch;
    const Dispatch logon = Dispatch::create(sap::com::LogonControlClass, "The Logon control");
    sap::com::Variant made = logon.call(sap::com::dispid::NewConnection);
    const Dispatch connection = Dispatch::fromResult(made, "The new connection");
    const Dispatch control = Dispatch::create(sap::com::FunctionsControlClass, "The Functions control");
    sap::com::Variant object;
    V_VT(object.get()) = VT_DISPATCH;
    V_DISPATCH(object.get()) = connection.get();
    connection.get()->AddRef();
    CHECK(ErrorOf([&] { control.put(sap::com::dispid::Connection, *object.get()); }).find("by reference only")
        != std::string::npos);
    CHECK(ErrorOf([&] { control.putRef(sap::com::dispid::Connection, *object.get()); }) == "<no error>");
}

namespace {

// The stand-in's counts of its objects.
LONG StandInCount(const char *function)
{
    HMODULE standIn = GetModuleHandleW(L"kovalin-comstandin.dll");
    REQUIRE(standIn);
    auto count
        = reinterpret_cast<LONG(WINAPI *)()>(reinterpret_cast<void *>(GetProcAddress(standIn, function)));
    const bool found = count != nullptr;
    REQUIRE(found);
    return count();
}

// Says "go on" until the ask it is told to cancel at, and notes what it was asked about.
class CountingWaiter final : public sap::Waiter
{
public:
    explicit CountingWaiter(int cancelAt)
        : m_cancelAt(cancelAt)
    { }
    bool stillWaiting(const sap::Text &what, std::chrono::milliseconds) override
    {
        whats.push_back(what);
        return int(whats.size()) < m_cancelAt;
    }
    void done() override { ++ends; }

    std::vector<sap::Text> whats;
    int ends = 0;

private:
    int m_cancelAt;
};

struct InstalledWaiter
{
    CountingWaiter *waiter;
    explicit InstalledWaiter(int cancelAt)
        : waiter(new CountingWaiter(cancelAt))
    {
        sap::SetWaiter(std::unique_ptr<sap::Waiter>(waiter));
    }
    ~InstalledWaiter() { sap::SetWaiter(nullptr); }
    InstalledWaiter(const InstalledWaiter &) = delete;
    InstalledWaiter &operator=(const InstalledWaiter &) = delete;
};

struct Event
{
    HANDLE handle;
    explicit Event(const wchar_t *name)
        : handle(CreateEventW(nullptr, TRUE, FALSE, name))
    { }
    ~Event() { CloseHandle(handle); }
    Event(const Event &) = delete;
    Event &operator=(const Event &) = delete;
    bool isSet(DWORD waitMs = 0) const { return WaitForSingleObject(handle, waitMs) == WAIT_OBJECT_0; }
};

} // namespace

TEST_CASE("the controls live on a thread of their own and are all released there before it leaves COM")
{
    const LONG live = StandInCount("KovalinStandInLiveObjects");
    const LONG foreign = StandInCount("KovalinStandInForeignReleases");
    {
        Session session;
        auto &function = session.functions->add(u"STFC_STRUCTURE");
        function.exportStructure(u"IMPORTSTRUCT").setValue(1, sap::Value(sap::Text(u"1.5")));
        function.table(u"RFCTABLE").addRow();
        CHECK(function.call());
        CHECK(function.table(u"RFCTABLE").rowCount() == 2);
        CHECK(StandInCount("KovalinStandInLiveObjects") > live);
    }
    // The factory and every object it made are gone: so are the controls'.
    CHECK(StandInCount("KovalinStandInLiveObjects") == live);
    CHECK(StandInCount("KovalinStandInForeignReleases") == foreign);
}

TEST_CASE("a call waits under the waiter, and Cancel ends the wait while the call goes on")
{
    Event entered(L"KovalinStandInEntered");
    Event release(L"KovalinStandInRelease");
    Event ended(L"KovalinStandInEnded");
    Session session;

    SUBCASE("cancelled while it runs")
    {
        auto &waiting = session.functions->add(u"Z_KOV_WAIT");
        {
            InstalledWaiter installed(2);
            CHECK_FALSE(waiting.call());
            CHECK(installed.waiter->whats.size() == 2);
            CHECK(installed.waiter->whats.front() == u"Z_KOV_WAIT @ 127.0.0.1");
            CHECK(installed.waiter->ends == 1);
        }
        CHECK(waiting.lastFailure() == u"已取消");
        // The call went on in the controls' thread; the wait did not.
        CHECK(entered.isSet(30000));
        CHECK_FALSE(ended.isSet());
        SetEvent(release.handle);
        // The next call waits its turn behind it, and works.
        auto &ping = session.functions->add(u"RFC_PING");
        CHECK(ping.call());
        CHECK(ended.isSet());
    }
    SUBCASE("cancelled before it was sent")
    {
        auto &waiting = session.functions->add(u"Z_KOV_WAIT");
        {
            InstalledWaiter installed(1);
            CHECK_FALSE(waiting.call());
        }
        CHECK(waiting.lastFailure() == u"已取消");
        auto &ping = session.functions->add(u"RFC_PING");
        CHECK(ping.call());
        CHECK_FALSE(entered.isSet());
    }
    SetEvent(release.handle);
}

TEST_CASE("controls registered for 32-bit programs only are told apart")
{
    CHECK(sap::com::ClassRegistration(sap::com::FunctionsControlClassKey)
        == sap::com::ControlsRegistration::Registered);
    // {7A4D0C3E-6B21-4F55-9C1E-3A2B5D6E7F80}: a class of this test alone.
    constexpr CLSID testClass
        = { 0x7A4D0C3E, 0x6B21, 0x4F55, { 0x9C, 0x1E, 0x3A, 0x2B, 0x5D, 0x6E, 0x7F, 0x80 } };
    const wchar_t *key = L"CLSID\\{7A4D0C3E-6B21-4F55-9C1E-3A2B5D6E7F80}";
    const std::wstring inproc = std::wstring(key) + L"\\InprocServer32";
    CHECK(sap::com::ClassRegistration(key) == sap::com::ControlsRegistration::None);
    CHECK(ErrorOf([&] {
        sap::com::CreateControl(testClass, key, "Creating the test control");
    }).find("32-bit build")
        == std::string::npos);

    // As a 32-bit SAP GUI registers its controls: in the registry's 32-bit view only.
    HKEY created = nullptr;
    REQUIRE(RegCreateKeyExW(HKEY_CLASSES_ROOT, inproc.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY,
                nullptr, &created, nullptr)
        == ERROR_SUCCESS);
    const std::wstring dll = L"C:\\Program Files (x86)\\SAP\\FrontEnd\\SAPgui\\wdtfuncs.ocx";
    RegSetValueExW(created, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(dll.c_str()),
        DWORD((dll.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(created);

#if defined(_WIN64)
    // A 64-bit program cannot load them in process; there is no surrogate here.
    CHECK(sap::com::ClassRegistration(key) == sap::com::ControlsRegistration::Only32Bit);
#else
    // A 32-bit program loads them in process: they are simply registered.
    CHECK(sap::com::ClassRegistration(key) == sap::com::ControlsRegistration::Registered);
#endif
    std::string error;
    try {
        sap::com::CreateControl(testClass, key, "Creating the test control");
    } catch (const sap::ControlsNeed32Bit &need) {
        error = need.what();
    } catch (const sap::SapError &other) {
        error = std::string("not told apart: ") + other.what();
    }
    INFO(error);
#if defined(_WIN64)
    CHECK(error.find("Creating the test control failed: in process failed") == 0);
    // Not tried out of process: no AppID names a surrogate for it.
    CHECK(error.find("out of process") == std::string::npos);
    CHECK(error.find("the 32-bit build of Kovalin can") != std::string::npos);
#else
    // The file is not there: a plain failure, nothing about another build.
    CHECK(error.find("not told apart: Creating the test control failed: in process failed") == 0);
    CHECK(error.find("32-bit build") == std::string::npos);
#endif
    RegDeleteTreeW(HKEY_CLASSES_ROOT, key); // this view has nothing
    HKEY classes = nullptr;
    REQUIRE(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &classes)
        == ERROR_SUCCESS);
    RegDeleteTreeW(classes, L"{7A4D0C3E-6B21-4F55-9C1E-3A2B5D6E7F80}");
    RegCloseKey(classes);
    CHECK(sap::com::ClassRegistration(key) == sap::com::ControlsRegistration::None);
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

#if defined(_WIN64)
TEST_CASE("the 64-bit factory says so when SAP GUI's controls are there for 32-bit programs only")
{
    // As a 32-bit SAP GUI leaves the registry: the classes in its 32-bit view
    // only. The stand-in is registered again afterwards.
    HMODULE standIn = GetModuleHandleW(L"kovalin-comstandin.dll");
    REQUIRE(standIn != nullptr);
    auto registerServer = reinterpret_cast<HRESULT(WINAPI *)()>(
        reinterpret_cast<void *>(GetProcAddress(standIn, "DllRegisterServer")));
    const bool exported = registerServer != nullptr;
    REQUIRE(exported);
    for (const wchar_t *key : { sap::com::LogonControlClassKey, sap::com::FunctionsControlClassKey }) {
        REQUIRE(RegDeleteTreeW(HKEY_CLASSES_ROOT, key) == ERROR_SUCCESS);
        HKEY created = nullptr;
        REQUIRE(RegCreateKeyExW(HKEY_CLASSES_ROOT, (std::wstring(key) + L"\\InprocServer32").c_str(), 0,
                    nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr, &created, nullptr)
            == ERROR_SUCCESS);
        RegCloseKey(created);
    }
    CHECK(sap::com::FunctionsControlRegistration() == sap::com::ControlsRegistration::Only32Bit);
    CHECK(sap::com::FunctionsControlRegistered());
    const auto factory = sap::com::CreateComFactory();
    std::string error = "<no error>";
    try {
        factory->createLogonControl();
    } catch (const sap::ControlsNeed32Bit &need) {
        error = need.what();
    } catch (const sap::SapError &other) {
        error = std::string("not told apart: ") + other.what();
    }
    INFO(error);
    CHECK(error.find("Creating the SAP Logon control failed: in process failed") == 0);
    CHECK(error.find("the 32-bit build of Kovalin can") != std::string::npos);

    HKEY classes = nullptr;
    REQUIRE(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &classes)
        == ERROR_SUCCESS);
    RegDeleteTreeW(classes, L"{B24944D6-1501-11CF-8981-0000E8A49FA0}");
    RegDeleteTreeW(classes, L"{5B076C03-2F26-11CF-9AE5-0800096E19F4}");
    RegCloseKey(classes);
    REQUIRE(registerServer() == S_OK);
    CHECK(sap::com::FunctionsControlRegistration() == sap::com::ControlsRegistration::Registered);
}
#endif

namespace {

// RFC_READ_TABLE through the controls, as the workbench's dictionary reads
// send it: the condition in OPTIONS, the fields asked for in FIELDS. The rows
// of DATA, or the exception the module raised.
struct TableRead
{
    bool called = false;
    sap::Text failure;
    std::vector<sap::Text> lines;
};

// The condition in OPTIONS rows of at most 72 characters, cut at blanks.
std::vector<sap::Text> OptionRows(const sap::Text &condition)
{
    std::vector<sap::Text> rows;
    sap::Text rest = condition;
    while (rest.size() > 72) {
        const size_t blank = rest.rfind(u' ', 72);
        rows.push_back(rest.substr(0, blank));
        rest = rest.substr(blank);
    }
    rows.push_back(rest);
    return rows;
}

TableRead ReadTable(const sap::Text &table, const sap::Text &condition, const std::vector<sap::Text> &fields)
{
    Session session;
    auto &function = session.functions->add(u"RFC_READ_TABLE");
    function.setExport(u"QUERY_TABLE", sap::Value(table));
    auto &options = function.table(u"OPTIONS");
    const std::vector<sap::Text> rows = OptionRows(condition);
    for (int row = 1; row <= int(rows.size()); ++row) {
        options.addRow();
        options.setCell(row, 1, sap::Value(rows[size_t(row - 1)]));
    }
    auto &fieldTable = function.table(u"FIELDS");
    for (int row = 1; row <= int(fields.size()); ++row) {
        fieldTable.addRow();
        fieldTable.setCell(row, 1, sap::Value(fields[size_t(row - 1)]));
    }
    TableRead read;
    read.called = function.call();
    read.failure = function.lastFailure();
    if (read.called) {
        auto &data = function.table(u"DATA");
        for (int row = 1; row <= data.rowCount(); ++row)
            read.lines.push_back(data.value(row, 1).toText());
    }
    return read;
}

std::string Narrow(const sap::Text &text)
{
    return std::string(text.begin(), text.end()); // the tables' names and values here are ASCII
}

} // namespace

TEST_CASE("the dictionary reads the workbench sends are answered as a real system answers them")
{
    SUBCASE("components of a structure and a field by reference, in parentheses")
    {
        const TableRead read = ReadTable(u"DD03L",
            u"AS4LOCAL = 'A' AND ( TABNAME = 'RFCTEST' OR ( TABNAME = 'SYST' AND FIELDNAME = 'LISEL' ) )",
            { u"TABNAME", u"FIELDNAME" });
        INFO(Narrow(read.failure));
        REQUIRE(read.called);
        REQUIRE(read.lines.size() == 13);
        CHECK(Narrow(read.lines.front()) == "RFCTEST" + std::string(23, ' ') + "RFCFLOAT");
        CHECK(Narrow(read.lines.back()) == "SYST" + std::string(26, ' ') + "LISEL");
    }
    SUBCASE("NOT and AND binding closer than OR")
    {
        const TableRead read = ReadTable(u"DD03L",
            u"TABNAME = 'SONV' OR TABNAME = 'RFCTEST' AND NOT ( FIELDNAME <> 'RFCINT4' )", { u"FIELDNAME" });
        REQUIRE(read.called);
        REQUIRE(read.lines.size() == 2);
        CHECK(Narrow(read.lines[0]) == "RFCINT4");
        CHECK(Narrow(read.lines[1]) == "FLAG");
    }
    SUBCASE("a short text in the logon language")
    {
        const TableRead read = ReadTable(
            u"TFTIT", u"SPRAS = SY-LANGU AND FUNCNAME = 'STFC_STRUCTURE'", { u"SPRAS", u"STEXT" });
        INFO(Narrow(read.failure));
        REQUIRE(read.called);
        REQUIRE(read.lines.size() == 1);
        CHECK(Narrow(read.lines.front()) == "EInhomogeneous structure");
    }
    SUBCASE("a table of the dictionary that holds none of the names: no rows, no failure")
    {
        for (const sap::Text table : { u"DD40L", u"DD04L" }) {
            const sap::Text key = table == u"DD40L" ? u"TYPENAME" : u"ROLLNAME";
            const TableRead read
                = ReadTable(table, u"AS4LOCAL = 'A' AND ( " + key + u" = 'SY-LISEL' )", { key });
            INFO(Narrow(table));
            CHECK(read.called);
            CHECK(read.lines.empty());
        }
    }
    SUBCASE("a condition out of balance is not a valid option")
    {
        for (const sap::Text condition :
            { u"( TABNAME = 'RFCTEST'", u"TABNAME = 'RFCTEST' )", u"( )", u"TABNAME = 'RFCTEST' AND" }) {
            const TableRead read = ReadTable(u"DD03L", condition, { u"TABNAME" });
            INFO(Narrow(condition));
            CHECK_FALSE(read.called);
            CHECK(read.failure == u"OPTION_NOT_VALID");
        }
    }
}
