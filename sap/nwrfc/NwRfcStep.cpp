// SPDX-License-Identifier: MIT
#include "NwRfcStep.h"

#include <atomic>

namespace sap::nwrfc {

namespace {

std::atomic<int> &Abandoned()
{
    static std::atomic<int> count { 0 };
    return count;
}

} // namespace

int StepsStillRunning()
{
    return Abandoned().load();
}

void StepAbandoned()
{
    ++Abandoned();
}

void AbandonedStepReturned()
{
    --Abandoned();
}

} // namespace sap::nwrfc
