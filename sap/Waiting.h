// SPDX-License-Identifier: MIT
#pragma once

// Waiting for a system's answer on the UI thread. A transport waits on its
// socket in short slices and asks the installed waiter between them whether
// to go on; the workbench's waiter keeps the window painted, shows a progress
// window with Cancel after about a second and lets input reach nothing else.
// Plain C++, like the component layer, so that every transport can use it.

#include <chrono>
#include <memory>

#include "sap/TransportInterface.h"

namespace sap {

// Thrown by a transport when the user cancelled the request it was waiting for.
class CallCancelled : public SapError
{
public:
    CallCancelled()
        : SapError("cancelled")
    { }
};

// The failure text of a cancelled call, for Function::lastFailure().
Text CancelledText();

class Waiter
{
public:
    virtual ~Waiter() = default;
    // A request waits: what names what is called (the function module and the
    // host), elapsed counts from the request's start. Called before the
    // request is sent (elapsed 0) and then about every WaitSlice. False
    // when the user cancelled: the transport ends the transfer at once.
    virtual bool stillWaiting(const Text &what, std::chrono::milliseconds elapsed) = 0;
    // The request has ended, however.
    virtual void done() = 0;
};

// The longest a transport waits on its socket before asking the waiter again.
inline constexpr std::chrono::milliseconds WaitSlice { 40 };

// The installed waiter, or nullptr (transports then simply wait).
Waiter *CurrentWaiter();
// Installs a waiter (nullptr: none). Returns the previous one.
std::unique_ptr<Waiter> SetWaiter(std::unique_ptr<Waiter> waiter);

// Brackets the wait of one request: asks the current waiter, tells it the end.
class WaitScope final
{
public:
    explicit WaitScope(Text what);
    ~WaitScope();
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;

    // False once the user cancelled (and from then on). Asks the waiter on
    // the first call and then at most once a WaitSlice, so that an answer
    // streaming in quickly is not slowed down.
    bool stillWaiting();
    bool cancelled() const { return m_cancelled; }

private:
    Text m_what;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_asked;
    Waiter *m_waiter;
    bool m_first = true;
    bool m_cancelled = false;
};

} // namespace sap
