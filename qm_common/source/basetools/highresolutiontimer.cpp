/*
 * Measures time as the difference between two readings of the performance counter. The constructor
 * fetches the frequency, derives the seconds per tick from it and takes the first reading; Start
 * replaces that reading, and the elapsed queries subtract it from the current count.
 */
#include "basetools/highresolutiontimer.h"

#include "basetools/exception.h"
#include "platform/clock.h"

namespace quillomard
{

HighResolutionTimer::HighResolutionTimer()
{
    double frequency = 0.0;
    if (!GetPerformanceCounterInfo(&m_ticksPerSecond, &frequency))
        QM_THROW(SystemResourceException,
                 "Hardware does not support high-resolution performance counter.");
    // At 10,000,000 ticks per second this is 0.0000001, so 25,000,000 elapsed ticks read as 2.5
    // seconds.
    m_secondsPerTick = frequency != 0.0 ? 1.0 / frequency : 0.0;
    Start();
}

void HighResolutionTimer::Start()
{
    platform::QueryPerformanceCounter(m_startCount);
}

void HighResolutionTimer::GetElapsedTicks(unsigned int& high, unsigned int& low) const
{
    const auto elapsed = static_cast<std::uint64_t>(GetElapsedCount());
    // An elapsed count of 4294967301 (2^32 + 5) gives high 1 and low 5.
    high = static_cast<unsigned int>(elapsed >> 32);
    low = static_cast<unsigned int>(elapsed);
}

bool HighResolutionTimer::GetPerformanceCounterInfo(std::int64_t* frequency,
                                                    double* frequencyAsDouble)
{
    std::int64_t reported = 0;
    const bool supported = platform::QueryPerformanceFrequency(reported) && reported > 0;
    if (!supported)
        reported = 0;
    if (frequency)
        *frequency = reported;
    if (frequencyAsDouble)
        *frequencyAsDouble = static_cast<double>(reported);
    return supported;
}

std::int64_t HighResolutionTimer::GetElapsedCount() const
{
    std::int64_t now = 0;
    platform::QueryPerformanceCounter(now);
    return now - m_startCount;
}

} // namespace quillomard
