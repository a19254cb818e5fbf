/*
 * Exercises the window layer's classes, message queue, timers, keyboard, mouse, geometry and
 * desktop settings through its Win32-like calls. Windows from MakeWindow share the procedure
 * Recorder, which notes in globals what it received and on which thread. A test that reads the
 * recorded messages first creates its window and then clears the list, so that creation does not
 * count. Tests with a second thread must keep the owner thread in its message calls, because that
 * is where sent messages run.
 */
#include "windowprobe.h"

#include "platform/desktop.h"
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <thread>
#include <vector>

namespace quillomard::testing
{
namespace
{

using namespace platform;

// Messages with their lParam, in order of arrival, kept across tests until one clears them. There
// is no lock: Recorder is expected to run on the window's own thread, even for a message another
// thread sends.
std::vector<std::pair<unsigned int, LPARAM>> g_seen;
unsigned int g_procedureThread = 0;

LRESULT Recorder(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam)
{
    g_seen.emplace_back(message, lParam);
    g_procedureThread = GetCurrentThreadId();
    // 55 marks an answer given by this procedure. The sending thread gets it back in the
    // cross-thread test, while a send to a destroyed window gives 0.
    if (message == WM_USER + 5)
        return 55;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeWindow(const std::string& className = "Recorder")
{
    WNDCLASSEX windowClass;
    windowClass.lpfnWndProc = &Recorder;
    windowClass.className = className;
    // The result is ignored: from the second window on, the class may exist already, and the
    // registered one has the same procedure.
    RegisterClassEx(windowClass);
    return CreateWindowEx(0, className, "", WS_POPUP, 0, 0, 100, 100, 0, nullptr);
}

bool Saw(unsigned int message)
{
    for (const auto& [m, l] : g_seen)
        if (m == message)
            return true;
    return false;
}

TEST(WindowLayer, ClassesAreReusedAndStayWhileTheirWindowsLive)
{
    const HWND hwnd = MakeWindow();
    WNDCLASSEX again;
    again.lpfnWndProc = &Recorder;
    again.className = "Recorder";
    EXPECT_FALSE(RegisterClassEx(again));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    // Refused while hwnd lives; the same call succeeds at the end, after DestroyWindow.
    EXPECT_FALSE(UnregisterClass("Recorder"));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    // The value needs 45 bits, so a 32-bit slot would give back only 0x56789ABC.
    SetWindowLongPtr(hwnd, GWLP_USERDATA, static_cast<std::intptr_t>(0x123456789ABCLL));
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_USERDATA), 0x123456789ABCLL) << "pointer-sized";
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_TRUE(UnregisterClass("Recorder"));
}

TEST(WindowLayer, MessagesOfADestroyedWindowAreDropped)
{
    const HWND hwnd = MakeWindow();
    ASSERT_TRUE(PostMessage(hwnd, WM_USER, 1, 2));
    MSG stale;
    // PM_NOREMOVE copies the message and leaves it queued. The test then has both a queued message
    // that must vanish and a stale copy that must not reach the procedure.
    ASSERT_TRUE(PeekMessage(stale, PM_NOREMOVE));
    DestroyWindow(hwnd);
    // Cleared after the destruction, so that messages the destruction itself causes do not spoil
    // the check for an empty list.
    g_seen.clear();
    MSG msg;
    EXPECT_FALSE(PeekMessage(msg, PM_REMOVE)) << "the queued message went with the window";
    EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
    EXPECT_EQ(DispatchMessage(stale), 0);
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 5, 0, 0), 0);
    EXPECT_TRUE(g_seen.empty());
}

