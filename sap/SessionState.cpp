// SPDX-License-Identifier: MIT
#include "SessionState.h"

namespace sap {

SessionState::SessionState() = default;

SessionState::~SessionState()
{
    // The connection of a logon still open is released before the control and
    // the factory that made it.
    connection.reset();
    logonControl.reset();
}

SessionState &State()
{
    return store::CurrentSession().part<SessionState>();
}

} // namespace sap
