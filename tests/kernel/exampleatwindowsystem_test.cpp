// The example application in a real X11 window on the test's own X server
// (Xvfb), driven as a person drives it: through the server, with XTest; and
// a second instance refused there, its log window closed as a person would.
#include "kernelrun.h"

#include "basetools/syncprimitives.h"
#include "basetools/uid.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>

// Xlib's macros (None, Bool, KeyPress, ...) come after everything else; the
// file is compiled on its own for the same reason.
#include "window/x11server.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{

using namespace kernel_test;

// A person at the example's window on the test's own X server: the kernel
// runs with the DirectInput proxy in its folder, and the process cannot read
// any evdev device (none is readable in the test's environment; where one is,
// DirectInput reads it beside the window's own input). Each press is held
// until the window shows what it did, then let go, as a hand does: a press
// the kernel never sampled would prove nothing.
class ExampleAtAWindowSystem : public ::testing::Test
{
protected:
    using Clock = std::chrono::steady_clock;

    void SetUp() override
    {
        const std::string binary = quillomard::testing::FindXvfb();
        if (binary.empty())
            GTEST_SKIP() << "no Xvfb binary";
        m_server = std::make_unique<quillomard::testing::VirtualServer>(binary);
        ASSERT_FALSE(m_server->Display().empty()) << "Xvfb did not start";
        // The kernel's windows come and go while the test looks at them: a
        // request about one that went fails, and is answered as nothing.
        XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
        m_peer = std::make_unique<quillomard::testing::PeerConnection>(m_server->Display());
        ASSERT_NE(Peer(), nullptr);
        int event = 0, error = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(Peer(), &event, &error, &major, &minor));
        // A key held over slow frames must not repeat.
        XAutoRepeatOff(Peer());
        m_sandbox.AddExampleApplication(kExampleOpenGLPair);
        m_sandbox.SetWindowEnvironment("-u QM_WINDOW_BACKEND DISPLAY=" + m_server->Display());
    }

    void TearDown() override
    {
        if (m_kernel.joinable())
        {
            if (m_window != 0 && m_peer)
                m_peer->SendDelete(m_window);
            m_kernel.join();
        }
    }

    ::Display* Peer() const { return m_peer->Get(); }

    static constexpr unsigned long kMenuBarColour = 0x8BA7E5;
    // The console's command line, along its foot.
    static constexpr int kLineLeft = 14;
    static constexpr int kLineRight = 290;
    static constexpr int kLineTop = 450;
    static constexpr int kLineBottom = 471;
    // The console's output area, above the command line, and the right end
    // of both (left of the scroll bar); the text starts a margin in.
    static constexpr int kOutputTop = 284;
    static constexpr int kConsoleRight = 600;
    static constexpr int kTextMargin = 4;

    void StartKernel(const std::string& arguments = "")
    {
        m_kernel = std::thread(
            [this, arguments]
            {
                m_run = m_sandbox.Run(arguments);
                m_ended = true;
            });
    }

    // Polls until done() holds, for at most the time given.
    static bool Await(const std::function<bool()>& done, int seconds = 30)
    {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
        while (!done())
        {
            if (Clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // The example's main window once it shows its GUI: the menu bar's light
    // blue across the top of the 640 x 480 client area.
    bool AwaitWindow()
    {
        return Await(
            [this]
            {
                m_window = FindExampleWindow();
                if (m_window == 0)
                    return false;
                Grab();
                return m_pixels != nullptr && m_pixels->width == 640 && m_pixels->height == 480 &&
                       Pixel(320, 14) == kMenuBarColour;
            },
            60);
    }

    ::Window FindExampleWindow() const
    {
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        ::Window found = 0;
        if (!XQueryTree(Peer(), m_peer->Root(), &root, &parent, &children, &count))
            return 0;
        for (unsigned int i = 0; i < count && !found; ++i)
        {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(Peer(), children[i], &name) && name)
            {
                if (std::string(name).starts_with("quillomard example") &&
                    XGetWindowAttributes(Peer(), children[i], &attributes) &&
                    attributes.map_state == IsViewable)
                    found = children[i];
                XFree(name);
            }
        }
        if (children)
            XFree(children);
        return found;
    }

    // What the window shows now; false when it differs from the last grab.
    bool Grab()
    {
        const auto geometry = m_peer->Geometry(m_window);
        if (!geometry)
            return false;
        m_origin = {geometry->x, geometry->y};
        XImage* image = XGetImage(Peer(), m_window, 0, 0, geometry->width, geometry->height,
                                  AllPlanes, ZPixmap);
        if (image == nullptr)
            return false;
        const std::size_t size = static_cast<std::size_t>(image->bytes_per_line) * image->height;
        const bool same = m_pixels != nullptr &&
                          m_pixels->bytes_per_line == image->bytes_per_line &&
                          m_pixels->height == image->height &&
                          std::equal(image->data, image->data + size, m_pixels->data);
        m_pixels.reset(image);
        return same;
    }

    // The colour of a client pixel in the last grab, 0xRRGGBB.
    unsigned long Pixel(int x, int y) const { return XGetPixel(m_pixels.get(), x, y) & 0xFFFFFF; }

    // Waits until the window has shown this many new frames: the kernel has
    // sampled its devices since what the test did before.
    void AwaitFrames(int frames)
    {
        for (int shown = 0; shown < frames; ++shown)
            ASSERT_TRUE(Await([this] { return !Grab(); })) << "the window shows no new frame";
    }

    void PointAt(int x, int y)
    {
        XTestFakeMotionEvent(Peer(), 0, m_origin.first + x, m_origin.second + y, CurrentTime);
        XSync(Peer(), False);
        AwaitFrames(3);
    }

    // Presses (press(true)), holds until the window shows what the press did
    // (until() holds) and lets go (press(false)), as a hand does. A frame that
    // takes longer than the GUI's repeat delay (a loaded machine, the
    // sanitized build) may repeat a key before it is let go.
    // False when the window never showed it.
    bool Hold(const std::function<void(bool)>& press, const std::function<bool()>& until)
    {
        press(true);
        XSync(Peer(), False);
        const bool shown = Await([&] { return Grab(), until(); });
        press(false);
        XSync(Peer(), False);
        AwaitFrames(3);
        return shown;
    }

    bool Click(const std::function<bool()>& until)
    {
        return Hold([this](bool down) { XTestFakeButtonEvent(Peer(), Button1, down, CurrentTime); },
                    until);
    }

    bool Type(KeySym symbol, const std::function<bool()>& until)
    {
        const ::KeyCode code = XKeysymToKeycode(Peer(), symbol);
        return code != 0 &&
               Hold([&](bool down) { XTestFakeKeyEvent(Peer(), code, down, CurrentTime); }, until);
    }

    // The example started, its window focused and F11 pressed: the console
    // shows over the background.
    void StartWithTheConsoleOpen()
    {
        StartKernel();
        ASSERT_TRUE(AwaitWindow()) << "the example's window never showed";
        Focus(m_window);
        constexpr unsigned long kBackground = 0x000080;
        ASSERT_TRUE(Type(XK_F11, [this] { return Pixel(15, 331) != kBackground; }))
            << "F11 opened no console";
    }

    // The light text on the teal command line (not its red blinking caret),
    // the white echo of a line run and the green (info) output lines.
    static bool IsLineText(unsigned long pixel) { return ((pixel >> 8) & 0xFF) >= 0xA0; }
    static bool IsEcho(unsigned long pixel)
    {
        return (pixel >> 16) >= 0xA0 && ((pixel >> 8) & 0xFF) >= 0xA0 && (pixel & 0xFF) >= 0xA0;
    }
    static bool IsOutput(unsigned long pixel)
    {
        return (pixel >> 16) < 0x60 && ((pixel >> 8) & 0xFF) >= 0xA0 && (pixel & 0xFF) < 0x60;
    }

    // The text pixels of the command line at the console's foot in the last
    // grab.
    int Written() const
    {
        int count = 0;
        for (int y = kLineTop; y < kLineBottom; ++y)
            for (int x = kLineLeft; x < kLineRight; ++x)
                count += IsLineText(Pixel(x, y)) ? 1 : 0;
        return count;
    }

    // The rightmost column of the console's width with ink in the rows; -1
    // for none.
    int InkRight(int top, int bottom, bool (*ink)(unsigned long)) const
    {
        for (int x = kConsoleRight - 1; x >= kLineLeft; --x)
            for (int y = top; y < bottom; ++y)
                if (ink(Pixel(x, y)))
                    return x;
        return -1;
    }

    // Waits until the window shows the same picture twice a while apart: the
    // kernel draws no more frames (its window is inactive).
    bool AwaitStill()
    {
        return Await(
            [this]
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return Grab();
            });
    }

    // A window of another client, which the focus can go to.
    ::Window OtherWindow()
    {
        const ::Window other =
            XCreateSimpleWindow(Peer(), m_peer->Root(), 0, 0, 50, 50, 0, 0, 0xFFFFFF);
        XMapWindow(Peer(), other);
        XSync(Peer(), False);
        return other;
    }

    void Focus(::Window window)
    {
        XSetInputFocus(Peer(), window, RevertToParent, CurrentTime);
        XSync(Peer(), False);
    }

    // The kernel's run, waited for at most the time given; false when it
    // goes on longer.
    bool AwaitEnd(int seconds)
    {
        const bool ended = Await([this] { return m_ended.load(); }, seconds);
        if (ended)
            m_kernel.join();
        return ended;
    }

    struct ImageDeleter
    {
        void operator()(XImage* image) const { XDestroyImage(image); }
    };

    std::unique_ptr<quillomard::testing::VirtualServer> m_server;
    std::unique_ptr<quillomard::testing::PeerConnection> m_peer;
    KernelSandbox m_sandbox;
    std::thread m_kernel;
    std::atomic<bool> m_ended{false};
    KernelRun m_run;
    ::Window m_window = 0;
    std::pair<int, int> m_origin;
    std::unique_ptr<XImage, ImageDeleter> m_pixels;
};

