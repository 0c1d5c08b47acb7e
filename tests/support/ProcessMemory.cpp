// SPDX-License-Identifier: MIT
#include "ProcessMemory.h"

#include <QFile>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ProcessMemory {

namespace {

// Takes this process's memory figures from /proc/self/status, where a line "VmRSS: 1234 kB" yields
// 1234 and an unreadable file or absent key -1; PeakGrowth measures against them.
long statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const auto &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

long residentKiB()
{
    return statusKiB("VmRSS:");
}

long peakKiB()
{
    return statusKiB("VmHWM:");
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

PeakGrowth::PeakGrowth()
{
    // Freed memory goes back before the baseline is read, or a later peak could hide in reused
    // blocks.
    releaseFreedMemory();
    m_before = residentKiB();
    resetPeak();
}

long PeakGrowth::kib() const
{
    return peakKiB() - m_before;
}

} // namespace ProcessMemory
