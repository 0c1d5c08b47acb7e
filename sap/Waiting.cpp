// SPDX-License-Identifier: MIT
#include "Waiting.h"

// The Windows pieces build this file without Qt; there the text stays in the
// language it is written in.
#ifdef QT_CORE_LIB
#include <QCoreApplication>

#include "SessionState.h"
#include "TextConversion.h"
#endif

namespace sap {

namespace {

std::unique_ptr<Waiter> &InstalledWaiter()
{
#ifdef QT_CORE_LIB
    return State().waiter;
#else
    // The Qt-less test programs of the COM transport have no session: their
    // one waiter is kept here.
    static std::unique_ptr<Waiter> waiter;
    return waiter;
#endif
}

} // namespace

Text CancelledText()
{
#ifdef QT_CORE_LIB
    return ToSap(QCoreApplication::translate("sap", "已取消"));
#else
    return u"已取消"; // NOTR: the same text, where there is no Qt to translate it
#endif
}

Waiter *CurrentWaiter()
{
    return InstalledWaiter().get();
}

std::unique_ptr<Waiter> SetWaiter(std::unique_ptr<Waiter> waiter)
{
    auto previous = std::move(InstalledWaiter());
    InstalledWaiter() = std::move(waiter);
    return previous;
}

WaitScope::WaitScope(Text what)
    : m_what(std::move(what))
    , m_start(std::chrono::steady_clock::now())
    , m_waiter(CurrentWaiter())
{ }

WaitScope::~WaitScope()
{
    // Told even after a cancel, or when the waiter was never asked.
    if (m_waiter)
        m_waiter->done();
}

bool WaitScope::stillWaiting()
{
    if (m_cancelled || !m_waiter)
        return !m_cancelled;
    const auto now = std::chrono::steady_clock::now();
    // Half a slice is 20 ms: a call 15 ms after the last question returns true unasked, one after
    // 20 ms asks. m_first lets the first call through, as m_asked holds no time yet.
    if (!m_first && now - m_asked < WaitSlice / 2)
        return true;
    m_first = false;
    m_asked = now;
    m_cancelled = !m_waiter->stillWaiting(
        m_what, std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start));
    return !m_cancelled;
}

} // namespace sap
