#include "platform/window/x11/x11backend.h"

#include "platform/window/x11/x11keys.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace quillomard::platform::window
{

namespace
{

struct X11Window final : BackendWindow
{
    HWND hwnd = 0;
    ::Window xid = 0;
    GC gc = nullptr;
    // Guarded by g_lock: shared with the event thread.
    bool mapped = false;
    bool focusWanted = false;
    unsigned long geometrySerial = 0;
    RECT requested; // the rectangle last asked of the server
    bool layered = false;
    COLORREF key = 0;
    unsigned int layeredFlags = 0;
};

Display* g_display = nullptr;
int g_screen = 0;
::Window g_root = 0;
Visual* g_visual = nullptr;
int g_depth = 0;
bool g_directPixels = false; // the visual takes our pixel words as they are
bool g_shape = false;
bool g_xtest = false;
bool g_detectableRepeat = false;
unsigned int g_numLockMask = 0; // the modifier bit of Num Lock; event thread after Initialize
int g_wake[2] = {-1, -1};

std::mutex g_lock; // the maps and the shared window fields
std::unordered_map<::Window, X11Window*> g_windows;
unsigned long g_focusSerial = 0;
std::map<HCURSOR, ::Cursor> g_cursors;
::Cursor g_invisible = 0;
HCURSOR g_cursor = 0;
bool g_cursorVisible = true;

// Event-thread state.
bool g_keyDown[256] = {};
bool g_virtualDown[256] = {};

struct Atoms
{
    Atom protocols, deleteWindow, netName, utf8, netState, netStateAbove, opacity, motifHints,
        workArea, netActive, wmState;
} g_atoms;

void Wake()
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_wake[1], &byte, 1);
}

std::atomic<bool> g_lost{false}; // the connection to the server broke

// The server went away: the layer's windows are gone with it, but the
// process goes on (Xlib would end it).
void ServerLost(Display*, void*)
{
    g_lost = true;
}

int ConnectionBroken(Display*)
{
    g_lost = true;
    return 0;
}

// Every request is asynchronous; a failed one (a window gone meanwhile) is ignored.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

RECT ServerRect(const RECT& r)
{
    return RECT{r.left, r.top, r.left + std::max(1, r.right - r.left),
                r.top + std::max(1, r.bottom - r.top)};
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

X11Window* Lookup(::Window xid)
{
    auto entry = g_windows.find(xid);
    return entry == g_windows.end() ? nullptr : entry->second;
}

unsigned long MaskShift(unsigned long mask)
{
    unsigned long shift = 0;
    while (mask && !(mask & 1))
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

unsigned long MaskBits(unsigned long mask)
{
    unsigned long bits = 0;
    mask >>= MaskShift(mask);
    while (mask & 1)
    {
        mask >>= 1;
        ++bits;
    }
    return bits;
}

// A 0..255 channel into the visual's mask, and back.
unsigned long ToVisual(unsigned int value, unsigned long mask)
{
    const unsigned long bits = MaskBits(mask);
    return ((static_cast<unsigned long>(value) >> (8 - std::min(bits, 8ul))) << MaskShift(mask)) &
           mask;
}

unsigned int FromVisual(unsigned long pixel, unsigned long mask)
{
    const unsigned long bits = MaskBits(mask);
    if (bits == 0)
        return 0;
    const unsigned long value = (pixel & mask) >> MaskShift(mask);
    return static_cast<unsigned int>(value * 255 / ((1ul << bits) - 1));
}

void SendNetState(X11Window& w, Atom state, bool on)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w.xid;
    event.xclient.message_type = g_atoms.netState;
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? 1 : 0;
    event.xclient.data.l[1] = static_cast<long>(state);
    event.xclient.data.l[3] = 1;
    XSendEvent(g_display, g_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void ApplyStyles(X11Window& w, std::uint32_t style, std::uint32_t exStyle, bool mapped)
{
    // Frameless: a popup without a caption.
    struct
    {
        unsigned long flags, functions, decorations;
        long inputMode;
        unsigned long status;
    } motif{2, 0, ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION) ? 0ul : 1ul, 0, 0};
    XChangeProperty(g_display, w.xid, g_atoms.motifHints, g_atoms.motifHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&motif), 5);
    const bool above = (exStyle & WS_EX_TOPMOST) != 0;
    if (mapped)
        SendNetState(w, g_atoms.netStateAbove, above);
    else if (above)
        XChangeProperty(g_display, w.xid, g_atoms.netState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&g_atoms.netStateAbove), 1);
    else
        XDeleteProperty(g_display, w.xid, g_atoms.netState);
}

