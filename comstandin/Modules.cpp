// SPDX-License-Identifier: MIT
// The modules of the stand-in system, behaving as the public descriptions of
// SAP's own test and table-reading modules say they do.
#include <windows.h>

#include <algorithm>
#include <charconv>
#include <cwchar>
#include <cwctype>
#include <string>
#include <utility>
#include <vector>

#include "System.h"

namespace comstandin {

namespace {

// Implements the callable function modules and the table that describes them. FindModule returns
// an entry pairing a module's parameter list with its handler; the handler reads its inputs from
// CallData by parameter name and writes its outputs back there. ReadTable is the largest: it lays
// out the columns, parses the options into a Condition, then formats the matching rows. Errors
// leave a handler as an AbapException thrown by Raise, so code after a failed check can rely on
// what was checked.
[[noreturn]] void Raise(const wchar_t *name)
{
    throw AbapException { name };
}

std::wstring Upper(std::wstring text)
{
    for (wchar_t &c : text)
        c = wchar_t(towupper(c));
    return text;
}

// Needs decimal text, "41" giving "42"; stoll throws on an empty string, so initial values have to
// be "0".
std::wstring PlusOne(const std::wstring &integer)
{
    return std::to_wstring(std::stoll(integer) + 1);
}

std::wstring FloatPlusOne(const std::wstring &number)
{
    const std::string narrow(number.begin(), number.end());
    double value = 0;
    // from_chars and to_chars ignore the locale, so the decimal sign is a point both ways: "1.5"
    // gives "2.5". Text that does not parse leaves value at 0 and gives "1".
    std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    char buffer[32];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value + 1.0, std::chars_format::general);
    return std::wstring(buffer, result.ptr);
}

// Does nothing: returning without an exception is the whole answer.
void Ping(CallData &, const Logon &) { }

// A call that runs until the test lets it end: it says it began, waits (at
// most a minute) until the event KovalinStandInRelease is set, and says it
// ended. The test makes both events.
void Wait(CallData &, const Logon &)
{
    const auto signal = [](const wchar_t *name) {
        if (HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, name)) {
            SetEvent(event);
            CloseHandle(event);
        }
    };
    signal(L"KovalinStandInEntered");
    if (HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, L"KovalinStandInRelease")) {
        WaitForSingleObject(release, 60000);
        CloseHandle(release);
    }
    signal(L"KovalinStandInEnded");
}

void StfcConnection(CallData &data, const Logon &logon)
{
    data.scalars[L"ECHOTEXT"] = data.scalars[L"REQUTEXT"];
    data.scalars[L"RESPTEXT"] = ResponseText(logon);
}

void StfcStructure(CallData &data, const Logon &logon)
{
    // Needs all twelve fields of RFCTEST in their order, since the new row picks values by
    // position.
    const Record in = data.structures[L"IMPORTSTRUCT"];
    data.structures[L"ECHOSTRUCT"] = in;
    data.scalars[L"RESPTEXT"] = ResponseText(logon);
    // RFCFLOAT, RFCCHAR1, RFCINT2, RFCINT1, RFCCHAR4, RFCINT4, RFCHEX3,
    // RFCCHAR2, RFCTIME, RFCDATE, RFCDATA1, RFCDATA2
    data.tables[L"RFCTABLE"].push_back({ FloatPlusOne(in[0]), L"X", PlusOne(in[2]), PlusOne(in[3]), L"NPL",
        PlusOne(in[5]), L"F1F2F3", L"YZ", Now(), Today(), in[10], in[11] });
}

// --- RFC_READ_TABLE ------------------------------------------------------------

// A WHERE condition as RFC_READ_TABLE's OPTIONS give it, in the part of
// Open SQL the workbench writes: FIELD = 'literal' and FIELD <> 'literal'
// (also EQ, NE) or FIELD = SY-LANGU, joined by AND and OR (AND binding closer), NOT, and
// parentheses, each a token of its own between blanks. Anything else is not a
// valid option.
class Condition
{
public:
    Condition(const std::wstring &text, const Structure &structure)
        : m_tokens(Tokens(text))
        , m_structure(structure)
    {
        if (m_tokens.empty())
            return; // no condition: every row
        m_root = orTerm();
        if (m_at != m_tokens.size())
            Raise(L"OPTION_NOT_VALID");
    }

    bool matches(const Record &row) const { return m_tokens.empty() || evaluate(m_root, row); }

private:
    struct Node
    {
        enum class Kind { Compare, And, Or, Not } kind = Kind::Compare;
        long field = -1;
        bool equal = true;
        std::wstring literal;
        std::vector<Node> children;
    };

