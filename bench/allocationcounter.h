// Counts the program's heap allocations: this header replaces the allocation
// functions with ones that count each block and take it from malloc, as the
// library's own allocation functions hand them out. Include it in exactly one
// source of a benchmark program.
#pragma once

#include <cstdlib>
#include <new>

namespace allocation_counter
{

inline long g_allocations = 0;

inline void* CountedAllocation(std::size_t size)
{
    ++g_allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

} // namespace allocation_counter

void* operator new(std::size_t size)
{
    return allocation_counter::CountedAllocation(size);
}

void* operator new[](std::size_t size)
{
    return allocation_counter::CountedAllocation(size);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
