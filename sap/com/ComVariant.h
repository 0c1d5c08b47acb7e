// SPDX-License-Identifier: MIT
#pragma once

// VARIANT and BSTR on the layer's terms: sap::Value in, sap::Value out, every
// VARIANT cleared by its owner. Windows only.

#include <oaidl.h>

#include "sap/TransportInterface.h"

namespace sap::com {

// A VARIANT that clears itself.
class Variant
{
public:
    Variant() { VariantInit(&m_v); }
    ~Variant() { VariantClear(&m_v); }
    Variant(const Variant &) = delete;
    Variant &operator=(const Variant &) = delete;
    Variant(Variant &&other) noexcept;
    Variant &operator=(Variant &&other) noexcept;

    VARIANT *get() { return &m_v; }
    const VARIANT *get() const { return &m_v; }
    // The dispatch pointer it holds (not add-ref'ed), or nullptr.
    IDispatch *dispatch() const;

private:
    VARIANT m_v;
};

// The value as the controls take it: text as BSTR, integers as VT_I4 where
// they fit (VT_I8 otherwise), booleans as VT_BOOL, null as VT_EMPTY.
Variant ToVariant(const Value &value);
// A 32-bit integer, a flag or a text, for the controls' own properties.
Variant IntegerVariant(std::int32_t number);
Variant BooleanVariant(bool flag);

// The value a control handed back: VT_EMPTY and VT_NULL as null, texts as
// text, integers as integers, booleans as booleans; floating point in its
// shortest exact decimal form, dates as YYYYMMDD, byte arrays as upper-case
// hex, anything else through the system's conversion to text. Throws SapError
// for what has no text form (an object, an array of another kind).
Value FromVariant(const VARIANT &variant);

// UTF-16 text and BSTR; the BSTR is the caller's to free.
BSTR ToBstr(const Text &text);
Text FromBstr(BSTR text);

} // namespace sap::com
