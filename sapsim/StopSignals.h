// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace sapsim {

// Ends the event loop (QCoreApplication::quit) when the program is asked to
// stop: SIGTERM or SIGINT on POSIX systems, Ctrl+C, Ctrl+Break or the console
// closing on Windows. One at a time, for the life of the program's loop.
class StopSignals final : public QObject
{
    Q_OBJECT

public:
    StopSignals();
    ~StopSignals() override;
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // False when the handlers could not be installed.
    bool installed() const { return m_installed; }

private:
    bool m_installed = false;
};

} // namespace sapsim
