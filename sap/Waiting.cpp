// SPDX-License-Identifier: MIT
#include "Waiting.h"

#include <QCoreApplication>

#include "TextConversion.h"

namespace sap {

namespace {

std::unique_ptr<Waiter> &InstalledWaiter()
{
    static std::unique_ptr<Waiter> waiter;
    return waiter;
}

} // namespace

Text CancelledText()
{
    return ToSap(QCoreApplication::translate("sap", "已取消"));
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
    if (m_waiter)
        m_waiter->done();
}

bool WaitScope::stillWaiting()
{
    if (m_cancelled || !m_waiter)
        return !m_cancelled;
    const auto now = std::chrono::steady_clock::now();
    if (!m_first && now - m_asked < WaitSlice / 2)
        return true;
    m_first = false;
    m_asked = now;
    m_cancelled = !m_waiter->stillWaiting(
        m_what, std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start));
    return !m_cancelled;
}

} // namespace sap
