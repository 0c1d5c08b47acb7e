// SPDX-License-Identifier: MIT
#include "Sleeper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

namespace platform {
namespace {

// The longest the windows go unpainted while a wait runs.
constexpr qint64 Slice = 20;

} // namespace

void Sleep(int milliseconds)
{
    // In short slices, with the windows painted between them; what the user
    // types or clicks waits until the wait is over.
    QElapsedTimer waited;
    waited.start();
    for (qint64 left = milliseconds; left > 0; left = milliseconds - waited.elapsed()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(
                QEventLoop::ExcludeUserInputEvents, int(qMin<qint64>(left, Slice)));
        QThread::msleep(static_cast<unsigned long>(
            qMin<qint64>(qMax<qint64>(milliseconds - waited.elapsed(), 0), Slice)));
    }
}

} // namespace platform
