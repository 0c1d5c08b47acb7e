// SPDX-License-Identifier: MIT
#pragma once

#include "store/TableFrame.h"

namespace platform {
class ClientDataSet;
class DataSource;
}

namespace actions {

// A workbench dataset and the source its grid shows it through.
struct BoundSet
{
    platform::ClientDataSet &rows;
    platform::DataSource &source;
};

// The datasets an action reads and fills: the parameter rows of both sides,
// their structure components, the table parameters and the table pages.
struct WorkbenchSets
{
    BoundSet imp;
    BoundSet imps;
    BoundSet exp;
    BoundSet exps;
    BoundSet tab;
    const store::TableFrameList &frames;
};

} // namespace actions
