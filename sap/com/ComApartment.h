// SPDX-License-Identifier: MIT
#pragma once

// A thread of its own in a single-threaded apartment, where SAP GUI's
// controls live: every operation on them runs there, one after another, and
// the caller waits for it. A remote call (a logon, a function's call) waits
// under the installed waiter from its start, so the window stays alive and
// Cancel ends the wait; the call itself goes on in the apartment and its
// result is dropped. Everything queued before the apartment ends (the
// release of every object) runs before it leaves COM. Windows only.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

#include "sap/TransportInterface.h"
#include "sap/Waiting.h"

namespace sap::com {

class Apartment final
{
public:
    Apartment();
    // Runs what is queued, then leaves COM and ends the thread.
    ~Apartment();
    Apartment(const Apartment &) = delete;
    Apartment &operator=(const Apartment &) = delete;

    // Runs the task in the apartment and hands back its result, or throws
    // what it threw. `remote` names a remote call ("STFC_CONNECTION @ host")
    // for the waiter; other tasks wait under it only when they are held up
    // (behind a call that was cancelled and still runs). Throws CallCancelled
    // when the user cancelled the wait.
    template <typename Task> auto run(Task task, const Text &remote = {}) -> std::invoke_result_t<Task &>;

    // Queues the task without waiting for it (releasing an object).
    void post(std::function<void()> task);

    bool inApartment() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    struct Completion
    {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::exception_ptr error;
        void finish();
        bool waitFor(std::chrono::milliseconds time);
    };
    template <typename Result> struct Pending : Completion
    {
        std::optional<Result> value;
    };

    // The wait of a remote call, begun before it is queued; CallCancelled
    // when the user cancels at once.
    static std::unique_ptr<WaitScope> beginWait(const Text &remote);
    // Waits until the task ended; CallCancelled when the user gave up first.
    static void wait(Completion &completion, std::unique_ptr<WaitScope> scope);
    void loop();

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    void *m_wake = nullptr; // an event: a task was queued
    std::thread m_thread;
};

template <typename Task> auto Apartment::run(Task task, const Text &remote) -> std::invoke_result_t<Task &>
{
    using Result = std::invoke_result_t<Task &>;
    using Slot = std::conditional_t<std::is_void_v<Result>, bool, Result>;
    if (inApartment())
        return task();
    std::unique_ptr<WaitScope> scope = beginWait(remote);
    // Shared with the queued task, which may outlive this wait.
    auto pending = std::make_shared<Pending<Slot>>();
    post([pending, task = std::move(task)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>) {
                task();
            } else {
                pending->value.emplace(task());
            }
        } catch (...) {
            pending->error = std::current_exception();
        }
        pending->finish();
    });
    wait(*pending, std::move(scope));
    if (pending->error)
        std::rethrow_exception(pending->error);
    if constexpr (!std::is_void_v<Result>)
        return std::move(*pending->value);
}

} // namespace sap::com
