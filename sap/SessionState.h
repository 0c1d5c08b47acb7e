// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <map>
#include <memory>
#include <typeindex>

#include "Telling.h"
#include "TransportInterface.h"
#include "Waiting.h"
#include "store/Session.h"

namespace sap {

// The logon of the user action in progress (UserAction).
struct ActionLogon
{
    int depth = 0;
    enum class State { None, LoggedOn, Failed } state = State::None;
    QString failure; // why the action's logon failed
    QString lastFailure; // why the last logon failed, in an action or not
    // How the last failure is told: as a failed logon, in its own words (no
    // database file, or an error no action could tell), or not again (the
    // action has told it as an error).
    enum class Telling { AsLogon, OwnWords, AlreadyTold } telling = Telling::AsLogon;
    Tell tellError; // the outermost action's (UserAction)
};

// What the SAP layer keeps in the session: the component factory, the
// waiter, and the one logon with the state of the action in progress.
// Members go in reverse order: the logon ends before its factory goes.
class SessionState final : public store::Session::Part
{
public:
    SessionState();
    ~SessionState() override;

    // What a transport keeps for the session (its metadata cache), one
    // object per type, made on first use and gone with the session.
    template <typename T> T &kept()
    {
        auto &slot = m_kept[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *std::static_pointer_cast<T>(slot);
    }

    std::unique_ptr<ComponentFactory> factory; // made on first use (Transport())
    std::unique_ptr<Waiter> waiter; // none: transports simply wait
    std::unique_ptr<LogonControl> logonControl;
    std::shared_ptr<Connection> connection;
    ActionLogon action;

private:
    // The destructor ends the logon first, so no connection outlives it.
    std::map<std::type_index, std::shared_ptr<void>> m_kept;
};

// The current session's part.
SessionState &State();

} // namespace sap
