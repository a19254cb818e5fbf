/*
 * Checks how the subsystem's window turns window messages into observer events and which system
 * commands it keeps from the default window procedure. Messages are posted and pumped, or sent
 * directly, to a real window. Results are then read from two sides: the observer's list of event
 * strings shows what was forwarded, and a process-wide message hook shows how far each message
 * travelled. Move and resize events and the system keys start switched off and have to be enabled
 * on the window first.
 */
#include "framework/videosubsystemwindow.h"

#include "support/testvideosubsystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillomard
{
namespace
{

using namespace platform;
using testing_support::PumpWindowMessages;
using testing_support::RecordingWindowObserver;
using testing_support::TestVideoSubsystemWindow;

using Events = std::vector<std::string>;

// Records in which phases the process-wide hook saw each message: a message
// the window handled shows phases 0 and 1 only.
class PhaseHook : public MessageHook
{
public:
    struct Seen
    {
        int phase;
        unsigned int message;
        WPARAM wParam;
    };
    // In order of arrival, across all windows whose messages reach the hook.
    std::vector<Seen> seen;

    // There is one hook slot for the process, and the destructor empties it without restoring an
    // earlier hook, so two of these must not overlap.
    PhaseHook() { TopLevelWindow::SetMessageHook(this); }
    ~PhaseHook() override { TopLevelWindow::SetMessageHook(nullptr); }

    // The result and the flag are left untouched, so watching does not change how a message is
    // handled.
    void OnMessage(int phase, const WinMsg& m, LRESULT&, bool&) override
    {
        seen.push_back({phase, m.message, m.wParam});
    }

    // Matches on wParam as well, because WM_SYSCOMMAND carries different commands under one
    // message number. A message seen twice gives its phases twice, one run after the other.
    std::vector<int> Phases(unsigned int message, WPARAM wParam) const
    {
        std::vector<int> phases;
        for (const Seen& s : seen)
        {
            if (s.message == message && s.wParam == wParam)
                phases.push_back(s.phase);
        }
        return phases;
    }
};

const std::vector<int> kHandled = {0, 1};
const std::vector<int> kPassedOn = {0, 1, 2, 3};

// A shown window of the test subsystem, its events cleared.
struct Fixture
{
    explicit Fixture(bool fullscreen = false) : window(Config(fullscreen), true)
    {
        // Drains the messages caused by creating and showing the window while no observer is
        // attached, so they cannot turn up in a test's event list.
        PumpWindowMessages();
    }
    // Static because it runs in the constructor's initialiser list, before the members exist.
    static VideoConfig Config(bool fullscreen)
    {
        VideoConfig config;
        config.FrameBuffer.Fullscreen = fullscreen;
        return config;
    }
    // Posting and pumping takes the message through the queue, and follow-up messages that get
    // posted are handled before this returns.
    void Deliver(unsigned int message, WPARAM wParam, LPARAM lParam)
    {
        PostMessage(window.GetHWND(), message, wParam, lParam);
        PumpWindowMessages();
    }

    TestVideoSubsystemWindow window;
    RecordingWindowObserver observer;
};

TEST(VideoSubsystemWindow, EventsReachTheObserver)
{
    Fixture f;
    EXPECT_FALSE(f.window.IsFullscreen());
    f.window.SetObserver(&f.observer);
    EXPECT_EQ(f.window.GetObserver(), &f.observer);

    f.Deliver(WM_DISPLAYCHANGE, 32, 0);
    f.Deliver(WM_ACTIVATE, WA_INACTIVE, 0);
    f.Deliver(WM_ACTIVATE, WA_ACTIVE, 0);
    f.Deliver(WM_ENTERMENULOOP, 0, 0);
    f.Deliver(WM_EXITMENULOOP, 0, 0);
    f.Deliver(WM_ENTERSIZEMOVE, 0, 0);
    f.Deliver(WM_EXITSIZEMOVE, 0, 0);
    // Eight messages lead to nine events: the second entry, "paint", comes from the display
    // change, the last one from this call.
    SendMessage(f.window.GetHWND(), WM_PAINT, 0, 0);
    // A display change repaints.
    EXPECT_EQ(f.observer.events,
              (Events{"display", "paint", "activated false", "activated true", "menu loop true",
                      "menu loop false", "size move true", "size move false", "paint"}));
}

TEST(VideoSubsystemWindow, MovesAndResizesOnlyOnceActivated)
{
    Fixture f(true);
    EXPECT_TRUE(f.window.IsFullscreen());
    f.window.SetObserver(&f.observer);
    f.window.SetPosition(10, 20);
    f.window.SetSize(800, 600);
    f.window.Minimize();
    PumpWindowMessages();
    // Other events may arrive here, so only the prefixes are tested. rfind with position 0 can
    // match only at the start of the string.
    for (const std::string& event : f.observer.events)
        EXPECT_TRUE(event.rfind("moved", 0) != 0 && event.rfind("resized", 0) != 0) << event;
    EXPECT_FALSE(f.window.IsMoveHandlerActive());
    EXPECT_FALSE(f.window.IsResizeHandlerActive());

    f.window.ActivateMoveHandler();
    f.window.ActivateResizeHandler();
    EXPECT_TRUE(f.window.IsMoveHandlerActive());
    EXPECT_TRUE(f.window.IsResizeHandlerActive());
    f.observer.events.clear();
    f.Deliver(WM_MOVE, 0, 0);
    // The numbers in the events are not the Win32 wParam values: SIZE_MINIMIZED is 1 but reports
    // 0, SIZE_RESTORED is 0 but reports 1, and SIZE_MAXIMIZED is 2 in both.
    f.Deliver(WM_SIZE, SIZE_MINIMIZED, 0);
    f.Deliver(WM_SIZE, SIZE_RESTORED, 0);
    f.Deliver(WM_SIZE, SIZE_MAXIMIZED, 0);
    EXPECT_EQ(f.observer.events, (Events{"moved", "resized 0", "resized 1", "resized 2"}));
}

TEST(VideoSubsystemWindow, WithoutAnObserverEventsAreDropped)
{
    Fixture f;
    // Both handlers are switched on so that WM_MOVE and WM_SIZE get as far as the missing observer
    // and are not merely ignored as inactive.
    f.window.ActivateMoveHandler();
    f.window.ActivateResizeHandler();
    PhaseHook hook;
    for (unsigned int message :
         {WM_DISPLAYCHANGE, WM_ACTIVATE, WM_MOVE, WM_SIZE, WM_PAINT, WM_ENTERMENULOOP,
          WM_EXITMENULOOP, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE})
    {
        // SendMessage returns only after the window procedure has run, so the phases can be
        // checked at once without pumping.
        SendMessage(f.window.GetHWND(), message, 0, 0);
        EXPECT_EQ(hook.Phases(message, 0), kHandled) << message;
    }

    // Clearing the observer stops the forwarding.
    f.window.SetObserver(&f.observer);
    f.Deliver(WM_ENTERMENULOOP, 0, 0);
    f.window.SetObserver(nullptr);
    f.Deliver(WM_EXITMENULOOP, 0, 0);
    EXPECT_EQ(f.observer.events, (Events{"menu loop true"}));
}

TEST(VideoSubsystemWindow, ScreenSaverAndMonitorPowerAreSwallowed)
{
    Fixture f;
    PhaseHook hook;
    EXPECT_EQ(SendMessage(f.window.GetHWND(), WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    EXPECT_EQ(SendMessage(f.window.GetHWND(), WM_SYSCOMMAND, SC_MONITORPOWER, 2), 0);
    EXPECT_EQ(hook.Phases(WM_SYSCOMMAND, SC_SCREENSAVE), kHandled);
    EXPECT_EQ(hook.Phases(WM_SYSCOMMAND, SC_MONITORPOWER), kHandled);

    // Only the exact commands: with the system's low bits set, or any other
    // command, the message goes on as usual.
    SendMessage(f.window.GetHWND(), WM_SYSCOMMAND, SC_SCREENSAVE | 2, 0);
    EXPECT_EQ(hook.Phases(WM_SYSCOMMAND, SC_SCREENSAVE | 2), kPassedOn);
    // The close command is passed on, and the default procedure answers it with a close request to
    // the window, which the flag below records.
    SendMessage(f.window.GetHWND(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(hook.Phases(WM_SYSCOMMAND, SC_CLOSE), kPassedOn);
    EXPECT_TRUE(f.window.closeRequested);
}

LPARAM AltKey()
{
    // The low bits hold a repeat count of 1, and the flag marks Alt as held down.
    return 1 | KEYDATA_ALTDOWN;
}

TEST(VideoSubsystemWindow, SystemKeysAreOffUntilEnabled)
{
    Fixture f;
    PhaseHook hook;
    // Alt+F4 is stopped at the key message itself, which is why no SC_CLOSE is ever seen below.
    f.Deliver(WM_SYSKEYDOWN, VK_F4, AltKey());
    f.Deliver(WM_SYSKEYDOWN, VK_F10, 0);
    f.Deliver(WM_SYSCHAR, ' ', AltKey());
    EXPECT_FALSE(f.window.closeRequested);
    EXPECT_TRUE(hook.Phases(WM_SYSCOMMAND, SC_CLOSE).empty());
    // F10 asked for no menu; Alt+Space's menu command arrived and was kept
    // from the default procedure.
    EXPECT_EQ(hook.Phases(WM_SYSCOMMAND, SC_KEYMENU), kHandled);
    EXPECT_EQ(hook.Phases(WM_SYSKEYDOWN, VK_F4), kHandled);
    EXPECT_EQ(hook.Phases(WM_SYSKEYDOWN, VK_F10), kHandled);

    f.window.EnableSystemCommands(true, true, true);
    // Phases would otherwise mix the records from the disabled half of the test with the new ones.
    hook.seen.clear();
    f.Deliver(WM_SYSKEYDOWN, VK_F10, 0);
    f.Deliver(WM_SYSCHAR, ' ', AltKey());
    // Two menu commands are expected, one from F10 and one from Alt+Space, each running through
    // all four phases.
    EXPECT_EQ(hook.Phases(WM_SYSCOMMAND, SC_KEYMENU), (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
    f.Deliver(WM_SYSKEYDOWN, VK_F4, AltKey());
    EXPECT_TRUE(f.window.closeRequested);
}

TEST(VideoSubsystemWindow, AltSpaceAloneStaysOffWhenTheOthersAreAllowed)
{
    Fixture f;
    // The third argument is the one for Alt+Space.
    f.window.EnableSystemCommands(true, true, false);
    PhaseHook hook;
    f.Deliver(WM_SYSCHAR, ' ', AltKey());
    // The menu command arrives and the window keeps it from the default procedure.
    EXPECT_EQ(hook.Phases(WM_SYSCOMMAND, SC_KEYMENU), kHandled);
}

} // namespace
} // namespace quillomard
