// The performance counter (the monotonic clock in nanoseconds, so its
// frequency is 1e9) and the calling thread's processor times.
#pragma once

#include <cstdint>

namespace quillomard::platform
{

bool QueryPerformanceFrequency(std::int64_t& frequency);
bool QueryPerformanceCounter(std::int64_t& count);

// The calling thread's processor time in system and in user mode, in units
// of 100 ns.
bool GetThreadTimes(std::uint64_t& kernelTime, std::uint64_t& userTime);

} // namespace quillomard::platform
