/*
 * Checks a log window that lives on its own thread, first through its placement arithmetic alone
 * and then through a running thread. The fixture's tests send requests such as title, placement,
 * expand and close mode, start the thread, and touch the window only after WaitReady. Later
 * requests take effect on the other thread, so their results are polled for rather than read at
 * once. How a quit message ends depends on the close mode: it either stops the thread or leaves a
 * shutdown request to be taken.
 */
#include "private/logwindowthread.h"

#include "basetools/consoleoutputwindow.h"
#include "platform/thread.h"
#include "platform/window/window.h"
#include "support/scopedenv.h"

#include <gtest/gtest.h>

namespace
{

TEST(LogWindowThread, GeometryOfEachPlacement)
{
    // Expected values for a 1024 x 768 desktop and a 432 x 96 splash size. Top right starts at
    // 1024 - 432 = 592; the splash default is centred at (1024 - 432) / 2 = 296 and (768 - 96) / 2
    // = 336, and is the one row that expects the centred flag.
    const struct
    {
        eLogWindowPlacement placement;
        bool expanded;
        LogWindowThread::Geometry expected;
    } cases[] = {
        {LogWindowPlacement_Default, true, {64, 192, 896, 384}},
        {LogWindowPlacement_TopLeft, true, {0, 0, 432, 576}},
        {LogWindowPlacement_TopRight, true, {592, 32, 432, 576}},
        {LogWindowPlacement_Default, false, {296, 336, 432, 96, true}},
        {LogWindowPlacement_TopLeft, false, {0, 0, 432, 96}},
        {LogWindowPlacement_TopRight, false, {592, 32, 432, 96}},
    };
    for (const auto& c : cases)
    {
        const LogWindowThread::Geometry g =
            LogWindowThread::ComputeGeometry(c.placement, c.expanded, 1024, 768, 432, 96);
        EXPECT_EQ(g.x, c.expected.x) << c.placement << c.expanded;
        EXPECT_EQ(g.y, c.expected.y) << c.placement << c.expanded;
        EXPECT_EQ(g.width, c.expected.width) << c.placement << c.expanded;
        EXPECT_EQ(g.height, c.expected.height) << c.placement << c.expanded;
        EXPECT_EQ(g.centred, c.expected.centred) << c.placement << c.expanded;
    }
}

class RunningLogWindow : public ::testing::Test
{
protected:
    // Waits until the window's rectangle has the size, or a few seconds.
    bool WaitForSize(int width, int height)
    {
        namespace platform = quillomard::platform;
        // 400 tries with 5 ms between them give the window's thread at least two seconds to apply
        // a resize.
        for (int i = 0; i < 400; ++i)
        {
            platform::RECT rect;
            if (platform::GetWindowRect(thread.GetWindow()->GetHWND(), rect) &&
                rect.right - rect.left == width && rect.bottom - rect.top == height)
                return true;
            platform::Sleep(5);
        }
        return false;
    }

    // Turns shutdown-on-close off first, because a test may leave the thread in the mode where a
    // quit message only raises a request, and the final WaitExit would then wait for a thread that
    // keeps running. That wait also covers a test that already ended the thread.
    void TearDown() override
    {
        if (thread.IsRunning())
        {
            thread.SetCloseMode(false, false);
            thread.WaitMessageQueueReady(0, 0);
            thread.PostStandardQuitMessage();
        }
        thread.WaitExit(true);
    }

    // Runs the thread with its window placed top right and expanded; the
    // window once it is ready.
    quillomard::ConsoleOutputWindow* RunTopRightExpanded()
    {
        thread.SetPlacement(LogWindowPlacement_TopRight);
        thread.Expand();
        thread.Run();
        thread.WaitReady();
        return thread.GetWindow();
    }

