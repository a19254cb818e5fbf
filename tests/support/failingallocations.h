// Fails a chosen heap allocation of the program: this header replaces the
// throwing allocation functions (single and array) with ones that throw
// std::bad_alloc for the allocation a test picks and hand every other request
// to the definition they replace (the library's, or the sanitizer's, whose
// deallocation functions stay in force). Include it in exactly one source of a
// test program.
//
//     for (long n = 0;; ++n)
//     {
//         failing_allocations::FailSentry fail(n); // the n-th from now fails
//         ...
//         if (!fail.Failed())
//             break;
//     }
#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <new>

namespace failing_allocations
{

// Allocations before the failing one; negative: none fails.
inline long g_failAfter = -1;
inline bool g_failed = false;

// The allocation after the next n fails, until the sentry dies.
class FailSentry
{
public:
    explicit FailSentry(long n)
    {
        g_failed = false;
        g_failAfter = n;
    }
    ~FailSentry() { g_failAfter = -1; }
    FailSentry(const FailSentry&) = delete;
    FailSentry& operator=(const FailSentry&) = delete;

    // Whether the chosen allocation came, and failed.
    bool Failed() const { return g_failed; }
};

using Allocation = void* (*)(std::size_t);

// The definition after this program's of the named allocation function.
inline Allocation Replaced(const char* name)
{
    // dlsym takes memory from malloc, never from these functions.
    const Allocation next = reinterpret_cast<Allocation>(::dlsym(RTLD_NEXT, name));
    if (next == nullptr)
        std::abort();
    return next;
}

inline void* Allocate(std::size_t size, Allocation next)
{
    if (g_failAfter >= 0 && g_failAfter-- == 0)
    {
        g_failed = true;
        throw std::bad_alloc();
    }
    return next(size);
}

} // namespace failing_allocations

void* operator new(std::size_t size)
{
    static const failing_allocations::Allocation next = failing_allocations::Replaced("_Znwm");
    return failing_allocations::Allocate(size, next);
}

void* operator new[](std::size_t size)
{
    static const failing_allocations::Allocation next = failing_allocations::Replaced("_Znam");
    return failing_allocations::Allocate(size, next);
}
