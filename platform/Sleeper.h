// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace platform {

// Holds the calling (UI) thread for the given milliseconds. The windows keep
// painting; input events are held back until the wait is over. The workbench
// waits through its session (store::Sleep), where a test puts a sleeper that
// records the request instead of sleeping.
void Sleep(int milliseconds);

// What stands in for Sleep: told how long the wait would have been.
using SleeperFunction = std::function<void(int milliseconds)>;

} // namespace platform
