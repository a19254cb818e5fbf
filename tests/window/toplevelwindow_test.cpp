/*
 * Drives TopLevelWindow through windows of the platform layer and checks what reaches the
 * handlers, the hooks and the default procedure. Tests put messages in with SendMessage or
 * Deliver, or change the window through its own methods, and then compare cached geometry, styles,
 * pixels and two records: the strings a ProbeWindow keeps in events and the phases a RecordingHook
 * has seen per message. Both records grow until cleared, so a test clears them before it checks a
 * new step. The message hook is a single static slot shared by all windows, so a test that fills
 * it must leave it empty for the next one. Many expected numbers follow from the probe's first
 * placement, 400x200 at (100, 100), and a desktop of 1024x768.
 */
#include "windowprobe.h"

#include "basetools/exception.h"
#include "basetools/stringutils.h"
#include "basetools/winutils.h"
#include "support/scopedenv.h"

#include <gtest/gtest.h>

#include <thread>

namespace quillomard::testing
{
namespace
{

using namespace platform;

// Lets the UTF-16 geometry strings be compared with plain literals.
std::string Narrow(const std::u16string& text)
{
    std::string out;
    UnicodeToAscii(text, out);
    return out;
}

// Builds the lParam of a key press with Alt held: repeat count 1 in the low word, the scan code
// from bit 16 up, and the Alt flag. AltKey(0x3E) is 0x003E0001 plus that flag.
LPARAM AltKey(unsigned int scan = 0)
{
    return 1 | (LPARAM(scan) << 16) | KEYDATA_ALTDOWN;
}

TEST(TopLevelWindow, CreationNamesTheClassAndPlacesTheWindowHiddenUntilShown)
{
    ProbeWindow window;
    EXPECT_EQ(GetWindowText(window.GetHWND()), window.GetText());
    // rfind with position 0 can match only at the start, so this tests the prefix; the address
    // after "0x" differs from run to run.
    EXPECT_EQ(window.GetText().rfind("quillomard::testing::ProbeWindow@0x", 0), 0u)
        << window.GetText();
    EXPECT_EQ(window.GetPositionX(), 100);
    EXPECT_EQ(window.GetPositionY(), 100);
    EXPECT_EQ(window.GetWidth(), 400u);
    EXPECT_EQ(window.GetHeight(), 200u);
    EXPECT_EQ(window.GetClientAreaWidth(), 400u);
    EXPECT_TRUE(window.IsPopup());
    EXPECT_TRUE(window.IsActive());
    EXPECT_NE(window.GetHDC(), 0u);
    EXPECT_EQ(GetClassLongPtr(window.GetHWND(), GCL_HCURSOR),
              win_utils::LoadStockCursor(win_utils::e_cursor_arrow));

    // A second window of the class reuses it; the class goes with the last window.
    auto second = std::make_unique<ProbeWindow>();
    // A class cannot be unregistered while a window of it exists, so the attempt fails and leaves
    // the class as it was for the window still open.
    EXPECT_FALSE(UnregisterClass("quillomard::testing::ProbeWindow"));
    second.reset();
    EXPECT_FALSE(UnregisterClass("quillomard::testing::ProbeWindow"))
        << "still held by the first window";
}

TEST(TopLevelWindow, TheClassIsUnregisteredWithItsLastWindow)
{
    {
        ProbeWindow window;
    }
    // The call returns false both for a class in use and for one that is gone. The error code
    // tells them apart and proves that the window's destructor had already unregistered the class.
    EXPECT_FALSE(UnregisterClass("quillomard::testing::ProbeWindow"));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

// Fixes the order of one message: phase 0 before the window's handler, 1 after it, 2 before the
// default procedure, 3 after that. The handled flag decides at each point whether the next stage
// still runs, and a message the handler took ends after phase 1.
TEST(TopLevelWindow, HookPhasesAroundTheHandlerAndTheDefaultProcedure)
{
    ProbeWindow window;
    RecordingHook hook;
    TopLevelWindow::SetMessageHook(&hook);

    // Handled by the window: phases 0 and 1 only.
    SendMessage(window.GetHWND(), WM_CLOSE, 0, 0);
    EXPECT_EQ(hook.PhasesOf(WM_CLOSE), (std::vector<int>{0, 1}));
    EXPECT_TRUE(window.HasEvent("close"));

    // Not handled: all four, the default procedure's result stays.
    EXPECT_EQ(SendMessage(window.GetHWND(), WM_USER, 0, 0), 0);
    EXPECT_EQ(hook.PhasesOf(WM_USER), (std::vector<int>{0, 1, 2, 3}));

    // Phase 0 answers: neither the handler nor the default procedure runs.
    window.events.clear();
    hook.action = [](int phase, const MessageHook::WinMsg& m, LRESULT& result, bool& handled)
    {
        if (phase == 0 && m.message == WM_CLOSE)
        {
            result = 42;
            handled = true;
        }
    };
    EXPECT_EQ(SendMessage(window.GetHWND(), WM_CLOSE, 0, 0), 42);
    EXPECT_FALSE(window.HasEvent("close"));

    // Phase 1 clearing handled sends a handled message on to the default
    // procedure, whose WM_CLOSE destroys the window.
    hook.seen.clear();
    hook.action = [](int phase, const MessageHook::WinMsg& m, LRESULT&, bool& handled)
    {
        if (phase == 1 && m.message == WM_CLOSE)
            handled = false;
    };
    window.events.clear();
    SendMessage(window.GetHWND(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(window.HasEvent("close"));
    EXPECT_EQ(hook.PhasesOf(WM_CLOSE), (std::vector<int>{0, 1, 2, 3}));
    // The system window is gone here while the ProbeWindow object lives on to the end of the test,
    // so its destructor runs without a window to destroy.
    EXPECT_FALSE(IsWindow(window.GetHWND()));
    TopLevelWindow::SetMessageHook(nullptr);
}

TEST(TopLevelWindow, PhaseTwoKeepsTheDefaultProcedureAwayAndPhaseThreeMayChangeItsResult)
{
    ProbeWindow window;
    RecordingHook hook;
    // Phase 2 claims Alt+F4 before the default procedure can turn it into a WM_SYSCOMMAND, and a
    // message claimed there gets no phase 3. In phase 3 the result has been set already and is
    // passed by reference, so the 7 replaces the default procedure's 0 for WM_USER.
    hook.action = [](int phase, const MessageHook::WinMsg& m, LRESULT& result, bool& handled)
    {
        if (phase == 2 && m.message == WM_SYSKEYDOWN)
            handled = true;
        if (phase == 3 && m.message == WM_USER)
            result = 7;
    };
    TopLevelWindow::SetMessageHook(&hook);
    Deliver(window.GetHWND(), WM_SYSKEYDOWN, VK_F4, AltKey());
    EXPECT_EQ(hook.PhasesOf(WM_SYSKEYDOWN), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(hook.PhasesOf(WM_SYSCOMMAND).empty()) << "no default procedure, no close";
    EXPECT_FALSE(window.HasEvent("close"));
    EXPECT_EQ(SendMessage(window.GetHWND(), WM_USER, 0, 0), 7);
    TopLevelWindow::SetMessageHook(nullptr);
}

TEST(TopLevelWindow, TheHookSeesCreationMessagesBeforeTheObjectIsAttached)
{
    RecordingHook hook;
    TopLevelWindow::SetMessageHook(&hook);
    {
        ProbeWindow window;
        // These messages arrive inside the creation call, while no object belongs to the handle
        // yet. There is no handler to run, so phases 0 and 1 are missing and just the pair around
        // the default procedure shows.
        EXPECT_EQ(hook.PhasesOf(WM_NCCREATE), (std::vector<int>{2, 3}));
        EXPECT_EQ(hook.PhasesOf(WM_CREATE), (std::vector<int>{2, 3}));
    }
    // Destroying a hook that is installed removes it; another one stays.
    {
        RecordingHook other;
    }
    EXPECT_EQ(TopLevelWindow::GetMessageHook(), &hook);
    {
        RecordingHook installed;
        TopLevelWindow::SetMessageHook(&installed);
    }
    // The slot is not a stack: installing the second hook replaced the first, and destroying the
    // second leaves the slot empty instead of bringing the first one back.
    EXPECT_EQ(TopLevelWindow::GetMessageHook(), nullptr);
}

TEST(TopLevelWindow, MutedGroupsAreSwallowedWithoutHookHandlerOrDefaultProcedure)
{
    // The first argument asks for a popup, the second for system command emulation. With emulation
    // off no gadget areas come between the mouse messages and the gates tested here.
    ProbeWindow window(true, false);
    struct CountingHooks : KeyboardMessageHook, MouseMessageHook
    {
        int calls = 0;
        // The comma operator counts the call and then returns false, which lets the message go on
        // to the window's own handler. That is why the key and the wheel turn below show up both
        // in calls and in events.
        bool OnKeyDown(unsigned int, long) override { return ++calls, false; }
        bool OnChar(char) override { return ++calls, false; }
        bool OnMouseMove(const win_utils::Point&, unsigned int) override { return ++calls, false; }
        bool OnMouseWheel(int, const win_utils::Point&, unsigned int) override
        {
            return ++calls, false;
        }
        bool OnMouseButtonRight(bool, const win_utils::Point&, unsigned int) override
        {
            return ++calls, false;
        }
    } hooks;
    window.SetKeyboardMessageHook(&hooks);
    window.SetMouseMessageHook(&hooks);
    RecordingHook hook;
    TopLevelWindow::SetMessageHook(&hook);
    window.EnableMessageDispatchKeyboardKeyStates(false);
    window.EnableMessageDispatchKeyboardCharEvents(false);
    window.EnableMessageDispatchMouseMove(false);
    window.EnableMessageDispatchMouseWheel(false);
    window.EnableMessageDispatchMouseButtons(false);
    const HWND hwnd = window.GetHWND();
    const unsigned int muted[] = {WM_KEYDOWN,     WM_CHAR,      WM_MOUSEMOVE, WM_MOUSEWHEEL,
                                  WM_RBUTTONDOWN, WM_LBUTTONUP, WM_MBUTTONUP, WM_KEYUP};
    // F1 makes no character, so translating its WM_KEYDOWN adds no second WM_CHAR, and each
    // message of the list ends up with exactly one pair of phases.
    for (unsigned int message : muted)
        Deliver(hwnd, message, VK_F1, MAKELPARAM(5, 5));
    EXPECT_EQ(hooks.calls, 0);
    EXPECT_TRUE(window.events.empty());
    // The message hook still sees muted messages. That phases 2 and 3 are missing shows that a
    // muted message counts as handled and does not get to the default procedure.
    for (unsigned int message : muted)
        EXPECT_EQ(hook.PhasesOf(message), (std::vector<int>{0, 1})) << message;

    window.EnableMessageDispatchKeyboardKeyStates(true);
    window.EnableMessageDispatchMouseWheel(true);
    Deliver(hwnd, WM_KEYDOWN, 'A', 0);
    Deliver(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0);
    // One key press and one wheel turn. Translating the 'A' adds nothing to the count because the
    // character group is still muted. The delta of 240 is two steps of 120, hence "wheel 2".
    EXPECT_EQ(hooks.calls, 2);
    EXPECT_TRUE(window.HasEvent("key down 65"));
    EXPECT_TRUE(window.HasEvent("wheel 2 0,0"));
    TopLevelWindow::SetMessageHook(nullptr);
    // The hooks object was declared after the window and so is destroyed before it; without these
    // two calls the window would be torn down holding pointers to a dead object.
    window.SetKeyboardMessageHook(nullptr);
    window.SetMouseMessageHook(nullptr);
}

TEST(TopLevelWindow, AKeyboardHookThatTakesEveryCharacterLeavesTheKeysToTheWindow)
{
    ProbeWindow window;
    struct CharEater : KeyboardMessageHook
    {
        bool OnChar(char) override { return true; }
    } eater;
    window.SetKeyboardMessageHook(&eater);
    Deliver(window.GetHWND(), WM_KEYDOWN, 'Q', 0x00100001); // TranslateMessage makes 'q'
    // The same key data as the press, repeat count 1 and scan code 0x10, with the two top bits
    // added: the key was down before and is now going up.
    Deliver(window.GetHWND(), WM_KEYUP, 'Q', 0xC0100001);
    EXPECT_EQ(window.events, (std::vector<std::string>{"key down 81", "key up 81"}));
    window.SetKeyboardMessageHook(nullptr);
    // The counter-check: the same press without the hook does deliver the character, so its
    // absence above was the hook's doing.
    Deliver(window.GetHWND(), WM_KEYDOWN, 'Q', 0x00100001);
    EXPECT_TRUE(window.HasEvent("char q"));
}

// Follows three key presses to the WM_SYSCOMMAND they become, first with the gates open, then with
// them shut. The phases tell at which message a shut gate stops the key.
TEST(TopLevelWindow, KeyboardGatesForAltF4F10AndAltSpace)
{
    ProbeWindow window;
    RecordingHook hook;
    TopLevelWindow::SetMessageHook(&hook);
    const HWND hwnd = window.GetHWND();

    Deliver(hwnd, WM_SYSKEYDOWN, VK_F4, AltKey(0x3E));
    // Closing takes two steps: the default procedure turns the key into SC_CLOSE, and its handling
    // of that command sends the WM_CLOSE that the probe records. The probe's handler keeps the
    // window open, so the test can go on using it.
    EXPECT_TRUE(hook.Saw(WM_SYSCOMMAND, SC_CLOSE, 0));
    EXPECT_TRUE(window.HasEvent("close"));
    // F10 comes as a WM_SYSKEYDOWN even without Alt, so this key data has the scan code 0x44 and
    // the repeat count but no Alt flag.
    Deliver(hwnd, WM_SYSKEYDOWN, VK_F10, 0x00440001);
    EXPECT_TRUE(hook.Saw(WM_SYSCOMMAND, SC_KEYMENU, 0));
    Deliver(hwnd, WM_SYSKEYDOWN, VK_SPACE, AltKey(0x39)); // TranslateMessage: WM_SYSCHAR ' '
    EXPECT_EQ(hook.PhasesOf(WM_SYSCOMMAND).size(), 12u) << "three commands, four phases each";

    window.EnableCloseThroughAltF4(false);
    window.EnableMenuThroughF10(false);
    window.EnableMenuThroughAltSpace(false);
    hook.seen.clear();
    window.events.clear();
    Deliver(hwnd, WM_SYSKEYDOWN, VK_F4, AltKey(0x3E));
    Deliver(hwnd, WM_SYSKEYDOWN, VK_F10, 0x00440001);
    EXPECT_FALSE(window.HasEvent("close"));
    EXPECT_TRUE(hook.PhasesOf(WM_SYSCOMMAND).empty());
    // One pair of phases for F4 and one for F10: their gates stop the key press itself, so no
    // command is ever made from it.
    EXPECT_EQ(hook.PhasesOf(WM_SYSKEYDOWN), (std::vector<int>{0, 1, 0, 1}));
    Deliver(hwnd, WM_SYSKEYDOWN, VK_SPACE, AltKey(0x39));
    // Alt+Space is stopped one stage later than the other two. The key press and its WM_SYSCHAR
    // pass, and the resulting SC_KEYMENU command is swallowed after phase 1. The character in
    // lParam decides: ' ' is held back here, while 'x' below goes through all four phases.
    EXPECT_EQ(hook.PhasesOf(WM_SYSCOMMAND), (std::vector<int>{0, 1})) << "swallowed";
    // Any other key of the keyboard menu is not gated.
    hook.seen.clear();
    SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 'x');
    EXPECT_EQ(hook.PhasesOf(WM_SYSCOMMAND), (std::vector<int>{0, 1, 2, 3}));
    TopLevelWindow::SetMessageHook(nullptr);
}

TEST(TopLevelWindow, WheelStepsAreTheDeltaOver120TruncatedAndThePointIsUnchanged)
{
    ProbeWindow window;
    // Division rounds towards zero on both sides, so -119 gives 0 and not -1, and 300 gives 2 with
    // the remainder of 60 dropped.
    const struct
    {
        int delta;
        int steps;
    } cases[] = {{-119, 0}, {-1, 0}, {0, 0}, {119, 0}, {120, 1}, {-240, -2}, {300, 2}, {-360, -3}};
    for (const auto& c : cases)
    {
        window.events.clear();
        // The delta sits in the high word next to the key flags and has to be read back as a
        // signed 16-bit value. Taken as unsigned, -240 would be 65296 and give 544 steps instead
        // of -2. The negative x of the point needs the same care.
        Deliver(window.GetHWND(), WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, c.delta),
                MAKELPARAM(-5, 900));
        // A turn too small for a whole step is still reported, as a wheel event of 0 steps.
        ASSERT_EQ(window.events.size(), 1u);
        EXPECT_EQ(window.events[0], "wheel " + std::to_string(c.steps) + " -5,900") << c.delta;
    }
}

TEST(TopLevelWindow, MinimumAndMaximumSizesBoundEverySize)
{
    ProbeWindow window;
    unsigned int w = 0;
    unsigned int h = 0;
    window.GetMinSize(w, h);
    EXPECT_EQ(w, 10u);
    EXPECT_EQ(h, 10u);
    window.GetMaxSize(w, h);
    EXPECT_EQ(w, 0xFFFFFFFFu);
    EXPECT_EQ(h, 0xFFFFFFFFu);

    window.SetSize(3, 4);
    EXPECT_EQ(window.GetWidth(), 10u);
    EXPECT_EQ(window.GetHeight(), 10u);
    // A minimum of 0 does not lift the limit: the height bound falls back to 10, as the request
    // for a height of 1 further down shows by ending at 10.
    window.SetMinSize(120, 0);
    EXPECT_EQ(window.GetWidth(), 120u) << "a larger minimum grows the window";
    EXPECT_EQ(window.GetHeight(), 10u);
    window.SetSize(1000, 1000);
    window.SetMaxSize(300, 200);
    EXPECT_EQ(window.GetWidth(), 300u) << "a smaller maximum shrinks it";
    EXPECT_EQ(window.GetHeight(), 200u);
    window.SetPositionAndSize(5, 6, 5000, 1);
    EXPECT_EQ(window.GetWidth(), 300u);
    EXPECT_EQ(window.GetHeight(), 10u);
    // The arguments are added to the current 300x10. The width becomes -700 and must be compared
    // as a signed number to end at the minimum of 120; wrapped to a huge unsigned value it would
    // end at the maximum of 300. The height is 10 + 50 = 60.
    window.UpdateSize(-1000, 50);
    EXPECT_EQ(window.GetWidth(), 120u);
    EXPECT_EQ(window.GetHeight(), 60u);
    // For the maximum, 0 does mean no limit, and it reads back as 0xFFFFFFFF.
    window.SetMaxSize(0, 0);
    window.GetMaxSize(w, h);
    EXPECT_EQ(w, 0xFFFFFFFFu);
    window.SetSize(2000, 1500);
    EXPECT_EQ(window.GetWidth(), 2000u);
}

TEST(TopLevelWindow, MinMaxInfoWithAndWithoutEmulation)
{
    // Emulation is asked for in both rounds but takes effect only for the popup, so the value of
    // popup also says whether emulation is on.
    for (bool popup : {false, true})
    {
        ProbeWindow window(popup, true);
        window.SetMinSize(50, 60);
        window.SetMaximizedPosition(7, 8);
        MINMAXINFO info;
        // Six different numbers stand for what the system would propose, so every field shows
        // whether the window has overwritten it.
        info.ptMaxSize = POINT{1, 2};
        info.ptMinTrackSize = POINT{3, 4};
        info.ptMaxTrackSize = POINT{5, 6};
        SendMessage(window.GetHWND(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        // No maximum: the system's values stay.
        EXPECT_EQ(info.ptMaxSize.x, 1);
        EXPECT_EQ(info.ptMaxTrackSize.y, 6);
        // With emulation the tracking limits are left as they came, 3 and 4. Without it the window
        // writes its own minimum of 50x60.
        EXPECT_EQ(info.ptMinTrackSize.x, popup ? 3 : 50);
        EXPECT_EQ(info.ptMinTrackSize.y, popup ? 4 : 60);
        EXPECT_EQ(info.ptMaxPosition.x, 7);
        EXPECT_EQ(info.ptMaxPosition.y, 8);

        // Width and height are limited independently. With 0 for the height just the x fields
        // change to 500, and ptMaxSize.y keeps the 2 it was given at the start, since info is used
        // again without a reset.
        window.SetMaxSize(500, 0);
        SendMessage(window.GetHWND(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.ptMaxSize.x, 500);
        EXPECT_EQ(info.ptMaxSize.y, 2);
        EXPECT_EQ(info.ptMaxTrackSize.x, popup ? 5 : 500);

        // Maximising asks it: the maximum size at the maximised position.
        window.SetMaxSize(500, 400);
        window.Maximize();
        EXPECT_TRUE(window.IsMaximized());
        EXPECT_EQ(window.GetWidth(), 500u);
        EXPECT_EQ(window.GetHeight(), 400u);
        int x = 0;
        int y = 0;
        window.GetCurrentPosition(x, y);
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 8);
        EXPECT_EQ(window.GetPositionX(), 100) << "the restored position stays cached";
        window.Restore();
        EXPECT_FALSE(window.IsMaximized());
        EXPECT_EQ(window.GetWidth(), 400u);
    }
}

TEST(TopLevelWindow, GeometryCacheFollowsEveryChangeBeforeTheCallReturns)
{
    ProbeWindow window(false, false);
    // 40000 does not fit the signed 16-bit halves of a WM_MOVE lParam, where it would read as
    // -25536. The cache therefore has to get its position from the window rectangle.
    window.SetPositionAndSize(40000, -3, 321, 123);
    EXPECT_TRUE(window.HasEvent("moved"));
    EXPECT_TRUE(window.HasEvent("resized 1"));
    EXPECT_EQ(window.GetPositionX(), 40000) << "rectangles never wrap";
    EXPECT_EQ(window.GetPositionY(), -3);
    EXPECT_EQ(Narrow(window.GetGeometryStringWindowW()), "321x123@40000.-3");
    EXPECT_EQ(Narrow(window.GetGeometryStringClientW()), "321x123");
    // The arguments are offsets: 40000 - 39990 = 10 and -3 + 13 = 10.
    window.UpdatePosition(-39990, 13);
    EXPECT_EQ(window.GetPositionX(), 10);
    EXPECT_EQ(window.GetPositionY(), 10);

    window.events.clear();
    window.Minimize();
    EXPECT_TRUE(window.IsMinimized());
    EXPECT_TRUE(window.HasEvent("resized 0"));
    EXPECT_TRUE(window.HasEvent("deactivated"));
    EXPECT_EQ(window.GetClientAreaWidth(), 0u);
    window.Restore();
    EXPECT_EQ(window.GetClientAreaWidth(), 321u);
    EXPECT_TRUE(window.IsActive());

    window.FillDesktop();
    EXPECT_EQ(window.GetWidth(), 1024u);
    // The height is cut to the desktop's 768, which puts y at 0. The width fits, so x is (1024 -
    // 200) / 2 = 412.
    window.CenterOnDesktop(200, 100000);
    EXPECT_EQ(window.GetHeight(), 768u);
    EXPECT_EQ(window.GetPositionX(), 412);
    EXPECT_EQ(window.GetPositionY(), 0);
    // The minimum width wins over the 10 asked for next, and centring uses the resulting width:
    // (1024 - 2000) / 2 = -488.
    window.SetMinSize(2000, 10);
    window.CenterOnDesktop(10, 10);
    EXPECT_EQ(window.GetPositionX(), -488) << "a window wider than the desktop overlaps both edges";

    RECT visible;
    // The window covers x from -50 to 1950 and y from 700 to 800. The visible part is its overlap
    // with the desktop, 0 to 1024 and 700 to 768.
    window.SetPositionAndSize(-50, 700, 2000, 100);
    window.GetVisibleClientAreaScreenCoords(visible);
    EXPECT_EQ(visible.left, 0);
    EXPECT_EQ(visible.top, 700);
    EXPECT_EQ(visible.right, 1024);
    EXPECT_EQ(visible.bottom, 768);
}

TEST(TopLevelWindow, DesktopPlacementsAreMadeOnTheDesktopWhereverItLies)
{
    struct Case
    {
        const char* desktop;
        int left, top, width, height;
    } cases[] = {
        {"1024x768", 0, 0, 1024, 768},
        {"1024x768+300-200", 300, -200, 1024, 768},
        {"800x600-1600+40", -1600, 40, 800, 600},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.desktop);
        // Declared before the window so that the desktop is in place when the window is created
        // and stays so until it is destroyed.
        const testing_support::ScopedEnv desktop("QM_HEADLESS_DESKTOP", c.desktop);
        ProbeWindow window(false, false);
        window.FillDesktop();
        EXPECT_EQ(window.GetPositionX(), c.left);
        EXPECT_EQ(window.GetPositionY(), c.top);
        EXPECT_EQ(window.GetWidth(), static_cast<unsigned int>(c.width));
        EXPECT_EQ(window.GetHeight(), static_cast<unsigned int>(c.height));
        window.CenterOnDesktop(200, 100);
        // Centring starts from the desktop's own corner, not from (0, 0). For "800x600-1600+40"
        // this gives x = -1600 + 300 = -1300 and y = 40 + 250 = 290.
        EXPECT_EQ(window.GetPositionX(), c.left + (c.width - 200) / 2);
        EXPECT_EQ(window.GetPositionY(), c.top + (c.height - 100) / 2);
    }
}

TEST(TopLevelWindow, LayeredEffectsOnlyAfterCompositingIsOn)
{
    ProbeWindow window(true, true, WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_APPWINDOW);
    const HWND hwnd = window.GetHWND();
    // The layered and transparent bits passed in are dropped at creation; the window gets them
    // through EnableCompositingEffects, not from the style argument. Until then SetOpacity leaves
    // no attributes behind.
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWL_EXSTYLE), static_cast<std::intptr_t>(WS_EX_APPWINDOW));
    window.SetOpacity(100);
    EXPECT_FALSE(GetLayeredWindowAttributes(hwnd, nullptr, nullptr, nullptr));

    EXPECT_TRUE(window.EnableCompositingEffects(true));
    EXPECT_TRUE(window.IsLayered());
    COLORREF key = 0;
    unsigned char alpha = 0;
    unsigned int flags = 0;
    window.SetOpacity(100);
    ASSERT_TRUE(GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags));
    EXPECT_EQ(alpha, 100);
    EXPECT_EQ(flags, LWA_ALPHA);
    window.SetOpacityAndColorKey(255, color4b(10, 20, 30, 0));
    ASSERT_TRUE(GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags));
    // An opacity of 255 is fully opaque and needs no alpha blending, so the colour key is the one
    // flag set. With 128 further down both flags are needed.
    EXPECT_EQ(flags, LWA_COLORKEY);
    EXPECT_EQ(key, RGB(10, 20, 30));
    window.SetOpacityAndColorKey(128, color4b(1, 2, 3, 0));
    ASSERT_TRUE(GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags));
    EXPECT_EQ(flags, LWA_COLORKEY | LWA_ALPHA);
    EXPECT_EQ(alpha, 128);