TEST_F(ExampleAtAWindowSystem,
       AClickOpensTheSettingsMenuEscapeClosesItAndTypedTextReachesTheConsole)
{
    StartKernel();
    ASSERT_TRUE(AwaitWindow()) << "the example's window never showed";
    // The window manager's part: the window has the keyboard focus.
    XSetInputFocus(Peer(), m_window, RevertToParent, CurrentTime);
    constexpr unsigned long kBackground = 0x000080;
    // Below the "Settings" title, where its menu opens over the background.
    const auto menuShows = [this]
    {
        return Pixel(30, 45) != kBackground;
    };
    AwaitFrames(1);
    ASSERT_FALSE(menuShows());

    PointAt(50, 13);
    ASSERT_TRUE(Click(menuShows)) << "a click on Settings opened no menu";
    // Escape closes it, and the run goes on (no GUI window shows).
    ASSERT_TRUE(Type(XK_Escape, [&] { return !menuShows(); })) << "Escape left the menu open";
    ASSERT_FALSE(m_ended) << "Escape on the open menu ended the run";
    ASSERT_TRUE(Click(menuShows)) << "a click on Settings opened no menu after Escape";
    // A second click closes it again.
    ASSERT_TRUE(Click([&] { return !menuShows(); })) << "the menu stayed open";

    // F11 opens the console at the lower left with its command line focused;
    // the line typed there is run on the example's interpreter, which echoes
    // it in the log.
    const auto consoleShows = [this]
    {
        return Pixel(15, 331) != kBackground;
    };
    ASSERT_TRUE(Type(XK_F11, consoleShows)) << "F11 opened no console";
    // Each key is held until the command line shows it.
    for (KeySym key : {XK_h, XK_e, XK_l, XK_p})
    {
        const int before = Written();
        ASSERT_TRUE(Type(key, [&] { return Written() > before; }))
            << XKeysymToString(key) << " never reached the command line";
    }
    // Enter runs the line and empties it.
    ASSERT_TRUE(Type(XK_Return, [&] { return Written() == 0; })) << "the line was not run";
    m_peer->SendDelete(m_window);
    m_kernel.join();
    EXPECT_EQ(m_run.status, 0) << m_run.output << m_run.log;
    EXPECT_TRUE(Contains(m_run.log, "SystemKeyboard reads the window's keys")) << m_run.log;
    EXPECT_TRUE(Contains(m_run.log, "through DirectInput.")) << m_run.log;
    // The console echoes the line it runs (a slow frame may have repeated a key).
    EXPECT_TRUE(std::regex_search(m_run.log, std::regex("\n>h+e+l+p+\n"))) << m_run.log;
}