TEST(WindowLayer, QuitComesAfterQueuedMessagesAndPaintsAndTimersAfterQuit)
{
    const HWND hwnd = MakeWindow();
    ShowWindow(hwnd, SW_SHOW);
    MSG msg;
    // Takes what creating and showing the window queued, so that the order checked below involves
    // only the next three calls.
    while (PeekMessage(msg, PM_REMOVE))
        DispatchMessage(msg);
    InvalidateRect(hwnd, nullptr, false);
    // The quit waits until the posted messages are gone. The calls here run paint, quit, WM_USER,
    // but they come out as WM_USER, quit, paint.
    PostQuitMessage(3);
    PostMessage(hwnd, WM_USER, 0, 0);
    ASSERT_TRUE(GetMessage(msg));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_EQ(msg.hwnd, hwnd);
    // False stands for the quit, yet msg is filled in and carries the exit code 3. The quit is
    // then used up, so the next call goes on to the paint.
    EXPECT_FALSE(GetMessage(msg));
    EXPECT_EQ(msg.wParam, 3u);
    ASSERT_TRUE(GetMessage(msg));
    EXPECT_EQ(msg.message, WM_PAINT);
    DispatchMessage(msg); // the default procedure validates
    EXPECT_FALSE(PeekMessage(msg, PM_NOREMOVE));
    DestroyWindow(hwnd);
}

