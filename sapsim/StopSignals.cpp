// SPDX-License-Identifier: MIT
#include "sapsim/StopSignals.h"

#include <QCoreApplication>
#include <QMetaObject>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#endif

namespace sapsim {

namespace {

#ifdef Q_OS_WIN

// Runs on a thread of its own that the system starts: the quit is queued to
// the application's thread.
BOOL WINAPI onConsoleEvent(DWORD)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    return TRUE;
}

bool installHandlers(QObject *)
{
    return SetConsoleCtrlHandler(onConsoleEvent, TRUE) != 0;
}

void removeHandlers()
{
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
}

#else

// The pipe that turns SIGTERM/SIGINT into an event: the handler writes a byte.
int signalPipe[2] = { -1, -1 };

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

bool installHandlers(QObject *owner)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

void removeHandlers()
{
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

#endif

} // namespace

StopSignals::StopSignals()
    : m_installed(installHandlers(this))
{ }

StopSignals::~StopSignals()
{
    if (m_installed)
        removeHandlers();
}

} // namespace sapsim