// The Latin-1 letters a keyboard types (here the keys 1 to 4, given é, ü, ß
// and ñ as a layout would) show in the console: each in its command line as
// it is typed, then in the echo of the line run and in the output of the
// command, "help", that names them. The console's font is monospaced: the
// letters take the columns after "help " in the line, after ">help " in the
// echo (white) and after "Command: " in the output (green), the last line.
TEST_F(ExampleAtAWindowSystem, Latin1LettersTypedIntoTheConsoleShowInItsLineEchoAndOutput)
{
    const KeySym letters[] = {XK_eacute, XK_udiaeresis, XK_ssharp, XK_ntilde};
    const KeySym keys[] = {XK_1, XK_2, XK_3, XK_4};
    for (std::size_t i = 0; i < std::size(keys); ++i)
    {
        KeySym symbols[] = {letters[i], letters[i]};
        XChangeKeyboardMapping(Peer(), XKeysymToKeycode(Peer(), keys[i]), 2, symbols, 1);
    }
    XSync(Peer(), False);
    ASSERT_NO_FATAL_FAILURE(StartWithTheConsoleOpen());
    for (KeySym key : {XK_h, XK_e, XK_l, XK_p})
    {
        const int before = Written();
        ASSERT_TRUE(Type(key, [&] { return Written() > before; }))
            << XKeysymToString(key) << " never reached the command line";
    }
    // A blank shows nothing: it is held as long as a hand holds a key.
    const Clock::time_point spaceUp = Clock::now() + std::chrono::milliseconds(150);
    ASSERT_TRUE(Type(XK_space, [&] { return Clock::now() >= spaceUp; }));
    const int helpRight = InkRight(kLineTop, kLineBottom, IsLineText);
    for (KeySym letter : letters)
    {
        const int before = Written();
        ASSERT_TRUE(Type(letter, [&] { return Written() > before; }))
            << XKeysymToString(letter) << " never showed in the command line";
    }
    // Four letters and the blank before them: five columns.
    const float column = (InkRight(kLineTop, kLineBottom, IsLineText) - helpRight) / 5.0f;
    ASSERT_GT(column, 4.0f);
    ASSERT_TRUE(Type(XK_Return, [&] { return Written() == 0; })) << "the line was not run";
    AwaitFrames(2);

    // The rows of the output's last line, then those of the echo above it:
    // each the lowest run of rows with ink of its colour above a bottom.
    const auto rowsAbove = [this](int bottom, bool (*ink)(unsigned long))
    {
        while (bottom > kOutputTop && InkRight(bottom - 1, bottom, ink) < 0)
            --bottom;
        int top = bottom;
        while (top > kOutputTop && InkRight(top - 1, top, ink) >= 0)
            --top;
        return std::pair{top, bottom};
    };
    const auto [outputTop, outputBottom] = rowsAbove(kLineTop, IsOutput);
    const auto [echoTop, echoBottom] = rowsAbove(outputTop, IsEcho);
    const auto inkIn = [&](int top, int bottom, int firstColumn, bool (*ink)(unsigned long))
    {
        const int left = kLineLeft + kTextMargin + static_cast<int>(firstColumn * column);
        const int right = left + static_cast<int>(4 * column);
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += ink(Pixel(x, y)) ? 1 : 0;
        return count;
    };
    const int echo = inkIn(echoTop, echoBottom, 6, IsEcho);
    const int output = inkIn(outputTop, outputBottom, 9, IsOutput);
    m_peer->SendDelete(m_window);
    m_kernel.join();
    EXPECT_EQ(m_run.status, 0) << m_run.output << m_run.log;
    // The line run, as UTF-8 (a slow frame may have repeated a key).
    EXPECT_TRUE(std::regex_search(
        m_run.log, std::regex("\n>h+e+l+p+ (\xC3\xA9)+(\xC3\xBC)+(\xC3\x9F)+(\xC3\xB1)+\n")))
        << m_run.log;
    EXPECT_TRUE(std::regex_search(
        m_run.log,
        std::regex("\nCommand: (\xC3\xA9)+(\xC3\xBC)+(\xC3\x9F)+(\xC3\xB1)+ not found\\.\n")))
        << m_run.log;
    // Each of the four glyphs has ink of its own.
    EXPECT_GT(echo, 40) << "the echo shows no letters";
    EXPECT_GT(output, 40) << "the output shows no letters";
}

