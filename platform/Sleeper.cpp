// SPDX-License-Identifier: MIT
#include "Sleeper.h"

#include <QThread>

namespace platform {
namespace {

// Sleep calls the function held in this one static, which SetSleeper swaps; while it is empty, the
// thread really sleeps.
SleeperFunction &installedSleeper()
{
    static SleeperFunction sleeper;
    return sleeper;
}

} // namespace

void Sleep(int milliseconds)
{
    // Only the real sleep clamps: -1 becomes 0, since cast to unsigned it would be a huge wait.
    if (const auto &sleeper = installedSleeper())
        sleeper(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(qMax(0, milliseconds)));
}

SleeperFunction SetSleeper(SleeperFunction sleeper)
{
    return std::exchange(installedSleeper(), std::move(sleeper));
}

} // namespace platform
