// SPDX-License-Identifier: MIT
#include "ComDispatch.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace sap::com {

namespace {

// The layer's error texts are UTF-8; a control's own words are kept whole,
// whatever language and script they are in.
std::string Utf8(const Text &text)
{
    if (text.empty())
        return {};
    const auto *wide = reinterpret_cast<const wchar_t *>(text.data());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, int(text.size()), bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::string DispidText(DISPID id)
{
    return "member " + std::to_string(long(id));
}

} // namespace

std::string ComFailureText(const char *what, HRESULT result, const EXCEPINFO *info)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    std::string text = std::string(what) + " failed (" + code + ")";
    if (info && info->bstrDescription && SysStringLen(info->bstrDescription) > 0)
        text += ": " + Utf8(FromBstr(info->bstrDescription));
    return text;
}

Dispatch::Dispatch(const Dispatch &other)
    : m_p(other.m_p)
{
    if (m_p)
        m_p->AddRef();
}

Dispatch &Dispatch::operator=(const Dispatch &other)
{
    if (this != &other) {
        // The copy takes its reference before the old one is given up; after the swap its
        // destructor releases the old object.
        Dispatch copy(other);
        std::swap(m_p, copy.m_p);
    }
    return *this;
}

Dispatch::Dispatch(Dispatch &&other) noexcept
    : m_p(std::exchange(other.m_p, nullptr))
{ }

Dispatch &Dispatch::operator=(Dispatch &&other) noexcept
{
    if (this != &other) {
        reset();
        m_p = std::exchange(other.m_p, nullptr);
    }
    return *this;
}

void Dispatch::reset()
{
    // The member is set to null before Release runs, so code triggered by the release finds this
    // wrapper already empty.
    if (m_p)
        std::exchange(m_p, nullptr)->Release();
}

Dispatch Dispatch::create(const CLSID &clsid, const char *what, bool outOfProcess)
{
    // In process first; then out of process, which reaches a 32-bit
    // in-process server from a 64-bit program through a surrogate (dllhost)
    // where the class's AppID names one.
    struct Way
    {
        DWORD context;
        const char *name;
    };
    static constexpr Way ways[]
        = { { CLSCTX_INPROC_SERVER, "in process" },
              { CLSCTX_LOCAL_SERVER, "out of process" },
#if defined(_WIN64)
              { CLSCTX_LOCAL_SERVER | CLSCTX_ACTIVATE_32_BIT_SERVER, "out of process, 32-bit" },
#endif
          };
    std::string tried;
    for (const Way &way : ways) {
        if (way.context != CLSCTX_INPROC_SERVER && !outOfProcess)
            break;
        IDispatch *p = nullptr;
        const HRESULT result
            = CoCreateInstance(clsid, nullptr, way.context, IID_IDispatch, reinterpret_cast<void **>(&p));
        if (SUCCEEDED(result) && p)
            return Dispatch(p);
        tried += (tried.empty() ? "" : "; ") + ComFailureText(way.name, result);
    }
    throw SapError(std::string(what) + " failed: " + tried);
}

Dispatch Dispatch::fromResult(Variant &result, const char *what)
{
    IDispatch *p = result.dispatch();
    if (!p)
        throw SapError(std::string(what) + " handed back no object");
    // The Variant keeps its own reference, so the new wrapper needs a second one.
    p->AddRef();
    return Dispatch(p);
}

Dispatch Dispatch::query(const IID &iid, const char *what) const
{
    IDispatch *p = nullptr;
    // QueryInterface has already added the reference that the wrapper adopts, so there is no
    // AddRef here. The interface asked for must derive from IDispatch, or the cast would not hold.
    const HRESULT result = m_p->QueryInterface(iid, reinterpret_cast<void **>(&p));
    if (FAILED(result) || !p)
        throw SapError(ComFailureText(what, result));
    return Dispatch(p);
}

DISPID Dispatch::member(const char16_t *name) const
{
    DISPID id = DISPID_UNKNOWN;
    auto *names = reinterpret_cast<LPOLESTR>(const_cast<char16_t *>(name));
    const HRESULT result = m_p->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(result)) {
        throw SapError(ComFailureText(("Looking up " + Utf8(Text(name))).c_str(), result));
    }
    return id;
}

Variant Dispatch::invoke(
    DISPID id, WORD flags, std::initializer_list<const VARIANT *> args, const VARIANT *value) const
{
    if (!m_p)
        throw SapError("A call went to a control that does not exist");
    // DISPPARAMS holds the arguments last first; a put's value comes first of all.
    std::vector<VARIANTARG> reversed;
    // For setCell(2, 3, v) the vector ends up as v, 3, 2. The entries are shallow copies that own
    // nothing, so the caller's VARIANTs must live until Invoke returns.
    if (value)
        reversed.push_back(*value);
    for (auto it = std::rbegin(args); it != std::rend(args); ++it)
        reversed.push_back(**it);
    // A property put must pass its value as a named argument with this DISPID; as the value is at
    // the front, one name covers it and the indexes stay positional.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params { reversed.data(), value ? &putId : nullptr, UINT(reversed.size()), value ? 1u : 0u };
    Variant result;
    EXCEPINFO info {};
    UINT badArgument = 0;
    // A put yields no result, so none is asked for and the returned Variant stays as it was
    // constructed.
    const HRESULT hr = m_p->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
        value ? nullptr : result.get(), &info, &badArgument);
    if (FAILED(hr)) {
        // The message is built before the strings are freed, since it reads the description. The
        // caller of Invoke owns these strings; freeing a null one does nothing.
        const std::string text = ComFailureText(DispidText(id).c_str(), hr, &info);
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
        throw SapError(text);
    }
    return result;
}

Variant Dispatch::call(DISPID id, std::initializer_list<const VARIANT *> args) const
{
    // Both flags are set, here and in get(), because a late-bound caller cannot tell whether the
    // control implements the member as a method or as a property.
    return invoke(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, nullptr);
}

Variant Dispatch::get(DISPID id, std::initializer_list<const VARIANT *> args) const
{
    return invoke(id, DISPATCH_PROPERTYGET | DISPATCH_METHOD, args, nullptr);
}

void Dispatch::put(DISPID id, const VARIANT &value, std::initializer_list<const VARIANT *> args) const
{
    invoke(id, DISPATCH_PROPERTYPUT, args, &value);
}

void Dispatch::putRef(DISPID id, const VARIANT &value) const
{
    invoke(id, DISPATCH_PROPERTYPUTREF, {}, &value);
}

} // namespace sap::com
