/*
 * Tests a wall-clock timer, a processor-time timer for the calling thread and an alarm timer that
 * calls a handler on a worker thread. In the alarm tests a small handler class records what
 * happens on the worker in Events and atomics, and the test thread waits on those before it checks
 * anything. The usual path is start, wait for the handler's event, stop, then read the counts. The
 * later tests concern the meeting of a stop or a destructor with a handler that is still inside
 * its call.
 */
#include "basetools/alarmtimer.h"
#include "basetools/highresolutiontimer.h"
#include "basetools/threadtimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace quillomard
{
namespace
{

// Yields until the condition holds; false when it still does not after ten
// seconds (a fault, never a matter of timing).
bool WaitUntil(const std::function<bool()>& condition)
{
    // A steady clock is used so that changing the system time cannot shorten or stretch the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(HighResolutionTimer, CounterRunsInNanoseconds)
{
    std::int64_t frequency = 0;
    double frequencyAsDouble = 0.0;
    EXPECT_TRUE(HighResolutionTimer::GetPerformanceCounterInfo(&frequency, &frequencyAsDouble));
    EXPECT_EQ(frequency, 1000000000);
    EXPECT_EQ(frequencyAsDouble, 1e9);
    // Both outputs are optional: a null pointer skips that value and the call still succeeds.
    EXPECT_TRUE(HighResolutionTimer::GetPerformanceCounterInfo(nullptr, nullptr));
    EXPECT_EQ(HighResolutionTimer().GetTicksPerSecond(), 1000000000u);
}

TEST(HighResolutionTimer, MeasuresTheTimeSinceStart)
{
    HighResolutionTimer timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    unsigned int high = 0, low = 0;
    // The ticks are read before the seconds, so the seconds can only be equal or larger.
    timer.GetElapsedTicks(high, low);
    const double seconds = timer.GetElapsedSeconds();
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // With high 1 and low 5 the result is 4294967301.
    const std::uint64_t ticks = (std::uint64_t{high} << 32) | low;
    // One tick is a nanosecond, so the 5 ms sleep is at least 5000000 ticks.
    EXPECT_GE(ticks, 5000000u);
    EXPECT_GE(seconds, 0.005);
    EXPECT_GE(seconds, static_cast<double>(ticks) * 1e-9) << "read later than the ticks";
    EXPECT_GE(timer.GetElapsedTicks(), low) << "the low half, read later";

    // The copy already has the 5 ms sleep behind it, while the restarted timer begins again near
    // zero.
    const HighResolutionTimer copy = timer;
    timer.Start();
    EXPECT_LT(timer.GetElapsedSeconds(), copy.GetElapsedSeconds())
        << "Start restarts; a copy keeps its start";
}

// Burns processor time on the calling thread for the given wall time.
void Burn(double seconds)
{
    HighResolutionTimer wall;
    // Volatile makes each addition a real memory access that the compiler may not drop.
    volatile unsigned int sink = 0;
    while (wall.GetElapsedSeconds() < seconds)
        sink = sink + 1;
}

TEST(ThreadTimer, MeasuresTheCallingThreadsProcessorTime)
{
    ThreadTimer timer;
    Burn(0.03);
    // Starting at -1 shows that the call really wrote both parts.
    double kernel = -1.0, user = -1.0;
    const double sum = timer.GetElapsedSeconds(&kernel, &user);
    EXPECT_GE(kernel, 0.0);
    EXPECT_GT(user, 0.0);
    EXPECT_DOUBLE_EQ(sum, kernel + user);
    EXPECT_GE(timer.GetElapsedSeconds(nullptr, nullptr), sum);
}

TEST(ThreadTimer, AnotherThreadsWorkDoesNotCount)
{
    std::promise<double> waited;
    Event started, burnt;
    std::thread idle(
        [&]
        {
            // The timer is made and read on the idle thread, because it measures the thread that
            // calls it. Setting the event afterwards puts the whole burn inside the measured span.
            ThreadTimer timer;
            started.Set();
            burnt.WaitInfinite();
            waited.set_value(timer.GetElapsedSeconds(nullptr, nullptr));
        });
    started.WaitInfinite();
    Burn(0.03);
    burnt.Set();
    const double idleSeconds = waited.get_future().get();
    idle.join();
    // The limit is half of the 30 ms burn: counting the other thread's work would give about 0.03,
    // while a blocked thread uses next to nothing.
    EXPECT_LT(idleSeconds, 0.015);
}

// Counts its calls and reports the chosen one; returns true from stopAt on.
class CountingHandler : public AlarmHandler
{
public:
    // Calls are numbered from 1, and a stopAt of 0 means the handler never asks to stop. With (3,
    // 3) the third call both sets the event and returns true.
    explicit CountingHandler(unsigned int reportAt, unsigned int stopAt = 0,
                             bool longExecution = false)
        : m_reportAt(reportAt), m_stopAt(stopAt), m_long(longExecution)
    {
    }

    bool QueryHintLongExecution() override { return m_long; }
    bool OnAlarm(AlarmTimer&) override
    {
        if (std::this_thread::get_id() == m_owner)
            m_onOwnerThread = true;
        // The number is kept in a local so that both tests below speak of this call, whatever the
        // shared counter does meanwhile.
        const unsigned int call = ++m_calls;
        if (call == m_reportAt)
            m_reported.Set();
        return m_stopAt != 0 && call >= m_stopAt;
    }

    Event m_reported;
    std::atomic<unsigned int> m_calls{0};
    std::atomic<bool> m_onOwnerThread{false};

private:
    const unsigned int m_reportAt;
    const unsigned int m_stopAt;
    const bool m_long;
    // Taken when the handler is constructed, so it names the test's thread.
    const std::thread::id m_owner = std::this_thread::get_id();
};

TEST(AlarmTimer, FireOnceCallsTheHandlerOnceOnAWorkerThreadAndStops)
{
    for (bool longExecution : {false, true})
    {
        AlarmTimer timer;
        CountingHandler handler(1, 0, longExecution);
        ASSERT_TRUE(timer.FireOnce(handler, 1));
        EXPECT_TRUE(handler.m_reported.WaitInfinite());
        // The event is set from inside OnAlarm, so the timer may still count as running when the
        // wait ends; polling covers that gap.
        EXPECT_TRUE(WaitUntil([&] { return !timer.IsRunning(); }));
        timer.StopPeriodic();
        EXPECT_EQ(handler.m_calls.load(), 1u);
        EXPECT_FALSE(handler.m_onOwnerThread.load());

        ASSERT_TRUE(timer.FireOnce(handler, 0)) << "a stopped timer starts again";
        EXPECT_TRUE(WaitUntil([&] { return handler.m_calls.load() == 2; }));
    }
}

TEST(AlarmTimer, StartWhileRunningIsRefusedAndLeavesTheTimerAlone)
{
    AlarmTimer timer;
    CountingHandler waiting(1);
    CountingHandler other(1);
    // The long first delay keeps the accepted timer from firing during the test, so a total of
    // zero calls shows that the refused starts did not fire either.
    ASSERT_TRUE(timer.StartPeriodic(waiting, 1000000, 1000));
    EXPECT_FALSE(timer.FireOnce(other, 0));
    EXPECT_FALSE(timer.StartPeriodic(other, 0, 1));
    EXPECT_TRUE(timer.IsRunning());
    timer.StopPeriodic();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(waiting.m_calls.load() + other.m_calls.load(), 0u);
}

TEST(AlarmTimer, PeriodZeroStillRepeats)
{
    AlarmTimer timer;
    CountingHandler handler(3);
    ASSERT_TRUE(timer.StartPeriodic(handler, 0, 0));
    EXPECT_TRUE(handler.m_reported.WaitInfinite());
    EXPECT_TRUE(timer.IsRunning());
    timer.StopPeriodic();
    EXPECT_FALSE(timer.IsRunning());
    // More calls may arrive between the third one and the stop, so the count has no upper limit
    // here.
    EXPECT_GE(handler.m_calls.load(), 3u);
}

TEST(AlarmTimer, HandlerReturningTrueStopsAPeriodicTimer)
{
    AlarmTimer timer;
    CountingHandler handler(3, 3);
    ASSERT_TRUE(timer.StartPeriodic(handler, 0, 1));
    EXPECT_TRUE(handler.m_reported.WaitInfinite());
    EXPECT_TRUE(WaitUntil([&] { return !timer.IsRunning(); }));
    timer.StopPeriodic();
    EXPECT_GE(handler.m_calls.load(), 3u);
}

// A handler that keeps using its timer until the owner's stop has taken it
// out: the stop must not hold the lock that IsRunning takes while it waits
// for the handler.
class TouchingHandler : public AlarmHandler
{
public:
    bool OnAlarm(AlarmTimer& timer) override
    {
        m_entered.Set();
        // This loop ends only once the stop has marked the timer as not running, while OnAlarm is
        // still in progress.
        while (timer.IsRunning())
            std::this_thread::yield();
        m_sawStop = true;
        return false;
    }

    Event m_entered;
    std::atomic<bool> m_sawStop{false};
};

TEST(AlarmTimer, StopDoesNotDeadlockWithAHandlerThatUsesItsTimer)
{
    auto timer = std::make_unique<AlarmTimer>();
    TouchingHandler handler;
    ASSERT_TRUE(timer->StartPeriodic(handler, 0, 1000000));
    // Stopping only after the handler has entered makes sure the stop meets a running call.
    handler.m_entered.WaitInfinite();

    Event stopped;
    // The stop runs on its own thread so that this one can limit the wait and report a deadlock
    // instead of hanging.
    std::thread owner(
        [&]
        {
            timer->StopPeriodic();
            stopped.Set();
        });
    bool timedOut = false;
    stopped.Wait(10000, timedOut);
    if (timedOut)
    {
        ADD_FAILURE() << "StopPeriodic and the handler wait for each other";
        std::_Exit(1); // the blocked threads cannot be joined
    }
    owner.join();
    // The handler sets this as it leaves its loop, so finding it true after the join shows the
    // stop waited for the handler.
    EXPECT_TRUE(handler.m_sawStop.load());
    EXPECT_FALSE(timer->IsRunning());
}

class SelfStoppingHandler : public AlarmHandler
{
public:
    bool OnAlarm(AlarmTimer& timer) override
    {
        // This runs on the worker itself, so waiting here for OnAlarm to finish would never end.
        timer.StopPeriodic();
        m_stoppedInside = !timer.IsRunning();
        // Set last, so the result is already stored when the test wakes up.
        m_done.Set();
        return false;
    }

    Event m_done;
    std::atomic<bool> m_stoppedInside{false};
};

TEST(AlarmTimer, HandlerThatStopsItsOwnTimerDoesNotWaitForItself)
{
    AlarmTimer timer;
    SelfStoppingHandler handler;
    ASSERT_TRUE(timer.StartPeriodic(handler, 0, 1));
    EXPECT_TRUE(handler.m_done.WaitInfinite());
    EXPECT_TRUE(handler.m_stoppedInside.load());
    EXPECT_FALSE(timer.IsRunning());
}

class BlockingHandler : public AlarmHandler
{
public:
    bool OnAlarm(AlarmTimer&) override
    {
        m_entered.Set();
        m_release.WaitInfinite();
        m_left = true;
        return true;
    }

    Event m_entered;
    Event m_release;
    std::atomic<bool> m_left{false};
};

TEST(AlarmTimer, DestructionWaitsForARunningHandler)
{
    auto timer = std::make_unique<AlarmTimer>();
    BlockingHandler handler;
    ASSERT_TRUE(timer->FireOnce(handler, 0));
    handler.m_entered.WaitInfinite();

    Event destroyed;
    std::thread owner(
        [&]
        {
            timer.reset();
            destroyed.Set();
        });
    bool timedOut = false;
    // Wait returns true on a timeout too; only the flag tells the two outcomes apart.
    EXPECT_TRUE(destroyed.Wait(20, timedOut));
    EXPECT_TRUE(timedOut) << "destroyed while its handler runs";
    // The release must come before the join, or the owner thread would stay in the destructor and
    // the join would never return.
    handler.m_release.Set();
    owner.join();
    EXPECT_TRUE(handler.m_left.load());
}

} // namespace
} // namespace quillomard