// The View menu opens the keyboard and the mouse state pane side by side:
// the text of each lies inside the window and clear of the other's. The
// Help menu's about box shows the example's own four lines beside the logo.
TEST_F(ExampleAtAWindowSystem, TheStatePanesOpenSideBySideAndTheAboutBoxHasTheExamplesText)
{
    StartKernel();
    ASSERT_TRUE(AwaitWindow()) << "the example's window never showed";
    Focus(m_window);
    // The menu's light blue below its title (also over a pane's text).
    int menuX = 0;
    const auto menuShows = [&]
    {
        const unsigned long pixel = Pixel(menuX, 36);
        return (pixel >> 16) < 0x80 && ((pixel >> 8) & 0xFF) >= 0x80 && (pixel & 0xFF) >= 0xF0;
    };
    // The pane's light text (white, its title yellow; the cube's orange is
    // darker in green): its bounding box, away from the pointer's white
    // cursor.
    struct Box
    {
        int left = 640, top = 480, right = -1, bottom = -1;
    };
    std::pair<int, int> pointer;
    const auto textBox = [&]
    {
        Box box;
        for (int y = 28; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
            {
                const unsigned long pixel = Pixel(x, y);
                const bool cursor = x >= pointer.first - 4 && x < pointer.first + 24 &&
                                    y >= pointer.second - 4 && y < pointer.second + 32;
                if (cursor || (pixel >> 16) < 0xD0 || ((pixel >> 8) & 0xFF) < 0xD0)
                    continue;
                box = Box{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                          std::max(box.bottom, y)};
            }
        return box;
    };
    // The menu's item at that height shows its window, or hides it (shown()
    // holds then).
    const auto choose = [&](int titleX, int itemY, const std::function<bool()>& shown)
    {
        menuX = titleX - 7;
        PointAt(pointer.first = titleX, pointer.second = 13);
        if (!Click(menuShows))
            return false;
        // The item acts when the button goes up, as a hand lets go.
        PointAt(pointer.first = titleX + 40, pointer.second = itemY);
        const Clock::time_point up = Clock::now() + std::chrono::milliseconds(150);
        Click([&] { return Clock::now() >= up; });
        return Await([&] { return Grab(), shown(); });
    };
    const auto anyText = [&]
    {
        return textBox().right >= 0;
    };
    const auto noText = [&]
    {
        return textBox().right < 0;
    };
    ASSERT_TRUE(choose(118, 135, anyText)) << "no keyboard state pane";
    const Box keyboard = textBox();
    ASSERT_TRUE(choose(118, 135, noText)) << "the keyboard state pane stayed";
    ASSERT_TRUE(choose(118, 111, anyText)) << "no mouse state pane";
    const Box mouse = textBox();
    ASSERT_TRUE(choose(118, 111, noText)) << "the mouse state pane stayed";
    EXPECT_TRUE(keyboard.right < mouse.left || mouse.right < keyboard.left ||
                keyboard.bottom < mouse.top || mouse.bottom < keyboard.top)
        << "keyboard " << keyboard.left << "," << keyboard.top << " to " << keyboard.right << ","
        << keyboard.bottom << "; mouse " << mouse.left << "," << mouse.top << " to " << mouse.right
        << "," << mouse.bottom;

    // The about box at (150, 140), its light body at (420, 280): its text's
    // dark lines from the top of the work area down, left of the logo.
    const auto darkLines = [this]
    {
        int lines = 0;
        bool inLine = false;
        for (int y = 170; y < 280; ++y)
        {
            bool dark = false;
            for (int x = 158; x < 420 && !dark; ++x)
            {
                const unsigned long pixel = Pixel(x, y);
                dark = (pixel >> 16) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 200;
            }
            lines += dark && !inLine ? 1 : 0;
            inLine = dark;
        }
        return lines;
    };
    const auto aboutShows = [this]
    {
        const unsigned long pixel = Pixel(420, 280);
        return (pixel >> 16) >= 0xA0 && ((pixel >> 8) & 0xFF) >= 0xA0 && (pixel & 0xFF) >= 0xA0;
    };
    ASSERT_TRUE(choose(165, 39, aboutShows)) << "no about box";
    EXPECT_EQ(darkLines(), 4);
    m_peer->SendDelete(m_window);
    m_kernel.join();
    EXPECT_EQ(m_run.status, 0) << m_run.output << m_run.log;
}

// The focus goes to another client's window while 'a' is held in the
// console and comes back after 'a' was let go there: the kernel, waiting
// while its window is inactive, draws again as soon as the focus is back, and
// the key it never saw released is up (the GUI does not repeat it).
TEST_F(ExampleAtAWindowSystem, AfterTheFocusLeftAndCameBackFramesGoOnAndAKeyLetGoElsewhereIsUp)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTheConsoleOpen());
    const ::Window other = OtherWindow();
    const ::KeyCode a = XKeysymToKeycode(Peer(), XK_a);
    XTestFakeKeyEvent(Peer(), a, True, CurrentTime);
    XSync(Peer(), False);
    ASSERT_TRUE(Await([this] { return Grab(), Written() > 0; }))
        << "'a' never reached the command line";
    Focus(other);
    XTestFakeKeyEvent(Peer(), a, False, CurrentTime);
    XSync(Peer(), False);
    ASSERT_TRUE(AwaitStill()) << "the inactive window went on drawing";

    // The sanitized build draws a frame several times slower.
    const auto prompt =
        std::chrono::milliseconds(std::string(QM_TEST_VARIANT_SUFFIX).empty() ? 500 : 2000);
    Focus(m_window);
    const Clock::time_point back = Clock::now();
    bool drawn = false;
    while (!drawn && Clock::now() - back < prompt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        drawn = !Grab();
    }
    EXPECT_TRUE(drawn) << "no frame within " << prompt.count() << " ms of the focus coming back";
    // Long enough for many repeats of a key the GUI took for held.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    AwaitFrames(3);
    ASSERT_TRUE(Type(XK_Return, [&] { return Written() == 0; })) << "the line was not run";
    m_peer->SendDelete(m_window);
    m_kernel.join();
    XDestroyWindow(Peer(), other);
    EXPECT_EQ(m_run.status, 0) << m_run.output << m_run.log;
    // The echo of the line run: one 'a' (a slow frame may repeat it once
    // before the focus left).
    EXPECT_TRUE(std::regex_search(m_run.log, std::regex("\n>a{1,2}\n"))) << m_run.log;
}