void SetTitle(BackendWindow* window, const std::string& title)
{
    auto& w = static_cast<X11Window&>(*window);
    XStoreName(g_display, w.xid, title.c_str());
    XChangeProperty(g_display, w.xid, g_atoms.netName, g_atoms.utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    XFlush(g_display);
}

::Cursor CursorOf(HCURSOR cursor)
{
    if (cursor == 0)
        return 0;
    auto known = g_cursors.find(cursor);
    if (known != g_cursors.end())
        return known->second;
    static const std::map<HCURSOR, unsigned int> shapes{
        {IDC_ARROW, XC_left_ptr},
        {IDC_IBEAM, XC_xterm},
        {IDC_WAIT, XC_watch},
        {IDC_CROSS, XC_crosshair},
        {IDC_UPARROW, XC_sb_up_arrow},
        {IDC_SIZENWSE, XC_bottom_right_corner},
        {IDC_SIZENESW, XC_bottom_left_corner},
        {IDC_SIZEWE, XC_sb_h_double_arrow},
        {IDC_SIZENS, XC_sb_v_double_arrow},
        {IDC_SIZEALL, XC_fleur},
        {IDC_NO, XC_X_cursor},
        {IDC_HAND, XC_hand2},
        {IDC_APPSTARTING, XC_watch},
    };
    auto shape = shapes.find(cursor);
    const ::Cursor made =
        XCreateFontCursor(g_display, shape == shapes.end() ? XC_left_ptr : shape->second);
    g_cursors[cursor] = made;
    return made;
}

// The cursor every window of the layer shows; the caller holds g_lock.
void DefineCursors()
{
    if (!g_invisible)
    {
        const char empty = 0;
        Pixmap blank = XCreateBitmapFromData(g_display, g_root, &empty, 1, 1);
        XColor black{};
        g_invisible = XCreatePixmapCursor(g_display, blank, blank, &black, &black, 0, 0);
        XFreePixmap(g_display, blank);
    }
    const ::Cursor shown = g_cursorVisible ? CursorOf(g_cursor) : g_invisible;
    for (auto& [xid, w] : g_windows)
        XDefineCursor(g_display, xid, shown);
    XFlush(g_display);
}

// ---- events ----

LPARAM KeyData(unsigned int keycode, bool extended, bool alt, bool previous, bool up)
{
    LPARAM data = 1 | (LPARAM((keycode - 8) & 0xFF) << 16);
    if (extended)
        data |= KEYDATA_EXTENDED;
    if (alt)
        data |= KEYDATA_ALTDOWN;
    if (previous)
        data |= KEYDATA_PREVDOWN;
    if (up)
        data |= KEYDATA_UP;
    return data;
}

unsigned int MouseFlags(unsigned int state)
{
    unsigned int flags = 0;
    if (state & Button1Mask)
        flags |= MK_LBUTTON;
    if (state & Button2Mask)
        flags |= MK_MBUTTON;
    if (state & Button3Mask)
        flags |= MK_RBUTTON;
    if (state & ShiftMask)
        flags |= MK_SHIFT;
    if (state & ControlMask)
        flags |= MK_CONTROL;
    return flags;
}

// The modifier bit Num Lock sets; 0 when no modifier holds it.
unsigned int NumLockMask(Display* display)
{
    const ::KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map)
        return 0;
    unsigned int mask = 0;
    for (int modifier = 0; modifier < 8 && numLock; ++modifier)
        for (int i = 0; i < map->max_keypermod; ++i)
            if (map->modifiermap[modifier * map->max_keypermod + i] == numLock)
                mask = 1u << modifier;
    XFreeModifiermap(map);
    return mask;
}

// The keypad keys that Num Lock turns from moving into typing.
bool IsKeypadDigit(KeySym symbol)
{
    return (symbol >= XK_KP_0 && symbol <= XK_KP_9) || symbol == XK_KP_Decimal ||
           symbol == XK_KP_Separator;
}

