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

bool ValueExists(const std::wstring &subkey, const wchar_t *name, REGSAM view)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, subkey.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return false;
    const bool found = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

// Whether Windows can serve the class out of process: an EXE server, or an
// AppID (which names a surrogate for an in-process server), in either view.
bool OutOfProcessRegistered(const std::wstring &base)
{
    for (const REGSAM view : { REGSAM(0), REGSAM(KEY_WOW64_32KEY) }) {
        if (KeyExists(base + L"\\LocalServer32", view) || ValueExists(base, L"AppID", view))
            return true;
    }
    return false;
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
        // Out of process only where that is registered: elsewhere the attempt
        // can only fail, and may wait for a server that never comes.
        return Dispatch::create(clsid, what, OutOfProcessRegistered(classKey));
    } catch (const SapError &error) {
        if (ClassRegistration(classKey) == ControlsRegistration::Only32Bit)
            throw ControlsNeed32Bit(std::string(error.what())
                + " (SAP GUI's controls are registered as 32-bit in-process servers only, which a 64-bit "
                  "program cannot load; the 32-bit build of Kovalin can)");
        throw;
    }
}

} // namespace sap::com
