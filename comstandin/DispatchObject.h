// SPDX-License-Identifier: MIT
#pragma once

// A small IDispatch implementation for the stand-in controls: members found
// by name case-insensitively or called by DISPID, arguments handed over in
// the order the member declares them, errors as exception information.

#include <windows.h>
#include <oaidl.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace comstandin {

struct Member
{
    const wchar_t *name;
    DISPID id;
};

// One Invoke, unpacked.
struct Invocation
{
    WORD flags = 0;
    std::vector<VARIANT *> args; // declared order
    VARIANT *value = nullptr; // the value of a property put
    VARIANT *result = nullptr; // may be null

    bool isPut() const { return (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }
};

// Thrown inside a member; Invoke turns it into DISP_E_EXCEPTION.
struct Failure
{
    std::wstring text;
};

class DispatchObject : public IDispatch
{
public:
    DispatchObject(std::vector<Member> members, std::vector<IID> extraInterfaces = {});
    virtual ~DispatchObject();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *names, UINT count, LCID, DISPID *ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS *params, VARIANT *result,
        EXCEPINFO *exception, UINT *argumentError) override;

protected:
    // DISP_E_MEMBERNOTFOUND for members the object does not have.
    virtual HRESULT invoke(DISPID id, Invocation &call) = 0;

private:
    LONG m_references = 1;
    DWORD m_thread; // the one that made it, whose apartment it lives in
    std::vector<Member> m_members;
    std::vector<IID> m_extraInterfaces;
};

// Argument and result helpers; they throw Failure on a wrong kind of value.
std::wstring TextArgument(const VARIANT *argument);
long IntegerArgument(const VARIANT *argument);
bool BooleanArgument(const VARIANT *argument);
IDispatch *ObjectArgument(const VARIANT *argument);
const VARIANT *Argument(const Invocation &call, size_t index);

void ReturnText(Invocation &call, const std::wstring &text);
void ReturnInteger(Invocation &call, long number);
void ReturnDouble(Invocation &call, double number);
void ReturnBoolean(Invocation &call, bool flag);
void ReturnEmpty(Invocation &call);
// Hands the result the one reference the caller made.
void ReturnObject(Invocation &call, DispatchObject *adopted);

// What a test asks of the objects: how many are alive, and how many were
// destroyed on another thread than the one that made them (outside their
// apartment).
LONG LiveObjects();
LONG ForeignReleases();

} // namespace comstandin