void HandleKey(HWND hwnd, XKeyEvent& event, bool press, bool repeat)
{
    KeySym symbol = XLookupKeysym(&event, 0);
    // With Num Lock on (and Shift up) the keypad gives its digits.
    if (IsKeypadKey(symbol) && (event.state & g_numLockMask) && !(event.state & ShiftMask))
    {
        const KeySym locked = XLookupKeysym(&event, 1);
        if (IsKeypadDigit(locked))
            symbol = locked;
    }
    const x11::KeyCode key = x11::VirtualKeyOf(symbol);
    if (key.virtualKey == 0)
        return;
    const unsigned int code = event.keycode & 0xFF;
    const bool previous = press ? (g_keyDown[code] || repeat) : true;
    g_keyDown[code] = press;
    g_virtualDown[key.virtualKey] = press;
    const bool alt = g_virtualDown[VK_MENU];
    const bool control = g_virtualDown[VK_CONTROL];
    const bool system =
        key.virtualKey == VK_F10 || (alt && !control) || (!press && key.virtualKey == VK_MENU);
    const unsigned int message =
        system ? (press ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (press ? WM_KEYDOWN : WM_KEYUP);
    ReportInput(hwnd, message, key.virtualKey,
                KeyData(code, key.extended, alt && !control, previous, !press),
                POINT{event.x_root, event.y_root});
}

void HandleButton(HWND hwnd, XButtonEvent& event, bool press)
{
    const POINT at{event.x_root, event.y_root};
    if (event.button == Button4 || event.button == Button5)
    {
        if (press)
            ReportInput(hwnd, WM_MOUSEWHEEL,
                        MAKEWPARAM(MouseFlags(event.state),
                                   event.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA),
                        MAKELPARAM(event.x_root, event.y_root), at);
        return;
    }
    struct Button
    {
        unsigned int button, flag, down, up;
    };
    constexpr Button kButtons[] = {{Button1, MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP},
                                   {Button2, MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP},
                                   {Button3, MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP}};
    for (const Button& button : kButtons)
        if (button.button == event.button)
        {
            unsigned int flags = MouseFlags(event.state);
            flags = press ? (flags | button.flag) : (flags & ~button.flag);
            ReportInput(hwnd, press ? button.down : button.up, flags, MAKELPARAM(event.x, event.y),
                        at);
        }
}

void HandleConfigure(X11Window& w, XConfigureEvent& event)
{
    RECT rect;
    {
        std::lock_guard lock(g_lock);
        if (event.serial < w.geometrySerial)
            return; // made before the latest request took effect
    }
    int x = event.x;
    int y = event.y;
    if (!event.send_event)
    {
        ::Window child = 0;
        XTranslateCoordinates(g_display, w.xid, g_root, 0, 0, &x, &y, &child);
    }
    rect = RECT{x, y, x + event.width, y + event.height};
    {
        std::lock_guard lock(g_lock);
        if (SameRect(rect, ServerRect(w.requested)))
            return;
        w.requested = rect;
    }
    ReportGeometry(w.hwnd, rect);
}

void HandleState(X11Window& w)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(g_display, w.xid, g_atoms.wmState, 0, 2, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success ||
        !data)
        return;
    const long state = count > 0 && format == 32 ? reinterpret_cast<long*>(data)[0] : 0;
    XFree(data);
    if (state == IconicState)
        ReportShowState(w.hwnd, ShowState::minimized);
    else if (state == NormalState)
        ReportShowState(w.hwnd, ShowState::normal);
}

