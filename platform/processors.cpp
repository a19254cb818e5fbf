/*
 * Counts the processors in the calling thread's affinity mask, retrying with a larger set while
 * the kernel answers EINVAL, and falls back to the hardware count.
 */
#include "platform/processors.h"

#include <sched.h>

#include <cerrno>
#include <thread>

namespace quillomard::platform
{

unsigned int UsableProcessorCount()
{
    // The mask's size is the kernel's to say: grow the set until it fits.
    for (int processors = 1024; processors <= (1 << 20); processors *= 2)
    {
        cpu_set_t* set = CPU_ALLOC(processors);
        if (!set)
            break;
        const std::size_t size = CPU_ALLOC_SIZE(processors);
        CPU_ZERO_S(size, set);
        const int result = sched_getaffinity(0, size, set);
        const int count = result == 0 ? CPU_COUNT_S(size, set) : 0;
        // errno is read before CPU_FREE, which could change it. A failure other than EINVAL ends
        // the loop, since a larger set would not help.
        const bool tooSmall = result != 0 && errno == EINVAL;
        CPU_FREE(set);
        if (count > 0)
            return static_cast<unsigned int>(count);
        if (!tooSmall)
            break;
    }
    const unsigned int machine = std::thread::hardware_concurrency();
    return machine ? machine : 1;
}

} // namespace quillomard::platform
