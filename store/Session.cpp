// SPDX-License-Identifier: MIT
#include "Session.h"

#include "Notices.h"

namespace store {

namespace {

// The one program-wide reference: the session in use.
std::unique_ptr<Session> &InUse()
{
    static std::unique_ptr<Session> session;
    return session;
}

} // namespace

Session::Session(std::unique_ptr<NoticeSink> notices)
    : m_ownNotices(notices ? std::move(notices) : ConsoleNotices())
{ }

Session::~Session() = default;

NoticeSink &Session::notices()
{
    return m_installedNotices ? *m_installedNotices : *m_ownNotices;
}

std::unique_ptr<NoticeSink> Session::setNoticeSink(std::unique_ptr<NoticeSink> sink)
{
    std::swap(m_installedNotices, sink);
    return sink;
}

void Session::sleep(int milliseconds) const
{
    if (m_sleeper)
        m_sleeper(milliseconds);
    else
        platform::Sleep(milliseconds);
}

platform::SleeperFunction Session::setSleeper(platform::SleeperFunction sleeper)
{
    std::swap(m_sleeper, sleeper);
    return sleeper;
}

void Session::dropParts()
{
    m_part.reset();
}

Session &CurrentSession()
{
    auto &session = InUse();
    if (!session)
        session = std::make_unique<Session>();
    return *session;
}

void Sleep(int milliseconds)
{
    CurrentSession().sleep(milliseconds);
}

std::unique_ptr<Session> ReplaceSession(std::unique_ptr<Session> session)
{
    std::swap(InUse(), session);
    return session;
}

FreshSession::FreshSession()
    : FreshSession(nullptr)
{ }

FreshSession::FreshSession(std::unique_ptr<NoticeSink> notices)
    : m_previous(ReplaceSession(std::make_unique<Session>(std::move(notices))))
{ }

FreshSession::~FreshSession()
{
    // The fresh session's parts go while it is still the one in use, so that
    // whatever they reach on the way out is theirs.
    CurrentSession().dropParts();
    ReplaceSession(std::move(m_previous));
}

} // namespace store
