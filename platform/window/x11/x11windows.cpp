#include "platform/window/x11/x11windows.h"

#include "platform/window/x11/x11connection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <memory>

namespace quillomard::platform::window::x11
{

namespace
{

struct StockCursorShape
{
    HCURSOR cursor;
    unsigned int shape;
};

// The font cursors of the stock cursors; others show the arrow.
constexpr StockCursorShape kCursorShapes[] = {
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

void SendNetState(X11Window& w, Atom state, bool on)
{
    Connection& connection = TheConnection();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w.xid;
    event.xclient.message_type = connection.atoms.netState;
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? 1 : 0;
    event.xclient.data.l[1] = static_cast<long>(state);
    event.xclient.data.l[3] = 1;
    XSendEvent(connection.display, connection.root, False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void ApplyStyles(X11Window& w, std::uint32_t style, std::uint32_t exStyle, bool mapped)
{
    Connection& connection = TheConnection();
    // Frameless: a popup without a caption.
    struct
    {
        unsigned long flags, functions, decorations;
        long inputMode;
        unsigned long status;
    } motif{2, 0, ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION) ? 0ul : 1ul, 0, 0};
    XChangeProperty(connection.display, w.xid, connection.atoms.motifHints,
                    connection.atoms.motifHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&motif), 5);
    const bool above = (exStyle & WS_EX_TOPMOST) != 0;
    if (mapped)
        SendNetState(w, connection.atoms.netStateAbove, above);
    else if (above)
        XChangeProperty(connection.display, w.xid, connection.atoms.netState, XA_ATOM, 32,
                        PropModeReplace,
                        reinterpret_cast<unsigned char*>(&connection.atoms.netStateAbove), 1);
    else
        XDeleteProperty(connection.display, w.xid, connection.atoms.netState);
}

// The server's cursor of a stock cursor (created on first use); the caller
// holds the lock.
::Cursor CursorOf(HCURSOR cursor)
{
    Connection& connection = TheConnection();
    if (cursor == 0)
        return 0;
    auto known = connection.cursors.find(cursor);
    if (known != connection.cursors.end())
        return known->second;
    unsigned int shape = XC_left_ptr;
    for (const StockCursorShape& entry : kCursorShapes)
        if (entry.cursor == cursor)
            shape = entry.shape;
    const ::Cursor made = XCreateFontCursor(connection.display, shape);
    connection.cursors[cursor] = made;
    return made;
}

// The cursor every window of the layer shows; the caller holds the lock.
::Cursor ShownCursor()
{
    Connection& connection = TheConnection();
    if (connection.cursorVisible)
        return CursorOf(connection.cursor);
    if (!connection.invisible)
    {
        const char empty = 0;
        Pixmap blank = XCreateBitmapFromData(connection.display, connection.root, &empty, 1, 1);
        XColor black{};
        connection.invisible =
            XCreatePixmapCursor(connection.display, blank, blank, &black, &black, 0, 0);
        XFreePixmap(connection.display, blank);
    }
    return connection.invisible;
}

void Focus(X11Window& w)
{
    Connection& connection = TheConnection();
    bool now = false; // mapped already
    {
        std::lock_guard lock(connection.lock);
        now = w.mapped;
        w.focusWanted = !now;
        connection.focusSerial = NextRequest(connection.display);
    }
    // Without a window manager the map just asked for is done when this
    // request comes, so the focus takes at once; otherwise the request fails
    // quietly and the map notification sets it.
    XSetInputFocus(connection.display, w.xid, RevertToParent, CurrentTime);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w.xid;
    event.xclient.message_type = connection.atoms.netActive;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;
    XSendEvent(connection.display, connection.root, False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(connection.display);
}

} // namespace

void SetTitle(BackendWindow* window, const std::string& title)
{
    Connection& connection = TheConnection();
    auto& w = static_cast<X11Window&>(*window);
    XStoreName(connection.display, w.xid, title.c_str());
    XChangeProperty(connection.display, w.xid, connection.atoms.netName, connection.atoms.utf8, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    XFlush(connection.display);
}

BackendWindow* Create(const WindowDescription& description)
{
    Connection& connection = TheConnection();
    auto w = std::make_unique<X11Window>();
    w->hwnd = description.hwnd;
    const RECT r = ServerRect(description.rect);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(connection.display, connection.screen);
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | EnterWindowMask | LeaveWindowMask | ExposureMask |
                            StructureNotifyMask | FocusChangeMask | PropertyChangeMask;
    w->xid =
        XCreateWindow(connection.display, connection.root, r.left, r.top,
                      static_cast<unsigned int>(r.right - r.left),
                      static_cast<unsigned int>(r.bottom - r.top), 0, connection.depth, InputOutput,
                      connection.visual, CWBackPixel | CWBitGravity | CWEventMask, &attributes);
    if (!w->xid)
        return nullptr;
    w->requested = description.rect;
    XSetWMProtocols(connection.display, w->xid, &connection.atoms.deleteWindow, 1);
    XSizeHints hints{};
    hints.flags = USPosition | PPosition;
    hints.x = r.left;
    hints.y = r.top;
    XSetWMNormalHints(connection.display, w->xid, &hints);
    w->gc = XCreateGC(connection.display, w->xid, 0, nullptr);
    ApplyStyles(*w, description.style, description.exStyle, false);
    SetTitle(w.get(), description.title);
    std::lock_guard lock(connection.lock);
    connection.windows[w->xid] = w.get();
    XDefineCursor(connection.display, w->xid, ShownCursor());
    XFlush(connection.display);
    return w.release();
}

void Destroy(BackendWindow* window)
{
    Connection& connection = TheConnection();
    auto* w = static_cast<X11Window*>(window);
    {
        std::lock_guard lock(connection.lock);
        connection.windows.erase(w->xid);
    }
    if (!connection.lost)
    {
        XFreeGC(connection.display, w->gc);
        XDestroyWindow(connection.display, w->xid);
        XFlush(connection.display);
    }
    delete w;
}

void SetGeometry(BackendWindow* window, const RECT& rect)
{
    Connection& connection = TheConnection();
    auto& w = static_cast<X11Window&>(*window);
    const RECT r = ServerRect(rect);
    {
        std::lock_guard lock(connection.lock);
        w.geometrySerial = NextRequest(connection.display);
        w.requested = rect;
    }
    XMoveResizeWindow(connection.display, w.xid, r.left, r.top,
                      static_cast<unsigned int>(r.right - r.left),
                      static_cast<unsigned int>(r.bottom - r.top));
    XFlush(connection.display);
}

void SetShowState(BackendWindow* window, ShowState state, bool activate)
{
    Connection& connection = TheConnection();
    auto& w = static_cast<X11Window&>(*window);
    switch (state)
    {
    case ShowState::hidden:
        XWithdrawWindow(connection.display, w.xid, connection.screen);
        break;
    case ShowState::minimized:
        XMapWindow(connection.display, w.xid);
        XIconifyWindow(connection.display, w.xid, connection.screen);
        break;
    case ShowState::normal:
    case ShowState::maximized:
        XMapRaised(connection.display, w.xid);
        break;
    }
    if (activate && state != ShowState::hidden)
        Focus(w);
    XFlush(connection.display);
    Wake();
}

void SetStyles(BackendWindow* window, std::uint32_t style, std::uint32_t exStyle)
{
    Connection& connection = TheConnection();
    auto& w = static_cast<X11Window&>(*window);
    bool mapped = false;
    {
        std::lock_guard lock(connection.lock);
        mapped = w.mapped;
    }
    ApplyStyles(w, style, exStyle, mapped);
    XFlush(connection.display);
}

void Raise(BackendWindow* window)
{
    Connection& connection = TheConnection();
    XRaiseWindow(connection.display, static_cast<X11Window&>(*window).xid);
    XFlush(connection.display);
}

void Activate(BackendWindow* window)
{
    Focus(static_cast<X11Window&>(*window));
}

void SetCursorShape(HCURSOR cursor, bool visible)
{
    Connection& connection = TheConnection();
    std::lock_guard lock(connection.lock);
    connection.cursor = cursor;
    connection.cursorVisible = visible;
    const ::Cursor shown = ShownCursor();
    for (const auto& [xid, w] : connection.windows)
        XDefineCursor(connection.display, xid, shown);
    XFlush(connection.display);
}

bool GetPointer(POINT& point)
{
    Connection& connection = TheConnection();
    ::Window root = 0;
    ::Window child = 0;
    int x = 0;
    int y = 0;
    int wx = 0;
    int wy = 0;
    unsigned int mask = 0;
    const bool ok =
        XQueryPointer(connection.display, connection.root, &root, &child, &x, &y, &wx, &wy, &mask);
    Wake();
    if (!ok)
        return false;
    point = POINT{x, y};
    return true;
}

bool SetPointer(int x, int y)
{
    Connection& connection = TheConnection();
    XWarpPointer(connection.display, 0, connection.root, 0, 0, 0, 0, x, y);
    XFlush(connection.display);
    return true;
}

void SetCapture(BackendWindow* window)
{
    Connection& connection = TheConnection();
    if (window)
        XGrabPointer(connection.display, static_cast<X11Window&>(*window).xid, False,
                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                         LeaveWindowMask,
                     GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime);
    else
        XUngrabPointer(connection.display, CurrentTime);
    XFlush(connection.display);
    Wake();
}

} // namespace quillomard::platform::window::x11
