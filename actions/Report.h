// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

namespace actions {

// What an action has to tell when it ends: one log entry, then the notices.
struct Report
{
    QStringList lines; // the log entry's lines; none: nothing is logged
    QStringList notices; // boxes to show, in order, after the entry
};

} // namespace actions
