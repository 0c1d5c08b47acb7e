// SPDX-License-Identifier: MIT
#pragma once

// This process's memory as the system counts it (Linux; -1 elsewhere), for
// benchmarks and tests that bound what an operation may cost.
namespace ProcessMemory {

// False under AddressSanitizer: it keeps freed blocks in quarantine (256 MB by
// default), so the resident size no longer shows what is live.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool Measurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool Measurable = false;
#else
inline constexpr bool Measurable = true;
#endif
#else
inline constexpr bool Measurable = true;
#endif

long residentKiB(); // VmRSS
long peakKiB(); // VmHWM, since the last resetPeak()
// Lets the next peakKiB() start from the current resident size.
void resetPeak();
// Hands what the allocator kept of freed memory back to the system, so that
// the resident size counts only live data and a later peak is not hidden by
// reused free blocks.
void releaseFreedMemory();

// Resets the peak after releasing freed memory, then reports how far the
// process grew above its resident size at that moment.
class PeakGrowth
{
public:
    PeakGrowth();
    long kib() const;

private:
    long m_before = 0;
};

} // namespace ProcessMemory
