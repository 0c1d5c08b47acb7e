// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdint>

class QStatusBar;

namespace app {

// Measures one describe or execute: from construction to destruction, the
// time taken and the requests the component factory sent on the way, shown
// in the status bar when the action ends (also when an error ends it).
class ActionMeter final
{
public:
    ActionMeter(QStatusBar &bar, QString action);
    ~ActionMeter();
    ActionMeter(const ActionMeter &) = delete;
    ActionMeter &operator=(const ActionMeter &) = delete;

    // "<action>: 用时 <ms> ms, 请求 <n> 次"
    static QString text(const QString &action, qint64 milliseconds, std::uint64_t requests);

private:
    QStatusBar &m_bar;
    QString m_action;
    QElapsedTimer m_timer;
    std::uint64_t m_requestsBefore = 0;
};

} // namespace app
