/*
 * Keeps the address of each block handed out by the class's operator new in one mutex-guarded set
 * and drops it in operator delete. IsOnHeap looks the object up there, so its answer rests on the
 * object starting exactly where its block does.
 */
#include "basetools/heaptracked.h"

#include <mutex>
#include <new>
#include <set>

namespace quillomard
{

namespace
{

// Created on first use and never destroyed, so that objects made or deleted by
// other static initialisers and destructors find it.
struct RawAddresses
{
    std::mutex lock;
    std::set<const void*> blocks;
};

RawAddresses& TrackedBlocks()
{
    static RawAddresses* const addresses = new RawAddresses;
    return *addresses;
}

} // namespace

HeapTracked::~HeapTracked() = default;

void* HeapTracked::operator new(std::size_t size)
{
    void* const block = ::operator new(size);
    RawAddresses& addresses = TrackedBlocks();
    try
    {
        const std::lock_guard<std::mutex> guard(addresses.lock);
        addresses.blocks.insert(block);
    }
    catch (...)
    {
        ::operator delete(block);
        throw;
    }
    return block;
}

void HeapTracked::operator delete(void* block) noexcept
{
    if (block == nullptr)
        return;
    RawAddresses& addresses = TrackedBlocks();
    {
        const std::lock_guard<std::mutex> guard(addresses.lock);
        // The entry goes before the memory does: once freed, the address could be handed to
        // another thread and recorded again, and a late erase would drop that new entry.
        addresses.blocks.erase(block);
    }
    ::operator delete(block);
}

bool HeapTracked::IsOnHeap() const
{
    // This base may lie at an offset inside a larger object; the cast gives the start of the most
    // derived one.
    const void* const completeObject = dynamic_cast<const void*>(this);
    RawAddresses& addresses = TrackedBlocks();
    const std::lock_guard<std::mutex> guard(addresses.lock);
    return addresses.blocks.count(completeObject) != 0;
}

} // namespace quillomard
