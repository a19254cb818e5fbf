/*
 * Reads the kernel's monotonic clock and the thread's resource usage, reporting failure by
 * returning false.
 */
#include "platform/clock.h"

#include <sys/resource.h>
#include <time.h>

namespace quillomard::platform
{

namespace
{

std::uint64_t HundredNanoseconds(const timeval& time)
{
    // A microsecond is ten units: 2 s and 5 us give 20000000 + 50 = 20000050.
    return static_cast<std::uint64_t>(time.tv_sec) * 10000000u +
           static_cast<std::uint64_t>(time.tv_usec) * 10u;
}

} // namespace

bool QueryPerformanceFrequency(std::int64_t& frequency)
{
    timespec resolution;
    // Only tests that the clock exists; the resolution is dropped because the counter is in
    // nanoseconds whatever the clock's step.
    if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0)
    {
        frequency = 0;
        return false;
    }
    frequency = 1000000000;
    return true;
}

bool QueryPerformanceCounter(std::int64_t& count)
{
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
    {
        count = 0;
        return false;
    }
    count = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    return true;
}

bool GetThreadTimes(std::uint64_t& kernelTime, std::uint64_t& userTime)
{
    rusage usage;
    // On failure both outputs keep their old values.
    if (getrusage(RUSAGE_THREAD, &usage) != 0)
        return false;
    kernelTime = HundredNanoseconds(usage.ru_stime);
    userTime = HundredNanoseconds(usage.ru_utime);
    return true;
}

} // namespace quillomard::platform
