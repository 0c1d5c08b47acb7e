// SPDX-License-Identifier: MIT
#include "ComFactory.h"

#include "ComComponents.h"
#include "ComControls.h"

#include <objbase.h>

namespace sap::com {

namespace {

// Enters a single-threaded apartment and leaves it again, unless the thread
// was in one of another kind already (then that one serves).
class Apartment
{
public:
    // Success includes S_FALSE, returned when the thread is already in such an apartment; that too
    // must be balanced by CoUninitialize. If the thread has another kind, the call fails and
    // nothing may be undone.
    Apartment()
        : m_joined(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
    { }
    ~Apartment()
    {
        if (m_joined)
            CoUninitialize();
    }
    // A copy would leave the apartment a second time.
    Apartment(const Apartment &) = delete;
    Apartment &operator=(const Apartment &) = delete;

private:
    bool m_joined;
};

class ComFactory final : public ComponentFactory
{
public:
    std::unique_ptr<LogonControl> createLogonControl() override
    {
        return std::make_unique<ComLogonControl>();
    }
    std::unique_ptr<FunctionsControl> createFunctionsControl() override
    {
        return std::make_unique<ComFunctionsControl>();
    }

private:
    // COM stays initialised as long as the factory lives, so the factory must outlive the controls
    // it makes and be destroyed on the thread that created it.
    Apartment m_apartment;
};

bool ClassKeyExists(const wchar_t *subkey)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

} // namespace

// Looks for either kind of server, in process or out, matching what Dispatch::create() accepts. It
// only opens registry keys and creates no control, so it needs no apartment.
bool FunctionsControlRegistered()
{
    const std::wstring base = FunctionsControlClassKey;
    return ClassKeyExists((base + L"\\InprocServer32").c_str())
        || ClassKeyExists((base + L"\\LocalServer32").c_str());
}

std::unique_ptr<ComponentFactory> CreateComFactory()
{
    return std::make_unique<ComFactory>();
}

} // namespace sap::com
