// The example application in a real X11 window on the test's own X server
// (Xvfb), driven as a person drives it: through the server, with XTest.
#include "kernelrun.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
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
// DirectInput reads it beside the window's own input). Presses are held as
// long as a hand holds a key, measured in the frames the window shows: a
// press the kernel never samples would prove nothing.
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
            if (m_window != 0)
                m_peer->SendDelete(m_window);
            m_kernel.join();
        }
    }

    ::Display* Peer() const { return m_peer->Get(); }

    static constexpr unsigned long kMenuBarColour = 0x8BA7E5;

    void StartKernel()
    {
        m_kernel = std::thread([this] { m_run = m_sandbox.Run(""); });
    }

    // Polls until done() holds, for at most a minute.
    static bool Await(const std::function<bool()>& done)
    {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(60);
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
            });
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

    // Presses, holds until until() holds (three frames when there is
    // nothing to see) and releases.
    void Click(const std::function<bool()>& until = {})
    {
        XTestFakeButtonEvent(Peer(), Button1, True, CurrentTime);
        XSync(Peer(), False);
        if (until)
            EXPECT_TRUE(Await([&] { return Grab(), until(); }));
        else
            AwaitFrames(3);
        XTestFakeButtonEvent(Peer(), Button1, False, CurrentTime);
        XSync(Peer(), False);
        AwaitFrames(3);
    }

    void Type(KeySym symbol)
    {
        const ::KeyCode code = XKeysymToKeycode(Peer(), symbol);
        ASSERT_NE(code, 0);
        XTestFakeKeyEvent(Peer(), code, True, CurrentTime);
        XSync(Peer(), False);
        AwaitFrames(3);
        XTestFakeKeyEvent(Peer(), code, False, CurrentTime);
        XSync(Peer(), False);
        AwaitFrames(3);
    }

    struct ImageDeleter
    {
        void operator()(XImage* image) const { XDestroyImage(image); }
    };

    std::unique_ptr<quillomard::testing::VirtualServer> m_server;
    std::unique_ptr<quillomard::testing::PeerConnection> m_peer;
    KernelSandbox m_sandbox;
    std::thread m_kernel;
    KernelRun m_run;
    ::Window m_window = 0;
    std::pair<int, int> m_origin;
    std::unique_ptr<XImage, ImageDeleter> m_pixels;
};

TEST_F(ExampleAtAWindowSystem, AClickOpensTheSettingsMenuAndTypedTextReachesTheConsole)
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
    Click(menuShows);
    EXPECT_TRUE(menuShows()) << "a click on Settings opened no menu";
    // A second click closes it again.
    Click([&] { return !menuShows(); });

    // F11 opens the console with its command line focused; the line typed
    // there is run on the example's interpreter, which echoes it in the log.
    for (KeySym key : {XK_F11, XK_h, XK_e, XK_l, XK_p, XK_Return})
        Type(key);
    m_peer->SendDelete(m_window);
    m_kernel.join();
    EXPECT_EQ(m_run.status, 0) << m_run.output << m_run.log;
    EXPECT_TRUE(Contains(m_run.log, "SystemKeyboard reads the window's keys")) << m_run.log;
    EXPECT_TRUE(Contains(m_run.log, "through DirectInput.")) << m_run.log;
    EXPECT_TRUE(Contains(m_run.log, ">help\n")) << m_run.log;
}

} // namespace
