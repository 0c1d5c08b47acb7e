// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

class QPlainTextEdit;

namespace actions {
struct Report;
}

namespace app {

// An action's report in the window: its lines as one entry of the log pane,
// then each notice in a box of its own.
void ShowReport(QPlainTextEdit &log, const actions::Report &report);
// Each notice in a box of its own, in order.
void ShowNotices(const QStringList &notices);

} // namespace app
