/*
 * Tests the console log window on a headless desktop of 1024x768: its layout, scrolling, keys, hit
 * areas, painting and its handling of output from other threads. A test makes its own window,
 * attaches a ConsoleOutputBuffer where text matters, sends messages directly or through the queue,
 * and then reads the scroll gadgets, the geometry or the pixels. The buffers are declared after
 * the window and so are destroyed first, which is why the tests that attach one end with
 * SetTextSource(nullptr).
 */
#include "support/testpaths.h"
#include "windowprobe.h"

#include "basetools/consoleoutputwindow.h"
#include "basetools/stringutils.h"
#include "platform/paint/pngfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

namespace quillomard::testing
{
namespace
{

using namespace platform;
using paint::Color;

// The log window with its protected parts in reach.
class LogWindow : public ConsoleOutputWindow
{
public:
    // Shown and pumped at once, so that a test starts with a visible window at the splash size and
    // its first messages handled. Tests that need the text area enlarge the window first.
    LogWindow()
    {
        Show();
        Pump();
    }
    using ConsoleOutputWindow::MouseHitTest;
};

// A buffer of numbered lines, each typed by its index (type = index % 7).
struct Lines
{
    explicit Lines(unsigned int count, unsigned int limit = 1000) : buffer(limit) { Add(count); }
    // Appends the whole batch under one lock. An attached window has heard of it by the time this
    // returns: tests read the gadgets straight afterwards without pumping.
    void Add(unsigned int count)
    {
        buffer.Lock();
        for (unsigned int i = 0; i < count; ++i, ++next)
            buffer.Append("line " + std::to_string(next) + "\n", next % 7);
        buffer.Unlock();
    }
    ConsoleOutputBuffer buffer;
    unsigned int next = 0;
};

void Key(HWND hwnd, unsigned int key)
{
    Deliver(hwnd, WM_KEYDOWN, key, 1);
    Deliver(hwnd, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
}

// The key with modifiers held around it.
void KeyWith(HWND hwnd, unsigned int key, bool shift, bool control)
{
    if (shift)
        Deliver(hwnd, WM_KEYDOWN, VK_SHIFT, 1);
    if (control)
        Deliver(hwnd, WM_KEYDOWN, VK_CONTROL, 1);
    Key(hwnd, key);
    // Released in reverse order. A modifier left down would change the meaning of the next key a
    // test sends.
    if (control)
        Deliver(hwnd, WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001));
    if (shift)
        Deliver(hwnd, WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC0000001));
}

TEST(ConsoleOutputWindow, StartsHiddenAtTheSplashSizeWithItsTexts)
{
    ConsoleOutputWindow window;
    EXPECT_FALSE(IsWindowVisible(window.GetHWND()));
    EXPECT_TRUE(window.IsSplashSized());
    EXPECT_EQ(window.GetPositionX(), (1024 - 432) / 2);
    EXPECT_EQ(window.GetPositionY(), (768 - 96) / 2);
    unsigned int minWidth = 0;
    unsigned int minHeight = 0;
    window.GetMinSize(minWidth, minHeight);
    EXPECT_EQ(minWidth, 432u);
    EXPECT_EQ(minHeight, 96u);
    EXPECT_TRUE(window.IsCloseGadgetEnabled());
    EXPECT_EQ(window.GetMouseWheelStep(), 3u);
    EXPECT_EQ(window.GetStatusText(), u"powered by quillomard");
    std::u16string title;
    AsciiToUnicode(window.GetText(), title);
    EXPECT_EQ(window.GetTitleText(), title);
    // The desktop is black here, too dark to frame with.
    EXPECT_EQ(window.GetFrameColor(), Color::Rgb(0, 78, 152));
    EXPECT_FALSE(window.IsTextAreaShown());
}

TEST(ConsoleOutputWindow, LayoutFollowsTheSize)
{
    // With bands of 48 pixels above and below and rows of 16, a height of 400 leaves 304 pixels or
    // 19 rows, of which 18 count as visible. The line bar stands 12 pixels from the right edge and
    // the column bar 52 from the bottom. Their lengths are height - 112 and width - 32, so 288 and
    // 568 at 600x400. The line bar's length is unsigned and wraps below a height of 112: 96 - 112
    // gives 0xFFFFFFF0. At exactly 112 it is 1.
    struct Case
    {
        unsigned int width, height;
        bool shown;
        unsigned int visibleLines, visibleColumns;
        int lineBarX, columnBarY;
        unsigned int lineBarLength, columnBarLength;
    } cases[] = {
        {432, 96, false, 1, 39, 420, 44, 0xFFFFFFF0u, 400},
        {432, 111, false, 1, 39, 420, 59, 0xFFFFFFFFu, 400},
        {432, 112, true, 1, 39, 420, 60, 1, 400}, // rows - 1 = 0 is raised to 1
        {600, 400, true, 18, 55, 588, 348, 288, 568},
        {1024, 768, true, 41, 96, 1012, 716, 656, 992},
    };
    LogWindow window;
    Lines lines(200);
    window.SetTextSource(&lines.buffer);
    for (const Case& c : cases)
    {
        window.SetSize(c.width, c.height);
        Pump();
        const ScrollGadget lineGadget = window.GetLineGadget();
        const ScrollGadget columnGadget = window.GetColumnGadget();
        EXPECT_EQ(window.IsTextAreaShown(), c.shown) << c.height;
        EXPECT_EQ(lineGadget.GetVisibleSize(), c.visibleLines) << c.height;
        EXPECT_EQ(columnGadget.GetVisibleSize(), c.visibleColumns) << c.width;
        EXPECT_EQ(lineGadget.GetBarPosX(), c.lineBarX);
        EXPECT_EQ(lineGadget.GetBarPosY(), 56);
        EXPECT_EQ(columnGadget.GetBarPosX(), 16);
        EXPECT_EQ(columnGadget.GetBarPosY(), c.columnBarY);
        EXPECT_EQ(lineGadget.GetBarLength(),
                  c.lineBarLength == 0xFFFFFFF0u || c.lineBarLength == 0xFFFFFFFFu
                      ? c.lineBarLength
                      : c.lineBarLength);
        EXPECT_EQ(columnGadget.GetBarLength(), c.columnBarLength);
        // The 200 lines and the empty one that the last newline opens.
        EXPECT_EQ(lineGadget.GetTotalSize(), 201u);
    }
    window.SetTextSource(nullptr);
}

TEST(ConsoleOutputWindow, NewOutputIsFollowedOnlyFromTheLastLine)
{
    LogWindow window;
    window.SetSize(600, 400);
    Lines lines(100);
    window.SetTextSource(&lines.buffer);
    Pump();
    EXPECT_EQ(window.GetLineGadget().GetTotalSize(), 101u);
    // A newly attached source is shown from its end: 101 lines less the 18 visible put the
    // position at 83.
    EXPECT_TRUE(window.GetLineGadget().IsPositionAtMaximum());
    lines.Add(10);
    EXPECT_EQ(window.GetLineGadget().GetPosition(), 111u - 18u);

    // One page up is the 18 visible lines, from 93 to 75, and takes the view off the last line, so
    // the next output must not move it.
    Key(window.GetHWND(), VK_PRIOR);
    const unsigned int scrolled = window.GetLineGadget().GetPosition();
    EXPECT_EQ(scrolled, 111u - 36u);
    lines.Add(10);
    EXPECT_EQ(window.GetLineGadget().GetPosition(), scrolled);
    EXPECT_EQ(window.GetLineGadget().GetTotalSize(), 121u);
    window.SetTextSource(nullptr);
}

// A line asked for goes to the top of the view, as far as the lines below
// it fill the view; it stays there while output goes on below.
TEST(ConsoleOutputWindow, FocusOnLineShowsTheLineAtTheTop)
{
    LogWindow window;
    window.SetSize(600, 400);
    Lines lines(100);
    window.SetTextSource(&lines.buffer);
    Pump();
    window.FocusOnLine(40);
    EXPECT_EQ(window.GetLineGadget().GetPosition(), 40u);
    lines.Add(10);
    EXPECT_EQ(window.GetLineGadget().GetPosition(), 40u);
    // Past the end, so the position stops at the maximum, 111 - 18 = 93.
    window.FocusOnLine(200);
    EXPECT_TRUE(window.GetLineGadget().IsPositionAtMaximum());
    window.FocusOnLine(0);
    EXPECT_EQ(window.GetLineGadget().GetPosition(), 0u);
    window.FocusOnLastLine();
    EXPECT_TRUE(window.GetLineGadget().IsPositionAtMaximum());
    window.SetTextSource(nullptr);
}

TEST(ConsoleOutputWindow, KeysScrollTheGadgets)
{
    LogWindow window;
    window.SetSize(600, 400); // 18 lines and 55 columns visible
    Lines lines(100);
    lines.buffer.Lock();
    // This text goes on the empty line after the last newline, so the total stays 101 while the
    // columns get room to scroll.
    lines.buffer.Append(std::string(300, 'x'), 0);
    lines.buffer.Unlock();
    window.SetTextSource(&lines.buffer);
    Pump();
    const HWND hwnd = window.GetHWND();
    // Each step starts from the position the one before left. A page is 18 lines or 55 columns,
    // and Ctrl with an arrow moves by a page: 19 + 18 = 37 and 1 + 55 = 56. The ends hold: Page Up
    // at 0 and Page Down at 101 - 18 = 83 change nothing, nor does Left at column 0. The X key
    // scrolls nothing.
    struct Step
    {
        unsigned int key;
        bool shift, control;
        unsigned int line, column;
    } steps[] = {
        {VK_HOME, false, false, 0, 0},   {VK_NEXT, false, false, 18, 0},
        {VK_DOWN, false, false, 19, 0},  {VK_DOWN, false, true, 37, 0},
        {VK_UP, false, false, 36, 0},    {VK_UP, false, true, 18, 0},
        {VK_PRIOR, false, false, 0, 0},  {VK_PRIOR, false, false, 0, 0},
        {VK_END, false, false, 83, 0},   {VK_NEXT, false, false, 83, 0},
        {VK_RIGHT, false, false, 83, 1}, {VK_RIGHT, false, true, 83, 56},
        {VK_LEFT, false, false, 83, 55}, {VK_LEFT, false, true, 83, 0},
        {VK_LEFT, false, false, 83, 0},  {'X', false, false, 83, 0},
    };
    for (const Step& s : steps)
    {
        KeyWith(hwnd, s.key, s.shift, s.control);
        EXPECT_EQ(window.GetLineGadget().GetPosition(), s.line) << s.key;
        EXPECT_EQ(window.GetColumnGadget().GetPosition(), s.column) << s.key;
    }
    window.SetTextSource(nullptr);
}

TEST(ConsoleOutputWindow, KeysMoveSizeAndShowTheWindow)
{
    LogWindow window;
    window.SetPositionAndSize(100, 100, 600, 400);
    Pump();
    const HWND hwnd = window.GetHWND();
    // Shift with an arrow changes the size by 32 pixels, and Ctrl with Shift moves the window by
    // 32: the width 600 becomes 632, the position 100 becomes 68.
    KeyWith(hwnd, VK_RIGHT, true, false);
    EXPECT_EQ(window.GetWidth(), 632u);
    KeyWith(hwnd, VK_DOWN, true, false);
    EXPECT_EQ(window.GetHeight(), 432u);
    KeyWith(hwnd, VK_LEFT, true, true);
    EXPECT_EQ(window.GetPositionX(), 68);
    KeyWith(hwnd, VK_UP, true, true);
    EXPECT_EQ(window.GetPositionY(), 68);

    Key(hwnd, 'C');
    EXPECT_TRUE(window.IsSplashSized());
    EXPECT_EQ(window.GetPositionX(), (1024 - 432) / 2);

    Key(hwnd, VK_SPACE);
    EXPECT_TRUE(window.IsMaximized());
    EXPECT_EQ(window.GetWidth(), 1024u);
    Key(hwnd, 'C'); // nothing while maximised
    EXPECT_TRUE(window.IsMaximized());
    Key(hwnd, VK_SPACE);
    EXPECT_FALSE(window.IsMaximized());

    // A size other than the splash size, so that the check after Shift+Space can tell going to the
    // splash size from merely restoring.
    window.SetSize(700, 500);
    Key(hwnd, VK_SPACE);
    ASSERT_TRUE(window.IsMaximized());
    KeyWith(hwnd, VK_SPACE, true, false);
    EXPECT_FALSE(window.IsMaximized());
    EXPECT_TRUE(window.IsSplashSized());

    KeyWith(hwnd, VK_SPACE, true, true); // Ctrl wins over Shift
    EXPECT_TRUE(window.IsMinimized());
    Pump();
}

TEST(ConsoleOutputWindow, EscapeAndTheCloseGadgetGoTogether)
{
    LogWindow window;
    window.SetSize(600, 400);
    Pump();
    const HWND hwnd = window.GetHWND();
    unsigned int subCode = 7;
    const int gy = 400 - 32;
    EXPECT_EQ(window.MouseHitTest(win_utils::Point(20, gy + 4), subCode),
              TopLevelWindow::e_area_close);
    EXPECT_EQ(subCode, 0u);

    window.EnableCloseGadget(false);
    EXPECT_EQ(window.MouseHitTest(win_utils::Point(20, gy + 4), subCode),
              TopLevelWindow::e_area_move);
    // Posted and pumped by hand, because the outcome to look for is a WM_QUIT in the queue.
    PostMessage(hwnd, WM_KEYDOWN, VK_ESCAPE, 1);
    MSG msg;
    while (PeekMessage(msg, PM_REMOVE))
    {
        EXPECT_NE(msg.message, WM_QUIT);
        DispatchMessage(msg);
    }
    // Alt+F4, with the Alt bit set beside the repeat count, has to leave the window alive too
    // while the gadget is disabled.
    Deliver(hwnd, WM_SYSKEYDOWN, VK_F4, 0x20000001);
    EXPECT_TRUE(IsWindow(hwnd));

    window.EnableCloseGadget(true);
    PostMessage(hwnd, WM_KEYDOWN, VK_ESCAPE, 1);
    bool quit = false;
    // WM_QUIT is noted and not dispatched, and the loop runs until the queue is empty, so that no
    // message is left over for a later test.
    while (PeekMessage(msg, PM_REMOVE))
    {
        quit = quit || msg.message == WM_QUIT;
        if (msg.message != WM_QUIT)
            DispatchMessage(msg);
    }
    EXPECT_TRUE(quit);
}

TEST(ConsoleOutputWindow, HitTestDividesTheBands)
{
    LogWindow window;
    window.SetSize(600, 400);
    Pump();
    const int gy = 368;
    // The gadgets are 16 pixels square with their top at 400 - 32 = 368. Measured from the right
    // edge at 600, size starts at 32, maximise at 64 and minimise at 96; close starts 16 from the
    // left. The rest of a band moves the window. The client area runs from y = 48 through 352, and
    // the bottom band starts at 353.
    struct Case
    {
        int x, y;
        TopLevelWindow::eWindowArea area;
    } cases[] = {
        {300, 0, TopLevelWindow::e_area_move},
        {300, 47, TopLevelWindow::e_area_move},
        {300, 48, TopLevelWindow::e_area_client},
        {300, 352, TopLevelWindow::e_area_client},
        {300, 353, TopLevelWindow::e_area_move},
        {568, gy, TopLevelWindow::e_area_size_both},
        {583, gy + 15, TopLevelWindow::e_area_size_both},
        {584, gy, TopLevelWindow::e_area_move},
        {536, gy, TopLevelWindow::e_area_maximize},
        {504, gy + 8, TopLevelWindow::e_area_minimize},
        {16, gy, TopLevelWindow::e_area_close},
        {31, gy + 15, TopLevelWindow::e_area_close},
        {32, gy, TopLevelWindow::e_area_move},
        {300, gy + 16, TopLevelWindow::e_area_move},
    };
    for (const Case& c : cases)
    {
        // Not 0, so that the check below shows that the hit test writes it.
        unsigned int subCode = 5;
        EXPECT_EQ(window.MouseHitTest(win_utils::Point(c.x, c.y), subCode), c.area)
            << c.x << "," << c.y;
        EXPECT_EQ(subCode, 0u);
    }
}

TEST(ConsoleOutputWindow, WheelScrollsLinesOrWithControlColumns)
{
    LogWindow window;
    window.SetSize(600, 400);
    Lines lines(100);
    lines.buffer.Lock();
    lines.buffer.Append(std::string(300, 'x'), 0);
    lines.buffer.Unlock();
    window.SetTextSource(&lines.buffer);
    Pump();
    const HWND hwnd = window.GetHWND();
    auto wheel = [&](int delta, unsigned int keys)
    {
        Deliver(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(keys, delta), MAKELPARAM(300, 300));
    };
    Key(hwnd, VK_HOME);
    // A notch is 120 and moves 3 lines, or 3 columns with Ctrl: -240 goes 6 lines down, and 119 is
    // short of a notch and moves nothing.
    wheel(-240, 0);
    EXPECT_EQ(window.GetLineGadget().GetPosition(), 6u);
    wheel(119, 0);
    EXPECT_EQ(window.GetLineGadget().GetPosition(), 6u);
    wheel(120, 0);
    EXPECT_EQ(window.GetLineGadget().GetPosition(), 3u);
    wheel(-360, MK_CONTROL);
    EXPECT_EQ(window.GetColumnGadget().GetPosition(), 9u);
    EXPECT_EQ(window.GetLineGadget().GetPosition(), 3u);

    // A wheel step beyond the visible lines scrolls one line per step.
    window.SetMouseWheelStep(50);
    // The step of 50 is more than the 18 visible lines, so two notches move 2 lines, from 3 to 5.
    wheel(-240, 0);
    EXPECT_EQ(window.GetLineGadget().GetPosition(), 5u);
    window.SetTextSource(nullptr);
}

TEST(ConsoleOutputWindow, SplashSizeShowsBandsOnlyAndChangesDoNotRepaint)
{
    LogWindow window;
    Lines lines(10);
    window.SetTextSource(&lines.buffer);
    Pump();
    ASSERT_TRUE(window.IsSplashSized());
    RECT update;
    EXPECT_FALSE(GetUpdateRect(window.GetHWND(), update));
    lines.Add(5);
    EXPECT_FALSE(GetUpdateRect(window.GetHWND(), update)) << "no text area, no repaint";
    window.SetSize(600, 400);
    Pump();
    lines.Add(5);
    EXPECT_TRUE(GetUpdateRect(window.GetHWND(), update));
    Pump();
    window.SetTextSource(nullptr);
}

TEST(ConsoleOutputWindow, MinimisedWindowsHearNoChanges)
{
    LogWindow window;
    window.SetSize(600, 400);
    Lines lines(10);
    window.SetTextSource(&lines.buffer);
    Pump();
    window.Minimize();
    Pump();
    lines.Add(20);
    // Still the first 10 lines and the empty last one; the 20 new lines only show in the total of
    // 31 after restoring.
    EXPECT_EQ(window.GetLineGadget().GetTotalSize(), 11u);
    window.Restore();
    Pump();
    EXPECT_EQ(window.GetLineGadget().GetTotalSize(), 31u) << "the buffer reports on hooking";
    window.SetTextSource(nullptr);
}

// The window painted headless: bands, gadgets, and each visible line in its
// own 16-pixel row in the colour of its type.
TEST(ConsoleOutputWindow, PaintsLinesInTheirRows)
{
    LogWindow window;
    window.SetPositionAndSize(0, 0, 640, 400); // 19 rows, 18 lines shown
    ConsoleOutputBuffer buffer(100);
    buffer.Lock();
    for (unsigned int i = 0; i < 30; ++i)
    {
        // Line 3 is shorter than the first column shown; line 25 makes the columns scroll.
        const std::string text = i == 3    ? std::string("x")
                                 : i == 25 ? std::string(100, 'w')
                                           : "line " + std::to_string(i) + " text";
        buffer.Append(text + "\n", i % 7);
    }
    buffer.Unlock();
    window.SetTextSource(&buffer);
    Key(window.GetHWND(), VK_HOME);
    Key(window.GetHWND(), VK_RIGHT);
    Key(window.GetHWND(), VK_RIGHT); // from the third column: line 3 ("x") is skipped
    Pump();

    WindowPixels pixels;
    ASSERT_TRUE(GetWindowPixels(window.GetHWND(), pixels));
    const paint::PixelBuffer view{pixels.pixels, pixels.width, pixels.height, pixels.stride, true};
    ASSERT_EQ(view.width, 640u);
    ASSERT_EQ(view.height, 400u);
    paint::WritePng(view, std::string(quillomard::testing_support::kTestBinaryDir) +
                              "/logwindow_lines.png");

    const Color typeColors[7] = {Color::Rgb(0, 255, 0),  Color::Rgb(255, 128, 0),
                                 Color::Rgb(255, 0, 0),  Color::Rgb(255, 255, 0),
                                 Color::Rgb(0, 255, 0),  Color::Rgb(255, 255, 255),
                                 Color::Rgb(0, 255, 255)};
    auto count = [&](int top, int bottom, int left, int right, auto match)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += match(view.GetPixel(x, y)) ? 1 : 0;
        return n;
    };
    const Color black = Color::Rgb(0, 0, 0);
    for (int row = 0; row < 19; ++row)
    {
        const int top = 48 + 16 * row;
        // Everything but the scroll thumbs (x from 628, y from 348) in the text area.
        const int ink =
            count(top, std::min(top + 16, 348), 0, 624, [&](Color c) { return c != black; });
        // Row 3 holds the single x, which lies left of the first column shown. Row 18 is the 19th
        // row, which no line fills as 18 are visible; its count stops at y = 348, where the column
        // thumb begins.
        if (row == 3 || row == 18)
        {
            EXPECT_EQ(ink, 0) << "row " << row << " stays empty";
            continue;
        }
        const Color expected = typeColors[row % 7];
        const int exact = count(top, top + 16, 16, 624, [&](Color c) { return c == expected; });
        EXPECT_GE(exact, 20) << "row " << row;
        EXPECT_EQ(count(top, top + 16, 0, 16, [&](Color c) { return c != black; }), 0)
            << "the left margin of row " << row;
    }
    // The active window's title is in the highlight colour.
    ASSERT_TRUE(window.IsActive());
    EXPECT_GE(count(0, 48, 0, 640, [](Color c) { return c == Color::Rgb(255, 255, 0); }), 20);
    // The line thumb sits at the right, the column thumb above the bottom band.
    const Color frame = Color::Rgb(0, 78, 152);
    // A copy, so that working out the thumb here leaves the window's own gadget as it is.
    ScrollGadget columns = window.GetColumnGadget();
    columns.UpdateThumbParameters();
    ASSERT_EQ(columns.GetPosition(), 2u);
    // The bar starts at x = 16. The pixel just left of the thumb is checked as well, which pins
    // its left edge exactly.
    const int thumbLeft = 16 + static_cast<int>(columns.GetThumbOffset());
    EXPECT_EQ(view.GetPixel(629, 60), frame);
    EXPECT_EQ(view.GetPixel(thumbLeft, 349), frame);
    EXPECT_EQ(view.GetPixel(thumbLeft - 1, 349), black);
    // Bands: the gradients run between the frame colour and black.
    EXPECT_NEAR(view.GetPixel(320, 0).b, 152, 3);
    // The bands mirror each other: the frame colour at the outer edges, y = 0 and 399, and nearly
    // black next to the text, at 46 and 353. Blue is the strongest part of the frame colour, so it
    // shows the fade best.
    EXPECT_LT(view.GetPixel(300, 46).b, 10);
    EXPECT_LT(view.GetPixel(300, 353).b, 10);
    EXPECT_GT(view.GetPixel(300, 399).b, 140);
    // Gadgets in the bottom band (gy = 368): maximise square, size triangle, close cross.
    EXPECT_EQ(view.GetPixel(576, 376), frame);
    EXPECT_EQ(view.GetPixel(622, 382), frame);
    EXPECT_EQ(view.GetPixel(24, 376), frame);
    window.SetTextSource(nullptr);
}

