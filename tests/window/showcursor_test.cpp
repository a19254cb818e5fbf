// The cursor's display counter: every ShowCursor moves it by one, the cursor
// shows while it is 0 or more, and the shape stays what it was. The same on
// the headless back end and on X11 (a server of the test's own), with a
// window of the layer open so the back end applies the visibility to it.
#include "windowprobe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Xlib's macros come after everything else.
#include "x11server.h"

namespace quillomard::testing
{
namespace
{

using namespace platform;

void CheckCounterPairs()
{
    ProbeWindow window;
    const HCURSOR shape = GetCursor();
    CURSORINFO info;
    ASSERT_TRUE(GetCursorInfo(info));
    const int start = ShowCursor(true) - 1;
    ShowCursor(false);

    struct Step
    {
        bool show;
        int count;
        bool showing;
    };
    const Step steps[] = {
        {false, start - 1, start - 1 >= 0},
        {false, start - 2, start - 2 >= 0},
        {true, start - 1, start - 1 >= 0},
        {true, start, start >= 0},
        {true, start + 1, true},
        {false, start, start >= 0},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.count);
        EXPECT_EQ(ShowCursor(step.show), step.count);
        ASSERT_TRUE(GetCursorInfo(info));
        EXPECT_EQ((info.flags & CURSOR_SHOWING) != 0, step.showing);
        EXPECT_EQ(info.hCursor, shape);
    }
    EXPECT_EQ(start, 0) << "a process starts with its cursor shown at count 0";
}

TEST(ShowCursor, CounterMovesInPairsAndShowsFromZeroHeadless)
{
    ASSERT_STREQ(GetWindowBackendName(), "headless");
    CheckCounterPairs();
}

// A suite of its own: the window back end is chosen once per process.
TEST(ShowCursorOnX11, CounterMovesInPairsAndShowsFromZero)
{
    const std::string binary = FindXvfb();
    if (binary.empty())
        GTEST_SKIP() << "no Xvfb binary";
    VirtualServer server(binary);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.Display().c_str(), 1);
    unsetenv("QM_WINDOW_BACKEND");
    ASSERT_STREQ(GetWindowBackendName(), "x11");
    CheckCounterPairs();
}

} // namespace
} // namespace quillomard::testing