    LogWindowThread thread;
};

TEST_F(RunningLogWindow, RequestsMadeBeforeTheRunShapeTheFirstWindow)
{
    thread.SetTitle("qm_kernel");
    thread.SetCloseMode(false, true);
    quillomard::ConsoleOutputWindow* window = RunTopRightExpanded();
    ASSERT_NE(window, nullptr);
    // Read on the window's own thread's behalf only after it is ready.
    EXPECT_EQ(window->GetTitleText(), u"qm_kernel");
    EXPECT_FALSE(window->IsCloseGadgetEnabled());
    EXPECT_EQ(window->GetPositionX(), 592);
    EXPECT_EQ(window->GetPositionY(), 32);
}

TEST_F(RunningLogWindow, PlacementsCountFromTheDesktopsCorner)
{
    // Set before the thread starts, so the window is placed on a desktop whose corner is at (300,
    // -200): x becomes 300 + 592 = 892 and y becomes -200 + 32 = -168.
    const quillomard::testing_support::ScopedEnv desktop("QM_HEADLESS_DESKTOP", "1024x768+300-200");
    quillomard::ConsoleOutputWindow* window = RunTopRightExpanded();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetPositionX(), 300 + 592);
    EXPECT_EQ(window->GetPositionY(), -200 + 32);
}

TEST_F(RunningLogWindow, ExpandGrowsASplashWindowButOnlyRaisesOneTheUserSized)
{
    namespace platform = quillomard::platform;
    thread.ShrinkToSplashSize();
    thread.Run();
    thread.WaitReady();
    // Confirms the splash size before expanding, so the growth seen next comes from Expand.
    ASSERT_TRUE(WaitForSize(432, 96));
    thread.Expand();
    EXPECT_TRUE(WaitForSize(896, 384)); // the default placement on a 1024 x 768 desktop
    // The user gives it a size of their own; a later expand keeps it.
    ASSERT_TRUE(platform::SetWindowPos(thread.GetWindow()->GetHWND(), 0, 10, 10, 500, 300,
                                       platform::SWP_NOZORDER));
    ASSERT_TRUE(WaitForSize(500, 300));
    thread.Expand();
    thread.SetTitle("after");
    // The title request comes after the expand: once it shows, both were taken.
    const platform::HWND hwnd = thread.GetWindow()->GetHWND();
    for (int i = 0; i < 400 && platform::GetWindowText(hwnd) != "after"; ++i)
        platform::Sleep(5);
    ASSERT_EQ(platform::GetWindowText(hwnd), "after");
    // An Expand that resized again would have left 896 x 384 here, and this wait would run out.
    EXPECT_TRUE(WaitForSize(500, 300));
}

TEST_F(RunningLogWindow, CloseInDeveloperModeHandsAShutdownRequestOverAndKeepsRunning)
{
    thread.SetCloseMode(true, true);
    thread.Run();
    thread.WaitReady();
    ASSERT_TRUE(thread.WaitMessageQueueReady(0, 0));
    ASSERT_TRUE(thread.PostStandardQuitMessage());
    bool requested = false;
    // The quit message is handled on the window's thread, so the request may appear some time
    // after the post.
    for (int i = 0; i < 400 && !requested; ++i)
    {
        requested = thread.TakeShutdownRequest();
        if (!requested)
            quillomard::platform::Sleep(5);
    }
    EXPECT_TRUE(requested);
    EXPECT_TRUE(thread.IsRunning());
    // Taking the request clears it, so one close yields one shutdown.
    EXPECT_FALSE(thread.TakeShutdownRequest());
}

TEST_F(RunningLogWindow, QuitWithoutShutdownOnCloseEndsTheThreadAndDeletesTheWindow)
{
    thread.Run();
    thread.WaitReady();
    ASSERT_NE(thread.GetWindow(), nullptr);
    thread.SetCloseMode(true, false);
    ASSERT_TRUE(thread.WaitMessageQueueReady(0, 0));
    ASSERT_TRUE(thread.PostStandardQuitMessage());
    // The thread must have finished before the checks below, since the window pointer becomes null
    // as part of its ending.
    thread.WaitExit(true);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetWindow(), nullptr);
    EXPECT_FALSE(thread.TakeShutdownRequest());
}

} // namespace
