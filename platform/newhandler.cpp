/*
 * Replaces the global operator new and delete with versions built on malloc, posix_memalign and
 * free. The throwing forms share one loop in Allocate: try, and on failure record the size and run
 * the installed handler through CallNewHandler, then try again. The nothrow forms run the same
 * loop and turn whatever it throws into null. The size reaches the handler through a thread-local
 * value that FailedAllocationSize reads.
 */
#include "platform/newhandler.h"

#include <cstdlib>
#include <new>

namespace quillomard::platform
{

namespace
{

// One per thread, so failures on two threads at once don't overwrite each other's size. It is not
// reset when a retry succeeds.
thread_local std::size_t t_failedSize = 0;

// The handler's turn after a failed attempt: false when there is none.
bool CallNewHandler(std::size_t size)
{
    // Read afresh on each failure, since a handler may install another one or remove itself before
    // it returns.
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr)
        return false;
    // The size as requested: a failed request for 0 bytes records 0, although 1 byte was tried.
    t_failedSize = size;
    handler();
    return true;
}

void* TryAllocate(std::size_t size)
{
    // malloc(0) may return null, which the loop would take for a failure and answer by calling the
    // handler.
    return std::malloc(size == 0 ? 1 : size);
}

void* TryAllocate(std::size_t size, std::align_val_t alignment)
{
    // posix_memalign wants a multiple of the pointer size; smaller alignments
    // are met by that anyway.
    std::size_t align = static_cast<std::size_t>(alignment);
    // With 8-byte pointers, an alignment of 4 becomes 8, while 64 stays 64.
    if (align < sizeof(void*))
        align = sizeof(void*);
    void* block = nullptr;
    // Failure is reported by the return value, so block is used only when that is 0.
    return ::posix_memalign(&block, align, size == 0 ? 1 : size) == 0 ? block : nullptr;
}

// The pack is empty or holds one align_val_t, which selects the TryAllocate overload.
template <typename... Alignment>
void* Allocate(std::size_t size, Alignment... alignment)
{
    // Ends with a block, with bad_alloc when no handler is installed, or with whatever the handler
    // throws. A handler that returns is taken to have made another attempt worthwhile.
    for (;;)
    {
        if (void* block = TryAllocate(size, alignment...))
            return block;
        if (!CallNewHandler(size))
            throw std::bad_alloc();
    }
}

// A handler may throw anything (the library's throws NoMemoryException), and
// nothing may leave a nothrow form.
template <typename... Alignment>
void* AllocateNoThrow(std::size_t size, Alignment... alignment) noexcept
{
    try
    {
        return Allocate(size, alignment...);
    }
    catch (...)
    {
        return nullptr;
    }
}

} // namespace

std::size_t FailedAllocationSize()
{
    return t_failedSize;
}

} // namespace quillomard::platform

using quillomard::platform::Allocate;
using quillomard::platform::AllocateNoThrow;

void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return Allocate(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return Allocate(size, alignment);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateNoThrow(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateNoThrow(size);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateNoThrow(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateNoThrow(size, alignment);
}

// Every form above hands out malloc blocks, so every deallocation form frees.
void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

// The size and alignment passed to the forms below are ignored: free needs the pointer alone, and
// does nothing for null.
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}

// The language calls the nothrow forms of delete when a constructor throws inside a new-expression
// that used std::nothrow.
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(block);
}