// Another client destroys the inactive main window: the run ends as when
// the window is closed, and soon.
TEST_F(ExampleAtAWindowSystem, AMainWindowDestroyedFromOutsideEndsTheRun)
{
    StartKernel();
    ASSERT_TRUE(AwaitWindow()) << "the example's window never showed";
    const ::Window other = OtherWindow();
    Focus(other);
    ASSERT_TRUE(AwaitStill());
    XDestroyWindow(Peer(), m_window);
    XSync(Peer(), False);
    m_window = 0;
    ASSERT_TRUE(AwaitEnd(5)) << "the kernel went on without its window";
    EXPECT_EQ(m_run.status, 0) << m_run.output << m_run.log;
    EXPECT_TRUE(Contains(m_run.log, "Clean exit.")) << m_run.log;
}

// The X server goes away under a running kernel: the run fails and says
// where its log is kept.
TEST_F(ExampleAtAWindowSystem, ALostConnectionFailsTheRunWithItsLogNamed)
{
    StartKernel();
    ASSERT_TRUE(AwaitWindow()) << "the example's window never showed";
    m_window = 0;
    m_pixels.reset();
    m_peer.reset(); // the test's own connection goes first
    m_server.reset();
    ASSERT_TRUE(AwaitEnd(5)) << "the kernel went on without its X server";
    EXPECT_EQ(m_run.status, 1) << m_run.output << m_run.log;
    EXPECT_TRUE(Contains(m_run.log, "The connection to the window system was lost.")) << m_run.log;
    EXPECT_FALSE(NamedKeptLog(m_run.errors).empty()) << m_run.errors;
}

