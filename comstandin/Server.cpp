// SPDX-License-Identifier: MIT
// The in-process server's entry points: class objects for the two controls
// and their registration (in the machine's classes: the Wine prefix the
// tests make is thrown away after the run).
#include <olectl.h>

#include <string>

#include "Controls.h"

namespace {

// {B24944D6-1501-11CF-8981-0000E8A49FA0}
constexpr CLSID LogonControlClass
    = { 0xB24944D6, 0x1501, 0x11CF, { 0x89, 0x81, 0x00, 0x00, 0xE8, 0xA4, 0x9F, 0xA0 } };
// {5B076C03-2F26-11CF-9AE5-0800096E19F4}
constexpr CLSID FunctionsControlClass
    = { 0x5B076C03, 0x2F26, 0x11CF, { 0x9A, 0xE5, 0x08, 0x00, 0x09, 0x6E, 0x19, 0xF4 } };

// The strings one control is registered under. classId must spell the same id as the CLSID
// constant above, since COM finds the library by the text and then asks DllGetClassObject for the
// binary id.
struct Registration
{
    const wchar_t *classId;
    const wchar_t *progId;
    const wchar_t *name;
};
constexpr Registration Registrations[] = {
    { L"{B24944D6-1501-11CF-8981-0000E8A49FA0}", L"SAP.LogonControl.1",
        L"Kovalin stand-in SAP Logon control" },
    { L"{5B076C03-2F26-11CF-9AE5-0800096E19F4}", L"SAP.Functions",
        L"Kovalin stand-in SAP Functions control" },
};

// Set when the library is loaded; DllRegisterServer needs it to find this library's own path and
// not that of the host program.
HMODULE Module = nullptr;
LONG Objects = 0;

// A factory for one control, which one being decided by the function it is given. It has its own
// reference count, starting at one for its creator.
class ClassObject final : public IClassFactory
{
public:
    explicit ClassObject(comstandin::DispatchObject *(*make)())
        : m_make(make)
    { }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override
    {
        if (!object)
            return E_POINTER;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return ULONG(left);
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID riid, void **object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // The controls cannot be made part of an outer object. The result pointer was cleared
        // before this, so the caller sees null on failure.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The new object has one reference and a successful QueryInterface adds the caller's.
        // Releasing the first leaves the caller as sole owner, or deletes the object if the
        // interface was refused.
        comstandin::DispatchObject *instance = m_make();
        InterlockedIncrement(&Objects);
        const HRESULT result = instance->QueryInterface(riid, object);
        instance->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        if (lock)
            InterlockedIncrement(&Objects);
        else
            InterlockedDecrement(&Objects);
        return S_OK;
    }

private:
    LONG m_references = 1;
    comstandin::DispatchObject *(*m_make)();
};

// Opens the key or creates it, so registering again overwrites the values. A null name sets the
// key's default value.
bool SetValue(HKEY root, const std::wstring &key, const wchar_t *name, const std::wstring &value)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr)
        != ERROR_SUCCESS)
        return false;
    // The size is in bytes and includes the closing null: three characters take 8 bytes.
    const LONG result = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
        DWORD((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return result == ERROR_SUCCESS;
}

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        Module = instance;
    return TRUE;
}

HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    comstandin::DispatchObject *(*make)() = nullptr;
    if (IsEqualCLSID(clsid, LogonControlClass))
        make = comstandin::NewLogonControl;
    else if (IsEqualCLSID(clsid, FunctionsControlClass))
        make = comstandin::NewFunctionsControl;
    else
        return CLASS_E_CLASSNOTAVAILABLE;
    // Same pattern as in CreateInstance: after the release the factory lives on only if the caller
    // got a reference.
    auto *factory = new ClassObject(make);
    const HRESULT result = factory->QueryInterface(riid, object);
    factory->Release();
    return result;
}

// For the tests: the stand-in's objects alive, and those destroyed outside
// the thread (apartment) that made them.
LONG WINAPI KovalinStandInLiveObjects()
{
    return comstandin::LiveObjects();
}

LONG WINAPI KovalinStandInForeignReleases()
{
    return comstandin::ForeignReleases();
}

HRESULT WINAPI DllCanUnloadNow()
{
    return S_FALSE; // objects are not counted back down; stay loaded
}

HRESULT WINAPI DllRegisterServer()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(Module, path, MAX_PATH);
    // A length of MAX_PATH means that the path was cut, and a cut path must not be registered.
    if (length == 0 || length >= MAX_PATH)
        return SELFREG_E_CLASS;
    for (const Registration &r : Registrations) {
        const std::wstring key = std::wstring(L"CLSID\\") + r.classId;
        // The chain stops at the first failure, and keys already written stay. The class id points
        // to the ProgID and the ProgID back to the class id, so either can be looked up from the
        // other. Apartment makes COM call an object on the thread of the apartment it was created
        // in.
        const bool ok = SetValue(HKEY_CLASSES_ROOT, key, nullptr, r.name)
            && SetValue(HKEY_CLASSES_ROOT, key + L"\\InprocServer32", nullptr, path)
            && SetValue(HKEY_CLASSES_ROOT, key + L"\\InprocServer32", L"ThreadingModel", L"Apartment")
            && SetValue(HKEY_CLASSES_ROOT, key + L"\\ProgID", nullptr, r.progId)
            && SetValue(HKEY_CLASSES_ROOT, std::wstring(r.progId) + L"\\CLSID", nullptr, r.classId);
        if (!ok)
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

HRESULT WINAPI DllUnregisterServer()
{
    for (const Registration &r : Registrations) {
        // Removes the key with all its subkeys. Results are ignored, so unregistering what is not
        // there still succeeds.
        RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + r.classId).c_str());
        RegDeleteTreeW(HKEY_CLASSES_ROOT, r.progId);
    }
    return S_OK;
}

} // extern "C"
