// SPDX-License-Identifier: MIT
#include "ActionMeter.h"

#include <QCoreApplication>
#include <QStatusBar>

#include "sap/TransportInterface.h"

namespace app {

ActionMeter::ActionMeter(QStatusBar &bar, QString action)
    : m_bar(bar)
    , m_action(std::move(action))
    , m_requestsBefore(sap::Transport().requestCount())
{
    m_timer.start();
}

ActionMeter::~ActionMeter()
{
    // The factory may have been replaced meanwhile (tests do); never count backwards.
    const std::uint64_t now = sap::Transport().requestCount();
    const std::uint64_t requests = now >= m_requestsBefore ? now - m_requestsBefore : now;
    m_bar.showMessage(text(m_action, m_timer.elapsed(), requests));
}

QString ActionMeter::text(const QString &action, qint64 milliseconds, std::uint64_t requests)
{
    return action
        + QCoreApplication::translate("app::ActionMeter", ": 用时 %1 ms, 请求 %2 次")
              .arg(milliseconds)
              .arg(requests);
}

} // namespace app
