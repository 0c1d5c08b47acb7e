// SPDX-License-Identifier: MIT
#pragma once

class QPlainTextEdit;

namespace actions {
struct Report;
}

namespace app {

// An action's report in the window: its lines as one entry of the log pane,
// then each notice in a box of its own.
void ShowReport(QPlainTextEdit &log, const actions::Report &report);

} // namespace app
