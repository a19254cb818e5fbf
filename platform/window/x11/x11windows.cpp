/*
 * Carries out the layer's window requests on the X server: creating, placing, styling, focusing
 * and destroying windows, and steering the cursor and the pointer. Create registers an X11Window
 * with the connection and hands it out as a BackendWindow, which stays valid until Destroy
 * unregisters and deletes it. State such as covering, mapped and focused is read and written under
 * the connection's lock, while a window manager is addressed through properties and messages to
 * the root window. SetFullscreen, SetCapture and UpdatePointerConfinement share one pointer grab,
 * so a change to one has to be checked against the other two.
 */
#include "platform/window/x11/x11windows.h"

#include "platform/window/x11/x11connection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <memory>
#include <vector>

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

// Asks the window manager to add or remove one state of a mapped window. The message goes to the
// root with the substructure masks because that is where a manager listens; without a manager it
// has no effect.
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

// What a window that grabs the pointer hears of it.
constexpr unsigned int kGrabbedPointerEvents =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;

// The _NET_WM_STATE an unmapped window starts with; a window manager reads
// it when the window is mapped.
void WriteNetState(X11Window& w)
{
    Connection& connection = TheConnection();
    // Room for both states written below; a further state needs a larger array. Format 32 data is
    // handed to Xlib as an array of longs, which Atom matches in size.
    Atom states[2];
    int count = 0;
    if (w.above)
        states[count++] = connection.atoms.netStateAbove;
    {
        std::lock_guard lock(connection.lock);
        if (w.covering)
            states[count++] = connection.atoms.netStateFullscreen;
    }
    // The whole property is rewritten from the flags, so a change of one state keeps the other,
    // and with neither set no old value stays behind.
    if (count == 0)
        XDeleteProperty(connection.display, w.xid, connection.atoms.netState);
    else
        XChangeProperty(connection.display, w.xid, connection.atoms.netState, XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(states), count);
}

// A window manager runs that keeps the fullscreen state: its check window
// names itself, and its supported list holds the state.
bool ManagerKeepsFullscreen()
{
    Connection& connection = TheConnection();
    // The root property can outlive the manager that set it, so the window it names is asked as
    // well.
    const auto check =
        ReadProperty(connection.root, connection.atoms.netSupportingCheck, XA_WINDOW, 1);
    if (check.empty() ||
        ReadProperty(check[0], connection.atoms.netSupportingCheck, XA_WINDOW, 1) != check)
        return false;
    const auto supported =
        ReadProperty(connection.root, connection.atoms.netSupported, XA_ATOM, 1024);
    return std::find(supported.begin(), supported.end(), connection.atoms.netStateFullscreen) !=
           supported.end();
}

// Sets the frame and the topmost state. Create calls it with mapped false, SetStyles with the
// window's current state. The caller must not hold the connection's lock, since WriteNetState
// takes it.
void ApplyStyles(X11Window& w, std::uint32_t style, std::uint32_t exStyle, bool mapped)
{
    Connection& connection = TheConnection();
    // Frameless: a popup without a caption.
    struct
    {
        unsigned long flags, functions, decorations;
        long inputMode;
        // WS_CAPTION is made of several bits, so the whole mask is compared: a popup with just
        // WS_BORDER still counts as frameless. The struct has five long-sized members to match the
        // count of 5 passed below.
        unsigned long status;
    } motif{2, 0, ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION) ? 0ul : 1ul, 0, 0};
    XChangeProperty(connection.display, w.xid, connection.atoms.motifHints,
                    connection.atoms.motifHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&motif), 5);
    // Stored before the branch because WriteNetState reads it.
    w.above = (exStyle & WS_EX_TOPMOST) != 0;
    if (mapped)
        SendNetState(w, connection.atoms.netStateAbove, w.above);
    else
        WriteNetState(w);
}

// The server's cursor of a stock cursor (created on first use); the caller
// holds the lock.
::Cursor CursorOf(HCURSOR cursor)
{
    Connection& connection = TheConnection();
    // Defining cursor 0 on a window makes it show its parent's cursor.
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
    // Kept by handle, so later calls send no request. IDC_WAIT and IDC_APPSTARTING share a shape
    // but get an entry each.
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
        // A one-pixel bitmap with its bit clear serves as both source and mask. A clear mask draws
        // nothing, so the colour given does not matter. The pixmap can be freed at once, as the
        // cursor does not depend on it any more.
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
        // A window not mapped yet leaves a wish behind for its map notification. The serial is
        // read before the focus request is made, so that request's own serial is never lower.
        w.focusWanted = !now;
        connection.focusSerial = NextRequest(connection.display);
    }
    // Without a window manager the map just asked for is done when this
    // request comes, so the focus takes at once; otherwise the request fails
    // quietly and the map notification sets it.
    XSetInputFocus(connection.display, w.xid, RevertToParent, CurrentTime);
    // A window manager may decide on focus itself, so it is also asked to activate the window.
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

