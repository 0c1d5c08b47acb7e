// SPDX-License-Identifier: MIT
#include "ComRegistration.h"

#include <string>

namespace sap::com {

namespace {

bool KeyExists(const std::wstring &subkey, REGSAM view)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, subkey.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

} // namespace

ControlsRegistration ClassRegistration(const wchar_t *classKey)
{
    const std::wstring base = classKey;
    // This program's own view: 64-bit classes for a 64-bit program.
    if (KeyExists(base + L"\\InprocServer32", 0) || KeyExists(base + L"\\LocalServer32", 0))
        return ControlsRegistration::Registered;
#if defined(_WIN64)
    // Written by a 32-bit installer: the registry's 32-bit view.
    if (KeyExists(base + L"\\LocalServer32", KEY_WOW64_32KEY))
        return ControlsRegistration::Registered;
    if (KeyExists(base + L"\\InprocServer32", KEY_WOW64_32KEY))
        return ControlsRegistration::Only32Bit;
#endif
    return ControlsRegistration::None;
}

Dispatch CreateControl(const CLSID &clsid, const wchar_t *classKey, const char *what)
{
    try {
        return Dispatch::create(clsid, what);
    } catch (const SapError &error) {
        if (ClassRegistration(classKey) == ControlsRegistration::Only32Bit)
            throw ControlsNeed32Bit(std::string(error.what())
                + " (SAP GUI's controls are registered as 32-bit in-process servers only, which a 64-bit "
                  "program cannot load; the 32-bit build of Kovalin can)");
        throw;
    }
}

} // namespace sap::com
