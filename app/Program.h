// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <chrono>
#include <memory>

class TFormMain;

namespace app {

// The program's start: the workbench is created (its creation reads the default
// profile into the caption) and shown. Each dialog is created, once, the first
// time its button shows it. The returned window owns the dialogs; the program
// runs until it closes.
std::unique_ptr<TFormMain> StartWorkbench(const QString &folder = {});

// How long the program, its window closed, waits for steps of SAP's library
// that a Cancel left running (a library without RfcCancel, a system that
// does not answer) to come back, so that their connections close as usual.
inline constexpr std::chrono::milliseconds QuitGrace { 3000 };

// The program's end, after its window and application are gone: returns the
// exit code for main once every abandoned step has come back; when one still
// runs after QuitGrace, ends the process at once with that code, before the
// destructors of static objects (the library's among them) pull away what
// the step is using. Everything the user keeps is written by then: the
// settings as the window closes, the database at each change.
int EndProgram(int exitCode);

} // namespace app
