/*
 * Measures the processor time a thread has used by subtracting the readings stored by Start from
 * fresh ones.
 */
#include "basetools/threadtimer.h"

#include "platform/clock.h"

namespace quillomard
{

void ThreadTimer::Start()
{
    platform::GetThreadTimes(m_kernelStart, m_userStart);
}

double ThreadTimer::GetElapsedSeconds(double* kernelSeconds, double* userSeconds) const
{
    std::uint64_t kernelNow = m_kernelStart;
    std::uint64_t userNow = m_userStart;
    platform::GetThreadTimes(kernelNow, userNow);
    // One unit is 100 ns, so a difference of 25,000,000 gives 2.5 seconds.
    const double kernel = static_cast<double>(kernelNow - m_kernelStart) * 1e-7;
    const double user = static_cast<double>(userNow - m_userStart) * 1e-7;
    if (kernelSeconds)
        *kernelSeconds = kernel;
    if (userSeconds)
        *userSeconds = user;
    return kernel + user;
}

} // namespace quillomard
