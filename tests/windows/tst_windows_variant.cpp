// SPDX-License-Identifier: MIT
// Values to and from VARIANTs as the controls hand them over, in the text
// forms the other transports give (support/ValueTextCases.h).
#include <doctest/doctest.h>

#include <limits>
#include <string>
#include <vector>

#include "sap/com/ComVariant.h"
#include "support/ValueTextCases.h"

using sap::Text;
using sap::Value;
using sap::com::FromVariant;
using sap::com::ToVariant;
using sap::com::Variant;

namespace {

// Chinese, a character beyond the basic plane and a NUL inside.
constexpr char16_t Mixed[] = u"中文 with 😀 and \u0000 inside";

// The Variant has to stay alive until FromVariant() has read it, hence the named local.
Value RoundTrip(const Value &value)
{
    const Variant variant = ToVariant(value);
    return FromVariant(*variant.get());
}

// An ASCII text as a narrow string, for doctest to print.
std::string Ascii(const Text &text)
{
    return std::string(text.begin(), text.end());
}

// Sets the type tag and the number by hand, as a control would deliver a double, and returns the
// text it is read as.
Text DoubleText(double number)
{
    Variant variant;
    V_VT(variant.get()) = VT_R8;
    V_R8(variant.get()) = number;
    return FromVariant(*variant.get()).toText();
}

} // namespace

TEST_CASE("values keep their kind and every character")
{
    // The mixed text is built from a range because a plain pointer would end at the NUL inside;
    // the -1 drops just the closing NUL. The numbers are the limits of 32 and 64 bits, and an
    // empty value and an empty text are listed separately because they must not turn into each
    // other.
    const Value values[] = {
        Value(),
        Value(Text(u"")),
        Value(Text(std::begin(Mixed), std::end(Mixed) - 1)),
        Value(std::int64_t(std::numeric_limits<std::int32_t>::min())),
        Value(std::int64_t(std::numeric_limits<std::int32_t>::max())),
        Value(std::int64_t(std::numeric_limits<std::int64_t>::min())),
        Value(std::int64_t(std::numeric_limits<std::int64_t>::max())),
        Value(true),
        Value(false),
    };
    for (const Value &value : values)
        CHECK(RoundTrip(value) == value);
}

TEST_CASE("floating point comes as its shortest exact text")
{
    for (const valuecases::FloatCase &row : valuecases::FloatCases) {
        const std::string name = row.name;
        CAPTURE(name);
        CHECK(Ascii(DoubleText(row.number)) == Ascii(row.text));
    }
}

TEST_CASE("integers go as 32 bits where they fit, else as 64")
{
    const std::int64_t numbers[] = { std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max(), std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1,
        std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max() };
    for (std::int64_t number : numbers) {
        CAPTURE(number);
        const Variant variant = ToVariant(Value(number));
        const bool fits = number >= std::numeric_limits<std::int32_t>::min()
            && number <= std::numeric_limits<std::int32_t>::max();
        REQUIRE(V_VT(variant.get()) == (fits ? VT_I4 : VT_I8));
        CHECK((fits ? std::int64_t(V_I4(variant.get())) : std::int64_t(V_I8(variant.get()))) == number);
    }
}

TEST_CASE("a date comes in DATS's form")
{
    for (const valuecases::DateCase &row : valuecases::DateCases) {
        const std::string name = row.name;
        CAPTURE(name);
        // At noon: the time of day is not part of the date's form.
        SYSTEMTIME time { WORD(row.year), WORD(row.month), 0, WORD(row.day), 12, 0, 0, 0 };
        Variant variant;
        V_VT(variant.get()) = VT_DATE;
        REQUIRE(SystemTimeToVariantTime(&time, &V_DATE(variant.get())));
        CHECK(Ascii(FromVariant(*variant.get()).toText()) == Ascii(row.text));
    }
}

TEST_CASE("every byte comes as hex that reads back as the same bytes")
{
    SAFEARRAY *array = SafeArrayCreateVector(VT_UI1, 0, 256);
    unsigned char *bytes = nullptr;
    REQUIRE(SUCCEEDED(SafeArrayAccessData(array, reinterpret_cast<void **>(&bytes))));
    std::vector<std::uint8_t> every(256);
    for (int i = 0; i < 256; ++i)
        bytes[i] = every[std::size_t(i)] = std::uint8_t(255 - i);
    SafeArrayUnaccessData(array);
    Variant variant;
    V_VT(variant.get()) = VT_ARRAY | VT_UI1;
    V_ARRAY(variant.get()) = array;
    const Text hex = FromVariant(*variant.get()).toText();
    CHECK(hex.substr(0, 6) == u"FFFEFD");
    CHECK(sap::valuetext::TextForm(u'X', hex).text == hex);
    CHECK(sap::valuetext::HexBytes(hex) == every);
}

TEST_CASE("dates, bytes, references and other kinds")
{
    SUBCASE("a date as YYYYMMDD")
    {
        // SYSTEMTIME has the weekday between month and day, so 5 is Friday and 31 the day. One
        // second before midnight, the date must not be rounded up to the next day.
        SYSTEMTIME time { 9999, 12, 5, 31, 23, 59, 59, 0 };
        Variant variant;
        V_VT(variant.get()) = VT_DATE;
        REQUIRE(SystemTimeToVariantTime(&time, &V_DATE(variant.get())));
        CHECK(FromVariant(*variant.get()).toText() == u"99991231");
    }
    SUBCASE("a byte array as upper-case hex")
    {
        SAFEARRAY *array = SafeArrayCreateVector(VT_UI1, 0, 3);
        unsigned char *bytes = nullptr;
        REQUIRE(SUCCEEDED(SafeArrayAccessData(array, reinterpret_cast<void **>(&bytes))));
        bytes[0] = 0x0a;
        bytes[1] = 0xf1;
        bytes[2] = 0x00;
        // Ends the access begun above; an array that is still locked cannot be destroyed.
        SafeArrayUnaccessData(array);
        Variant variant;
        V_VT(variant.get()) = VT_ARRAY | VT_UI1;
        V_ARRAY(variant.get()) = array;
        // Each byte gives two digits, so the leading zero of 0a and the whole zero byte are kept.
        CHECK(FromVariant(*variant.get()).toText() == u"0AF100");
    }
    SUBCASE("a value by reference")
    {
        LONG number = -42;
        VARIANT variant;
        VariantInit(&variant);
        // The VARIANT holds just the address of number, which therefore has to outlive the read;
        // there is nothing in it to free.
        V_VT(&variant) = VT_I4 | VT_BYREF;
        V_I4REF(&variant) = &number;
        CHECK(FromVariant(variant) == Value(std::int64_t(-42)));
    }
    SUBCASE("an unsigned 64-bit number beyond the signed range")
    {
        Variant variant;
        V_VT(variant.get()) = VT_UI8;
        V_UI8(variant.get()) = std::numeric_limits<ULONGLONG>::max();
        // The largest unsigned value is about twice what std::int64_t can hold, so it is checked
        // as text; read as signed it would be -1.
        CHECK(FromVariant(*variant.get()).toText() == u"18446744073709551615");
    }
    SUBCASE("an object where a value belongs")
    {
        Variant variant;
        V_VT(variant.get()) = VT_UNKNOWN;
        // The pointer is null, so the refusal has to rest on the type tag alone.
        V_UNKNOWN(variant.get()) = nullptr;
        CHECK_THROWS_AS(FromVariant(*variant.get()), sap::SapError);
        // Marks the Variant as empty again, so that it no longer claims to hold an object when it
        // goes out of scope.
        V_VT(variant.get()) = VT_EMPTY;
    }
}
