// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules of the text form of each ABAP type (sap/ValueText.h describes the
// forms), written once on standard strings: UTF-16 text, bytes, 64-bit
// integers. Nothing of Qt, so the Windows core built without Qt (the COM
// transport) converts by the same rules as the SOAP and RFC transports.
// sap/ValueText.h is the Qt-facing side of the same functions.
namespace sap::valuetext {

// Why a text is no value of its type. sap/ValueText.cpp gives each reason its
// translatable text.
enum class Reason {
    NotInteger,
    IntegerOutOfRange,
    NotHex,
    OddHexDigits,
    NotAllDigits,
    NotDate,
    NotTime,
    NotFloat,
    NotDecimal,
};

// The typed text in its type's form, or why it is no value of the type.
struct Form
{
    std::u16string text;
    std::optional<Reason> rejected;
};
Form TextForm(char16_t exid, std::u16string_view typed);

bool IsIntegerType(char16_t exid);
// The numbers an integer type holds: INT1 0..255, INT2 and INT4 their signed
// ranges, INT8 (and any other letter) all of 64 bits.
struct IntegerRange
{
    std::int64_t low;
    std::int64_t high;
};
IntegerRange IntegerRangeOf(char16_t exid);

// The text without the blanks around it (the characters QChar::isSpace knows).
std::u16string_view Trimmed(std::u16string_view text);
bool AllDigits(std::u16string_view text);
// "YYYYMMDD" or "YYYY-MM-DD" as the eight digits; "HHMMSS" or "HH:MM:SS" as six.
std::optional<std::u16string> DateDigits(std::u16string_view text);
std::optional<std::u16string> TimeDigits(std::u16string_view text);
// A calendar day as YYYYMMDD (the year taken modulo 10000).
std::u16string DateText(int year, int month, int day);

// Decimal integer with an optional sign, read as it stands (no blanks): the
// number, or whether the text was no integer or one outside 64 bits.
struct IntegerReading
{
    std::int64_t number = 0;
    bool isInteger = false;
    bool outOfRange = false;
};
IntegerReading ReadInteger(std::u16string_view text);
// Decimal integer with an optional sign, blanks around it allowed.
std::optional<std::int64_t> ParseInteger(std::u16string_view text);
std::u16string IntegerText(std::int64_t number);
// A finite floating point number in C form, blanks around it allowed.
std::optional<double> ParseFloat(std::u16string_view text);
// A number's shortest text that reads back as the same double, in decimal or
// exponent form, whichever is shorter (decimal on a tie): 1.5, 1e+20, 1e-05,
// 123456789012345680, 0 for both zeros.
std::u16string FloatText(double number);
// Bytes as upper-case hex, and even-length hex back as bytes (nothing when
// the text is not that).
std::u16string HexText(const std::uint8_t *bytes, std::size_t size);
std::optional<std::vector<std::uint8_t>> HexBytes(std::u16string_view hex);

} // namespace sap::valuetext
