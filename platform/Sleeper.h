// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace platform {

// Holds the calling (UI) thread for the given milliseconds. The windows keep
// painting; input events are held back until the wait is over. Tests install
// a sleeper that records the request instead of sleeping.
void Sleep(int milliseconds);

using SleeperFunction = std::function<void(int milliseconds)>;
// Installs a sleeper; an empty function restores the real one. Returns the
// previous one.
SleeperFunction SetSleeper(SleeperFunction sleeper);

} // namespace platform
