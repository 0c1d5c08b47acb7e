// SPDX-License-Identifier: MIT
#include "DispatchObject.h"

#include <cwchar>

namespace comstandin {

namespace {

LONG Live = 0;
LONG Foreign = 0;

} // namespace

LONG LiveObjects()
{
    return InterlockedCompareExchange(&Live, 0, 0);
}

LONG ForeignReleases()
{
    return InterlockedCompareExchange(&Foreign, 0, 0);
}

DispatchObject::DispatchObject(std::vector<Member> members, std::vector<IID> extraInterfaces)
    : m_thread(GetCurrentThreadId())
    , m_members(std::move(members))
    , m_extraInterfaces(std::move(extraInterfaces))
{
    InterlockedIncrement(&Live);
}

DispatchObject::~DispatchObject()
{
    if (GetCurrentThreadId() != m_thread)
        InterlockedIncrement(&Foreign);
    InterlockedDecrement(&Live);
}

HRESULT STDMETHODCALLTYPE DispatchObject::QueryInterface(REFIID riid, void **object)
{
    if (!object)
        return E_POINTER;
    bool known = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch);
    // Each extra interface gets the same IDispatch pointer, so only ids whose methods are called
    // through IDispatch may be listed.
    for (const IID &iid : m_extraInterfaces)
        known = known || IsEqualIID(riid, iid);
    if (!known) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch *>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE DispatchObject::AddRef()
{
    return ULONG(InterlockedIncrement(&m_references));
}

ULONG STDMETHODCALLTYPE DispatchObject::Release()
{
    // The count is kept in a local because the member is gone after the delete.
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0)
        delete this;
    return ULONG(left);
}