void Handle(XEvent& event, const XEvent* next)
{
    X11Window* w = nullptr;
    HWND hwnd = 0;
    {
        std::lock_guard lock(g_lock);
        w = Lookup(event.xany.window);
        if (w)
            hwnd = w->hwnd;
    }
    if (event.type == MappingNotify)
    {
        XRefreshKeyboardMapping(&event.xmapping);
        if (event.xmapping.request == MappingModifier || event.xmapping.request == MappingKeyboard)
            g_numLockMask = NumLockMask(g_display);
        return;
    }
    if (!w)
        return;
    switch (event.type)
    {
    case KeyPress:
        HandleKey(hwnd, event.xkey, true, false);
        break;
    case KeyRelease:
        // Without detectable repeat a held key arrives as release and press
        // pairs of the same time; the pair becomes one repeated press.
        if (!g_detectableRepeat && next && next->type == KeyPress &&
            next->xkey.keycode == event.xkey.keycode && next->xkey.time == event.xkey.time)
        {
            XEvent copy = *next;
            HandleKey(hwnd, copy.xkey, true, true);
            event.type = 0; // the caller skips the press
            break;
        }
        HandleKey(hwnd, event.xkey, false, false);
        break;
    case ButtonPress:
        HandleButton(hwnd, event.xbutton, true);
        break;
    case ButtonRelease:
        HandleButton(hwnd, event.xbutton, false);
        break;
    case MotionNotify:
        if (next && next->type == MotionNotify && next->xany.window == event.xany.window)
            break; // a later position follows
        ReportInput(hwnd, WM_MOUSEMOVE, MouseFlags(event.xmotion.state),
                    MAKELPARAM(event.xmotion.x, event.xmotion.y),
                    POINT{event.xmotion.x_root, event.xmotion.y_root});
        break;
    case LeaveNotify:
        if (event.xcrossing.mode != NotifyGrab && event.xcrossing.detail != NotifyInferior)
            ReportPointerLeft(hwnd);
        break;
    case Expose:
        ReportExposed(hwnd,
                      RECT{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                           event.xexpose.y + event.xexpose.height});
        break;
    case ConfigureNotify:
        HandleConfigure(*w, event.xconfigure);
        break;
    case MapNotify:
    {
        bool focus = false;
        {
            std::lock_guard lock(g_lock);
            w->mapped = true;
            focus = w->focusWanted;
            w->focusWanted = false;
            if (focus)
                g_focusSerial = NextRequest(g_display);
        }
        if (focus)
        {
            XSetInputFocus(g_display, w->xid, RevertToParent, CurrentTime);
            XFlush(g_display);
        }
        break;
    }
    case UnmapNotify:
    {
        std::lock_guard lock(g_lock);
        w->mapped = false;
        break;
    }
    case FocusIn:
    case FocusOut:
    {
        if (event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior ||
            event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab)
            break;
        {
            std::lock_guard lock(g_lock);
            if (event.xfocus.serial < g_focusSerial)
                break; // a focus change we asked for since supersedes it
        }
        ReportActivation(hwnd, event.type == FocusIn);
        break;
    }
    case ClientMessage:
        if (event.xclient.message_type == g_atoms.protocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == g_atoms.deleteWindow)
            ReportCloseRequest(hwnd);
        break;
    case PropertyNotify:
        if (event.xproperty.atom == g_atoms.wmState)
            HandleState(*w);
        break;
    default:
        break;
    }
}

void EventLoop()
{
    std::vector<XEvent> batch;
    while (!g_lost)
    {
        batch.clear();
        XLockDisplay(g_display);
        while (XPending(g_display))
        {
            XEvent event;
            XNextEvent(g_display, &event);
            batch.push_back(event);
        }
        XUnlockDisplay(g_display);
        for (std::size_t i = 0; i < batch.size(); ++i)
        {
            if (batch[i].type == 0)
                continue;
            Handle(batch[i], i + 1 < batch.size() ? &batch[i + 1] : nullptr);
            if (batch[i].type == 0 && i + 1 < batch.size())
                ++i; // a repeat pair was taken as one
        }
        pollfd waits[2] = {{ConnectionNumber(g_display), POLLIN, 0}, {g_wake[0], POLLIN, 0}};
        // Replies read by other threads can leave events in Xlib's queue
        // without waking the socket; they wake the pipe, and the time-out
        // covers anything else.
        poll(waits, 2, 100);
        char drain[64];
        while (read(g_wake[0], drain, sizeof drain) > 0)
        {
        }
    }
}

// ---- the table's operations ----

