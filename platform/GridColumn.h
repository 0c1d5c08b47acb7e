// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform {

// A column of a data-aware grid: which field, its title and width in pixels.
// Apart from the grid so that code describing columns needs no widgets.
struct GridColumn
{
    QString field;
    QString title;
    int width = 64;
};

} // namespace platform
