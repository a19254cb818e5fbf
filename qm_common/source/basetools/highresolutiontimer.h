// A stopwatch on the performance counter. Seconds per tick are computed once,
// at construction; each query is one counter read, a subtraction and a
// multiplication.
#pragma once

#include <cstdint>

namespace quillomard
{

class HighResolutionTimer
{
public:
    // Throws SystemResourceException "Hardware does not support
    // high-resolution performance counter." without a counter; then Start.
    HighResolutionTimer();

    void Start();
    double GetElapsedSeconds() const
    {
        return static_cast<double>(GetElapsedCount()) * m_secondsPerTick;
    }
    // The low 32 bits of the ticks since Start.
    unsigned int GetElapsedTicks() const { return static_cast<unsigned int>(GetElapsedCount()); }
    // The ticks since Start, split into high and low 32-bit halves.
    void GetElapsedTicks(unsigned int& high, unsigned int& low) const;
    // The low 32 bits of the counter frequency.
    unsigned int GetTicksPerSecond() const { return static_cast<unsigned int>(m_ticksPerSecond); }

    // True when the system reports a positive counter frequency. Writes it,
    // and its double value, through the pointers that are not null; on
    // failure it writes 0 and 0.0.
    static bool GetPerformanceCounterInfo(std::int64_t* frequency, double* frequencyAsDouble);

private:
    std::int64_t GetElapsedCount() const;

    std::int64_t m_startCount = 0;
    std::int64_t m_ticksPerSecond = 0;
    double m_secondsPerTick = 0.0;
};

} // namespace quillomard
