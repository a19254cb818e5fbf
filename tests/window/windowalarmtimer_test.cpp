/*
 * Checks that a WindowAlarmTimer calls its handler from the message loop of the thread that owns
 * the window. The handler counts its calls and, at its limit, stops the timer and posts a quit,
 * which ends the loop in RunUntilQuit. To show that a stopped timer stays silent, the tests set a
 * later plain timer on the same window and expect that one to be the first message out.
 */
#include "windowprobe.h"

#include "basetools/windowalarmtimer.h"

#include <gtest/gtest.h>

#include <thread>

namespace quillomard::testing
{
namespace
{

using namespace platform;

struct CountingHandler : WindowAlarmHandler
{
    int calls = 0;
    int quitAfter = 3;
    void OnAlarm(WindowAlarmTimer& timer) override
    {
        if (++calls == quitAfter)
        {
            timer.StopPeriodic();
            PostQuitMessage(0);
        }
    }
};

void RunUntilQuit()
{
    MSG msg;
    while (GetMessage(msg))
        DispatchMessage(msg);
}

TEST(WindowAlarmTimer, CallsItsHandlerFromTheWindowsLoopUntilStopped)
{
    ProbeWindow window;
    CountingHandler handler;
    WindowAlarmTimer timer;
    EXPECT_FALSE(timer.StartPeriodic(handler, 10)) << "no window yet";
    timer.SetHWND(window.GetHWND());
    ASSERT_TRUE(timer.StartPeriodic(handler, 10));
    EXPECT_TRUE(timer.IsRunning());
    RunUntilQuit();
    EXPECT_EQ(handler.calls, 3);
    EXPECT_FALSE(timer.IsRunning());
    // Stopped: nothing more arrives.
    const std::uintptr_t probe = SetTimer(window.GetHWND(), 1, 30, nullptr);
    ASSERT_EQ(probe, 1u);
    MSG msg;
    ASSERT_TRUE(GetMessage(msg));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(handler.calls, 3);
}

TEST(WindowAlarmTimer, ARestartReplacesTheTimerAndTheDestructorStopsIt)
{
    ProbeWindow window;
    CountingHandler first;
    CountingHandler second;
    second.quitAfter = 2;
    {
        WindowAlarmTimer timer(window.GetHWND());
        ASSERT_TRUE(timer.StartPeriodic(first, 10));
        // The second start takes the first one's place; had both kept running, first would be
        // called as well.
        ASSERT_TRUE(timer.StartPeriodic(second, 10));
        RunUntilQuit();
        EXPECT_EQ(first.calls, 0);
        EXPECT_EQ(second.calls, 2);
        // Still running when the scope ends, so only the destructor can stop it. The 40 ms timer
        // set afterwards would come behind several 10 ms alarms if it did not.
        ASSERT_TRUE(timer.StartPeriodic(first, 10));
    }
    SetTimer(window.GetHWND(), 2, 40, nullptr);
    MSG msg;
    ASSERT_TRUE(GetMessage(msg));
    EXPECT_EQ(msg.wParam, 2u) << "the destroyed timer's alarm never comes";
    EXPECT_EQ(first.calls, 0);
}

TEST(WindowAlarmTimer, AWindowOfAnotherThreadRefusesTheTimer)
{
    ProbeWindow window;
    CountingHandler handler;
    // Starts as true, so that the false below can only come from StartPeriodic.
    bool started = true;
    std::thread other(
        [&]
        {
            WindowAlarmTimer timer(window.GetHWND());
            started = timer.StartPeriodic(handler, 10);
        });
    other.join();
    EXPECT_FALSE(started);
}

} // namespace
} // namespace quillomard::testing
