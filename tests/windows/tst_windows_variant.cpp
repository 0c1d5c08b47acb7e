// SPDX-License-Identifier: MIT
// Values to and from VARIANTs as the controls hand them over.
#include <doctest/doctest.h>

#include <limits>

#include "sap/com/ComVariant.h"

using sap::Text;
using sap::Value;
using sap::com::FromVariant;
using sap::com::ToVariant;
using sap::com::Variant;

namespace {

// Chinese, a character beyond the basic plane and a NUL inside.
constexpr char16_t Mixed[] = u"中文 with 😀 and \u0000 inside";

Value RoundTrip(const Value &value)
{
    const Variant variant = ToVariant(value);
    return FromVariant(*variant.get());
}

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
    CHECK(DoubleText(0.0) == u"0");
    CHECK(DoubleText(2.5) == u"2.5");
    CHECK(DoubleText(315) == u"315");
    CHECK(DoubleText(0.1) == u"0.1");
    CHECK(DoubleText(-1.7976931348623157e308) == u"-1.7976931348623157e+308");
    CHECK(DoubleText(5e-324) == u"5e-324");
}

TEST_CASE("dates, bytes, references and other kinds")
{
    SUBCASE("a date as YYYYMMDD")
    {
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
        SafeArrayUnaccessData(array);
        Variant variant;
        V_VT(variant.get()) = VT_ARRAY | VT_UI1;
        V_ARRAY(variant.get()) = array;
        CHECK(FromVariant(*variant.get()).toText() == u"0AF100");
    }
    SUBCASE("a value by reference")
    {
        LONG number = -42;
        VARIANT variant;
        VariantInit(&variant);
        V_VT(&variant) = VT_I4 | VT_BYREF;
        V_I4REF(&variant) = &number;
        CHECK(FromVariant(variant) == Value(std::int64_t(-42)));
    }
    SUBCASE("an unsigned 64-bit number beyond the signed range")
    {
        Variant variant;
        V_VT(variant.get()) = VT_UI8;
        V_UI8(variant.get()) = std::numeric_limits<ULONGLONG>::max();
        CHECK(FromVariant(*variant.get()).toText() == u"18446744073709551615");
    }
    SUBCASE("an object where a value belongs")
    {
        Variant variant;
        V_VT(variant.get()) = VT_UNKNOWN;
        V_UNKNOWN(variant.get()) = nullptr;
        CHECK_THROWS_AS(FromVariant(*variant.get()), sap::SapError);
        V_VT(variant.get()) = VT_EMPTY;
    }
}
