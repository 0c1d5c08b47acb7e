// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

class TFormMain;

namespace app {

// The program's start: the workbench first (its creation reads the default
// profile into the caption), then the dialogs, hidden, then the workbench is
// shown. The returned window owns the dialogs; the program runs until it closes.
std::unique_ptr<TFormMain> StartWorkbench(const QString &folder = {});

} // namespace app
