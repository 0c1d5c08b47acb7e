// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// A crash of this process leaves no image of its memory behind, where the
// password of the logged-on profile lives: on Linux no core file and no
// ptrace attach by another process of the user (prctl PR_SET_DUMPABLE 0,
// RLIMIT_CORE 0); on Windows no Windows Error Reporting dump and no crash
// dialog (the program excluded from WER, SetErrorMode). Called once at start.
void KeepMemoryOutOfCrashDumps();

// Whether a crash now would write a core file (Linux; false elsewhere).
bool CoreDumpsAllowed();

} // namespace platform
