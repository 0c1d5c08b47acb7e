// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QHash>
#include <QString>

#include "store/TableFrame.h"

namespace actions {

// What the last description found that later actions go by.
struct Description
{
    // The function exists but is not remote-enabled: it is not executed.
    bool notRemote = false;
    // Which way each page's rows travel, by the page's name (table
    // parameters, which travel both ways, are not listed).
    QHash<QString, store::TableDirection> tableDirections;
    // Components that hold a table or a structure of their own (ABAP type
    // letter), by side and name: "I:PARAM-COMP", "E:PARAM-COMP".
    QHash<QString, QChar> deepComponents;
};

} // namespace actions
