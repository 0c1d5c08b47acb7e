// SPDX-License-Identifier: MIT
#pragma once

// The small ABAP system behind the stand-in controls: a dictionary of a few
// structures and tables, the rows of the dictionary tables the workbench
// reads, one user, and the modules STFC_CONNECTION, STFC_STRUCTURE,
// RFC_READ_TABLE and RFC_PING. Values are kept in the workbench's text
// forms (DATS YYYYMMDD, TIMS HHMMSS, RAW as hex, numbers as decimal text).

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace comstandin {

// The ABAP internal type letters of DD03L-INTTYPE.
enum class Kind : wchar_t {
    Char = L'C',
    Numc = L'N',
    Date = L'D',
    Time = L'T',
    Raw = L'X',
    Int4 = L'I',
    Int2 = L's',
    Int1 = L'b',
    Float = L'F',
};

struct Field
{
    std::wstring name;
    Kind kind;
    int length; // characters; bytes for RAW
};

struct Structure
{
    std::wstring name;
    std::vector<Field> fields;
    long indexOf(const std::wstring &field) const;
};

using Record = std::vector<std::wstring>;

// A value typed or stored, brought to its type's text form; nullopt when it
// does not fit the type (too long, not a number, not hex).
std::optional<std::wstring> Normalized(const Field &field, const std::wstring &text);
std::wstring InitialValue(const Field &field);
Record InitialRecord(const Structure &structure);

struct Parameter
{
    std::wstring name;
    wchar_t kind; // I, E or T as in FUPARAREF-PARAMTYPE
    std::wstring type; // a structure's name or a scalar type such as SY-LISEL
};

// Raised by a module: the exception's name, as the Functions control's
// Exception property names it.
struct AbapException
{
    std::wstring name;
};

// The language every logon has here (SY-LANGU).
inline constexpr wchar_t LogonLanguage[] = L"E";

struct Logon
{
    std::wstring client;
    std::wstring user;
};

// A module's parameters while it runs.
struct CallData
{
    std::map<std::wstring, std::wstring> scalars;
    std::map<std::wstring, Record> structures;
    std::map<std::wstring, std::vector<Record>> tables;
};

struct Module
{
    std::wstring name;
    std::wstring group;
    std::wstring text;
    std::vector<Parameter> parameters;
    void (*run)(CallData &data, const Logon &logon);

    const Parameter *parameter(const std::wstring &name) const;
};

// The structure of a structure parameter or a table, or the one-field
// structure of a scalar type; nullptr for a name the dictionary lacks.
const Structure *DictionaryType(const std::wstring &name);
// A table with rows (the dictionary tables); nullptr for others.
const std::vector<Record> *TableRows(const std::wstring &table);
const Module *FindModule(const std::wstring &name);
// What a connection logs on with; a real system refuses the logon when any
// one of them is wrong (another system, server or instance; a client it does
// not have; a user or password it does not know).
struct LogonValues
{
    std::wstring system;
    std::wstring server;
    long systemNumber = 0;
    std::wstring client;
    std::wstring user;
    std::wstring password;
};
bool CheckLogon(const LogonValues &values);

// The text SAP's test modules answer with, for this logon at this moment.
std::wstring ResponseText(const Logon &logon);
std::wstring Today();
std::wstring Now();

} // namespace comstandin
