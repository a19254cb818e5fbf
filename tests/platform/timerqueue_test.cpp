/*
 * Checks timers whose callbacks run on worker threads and report through a record passed as their
 * parameter. The records live on the test's stack, so each test waits for the callbacks of that
 * parameter before the record goes out of scope. Deleting a timer stops further calls, and the
 * wait then covers those already running.
 */
#include "platform/event.h"
#include "platform/timerqueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace quillomard::platform
{
namespace
{

// The thread and current fields are plain: the callback writes them before it sets the event, and
// the test reads them after its wait on that event.
struct OneShotRecord
{
    EventHandle done = CreateEvent(false, false, "");
    std::atomic<unsigned int> calls{0};
    std::thread::id thread;
    TimerHandle current = nullptr;
    ~OneShotRecord() { CloseHandle(done); }
};

TEST(TimerQueue, OneShotTimerCallsOnceOnAWorkerThread)
{
    OneShotRecord record;
    TimerHandle timer = CreateTimerQueueTimer(
        [](void* parameter, bool fired)
        {
            auto& record = *static_cast<OneShotRecord*>(parameter);
            record.thread = std::this_thread::get_id();
            record.current = GetCurrentTimerQueueTimer();
            if (fired)
                ++record.calls;
            // Comes last, because the test reads the record once this wakes it.
            SetEvent(record.done);
        },
        &record, 0, 0, WT_EXECUTEDEFAULT);
    ASSERT_NE(timer, nullptr);
    ASSERT_EQ(WaitForSingleObject(record.done, INFINITE), WAIT_OBJECT_0);
    // The event is set inside the callback, which may still be running when the test wakes; this
    // waits for it to return.
    WaitForTimerQueueCallbacks(&record);
    EXPECT_EQ(record.calls.load(), 1u);
    EXPECT_NE(record.thread, std::this_thread::get_id());
    EXPECT_EQ(record.current, timer);
    // The current timer exists just inside a callback, and this is the test's own thread.
    EXPECT_EQ(GetCurrentTimerQueueTimer(), nullptr);
    EXPECT_TRUE(DeleteTimerQueueTimer(timer));
    EXPECT_FALSE(DeleteTimerQueueTimer(timer)) << "the handle is gone";
    EXPECT_FALSE(DeleteTimerQueueTimer(nullptr));
    EXPECT_EQ(CreateTimerQueueTimer(nullptr, nullptr, 0, 0, 0), nullptr);
}

// Calls of one periodic timer overlap on several workers when a call outlasts
// the period: the first call waits until a second one has come in.
struct OverlapRecord
{
    std::atomic<int> inside{0};
    // The highest value that inside has reached; it never falls, so an overlap stays visible after
    // the calls have left.
    std::atomic<int> most{0};
};

TEST(TimerQueue, CallsOfAPeriodicTimerOverlapWhenTheyOutlastThePeriod)
{
    OverlapRecord record;
    TimerHandle timer = CreateTimerQueueTimer(
        [](void* parameter, bool)
        {
            auto& record = *static_cast<OverlapRecord*>(parameter);
            const int now = ++record.inside;
            int most = record.most.load();
            // Raises most to now unless another call has stored as much already. A failed exchange
            // reloads most, so a call with now 1 gives up once it sees 2.
            while (now > most && !record.most.compare_exchange_weak(most, now))
            {
            }
            // Without a deadline a queue that never overlaps calls would hang the test instead of
            // failing it.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (record.most.load() < 2 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            --record.inside;
        },
        &record, 0, 1, WT_EXECUTELONGFUNCTION);
    ASSERT_NE(timer, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (record.most.load() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // Deleted before the wait, since a running period of 1 would keep bringing new calls.
    EXPECT_TRUE(DeleteTimerQueueTimer(timer));
    WaitForTimerQueueCallbacks(&record);
    EXPECT_GE(record.most.load(), 2);
    EXPECT_EQ(record.inside.load(), 0);
}

// Deleting a timer from its own callback and waiting there for the other calls
// of the parameter must not wait for the calling callback itself.
TEST(TimerQueue, CallbackMayDeleteItsTimerAndWaitForTheOthers)
{
    struct Record
    {
        EventHandle done = CreateEvent(false, false, "");
        std::atomic<bool> deleted{false};
        ~Record() { CloseHandle(done); }
    } record;
    TimerHandle timer = CreateTimerQueueTimer(
        [](void* parameter, bool)
        {
            auto& record = *static_cast<Record*>(parameter);
            // The exchange returns false to the first call alone; calls that overlap it or follow
            // it leave at once, so the timer is deleted once.
            if (record.deleted.exchange(true))
                return;
            DeleteTimerQueueTimer(GetCurrentTimerQueueTimer());
            WaitForTimerQueueCallbacks(parameter);
            // Reached after the inner wait has returned, so a wait that counted its own callback
            // would leave the test waiting for this event.
            SetEvent(record.done);
        },
        &record, 0, 1, WT_EXECUTEDEFAULT);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(WaitForSingleObject(record.done, INFINITE), WAIT_OBJECT_0);
    WaitForTimerQueueCallbacks(&record);
    // The callback has already deleted the timer, so its handle is no longer accepted.
    EXPECT_FALSE(DeleteTimerQueueTimer(timer));
}

} // namespace
} // namespace quillomard::platform
