// SPDX-License-Identifier: MIT
#include "TransportScenario.h"

#include <algorithm>
#include <vector>

namespace transport_scenario {

namespace {

using sap::Text;
using sap::Value;

// Takes UTF-16 units and writes one to four bytes per character. 中 (4E2D) gives E4 B8 AD.
std::string Utf8(const Text &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A surrogate pair is two units for one character, so the second is consumed here by ++i:
        // D83D DE00 becomes 10000 + F400 + 200 = 1F600 (hex). The length test keeps a high
        // surrogate at the very end from reading past the text.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Shown(const Value &value)
{
    // A null stays distinguishable from an empty text in the transcript.
    return value.isNull() ? std::string("<null>") : Utf8(value.toText());
}

std::string RightTrimmed(std::string text)
{
    // Leading blanks stay, and a text of blanks only ends up empty.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Every digit after one of the markers becomes '#'.
std::string MaskedClock(std::string text)
{
    for (const char *marker : { "Date: ", "Time: " }) {
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
            // Stops at the first non-digit: "Date: 20240131 Time: 101530" becomes "Date: ########
            // Time: ######". The length never changes, so positions found by the outer loop stay
            // valid and a difference in layout still shows.
            for (size_t i = at + std::char_traits<char>::length(marker);
                 i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
                text[i] = '#';
        }
    }
    return text;
}

// Masks digits wherever they stand but keeps their number and any separators, so 101530 becomes
// ###### while a null still reads <null>.
std::string DigitShape(const Value &value)
{
    std::string text = Shown(value);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }, '#');
    return text;
}

// One logon attempt tied to the object's lifetime. A refused logon does not throw here; callers
// have to ask loggedOn() before they use functions().
class Session
{
public:
    Session(sap::ComponentFactory &factory, const Logon &logon, const Text &password)
        : m_factory(factory)
        , m_control(factory.createLogonControl())
        , m_connection(m_control->newConnection())
    {
        m_connection->setSystem(logon.system);
        m_connection->setClient(logon.client);
        m_connection->setApplicationServer(logon.applicationServer);
        m_connection->setSystemNumber(logon.systemNumber);
        m_connection->setUser(logon.user);
        m_connection->setPassword(password);
        m_control->setEnabled(false);
        m_loggedOn = m_connection->logon(0, true);
    }
    ~Session()
    {
        // Only a logon that succeeded is ended.
        if (m_loggedOn)
            m_connection->logoff();
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    bool loggedOn() const { return m_loggedOn; }
    // Makes a new control per call, so a step does not meet functions added by an earlier one.
    // Callers keep the control in a local while they use the references add() gave them.
    std::unique_ptr<sap::FunctionsControl> functions() const
    {
        auto control = m_factory.createFunctionsControl();
        control->setConnection(m_connection);
        return control;
    }

private:
    sap::ComponentFactory &m_factory;
    // Declared before the connection because the constructor makes the connection from it, and
    // members are initialised in declaration order.
    std::unique_ptr<sap::LogonControl> m_control;
    std::shared_ptr<sap::Connection> m_connection;
    bool m_loggedOn = false;
};

// Appends the outcome of one RFC_READ_TABLE call to the transcript: a head line with the row
// count, the rows, then the layout of the fields. Pass sorted when the order of the rows is not
// part of the result.
void ReadTable(const Session &session, std::string &out, const Text &table, const Text &condition,
    const std::vector<Text> &fields, bool sorted = false)
{
    auto control = session.functions();
    auto &function = control->add(u"RFC_READ_TABLE");
    function.setExport(u"QUERY_TABLE", Value(table));
    auto &options = function.table(u"OPTIONS");
    options.addRow();
    // Rows and columns count from 1. The whole condition goes into a single OPTIONS row, which
    // holds 72 characters; a longer one would have to be split over several rows.
    options.setCell(1, 1, Value(condition));
    auto &fieldTable = function.table(u"FIELDS");
    for (size_t i = 0; i < fields.size(); ++i) {
        fieldTable.addRow();
        fieldTable.setCell(int(i + 1), 1, Value(fields[i]));
    }
    const std::string head = "read " + Utf8(table) + " where " + Utf8(condition);
    // A failed read leaves one line and returns, so the reads after it still run.
    if (!function.call()) {
        out += head + ": call false\n";
        return;
    }
    auto &data = function.table(u"DATA");
    std::vector<std::string> lines;
    // A DATA row is one string with the fields side by side, hence only column 1. Its trailing
    // padding is dropped so that it cannot make two transcripts differ.
    for (int row = 1; row <= data.rowCount(); ++row)
        lines.push_back(RightTrimmed(Shown(data.value(row, 1))));
    if (sorted)
        std::sort(lines.begin(), lines.end());
    out += head + ": " + std::to_string(lines.size()) + " rows\n";
    for (const auto &line : lines)
        out += "  |" + line + "|\n";
    // The table that went out with field names only comes back with the offset, length and type of
    // each field within the DATA string.
    for (int row = 1; row <= fieldTable.rowCount(); ++row) {
        out += "  field " + RightTrimmed(Shown(fieldTable.value(row, 1))) + " at "
            + Shown(fieldTable.value(row, 2)) + " length " + Shown(fieldTable.value(row, 3)) + " type "
            + Shown(fieldTable.value(row, 4)) + "\n";
    }
}

void Describe(const Session &session, std::string &out)
{
    ReadTable(session, out, u"TFTIT", u"SPRAS = 'E' AND FUNCNAME = 'STFC_STRUCTURE'", { u"STEXT" });
    ReadTable(session, out, u"V_FDIR", u"FUNCNAME = 'STFC_STRUCTURE'", { u"AREA" });
    // The area is written out here, not taken from the V_FDIR read, so this read does not depend
    // on that one.
    ReadTable(session, out, u"TLIBT", u"SPRAS = 'E' AND AREA = 'STFC'", { u"AREAT" });
    // Imports, exports and tables parameters, in that order.
    for (const char16_t *kind : { u"I", u"E", u"T" }) {
        ReadTable(session, out, u"FUPARAREF",
            Text(u"FUNCNAME = 'STFC_STRUCTURE' AND PARAMTYPE = '") + kind + u"'",
            { u"PARAMETER", u"STRUCTURE" }, true);
    }
    // POSITION comes first and is zero-padded, so sorting the lines as text gives the component
    // order: 0002 before 0010.
    ReadTable(session, out, u"DD03L", u"TABNAME = 'RFCTEST' AND COMPTYPE <> 'S'",
        { u"POSITION", u"FIELDNAME", u"INTTYPE", u"LENG", u"DECIMALS" }, true);
}

// RFCTEST in dictionary order, each at the widest its type allows (the
// integers one short of their top, so the module's "+ 1" still fits).
const std::vector<Text> &WidestComponents()
{
    // The place in this list is the component number less one. ExecuteStructure relies on it: 9
    // and 10 are the time and date, 11 a text of 50 characters. The last value, also 50 long, has
    // characters that XML must escape.
    static const std::vector<Text> values {
        u"-1.7976931348623157e+308",
        u"中",
        u"-32768",
        u"254",
        u"中文字符",
        u"-2147483648",
        u"FFFFFF",
        u"ZZ",
        u"235959",
        u"99991231",
        u"五十个中文字符五十个中文字符五十个中文字符五十个中文字符五十个中文字符五十个中文字符五十个中文字符"
        u"五",
        u"fifty characters & <markup> \"quoted\" 'single' !!!!",
    };
    return values;
}

// Sends the same values as a structure and as table row 1, then writes down what comes back. A
// failed call does not end the step; the results are read and recorded all the same.
void ExecuteStructure(const Session &session, std::string &out)
{
    auto control = session.functions();
    auto &function = control->add(u"STFC_STRUCTURE");
    const auto &values = WidestComponents();
    auto &imports = function.exportStructure(u"IMPORTSTRUCT");
    for (size_t n = 0; n < values.size(); ++n)
        imports.setValue(int(n + 1), Value(values[n]));
    auto &table = function.table(u"RFCTABLE");
    table.addRow();
    for (size_t n = 0; n < values.size(); ++n)
        table.setCell(1, int(n + 1), Value(values[n]));
    table.addRow();
    // Only component 11 is set, so the transcript also shows how a transport returns components
    // that were left alone.
    table.setCell(2, 11, Value(u"row two"));

    out += std::string("call STFC_STRUCTURE: ") + (function.call() ? "true" : "false") + "\n";
    auto &echo = function.importStructure(u"ECHOSTRUCT");
    for (size_t n = 1; n <= values.size(); ++n)
        out += "  ECHOSTRUCT " + std::to_string(n) + " " + Shown(echo.value(int(n))) + "\n";
    out += "  RESPTEXT " + MaskedClock(Shown(function.import(u"RESPTEXT"))) + "\n";
    out += "  RFCTABLE rows " + std::to_string(table.rowCount()) + "\n";
    // Two rows were sent; the loop follows the count after the call, so a row appended by the
    // module is listed too.
    for (int row = 1; row <= table.rowCount(); ++row) {
        for (int column = 1; column <= int(values.size()); ++column) {
            // The module stamps its own row with the clock.
            const bool clock = row == 3 && (column == 9 || column == 10);
            out += "  RFCTABLE " + std::to_string(row) + "," + std::to_string(column) + " "
                + (clock ? DigitShape(table.value(row, column)) : Shown(table.value(row, column))) + "\n";
        }
    }
}

// Mixes Chinese with markup characters and quotes, so an encoding or escaping error shows in
// ECHOTEXT. Only RESPTEXT carries the clock and is masked.
void ExecuteConnection(const Session &session, std::string &out)
{
    auto control = session.functions();
    auto &function = control->add(u"STFC_CONNECTION");
    function.setExport(u"REQUTEXT", Value(Text(u"你好, SAP & <世界> \"quoted\"")));
    out += std::string("call STFC_CONNECTION: ") + (function.call() ? "true" : "false") + "\n";
    out += "  ECHOTEXT " + Shown(function.import(u"ECHOTEXT")) + "\n";
    out += "  RESPTEXT " + MaskedClock(Shown(function.import(u"RESPTEXT"))) + "\n";
}

// Prepares the call without making it, so both public functions fail on exactly the same request.
sap::Function &FailingCall(sap::FunctionsControl &control)
{
    auto &function = control.add(u"RFC_READ_TABLE");
    function.setExport(u"QUERY_TABLE", Value(Text(u"ZKOV_NO_SUCH_TABLE")));
    return function;
}

} // namespace

std::string Run(sap::ComponentFactory &factory, const Logon &logon)
{
    std::string out;
    {
        // The block ends this session before the good one begins. The added letter makes the
        // password differ from the given one, whatever that is.
        const Session refused(factory, logon, logon.password + u"x");
        out += std::string("logon with a wrong password: ") + (refused.loggedOn() ? "true" : "false") + "\n";
    }
    const Session session(factory, logon, logon.password);
    out += std::string("logon: ") + (session.loggedOn() ? "true" : "false") + "\n";
    // Without a logon the transcript ends after its two logon lines.
    if (!session.loggedOn())
        return out;
    Describe(session, out);
    ExecuteStructure(session, out);
    ExecuteConnection(session, out);
    auto control = session.functions();
    out += std::string("call RFC_READ_TABLE of a missing table: ")
        + (FailingCall(*control).call() ? "true" : "false") + "\n";
    return out;
}

// Logs on anew and repeats only the failing call, as the session in Run() is gone when that
// returns.
std::string LastFailureOfFailingCall(sap::ComponentFactory &factory, const Logon &logon)
{
    const Session session(factory, logon, logon.password);
    if (!session.loggedOn())
        return "<no logon>";
    auto control = session.functions();
    // Kept as a reference because the failure text is asked of the same function object that made
    // the call.
    auto &function = FailingCall(*control);
    function.call();
    return Utf8(function.lastFailure());
}

} // namespace transport_scenario
