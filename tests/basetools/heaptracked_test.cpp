#include "basetools/exception.h"
#include "basetools/heaptracked.h"
#include "basetools/memory.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>

namespace quillomard
{
namespace
{

struct FirstBase
{
    virtual ~FirstBase() = default;
    int payload = 1;
};

// HeapTracked is the second base, so its subobject is not at the start.
struct Codec : FirstBase, HeapTracked
{
    int more = 2;
};

struct Holder
{
    Codec member;
};

template <typename T>
concept ArraysCanBeMade = requires
{
    new T[2];
};

static_assert(!ArraysCanBeMade<Codec>, "arrays of heap-tracked objects must not compile");
static_assert(ArraysCanBeMade<FirstBase>);

TEST(HeapTracked, KnowsObjectsMadeByItsOperatorNew)
{
    Codec* const made = new Codec;
    const HeapTracked* const tracked = made;
    ASSERT_NE(static_cast<const void*>(tracked), static_cast<const void*>(made));
    EXPECT_TRUE(tracked->IsOnHeap());
    FirstBase* const first = made;
    delete first; // through the other base: the complete block is forgotten and freed

    Codec onStack;
    EXPECT_FALSE(onStack.IsOnHeap());

    Holder* const holder = new Holder; // made by the global operator new
    EXPECT_FALSE(holder->member.IsOnHeap());
    delete holder;

    alignas(Codec) unsigned char storage[sizeof(Codec)];
    Codec* const placed = new (storage) Codec;
    EXPECT_FALSE(placed->IsOnHeap());
    placed->~Codec();
}

TEST(HeapTracked, DeleteOfAnUnrecordedBlockStillFreesIt)
{
    // The sanitizer variant reports the block as leaked if it is not freed.
    void* volatile block = ::operator new(64);
    HeapTracked::operator delete(block);
    HeapTracked::operator delete(nullptr);
}

TEST(HeapTracked, FailedAllocationThrowsNoMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator never calls the new-handler";
#endif
    const NewThrowsExceptionSentry sentry;
    volatile std::size_t size = std::numeric_limits<std::size_t>::max() - 4095;
    EXPECT_THROW(static_cast<void>(HeapTracked::operator new(size)), NoMemoryException);
}

} // namespace
} // namespace quillomard