    EXPECT_TRUE(window.EnableCompositingEffects(false));
    EXPECT_FALSE(window.IsLayered());
    EXPECT_FALSE(GetLayeredWindowAttributes(hwnd, nullptr, nullptr, nullptr));
    // Setting a colour key after compositing was switched off must not make the window layered
    // again.
    window.SetColorKey(color4b(1, 2, 3, 0));
    EXPECT_FALSE(GetLayeredWindowAttributes(hwnd, nullptr, nullptr, nullptr));
}

TEST(TopLevelWindow, CompositingWorksOnAWindowWithoutExtendedStyles)
{
    // Setting a window style returns the previous value, and 0 is also the value that reports a
    // failure. Starting with no extended style makes the two look alike, so enabling must not take
    // the 0 for an error.
    ProbeWindow window(true, true, 0);
    EXPECT_TRUE(window.EnableCompositingEffects(true)) << "a previous style of 0 is no failure";
    window.SetOpacity(7);
    unsigned char alpha = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(window.GetHWND(), nullptr, &alpha, nullptr));
    EXPECT_EQ(alpha, 7);
}

TEST(TopLevelWindow, DefaultPaintDrawsTheOutlineTheGadgetsAndTheText)
{
    ProbeWindow window;
    // With this size the gadgets, boxes of 20 pixels, have edges at known places: x = 19 and x =
    // 39 in the top row, and (180, 100), which is (200 - 20, 120 - 20), for the size gadget.
    window.SetPositionAndSize(0, 0, 200, 120);
    window.PostRepaint();
    Pump();
    ASSERT_TRUE(window.HasEvent("paint"));
    const HDC dc = window.GetHDC();
    const COLORREF red = RGB(255, 0, 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), red);
    EXPECT_EQ(GetPixel(dc, 199, 119), red);
    EXPECT_EQ(GetPixel(dc, 100, 0), red) << "outline";
    EXPECT_EQ(GetPixel(dc, 19, 10), red) << "move gadget box";
    EXPECT_EQ(GetPixel(dc, 39, 10), red) << "always-on-top gadget box";
    EXPECT_EQ(GetPixel(dc, 180, 100), red) << "size gadget box";
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 0)) << "inside a gadget";
    int redInText = 0;
    // The scanned rectangle leaves out the outline and the gadget boxes, so red found here comes
    // from the text. The low threshold and count allow for smoothed edges and different fonts.
    for (int y = 21; y < 119; ++y)
        for (int x = 21; x < 179; ++x)
            if (GetRValue(GetPixel(dc, x, y)) > 128)
                ++redInText;
    EXPECT_GT(redInText, 50) << "the text";
}