    static bool evaluate(const Node &node, const Record &row)
    {
        switch (node.kind) {
        case Node::Kind::Compare:
            return (row[size_t(node.field)] == node.literal) == node.equal;
        case Node::Kind::And:
            return std::all_of(node.children.begin(), node.children.end(),
                [&](const Node &child) { return evaluate(child, row); });
        case Node::Kind::Or:
            return std::any_of(node.children.begin(), node.children.end(),
                [&](const Node &child) { return evaluate(child, row); });
        case Node::Kind::Not:
            return !evaluate(node.children.front(), row);
        }
        return false;
    }

    bool next(const wchar_t *word)
    {
        if (m_at < m_tokens.size() && Upper(m_tokens[m_at]) == word) {
            ++m_at;
            return true;
        }
        return false;
    }

    Node joined(Node::Kind kind, const wchar_t *word, Node (Condition::*part)())
    {
        Node first = (this->*part)();
        if (m_at >= m_tokens.size() || Upper(m_tokens[m_at]) != word)
            return first;
        Node node;
        node.kind = kind;
        node.children.push_back(std::move(first));
        while (next(word))
            node.children.push_back((this->*part)());
        return node;
    }

    Node orTerm() { return joined(Node::Kind::Or, L"OR", &Condition::andTerm); }

    Node andTerm() { return joined(Node::Kind::And, L"AND", &Condition::factor); }

    Node factor()
    {
        if (++m_depth > 64)
            Raise(L"OPTION_NOT_VALID");
        Node node;
        if (next(L"NOT")) {
            node.kind = Node::Kind::Not;
            node.children.push_back(factor());
        } else if (next(L"(")) {
            node = orTerm();
            if (!next(L")"))
                Raise(L"OPTION_NOT_VALID");
        } else {
            if (m_at + 3 > m_tokens.size())
                Raise(L"OPTION_NOT_VALID");
            node.field = m_structure.indexOf(m_tokens[m_at]);
            const std::wstring op = Upper(m_tokens[m_at + 1]);
            const std::wstring &operand = m_tokens[m_at + 2];
            const bool literal = operand.size() >= 2 && operand.front() == L'\'' && operand.back() == L'\'';
            // The one system field the workbench compares with: the logon language.
            const bool language = Upper(operand) == L"SY-LANGU";
            if (node.field < 0 || (op != L"=" && op != L"<>" && op != L"EQ" && op != L"NE")
                || !(literal || language))
                Raise(L"OPTION_NOT_VALID");
            node.equal = op == L"=" || op == L"EQ";
            node.literal = language ? std::wstring(LogonLanguage) : Unquoted(operand);
            m_at += 3;
        }
        --m_depth;
        return node;
    }

    static std::wstring Unquoted(const std::wstring &literal)
    {
        std::wstring text;
        // Runs between the outer quotes, so 'it''s' becomes it's.
        for (size_t i = 1; i + 1 < literal.size(); ++i) {
            text += literal[i];
            if (literal[i] == L'\'')
                ++i; // a doubled quote stands for one
        }
        return text;
    }

    static std::vector<std::wstring> Tokens(const std::wstring &text)
    {
        std::vector<std::wstring> tokens;
        std::wstring token;
        bool quoted = false;
        for (size_t i = 0; i < text.size(); ++i) {
            const wchar_t c = text[i];
            // Spaces inside quotes belong to the token. A doubled quote is kept as two characters
            // here and does not end the literal; Unquoted reduces it later.
            if (quoted) {
                token += c;
                if (c == L'\'') {
                    if (i + 1 < text.size() && text[i + 1] == L'\'')
                        token += text[++i];
                    else
                        quoted = false;
                }
            } else if (c == L' ') {
                if (!token.empty())
                    tokens.push_back(std::exchange(token, std::wstring()));
            } else {
                token += c;
                quoted = c == L'\'';
            }
        }
        if (!token.empty())
            tokens.push_back(token);
        return tokens;
    }

    std::vector<std::wstring> m_tokens;
    const Structure &m_structure;
    size_t m_at = 0;
    int m_depth = 0;
    Node m_root;
};

// Gives exactly field.length characters: Char values are filled on the right, all others on the
// left, so "7" in a five-wide number column becomes four spaces and 7. Longer values are cut.
std::wstring Slot(const Field &field, const std::wstring &value)
{
    std::wstring slot = value.substr(0, size_t(field.length));
    if (field.kind == Kind::Char)
        return slot + std::wstring(size_t(field.length) - slot.size(), L' ');
    return std::wstring(size_t(field.length) - slot.size(), L' ') + slot;
}

// The number must have at most six digits, or the fill count would wrap round; offsets and lengths
// here are held to 512.
std::wstring Digits6(long number)
{
    const std::wstring digits = std::to_wstring(number);
    return std::wstring(6 - digits.size(), L'0') + digits;
}

