// SPDX-License-Identifier: MIT
#include "System.h"

#include <windows.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <initializer_list>
#include <tuple>

namespace comstandin {

namespace {

// Supplies the data behind the modules: the dictionary types, the rows of the readable tables, the
// logon check and the clock texts. Values are held as text in one normal form per field kind,
// which Normalized produces or refuses. Structures is the base of it all: DictionaryType searches
// it, and a Record's values follow the order of its fields. TableRows fills its tables on the
// first call, building them from those structures and from the module descriptions that FindModule
// returns.
bool AllDigits(const std::wstring &text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// Fills with zeros on the left, "42" to length 4 giving "0042". Longer text is returned as it is.
std::wstring Padded(const std::wstring &digits, int length)
{
    return std::wstring(size_t(std::max(0, length - int(digits.size()))), L'0') + digits;
}

std::wstring Ascii(const char *begin, const char *end)
{
    return std::wstring(begin, end);
}

std::optional<std::wstring> Integer(const std::wstring &text, long long low, long long high)
{
    if (text.empty())
        return std::wstring(L"0");
    std::string narrow(text.begin(), text.end());
    long long value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // The whole text must be a number within the range: "12a" is refused. Writing the value anew
    // drops leading zeros, so "007" becomes "7".
    if (error != std::errc() || end != narrow.data() + narrow.size() || value < low || value > high)
        return std::nullopt;
    return std::to_wstring(value);
}

std::optional<std::wstring> FloatText(const std::wstring &text)
{
    // Empty text is the initial value, not an error.
    if (text.empty())
        return std::wstring(L"0");
    std::string narrow(text.begin(), text.end());
    double value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (error != std::errc() || end != narrow.data() + narrow.size())
        return std::nullopt;
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same number,
    // so "1.50" becomes "1.5". The buffer has room for that form of any double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    return Ascii(buffer, result.ptr);
}

// Two digits make one byte, so an odd count is refused. Short values are filled with zero bytes on
// the right: "f1" for three bytes becomes "F10000".
std::optional<std::wstring> Hex(std::wstring text, int bytes)
{
    if (text.size() % 2 != 0 || int(text.size()) > 2 * bytes
        || !std::all_of(text.begin(), text.end(), iswxdigit))
        return std::nullopt;
    std::transform(text.begin(), text.end(), text.begin(), towupper);
    return text + std::wstring(size_t(2 * bytes) - text.size(), L'0');
}

Field Char(const wchar_t *name, int length)
{
    return { name, Kind::Char, length };
}

Field Numc(const wchar_t *name, int length)
{
    return { name, Kind::Numc, length };
}

const std::vector<Structure> &Structures()
{
    static const std::vector<Structure> structures {
        { L"RFCTEST",
            { { L"RFCFLOAT", Kind::Float, 16 }, Char(L"RFCCHAR1", 1), { L"RFCINT2", Kind::Int2, 5 },
                { L"RFCINT1", Kind::Int1, 3 }, Char(L"RFCCHAR4", 4), { L"RFCINT4", Kind::Int4, 10 },
                { L"RFCHEX3", Kind::Raw, 3 }, Char(L"RFCCHAR2", 2), { L"RFCTIME", Kind::Time, 6 },
                { L"RFCDATE", Kind::Date, 8 }, Char(L"RFCDATA1", 50), Char(L"RFCDATA2", 50) } },
        { L"RFC_DB_OPT", { Char(L"TEXT", 72) } },
        { L"RFC_DB_FLD",
            { Char(L"FIELDNAME", 30), Numc(L"OFFSET", 6), Numc(L"LENGTH", 6), Char(L"TYPE", 1),
                Char(L"FIELDTEXT", 60) } },
        { L"TAB512", { Char(L"WA", 512) } },
        // Scalar types, as one-field structures.
        { L"SY-LISEL", { Char(L"", 255) } },
        { L"DD02L-TABNAME", { Char(L"", 30) } },
        { L"SONV-FLAG", { Char(L"", 1) } },
        { L"SOID-ACCNT", { { L"", Kind::Int4, 10 } } },
        // The dictionary tables the workbench reads, with their real layouts.
        { L"TFTIT", { Char(L"SPRAS", 1), Char(L"FUNCNAME", 30), Char(L"STEXT", 74) } },
        { L"V_FDIR",
            { Char(L"FUNCNAME", 30), Char(L"AREA", 26), Char(L"PROGNAME", 40), Numc(L"INCLUDE", 2),
                Char(L"GENERATED", 1), Char(L"FMODE", 1), Char(L"UTASK", 1), Char(L"ACTIVE", 1) } },
        { L"TLIBT", { Char(L"SPRAS", 1), Char(L"AREA", 26), Char(L"AREAT", 74) } },
        { L"FUPARAREF",
            { Char(L"FUNCNAME", 30), Char(L"R3STATE", 1), Char(L"PARAMETER", 30), Char(L"PARAMTYPE", 1),
                { L"PPOSITION", Kind::Int2, 5 }, Char(L"STRUCTURE", 132), Char(L"DEFAULTVAL", 21),
                Char(L"OPTIONAL", 1) } },
        { L"DD03L",
            { Char(L"TABNAME", 30), Char(L"FIELDNAME", 30), Char(L"AS4LOCAL", 1), Numc(L"AS4VERS", 4),
                Numc(L"POSITION", 4), Char(L"KEYFLAG", 1), Char(L"ROLLNAME", 30), Char(L"INTTYPE", 1),
                Numc(L"INTLEN", 6), Char(L"PRECFIELD", 30), Char(L"DATATYPE", 4), Numc(L"LENG", 6),
                Numc(L"DECIMALS", 6), Char(L"COMPTYPE", 1) } },
        { L"DD04L",
            { Char(L"ROLLNAME", 30), Char(L"AS4LOCAL", 1), Numc(L"AS4VERS", 4), Char(L"DOMNAME", 30),
                Char(L"DATATYPE", 4), Numc(L"LENG", 6), Numc(L"DECIMALS", 6) } },
        { L"DD40L",
            { Char(L"TYPENAME", 30), Char(L"AS4LOCAL", 1), Char(L"ROWTYPE", 30), Char(L"ROWKIND", 1),
                Char(L"DATATYPE", 4), Numc(L"LENG", 6), Numc(L"DECIMALS", 6) } },
    };
    return structures;
}

// Bytes in memory, as opposed to the length in characters: a Char of 4 takes 8, an Int4 shown in
// 10 places takes 4. DD03L rows carry both.
int InternalLength(const Field &field)
{
    switch (field.kind) {
    case Kind::Char:
    case Kind::Numc:
    case Kind::Date:
    case Kind::Time:
        return 2 * field.length; // UTF-16 in a Unicode system
    case Kind::Raw:
        return field.length;
    case Kind::Int4:
        return 4;
    case Kind::Int2:
        return 2;
    case Kind::Int1:
        return 1;
    case Kind::Float:
        return 8;
    }
    return field.length;
}

std::wstring DataType(Kind kind)
{
    switch (kind) {
    case Kind::Char:
        return L"CHAR";
    case Kind::Numc:
        return L"NUMC";
    case Kind::Date:
        return L"DATS";
    case Kind::Time:
        return L"TIMS";
    case Kind::Raw:
        return L"RAW";
    case Kind::Int4:
        return L"INT4";
    case Kind::Int2:
        return L"INT2";
    case Kind::Int1:
        return L"INT1";
    case Kind::Float:
        return L"FLTP";
    }
    return std::wstring();
}

std::wstring Digits(long number, int length)
{
    return Padded(std::to_wstring(number), length);
}

std::vector<Record> DictionaryRows(const std::wstring &table)
{
    std::vector<Record> rows;
    const std::vector<std::wstring> described { L"RFCTEST" };
    if (table == L"DD03L") {
        for (const std::wstring &name : described) {
            const Structure *structure = DictionaryType(name);
            for (size_t i = 0; i < structure->fields.size(); ++i) {
                const Field &field = structure->fields[i];
                rows.push_back({ name, field.name, L"A", L"0000", Digits(long(i + 1), 4), L"", L"",
                    std::wstring(1, wchar_t(field.kind)), Digits(InternalLength(field), 6), L"",
                    DataType(field.kind), Digits(field.length, 6), L"000000", L"" });
            }
        }
        // The fields the modules' parameters refer to (SY-LISEL is SYST-LISEL),
        // each a row of its structure, as a real system has them (their
        // positions there are not modelled).
        for (const auto &[scalar, tableName, fieldName, position] :
            std::initializer_list<std::tuple<const wchar_t *, const wchar_t *, const wchar_t *, long>> {
                { L"SY-LISEL", L"SYST", L"LISEL", 1 }, { L"DD02L-TABNAME", L"DD02L", L"TABNAME", 1 },
                { L"SONV-FLAG", L"SONV", L"FLAG", 1 }, { L"SOID-ACCNT", L"SOID", L"ACCNT", 1 } }) {
            const Field &field = DictionaryType(scalar)->fields.front();
            rows.push_back({ tableName, fieldName, L"A", L"0000", Digits(position, 4), L"", L"",
                std::wstring(1, wchar_t(field.kind)), Digits(InternalLength(field), 6), L"",
                DataType(field.kind), Digits(field.length, 6), L"000000", L"" });
        }
    }
    for (const wchar_t *name : { L"RFC_PING", L"STFC_CONNECTION", L"STFC_STRUCTURE", L"RFC_READ_TABLE" }) {
        const Module *module = FindModule(name);
        if (table == L"TFTIT") {
            rows.push_back({ L"E", module->name, module->text });
        } else if (table == L"V_FDIR") {
            rows.push_back(
                { module->name, module->group, L"SAPL" + module->group, L"01", L"", L"R", L"1", L"" });
        } else if (table == L"FUPARAREF") {
            long position = 0;
            for (const Parameter &p : module->parameters) {
                rows.push_back({ module->name, L"A", p.name, std::wstring(1, p.kind),
                    std::to_wstring(++position), p.type, L"", L"" });
            }
        }
    }
    if (table == L"TFTIT")
        rows.push_back({ L"D", L"STFC_STRUCTURE", L"Inhomogene Struktur" });
    if (table == L"TLIBT") {
        rows.push_back({ L"E", L"STFC", L"RFC test modules" });
        rows.push_back({ L"E", L"SRFC", L"RFC support" });
        rows.push_back({ L"E", L"SDTX", L"Data transfer" });
    }
    return rows;
}

} // namespace

long Structure::indexOf(const std::wstring &field) const
{
    // Ignores case; -1 means that there is no such field, and callers check for it before using
    // the index.
    for (size_t i = 0; i < fields.size(); ++i) {
        if (_wcsicmp(fields[i].name.c_str(), field.c_str()) == 0)
            return long(i);
    }
    return -1;
}

// Brings a value into the form in which it is stored and compared, or returns nothing if it does
// not fit the field. Empty text gives the kind's initial value.
std::optional<std::wstring> Normalized(const Field &field, const std::wstring &text)
{
    switch (field.kind) {
    case Kind::Char: {
        // Checked before the blanks are removed, so "X" followed by a space is too long for a
        // one-character field.
        if (int(text.size()) > field.length)
            return std::nullopt;
        std::wstring value = text;
        while (!value.empty() && value.back() == L' ')
            value.pop_back();
        return value;
    }
    case Kind::Numc:
    case Kind::Date:
    case Kind::Time:
        // Digits are counted but not checked as a calendar date or time; short input is filled
        // with zeros on the left.
        if (!AllDigits(text) || int(text.size()) > field.length)
            return std::nullopt;
        return Padded(text, field.length);
    case Kind::Raw:
        return Hex(text, field.length);
    case Kind::Int4:
        return Integer(text, INT32_MIN, INT32_MAX);
    case Kind::Int2:
        return Integer(text, INT16_MIN, INT16_MAX);
    case Kind::Int1:
        return Integer(text, 0, 255);
    case Kind::Float:
        return FloatText(text);
    }
    return std::nullopt;
}

std::wstring InitialValue(const Field &field)
{
    // Dereferenced without a check because each kind handled in Normalized accepts empty text:
    // Char gives an empty string, a Numc of 4 "0000", a number "0".
    return *Normalized(field, std::wstring());
}

Record InitialRecord(const Structure &structure)
{
    // One value per field in the same order, so an index from indexOf fits the record.
    Record record;
    for (const Field &field : structure.fields)
        record.push_back(InitialValue(field));
    return record;
}

const Parameter *Module::parameter(const std::wstring &name) const
{
    // The pointer leads into this module's own list and holds as long as that list is unchanged.
    for (const Parameter &p : parameters) {
        if (_wcsicmp(p.name.c_str(), name.c_str()) == 0)
            return &p;
    }
    return nullptr;
}

const Structure *DictionaryType(const std::wstring &name)
{
    for (const Structure &structure : Structures()) {
        if (_wcsicmp(structure.name.c_str(), name.c_str()) == 0)
            return &structure;
    }
    return nullptr;
}

const std::vector<Record> *TableRows(const std::wstring &table)
{
    static std::map<std::wstring, std::vector<Record>> tables;
    if (tables.empty()) {
        for (const wchar_t *name :
            { L"TFTIT", L"V_FDIR", L"TLIBT", L"FUPARAREF", L"DD03L", L"DD04L", L"DD40L" })
            tables[name] = DictionaryRows(name);
    }
    const auto found = tables.find(table);
    return found == tables.end() ? nullptr : &found->second;
}

bool CheckLogon(const LogonValues &values)
{
    return values.system == L"NPL" && values.server == L"127.0.0.1" && values.systemNumber == 0
        && values.client == L"001" && _wcsicmp(values.user.c_str(), L"DEVELOPER") == 0
        && values.password == L"Down1oad";
}

std::wstring Today()
{
    SYSTEMTIME time {};
    GetLocalTime(&time);
    // Eight digits: year, month, day, the form of a Date field. Local time is used.
    return Digits(time.wYear, 4) + Digits(time.wMonth, 2) + Digits(time.wDay, 2);
}

std::wstring Now()
{
    SYSTEMTIME time {};
    GetLocalTime(&time);
    // Six digits on a 24-hour clock, so five past nine and seven seconds is "090507".
    return Digits(time.wHour, 2) + Digits(time.wMinute, 2) + Digits(time.wSecond, 2);
}

std::wstring ResponseText(const Logon &logon)
{
    std::wstring user = logon.user;
    std::transform(user.begin(), user.end(), user.begin(), towupper);
    return L"SAP R/3 Rel. 750   Sysid: NPL      Date: " + Today() + L"   Time: " + Now() + L"   Logon_Data: "
        + logon.client + L"/" + user + L"/" + LogonLanguage;
}

} // namespace comstandin