bool Initialize()
{
    if (!XInitThreads())
        return false;
    g_display = XOpenDisplay(nullptr);
    if (!g_display)
        return false;
    XSetErrorHandler(&IgnoreErrors);
    XSetIOErrorHandler(&ConnectionBroken);
    XSetIOErrorExitHandler(g_display, &ServerLost, nullptr);
    g_screen = DefaultScreen(g_display);
    g_root = RootWindow(g_display, g_screen);
    g_visual = DefaultVisual(g_display, g_screen);
    g_depth = DefaultDepth(g_display, g_screen);
    g_directPixels = g_visual->c_class == TrueColor && (g_depth == 24 || g_depth == 32) &&
                     g_visual->red_mask == 0xFF0000 && g_visual->green_mask == 0x00FF00 &&
                     g_visual->blue_mask == 0x0000FF;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    g_shape = XShapeQueryExtension(g_display, &eventBase, &errorBase);
    g_xtest = XTestQueryExtension(g_display, &eventBase, &errorBase, &major, &minor);
    Bool supported = False;
    XkbSetDetectableAutoRepeat(g_display, True, &supported);
    g_detectableRepeat = supported;
    g_numLockMask = NumLockMask(g_display);
    const char* names[] = {"WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "_NET_WM_NAME",
                           "UTF8_STRING",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_ABOVE",
                           "_NET_WM_WINDOW_OPACITY",
                           "_MOTIF_WM_HINTS",
                           "_NET_WORKAREA",
                           "_NET_ACTIVE_WINDOW",
                           "WM_STATE"};
    Atom atoms[11];
    XInternAtoms(g_display, const_cast<char**>(names), 11, False, atoms);
    g_atoms = Atoms{atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5],
                    atoms[6], atoms[7], atoms[8], atoms[9], atoms[10]};
    if (pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    std::thread(&EventLoop).detach();
    return true;
}

BackendWindow* Create(const WindowDescription& description)
{
    auto w = std::make_unique<X11Window>();
    w->hwnd = description.hwnd;
    const RECT r = ServerRect(description.rect);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(g_display, g_screen);
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | EnterWindowMask | LeaveWindowMask | ExposureMask |
                            StructureNotifyMask | FocusChangeMask | PropertyChangeMask;
    w->xid =
        XCreateWindow(g_display, g_root, r.left, r.top, static_cast<unsigned int>(r.right - r.left),
                      static_cast<unsigned int>(r.bottom - r.top), 0, g_depth, InputOutput,
                      g_visual, CWBackPixel | CWBitGravity | CWEventMask, &attributes);
    if (!w->xid)
        return nullptr;
    w->requested = description.rect;
    XSetWMProtocols(g_display, w->xid, &g_atoms.deleteWindow, 1);
    XSizeHints hints{};
    hints.flags = USPosition | PPosition;
    hints.x = r.left;
    hints.y = r.top;
    XSetWMNormalHints(g_display, w->xid, &hints);
    w->gc = XCreateGC(g_display, w->xid, 0, nullptr);
    ApplyStyles(*w, description.style, description.exStyle, false);
    SetTitle(w.get(), description.title);
    std::lock_guard lock(g_lock);
    g_windows[w->xid] = w.get();
    XDefineCursor(g_display, w->xid, g_cursorVisible ? CursorOf(g_cursor) : g_invisible);
    XFlush(g_display);
    return w.release();
}

void Destroy(BackendWindow* window)
{
    auto* w = static_cast<X11Window*>(window);
    {
        std::lock_guard lock(g_lock);
        g_windows.erase(w->xid);
    }
    XFreeGC(g_display, w->gc);
    XDestroyWindow(g_display, w->xid);
    XFlush(g_display);
    delete w;
}

void SetGeometry(BackendWindow* window, const RECT& rect)
{
    auto& w = static_cast<X11Window&>(*window);
    const RECT r = ServerRect(rect);
    {
        std::lock_guard lock(g_lock);
        w.geometrySerial = NextRequest(g_display);
        w.requested = rect;
    }
    XMoveResizeWindow(g_display, w.xid, r.left, r.top, static_cast<unsigned int>(r.right - r.left),
                      static_cast<unsigned int>(r.bottom - r.top));
    XFlush(g_display);
}

