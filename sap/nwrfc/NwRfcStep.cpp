// SPDX-License-Identifier: MIT
#include "NwRfcStep.h"

namespace sap::nwrfc {

namespace {

// The count, and a signal for whoever waits for it to reach nought. Never
// destroyed: a step may return while the program's static objects go.
struct Abandoned
{
    std::mutex mutex;
    std::condition_variable returned;
    int count = 0;
};

Abandoned &Steps()
{
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): steps outlive sessions
    static auto *steps = new Abandoned;
    return *steps;
}

} // namespace

int StepsStillRunning()
{
    const std::lock_guard lock(Steps().mutex);
    return Steps().count;
}

void StepAbandoned()
{
    const std::lock_guard lock(Steps().mutex);
    ++Steps().count;
}

void AbandonedStepReturned()
{
    const std::lock_guard lock(Steps().mutex);
    if (--Steps().count == 0)
        Steps().returned.notify_all();
}

bool AbandonedStepsReturned(std::chrono::milliseconds bound)
{
    std::unique_lock lock(Steps().mutex);
    return Steps().returned.wait_for(lock, bound, [] { return Steps().count == 0; });
}

} // namespace sap::nwrfc
