// SPDX-License-Identifier: MIT
#include "ComApartment.h"

#include <objbase.h>

namespace sap::com {

void Apartment::Completion::finish()
{
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    ended.notify_all();
}

bool Apartment::Completion::waitFor(std::chrono::milliseconds time)
{
    std::unique_lock lock(mutex);
    return ended.wait_for(lock, time, [this] { return done; });
}

Apartment::Apartment()
    : m_wake(CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
    if (!m_wake)
        throw SapError("The SAP GUI controls' thread cannot be made (no event)");
    m_thread = std::thread([this] { loop(); });
}

Apartment::~Apartment()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    SetEvent(m_wake);
    if (m_thread.joinable())
        m_thread.join();
    CloseHandle(m_wake);
}

void Apartment::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    SetEvent(m_wake);
}

void Apartment::loop()
{
    const bool joined = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(m_mutex);
            if (!m_tasks.empty()) {
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            } else if (m_stopping) {
                break;
            }
        }
        if (task) {
            task();
            continue;
        }
        // An apartment serves its window messages while it waits (calls from
        // an out-of-process server come in that way).
        MsgWaitForMultipleObjects(1, &m_wake, FALSE, INFINITE, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (joined)
        CoUninitialize();
}

std::unique_ptr<WaitScope> Apartment::beginWait(const Text &remote)
{
    if (remote.empty())
        return nullptr;
    auto scope = std::make_unique<WaitScope>(remote);
    if (!scope->stillWaiting())
        throw CallCancelled(); // before anything was sent
    return scope;
}

void Apartment::wait(Completion &completion, std::unique_ptr<WaitScope> scope)
{
    if (!scope) {
        if (completion.waitFor(WaitSlice))
            return;
        // Held up behind a call that was cancelled and still runs.
        scope = std::make_unique<WaitScope>(Text(u"SAP GUI controls"));
    }
    while (!completion.waitFor(WaitSlice)) {
        if (!scope->stillWaiting())
            throw CallCancelled();
    }
}

} // namespace sap::com