void Focus(X11Window& w)
{
    bool now = false; // mapped already
    {
        std::lock_guard lock(g_lock);
        now = w.mapped;
        w.focusWanted = !now;
        g_focusSerial = NextRequest(g_display);
    }
    // Without a window manager the map just asked for is done when this
    // request comes, so the focus takes at once; otherwise the request fails
    // quietly and the map notification sets it.
    XSetInputFocus(g_display, w.xid, RevertToParent, CurrentTime);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w.xid;
    event.xclient.message_type = g_atoms.netActive;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;
    XSendEvent(g_display, g_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(g_display);
}

void SetShowState(BackendWindow* window, ShowState state, bool activate)
{
    auto& w = static_cast<X11Window&>(*window);
    switch (state)
    {
    case ShowState::hidden:
        XWithdrawWindow(g_display, w.xid, g_screen);
        break;
    case ShowState::minimized:
        XMapWindow(g_display, w.xid);
        XIconifyWindow(g_display, w.xid, g_screen);
        break;
    case ShowState::normal:
    case ShowState::maximized:
        XMapRaised(g_display, w.xid);
        break;
    }
    if (activate && state != ShowState::hidden)
        Focus(w);
    XFlush(g_display);
    Wake();
}

void SetStyles(BackendWindow* window, std::uint32_t style, std::uint32_t exStyle)
{
    auto& w = static_cast<X11Window&>(*window);
    bool mapped = false;
    {
        std::lock_guard lock(g_lock);
        mapped = w.mapped;
    }
    ApplyStyles(w, style, exStyle, mapped);
    XFlush(g_display);
}

void Raise(BackendWindow* window)
{
    XRaiseWindow(g_display, static_cast<X11Window&>(*window).xid);
    XFlush(g_display);
}

void Activate(BackendWindow* window)
{
    Focus(static_cast<X11Window&>(*window));
}

// The colour key: the window's shape leaves out the pixels of the key colour.
void ApplyColorKey(X11Window& w, const WindowPixels& pixels)
{
    if (!g_shape)
        return;
    if (!w.layered || !(w.layeredFlags & LWA_COLORKEY))
    {
        XShapeCombineMask(g_display, w.xid, ShapeBounding, 0, 0, 0, ShapeSet);
        return;
    }
    const std::uint32_t key = ((w.key & 0xFF) << 16) | (w.key & 0xFF00) | ((w.key >> 16) & 0xFF);
    std::vector<XRectangle> kept;
    for (unsigned int y = 0; y < pixels.height; ++y)
    {
        const std::uint32_t* row = pixels.pixels + static_cast<std::size_t>(y) * pixels.width;
        unsigned int x = 0;
        while (x < pixels.width)
        {
            while (x < pixels.width && (row[x] & 0xFFFFFF) == key)
                ++x;
            const unsigned int start = x;
            while (x < pixels.width && (row[x] & 0xFFFFFF) != key)
                ++x;
            if (x > start)
                kept.push_back(XRectangle{static_cast<short>(start), static_cast<short>(y),
                                          static_cast<unsigned short>(x - start), 1});
        }
    }
    XShapeCombineRectangles(g_display, w.xid, ShapeBounding, 0, 0, kept.data(),
                            static_cast<int>(kept.size()), ShapeSet, YXBanded);
}

void Present(BackendWindow* window, const WindowPixels& pixels, const RECT& area)
{
    auto& w = static_cast<X11Window&>(*window);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (g_directPixels)
    {
        XImage* image =
            XCreateImage(g_display, g_visual, static_cast<unsigned int>(g_depth), ZPixmap, 0,
                         reinterpret_cast<char*>(pixels.pixels), pixels.width, pixels.height, 32,
                         static_cast<int>(pixels.stride));
        if (!image)
            return;
        image->byte_order = LSBFirst; // the words are in the machine's order
        if (std::endian::native == std::endian::big)
            image->byte_order = MSBFirst;
        XPutImage(g_display, w.xid, w.gc, image, area.left, area.top, area.left, area.top,
                  static_cast<unsigned int>(width), static_cast<unsigned int>(height));
        image->data = nullptr;
        XDestroyImage(image);
    }
    else
    {
        XImage* image = XCreateImage(g_display, g_visual, static_cast<unsigned int>(g_depth),
                                     ZPixmap, 0, nullptr, static_cast<unsigned int>(width),
                                     static_cast<unsigned int>(height), 32, 0);
        if (!image)
            return;
        image->data = static_cast<char*>(
            std::malloc(static_cast<std::size_t>(image->bytes_per_line) * height));
        if (!image->data)
        {
            XDestroyImage(image);
            return;
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const std::uint32_t word =
                    pixels.pixels[static_cast<std::size_t>(area.top + y) * pixels.width +
                                  static_cast<std::size_t>(area.left + x)];
                XPutPixel(image, x, y,
                          ToVisual((word >> 16) & 0xFF, g_visual->red_mask) |
                              ToVisual((word >> 8) & 0xFF, g_visual->green_mask) |
                              ToVisual(word & 0xFF, g_visual->blue_mask));
            }
        XPutImage(g_display, w.xid, w.gc, image, 0, 0, area.left, area.top,
                  static_cast<unsigned int>(width), static_cast<unsigned int>(height));
        XDestroyImage(image);
    }
    ApplyColorKey(w, pixels);
    XFlush(g_display);
}

COLORREF ReadPixel(BackendWindow* window, const WindowPixels&, int x, int y)
{
    auto& w = static_cast<X11Window&>(*window);
    XImage* image = XGetImage(g_display, w.xid, x, y, 1, 1, AllPlanes, ZPixmap);
    Wake();
    if (!image)
        return CLR_INVALID;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return RGB(static_cast<unsigned char>(FromVisual(pixel, g_visual->red_mask)),
               static_cast<unsigned char>(FromVisual(pixel, g_visual->green_mask)),
               static_cast<unsigned char>(FromVisual(pixel, g_visual->blue_mask)));
}

void SetLayered(BackendWindow* window, bool layered, COLORREF key, unsigned char alpha,
                unsigned int flags)
{
    auto& w = static_cast<X11Window&>(*window);
    w.layered = layered;
    w.key = key;
    w.layeredFlags = flags;
    if (layered && (flags & LWA_ALPHA))
    {
        const unsigned long opacity = static_cast<unsigned long>(alpha) * 0xFFFFFFFFul / 255;
        XChangeProperty(g_display, w.xid, g_atoms.opacity, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&opacity), 1);
    }
    else
        XDeleteProperty(g_display, w.xid, g_atoms.opacity);
    if (!layered || !(flags & LWA_COLORKEY))
        ApplyColorKey(w, WindowPixels{});
    XFlush(g_display);
}