void ReadTable(CallData &data, const Logon &)
{
    // TableRows looks names up exactly, so the name has to be in capitals.
    const std::wstring table = Upper(data.scalars[L"QUERY_TABLE"]);
    const Structure *structure = DictionaryType(table);
    const std::vector<Record> *rows = TableRows(table);
    // Both are needed: RFCTEST, for one, has a structure but no rows.
    if (!structure || !rows)
        Raise(L"TABLE_NOT_AVAILABLE");

    std::vector<long> columns;
    auto &fields = data.tables[L"FIELDS"];
    // An empty field list asks for every column, in dictionary order.
    if (fields.empty()) {
        for (const Field &field : structure->fields)
            fields.push_back({ field.name, L"", L"", L"", L"" });
    }
    const std::wstring delimiter = data.scalars[L"DELIMITER"];
    long offset = 0;
    for (Record &row : fields) {
        const long index = structure->indexOf(row[0]);
        if (index < 0)
            Raise(L"FIELD_NOT_VALID");
        const Field &field = structure->fields[size_t(index)];
        // The delimiter counts towards the offset, but not before the first column. TFTIT with a
        // one-character delimiter gives offsets 0, 2 and 33.
        if (!columns.empty())
            offset += long(delimiter.size());
        // 512 is the width of the single field in TAB512, which takes the finished line.
        if (offset + field.length > 512)
            Raise(L"DATA_BUFFER_EXCEEDED");
        row = { field.name, Digits6(offset), Digits6(field.length), std::wstring(1, wchar_t(field.kind)),
            L"" };
        columns.push_back(index);
        offset += field.length;
    }
    // Checked after the loop above, so a caller asking for no data still gets the field
    // descriptions.
    if (data.scalars[L"NO_DATA"] == L"X")
        return;

    std::wstring options;
    // The added space keeps the last word of one line apart from the first word of the next.
    for (const Record &line : data.tables[L"OPTIONS"])
        options += (options.empty() ? L"" : L" ") + line[0];
    const Condition condition(options, *structure);
    const long skips = std::stol(data.scalars[L"ROWSKIPS"]);
    const long most = std::stol(data.scalars[L"ROWCOUNT"]);
    long skipped = 0;
    auto &out = data.tables[L"DATA"];
    for (const Record &row : *rows) {
        // Only matching rows count as skipped, as the increment is not reached for others. With 2
        // skips and a count of 3, the third to fifth matches are returned.
        if (!condition.matches(row) || skipped++ < skips)
            continue;
        // A count of zero means no limit.
        if (most > 0 && long(out.size()) >= most)
            break;
        std::wstring line;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                line += delimiter;
            line += Slot(structure->fields[size_t(columns[i])], row[size_t(columns[i])]);
        }
        // Trailing blanks go, so a line can end before the offset and length given for its last
        // columns.
        while (!line.empty() && line.back() == L' ')
            line.pop_back();
        out.push_back({ line });
    }
}

const std::vector<Module> &Modules()
{
    static const std::vector<Module> modules {
        { L"RFC_PING", L"SRFC", L"Test an RFC connection", {}, Ping },
        { L"Z_KOV_WAIT", L"ZKOV", L"Runs until it is released", {}, Wait },
        { L"STFC_CONNECTION", L"STFC", L"RFC test: connection with echo",
            { { L"REQUTEXT", L'I', L"SY-LISEL" }, { L"ECHOTEXT", L'E', L"SY-LISEL" },
                { L"RESPTEXT", L'E', L"SY-LISEL" } },
            StfcConnection },
        { L"STFC_STRUCTURE", L"STFC", L"Inhomogeneous structure",
            { { L"IMPORTSTRUCT", L'I', L"RFCTEST" }, { L"ECHOSTRUCT", L'E', L"RFCTEST" },
                { L"RESPTEXT", L'E', L"SY-LISEL" }, { L"RFCTABLE", L'T', L"RFCTEST" } },
            StfcStructure },
        { L"RFC_READ_TABLE", L"SDTX", L"External access to R/3 tables via RFC",
            { { L"QUERY_TABLE", L'I', L"DD02L-TABNAME" }, { L"DELIMITER", L'I', L"SONV-FLAG" },
                { L"NO_DATA", L'I', L"SONV-FLAG" }, { L"ROWSKIPS", L'I', L"SOID-ACCNT" },
                { L"ROWCOUNT", L'I', L"SOID-ACCNT" }, { L"OPTIONS", L'T', L"RFC_DB_OPT" },
                { L"FIELDS", L'T', L"RFC_DB_FLD" }, { L"DATA", L'T', L"TAB512" } },
            ReadTable },
    };
    return modules;
}

} // namespace

const Module *FindModule(const std::wstring &name)
{
    // Ignores case and returns null for an unknown name. The entry is in a static table, so the
    // pointer stays good.
    for (const Module &module : Modules()) {
        if (_wcsicmp(module.name.c_str(), name.c_str()) == 0)
            return &module;
    }
    return nullptr;
}

} // namespace comstandin