TEST(TopLevelWindow, EmulationHitTestsAreasAndReportsEntriesOnce)
{
    ProbeWindow window;
    window.SetPositionAndSize(100, 100, 200, 100);
    Pump();
    // The events are compared as a whole list below, so those from creating, placing and painting
    // the window have to be out of the way.
    window.events.clear();
    const HWND hwnd = window.GetHWND();
    unsigned int sub = 0;
    // The gadgets are 20 pixels wide. Move and always-on-top count from the left edge, the others
    // from the right: in a width of 200, minimise starts at 140, maximise at 160 and close at 180.
    // The top row between them, such as (40, 5), is client area.
    const struct
    {
        int x, y;
        TopLevelWindow::eWindowArea area;
    } areas[] = {
        {0, 0, TopLevelWindow::e_area_move},           {19, 19, TopLevelWindow::e_area_move},
        {20, 0, TopLevelWindow::e_area_always_on_top}, {140, 5, TopLevelWindow::e_area_minimize},
        {160, 5, TopLevelWindow::e_area_maximize},     {180, 5, TopLevelWindow::e_area_close},
        {199, 99, TopLevelWindow::e_area_size_both},   {100, 50, TopLevelWindow::e_area_client},
        {40, 5, TopLevelWindow::e_area_client}};
    for (const auto& a : areas)
        EXPECT_EQ(window.MouseHitTest(win_utils::Point(a.x, a.y), sub), a.area)
            << a.x << "," << a.y;

    Deliver(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(100, 50));
    Deliver(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(101, 50));
    Deliver(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    Deliver(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
    // The numbers after "enter" are the area and its sub code; 10 is the client area and 1 the
    // move area. An area is reported on entry only, and moves over a gadget, such as (6, 5), are
    // not passed on as "move".
    EXPECT_EQ(window.events, (std::vector<std::string>{"enter 10 0", "move 100,50 0",
                                                       "move 101,50 0", "enter 1 0"}));
    // The cursor of the area shows on the next WM_SETCURSOR.
    EXPECT_EQ(GetCursor(), win_utils::LoadStockCursor(win_utils::e_cursor_size_all));

    // Leaving reports area 0 once; coming back reports the new area.
    window.events.clear();
    // The window's corner is at (100, 100), so both this point and the next lie outside it. Only
    // the first is a leave; the second must add nothing.
    SetCursorPos(0, 0);
    Pump();
    SetCursorPos(1, 1);
    Pump();
    Deliver(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(100, 50));
    EXPECT_EQ(window.events,
              (std::vector<std::string>{"enter 0 0", "enter 10 0", "move 100,50 0"}));
}

TEST(TopLevelWindow, EmulatedMoveAndSizeDrags)
{
    ProbeWindow window;
    window.SetMinSize(80, 80);
    window.SetPositionAndSize(100, 100, 200, 100);
    const HWND hwnd = window.GetHWND();

    // Move: the window follows the mouse; the release does not reach the window.
    Deliver(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    Deliver(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(GetCapture(), hwnd);
    // Mouse positions are relative to the window. Pressed at (5, 5) and now at (15, 25), the mouse
    // has gone 10 right and 20 down, which takes the window from (100, 100) to (110, 120).
    Deliver(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(15, 25));
    EXPECT_EQ(window.GetPositionX(), 110);
    EXPECT_EQ(window.GetPositionY(), 120);
    // The window moved under the mouse: the same screen point is (5, 5) again.
    Deliver(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(window.GetPositionX(), 110);
    window.events.clear();
    Deliver(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(window.HasEvent("left up 5,5"));
    EXPECT_EQ(GetCapture(), 0u);

    // Size from the corner, stopped by the minimum, also left of the origin.
    Deliver(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(195, 95));
    Deliver(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(195, 95));
    // The mouse is 50 right of and 30 below the press point, so 200x100 becomes 250x130.
    Deliver(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(245, 125));
    EXPECT_EQ(window.GetWidth(), 250u);
    EXPECT_EQ(window.GetHeight(), 130u);
    EXPECT_EQ(window.GetPositionX(), 110) << "sizing keeps the position";
    // The drag asks for 200 - 155 = 45 by 100 - 35 = 65, and both are raised to the minimum of 80.
    // The next move asks for a negative size, which must end at 80 as well and not wrap to a huge
    // one.
    Deliver(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 60));
    EXPECT_EQ(window.GetWidth(), 80u);
    EXPECT_EQ(window.GetHeight(), 80u);
    Deliver(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-300, -300));
    EXPECT_EQ(window.GetWidth(), 80u);
    Deliver(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(-300, -300));

    // Without a drag the release reaches the window.
    Deliver(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(40, 40));
    window.events.clear();
    Deliver(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
    Deliver(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
    EXPECT_EQ(window.events, (std::vector<std::string>{"left down 40,40", "left up 40,40"}));
}

TEST(TopLevelWindow, EmulatedGadgetsMinimiseMaximiseToggleAndClose)
{
    ProbeWindow window;
    window.SetPositionAndSize(100, 100, 200, 100);
    const HWND hwnd = window.GetHWND();
    auto click = [&](int x, int y)
    {
        Deliver(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        Deliver(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        Deliver(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    window.events.clear();
    click(25, 5);
    EXPECT_TRUE(window.IsAlwaysOnTop());
    EXPECT_TRUE(window.HasEvent("on top"));
    EXPECT_TRUE(GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    click(25, 5);
    EXPECT_FALSE(window.IsAlwaysOnTop());
    EXPECT_TRUE(window.HasEvent("not on top"));

    // The maximise gadget lies 40 to 21 pixels from the right edge, and x = 165 is 35 pixels from
    // it in a width of 200. Once maximised, the same gadget is at 1024 - 35, where a second click
    // restores the window.
    click(165, 5);
    ASSERT_TRUE(window.IsMaximized());
    EXPECT_EQ(window.GetWidth(), 1024u) << "the work area";
    // Maximised to the work area: the move area cannot move and shows the client cursor.
    Deliver(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    Deliver(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Deliver(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 50));
    EXPECT_EQ(window.GetMaximizedPositionX(), 0);
    Deliver(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
    Deliver(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
    EXPECT_EQ(GetCursor(), win_utils::LoadStockCursor(win_utils::e_cursor_arrow));
    click(1024 - 35, 5);
    EXPECT_FALSE(window.IsMaximized());
    EXPECT_EQ(window.GetWidth(), 200u);

    click(145, 5);
    EXPECT_TRUE(window.IsMinimized());
    // A minimised window has no client area to click in, so it has to be restored before the close
    // gadget is tried.
    window.Restore();
    window.events.clear();
    click(185, 5);
    EXPECT_TRUE(window.HasEvent("close"));
}

// Replaces the probe's gadget layout: the rows below y = 50 are commands in columns of 50 pixels,
// the top 10 rows size the height, and the rest is client area. A point at x = 60 in the command
// rows gives sub code 60 / 50 = 1.
class CommandWindow : public ProbeWindow
{
protected:
    eWindowArea MouseHitTest(const win_utils::Point& p, unsigned int& subCode) override
    {
        if (p.y > 50)
        {
            subCode = p.x / 50;
            return e_area_command;
        }
        return p.y < 10 ? e_area_size_vertical : e_area_client;
    }
};

TEST(TopLevelWindow, CommandAreasReportTheirSubCodeAndVerticalSizingChangesTheHeightOnly)
{
    CommandWindow window;
    window.SetPositionAndSize(0, 0, 200, 100);
    const HWND hwnd = window.GetHWND();
    Pump();
    window.events.clear();
    Deliver(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 60));
    Deliver(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(60, 60));
    Deliver(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 60));
    // Area and sub code together make an entry, so going from column 0 to column 1 reports again
    // although both are area 9. The press arrives as "command 1" and not as "left down".
    EXPECT_EQ(window.events, (std::vector<std::string>{"enter 9 0", "enter 9 1", "command 1"}));
    Deliver(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(60, 60));

    Deliver(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(60, 5));
    Deliver(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 5));
    // The mouse goes 30 right and 40 down from the press point. The vertical area ignores the 30,
    // so the size becomes 200x140.
    Deliver(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 45));
    EXPECT_EQ(window.GetWidth(), 200u);
    EXPECT_EQ(window.GetHeight(), 140u);
}

TEST(TopLevelWindow, AMouseHookThatTakesThePressKeepsTheDragFromStarting)
{
    ProbeWindow window;
    window.SetPositionAndSize(100, 100, 200, 100);
    struct PressEater : MouseMessageHook
    {
        bool OnMouseButtonLeft(bool down, const win_utils::Point&, unsigned int) override
        {
            // True for the press, which takes it; false for the release, which goes on to the
            // window.
            return down;
        }
    } eater;
    window.SetMouseMessageHook(&eater);
    const HWND hwnd = window.GetHWND();
    Deliver(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    Deliver(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Deliver(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 50));
    // Had the press started a drag, the move from 5 to 50 would have put the window at 145.
    EXPECT_EQ(window.GetPositionX(), 100);
    window.SetMouseMessageHook(nullptr);
}

TEST(TopLevelWindow, EmulationNeverTakesEffectForAnOverlappedWindow)
{
    ProbeWindow window(false, true);
    EXPECT_FALSE(window.IsSystemCommandEmulationEnabled());
    // The point is far outside the window, and HTNOWHERE is the default procedure's answer for it.
    EXPECT_EQ(SendMessage(window.GetHWND(), WM_NCHITTEST, 0, MAKELPARAM(-5000, 0)), HTNOWHERE);
    Deliver(window.GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    // In an emulating popup (5, 5) is the move gadget and would give "enter 1 0". Here it is an
    // ordinary mouse move, with no area entry.
    EXPECT_EQ(window.events, (std::vector<std::string>{"move 5,5 0"}));
}

TEST(TopLevelWindow, CursorShapesPerAreaAndTheDisplayCounter)
{
    ProbeWindow window;
    const HCURSOR wait = win_utils::LoadStockCursor(win_utils::e_cursor_wait);
    window.SetMouseCursorShape(TopLevelWindow::e_area_client, wait);
    Deliver(window.GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
    Deliver(window.GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(101, 100));
    EXPECT_EQ(GetCursor(), wait);
    window.SetMouseCursorShape(TopLevelWindow::e_area_client, 0);
    EXPECT_EQ(GetCursor(), win_utils::LoadStockCursor(win_utils::e_cursor_arrow))
        << "null is the arrow, shown at once over the current area";

    setenv("QM_DIALOG_ANSWER", "ignore", 1);
    window.SetMouseCursorShape(static_cast<TopLevelWindow::eWindowArea>(11), wait); // refused

    // ShowCursor returns the count after the change, so raising it and subtracting 1 reads the
    // current count; the call after it undoes the raise.
    const int before = ShowCursor(true) - 1;
    ShowCursor(false);
    window.ShowMouseCursor(false);
    window.ShowMouseCursor(false);
    EXPECT_EQ(ShowCursor(true) - 1, before - 1) << "one decrement for two hides";
    ShowCursor(false);
    // The window remembers whether it has hidden the cursor instead of counting its calls, so a
    // single show makes up for both hides.
    window.ShowMouseCursor(true);
    EXPECT_EQ(ShowCursor(true) - 1, before);
}

TEST(TopLevelWindow, KeyStateBelongsToTheMessageTaken)
{
    ProbeWindow window;
    EXPECT_EQ(window.IsKeyDown(VK_SHIFT), 0);
    // Scan code 0x2A is the left Shift key, which is why VK_LSHIFT reads as down along with the
    // general VK_SHIFT.
    Deliver(window.GetHWND(), WM_KEYDOWN, VK_SHIFT, 0x002A0001);
    EXPECT_EQ(window.IsKeyDown(VK_SHIFT), 0x8000);
    EXPECT_EQ(window.IsKeyDown(VK_LSHIFT), 0x8000);
    EXPECT_EQ(window.IsKeyToggled(VK_SHIFT), 1);
    Deliver(window.GetHWND(), WM_KEYUP, VK_SHIFT, 0xC02A0001);
    EXPECT_EQ(window.IsKeyDown(VK_SHIFT), 0);
    // The toggle bit flips on a press and not on a release, so it is still 1 after the key went
    // up.
    EXPECT_EQ(window.IsKeyToggled(VK_SHIFT), 1);
}

TEST(TopLevelWindow, CloseQuitsByDefaultAndCreationFailuresThrow)
{
    struct Plain : TopLevelWindow
    {
        Plain() : TopLevelWindow(false) { CreateSystemWindow(0, WS_POPUP, 0); }
    } plain;
    SendMessage(plain.GetHWND(), WM_CLOSE, 0, 0);
    MSG msg;
    // Taking WM_QUIT out of the queue matters beyond the check: left there, it would end the
    // message loop of a later test at once.
    ASSERT_TRUE(PeekMessage(msg, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 0u);

    struct Refused : TopLevelWindow
    {
        Refused() : TopLevelWindow(false)
        {
            RecordingHook hook;
            hook.action =
                [](int phase, const MessageHook::WinMsg& m, LRESULT& result, bool& handled)
            {
                // Creation messages go through phases 2 and 3 only, so the refusal has to be made
                // in phase 2. A result of 0 for WM_NCCREATE makes the creation call fail, which
                // CreateSystemWindow turns into the exception.
                if (phase == 2 && m.message == WM_NCCREATE)
                {
                    result = 0;
                    handled = true;
                }
            };
            TopLevelWindow::SetMessageHook(&hook);
            CreateSystemWindow(0, WS_POPUP, 0);
        }
    };
    try
    {
        Refused refused;
        FAIL();
    }
    catch (const SystemResourceException& e)
    {
        EXPECT_EQ(e.GetMessage(), "CreateWindowEx() failed.");
    }
    // The hook was local to the constructor that threw. Unwinding destroyed it, and its destructor
    // has to have emptied the slot, or it would point into a dead stack frame.
    EXPECT_EQ(TopLevelWindow::GetMessageHook(), nullptr);
}

TEST(TopLevelWindow, PostNullMessageAndPostRepaintWorkFromAnotherThread)
{
    ProbeWindow window;
    Pump();
    window.events.clear();
    std::thread other(
        [&]
        {
            window.PostRepaint();
            window.PostNullMessage();
        });
    // Joining first makes sure that both requests have been made before the queue is read, so the
    // order below does not depend on timing.
    other.join();
    MSG msg;
    ASSERT_TRUE(GetMessage(msg));
    // The repaint was asked for first yet comes second: WM_PAINT is handed out only when no posted
    // message is waiting.
    EXPECT_EQ(msg.message, WM_NULL);
    DispatchMessage(msg);
    ASSERT_TRUE(GetMessage(msg));
    EXPECT_EQ(msg.message, WM_PAINT);
    DispatchMessage(msg);
    EXPECT_EQ(window.events, (std::vector<std::string>{"paint"}));
    // Painting has validated the window; if it had not, another WM_PAINT would be waiting here.
    EXPECT_FALSE(PeekMessage(msg, PM_REMOVE));
}

TEST(TopLevelWindow, TheTestWindowsOpen)
{
    TopLevelWindowTestPopup popup;
    TopLevelWindowTestOverlapped overlapped;
    Pump();
    EXPECT_TRUE(IsWindowVisible(popup.GetHWND()));
    EXPECT_TRUE(IsWindowVisible(overlapped.GetHWND()));
    EXPECT_EQ(overlapped.GetPositionX(), 200);
    unsigned int w = 0;
    unsigned int h = 0;
    popup.GetMinSize(w, h);
    EXPECT_EQ(w, 80u);
    EXPECT_TRUE(popup.IsPopup());
    EXPECT_NE(GetPixel(popup.GetHDC(), 0, 0), RGB(0, 0, 0)) << "painted outline";
}

} // namespace
} // namespace quillomard::testing
