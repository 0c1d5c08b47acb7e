// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

class TFormMain;

namespace app {

// The program's start: the workbench is created (its creation reads the default
// profile into the caption) and shown. Each dialog is created, once, the first
// time its button shows it. The returned window owns the dialogs; the program
// runs until it closes.
std::unique_ptr<TFormMain> StartWorkbench(const QString &folder = {});

} // namespace app