// -qmk-help at a window system writes its option list to standard error and
// opens the log window at the list's first line (the help is yellow there,
// the lines below it green), where it waits to be closed.
TEST_F(ExampleAtAWindowSystem, HelpGoesToStandardErrorAndTheLogWindowOpensAtIt)
{
    StartKernel("-qmk-help");
    ::Window log = 0;
    const auto yellowAtTop = [&]
    {
        log = m_peer->FindByTitle("qm_kernel");
        if (log == 0)
            return false;
        m_window = log;
        Grab();
        if (m_pixels == nullptr || m_pixels->height < 80)
            return false;
        // The first text row, below the title band.
        for (int y = 52; y < 72; ++y)
            for (int x = 16; x < 200; ++x)
                if (Pixel(x, y) == 0xFFFF00)
                    return true;
        return false;
    };
    EXPECT_TRUE(Await(yellowAtTop, 20)) << "the log window does not open at the help";
    ASSERT_NE(log, 0u) << "no log window";
    m_peer->SendDelete(log);
    m_window = 0;
    ASSERT_TRUE(AwaitEnd(30)) << "closing the log window did not end the run";
    EXPECT_EQ(m_run.status, 0) << m_run.output;
    EXPECT_TRUE(Contains(m_run.errors, "-qmk-help, Print kernel-help only.")) << m_run.errors;
    EXPECT_TRUE(Contains(m_run.errors, "-qmk-app=application-plugin-name")) << m_run.errors;
}

