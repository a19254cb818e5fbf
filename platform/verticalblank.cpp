/*
 * Paces callers on a computed refresh clock. The first paced call creates one shared RefreshClock;
 * every wait derives the next tick from its origin and sleeps until that absolute time, so delays
 * between waits do not add up to drift.
 */
#include "platform/verticalblank.h"

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/window/window.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace quillomard::platform
{

namespace
{

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
constexpr unsigned int kDefaultRefreshRate = 60;

bool Paced()
{
    if (std::strcmp(GetWindowBackendName(), "headless") != 0)
        return true;
    const char* asked = std::getenv("QM_HEADLESS_VSYNC");
    return asked != nullptr && std::strcmp(asked, "1") == 0;
}

std::int64_t PeriodNanoseconds()
{
    DisplaySettings settings;
    const unsigned int rate = GetDesktopDisplaySettings(settings) && settings.frequency != 0
                                  ? settings.frequency
                                  : kDefaultRefreshRate;
    // Integer division drops the fraction: 60 Hz gives 16666666 ns.
    return kNanosecondsPerSecond / rate;
}

// The performance counter counts nanoseconds.
std::int64_t Now()
{
    std::int64_t now = 0;
    QueryPerformanceCounter(now);
    return now;
}

// The refresh clock: its period and the time of its first tick, both fixed
// once made.
struct RefreshClock
{
    // Members initialise in this order, so the display query is over before origin is taken.
    std::int64_t period = PeriodNanoseconds();
    std::int64_t origin = Now();
};

const RefreshClock& TheClock()
{
    static const RefreshClock clock;
    return clock;
}

} // namespace

void WaitForVerticalBlank()
{
    if (!Paced())
        return;
    const RefreshClock& clock = TheClock();
    const std::int64_t elapsed = Now() - clock.origin;
    // Always a later tick: 20000000 ns after origin at 60 Hz, the quotient is 1 and the wait ends
    // at origin + 33333332.
    const std::int64_t tick = clock.origin + (elapsed / clock.period + 1) * clock.period;
    const timespec until{static_cast<std::time_t>(tick / kNanosecondsPerSecond),
                         static_cast<long>(tick % kNanosecondsPerSecond)};
    // The deadline is absolute, so resuming after a signal does not lengthen the wait.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR)
    {
    }
}

double GetVerticalBlankPeriod()
{
    return Paced() ? static_cast<double>(TheClock().period) / kNanosecondsPerSecond : 0.0;
}

} // namespace quillomard::platform
