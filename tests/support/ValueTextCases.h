// SPDX-License-Identifier: MIT
#pragma once

// The text forms every transport is held to, one table for the Linux test of
// the value text rules (tst_sap_valuetext) and the Windows test of the COM
// conversion (tests/windows): no Qt here.

#include <optional>

#include "sap/ValueTextCore.h"

namespace valuecases {

using sap::valuetext::Reason;

// A typed text and its type's form, or the reason it is refused.
struct FormCase
{
    const char *name;
    char16_t exid;
    const char16_t *typed;
    const char16_t *form; // nullptr: refused for reason
    std::optional<Reason> reason;
};

inline constexpr FormCase FormCases[] = {
    // ---- CHAR: only trailing blanks go ----
    { "CHAR blanks around", u'C', u"  Hi  ", u"  Hi", {} },
    { "CHAR only blanks", u'C', u"    ", u"", {} },
    { "CHAR trailing tab kept", u'C', u"a\t", u"a\t", {} },
    { "CHAR Chinese", u'C', u"中文字符 ", u"中文字符", {} },
    { "CHAR leading zero-width no-break space", u'C', u"\uFEFF开头", u"\uFEFF开头", {} },
    // ---- NUMC ----
    { "NUMC leading zeros", u'N', u" 001234 ", u"001234", {} },
    { "NUMC empty", u'N', u"", u"", {} },
    { "NUMC letter", u'N', u"12a4", nullptr, Reason::NotAllDigits },
    { "NUMC sign", u'N', u"-12", nullptr, Reason::NotAllDigits },
    // ---- DATS ----
    { "DATS digits", u'D', u"20020204", u"20020204", {} },
    { "DATS dashes", u'D', u" 2002-02-04 ", u"20020204", {} },
    { "DATS initial", u'D', u"00000000", u"00000000", {} },
    { "DATS last day", u'D', u"9999-12-31", u"99991231", {} },
    { "DATS dash misplaced", u'D', u"2002-0204", nullptr, Reason::NotDate },
    { "DATS slashes", u'D', u"2002/02/04", nullptr, Reason::NotDate },
    { "DATS seven digits", u'D', u"2002024", nullptr, Reason::NotDate },
    // ---- TIMS ----
    { "TIMS digits", u'T', u"201501", u"201501", {} },
    { "TIMS colons", u'T', u"23:59:59", u"235959", {} },
    { "TIMS dashes", u'T', u"20-15-01", nullptr, Reason::NotTime },
    // ---- RAW and XSTRING ----
    { "RAW lower case", u'X', u" 0aF1 ", u"0AF1", {} },
    { "XSTRING lower case", u'y', u"cafe", u"CAFE", {} },
    { "RAW empty", u'X', u"", u"", {} },
    { "RAW odd digits", u'X', u"abc", nullptr, Reason::OddHexDigits },
    { "XSTRING no hex", u'y', u"0x12", nullptr, Reason::NotHex },
    { "RAW fullwidth digit", u'X', u"１2", nullptr, Reason::NotHex },
    // ---- FLTP: the shortest form ----
    { "FLTP plus", u'F', u"+2.5", u"2.5", {} },
    { "FLTP widest", u'F', u"-1.7976931348623157e308", u"-1.7976931348623157e+308", {} },
    { "FLTP smallest", u'F', u"4.9406564584124654E-324", u"5e-324", {} },
    { "FLTP amount", u'F', u"565885054.42", u"565885054.42", {} },
    { "FLTP ten thousandth", u'F', u"0.0001", u"1e-04", {} },
    { "FLTP minus zero", u'F', u"-0", u"0", {} },
    { "FLTP ABAP's E form", u'F', u"-3.14E+02", u"-314", {} },
    { "FLTP beyond the widest", u'F', u"1e309", nullptr, Reason::NotFloat },
    { "FLTP comma", u'F', u"1,5", nullptr, Reason::NotFloat },
    { "FLTP not a number", u'F', u"nan", nullptr, Reason::NotFloat },
    // ---- packed and decimal floating point ----
    { "P trailing minus", u'P', u"1.23-", u"-1.23", {} },
    { "P plus period", u'P', u"+.5", u".5", {} },
    { "P widest (31 digits)", u'P', u"-9999999999999999999999999999.999",
        u"-9999999999999999999999999999.999", {} },
    { "P exponent", u'P', u"1e5", nullptr, Reason::NotDecimal },
    { "P empty", u'P', u"", nullptr, Reason::NotDecimal },
    { "DECFLOAT16 exponent", u'a', u"1.5E+10", u"1.5E+10", {} },
    { "DECFLOAT34 widest", u'e', u"-9.999999999999999999999999999999999E+6144",
        u"-9.999999999999999999999999999999999E+6144", {} },
    { "DECFLOAT34 bare E", u'e', u"1E", nullptr, Reason::NotDecimal },
    // ---- integers at both ends of each type ----
    { "INT1 lowest", u'b', u"0", u"0", {} },
    { "INT1 highest", u'b', u"255", u"255", {} },
    { "INT1 above", u'b', u"256", nullptr, Reason::IntegerOutOfRange },
    { "INT1 negative", u'b', u"-1", nullptr, Reason::IntegerOutOfRange },
    { "INT2 lowest", u's', u"-32768", u"-32768", {} },
    { "INT2 highest", u's', u"+32767", u"32767", {} },
    { "INT2 above", u's', u"32768", nullptr, Reason::IntegerOutOfRange },
    { "INT4 lowest", u'I', u"-2147483648", u"-2147483648", {} },
    { "INT4 highest", u'I', u" 2147483647 ", u"2147483647", {} },
    { "INT4 below", u'I', u"-2147483649", nullptr, Reason::IntegerOutOfRange },
    { "INT4 decimal", u'I', u"1.0", nullptr, Reason::NotInteger },
    { "INT4 empty", u'I', u"", nullptr, Reason::NotInteger },
    { "INT8 lowest", u'8', u"-9223372036854775808", u"-9223372036854775808", {} },
    { "INT8 highest", u'8', u"9223372036854775807", u"9223372036854775807", {} },
    { "INT8 beyond 64 bits", u'8', u"9223372036854775808", nullptr, Reason::NotInteger },
    { "INT8 leading zeros", u'8', u"-0007", u"-7", {} },
    // ---- STRING and types without a form of their own: as typed ----
    { "STRING blanks kept", u'g', u" x ", u" x ", {} },
    { "STRING leading zero-width no-break space", u'g', u"\uFEFFx", u"\uFEFFx", {} },
};

// A double and its shortest text: what FLTP's form is, whichever transport
// brings the number (SOAP's E form, the RFC library's double, a control's VT_R8).
struct FloatCase
{
    const char *name;
    double number;
    const char16_t *text;
};

inline constexpr FloatCase FloatCases[] = {
    { "zero", 0.0, u"0" },
    { "minus zero", -0.0, u"0" },
    { "a half and two", 2.5, u"2.5" },
    { "whole number", 315, u"315" },
    { "a tenth", 0.1, u"0.1" },
    { "an amount", 565885054.42, u"565885054.42" },
    { "eight digits", 12345678, u"12345678" },
    { "seventeen digits", 123456789012345680.0, u"123456789012345680" },
    { "a hundred thousand", 1e5, u"1e+05" },
    { "ten thousand (a tie)", 1e4, u"10000" },
    { "a ten thousandth", 1e-4, u"1e-04" },
    { "a thousandth", 1e-3, u"0.001" },
    { "twenty powers", 1e20, u"1e+20" },
    { "widest", -1.7976931348623157e308, u"-1.7976931348623157e+308" },
    { "smallest normal", 2.2250738585072014e-308, u"2.2250738585072014e-308" },
    { "smallest", 5e-324, u"5e-324" },
};

// A calendar day and its DATS form.
struct DateCase
{
    const char *name;
    int year;
    int month;
    int day;
    const char16_t *text;
};

inline constexpr DateCase DateCases[] = {
    { "last day", 9999, 12, 31, u"99991231" },
    { "first day of a VARIANT date", 100, 1, 1, u"01000101" },
    { "leap day", 2024, 2, 29, u"20240229" },
    { "the day zero of a VARIANT date", 1899, 12, 30, u"18991230" },
};

} // namespace valuecases
