// SPDX-License-Identifier: MIT
#include "ComVariant.h"

#include <limits>
#include <utility>

#include "sap/ValueTextCore.h"

namespace sap::com {

namespace {

// A day as its DATS form; the time of day is not part of it.
Text DateText(DATE date)
{
    SYSTEMTIME time {};
    if (!VariantTimeToSystemTime(date, &time))
        throw SapError("A date value from the control is out of range");
    return valuetext::DateText(time.wYear, time.wMonth, time.wDay);
}

// A byte array as RAW's form, upper-case hex.
Text HexText(SAFEARRAY *array)
{
    if (!array || SafeArrayGetDim(array) != 1)
        throw SapError("A byte array from the control has an unexpected shape");
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    void *data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data)))
        throw SapError("A byte array from the control cannot be read");
    Text text = valuetext::HexText(static_cast<const std::uint8_t *>(data), std::size_t(upper - lower + 1));
    SafeArrayUnaccessData(array);
    return text;
}

// The invariant locale keeps the text independent of the user's regional settings, such as a
// decimal comma. The result goes into a VARIANT of its own, so the source stays unchanged despite
// the const_cast.
Value ConvertedText(const VARIANT &variant)
{
    Variant text;
    if (FAILED(
            VariantChangeTypeEx(text.get(), const_cast<VARIANT *>(&variant), LOCALE_INVARIANT, 0, VT_BSTR)))
        throw SapError("A value from the control has no text form");
    return Value(FromBstr(text.get()->bstrVal));
}

} // namespace

// The bitwise copy takes over the BSTR or pointer. The source is then reset without being cleared,
// or both destructors would release the same resource.
Variant::Variant(Variant &&other) noexcept
{
    m_v = other.m_v;
    VariantInit(&other.m_v);
}

Variant &Variant::operator=(Variant &&other) noexcept
{
    // Moving a VARIANT onto itself would otherwise clear the value before copying it.
    if (this != &other) {
        VariantClear(&m_v);
        m_v = other.m_v;
        VariantInit(&other.m_v);
    }
    return *this;
}

IDispatch *Variant::dispatch() const
{
    return V_VT(&m_v) == VT_DISPATCH ? V_DISPATCH(&m_v) : nullptr;
}

BSTR ToBstr(const Text &text)
{
    BSTR bstr = SysAllocStringLen(reinterpret_cast<const OLECHAR *>(text.data()), UINT(text.size()));
    // A null BSTR counts as an empty string by convention, so failure matters only for a text with
    // content.
    if (!bstr && !text.empty())
        throw SapError("Out of memory for a text passed to the control");
    return bstr;
}

Text FromBstr(BSTR text)
{
    if (!text)
        return Text();
    // The length comes from the BSTR's own prefix, so a NUL inside the text is kept.
    return Text(reinterpret_cast<const char16_t *>(text), SysStringLen(text));
}

Variant ToVariant(const Value &value)
{
    Variant variant;
    VARIANT *v = variant.get();
    if (value.isText()) {
        V_VT(v) = VT_BSTR;
        V_BSTR(v) = ToBstr(value.toText());
    } else if (value.isBoolean()) {
        V_VT(v) = VT_BOOL;
        V_BOOL(v) = value.toText().empty() ? VARIANT_FALSE : VARIANT_TRUE;
    } else if (value.isInteger()) {
        const std::int64_t number = valuetext::ReadInteger(value.toText()).number;
        if (number >= std::numeric_limits<LONG>::min() && number <= std::numeric_limits<LONG>::max()) {
            V_VT(v) = VT_I4;
            V_I4(v) = LONG(number);
        } else {
            V_VT(v) = VT_I8;
            V_I8(v) = number;
        }
    }
    return variant;
}

Variant IntegerVariant(std::int32_t number)
{
    Variant variant;
    V_VT(variant.get()) = VT_I4;
    V_I4(variant.get()) = number;
    return variant;
}

Variant BooleanVariant(bool flag)
{
    Variant variant;
    V_VT(variant.get()) = VT_BOOL;
    V_BOOL(variant.get()) = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return variant;
}

Value FromVariant(const VARIANT &variant)
{
    if (V_VT(&variant) & VT_BYREF) {
        Variant plain;
        if (FAILED(VariantCopyInd(plain.get(), const_cast<VARIANT *>(&variant))))
            throw SapError("A value from the control cannot be read");
        return FromVariant(*plain.get());
    }
    switch (V_VT(&variant)) {
    case VT_EMPTY:
    case VT_NULL:
        return Value();
    case VT_BSTR:
        return Value(FromBstr(V_BSTR(&variant)));
    case VT_BOOL:
        return Value(V_BOOL(&variant) != VARIANT_FALSE);
    case VT_I1:
        return Value(std::int64_t(V_I1(&variant)));
    case VT_UI1:
        return Value(std::int64_t(V_UI1(&variant)));
    case VT_I2:
        return Value(std::int64_t(V_I2(&variant)));
    case VT_UI2:
        return Value(std::int64_t(V_UI2(&variant)));
    case VT_I4:
        return Value(std::int64_t(V_I4(&variant)));
    case VT_INT:
        return Value(std::int64_t(V_INT(&variant)));
    case VT_UI4:
        return Value(std::int64_t(V_UI4(&variant)));
    case VT_UINT:
        return Value(std::int64_t(V_UINT(&variant)));
    case VT_I8:
        return Value(std::int64_t(V_I8(&variant)));
    case VT_R4:
        return Value(valuetext::FloatText(double(V_R4(&variant))));
    case VT_R8:
        return Value(valuetext::FloatText(V_R8(&variant)));
    case VT_DATE:
        return Value(DateText(V_DATE(&variant)));
    case VT_ARRAY | VT_UI1:
        return Value(HexText(V_ARRAY(&variant)));
    case VT_DISPATCH:
    case VT_UNKNOWN:
        throw SapError("The control handed back an object where a value was expected");
    default:
        return ConvertedText(variant);
    }
}

} // namespace sap::com