void SetCursorShape(HCURSOR cursor, bool visible)
{
    std::lock_guard lock(g_lock);
    g_cursor = cursor;
    g_cursorVisible = visible;
    DefineCursors();
}

bool GetPointer(POINT& point)
{
    ::Window root = 0;
    ::Window child = 0;
    int x = 0;
    int y = 0;
    int wx = 0;
    int wy = 0;
    unsigned int mask = 0;
    const bool ok = XQueryPointer(g_display, g_root, &root, &child, &x, &y, &wx, &wy, &mask);
    Wake();
    if (!ok)
        return false;
    point = POINT{x, y};
    return true;
}

bool SetPointer(int x, int y)
{
    XWarpPointer(g_display, 0, g_root, 0, 0, 0, 0, x, y);
    XFlush(g_display);
    return true;
}

void SetCapture(BackendWindow* window)
{
    if (window)
        XGrabPointer(g_display, static_cast<X11Window&>(*window).xid, False,
                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                         LeaveWindowMask,
                     GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime);
    else
        XUngrabPointer(g_display, CurrentTime);
    XFlush(g_display);
    Wake();
}

// The refresh rate from the RandR library when it is there; 60 otherwise.
unsigned int RefreshRate()
{
    static const unsigned int rate = []
    {
        void* library = dlopen("libXrandr.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return 60u;
        using GetInfo = void* (*)(Display*, ::Window);
        using GetRate = short (*)(void*);
        using FreeInfo = void (*)(void*);
        auto getInfo = reinterpret_cast<GetInfo>(dlsym(library, "XRRGetScreenInfo"));
        auto getRate = reinterpret_cast<GetRate>(dlsym(library, "XRRConfigCurrentRate"));
        auto freeInfo = reinterpret_cast<FreeInfo>(dlsym(library, "XRRFreeScreenConfigInfo"));
        unsigned int found = 60;
        if (getInfo && getRate && freeInfo)
            if (void* info = getInfo(g_display, g_root))
            {
                const short current = getRate(info);
                if (current > 0)
                    found = static_cast<unsigned int>(current);
                freeInfo(info);
            }
        return found;
    }();
    return rate;
}

bool GetDesktop(DisplaySettings& settings)
{
    settings.width = static_cast<unsigned int>(DisplayWidth(g_display, g_screen));
    settings.height = static_cast<unsigned int>(DisplayHeight(g_display, g_screen));
    settings.bitsPerPixel = 32;
    settings.frequency = RefreshRate();
    Wake();
    return true;
}

bool GetWorkArea(RECT& area)
{
    area = RECT{0, 0, DisplayWidth(g_display, g_screen), DisplayHeight(g_display, g_screen)};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(g_display, g_root, g_atoms.workArea, 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32 && count >= 4)
    {
        const long* values = reinterpret_cast<long*>(data);
        area =
            RECT{static_cast<int>(values[0]), static_cast<int>(values[1]),
                 static_cast<int>(values[0] + values[2]), static_cast<int>(values[1] + values[3])};
    }
    if (data)
        XFree(data);
    Wake();
    return true;
}

unsigned int Translate(unsigned int virtualKey, unsigned int scanCode, bool,
                       const unsigned char state[256])
{
    const bool control = state[VK_CONTROL] & 0x80;
    if (control)
        return TranslateKeyUS(virtualKey, state);
    unsigned int keycode = scanCode + 8;
    if (scanCode == 0)
        keycode = XKeysymToKeycode(g_display, x11::SymbolOf(virtualKey));
    if (keycode < 8 || keycode > 255)
        return TranslateKeyUS(virtualKey, state);
    bool shift = state[VK_SHIFT] & 0x80;
    // The keypad's digits type with Num Lock on and Shift up only; its other
    // keys (the operators, Enter) type whatever the locks.
    const KeySym locked = XkbKeycodeToKeysym(g_display, static_cast<::KeyCode>(keycode), 0, 1);
    if (IsKeypadDigit(locked))
        return (state[VK_NUMLOCK] & 0x01) && !shift ? x11::CharacterOf(locked) : 0;
    if (virtualKey >= 'A' && virtualKey <= 'Z' && (state[VK_CAPITAL] & 0x01))
        shift = !shift;
    const KeySym symbol =
        XkbKeycodeToKeysym(g_display, static_cast<::KeyCode>(keycode), 0, shift ? 1 : 0);
    const unsigned int character = x11::CharacterOf(symbol);
    return character ? character : TranslateKeyUS(virtualKey, state);
}

void KeyInput(unsigned int virtualKey, unsigned int, unsigned int flags)
{
    if (!g_xtest)
        return;
    const KeySym symbol = x11::SymbolOf(virtualKey);
    const ::KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(g_display, symbol);
    if (code == 0)
        return;
    XTestFakeKeyEvent(g_display, code, (flags & KEYEVENTF_KEYUP) ? False : True, CurrentTime);
    XFlush(g_display);
}

void MouseInput(unsigned int flags, int dx, int dy, int data)
{
    if (!g_xtest)
        return;
    if (flags & MOUSEEVENTF_MOVE)
    {
        if (flags & MOUSEEVENTF_ABSOLUTE)
            XTestFakeMotionEvent(g_display, g_screen, dx, dy, CurrentTime);
        else
            XTestFakeRelativeMotionEvent(g_display, dx, dy, CurrentTime);
    }
    const std::pair<unsigned int, std::pair<unsigned int, bool>> buttons[] = {
        {MOUSEEVENTF_LEFTDOWN, {Button1, true}},   {MOUSEEVENTF_LEFTUP, {Button1, false}},
        {MOUSEEVENTF_RIGHTDOWN, {Button3, true}},  {MOUSEEVENTF_RIGHTUP, {Button3, false}},
        {MOUSEEVENTF_MIDDLEDOWN, {Button2, true}}, {MOUSEEVENTF_MIDDLEUP, {Button2, false}},
    };
    for (const auto& [flag, button] : buttons)
        if (flags & flag)
            XTestFakeButtonEvent(g_display, button.first, button.second ? True : False,
                                 CurrentTime);
    if (flags & MOUSEEVENTF_WHEEL)
    {
        const unsigned int button = data > 0 ? Button4 : Button5;
        for (int notch = 0; notch < std::abs(data) / WHEEL_DELTA; ++notch)
        {
            XTestFakeButtonEvent(g_display, button, True, CurrentTime);
            XTestFakeButtonEvent(g_display, button, False, CurrentTime);
        }
    }
    XFlush(g_display);
}

const WindowBackend kX11{
    "x11",         false,        &Initialize,     &Create,     &Destroy,    &SetGeometry,
    &SetShowState, &SetTitle,    &SetStyles,      &Raise,      &Activate,   &Present,
    &ReadPixel,    &SetLayered,  &SetCursorShape, &GetPointer, &SetPointer, &SetCapture,
    &GetDesktop,   &GetWorkArea, &Translate,      &KeyInput,   &MouseInput,
};

} // namespace

const WindowBackend& X11Backend()
{
    return kX11;
}

} // namespace quillomard::platform::window