// A second instance at a window system: the refusal reaches standard error
// there too, the log window waits for its close as after any failed run,
// and the run ends with exit status 1 and names the log it kept.
TEST(KernelAtAWindowSystem, ARefusedSecondInstanceSaysSoOnStandardError)
{
    const std::string binary = quillomard::testing::FindXvfb();
    if (binary.empty())
        GTEST_SKIP() << "no Xvfb binary";
    const quillomard::testing::VirtualServer server(binary);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    quillomard::testing::PeerConnection peer(server.Display());
    ASSERT_NE(peer.Get(), nullptr);
    KernelSandbox sandbox;
    sandbox.AddPlugin("kplug_app_alpha");
    sandbox.SetWindowEnvironment("-u QM_WINDOW_BACKEND DISPLAY=" + server.Display());
    ::setenv("XDG_RUNTIME_DIR", sandbox.RunDir().c_str(), 1);
    const quillomard::SingleInstanceFlagSentry first(
        "quillomardTest.Application.Alpha" + quillomard::UID(0x4B, 0x45, 0x52, 1).ToString(), true);
    ASSERT_TRUE(first.IsAcquired());

    KernelRun run;
    std::atomic<bool> done = false;
    std::thread kernel(
        [&]
        {
            run = sandbox.Run("");
            done = true;
        });
    // A person closes the log window that waits (closing it early only
    // makes the kernel show it again for the wait).
    for (int tries = 0; !done && tries < 3000; ++tries)
    {
        if (const ::Window log = peer.FindByTitle("qm_kernel"))
            peer.SendDelete(log);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kernel.join();
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Contains(run.errors, "Another instance of \"Test.Application.Alpha\" is already "
                                     "running. Exiting.\n"))
        << run.errors;
    EXPECT_FALSE(NamedKeptLog(run.errors).empty()) << run.errors;
    EXPECT_TRUE(Contains(run.log, "Waiting close confirmation.")) << run.log;
}

} // namespace