TEST(WindowLayer, OtherThreadsWakeSendAndMoveThroughTheOwnerThread)
{
    const HWND hwnd = MakeWindow();
    MSG msg;
    while (PeekMessage(msg, PM_REMOVE))
        DispatchMessage(msg);
    g_seen.clear();
    LRESULT sent = 0;
    std::thread other(
        [&]
        {
            // Blocks until the owner thread has run the procedure, so the owner must take messages
            // before it joins; joining first would leave both threads waiting.
            sent = SendMessage(hwnd, WM_USER + 5, 0, 0);
            SetWindowPos(hwnd, HWND_TOP, 40000, -7, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
            // Ends the owner's loop. It is posted last, so the message and the move come before
            // it.
            PostMessage(hwnd, WM_NULL, 0, 0);
        });
    // The waiting thread runs the sent work inside its message calls.
    while (GetMessage(msg) && msg.message != WM_NULL)
        DispatchMessage(msg);
    other.join();
    EXPECT_EQ(sent, 55);
    EXPECT_EQ(g_procedureThread, GetCurrentThreadId());
    ASSERT_TRUE(Saw(WM_MOVE));
    for (const auto& [m, l] : g_seen)
        if (m == WM_MOVE)
        {
            // WM_MOVE packs each coordinate into 16 signed bits: 40000 is above 32767 and reads
            // back as -25536, while -7 fits. The window itself keeps 40000, as GetWindowRect shows
            // below.
            EXPECT_EQ(GET_X_LPARAM(l), 40000 - 65536) << "packed coordinates wrap";
            EXPECT_EQ(GET_Y_LPARAM(l), -7);
        }
    RECT rect;
    GetWindowRect(hwnd, rect);
    EXPECT_EQ(rect.left, 40000);
    DestroyWindow(hwnd);
}

// Work another thread hands over (a message it sends, an activation the
// window system reports) may change what a waiting thread waits for, so the
// wait ends once the work ran: an inactive frame loop drawing again after
// its window was activated depends on it.
TEST(WindowLayer, WaitMessageReturnsOnceItRanWorkAnotherThreadSent)
{
    const HWND hwnd = MakeWindow();
    MSG msg;
    while (PeekMessage(msg, PM_REMOVE))
        DispatchMessage(msg);
    g_seen.clear();
    // Atomic because the other thread polls it while this one sets it. wokenByPost is read only
    // after the join and needs no such care.
    std::atomic<bool> returned{false};
    bool wokenByPost = false;
    std::thread other(
        [&]
        {
            SendMessage(hwnd, WM_USER + 5, 0, 0);
            // A generous deadline; past it the waiter is woken, so a failure
            // does not hang.
            for (int i = 0; i < 500 && !returned; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Reached with the flag still false after 500 sleeps of 10 ms, about 5 seconds.
            if (!returned)
            {
                wokenByPost = true;
                PostMessage(hwnd, WM_NULL, 0, 0);
            }
        });
    // A single call without a loop: it has to return by itself once Recorder ran. The flag is set
    // before the join, as the other thread polls it.
    WaitMessage();
    returned = true;
    other.join();
    EXPECT_FALSE(wokenByPost) << "the wait went on after the sent message ran";
    EXPECT_TRUE(Saw(WM_USER + 5));
    EXPECT_EQ(g_procedureThread, GetCurrentThreadId());
    DestroyWindow(hwnd);
}

TEST(WindowLayer, TimersAndTranslatedCharacters)
{
    const HWND hwnd = MakeWindow();
    EXPECT_EQ(SetTimer(hwnd, 9, 1, nullptr), 9u);
    MSG msg;
    do
        ASSERT_TRUE(GetMessage(msg));
    while (msg.message != WM_TIMER);
    EXPECT_EQ(msg.wParam, 9u);
    EXPECT_TRUE(KillTimer(hwnd, 9));
    EXPECT_FALSE(KillTimer(hwnd, 9));

    const struct
    {
        unsigned int key;
        bool shift;
        char character;
    } keys[] = {{'A', false, 'a'},
                {'A', true, 'A'},
                {'1', true, '!'},
                {VK_OEM_2, false, '/'},
                {VK_F1, false, 0}};
    for (const auto& k : keys)
    {
        // Empties the queue, so that the three reads below get the three messages posted here.
        while (PeekMessage(msg, PM_REMOVE))
            DispatchMessage(msg);
        // Scan code 0x2A, in bits 16 to 23, is the left Shift. Shift goes down first and then down
        // again or up, so each row sets its own shift state whatever the row before left.
        PostMessage(hwnd, WM_KEYDOWN, VK_SHIFT, 0x002A0001);
        PostMessage(hwnd, k.shift ? WM_KEYDOWN : WM_KEYUP, VK_SHIFT, 0xC02A0001);
        PostMessage(hwnd, WM_KEYDOWN, k.key, 1);
        // The key state follows the messages as they are taken, so after the third read Shift is
        // settled and msg holds the key itself.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(GetMessage(msg));
        EXPECT_EQ((GetKeyState(VK_SHIFT) & 0x8000) != 0, k.shift);
        // A key without a character, such as F1, must give false here and no WM_CHAR.
        EXPECT_EQ(TranslateMessage(msg), k.character != 0);
        if (k.character)
        {
            ASSERT_TRUE(GetMessage(msg));
            EXPECT_EQ(msg.message, WM_CHAR);
            EXPECT_EQ(msg.wParam, static_cast<WPARAM>(k.character));
        }
    }
    DestroyWindow(hwnd);
}

// Scan codes name the keys where the US layout has them; the extended keys
// carry 0xE0 in the high byte.
TEST(WindowLayer, ScanCodesMapToTheirVirtualKeys)
{
    const struct
    {
        unsigned int code;
        unsigned int key;
        unsigned int sided; // MAPVK_VSC_TO_VK_EX
    } cases[] = {
        {0x1E, 'A', 'A'},
        {0x02, '1', '1'},
        {0x1A, VK_OEM_4, VK_OEM_4},
        {0x56, VK_OEM_102, VK_OEM_102},
        {0x2A, VK_SHIFT, VK_LSHIFT},
        {0x36, VK_SHIFT, VK_RSHIFT},
        {0xE01D, VK_CONTROL, VK_RCONTROL},
        {0xE038, VK_MENU, VK_RMENU},
        {0xE048, VK_UP, VK_UP},
        {0x48, VK_NUMPAD0 + 8, VK_NUMPAD0 + 8},
        {0x1C, VK_RETURN, VK_RETURN},
        // The keypad's Enter is reported as Enter: no key of its own.
        {0xE01C, 0, 0},
        {0x00, 0, 0},
        {0x1E00, 0, 0},
    };
    for (const auto& c : cases)
    {
        // The plain mapping gives VK_SHIFT for both 0x2A and 0x36; the other one tells left from
        // right. The prefix matters too: 0x48 is the keypad's 8, 0xE048 the Up arrow.
        EXPECT_EQ(MapVirtualKey(c.code, MAPVK_VSC_TO_VK), c.key) << c.code;
        EXPECT_EQ(MapVirtualKey(c.code, MAPVK_VSC_TO_VK_EX), c.sided) << c.code;
    }
    EXPECT_EQ(MapVirtualKey(0x1E, 0), 0u); // virtual key to scan code: not offered
}

TEST(WindowLayer, MouseLeaveTrackingAndCapture)
{
    const HWND hwnd = MakeWindow();
    ShowWindow(hwnd, SW_SHOW);
    // Inside the 100 x 100 window at the origin, so the request below starts with the pointer over
    // the window.
    SetCursorPos(50, 50);
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = hwnd;
    ASSERT_TRUE(TrackMouseEvent(track));
    SetCapture(hwnd);
    SetCursorPos(500, 500);
    MSG msg;
    auto leaves = [&]
    {
        int count = 0;
        while (PeekMessage(msg, PM_REMOVE))
        {
            count += msg.message == WM_MOUSELEAVE;
            DispatchMessage(msg);
        }
        return count;
    };
    EXPECT_EQ(leaves(), 0) << "no leave while captured";
    // The pointer is already outside at 500,500, so letting go of the capture brings the leave
    // that was held back.
    ReleaseCapture();
    EXPECT_EQ(leaves(), 1);
    SetCursorPos(600, 600);
    EXPECT_EQ(leaves(), 0) << "one notification per request";
    ASSERT_TRUE(TrackMouseEvent(track));
    EXPECT_EQ(leaves(), 1) << "outside already";
    DestroyWindow(hwnd);
}

// Answers WM_GETMINMAXINFO with a maximised position at the far corner.
LRESULT FarCorner(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETMINMAXINFO)
    {
        // Only the position is answered. The size stays as the caller proposed it, and the
        // maximised case below expects the work area's.
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMaxPosition = POINT{INT_MAX, INT_MAX};
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Positions near the int limits: rectangles keep their size and end at the
// limit; points beyond it are the limit.
TEST(WindowLayer, PositionsAtTheIntegerLimitsSaturate)
{
    auto rectOf = [](HWND hwnd)
    {
        RECT r;
        GetWindowRect(hwnd, r);
        return std::vector<int>{r.left, r.top, r.right, r.bottom};
    };
    WNDCLASSEX windowClass;
    windowClass.lpfnWndProc = &FarCorner;
    windowClass.className = "FarCorner";
    ASSERT_TRUE(RegisterClassEx(windowClass));
    const HWND hwnd =
        CreateWindowEx(0, "FarCorner", "", WS_POPUP, INT_MAX - 5, INT_MAX - 5, 100, 50, 0, nullptr);
    ASSERT_NE(hwnd, 0u);
    // A width of 100 from INT_MAX - 5 would end 95 past the limit, so the left edge moves back to
    // INT_MAX - 100; the height of 50 works the same way.
    EXPECT_EQ(rectOf(hwnd), (std::vector<int>{INT_MAX - 100, INT_MAX - 50, INT_MAX, INT_MAX}))
        << "created at INT_MAX - 5, 100 x 50";

    POINT point{200, -5};
    ASSERT_TRUE(ClientToScreen(hwnd, point));
    // INT_MAX - 100 + 200 would pass the limit and stops there, while INT_MAX - 50 - 5 fits and is
    // exact.
    EXPECT_EQ(point.x, INT_MAX);
    EXPECT_EQ(point.y, INT_MAX - 55);

    struct Case
    {
        const char* name;
        int x, y, width, height;
        unsigned int flags;
        std::vector<int> expected;
    };
    // The rows run in order on one window, each starting from the rectangle the last one left, so
    // they cannot be reordered freely. In the final row the width of 40000 is cut to 32767, while
    // the height of 70 is kept.
    const Case cases[] = {
        {"CW_USEDEFAULT as the position",
         CW_USEDEFAULT,
         CW_USEDEFAULT,
         0,
         0,
         SWP_NOSIZE,
         {INT_MIN, INT_MIN, INT_MIN + 100, INT_MIN + 50}},
        {"moved to the far corner",
         INT_MAX,
         INT_MAX,
         0,
         0,
         SWP_NOSIZE,
         {INT_MAX - 100, INT_MAX - 50, INT_MAX, INT_MAX}},
        {"grown at the far corner",
         0,
         0,
         300,
         200,
         SWP_NOMOVE,
         {INT_MAX - 300, INT_MAX - 200, INT_MAX, INT_MAX}},
        {"moved and sized past the near corner",
         INT_MIN,
         INT_MIN,
         40000,
         70,
         0,
         {INT_MIN, INT_MIN, INT_MIN + 32767, INT_MIN + 70}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetWindowPos(hwnd, 0, c.x, c.y, c.width, c.height,
                                 c.flags | SWP_NOZORDER | SWP_NOACTIVATE));
        EXPECT_EQ(rectOf(hwnd), c.expected);
    }

    // The window's corner is now at INT_MIN, so INT_MAX - INT_MIN and 3 - INT_MIN both lie above
    // the int range and give INT_MAX. The other way round, INT_MIN - 10 gives INT_MIN.
    point = POINT{INT_MAX, 3};
    ASSERT_TRUE(ScreenToClient(hwnd, point));
    EXPECT_EQ(point.x, INT_MAX);
    EXPECT_EQ(point.y, INT_MAX);
    point = POINT{-10, 0};
    ASSERT_TRUE(ClientToScreen(hwnd, point));
    EXPECT_EQ(point.x, INT_MIN);

    // Maximised where the window's answer puts it: the size is the work
    // area's, the position as far as that size allows.
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    RECT area;
    ASSERT_TRUE(GetDesktopWorkArea(area.left, area.top, area.right, area.bottom));
    EXPECT_EQ(rectOf(hwnd),
              (std::vector<int>{INT_MAX - (area.right - area.left),
                                INT_MAX - (area.bottom - area.top), INT_MAX, INT_MAX}));
    DestroyWindow(hwnd);
    UnregisterClass("FarCorner");

    // The cursor moved by synthetic input stops at the limits.
    ASSERT_TRUE(SetCursorPos(INT_MAX - 1, INT_MIN + 1));
    // Each axis starts one short of its limit and is pushed by 10, so plain addition would
    // overflow.
    mouse_event(MOUSEEVENTF_MOVE, 10, -10, 0);
    ASSERT_TRUE(GetCursorPos(point));
    EXPECT_EQ(point.x, INT_MAX);
    EXPECT_EQ(point.y, INT_MIN);
}

TEST(WindowLayer, TheHeadlessDesktopAndItsWorkArea)
{
    // The variable is read again by later queries: the change to 0x500 below takes effect in the
    // same process and is refused for its zero width.
    setenv("QM_HEADLESS_DESKTOP", "800x500", 1);
    DisplaySettings desktop;
    ASSERT_TRUE(GetDesktopDisplaySettings(desktop));
    EXPECT_EQ(desktop.width, 800u);
    EXPECT_EQ(desktop.height, 500u);
    EXPECT_EQ(desktop.frequency, 60u);
    const HWND hwnd = MakeWindow();
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    RECT rect;
    GetWindowRect(hwnd, rect);
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 500);
    DestroyWindow(hwnd);
    setenv("QM_HEADLESS_DESKTOP", "0x500", 1);
    EXPECT_FALSE(GetDesktopDisplaySettings(desktop));
}

TEST(WindowLayer, TheHeadlessDesktopMayLieAwayFromTheScreenOrigin)
{
    setenv("QM_HEADLESS_DESKTOP", "800x500+100-50", 1);
    DisplaySettings desktop;
    ASSERT_TRUE(GetDesktopDisplaySettings(desktop));
    EXPECT_EQ(desktop.width, 800u);
    EXPECT_EQ(desktop.left, 100);
    EXPECT_EQ(desktop.top, -50);
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(GetDesktopWorkArea(left, top, right, bottom));
    EXPECT_EQ(left, 100);
    EXPECT_EQ(top, -50);
    // Edges, not sizes: 100 + 800 = 900 and -50 + 500 = 450.
    EXPECT_EQ(right, 900);
    EXPECT_EQ(bottom, 450);
    // An offset needs both parts, one sign for each and digits after it; 1000000 is beyond the
    // accepted range.
    for (const char* wrong : {"800x500+100", "800x500+1000000+0", "800x500+1-x", "800x500++1+1"})
    {
        setenv("QM_HEADLESS_DESKTOP", wrong, 1);
        EXPECT_FALSE(GetDesktopDisplaySettings(desktop)) << wrong;
    }
    // Otherwise the last malformed value would stay in the environment for later tests of the
    // process.
    unsetenv("QM_HEADLESS_DESKTOP");
}

} // namespace
} // namespace quillomard::testing
