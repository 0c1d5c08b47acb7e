// SPDX-License-Identifier: MIT
#pragma once

class QCoreApplication;

namespace app {

// "--help", "--help-all" and "--version" print and end the program before any window or
// display is needed: true when one of them was given (the caller ends with 0).
// Read from argv as it stands, ahead of the application object, so that they
// work on a machine without a display.
bool AnswerInformationOptions(int &argc, char **argv);

// The program's options once the application has taken Qt's own: an unknown
// option is reported on standard error and ends the program with 1.
void ReadCommandLine(const QCoreApplication &application);

} // namespace app
