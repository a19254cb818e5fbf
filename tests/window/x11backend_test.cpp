#include "platform/d3d8/d3d8.h"
#include "platform/thread.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

// Xlib's macros (None, Bool, KeyPress, ...) come after everything else.
#include "platform/window/x11/x11connection.h"
#include "platform/window/x11/x11keys.h"
#include "x11server.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

namespace quillomard::testing
{
namespace
{

using namespace platform;
namespace keys = platform::window::x11;

// ---- the key map, without a server ----

std::string Hex(unsigned long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

TEST(X11Keys, SymbolsGiveTheirVirtualKeyExtendedBitAndCharacter)
{
    struct Case
    {
        KeySym symbol;
        unsigned int virtualKey;
        bool extended;
        unsigned int character;
    };
    const Case cases[] = {
        {XK_a, 'A', false, 'a'},
        {XK_z, 'Z', false, 'z'},
        {XK_Q, 'Q', false, 'Q'},
        {XK_0, '0', false, '0'},
        {XK_9, '9', false, '9'},
        {XK_F1, VK_F1, false, 0},
        {XK_F12, VK_F12, false, 0},
        {XK_F24, VK_F24, false, 0},
        {XK_space, VK_SPACE, false, ' '},
        {XK_Return, VK_RETURN, false, 0},
        {XK_KP_Enter, VK_RETURN, true, 0},
        {XK_Tab, VK_TAB, false, 0},
        {XK_ISO_Left_Tab, VK_TAB, false, 0},
        {XK_BackSpace, VK_BACK, false, 0},
        {XK_Escape, VK_ESCAPE, false, 0},
        {XK_Shift_L, VK_SHIFT, false, 0},
        {XK_Shift_R, VK_SHIFT, false, 0},
        {XK_Control_L, VK_CONTROL, false, 0},
        {XK_Control_R, VK_CONTROL, true, 0},
        {XK_Alt_L, VK_MENU, false, 0},
        {XK_Alt_R, VK_MENU, true, 0},
        {XK_ISO_Level3_Shift, VK_MENU, true, 0},
        {XK_Super_L, VK_LWIN, true, 0},
        {XK_Menu, VK_APPS, true, 0},
        // The cursor block is extended, the keypad's own cursor keys are not.
        {XK_Left, VK_LEFT, true, 0},
        {XK_KP_Left, VK_LEFT, false, 0},
        {XK_Home, VK_HOME, true, 0},
        {XK_KP_Home, VK_HOME, false, 0},
        {XK_Delete, VK_DELETE, true, 0},
        {XK_KP_Delete, VK_DELETE, false, 0},
        {XK_Prior, VK_PRIOR, true, 0},
        {XK_KP_Begin, VK_CLEAR, false, 0},
        {XK_KP_0, VK_NUMPAD0, false, '0'},
        {XK_KP_7, VK_NUMPAD0 + 7, false, '7'},
        {XK_KP_Decimal, VK_DECIMAL, false, '.'},
        {XK_KP_Separator, VK_SEPARATOR, false, ','},
        {XK_KP_Add, VK_ADD, false, '+'},
        {XK_KP_Subtract, VK_SUBTRACT, false, '-'},
        {XK_KP_Multiply, VK_MULTIPLY, false, '*'},
        {XK_KP_Divide, VK_DIVIDE, true, '/'},
        {XK_Num_Lock, VK_NUMLOCK, true, 0},
        {XK_Scroll_Lock, VK_SCROLL, false, 0},
        {XK_Caps_Lock, VK_CAPITAL, false, 0},
        {XK_Print, VK_SNAPSHOT, true, 0},
        // Both symbols of a punctuation key name the same virtual key.
        {XK_semicolon, VK_OEM_1, false, ';'},
        {XK_colon, VK_OEM_1, false, ':'},
        {XK_equal, VK_OEM_PLUS, false, '='},
        {XK_plus, VK_OEM_PLUS, false, '+'},
        {XK_comma, VK_OEM_COMMA, false, ','},
        {XK_less, VK_OEM_COMMA, false, '<'},
        {XK_minus, VK_OEM_MINUS, false, '-'},
        {XK_underscore, VK_OEM_MINUS, false, '_'},
        {XK_period, VK_OEM_PERIOD, false, '.'},
        {XK_slash, VK_OEM_2, false, '/'},
        {XK_question, VK_OEM_2, false, '?'},
        {XK_grave, VK_OEM_3, false, '`'},
        {XK_asciitilde, VK_OEM_3, false, '~'},
        {XK_bracketleft, VK_OEM_4, false, '['},
        {XK_braceright, VK_OEM_6, false, '}'},
        {XK_backslash, VK_OEM_5, false, '\\'},
        {XK_bar, VK_OEM_5, false, '|'},
        {XK_apostrophe, VK_OEM_7, false, '\''},
        {XK_quotedbl, VK_OEM_7, false, '"'},
        // Characters without a key of their own: Latin-1 and Unicode symbols.
        {XK_eacute, 0, false, 0xE9},
        {XK_ssharp, 0, false, 0xDF},
        {XK_nobreakspace, 0, false, 0xA0},
        {0x010020AC, 0, false, 0x20AC},
        {XK_EuroSign, 0, false, 0x20AC},
        {0x01000416, 0, false, 0x0416},
        {XK_dead_acute, 0, false, 0},
        {NoSymbol, 0, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("key symbol " + Hex(c.symbol));
        const keys::KeyCode key = keys::VirtualKeyOf(c.symbol);
        EXPECT_EQ(key.virtualKey, c.virtualKey);
        EXPECT_EQ(key.extended, c.extended);
        EXPECT_EQ(keys::CharacterOf(c.symbol), c.character);
    }
}

TEST(X11Keys, SyntheticInputTypesTheMainKeyOfEachVirtualKey)
{
    struct Case
    {
        unsigned int virtualKey;
        KeySym symbol;
    };
    // The first symbol of a virtual key is the one typed: the main Return,
    // not the keypad's; the left and right modifiers keep their side.
    const Case cases[] = {
        {'A', XK_a},
        {'Z', XK_z},
        {'0', XK_0},
        {VK_F1, XK_F1},
        {VK_F24, XK_F24},
        {VK_RETURN, XK_Return},
        {VK_TAB, XK_Tab},
        {VK_INSERT, XK_Insert},
        {VK_DELETE, XK_Delete},
        {VK_HOME, XK_Home},
        {VK_LEFT, XK_Left},
        {VK_SHIFT, XK_Shift_L},
        {VK_LSHIFT, XK_Shift_L},
        {VK_RSHIFT, XK_Shift_R},
        {VK_CONTROL, XK_Control_L},
        {VK_RCONTROL, XK_Control_R},
        {VK_MENU, XK_Alt_L},
        {VK_LMENU, XK_Alt_L},
        {VK_RMENU, XK_Alt_R},
        {VK_NUMPAD0 + 5, XK_KP_5},
        {VK_DECIMAL, XK_KP_Decimal},
        {VK_DIVIDE, XK_KP_Divide},
        {VK_OEM_1, XK_semicolon},
        {VK_OEM_7, XK_apostrophe},
        {VK_CLEAR, XK_KP_Begin},
        {0, NoSymbol},
        {0xFF, NoSymbol},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("virtual key " + Hex(c.virtualKey));
        EXPECT_EQ(keys::SymbolOf(c.virtualKey), c.symbol);
    }

    // Whatever synthetic input types comes back as the same virtual key
    // (the sided modifiers as their common key).
    const std::map<unsigned int, unsigned int> common{
        {VK_LSHIFT, VK_SHIFT},     {VK_RSHIFT, VK_SHIFT}, {VK_LCONTROL, VK_CONTROL},
        {VK_RCONTROL, VK_CONTROL}, {VK_LMENU, VK_MENU},   {VK_RMENU, VK_MENU},
    };
    for (unsigned int virtualKey = 1; virtualKey < 256; ++virtualKey)
    {
        const KeySym symbol = keys::SymbolOf(virtualKey);
        if (symbol == NoSymbol)
            continue;
        SCOPED_TRACE("virtual key " + Hex(virtualKey));
        const auto side = common.find(virtualKey);
        EXPECT_EQ(keys::VirtualKeyOf(symbol).virtualKey,
                  side == common.end() ? virtualKey : side->second);
    }
}

// ---- a server of the test's own ----

// A window of a test, recording what reaches its procedure.
struct Probe
{
    HWND hwnd = 0;
    ::Window xid = 0;
    std::vector<std::string> log;
    unsigned int closes = 0;
    bool painted = false;
    bool destroyed = false;
    bool closeDestroys = false;               // WM_CLOSE goes on to the default procedure
    std::function<void(WindowPixels&)> paint; // fills the buffer on WM_PAINT
    std::vector<std::string> activations;     // WM_ACTIVATE, apart from the log
    std::string leftDownAt;                   // the client point of the last WM_LBUTTONDOWN
};

constexpr unsigned int kTimeOutMs = SettleMarker::kTimeOutMs;

std::map<HWND, Probe*> g_probes;
Probe* g_creating = nullptr;

std::string Point(int x, int y)
{
    return std::to_string(x) + "," + std::to_string(y);
}

LRESULT ProbeProcedure(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam)
{
    auto found = g_probes.find(hwnd);
    if (found == g_probes.end() && g_creating)
        found = g_probes.emplace(hwnd, g_creating).first;
    if (found == g_probes.end())
        return DefWindowProc(hwnd, message, wParam, lParam);
    Probe& probe = *found->second;
    switch (message)
    {
    case WM_PAINT:
    {
        WindowPixels pixels;
        if (probe.paint && GetWindowPixels(hwnd, pixels))
            probe.paint(pixels);
        ValidateRect(hwnd, nullptr);
        probe.painted = true;
        return 0;
    }
    case WM_MOUSEWHEEL:
        probe.log.push_back("wheel " + std::to_string(GET_WHEEL_DELTA_WPARAM(wParam)) + " keys " +
                            std::to_string(LOWORD(wParam)) + " at " +
                            Point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        probe.log.push_back(message == WM_LBUTTONDOWN ? "left down" : "left up");
        if (message == WM_LBUTTONDOWN)
            probe.leftDownAt = Point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
        probe.log.push_back(std::string(message == WM_XBUTTONDOWN ? "x down " : "x up ") +
                            std::to_string(HIWORD(wParam)) + " keys " +
                            std::to_string(LOWORD(wParam)));
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        probe.log.push_back("key down " + std::to_string(wParam) +
                            ((lParam & KEYDATA_EXTENDED) ? " extended" : "") + " scan " +
                            std::to_string((lParam >> 16) & 0xFF));
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        probe.log.push_back("key up " + std::to_string(wParam));
        return 0;
    case WM_CHAR:
        probe.log.push_back("char " + std::to_string(wParam));
        return 0;
    case WM_MOVE:
        probe.log.push_back("move " + Point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_SIZE:
        probe.log.push_back("size " + Point(LOWORD(lParam), HIWORD(lParam)));
        return 0;
    case WM_CLOSE:
        ++probe.closes;
        probe.log.push_back("close");
        return probe.closeDestroys ? DefWindowProc(hwnd, message, wParam, lParam) : 0;
    case WM_ACTIVATE:
        probe.activations.push_back(LOWORD(wParam) == WA_INACTIVE ? "inactive" : "active");
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_DESTROY:
        probe.destroyed = true;
        probe.log.push_back("destroy");
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// The entries of a log that start with one of the prefixes.
std::vector<std::string> Only(const std::vector<std::string>& log,
                              const std::vector<std::string>& prefixes)
{
    std::vector<std::string> kept;
    for (const std::string& entry : log)
        for (const std::string& prefix : prefixes)
            if (entry.rfind(prefix, 0) == 0)
            {
                kept.push_back(entry);
                break;
            }
    return kept;
}

RECT Rect(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

std::string Text(const RECT& r)
{
    return Point(r.left, r.top) + " " + Point(r.right - r.left, r.bottom - r.top);
}

std::string Text(const std::optional<ServerGeometry>& g)
{
    if (!g)
        return "no window";
    return Point(g->x, g->y) + " " + Point(static_cast<int>(g->width), static_cast<int>(g->height));
}

std::string WindowText(HWND hwnd)
{
    RECT r;
    return GetWindowRect(hwnd, r) ? Text(r) : "no window";
}

// Each test gets a server of its own, the layer's X11 back end on it, a
// second client of the server and a marker to settle on. The back end is
// chosen once per process, so one such test runs per process (as CTest runs
// them).
class X11Server : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_x11.Start();
        if (IsSkipped() || HasFatalFailure())
            return;
        WNDCLASSEX windowClass;
        windowClass.lpfnWndProc = &ProbeProcedure;
        windowClass.className = "X11Probe";
        ASSERT_TRUE(RegisterClassEx(windowClass));
        m_registered = true;
    }

    void TearDown() override
    {
        if (!m_registered)
            return; // skipped, or the server did not start
        for (auto& probe : m_probes)
            if (!probe->destroyed)
                DestroyWindow(probe->hwnd);
        g_probes.clear();
        UnregisterClass("X11Probe");
    }

    // A popup window of the probe class, shown and painted unless show is false.
    Probe* Open(const std::string& title, const RECT& rect, std::uint32_t exStyle = 0,
                bool show = true, std::function<void(WindowPixels&)> paint = {})
    {
        m_probes.push_back(std::make_unique<Probe>());
        Probe* probe = m_probes.back().get();
        probe->paint = std::move(paint);
        g_creating = probe;
        probe->hwnd = CreateWindowEx(exStyle, "X11Probe", title, WS_POPUP, rect.left, rect.top,
                                     rect.right - rect.left, rect.bottom - rect.top, 0, nullptr);
        g_creating = nullptr;
        if (!probe->hwnd)
            return probe;
        if (show)
        {
            ShowWindow(probe->hwnd, SW_SHOW);
            PumpUntil([probe] { return probe->painted; });
        }
        LayerRoundTrip();
        probe->xid = m_x11.Peer().FindByTitle(title);
        probe->log.clear();
        return probe;
    }

    bool PumpUntil(const std::function<bool()>& done) { return m_x11.Marker().PumpUntil(done); }
    [[nodiscard]] bool Settle() { return m_x11.Marker().Settle(); }

    ::Display* Peer() { return m_x11.Peer().Get(); }

    // Where the server has the probe's window.
    std::string ServerText(const Probe& probe) { return Text(m_x11.Peer().Geometry(probe.xid)); }

    LayerOnServer m_x11;
    std::vector<std::unique_ptr<Probe>> m_probes;
    bool m_registered = false;
};

// ---- the wheel ----

TEST_F(X11Server, WheelButtonsArriveAsOneNotchEachWithTheKeysAndButtonsHeld)
{
    Probe* probe = Open("wheel", Rect(100, 80, 200, 150));
    ASSERT_NE(probe->xid, 0u);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    ASSERT_TRUE(XTestQueryExtension(Peer(), &event, &error, &major, &minor));
    XTestFakeMotionEvent(Peer(), 0, 150, 120, CurrentTime);
    ASSERT_TRUE(Settle());

    struct Case
    {
        const char* name;
        unsigned int button;
        KeySym held; // NoSymbol: no key
        bool leftHeld;
        std::vector<std::string> expected;
    };
    const std::string at = " at 150,120";
    const std::vector<Case> cases = {
        {"button 4 away from the user", Button4, NoSymbol, false, {"wheel 120 keys 0" + at}},
        {"button 5 towards the user", Button5, NoSymbol, false, {"wheel -120 keys 0" + at}},
        {"with shift",
         Button4,
         XK_Shift_L,
         false,
         {"wheel 120 keys " + std::to_string(MK_SHIFT) + at}},
        {"with control",
         Button5,
         XK_Control_L,
         false,
         {"wheel -120 keys " + std::to_string(MK_CONTROL) + at}},
        {"with the left button down",
         Button4,
         NoSymbol,
         true,
         {"left down", "wheel 120 keys " + std::to_string(MK_LBUTTON) + at, "left up"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ::KeyCode key = c.held == NoSymbol ? 0 : XKeysymToKeycode(Peer(), c.held);
        if (key)
            XTestFakeKeyEvent(Peer(), key, True, CurrentTime);
        if (c.leftHeld)
            XTestFakeButtonEvent(Peer(), Button1, True, CurrentTime);
        XTestFakeButtonEvent(Peer(), c.button, True, CurrentTime);
        XTestFakeButtonEvent(Peer(), c.button, False, CurrentTime);
        if (c.leftHeld)
            XTestFakeButtonEvent(Peer(), Button1, False, CurrentTime);
        if (key)
            XTestFakeKeyEvent(Peer(), key, False, CurrentTime);
        XSync(Peer(), False);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Only(probe->log, {"wheel", "left"}), c.expected);
        probe->log.clear();
    }
}

TEST_F(X11Server, TheLayersWheelInputReachesTheWindowNotchByNotch)
{
    Probe* probe = Open("wheel", Rect(100, 80, 200, 150));
    mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 110, 90, 0);
    mouse_event(MOUSEEVENTF_WHEEL, 0, 0, 2 * WHEEL_DELTA);
    mouse_event(MOUSEEVENTF_WHEEL, 0, 0, -WHEEL_DELTA);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Only(probe->log, {"wheel"}),
              (std::vector<std::string>{"wheel 120 keys 0 at 110,90", "wheel 120 keys 0 at 110,90",
                                        "wheel -120 keys 0 at 110,90"}));
}

// ---- geometry ----

TEST_F(X11Server, AMoveOrResizeByTheServerGivesWMMoveAndWMSize)
{
    Probe* probe = Open("geometry", Rect(100, 80, 200, 150));
    ASSERT_NE(probe->xid, 0u);
    struct Case
    {
        const char* name;
        std::function<void(::Display*, ::Window)> change;
        RECT expectedRect;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"moved",
         [](::Display* d, ::Window w) { XMoveWindow(d, w, 300, 200); },
         Rect(300, 200, 200, 150),
         {"move 300,200"}},
        {"resized",
         [](::Display* d, ::Window w) { XResizeWindow(d, w, 120, 90); },
         Rect(300, 200, 120, 90),
         {"size 120,90"}},
        {"moved and resized",
         [](::Display* d, ::Window w) { XMoveResizeWindow(d, w, 10, 20, 64, 48); },
         Rect(10, 20, 64, 48),
         {"move 10,20", "size 64,48"}},
        {"configured as it is",
         [](::Display* d, ::Window w) { XMoveResizeWindow(d, w, 10, 20, 64, 48); },
         Rect(10, 20, 64, 48),
         {}},
        {"moved partly off the screen",
         [](::Display* d, ::Window w) { XMoveWindow(d, w, -30, -20); },
         Rect(-30, -20, 64, 48),
         {"move -30,-20"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.change(Peer(), probe->xid);
        XSync(Peer(), False);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Only(probe->log, {"move", "size"}), c.expected);
        EXPECT_EQ(WindowText(probe->hwnd), Text(c.expectedRect));
        RECT client;
        ASSERT_TRUE(GetClientRect(probe->hwnd, client));
        EXPECT_EQ(Text(client), Text(Rect(0, 0, c.expectedRect.right - c.expectedRect.left,
                                          c.expectedRect.bottom - c.expectedRect.top)));
        probe->log.clear();
    }

    // Two configures in one go: whether the back end reads the first
    // position before or after the second, the layer ends where the server
    // has the window.
    XMoveWindow(Peer(), probe->xid, 5, 6);
    XMoveResizeWindow(Peer(), probe->xid, 7, 8, 100, 50);
    XSync(Peer(), False);
    ASSERT_TRUE(Settle());
    const std::vector<std::string> moves = Only(probe->log, {"move"});
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), "move 7,8");
    EXPECT_EQ(Only(probe->log, {"size"}), std::vector<std::string>{"size 100,50"});
    EXPECT_EQ(WindowText(probe->hwnd), Text(Rect(7, 8, 100, 50)));
}

// The server carries out a configure of another client before the back end's
// own request: its event is older than the request and must change nothing.
TEST_F(X11Server, AConfigureOlderThanTheLastRequestIsIgnored)
{
    Probe* probe = Open("geometry", Rect(100, 80, 200, 150));
    ASSERT_NE(probe->xid, 0u);
    XGrabServer(Peer());
    XSync(Peer(), False);
    // Sent while the server serves the peer alone; no reply is awaited.
    ASSERT_TRUE(SetWindowPos(probe->hwnd, 0, 40, 30, 320, 240, SWP_NOZORDER | SWP_NOACTIVATE));
    XMoveResizeWindow(Peer(), probe->xid, 500, 400, 50, 40);
    XUngrabServer(Peer());
    XSync(Peer(), False);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(probe->log, (std::vector<std::string>{"move 40,30", "size 320,240"}));
    EXPECT_EQ(WindowText(probe->hwnd), Text(Rect(40, 30, 320, 240)));
    EXPECT_EQ(ServerText(*probe), Text(Rect(40, 30, 320, 240)));
}

// A window on a thread of its own that tells the test's thread of each close
// request it takes. Through it a test holds reports back in its own thread's
// queue: once the window has a close request the peer sent after some change
// on the server, the back end has reported that change, and the test's
// thread has not taken the report yet.
class ThreadWindow
{
public:
    ThreadWindow(const std::string& title, PeerConnection& peer) : m_peer(peer)
    {
        m_thread = std::thread([this, title] { Run(title); });
        std::unique_lock lock(m_lock);
        m_changed.wait_for(lock, std::chrono::milliseconds(kTimeOutMs), [this] { return m_ready; });
        lock.unlock();
        LayerRoundTrip();
        m_xid = m_peer.FindByTitle(title);
    }
    ~ThreadWindow()
    {
        if (m_threadId)
            PostThreadMessage(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }
    // Returns once everything the server did so far is reported, with the
    // reports for the test's thread still waiting in its queue.
    bool HoldReports()
    {
        std::unique_lock lock(m_lock);
        const unsigned int before = m_closes;
        lock.unlock();
        m_peer.SendDelete(m_xid);
        lock.lock();
        return m_changed.wait_for(lock, std::chrono::milliseconds(kTimeOutMs),
                                  [this, before] { return m_closes > before; });
    }
    bool Ready() const { return m_hwnd != 0 && m_xid != 0; }

private:
    static LRESULT Procedure(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_CLOSE && s_current)
        {
            std::lock_guard lock(s_current->m_lock);
            ++s_current->m_closes;
            s_current->m_changed.notify_all();
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

    void Run(const std::string& title)
    {
        s_current = this;
        WNDCLASSEX windowClass;
        windowClass.lpfnWndProc = &Procedure;
        windowClass.className = "X11ThreadProbe";
        RegisterClassEx(windowClass);
        const HWND hwnd =
            CreateWindowEx(0, "X11ThreadProbe", title, WS_POPUP, 0, 0, 1, 1, 0, nullptr);
        {
            std::lock_guard lock(m_lock);
            m_hwnd = hwnd;
            m_threadId = GetCurrentThreadId();
            m_ready = true;
        }
        m_changed.notify_all();
        MSG msg;
        while (hwnd && GetMessage(msg))
            DispatchMessage(msg);
        if (hwnd)
            DestroyWindow(hwnd);
        UnregisterClass("X11ThreadProbe");
        s_current = nullptr;
    }

    static inline ThreadWindow* s_current = nullptr;
    PeerConnection& m_peer;
    ::Window m_xid = 0;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_ready = false;
    HWND m_hwnd = 0;
    unsigned int m_threadId = 0;
    unsigned int m_closes = 0;
    std::thread m_thread;
};

// The server moved the window and the back end reported it, but the owner
// thread asks for another rectangle before it takes the report: the report
// is older than the request and must not undo it.
TEST_F(X11Server, AServerMoveReportedBeforeARequestDoesNotUndoIt)
{
    Probe* probe = Open("geometry", Rect(100, 80, 200, 150));
    ASSERT_NE(probe->xid, 0u);
    ThreadWindow other("other thread", m_x11.Peer());
    ASSERT_TRUE(other.Ready());

    XMoveResizeWindow(Peer(), probe->xid, 500, 400, 50, 40);
    ASSERT_TRUE(other.HoldReports()); // the report of the move waits in this thread's queue
    ASSERT_TRUE(SetWindowPos(probe->hwnd, 0, 40, 30, 320, 240, SWP_NOZORDER | SWP_NOACTIVATE));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Only(probe->log, {"move", "size"}),
              (std::vector<std::string>{"move 40,30", "size 320,240"}));
    EXPECT_EQ(WindowText(probe->hwnd), Text(Rect(40, 30, 320, 240)));
    EXPECT_EQ(ServerText(*probe), Text(Rect(40, 30, 320, 240)));
}

// The server gave the focus to a window and the back end reported it, but
// the owner thread activates another window before it takes the report: the
// report is older than the activation and must not undo it.
TEST_F(X11Server, AFocusReportedBeforeAnActivationDoesNotUndoIt)
{
    Probe* reported = Open("reported", Rect(10, 10, 100, 80));
    Probe* asked = Open("asked", Rect(150, 10, 100, 80));
    Probe* active = Open("active", Rect(300, 10, 100, 80));
    ASSERT_NE(reported->xid, 0u);
    ThreadWindow other("other thread", m_x11.Peer());
    ASSERT_TRUE(other.Ready());
    ASSERT_TRUE(Settle());
    ASSERT_EQ(GetForegroundWindow(), active->hwnd);
    for (Probe* probe : {reported, asked, active})
        probe->activations.clear();

    XSetInputFocus(Peer(), reported->xid, RevertToParent, CurrentTime);
    ASSERT_TRUE(other.HoldReports()); // the report of the focus waits in this thread's queue
    ASSERT_TRUE(SetForegroundWindow(asked->hwnd));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(GetForegroundWindow(), asked->hwnd);
    EXPECT_EQ(reported->activations, std::vector<std::string>{});
    EXPECT_EQ(asked->activations, std::vector<std::string>{"active"});
    EXPECT_EQ(active->activations, std::vector<std::string>{"inactive"});
}

// ---- the close button ----

TEST_F(X11Server, TheCloseButtonPostsWMCloseAndOtherClientMessagesDoNot)
{
    Probe* probe = Open("close", Rect(100, 80, 200, 150));
    ASSERT_NE(probe->xid, 0u);
    const Atom protocols = m_x11.Peer().Intern("WM_PROTOCOLS");
    const Atom deleteWindow = m_x11.Peer().Intern("WM_DELETE_WINDOW");
    m_x11.Peer().SendClientMessage(probe->xid, protocols,
                                   static_cast<long>(m_x11.Peer().Intern("WM_TAKE_FOCUS")));
    m_x11.Peer().SendClientMessage(probe->xid, m_x11.Peer().Intern("_NET_WM_PING"),
                                   static_cast<long>(deleteWindow));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(probe->log, std::vector<std::string>{});

    m_x11.Peer().SendDelete(probe->xid);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(probe->log, std::vector<std::string>{"close"});
    EXPECT_TRUE(IsWindow(probe->hwnd)) << "the procedure kept the window";
    EXPECT_TRUE(m_x11.Peer().Exists(probe->xid));
}

TEST_F(X11Server, ACloseLeftToTheDefaultProcedureDestroysTheServerWindow)
{
    Probe* probe = Open("close", Rect(100, 80, 200, 150));
    ASSERT_NE(probe->xid, 0u);
    probe->closeDestroys = true;
    m_x11.Peer().SendDelete(probe->xid);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(probe->log, (std::vector<std::string>{"close", "destroy"}));
    EXPECT_FALSE(IsWindow(probe->hwnd));
    LayerRoundTrip();
    EXPECT_FALSE(m_x11.Peer().Exists(probe->xid));
}

// ---- the window manager's state ----

// A window manager writes WM_STATE when it iconifies or restores a window;
// the window follows it.
TEST_F(X11Server, TheWindowManagersStateIconifiesAndRestoresTheWindow)
{
    Probe* probe = Open("state", Rect(100, 80, 200, 150));
    ASSERT_NE(probe->xid, 0u);
    const Atom wmState = m_x11.Peer().Intern("WM_STATE");
    auto setState = [&](long state)
    {
        const long values[2] = {state, 0};
        XChangeProperty(Peer(), probe->xid, wmState, wmState, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values), 2);
        XSync(Peer(), False);
    };
    setState(IconicState);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(IsIconic(probe->hwnd));
    setState(NormalState);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(IsIconic(probe->hwnd));
}

// ---- the keys, through the server's key map ----

TEST_F(X11Server, KeysArriveWithTheirVirtualKeyScanCodeAndCharacter)
{
    Probe* probe = Open("keys", Rect(100, 80, 200, 150));
    ASSERT_NE(probe->xid, 0u);
    auto code = [this](KeySym symbol)
    {
        return XKeysymToKeycode(Peer(), symbol);
    };
    auto down = [&](KeySym symbol, unsigned int virtualKey, bool extended)
    {
        return "key down " + std::to_string(virtualKey) + (extended ? " extended" : "") + " scan " +
               std::to_string(code(symbol) - 8);
    };
    auto up = [](unsigned int virtualKey)
    {
        return "key up " + std::to_string(virtualKey);
    };
    auto character = [](unsigned int c)
    {
        return "char " + std::to_string(c);
    };
    struct Case
    {
        const char* name;
        std::vector<KeySym> keys; // pressed in order, released in reverse
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a letter", {XK_a}, {down(XK_a, 'A', false), character('a'), up('A')}},
        {"a capital",
         {XK_Shift_L, XK_a},
         {down(XK_Shift_L, VK_SHIFT, false), down(XK_a, 'A', false), character('A'), up('A'),
          up(VK_SHIFT)}},
        {"punctuation",
         {XK_semicolon},
         {down(XK_semicolon, VK_OEM_1, false), character(';'), up(VK_OEM_1)}},
        {"shifted punctuation",
         {XK_Shift_L, XK_semicolon},
         {down(XK_Shift_L, VK_SHIFT, false), down(XK_semicolon, VK_OEM_1, false), character(':'),
          up(VK_OEM_1), up(VK_SHIFT)}},
        {"return",
         {XK_Return},
         {down(XK_Return, VK_RETURN, false), character('\r'), up(VK_RETURN)}},
        {"the keypad's divide",
         {XK_KP_Divide},
         {down(XK_KP_Divide, VK_DIVIDE, true), character('/'), up(VK_DIVIDE)}},
        {"an arrow", {XK_Right}, {down(XK_Right, VK_RIGHT, true), up(VK_RIGHT)}},
        {"a function key", {XK_F5}, {down(XK_F5, VK_F1 + 4, false), up(VK_F1 + 4)}},
        {"keypad 1 without num lock", {XK_KP_End}, {down(XK_KP_End, VK_END, false), up(VK_END)}},
        {"the keypad's plus without num lock",
         {XK_KP_Add},
         {down(XK_KP_Add, VK_ADD, false), character('+'), up(VK_ADD)}},
        {"the keypad's enter",
         {XK_KP_Enter},
         {down(XK_KP_Enter, VK_RETURN, true), character('\r'), up(VK_RETURN)}},
        {"num lock", {XK_Num_Lock}, {down(XK_Num_Lock, VK_NUMLOCK, true), up(VK_NUMLOCK)}},
        {"keypad 1 with num lock",
         {XK_KP_End},
         {down(XK_KP_End, VK_NUMPAD0 + 1, false), character('1'), up(VK_NUMPAD0 + 1)}},
        {"the keypad's decimal point with num lock",
         {XK_KP_Delete},
         {down(XK_KP_Delete, VK_DECIMAL, false), character('.'), up(VK_DECIMAL)}},
        {"keypad 1 with num lock and shift",
         {XK_Shift_L, XK_KP_End},
         {down(XK_Shift_L, VK_SHIFT, false), down(XK_KP_End, VK_END, false), up(VK_END),
          up(VK_SHIFT)}},
        {"the keypad's plus with num lock",
         {XK_KP_Add},
         {down(XK_KP_Add, VK_ADD, false), character('+'), up(VK_ADD)}},
        {"num lock again", {XK_Num_Lock}, {down(XK_Num_Lock, VK_NUMLOCK, true), up(VK_NUMLOCK)}},
        {"keypad 1 without num lock again",
         {XK_KP_End},
         {down(XK_KP_End, VK_END, false), up(VK_END)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (KeySym symbol : c.keys)
        {
            ASSERT_NE(code(symbol), 0) << "the server's key map has " << Hex(symbol);
            XTestFakeKeyEvent(Peer(), code(symbol), True, CurrentTime);
        }
        for (auto symbol = c.keys.rbegin(); symbol != c.keys.rend(); ++symbol)
            XTestFakeKeyEvent(Peer(), code(*symbol), False, CurrentTime);
        XSync(Peer(), False);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Only(probe->log, {"key", "char"}), c.expected);
        probe->log.clear();
    }
}

// A key held while the focus goes to another client is released there, where
// the window never hears of it: the window lets go of what it holds when it
// loses the keyboard, so every reader of the key state sees it up, and a key
// pressed afterwards is a first press without Alt.
TEST_F(X11Server, KeysHeldWhenTheWindowLosesTheKeyboardAreLetGo)
{
    Probe* probe = Open("held", Rect(100, 80, 200, 150));
    ASSERT_NE(probe->xid, 0u);
    ::Window other = XCreateSimpleWindow(Peer(), m_x11.Peer().Root(), 400, 300, 50, 50, 0, 0, 0);
    XMapWindow(Peer(), other);
    XSync(Peer(), False);
    const auto code = [this](KeySym symbol)
    {
        return XKeysymToKeycode(Peer(), symbol);
    };
    XTestFakeKeyEvent(Peer(), code(XK_Alt_L), True, CurrentTime);
    XTestFakeKeyEvent(Peer(), code(XK_a), True, CurrentTime);
    XSync(Peer(), False);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(GetAsyncKeyState('A') & 0x8000);
    ASSERT_TRUE(GetKeyState(VK_MENU) & 0x8000);

    XSetInputFocus(Peer(), other, RevertToParent, CurrentTime);
    XTestFakeKeyEvent(Peer(), code(XK_a), False, CurrentTime);
    XTestFakeKeyEvent(Peer(), code(XK_Alt_L), False, CurrentTime);
    XSetInputFocus(Peer(), probe->xid, RevertToParent, CurrentTime);
    XSync(Peer(), False);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(GetAsyncKeyState('A') & 0x8000);
    EXPECT_FALSE(GetKeyState('A') & 0x8000);
    EXPECT_FALSE(GetAsyncKeyState(VK_MENU) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000);
    probe->log.clear();
    XTestFakeKeyEvent(Peer(), code(XK_b), True, CurrentTime);
    XTestFakeKeyEvent(Peer(), code(XK_b), False, CurrentTime);
    XSync(Peer(), False);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Only(probe->log, {"key", "char"}),
              (std::vector<std::string>{"key down 66 scan " + std::to_string(code(XK_b) - 8),
                                        "char 98", "key up 66"}));
    XDestroyWindow(Peer(), other);
}

// The fourth and fifth buttons (X's 8 and 9) come as WM_XBUTTONDOWN and
// WM_XBUTTONUP and are down in the key state while held.
TEST_F(X11Server, TheFourthAndFifthButtonsArriveAndAreHeldInTheKeyState)
{
    Probe* probe = Open("buttons", Rect(100, 80, 200, 150));
    ASSERT_NE(probe->xid, 0u);
    XTestFakeMotionEvent(Peer(), 0, 150, 120, CurrentTime);
    for (const auto& [button, key, which, flag] :
         {std::tuple{8u, VK_XBUTTON1, XBUTTON1, MK_XBUTTON1},
          std::tuple{9u, VK_XBUTTON2, XBUTTON2, MK_XBUTTON2}})
    {
        SCOPED_TRACE(button);
        XTestFakeButtonEvent(Peer(), button, True, CurrentTime);
        XSync(Peer(), False);
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(GetAsyncKeyState(static_cast<int>(key)) & 0x8000);
        XTestFakeButtonEvent(Peer(), button, False, CurrentTime);
        XSync(Peer(), False);
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(GetAsyncKeyState(static_cast<int>(key)) & 0x8000);
        EXPECT_EQ(Only(probe->log, {"x "}),
                  (std::vector<std::string>{"x down " + std::to_string(which) + " keys " +
                                                std::to_string(flag),
                                            "x up " + std::to_string(which) + " keys 0"}));
        probe->log.clear();
    }
}

// A fullscreen mode the display cannot switch to: the window covers the
// screen, its rectangle (the mode's picture in the middle) shows its pixels
// and the rest is black; the pointer stays in the client area while the
// window has the focus, and a click there comes at its client point. Off, the
// window is back at its place and the pointer free.
TEST_F(X11Server, AFullscreenWindowCoversTheScreenAndKeepsThePointerInIt)
{
    const RECT content = Rect(200, 150, 400, 300);
    Probe* probe = Open(
        "fullscreen", content, 0, true,
        [](WindowPixels& pixels) {
            std::fill_n(pixels.pixels, std::size_t{pixels.stride / 4} * pixels.height, 0xFFFF0000u);
        });
    ASSERT_NE(probe->xid, 0u);
    const auto pointer = [this]
    {
        ::Window root = 0;
        ::Window child = 0;
        int x = 0;
        int y = 0;
        int wx = 0;
        int wy = 0;
        unsigned int mask = 0;
        XQueryPointer(Peer(), m_x11.Peer().Root(), &root, &child, &x, &y, &wx, &wy, &mask);
        return Point(x, y);
    };
    const auto shown = [this, probe](int x, int y)
    {
        XImage* image = XGetImage(Peer(), probe->xid, x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0x123456;
        if (image)
            XDestroyImage(image);
        return pixel;
    };

    ASSERT_TRUE(SetWindowFullscreen(probe->hwnd, true));
    probe->painted = false;
    InvalidateRect(probe->hwnd, nullptr, false);
    ASSERT_TRUE(PumpUntil([probe] { return probe->painted; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServerText(*probe), "0,0 800,600");
    EXPECT_EQ(WindowText(probe->hwnd), "200,150 400,300");
    EXPECT_EQ(shown(10, 10), 0x000000u);
    EXPECT_EQ(shown(300, 250), 0xFF0000u);
    EXPECT_EQ(shown(599, 449), 0xFF0000u);
    EXPECT_EQ(shown(600, 450), 0x000000u);

    XTestFakeMotionEvent(Peer(), 0, 5, 5, CurrentTime);
    XSync(Peer(), False);
    EXPECT_EQ(pointer(), "200,150") << "the pointer left the client area";
    XTestFakeMotionEvent(Peer(), 0, 790, 590, CurrentTime);
    XSync(Peer(), False);
    EXPECT_EQ(pointer(), "599,449") << "the pointer left the client area";
    XTestFakeMotionEvent(Peer(), 0, 230, 170, CurrentTime);
    XTestFakeButtonEvent(Peer(), Button1, True, CurrentTime);
    XTestFakeButtonEvent(Peer(), Button1, False, CurrentTime);
    XSync(Peer(), False);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(probe->leftDownAt, "30,20");

    ASSERT_TRUE(SetWindowFullscreen(probe->hwnd, false));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServerText(*probe), "200,150 400,300");
    EXPECT_EQ(WindowText(probe->hwnd), "200,150 400,300");
    XTestFakeMotionEvent(Peer(), 0, 5, 5, CurrentTime);
    XSync(Peer(), False);
    EXPECT_EQ(pointer(), "5,5");
}

// The software device plays the fullscreen part of the display: a device
// with a fullscreen chain has its window cover the screen, a reset to a
// windowed chain and the device's end give the window its place back.
TEST_F(X11Server, AFullscreenDeviceHasItsWindowCoverTheScreen)
{
    Probe* probe = Open("device", Rect(200, 150, 400, 300));
    ASSERT_NE(probe->xid, 0u);
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS fullscreen;
    fullscreen.BackBufferWidth = 400;
    fullscreen.BackBufferHeight = 300;
    fullscreen.BackBufferFormat = D3DFMT_X8R8G8B8;
    fullscreen.SwapEffect = D3DSWAPEFFECT_DISCARD;
    fullscreen.hDeviceWindow = probe->hwnd;
    fullscreen.Windowed = false;
    IDirect3DDevice8* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, probe->hwnd,
                                D3DCREATE_SOFTWARE_VERTEXPROCESSING, &fullscreen, &device),
              D3D_OK);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServerText(*probe), "0,0 800,600");
    D3DPRESENT_PARAMETERS windowed = fullscreen;
    windowed.Windowed = true;
    ASSERT_EQ(device->Reset(&windowed), D3D_OK);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServerText(*probe), "200,150 400,300");
    ASSERT_EQ(device->Reset(&fullscreen), D3D_OK);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServerText(*probe), "0,0 800,600");
    device->Release();
    d3d->Release();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServerText(*probe), "200,150 400,300");
}

