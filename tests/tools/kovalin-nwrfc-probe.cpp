// SPDX-License-Identifier: MIT
// Looks for SAP's NetWeaver RFC library as the workbench does and prints the
// outcome: "loaded <file>" or "none", then the report line. The library rule
// is tested through it because the loader reads LD_LIBRARY_PATH and the
// current folder of a process when it starts.
#include <cstdio>

#include "sap/nwrfc/NwRfcLibrary.h"

int main()
{
    const sap::nwrfc::LoadOutcome outcome = sap::nwrfc::Loaded();
    if (outcome.library)
        std::printf("loaded %s\n", outcome.library->path().string().c_str());
    else
        std::printf("none\n");
    std::printf("%s\n", outcome.report.c_str());
    return 0;
}
