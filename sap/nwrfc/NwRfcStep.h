// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "NwRfcApi.h"
#include "sap/Waiting.h"

// One blocking step of SAP's library (a logon, a function description, a
// call) while the window stays alive: the step runs on a thread of its own
// and the installed waiter is asked between short waits. Cancel ends the
// user's wait at once, whether the library can end the step or not; a step
// that returns after that is handed to its discard, on its own thread, so
// that its late result is never read as the action's.
namespace sap::nwrfc {

template <typename Result> struct StepOutcome
{
    Result value {};
    ::nwrfc::RFC_ERROR_INFO info {};
};

// Steps abandoned by a Cancel that have not returned yet.
int StepsStillRunning();
void StepAbandoned();
void AbandonedStepReturned();
// Waits until no abandoned step runs, at most bound: true when none does.
bool AbandonedStepsReturned(std::chrono::milliseconds bound);

// How long a step told to end (RfcCancel) has to come back.
inline constexpr std::chrono::milliseconds CancelGrace { 2000 };

template <typename Result> class LibraryStep final
{
public:
    using Step = std::function<Result(::nwrfc::RFC_ERROR_INFO *)>;
    using Discard = std::function<void(const StepOutcome<Result> &)>;

    // step and discard own what they use: after a Cancel they outlive the caller.
    LibraryStep(Step step, Discard discard)
        : m_state(std::make_shared<State>())
        , m_step(std::move(step))
    {
        m_state->discard = std::move(discard);
    }

    // The outcome, or nullopt when the user cancelled (before or during the
    // step). cancel, when given, asks the library to end the step (RfcCancel):
    // the step then has a moment to come back before it is left to itself.
    std::optional<StepOutcome<Result>> run(const Text &what, const std::function<void()> &cancel = {})
    {
        WaitScope wait(what);
        if (!wait.stillWaiting())
            return std::nullopt; // cancelled before: nothing is sent
        if (!CurrentWaiter()) {
            StepOutcome<Result> outcome;
            outcome.value = m_step(&outcome.info);
            return outcome;
        }
        std::thread(&LibraryStep::work, m_state, std::move(m_step)).detach();
        std::unique_lock lock(m_state->mutex);
        while (!m_state->returned.wait_for(lock, WaitSlice, [this] { return m_state->done; })) {
            lock.unlock();
            const bool goOn = wait.stillWaiting();
            if (!goOn && cancel)
                cancel();
            lock.lock();
            if (goOn)
                continue;
            if (cancel)
                m_state->returned.wait_for(lock, CancelGrace, [this] { return m_state->done; });
            if (m_state->done) {
                // Back, but cancelled all the same: its result is not the action's.
                lock.unlock();
                if (m_state->discard)
                    m_state->discard(m_state->outcome);
                return std::nullopt;
            }
            m_state->abandoned = true;
            StepAbandoned();
            return std::nullopt;
        }
        return std::move(m_state->outcome);
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable returned;
        bool done = false;
        bool abandoned = false;
        StepOutcome<Result> outcome;
        Discard discard;
    };

    static void work(const std::shared_ptr<State> &state, const Step &step)
    {
        StepOutcome<Result> outcome;
        outcome.value = step(&outcome.info);
        std::unique_lock lock(state->mutex);
        if (!state->abandoned) {
            state->outcome = outcome;
            state->done = true;
            state->returned.notify_all();
            return;
        }
        lock.unlock();
        if (state->discard)
            state->discard(outcome);
        AbandonedStepReturned();
    }

    std::shared_ptr<State> m_state;
    Step m_step;
};

} // namespace sap::nwrfc