// Keys of other layouts: a symbol without a virtual key of its own takes the
// key's place on the US layout and types its character, and a key beyond the
// main block types its character without a virtual key. The server's map is
// changed as a layout that carries these characters has it.
TEST_F(X11Server, KeysOfOtherLayoutsTypeTheirCharacters)
{
    Probe* probe = Open("layout", Rect(100, 80, 200, 150));
    ASSERT_NE(probe->xid, 0u);
    struct Key
    {
        ::KeyCode code; // evdev code + 8
        KeySym plain;
        KeySym shifted;
    };
    const Key eacute{3 + 8, XK_eacute, XK_2};
    const Key udiaeresis{26 + 8, XK_udiaeresis, XK_Udiaeresis};
    const Key ssharp{12 + 8, XK_ssharp, XK_question};
    const Key euro{86 + 8, XK_EuroSign, XK_EuroSign};
    const Key oslash{200, XK_oslash, XK_Ooblique};
    for (const Key& key : {eacute, udiaeresis, ssharp, euro, oslash})
    {
        KeySym symbols[2] = {key.plain, key.shifted};
        XChangeKeyboardMapping(Peer(), key.code, 2, symbols, 1);
    }
    XSync(Peer(), False);
    ASSERT_TRUE(Settle());

    auto down = [](unsigned int virtualKey, ::KeyCode code)
    {
        return "key down " + std::to_string(virtualKey) + " scan " + std::to_string(code - 8);
    };
    auto up = [](unsigned int virtualKey)
    {
        return "key up " + std::to_string(virtualKey);
    };
    auto character = [](unsigned int c)
    {
        return "char " + std::to_string(c);
    };
    const ::KeyCode shift = XKeysymToKeycode(Peer(), XK_Shift_L);
    struct Case
    {
        const char* name;
        Key key;
        bool shifted;
        std::vector<std::string> expected; // without the shift key's own
    };
    const std::vector<Case> cases = {
        {"é on the 2 key", eacute, false, {down('2', eacute.code), character(0xE9), up('2')}},
        {"ü on the [ key",
         udiaeresis,
         false,
         {down(VK_OEM_4, udiaeresis.code), character(0xFC), up(VK_OEM_4)}},
        {"Ü with shift",
         udiaeresis,
         true,
         {down(VK_OEM_4, udiaeresis.code), character(0xDC), up(VK_OEM_4)}},
        {"ß on the - key",
         ssharp,
         false,
         {down(VK_OEM_MINUS, ssharp.code), character(0xDF), up(VK_OEM_MINUS)}},
        {"€ on the 102nd key",
         euro,
         false,
         {down(VK_OEM_102, euro.code), character(0x20AC), up(VK_OEM_102)}},
        {"ø beyond the main block", oslash, false, {down(0, oslash.code), character(0xF8), up(0)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.shifted)
            XTestFakeKeyEvent(Peer(), shift, True, CurrentTime);
        XTestFakeKeyEvent(Peer(), c.key.code, True, CurrentTime);
        XTestFakeKeyEvent(Peer(), c.key.code, False, CurrentTime);
        if (c.shifted)
            XTestFakeKeyEvent(Peer(), shift, False, CurrentTime);
        XSync(Peer(), False);
        ASSERT_TRUE(Settle());
        std::vector<std::string> keys;
        for (const std::string& entry : Only(probe->log, {"key", "char"}))
            if (entry != down(VK_SHIFT, shift) && entry != up(VK_SHIFT))
                keys.push_back(entry);
        EXPECT_EQ(keys, c.expected);
        probe->log.clear();
    }

    // Asked for by virtual key alone, a key types what the key that reported
    // it last types; the keyboard's character mapping hands on code points up
    // to 255 only, as the GUI's characters are bytes: € makes none there.
    unsigned char state[256] = {};
    unsigned short made = 0;
    EXPECT_EQ(ToAscii('2', 0, state, &made, 0), 1);
    EXPECT_EQ(made, 0xE9);
    EXPECT_EQ(ToAscii(VK_OEM_MINUS, 0, state, &made, 0), 1);
    EXPECT_EQ(made, 0xDF);
    EXPECT_EQ(ToAscii(VK_OEM_102, 0, state, &made, 0), 0);
}

// ---- layered windows ----

TEST_F(X11Server, OpacityIsTheNetWmWindowOpacityProperty)
{
    Probe* probe = Open("layered", Rect(100, 80, 200, 150), WS_EX_LAYERED);
    ASSERT_NE(probe->xid, 0u);
    const Atom opacity = m_x11.Peer().Intern("_NET_WM_WINDOW_OPACITY");
    struct Case
    {
        const char* name;
        unsigned char alpha;
        unsigned int flags;
        std::optional<unsigned long> expected;
    };
    const Case cases[] = {
        {"opaque", 255, LWA_ALPHA, 0xFFFFFFFFul},
        {"half", 128, LWA_ALPHA, 0x80808080ul},
        {"one step", 1, LWA_ALPHA, 0x01010101ul},
        {"clear", 0, LWA_ALPHA, 0ul},
        {"colour key alone", 100, LWA_COLORKEY, std::nullopt},
        {"both", 51, LWA_ALPHA | LWA_COLORKEY, 0x33333333ul},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetLayeredWindowAttributes(probe->hwnd, RGB(1, 2, 3), c.alpha, c.flags));
        LayerRoundTrip();
        EXPECT_EQ(m_x11.Peer().Cardinal(probe->xid, opacity), c.expected);
    }
    // No longer layered: the property goes.
    SetWindowLongPtr(probe->hwnd, GWL_EXSTYLE, 0);
    LayerRoundTrip();
    EXPECT_EQ(m_x11.Peer().Cardinal(probe->xid, opacity), std::nullopt);
}

