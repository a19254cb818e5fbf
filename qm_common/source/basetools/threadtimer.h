// A stopwatch on the calling thread's processor times (system and user mode).
// Start and GetElapsedSeconds belong on the same thread.
#pragma once

#include <cstdint>

namespace quillomard
{

class ThreadTimer
{
public:
    ThreadTimer() { Start(); }

    void Start();
    // Writes the system-mode and user-mode seconds since Start through the
    // pointers that are not null and returns their sum.
    double GetElapsedSeconds(double* kernelSeconds, double* userSeconds) const;

private:
    std::uint64_t m_kernelStart = 0; // units of 100 ns
    std::uint64_t m_userStart = 0;
};

} // namespace quillomard
