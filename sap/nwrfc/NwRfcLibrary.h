// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "NwRfcApi.h"

// SAP's NetWeaver RFC library, loaded at run time (dlopen, LoadLibraryExW on
// Windows) and never linked, so the workbench builds, starts and runs where it
// is not installed.
namespace sap::nwrfc {

// The functions the transport cannot do without; a library that lacks one of
// them is refused.
#define KOVALIN_NWRFC_NEEDED(X)                                                                              \
    X(RfcGetVersion)                                                                                         \
    X(RfcOpenConnection)                                                                                     \
    X(RfcCloseConnection)                                                                                    \
    X(RfcGetFunctionDesc)                                                                                    \
    X(RfcGetParameterCount)                                                                                  \
    X(RfcGetParameterDescByIndex)                                                                            \
    X(RfcGetFieldCount)                                                                                      \
    X(RfcGetFieldDescByIndex)                                                                                \
    X(RfcCreateFunction)                                                                                     \
    X(RfcDestroyFunction)                                                                                    \
    X(RfcInvoke)                                                                                             \
    X(RfcGetStructure)                                                                                       \
    X(RfcGetTable)                                                                                           \
    X(RfcGetRowCount)                                                                                        \
    X(RfcMoveTo)                                                                                             \
    X(RfcAppendNewRow)                                                                                       \
    X(RfcSetChars)                                                                                           \
    X(RfcGetChars)                                                                                           \
    X(RfcSetNum)                                                                                             \
    X(RfcGetNum)                                                                                             \
    X(RfcSetDate)                                                                                            \
    X(RfcGetDate)                                                                                            \
    X(RfcSetTime)                                                                                            \
    X(RfcGetTime)                                                                                            \
    X(RfcSetInt)                                                                                             \
    X(RfcGetInt)                                                                                             \
    X(RfcSetFloat)                                                                                           \
    X(RfcGetFloat)                                                                                           \
    X(RfcSetBytes)                                                                                           \
    X(RfcGetBytes)                                                                                           \
    X(RfcSetString)                                                                                          \
    X(RfcGetString)                                                                                          \
    X(RfcGetStringLength)                                                                                    \
    X(RfcSetXString)                                                                                         \
    X(RfcGetXString)

// Used when present.
#define KOVALIN_NWRFC_OPTIONAL(X)                                                                            \
    X(RfcRemoveFunctionDesc)                                                                                 \
    X(RfcCancel)                                                                                             \
    X(RfcSetInt8)                                                                                            \
    X(RfcGetInt8)                                                                                            \
    X(RfcGetInt1)                                                                                            \
    X(RfcGetInt2)

struct Api
{
// NOLINTNEXTLINE(bugprone-macro-parentheses): a name after ::nwrfc:: and as the member declared
#define KOVALIN_NWRFC_POINTER(name) decltype(&::nwrfc::name) name = nullptr;
    KOVALIN_NWRFC_NEEDED(KOVALIN_NWRFC_POINTER)
    KOVALIN_NWRFC_OPTIONAL(KOVALIN_NWRFC_POINTER)
#undef KOVALIN_NWRFC_POINTER
};

// The library's file name on this platform: libsapnwrfc.so, sapnwrfc.dll, libsapnwrfc.dylib.
std::filesystem::path LibraryFileName();

class Library final
{
public:
    ~Library();
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    // Opens the library file by its full path and takes the address of every
    // function. nullptr with *problem set when the path is not a full one, or
    // the file cannot be opened or lacks a needed function.
    static std::unique_ptr<Library> open(const std::filesystem::path &file, std::string *problem);

    const Api &api() const { return m_api; }
    // What the library says of itself: "7500.0.44".
    const std::string &version() const { return m_version; }
    // The file the system's loader mapped.
    const std::filesystem::path &path() const { return m_path; }

private:
    Library() = default;

    void *m_handle = nullptr;
    Api m_api;
    std::string m_version;
    std::filesystem::path m_path;
};

// Where the library is looked for, by full path (see NwRfcSearch.h):
// KOVALIN_NWRFC, SAPNWRFC_HOME/lib, then the folders of LD_LIBRARY_PATH,
// ld.so.conf and the system's library folders (Linux), of PATH (Windows).
std::vector<std::filesystem::path> Candidates();

struct LoadOutcome
{
    std::shared_ptr<const Library> library; // null: RFC is not available
    std::string report; // one line for the About box and the log
};

// Looks through the candidates: the first that exists decides. A file that
// is there but cannot be used is refused, and the search ends with it; so is
// a candidate that is not a full path.
LoadOutcome LoadFrom(const std::vector<std::filesystem::path> &candidates);

// The library of this process, looked for once on first use.
LoadOutcome Loaded();
// Looks again on the next Loaded() (after the environment changed).
void ForgetLoaded();

} // namespace sap::nwrfc