TEST_F(X11Server, TheColourKeyLeavesItsPixelsOutOfTheWindowShape)
{
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    // The key and a colour of the same channels in the other order: a key
    // read with red and blue swapped would cut the wrong pixels.
    constexpr COLORREF kKey = RGB(0x10, 0x20, 0x30);
    constexpr std::uint32_t kKeyPixel = 0xFF102030;
    constexpr std::uint32_t kSwappedPixel = 0xFF302010;
    auto keyed = [](int x, int y)
    {
        return (x < 20 && y < 10) || (x >= 30 && y >= 25) || x == 35;
    };
    Probe* probe = Open("keyed", Rect(100, 80, kWidth, kHeight), WS_EX_LAYERED, true,
                        [&](WindowPixels& pixels)
                        {
                            for (unsigned int y = 0; y < pixels.height; ++y)
                                for (unsigned int x = 0; x < pixels.width; ++x)
                                    pixels.pixels[y * pixels.width + x] =
                                        keyed(static_cast<int>(x), static_cast<int>(y))
                                            ? kKeyPixel
                                            : kSwappedPixel;
                        });
    ASSERT_NE(probe->xid, 0u);
    int event = 0;
    int error = 0;
    if (!XShapeQueryExtension(Peer(), &event, &error))
        GTEST_SKIP() << "the server has no shape extension";

    // The window's bounding shape as a mask.
    auto shape = [&]
    {
        std::vector<bool> mask(kWidth * kHeight, false);
        int count = 0;
        int ordering = 0;
        XRectangle* rectangles =
            XShapeGetRectangles(Peer(), probe->xid, ShapeBounding, &count, &ordering);
        for (int i = 0; i < count; ++i)
            for (int y = rectangles[i].y; y < rectangles[i].y + rectangles[i].height; ++y)
                for (int x = rectangles[i].x; x < rectangles[i].x + rectangles[i].width; ++x)
                    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
                        mask[y * kWidth + x] = true;
        if (rectangles)
            XFree(rectangles);
        return mask;
    };
    auto shaped = [&]
    {
        Bool bounding = False;
        Bool clip = False;
        int bx = 0, by = 0, cx = 0, cy = 0;
        unsigned int bw = 0, bh = 0, cw = 0, ch = 0;
        XShapeQueryExtents(Peer(), probe->xid, &bounding, &bx, &by, &bw, &bh, &clip, &cx, &cy, &cw,
                           &ch);
        return bounding != False;
    };

    ASSERT_TRUE(SetLayeredWindowAttributes(probe->hwnd, kKey, 255, LWA_COLORKEY));
    LayerRoundTrip();
    EXPECT_TRUE(shaped());
    std::vector<bool> expected(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            expected[y * kWidth + x] = !keyed(x, y);
    EXPECT_EQ(shape(), expected);

    // A repaint that keys other pixels changes the shape with it.
    probe->paint = [](WindowPixels& pixels)
    {
        for (unsigned int i = 0; i < pixels.width * pixels.height; ++i)
            pixels.pixels[i] = i < pixels.width ? kKeyPixel : kSwappedPixel;
    };
    InvalidateRect(probe->hwnd, nullptr, false);
    probe->painted = false;
    ASSERT_TRUE(PumpUntil([probe] { return probe->painted; }));
    LayerRoundTrip();
    for (int i = 0; i < kWidth * kHeight; ++i)
        expected[i] = i >= kWidth;
    EXPECT_EQ(shape(), expected);

    // Opacity alone: the whole window shows again.
    ASSERT_TRUE(SetLayeredWindowAttributes(probe->hwnd, kKey, 200, LWA_ALPHA));
    LayerRoundTrip();
    EXPECT_FALSE(shaped());
}

// The server goes while the layer is connected (its own suite: the layer
// then has no server for the rest of the process). The event thread meets
// the break; a call into Xlib another thread was making at that moment
// returns rather than waiting for a lock the event thread kept.
TEST(X11ServerLost, AnXlibCallOfAnotherThreadReturnsAfterTheBreak)
{
    LayerOnServer x11;
    x11.Start();
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure())
        return;
    platform::window::x11::Connection& connection = platform::window::x11::TheConnection();
    ASSERT_NE(connection.display, nullptr);
    x11.StopServer();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!connection.lost && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(connection.lost) << "the layer did not notice the server going";

    std::packaged_task<void()> call([&connection] { XSync(connection.display, False); });
    std::future<void> returned = call.get_future();
    // Left to itself if it hangs, so that the test can fail instead.
    std::thread(std::move(call)).detach();
    EXPECT_EQ(returned.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "an Xlib call after the break waits for ever";
}

} // namespace
} // namespace quillomard::testing