TEST(ConsoleOutputWindow, DisplayChangeWhileMinimisedRecentresOnRestore)
{
    LogWindow window;
    window.SetPositionAndSize(10, 10, 600, 400);
    Pump();
    window.Minimize();
    Pump();
    // Set before the message is delivered, so that the headless desktop already has the new size
    // when the window reacts.
    setenv("QM_HEADLESS_DESKTOP", "800x600", 1);
    Deliver(window.GetHWND(), WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
    EXPECT_TRUE(window.IsMinimized()) << "nothing happens while minimised";
    window.Restore();
    Pump();
    EXPECT_TRUE(window.IsSplashSized());
    EXPECT_EQ(window.GetPositionX(), (800 - 432) / 2);
    EXPECT_EQ(window.GetPositionY(), (600 - 96) / 2);

    // Restored at once when the display changes while the window shows.
    window.SetPositionAndSize(10, 10, 600, 400);
    // This also gives later tests in the same process the desktop size they expect.
    setenv("QM_HEADLESS_DESKTOP", "1024x768", 1);
    Deliver(window.GetHWND(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    EXPECT_TRUE(window.IsSplashSized());
    EXPECT_EQ(window.GetPositionX(), (1024 - 432) / 2);
}

// Writers on other threads report while the window thread scrolls; the
// gadgets end consistent.
TEST(ConsoleOutputWindow, WritersAndTheWindowThreadShareTheGadgets)
{
    LogWindow window;
    window.SetSize(600, 400);
    ConsoleBuffers console;
    // More than the 3 * 200 = 600 lines written below, so that none is dropped and the total can
    // be checked exactly, with the empty last line as 601.
    console.SetMaxOutputLines(5000);
    window.SetTextSource(&console.GetOutputBuffer());
    Pump();
    std::vector<std::thread> writers;
    for (int w = 0; w < 3; ++w)
        writers.emplace_back(
            [&console, w]
            {
                std::unique_ptr<ConsoleOutputStream> out(console.CreateOutputStream());
                for (int i = 0; i < 200; ++i)
                    *out << "writer " << w << " line " << i << std::endl;
            });
    // Up leaves the last line and End returns to it, so output can arrive both while the view
    // follows and while it stays put.
    for (int i = 0; i < 200; ++i)
        Key(window.GetHWND(), i % 2 ? VK_END : VK_UP);
    for (std::thread& writer : writers)
        writer.join();
    Pump();
    // The keys above may have ended while lines were still arriving, so the position is set once
    // more after the last one.
    Key(window.GetHWND(), VK_END);
    const ScrollGadget lines = window.GetLineGadget();
    EXPECT_EQ(lines.GetTotalSize(), 601u);
    EXPECT_TRUE(lines.IsPositionAtMaximum());
    window.SetTextSource(nullptr);
}

} // namespace
} // namespace quillomard::testing