// Writes the title twice: XStoreName sets the older name property, and the second property carries
// the UTF-8 bytes with an explicit length.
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
    // Keeps the old pixels at the top left when the window is resized, instead of having the
    // server discard them.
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
    // Holds the layer's rectangle, not the server's; SetFullscreen converts it again when it needs
    // the place back.
    w->requested = description.rect;
    XSetWMProtocols(connection.display, w->xid, &connection.atoms.deleteWindow, 1);
    XSizeHints hints{};
    // Marks the position as chosen on purpose, since window managers otherwise tend to place a new
    // window themselves.
    hints.flags = USPosition | PPosition;
    hints.x = r.left;
    hints.y = r.top;
    XSetWMNormalHints(connection.display, w->xid, &hints);
    w->gc = XCreateGC(connection.display, w->xid, 0, nullptr);
    // The window is not mapped yet, so its states go into the property. This runs before the lock
    // below is taken, because WriteNetState takes it too.
    ApplyStyles(*w, description.style, description.exStyle, false);
    SetTitle(w.get(), description.title);
    std::lock_guard lock(connection.lock);
    // The map holds a plain pointer. From here the window can be found by its id, so it is entered
    // only once it is fully set up.
    connection.windows[w->xid] = w.get();
    XDefineCursor(connection.display, w->xid, ShownCursor());
    XFlush(connection.display);
    // Ownership passes to the caller, and Destroy deletes the object. On the early return above,
    // the unique_ptr frees it.
    return w.release();
}

void Destroy(BackendWindow* window)
{
    Connection& connection = TheConnection();
    auto* w = static_cast<X11Window*>(window);
    {
        std::lock_guard lock(connection.lock);
        // Unregistered first, so that a lookup under the lock cannot find the object once it is
        // being deleted.
        connection.windows.erase(w->xid);
        // A grab on the window goes with it.
        if (connection.focused == w->xid)
        {
            connection.focused = 0;
            connection.confinedGrab = false;
        }
    }
    // On a broken connection no request can be sent, but the object is still deleted. Destroying
    // the window also destroys its confine child.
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
    bool covering = false;
    {
        std::lock_guard lock(connection.lock);
        // Taken before the move is sent, so configure reports with a lower serial can be told to
        // predate it.
        w.geometrySerial = NextRequest(connection.display);
        // Recorded even while covering, so leaving fullscreen goes to the latest rectangle asked
        // for.
        w.requested = rect;
        covering = w.covering;
    }
    // A covering window stays on the screen; its client area moves in it.
    XMoveResizeWindow(connection.display, covering ? w.confine : w.xid, r.left, r.top,
                      static_cast<unsigned int>(r.right - r.left),
                      static_cast<unsigned int>(r.bottom - r.top));
    // Paints the black background over pixels left from the old client area. XClearWindow causes
    // no exposure events.
    if (covering)
        XClearWindow(connection.display, w.xid);
    XFlush(connection.display);
}

// Switches between covering the screen and the requested rectangle. On a 1920x1080 screen the
// window becomes {0, 0, 1920, 1080}, while an 800x600 client area stays marked inside it by the
// confine child.
void SetFullscreen(BackendWindow* window, bool fullscreen)
{
    Connection& connection = TheConnection();
    auto& w = static_cast<X11Window&>(*window);
    RECT content;
    bool mapped = false;
    {
        std::lock_guard lock(connection.lock);
        // Covering and confine change under one lock, so elsewhere a covering window has a confine
        // child. SetGeometry and SetCapture rely on this.
        w.covering = fullscreen;
        content = ServerRect(w.requested);
        mapped = w.mapped;
        if (fullscreen && !w.confine)
        {
            // An input-only child draws nothing and selects no events, so pointer events over it
            // pass up to the window. It is placed in screen coordinates, which fit because the
            // covering window sits at the origin.
            w.confine = XCreateWindow(connection.display, w.xid, content.left, content.top,
                                      static_cast<unsigned int>(content.right - content.left),
                                      static_cast<unsigned int>(content.bottom - content.top), 0, 0,
                                      InputOnly, CopyFromParent, 0, nullptr);
            // The server refuses to confine the pointer to a window that is not viewable, so the
            // child is mapped at once.
            XMapWindow(connection.display, w.confine);
        }
        else if (!fullscreen && w.confine)
        {
            XDestroyWindow(connection.display, w.confine);
            w.confine = 0;
        }
        // Configure reports made before this are of the other state.
        w.geometrySerial = NextRequest(connection.display);
    }
    // With a window manager that keeps the fullscreen state it places the
    // window; without one the window asks for the screen itself (and for its
    // place back), which the server grants as asked.
    if (ManagerKeepsFullscreen())
    {
        if (mapped)
            SendNetState(w, connection.atoms.netStateFullscreen, fullscreen);
        else
            WriteNetState(w);
    }
    const RECT r = fullscreen ? RECT{0, 0, DisplayWidth(connection.display, connection.screen),
                                     DisplayHeight(connection.display, connection.screen)}
                              : content;
    XMoveResizeWindow(connection.display, w.xid, r.left, r.top,
                      static_cast<unsigned int>(r.right - r.left),
                      static_cast<unsigned int>(r.bottom - r.top));
    if (fullscreen)
        XRaiseWindow(connection.display, w.xid);
    XClearWindow(connection.display, w.xid);
    // Comes after the lock is released, as it takes the lock itself, and after the child is made
    // or destroyed, since that decides whether there is anything to confine to.
    UpdatePointerConfinement();
    XFlush(connection.display);
}

