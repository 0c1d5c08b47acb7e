// SPDX-License-Identifier: MIT
// What a start-up benchmark child prints before it ends: its resident memory
// once the window is shown and the event queue is empty.
#pragma once

#include <QFile>

#include <cstdio>

namespace bench {

// "rss_kb <kilobytes>" on standard output, from /proc/self/status (nothing
// where there is none).
inline void printIdleMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    // Read whole: the file claims a size of 0, so atEnd() cannot be trusted.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            std::printf("rss_kb %lld\n", line.mid(6).trimmed().split(' ').value(0).toLongLong());
            std::fflush(stdout);
            return;
        }
    }
}

} // namespace bench
