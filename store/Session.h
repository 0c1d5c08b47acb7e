// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <typeinfo>

#include "platform/Sleeper.h"

namespace store {

class NoticeSink;
class Workbench;

// The state of one run of the workbench, in one object: the workbench window
// (through which the database, the current profile and the query component
// are reached), the notice seam, the sleeper, and the part the SAP layer
// keeps (its component factory, the waiter, the logon state of the current
// action and what the transports keep).
// The program's start makes it; CurrentSession() is the one program-wide
// reference to it. A test makes a fresh one with FreshSession.
class Session final
{
public:
    // A part a higher layer keeps in the session, made by that layer on first use.
    class Part
    {
    public:
        virtual ~Part() = default;
    };

    // notices: the sink used when none is installed (SetNoticeSink); without
    // one, notices go to the console and every question is answered "no".
    explicit Session(std::unique_ptr<NoticeSink> notices = nullptr);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    Workbench *workbench() const { return m_workbench; }
    void setWorkbench(Workbench *workbench) { m_workbench = workbench; }

    // The installed sink, else the session's own.
    NoticeSink &notices();
    // Installs a sink (nullptr: the session's own again). Returns the previous
    // one, nullptr when the session's own was in use.
    std::unique_ptr<NoticeSink> setNoticeSink(std::unique_ptr<NoticeSink> sink);

    // Waits as platform::Sleep does, or tells the installed sleeper instead.
    void sleep(int milliseconds) const;
    // Installs a sleeper (empty: the real wait again). Returns the previous one.
    platform::SleeperFunction setSleeper(platform::SleeperFunction sleeper);

    // The part of type P (one per session), made on first use.
    template <typename P> P &part()
    {
        if (!m_part)
            m_part = std::make_unique<P>();
        if (typeid(*m_part) != typeid(P))
            throw std::bad_cast();
        return static_cast<P &>(*m_part);
    }

    // Ends the parts (the SAP layer's logon first).
    void dropParts();

private:
    Workbench *m_workbench = nullptr;
    std::unique_ptr<NoticeSink> m_ownNotices;
    std::unique_ptr<NoticeSink> m_installedNotices;
    platform::SleeperFunction m_sleeper;
    // Destroyed first: the logon it may hold ends while the rest still stands.
    std::unique_ptr<Part> m_part;
};

// The session in use. When no start has made one (a tool, a test program),
// the first use makes it.
Session &CurrentSession();
// Puts a session in use; returns the one that was (nullptr when none was made).
std::unique_ptr<Session> ReplaceSession(std::unique_ptr<Session> session);

// Waits through the current session (see Session::sleep).
void Sleep(int milliseconds);

// A fresh session for its lifetime, the previous one back after it.
class FreshSession final
{
public:
    FreshSession(); // notices to the console (see Session)
    explicit FreshSession(std::unique_ptr<NoticeSink> notices);
    ~FreshSession();
    FreshSession(const FreshSession &) = delete;
    FreshSession &operator=(const FreshSession &) = delete;

    Session &session() { return CurrentSession(); }

private:
    std::unique_ptr<Session> m_previous;
};

} // namespace store
