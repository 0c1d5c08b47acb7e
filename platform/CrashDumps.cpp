// SPDX-License-Identifier: MIT
#include "CrashDumps.h"

#if defined(__linux__)
#include <sys/prctl.h>
#include <sys/resource.h>
#elif defined(_WIN32)
#include <windows.h>

// Windows Error Reporting (wer.dll), declared from its documentation: the
// mingw-w64 werapi.h does not compile on its own.
extern "C" {
HRESULT WINAPI WerAddExcludedApplication(PCWSTR exeName, BOOL allUsers);
HRESULT WINAPI WerSetFlags(DWORD flags);
}
namespace {
constexpr DWORD WerFaultReportingNoUi = 0x20; // WER_FAULT_REPORTING_NO_UI
}
#endif

namespace platform {

void KeepMemoryOutOfCrashDumps()
{
#if defined(__linux__)
    const rlimit none { 0, 0 };
    setrlimit(RLIMIT_CORE, &none);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#elif defined(_WIN32)
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    WerSetFlags(WerFaultReportingNoUi);
    // By the program's file name, for this user; the same call again is harmless.
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        const wchar_t *name = path;
        for (const wchar_t *c = path; *c; ++c) {
            if (*c == L'\\' || *c == L'/')
                name = c + 1;
        }
        WerAddExcludedApplication(name, FALSE);
    }
#endif
}

bool CoreDumpsAllowed()
{
#if defined(__linux__)
    rlimit limit {};
    if (getrlimit(RLIMIT_CORE, &limit) != 0)
        return true;
    return limit.rlim_cur != 0 || prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0;
#else
    return false;
#endif
}

} // namespace platform
