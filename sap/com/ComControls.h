// SPDX-License-Identifier: MIT
#pragma once

// What the SAP GUI's Logon and Functions controls are known by: their
// classes, the connection's dispatch interface and the DISPIDs of the members
// the workbench uses. Members without a fixed DISPID are called by name.

#include <windows.h>

namespace sap::com {

// {B24944D6-1501-11CF-8981-0000E8A49FA0}
inline constexpr CLSID LogonControlClass
    = { 0xB24944D6, 0x1501, 0x11CF, { 0x89, 0x81, 0x00, 0x00, 0xE8, 0xA4, 0x9F, 0xA0 } };
// {5B076C03-2F26-11CF-9AE5-0800096E19F4}
inline constexpr CLSID FunctionsControlClass
    = { 0x5B076C03, 0x2F26, 0x11CF, { 0x9A, 0xE5, 0x08, 0x00, 0x09, 0x6E, 0x19, 0xF4 } };
// {E2D74A49-184A-11CF-8984-0000E8A49FA0}
inline constexpr IID ConnectionInterface
    = { 0xE2D74A49, 0x184A, 0x11CF, { 0x89, 0x84, 0x00, 0x00, 0xE8, 0xA4, 0x9F, 0xA0 } };

inline constexpr const wchar_t *FunctionsControlClassKey = L"CLSID\\{5B076C03-2F26-11CF-9AE5-0800096E19F4}";
inline constexpr const wchar_t *LogonControlClassKey = L"CLSID\\{B24944D6-1501-11CF-8981-0000E8A49FA0}";

namespace dispid {
// Logon control
inline constexpr DISPID NewConnection = 14;
inline constexpr DISPID Enabled = -514; // DISPID_ENABLED
// Connection, its six properties in the order they are set
inline constexpr DISPID System = 2;
inline constexpr DISPID Client = 1;
inline constexpr DISPID ApplicationServer = 13;
inline constexpr DISPID SystemNumber = 11;
inline constexpr DISPID User = 5;
inline constexpr DISPID Password = 15;
inline constexpr DISPID Logon = 22;
inline constexpr DISPID Logoff = 21;
// Functions control
inline constexpr DISPID Connection = 4;
inline constexpr DISPID Add = 8;
} // namespace dispid

} // namespace sap::com
