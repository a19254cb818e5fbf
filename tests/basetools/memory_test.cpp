/*
 * Checks how failed allocations are reported and how the buffer classes manage their storage. The
 * sentry tests install and remove the process-wide new-handler, so each one has to leave it null
 * for the tests that follow. The adaptive buffer tests drive the sizing policy through
 * RecordingBuffer, which stores only numbers and logs each allocation, so the policy can be
 * compared with tables of expected sizes. The Buffer tests count living elements to check
 * ownership.
 */
#include "basetools/adaptivebuffer.h"
#include "basetools/exception.h"
#include "basetools/memory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace quillomard
{
namespace
{

// AddressSanitizer brings its own allocation functions, which end the process
// on a failed allocation instead of calling the new-handler.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_WITHOUT_REAL_ALLOCATION_FAILURES()                                                    \
    GTEST_SKIP() << "the sanitizer's allocator never calls the new-handler"
#else
// GTEST_SKIP returns from the function it stands in, so the macro belongs directly in a test body,
// ahead of any allocation. The empty form still takes a trailing semicolon as a statement.
#define SKIP_WITHOUT_REAL_ALLOCATION_FAILURES() static_cast<void>(0)
#endif

// More than any allocator hands out.
volatile std::size_t g_hugeSize = std::numeric_limits<std::size_t>::max() - 4095;
// Storing a pointer in a volatile is an observable effect, which keeps the compiler from removing
// an allocation whose result is otherwise unused.
void* volatile g_sink = nullptr;

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A valid new-handler, since it throws bad_alloc instead of returning. The tests use its address
// to recognise a foreign handler.
void OtherHandler()
{
    throw std::bad_alloc();
}

TEST(NewThrowsExceptionSentry, FailedAllocationsThrowNoMemoryWithTheSize)
{
    SKIP_WITHOUT_REAL_ALLOCATION_FAILURES();
    const NewThrowsExceptionSentry sentry;
    // Read once from the volatile, so the compiler cannot reject the size as a constant, and the
    // message is compared with the very number requested.
    const std::size_t size = g_hugeSize;
    const std::function<void()> allocations[] = {
        [size] { g_sink = ::operator new(size); },
        [size] { g_sink = ::operator new[](size); },
        [size] { g_sink = new char[size]; },
        [size] { g_sink = ::operator new (size, std::align_val_t{64}); },
        [size] { g_sink = ::operator new[](size, std::align_val_t{64}); },
    };
    for (const auto& allocate : allocations)
    {
        try
        {
            allocate();
            // Records the failure without throwing, so the remaining forms are still tried.
            ADD_FAILURE() << "allocation of " << size << " bytes succeeded";
        }
        catch (const NoMemoryException& e)
        {
            // A new-handler is called without arguments, so the size has to reach the message by
            // another way than the handler call. A char array needs no extra bytes, so new
            // char[size] asks for exactly this size as well.
            EXPECT_EQ(e.GetMessage(), "Failed to allocate " + std::to_string(size) + " bytes");
            EXPECT_TRUE(e.ContainsFileLine());
            EXPECT_NE(e.GetFile().find("memory.cpp"), std::string::npos);
        }
    }
}

TEST(NewThrowsExceptionSentry, NothrowFormsReturnNull)
{
    SKIP_WITHOUT_REAL_ALLOCATION_FAILURES();
    for (const bool withSentry : {false, true})
    {
        // The first pass has no handler and the second has the throwing one. The optional keeps
        // the sentry alive to the end of the pass, and the nothrow forms must turn its exception
        // into null.
        std::optional<NewThrowsExceptionSentry> sentry;
        if (withSentry)
            sentry.emplace();
        const std::size_t size = g_hugeSize;
        EXPECT_EQ(::operator new(size, std::nothrow), nullptr);
        EXPECT_EQ(::operator new[](size, std::nothrow), nullptr);
        EXPECT_EQ(::operator new (size, std::align_val_t{64}, std::nothrow), nullptr);
        EXPECT_EQ(new (std::nothrow) char[size], nullptr);
    }
}

TEST(NewThrowsExceptionSentry, WithoutAHandlerAFailedAllocationThrowsBadAlloc)
{
    SKIP_WITHOUT_REAL_ALLOCATION_FAILURES();
    // The handler belongs to the whole process, so this also fails if an earlier test left one
    // installed.
    ASSERT_EQ(std::get_new_handler(), nullptr);
    EXPECT_THROW(g_sink = ::operator new(g_hugeSize), std::bad_alloc);
    {
        // Destroyed at once, so the next failure must again give plain bad_alloc instead of
        // NoMemoryException.
        const NewThrowsExceptionSentry sentry;
    }
    EXPECT_THROW(g_sink = ::operator new(g_hugeSize), std::bad_alloc);
}

TEST(NewThrowsExceptionSentry, ExhaustedMemoryStillEndsInNoMemory)
{
    SKIP_WITHOUT_REAL_ALLOCATION_FAILURES();
    // With the address space used up even the handler's own message cannot
    // be built; the allocation must still end in NoMemoryException, never in
    // a recursion of the handler.
    EXPECT_EXIT(
        {
            const NewThrowsExceptionSentry sentry;
            rlimit limit{};
            long pages = 0;
            if (std::FILE* statm = std::fopen("/proc/self/statm", "r"))
            {
                // The first field of statm is the size of the address space in pages. The limit
                // becomes that size plus 16 MiB: 1000 pages give 4096000 + 16777216 = 20873216
                // bytes. An unreadable value is set to 0, which ends the child with code 2 instead
                // of passing.
                if (std::fscanf(statm, "%ld", &pages) != 1)
                    pages = 0;
                std::fclose(statm);
            }
            limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * 4096 + (16 << 20);
            if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
                std::_Exit(2);
            try
            {
                // Nothing is freed, and the small requests use up even small leftovers, so little
                // is left for the handler to work with. EXPECT_EXIT runs this in a child process,
                // which keeps the limit away from the other tests.
                for (;;)
                    g_sink = new char[16];
            }
            catch (const NoMemoryException&)
            {
                // _Exit runs no destructors or atexit handlers, so nothing can allocate in between
                // and change the exit code.
                std::_Exit(0);
            }
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "");
}

TEST(NewThrowsExceptionSentry, NestedSentriesRestoreInReverseOrder)
{
    // A known predecessor makes it visible whether the outer sentry restores what it found or
    // merely clears the handler.
    std::set_new_handler(&OtherHandler);
    {
        const NewThrowsExceptionSentry outer;
        const std::new_handler throwing = std::get_new_handler();
        EXPECT_NE(throwing, &OtherHandler);
        EXPECT_NE(throwing, nullptr);
        {
            const NewThrowsExceptionSentry inner;
            // Both sentries install the same function, so the inner one's predecessor equals its
            // own handler and must still be put back.
            EXPECT_EQ(std::get_new_handler(), throwing);
        }
        EXPECT_EQ(std::get_new_handler(), throwing);
    }
    EXPECT_EQ(std::get_new_handler(), &OtherHandler);
    // Restores the null handler that other tests require.
    std::set_new_handler(nullptr);
}

TEST(NewThrowsExceptionSentry, HandlerInstalledOverItIsReportedOnce)
{
    // The check in the sentry's destructor is meant to fail here, and the test has to run on
    // afterwards.
    setenv("QM_DIALOG_ANSWER", "retry", 1);
    testing::internal::CaptureStderr();
    {
        const NewThrowsExceptionSentry sentry;
        // Left installed when the sentry ends, so its destructor finds a handler that is not its
        // own. It must report this once and still reinstall the null predecessor.
        std::set_new_handler(&OtherHandler);
    }
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::get_new_handler(), nullptr) << "the predecessor is reinstalled";
    EXPECT_EQ(CountOf(shown, "Verify Failed"), 1) << shown;
    EXPECT_EQ(CountOf(shown, "\n! quillomard-new-handler was unhooked by non-quillomard code.\n"),
              1)
        << shown;

    // An ordinary install and removal prints nothing, so the earlier mismatch has left no state
    // behind.
    testing::internal::CaptureStderr();
    {
        const NewThrowsExceptionSentry sentry;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Records every storage change the policy makes.
class RecordingBuffer : public AdaptiveBufferBase
{
public:
    // Frees here because a virtual call from the base destructor would no longer reach this
    // override.
    ~RecordingBuffer() override { FreeStorage(); }

    // Holds successful allocations only, in order. Frees are not logged, and a refused request
    // throws before it is added.
    std::vector<unsigned int> allocations;
    unsigned int held = 0;
    bool failAllocations = false;

protected:
    void AllocateStorage(unsigned int n) override
    {
        // The policy must free the old storage before it asks for new, so the two never exist
        // together and contents are not carried over.
        EXPECT_EQ(held, 0u) << "storage allocated over storage";
        if (failAllocations)
            throw std::runtime_error("no storage");
        allocations.push_back(n);
        held = n;
    }
    void FreeStorage() override { held = 0; }
};

// Runs one reserve cycle per demand list and returns the size after each.
std::vector<unsigned int> RunCycles(RecordingBuffer& buffer,
                                    const std::vector<std::vector<unsigned int>>& cycles)
{
    std::vector<unsigned int> sizes;
    for (const auto& demands : cycles)
    {
        buffer.BeginReserveCycle();
        for (const unsigned int n : demands)
        {
            buffer.ReserveSpace(n);
            // A request is met as soon as ReserveSpace returns; only shrinking waits for the end
            // of the cycle.
            EXPECT_GE(buffer.GetSize(), n);
        }
        buffer.EndReserveCycle();
        sizes.push_back(buffer.GetSize());
        EXPECT_EQ(buffer.held, buffer.GetSize());
    }
    return sizes;
}

TEST(AdaptiveBufferBase, GrowsAtOnceAndShrinksAfterStableCycles)
{
    struct Case
    {
        const char* name;
        unsigned int minSize;
        unsigned int minStableCycles;
        std::vector<std::vector<unsigned int>> cycles;
        // Size after each cycle. Growth within a cycle shows only in the allocations: the demands
        // 20, 100, 5 end at size 100 but allocate 20 and then 100.
        std::vector<unsigned int> sizes;
        std::vector<unsigned int> allocations;
    } cases[] = {
        {"steady demand after a peak",
         10,
         2,
         {{100}, {50}, {50}, {50}},
         {100, 100, 100, 50},
         {10, 100, 50}},
        {"largest request of a cycle counts",
         10,
         2,
         {{20, 100, 5}, {50, 7}, {3, 50}, {50}},
         {100, 100, 100, 50},
         {10, 20, 100, 50}},
        {"growth in steps", 0, 0, {{10, 20}, {30}, {30}}, {20, 30, 30}, {10, 20, 30}},
        {"no stable cycles needed",
         0,
         0,
         {{100}, {50}, {70}, {20}},
         {100, 50, 70, 20},
         {100, 50, 70, 20}},
        {"never to or below the minimum",
         10,
         0,
         {{100}, {10}, {5}, {0}},
         {100, 100, 100, 100},
         {10, 100}},
        {"a changing demand never shrinks",
         0,
         1,
         {{100}, {60}, {50}, {40}},
         {100, 100, 100, 100},
         {100}},
        {"below the minimum", 10, 0, {{3}, {4}}, {10, 10}, {10}},
        {"zero reserves nothing", 0, 0, {{0}, {0}}, {0, 0}, {}},
    };
    // In the first case 100 is reserved at once. The first cycle of 50 differs from the one before
    // and starts the count, the next two repeat it, and with two stable cycles required the buffer
    // shrinks to 50 after the fourth cycle.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingBuffer buffer;
        buffer.SetMinStableCycles(c.minStableCycles);
        // A minimum above the current size allocates at once, so the lists for a minimum of 10
        // begin with 10, while a minimum of 0 adds no entry.
        buffer.SetMinSize(c.minSize);
        EXPECT_EQ(buffer.GetMinSize(), c.minSize);
        EXPECT_EQ(RunCycles(buffer, c.cycles), c.sizes);
        EXPECT_EQ(buffer.allocations, c.allocations);
    }
}

TEST(AdaptiveBufferBase, MinimumSizeChangesRestartTheStableCount)
{
    RecordingBuffer buffer;
    buffer.SetMinStableCycles(2);
    // One more cycle of 50 would shrink the buffer now, as the table above shows. Setting the
    // minimum restarts the count, so it takes two.
    EXPECT_EQ(RunCycles(buffer, {{100}, {50}, {50}}), (std::vector<unsigned int>{100, 100, 100}));
    buffer.SetMinSize(20); // below the size: no storage change
    EXPECT_EQ(RunCycles(buffer, {{50}}), std::vector<unsigned int>{100});
    EXPECT_EQ(RunCycles(buffer, {{50}}), std::vector<unsigned int>{50});

    // Lies above the current size of 50, so the storage is replaced immediately.
    buffer.SetMinSize(80);
    EXPECT_EQ(buffer.GetSize(), 80u);
    buffer.ReserveSpace(200);
    buffer.ForceMinSize(); // shrinks a larger buffer too
    EXPECT_EQ(buffer.GetSize(), 80u);
    EXPECT_EQ(buffer.allocations, (std::vector<unsigned int>{100, 50, 80, 200, 80}));

    buffer.SetMinSize(0);
    // With a minimum of 0 the storage is freed and nothing is allocated, so the log stays at five
    // entries.
    buffer.ForceMinSize();
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.held, 0u);
    EXPECT_EQ(buffer.allocations.size(), 5u);
}

TEST(AdaptiveBufferBase, FailedAllocationLeavesNoStorageClaimed)
{
    RecordingBuffer buffer;
    buffer.ReserveSpace(40);
    buffer.failAllocations = true;
    // The 40 elements are freed before the allocation of 100 fails, so the size must drop to 0
    // instead of still claiming 40.
    EXPECT_THROW(buffer.ReserveSpace(100), std::runtime_error);
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.held, 0u);
    EXPECT_THROW(buffer.SetMinSize(10), std::runtime_error);
    EXPECT_EQ(buffer.GetSize(), 0u);
    // The new minimum is kept although its allocation failed, which is why the later request for 3
    // yields 10.
    EXPECT_EQ(buffer.GetMinSize(), 10u);

    // The next request tries again, and still honours the minimum.
    buffer.failAllocations = false;
    buffer.ReserveSpace(3);
    EXPECT_EQ(buffer.GetSize(), 10u);
    EXPECT_EQ(buffer.allocations, (std::vector<unsigned int>{40, 10}));
}

TEST(AdaptiveBuffer, ElementsAreAValueInitialisedArrayWhileTheBufferHasASize)
{
    AdaptiveBuffer<int> buffer(0, 0);
    const AdaptiveBuffer<int>& constant = buffer;
    EXPECT_EQ(buffer.GetElements(), nullptr);
    buffer.ReserveSpace(4);
    ASSERT_NE(buffer.GetElements(), nullptr);
    EXPECT_EQ(constant.GetElements(), buffer.GetElements());
    EXPECT_EQ(std::vector<int>(buffer.GetElements(), buffer.GetElements() + 4),
              std::vector<int>(4, 0));
    // The minimum is 0 here, so this frees the array and the pointer becomes null again.
    buffer.ForceMinSize();
    EXPECT_EQ(buffer.GetElements(), nullptr);
}

// Counts living objects. Only the default constructor adds to the count, while the implicit copy
// constructor does not, so a buffer that copied elements would upset the balance.
struct Counted
{
    static inline int alive = 0;
    int value;
    Counted() : value(0) { ++alive; }
    ~Counted() { --alive; }
};

TEST(Buffer, OwnsValueInitialisedElements)
{
    {
        Buffer<Counted> buffer(3);
        EXPECT_EQ(Counted::alive, 3);
        EXPECT_EQ(buffer.GetCount(), 3u);
        buffer[2].value = 7;
        const Buffer<Counted>& view = buffer;
        EXPECT_EQ(view[2].value, 7);
        EXPECT_EQ(&view[0], view.GetPointer());
        EXPECT_EQ(buffer.GetPointer() + 2, &buffer[2]);
    }
    EXPECT_EQ(Counted::alive, 0);

    const Buffer<int> zeroed(4);
    for (unsigned int i = 0; i < zeroed.GetCount(); ++i)
        EXPECT_EQ(zeroed[i], 0);

    // A count of zero gives a null pointer, not the address of an empty array.
    Buffer<int> empty(0);
    EXPECT_EQ(empty.GetCount(), 0u);
    EXPECT_EQ(empty.GetPointer(), nullptr);
}

TEST(Buffer, ResizeReplacesTheElements)
{
    Buffer<Counted> buffer;
    EXPECT_EQ(buffer.GetCount(), 0u);
    EXPECT_EQ(buffer.GetPointer(), nullptr);

    buffer.Resize(4);
    EXPECT_EQ(Counted::alive, 4);
    buffer[3].value = 9;
    // Shrinking builds a new array too: the four old elements are destroyed and two fresh ones
    // exist, so the count is 2, not 6.
    buffer.Resize(2);
    EXPECT_EQ(Counted::alive, 2);
    EXPECT_EQ(buffer.GetCount(), 2u);
    EXPECT_EQ(buffer[0].value, 0);
    EXPECT_EQ(buffer[1].value, 0);

    buffer.Resize(0);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(buffer.GetCount(), 0u);
    EXPECT_EQ(buffer.GetPointer(), nullptr);
}

#if defined(QM_DEBUG)
TEST(Buffer, IndexOutOfRangeFailsTheCheck)
{
    setenv("QM_DIALOG_ANSWER", "abort", 1);
    Buffer<int> empty(0);
    // The failed check ends the process with a signal, so it runs in a child. No index is valid in
    // an empty buffer, and for a count of 3 the first invalid index is 3.
    EXPECT_EXIT(static_cast<void>(empty[0]), testing::KilledBySignal(SIGTRAP),
                "Assert Failed(.|\n)*Buffer-index out of range\\.");
    const Buffer<int> three(3);
    EXPECT_EXIT(static_cast<void>(three[3]), testing::KilledBySignal(SIGTRAP),
                "Buffer-index out of range\\.");
}
#endif

} // namespace
} // namespace quillomard