// Makes the pointer grab fit the current state: held while the focused window is covering and
// mapped, released otherwise. It can be called repeatedly, because a new grab by the same client
// replaces the old one.
void UpdatePointerConfinement()
{
    Connection& connection = TheConnection();
    std::lock_guard lock(connection.lock);
    // A capture owns the grab and confines the pointer itself; SetCapture calls back here once it
    // ends.
    if (connection.captured)
        return;
    const X11Window* w = connection.focused ? Lookup(connection.focused) : nullptr;
    // Only a successful grab is recorded, so a refused one is not released later. Passing True
    // lets the program's other windows still get their own pointer events.
    if (w && w->covering && w->mapped && w->confine)
        connection.confinedGrab =
            XGrabPointer(connection.display, w->xid, True, kGrabbedPointerEvents, GrabModeAsync,
                         GrabModeAsync, w->confine, 0, CurrentTime) == GrabSuccess;
    else if (connection.confinedGrab)
    {
        XUngrabPointer(connection.display, CurrentTime);
        connection.confinedGrab = false;
    }
    XFlush(connection.display);
    Wake();
}

void SetShowState(BackendWindow* window, ShowState state, bool activate)
{
    Connection& connection = TheConnection();
    auto& w = static_cast<X11Window&>(*window);
    switch (state)
    {
    case ShowState::hidden:
        // Unlike a plain unmap, withdrawing also notifies the window manager, so an iconified
        // window is taken away too.
        XWithdrawWindow(connection.display, w.xid, connection.screen);
        break;
    case ShowState::minimized:
        // Mapped first, because XIconifyWindow only sends the manager a request to iconify a
        // window it already manages.
        XMapWindow(connection.display, w.xid);
        XIconifyWindow(connection.display, w.xid, connection.screen);
        break;
    case ShowState::normal:
    case ShowState::maximized:
        XMapRaised(connection.display, w.xid);
        break;
    }
    // Nothing here sets w.mapped, so on a first show Focus may still find it false and leaves
    // focusWanted set.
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
        // The lock covers just this read, since ApplyStyles may take it again.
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
    // The shape is remembered even while hidden, so showing the cursor again brings it back, and
    // Create gives it to new windows.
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
    // Fails when the pointer is on another screen of the server; point is then left unchanged. The
    // call waits for a reply, during which Xlib may queue events, and Wake follows on either
    // outcome.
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
    // With the root as destination and no source window, x and y are absolute and the move is
    // unconditional. The request has no reply, so true means only that it was sent.
    XWarpPointer(connection.display, 0, connection.root, 0, 0, 0, 0, x, y);
    XFlush(connection.display);
    return true;
}

void SetCapture(BackendWindow* window)
{
    Connection& connection = TheConnection();
    {
        std::lock_guard lock(connection.lock);
        // Set before any grab changes, so UpdatePointerConfinement keeps off while a capture lasts
        // and may act again once it is over.
        connection.captured = window != nullptr;
        if (window)
        {
            // A covering window's capture keeps the pointer in it as well.
            const auto& w = static_cast<X11Window&>(*window);
            // Passing False sends pointer events to this window even over the program's other
            // windows. A confinement grab already held is simply replaced.
            XGrabPointer(connection.display, w.xid, False, kGrabbedPointerEvents, GrabModeAsync,
                         GrabModeAsync, w.covering ? w.confine : 0, 0, CurrentTime);
        }
        else
        {
            XUngrabPointer(connection.display, CurrentTime);
            connection.confinedGrab = false;
        }
    }
    // Ungrabbing dropped any confinement too, so it is set up again here if the focused window
    // still covers the screen. The lock must be free by now.
    if (!window)
        UpdatePointerConfinement();
    XFlush(connection.display);
    Wake();
}

} // namespace quillomard::platform::window::x11
