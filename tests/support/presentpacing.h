// How presents are paced: the typical time between the presents of a run of
// frames. Headless, presents wait for the refreshes only with
// QM_HEADLESS_VSYNC=1 (platform/verticalblank.h; support/scopedenv.h sets it).
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace quillomard::testing_support
{

// The median time between the end of one present and the end of the next,
// in seconds, over frames presents: a busy machine that delays a few frames
// does not move it, where a mean would follow every delay.
inline double MedianPresentInterval(const std::function<void()>& present, unsigned int frames)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> intervals;
    present();
    Clock::time_point last = Clock::now();
    for (unsigned int i = 0; i < frames; ++i)
    {
        present();
        const Clock::time_point now = Clock::now();
        intervals.push_back(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    std::nth_element(intervals.begin(), intervals.begin() + intervals.size() / 2, intervals.end());
    return intervals[intervals.size() / 2];
}

} // namespace quillomard::testing_support
