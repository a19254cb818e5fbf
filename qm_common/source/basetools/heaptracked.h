// Mix-in base that lets an object tell whether it was made by its class's own
// operator new, so that a registry can refuse to take ownership of (and later
// delete) an object on the stack, a member or one built with placement new.
// Arrays of heap-tracked objects cannot be made.
#pragma once

#include <cstddef>

namespace quillomard
{

class HeapTracked
{
public:
    HeapTracked() = default;
    HeapTracked(const HeapTracked&) = default;
    HeapTracked& operator=(const HeapTracked&) = default;
    virtual ~HeapTracked();

    // Allocates through the global allocation function (so a failure throws
    // what the installed new-handler throws) and records the block.
    static void* operator new(std::size_t size);
    // Forgets the block if it was recorded, and frees it in any case.
    static void operator delete(void* block) noexcept;

    // Placement builds an object that is not on the heap as far as the
    // tracking goes.
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

    static void* operator new[](std::size_t) = delete;
    static void operator delete[](void*) = delete;

    // True when the complete object was made by the operator new above.
    bool IsOnHeap() const;
};

} // namespace quillomard