HRESULT STDMETHODCALLTYPE DispatchObject::GetTypeInfoCount(UINT *count)
{
    // Zero type infos tells callers to work by name; GetTypeInfo accordingly refuses every index.
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo **info)
{
    if (info)
        *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT STDMETHODCALLTYPE DispatchObject::GetIDsOfNames(
    REFIID, LPOLESTR *names, UINT count, LCID, DISPID *ids)
{
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    HRESULT result = S_OK;
    // The loop goes on after a failure so that each id is set. With three names, the first may get
    // its id while the other two stay DISPID_UNKNOWN and the call returns DISP_E_UNKNOWNNAME.
    for (UINT i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        // Only the member itself is looked up; named arguments are not offered.
        if (i > 0) {
            result = DISP_E_UNKNOWNNAME;
            continue;
        }
        for (const Member &member : m_members) {
            if (_wcsicmp(member.name, names[i]) == 0)
                ids[i] = member.id;
        }
        if (ids[i] == DISPID_UNKNOWN)
            result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

HRESULT STDMETHODCALLTYPE DispatchObject::Invoke(
    DISPID id, REFIID, LCID, WORD flags, DISPPARAMS *params, VARIANT *result, EXCEPINFO *exception, UINT *)
{
    Invocation call;
    call.flags = flags;
    call.result = result;
    // The caller's variant may be uninitialized, and Prepare later clears it, which needs a valid
    // one. A member that returns nothing leaves it empty.
    if (result)
        VariantInit(result);
    if (params) {
        UINT positional = params->cArgs;
        // A put must carry exactly one named argument, DISPID_PROPERTYPUT, whose value is in
        // rgvarg[0]; what remains are index arguments.
        if (call.isPut()) {
            if (params->cNamedArgs != 1 || !params->rgdispidNamedArgs
                || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT || params->cArgs < 1)
                return DISP_E_PARAMNOTOPTIONAL;
            call.value = &params->rgvarg[0];
            positional -= 1;
        } else if (params->cNamedArgs != 0) {
            return DISP_E_NONAMEDARGS;
        }
        // rgvarg holds them last first, after a put's value.
        const UINT first = call.isPut() ? 1 : 0;
        // For f(a, b, c) rgvarg is c, b, a and the indexes run 2, 1, 0. For Item(k) = v it is v,
        // k: first is 1, positional is 1, and k is read from index 1. The pointers are borrowed
        // and hold only during the call.
        for (UINT i = 0; i < positional; ++i)
            call.args.push_back(&params->rgvarg[first + positional - 1 - i]);
    }
    try {
        return invoke(id, call);
    } catch (const Failure &failure) {
        // The caller frees both strings; without an exception structure the text is dropped.
        if (exception) {
            *exception = EXCEPINFO {};
            exception->scode = DISP_E_EXCEPTION;
            exception->bstrSource = SysAllocString(L"Kovalin stand-in controls");
            exception->bstrDescription = SysAllocString(failure.text.c_str());
        }
        return DISP_E_EXCEPTION;
    }
}

namespace {

// Follows by-reference arguments and returns an own copy, which the caller must clear.
VARIANT Plain(const VARIANT *argument)
{
    VARIANT plain;
    VariantInit(&plain);
    if (!argument || FAILED(VariantCopyInd(&plain, const_cast<VARIANT *>(argument))))
        throw Failure { L"An argument is missing" };
    return plain;
}

void Prepare(Invocation &call)
{
    if (call.result)
        VariantClear(call.result);
}

// Puts a value of the type into the caller's result, where there is one.
template <typename Fill> void Return(Invocation &call, VARTYPE type, Fill fill)
{
    // Clearing first frees a value set earlier in the same call. The fill runs only when there is
    // a result, so no string is allocated for a caller that wants none.
    Prepare(call);
    if (!call.result)
        return;
    V_VT(call.result) = type;
    fill(*call.result);
}

// The argument converted to the type, or Failure with the text.
VARIANT Converted(const VARIANT *argument, VARTYPE type, const wchar_t *failure)
{
    VARIANT plain = Plain(argument);
    VARIANT converted;
    VariantInit(&converted);
    // The invariant locale keeps number texts the same on each machine, with a point as decimal
    // sign.
    const HRESULT hr = VariantChangeTypeEx(&converted, &plain, LOCALE_INVARIANT, 0, type);
    VariantClear(&plain);
    if (FAILED(hr))
        throw Failure { failure };
    return converted;
}

} // namespace

const VARIANT *Argument(const Invocation &call, size_t index)
{
    if (index >= call.args.size())
        throw Failure { L"An argument is missing" };
    return call.args[index];
}

std::wstring TextArgument(const VARIANT *argument)
{
    VARIANT plain = Plain(argument);
    // Empty and null are caught here because a null variant does not convert to a string; both
    // read as empty text.
    const bool empty = V_VT(&plain) == VT_EMPTY || V_VT(&plain) == VT_NULL;
    VariantClear(&plain);
    if (empty)
        return std::wstring();
    VARIANT text = Converted(argument, VT_BSTR, L"A value has no text form");
    std::wstring result(V_BSTR(&text) ? V_BSTR(&text) : L"", SysStringLen(V_BSTR(&text)));
    VariantClear(&text);
    return result;
}

long IntegerArgument(const VARIANT *argument)
{
    // The converted number owns no memory, so it needs no clearing. The text "12" gives 12.
    const VARIANT number = Converted(argument, VT_I4, L"A number was expected");
    return V_I4(&number);
}

bool BooleanArgument(const VARIANT *argument)
{
    const VARIANT flag = Converted(argument, VT_BOOL, L"A flag was expected");
    return V_BOOL(&flag) != VARIANT_FALSE;
}

IDispatch *ObjectArgument(const VARIANT *argument)
{
    // The pointer is borrowed, without a new reference, and can be null if the variant holds a
    // null object.
    if (!argument)
        throw Failure { L"An object was expected" };
    if (V_VT(argument) == VT_DISPATCH)
        return V_DISPATCH(argument);
    if (V_VT(argument) == (VT_DISPATCH | VT_BYREF) && V_DISPATCHREF(argument))
        return *V_DISPATCHREF(argument);
    throw Failure { L"An object was expected" };
}

void ReturnText(Invocation &call, const std::wstring &text)
{
    Return(call, VT_BSTR,
        [&](VARIANT &result) { V_BSTR(&result) = SysAllocStringLen(text.data(), UINT(text.size())); });
}

void ReturnInteger(Invocation &call, long number)
{
    Return(call, VT_I4, [&](VARIANT &result) { V_I4(&result) = number; });
}

void ReturnDouble(Invocation &call, double number)
{
    Return(call, VT_R8, [&](VARIANT &result) { V_R8(&result) = number; });
}

void ReturnBoolean(Invocation &call, bool flag)
{
    Return(call, VT_BOOL, [&](VARIANT &result) { V_BOOL(&result) = flag ? VARIANT_TRUE : VARIANT_FALSE; });
}

void ReturnEmpty(Invocation &call)
{
    Prepare(call);
}

void ReturnObject(Invocation &call, DispatchObject *adopted)
{
    Prepare(call);
    // With no result to take it, the adopted reference is released here, or the object would leak.
    if (!call.result) {
        adopted->Release();
        return;
    }
    V_VT(call.result) = VT_DISPATCH;
    V_DISPATCH(call.result) = adopted;
}

} // namespace comstandin
