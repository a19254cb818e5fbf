#include "platform/window/x11/x11events.h"

#include "platform/window/x11/x11connection.h"
#include "platform/window/x11/x11keys.h"
#include "platform/window/x11/x11windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace quillomard::platform::window::x11
{

namespace
{

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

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

struct PointerButton
{
    unsigned int button, flag, down, up, which;
};

// The buttons by X number; the fourth and fifth (X's 8 and 9, back and
// forward) have no modifier bit, so the event thread keeps their state.
constexpr PointerButton kPointerButtons[] = {
    {Button1, MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, 0},
    {Button2, MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, 0},
    {Button3, MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, 0},
    {8, MK_XBUTTON1, WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON1},
    {9, MK_XBUTTON2, WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON2},
};

unsigned int MouseFlags(unsigned int state)
{
    unsigned int flags = TheConnection().buttonsDown & (MK_XBUTTON1 | MK_XBUTTON2);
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

// The virtual key of a key that types symbol. A symbol of its own that has
// none (é, ü, ß, € on their layouts) takes the one the key's place has on the
// US layout (X key codes are the evdev codes plus 8, and the main block's
// evdev codes are its scan codes), so the key is tracked, read and typed like
// any other; beyond the main block such a key keeps none and types its
// character only.
KeyCode KeyOf(KeySym symbol, unsigned int keycode)
{
    const KeyCode key = VirtualKeyOf(symbol);
    constexpr unsigned int kLastMainBlockScanCode = 0x58; // F12
    if (key.virtualKey != 0 || symbol == NoSymbol || keycode < 9 ||
        keycode - 8 > kLastMainBlockScanCode)
        return key;
    return {MapVirtualKey(keycode - 8, MAPVK_VSC_TO_VK), false};
}

// A key of the key code went down or up (a release names the key its press
// reported).
void ReportKey(HWND hwnd, unsigned int code, KeyCode key, bool press, bool repeat)
{
    Connection& connection = TheConnection();
    if (!press)
        key = connection.keyReported[code];
    const bool previous = press ? (connection.keyDown[code] || repeat) : true;
    connection.keyDown[code] = press;
    connection.keyReported[code] = key;
    connection.virtualDown[key.virtualKey] = press;
    const bool alt = connection.virtualDown[VK_MENU];
    const bool control = connection.virtualDown[VK_CONTROL];
    const bool system =
        key.virtualKey == VK_F10 || (alt && !control) || (!press && key.virtualKey == VK_MENU);
    const unsigned int message =
        system ? (press ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (press ? WM_KEYDOWN : WM_KEYUP);
    ReportInput(hwnd, message, key.virtualKey,
                KeyData(code, key.extended, alt && !control, previous, !press), connection.pointer);
}

void ReportButton(HWND hwnd, const PointerButton& button, bool press, unsigned int flags)
{
    Connection& connection = TheConnection();
    connection.buttonsDown =
        press ? (connection.buttonsDown | button.flag) : (connection.buttonsDown & ~button.flag);
    flags = press ? (flags | button.flag) : (flags & ~button.flag);
    ReportInput(hwnd, press ? button.down : button.up, MAKEWPARAM(flags, button.which),
                MAKELPARAM(connection.windowPointer.x, connection.windowPointer.y),
                connection.pointer);
}

// The window lost the keyboard: what it holds down is let go, since the
// releases go to another client (the one with the focus, or a grab's).
void ReleaseHeld(HWND hwnd)
{
    Connection& connection = TheConnection();
    for (unsigned int code = 0; code < 256; ++code)
        if (connection.keyDown[code])
            ReportKey(hwnd, code, KeyCode{}, false, false);
    for (const PointerButton& button : kPointerButtons)
        if (connection.buttonsDown & button.flag)
            ReportButton(hwnd, button, false, connection.buttonsDown);
}

void HandleKey(HWND hwnd, XKeyEvent& event, bool press, bool repeat)
{
    Connection& connection = TheConnection();
    KeySym symbol = XLookupKeysym(&event, 0);
    // With Num Lock on (and Shift up) the keypad gives its digits.
    if (IsKeypadKey(symbol) && (event.state & connection.numLockMask) && !(event.state & ShiftMask))
    {
        const KeySym locked = XLookupKeysym(&event, 1);
        if (IsKeypadDigit(locked))
            symbol = locked;
    }
    const KeyCode key = KeyOf(symbol, event.keycode);
    if (key.virtualKey == 0 && CharacterOf(symbol) == 0)
        return;
    const unsigned int code = event.keycode & 0xFF;
    if (press && key.virtualKey != 0)
        connection.keycodeOf[key.virtualKey] = static_cast<unsigned char>(code);
    connection.pointer = POINT{event.x_root, event.y_root};
    ReportKey(hwnd, code, key, press, repeat);
}

void HandleButton(HWND hwnd, XButtonEvent& event, bool press)
{
    Connection& connection = TheConnection();
    const POINT at{event.x_root, event.y_root};
    connection.pointer = at;
    connection.windowPointer = POINT{event.x, event.y};
    if (event.button == Button4 || event.button == Button5)
    {
        if (press)
            ReportInput(hwnd, WM_MOUSEWHEEL,
                        MAKEWPARAM(MouseFlags(event.state),
                                   event.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA),
                        MAKELPARAM(event.x_root, event.y_root), at);
        return;
    }
    for (const PointerButton& button : kPointerButtons)
        if (button.button == event.button)
            ReportButton(hwnd, button, press, MouseFlags(event.state));
}

void HandleConfigure(::Window xid, HWND hwnd, XConfigureEvent& event)
{
    Connection& connection = TheConnection();
    RECT rect;
    {
        std::lock_guard lock(connection.lock);
        const X11Window* w = Lookup(xid);
        if (!w || w->covering || event.serial < w->geometrySerial)
            return; // gone, covering the screen, or made before the latest request took effect
    }
    int left = event.x;
    int top = event.y;
    if (!event.send_event)
    {
        ::Window child = 0;
        XTranslateCoordinates(connection.display, xid, connection.root, 0, 0, &left, &top, &child);
    }
    rect = RECT{left, top, left + event.width, top + event.height};
    {
        std::lock_guard lock(connection.lock);
        X11Window* w = Lookup(xid);
        if (!w || SameRect(rect, ServerRect(w->requested)))
            return;
        w->requested = rect;
    }
    ReportGeometry(hwnd, rect);
}

void HandleState(::Window xid, HWND hwnd)
{
    const std::vector<unsigned long> read =
        ReadProperty(xid, TheConnection().atoms.wmState, AnyPropertyType, 2);
    if (read.empty())
        return;
    const unsigned long state = read[0];
    if (state == IconicState)
        ReportShowState(hwnd, ShowState::minimized);
    else if (state == NormalState)
        ReportShowState(hwnd, ShowState::normal);
}

void Handle(XEvent& event, const XEvent* next)
{
    Connection& connection = TheConnection();
    // The owner may destroy the window's record whenever the lock is free, so
    // it is looked up again each time it is needed.
    const ::Window xid = event.xany.window;
    HWND hwnd = 0;
    POINT offset{0, 0}; // of the client area in the window
    {
        std::lock_guard lock(connection.lock);
        if (const X11Window* w = Lookup(xid))
        {
            hwnd = w->hwnd;
            offset = ContentOffset(*w);
        }
    }
    if (event.type == MappingNotify)
    {
        XRefreshKeyboardMapping(&event.xmapping);
        if (event.xmapping.request == MappingModifier || event.xmapping.request == MappingKeyboard)
            connection.numLockMask = NumLockMask(connection.display);
        return;
    }
    if (!hwnd)
        return;
    switch (event.type)
    {
    case KeyPress:
        HandleKey(hwnd, event.xkey, true, false);
        break;
    case KeyRelease:
        // Without detectable repeat a held key arrives as release and press
        // pairs of the same time; the pair becomes one repeated press.
        if (!connection.detectableRepeat && next && next->type == KeyPress &&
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
    case ButtonRelease:
        event.xbutton.x -= offset.x;
        event.xbutton.y -= offset.y;
        HandleButton(hwnd, event.xbutton, event.type == ButtonPress);
        break;
    case MotionNotify:
        if (next && next->type == MotionNotify && next->xany.window == event.xany.window)
            break; // a later position follows
        connection.pointer = POINT{event.xmotion.x_root, event.xmotion.y_root};
        connection.windowPointer = POINT{event.xmotion.x - offset.x, event.xmotion.y - offset.y};
        ReportInput(hwnd, WM_MOUSEMOVE, MouseFlags(event.xmotion.state),
                    MAKELPARAM(connection.windowPointer.x, connection.windowPointer.y),
                    connection.pointer);
        break;
    case LeaveNotify:
        if (event.xcrossing.mode != NotifyGrab && event.xcrossing.detail != NotifyInferior)
            ReportPointerLeft(hwnd);
        break;
    case Expose:
    {
        const int left = event.xexpose.x - offset.x;
        const int top = event.xexpose.y - offset.y;
        ReportExposed(hwnd,
                      RECT{left, top, left + event.xexpose.width, top + event.xexpose.height});
    }
    break;
    case ConfigureNotify:
        HandleConfigure(xid, hwnd, event.xconfigure);
        break;
    case MapNotify:
    {
        bool focus = false;
        {
            std::lock_guard lock(connection.lock);
            X11Window* w = Lookup(xid);
            if (!w)
                break;
            w->mapped = true;
            focus = w->focusWanted;
            w->focusWanted = false;
            if (focus)
                connection.focusSerial = NextRequest(connection.display);
        }
        if (focus)
        {
            XSetInputFocus(connection.display, xid, RevertToParent, CurrentTime);
            XFlush(connection.display);
        }
        break;
    }
    case DestroyNotify:
        // Another client destroyed it: the layer's own destroys take the
        // record away first, so they are not seen here.
        if (event.xdestroywindow.window == xid)
            ReportCloseRequest(hwnd);
        break;
    case UnmapNotify:
    {
        std::lock_guard lock(connection.lock);
        if (X11Window* w = Lookup(xid))
            w->mapped = false;
        break;
    }
    case FocusIn:
    case FocusOut:
    {
        if (event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior)
            break;
        // Also when a grab takes the keyboard: the releases go to the grab.
        if (event.type == FocusOut)
            ReleaseHeld(hwnd);
        {
            std::lock_guard lock(connection.lock);
            if (event.type == FocusIn)
                connection.focused = xid;
            else if (connection.focused == xid)
                connection.focused = 0;
        }
        UpdatePointerConfinement();
        if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab)
            break;
        // Taken before the serial is judged: a request the layer makes after
        // this changes the count, and one it made before moved the serial.
        const unsigned long requests = ActivationRequests();
        {
            std::lock_guard lock(connection.lock);
            if (event.xfocus.serial < connection.focusSerial)
                break; // a focus change we asked for since supersedes it
        }
        ReportActivation(hwnd, event.type == FocusIn, requests);
        break;
    }
    case ClientMessage:
        if (event.xclient.message_type == connection.atoms.protocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == connection.atoms.deleteWindow)
            ReportCloseRequest(hwnd);
        break;
    case PropertyNotify:
        if (event.xproperty.atom == connection.atoms.wmState)
            HandleState(xid, hwnd);
        break;
    default:
        break;
    }
}

void EventLoop()
{
    Connection& connection = TheConnection();
    std::vector<XEvent> batch;
    while (!connection.lost)
    {
        batch.clear();
        XLockDisplay(connection.display);
        while (XPending(connection.display))
        {
            XEvent event;
            XNextEvent(connection.display, &event);
            batch.push_back(event);
        }
        XUnlockDisplay(connection.display);
        for (std::size_t i = 0; i < batch.size(); ++i)
        {
            if (batch[i].type == 0)
                continue;
            Handle(batch[i], i + 1 < batch.size() ? &batch[i + 1] : nullptr);
            if (batch[i].type == 0 && i + 1 < batch.size())
                ++i; // a repeat pair was taken as one
        }
        pollfd waits[2] = {{ConnectionNumber(connection.display), POLLIN, 0},
                           {connection.wake[0], POLLIN, 0}};
        // Replies read by other threads can leave events in Xlib's queue
        // without waking the socket; they wake the pipe, and the time-out
        // covers anything else.
        poll(waits, 2, 100);
        char drain[64];
        while (read(connection.wake[0], drain, sizeof drain) > 0)
        {
        }
    }
}

} // namespace

void StartEventThread()
{
    std::thread(&EventLoop).detach();
}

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

} // namespace quillomard::platform::window::x11
