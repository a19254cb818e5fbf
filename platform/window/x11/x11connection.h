// Inside the X11 back end: its one state object, the connection to the
// server with everything the back end keeps beside it, and the per-window
// record.
//
// Threading rule (the whole back end keeps it):
// - Fixed fields are set by Connect before the event thread starts and only
//   read afterwards, from any thread.
// - Shared fields, in the state and in each window's record, are read and
//   written with `lock` held. Xlib may be called with it held (the order is
//   this lock, then Xlib's display lock); the layer's core never is.
// - A window's record belongs to the thread that owns the window, which may
//   destroy it whenever the lock is free: other threads look it up under the
//   lock each time they need it and keep only its xid and hwnd outside.
// - Event-thread fields belong to the event thread alone (Connect sets their
//   first values before the thread starts).
// - Xlib is called from any thread: the connection is opened after
//   XInitThreads, so Xlib locks the display itself.
// The state is made once and never destroyed: the detached event thread may
// still read it while the process exits.
#pragma once

#include "platform/window/backend.h"
#include "platform/window/x11/x11keys.h"

#include <X11/Xlib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace quillomard::platform::window::x11
{

struct X11Window final : BackendWindow
{
    // Fixed once created.
    HWND hwnd = 0;
    ::Window xid = 0;
    GC gc = nullptr;
    // Shared (under the state's lock).
    bool mapped = false;
    bool focusWanted = false;
    // Covering the screen for a fullscreen mode: the X window lies on the
    // whole screen and the layer's rectangle (requested) is where it shows
    // its pixels; confine is the input-only child on that rectangle that
    // keeps the pointer in it.
    bool covering = false;
    ::Window confine = 0;
    unsigned long geometrySerial = 0;
    RECT requested; // the rectangle last asked of the server
    // Used only by the core's calls, which it makes with its own lock held.
    bool above = false; // WS_EX_TOPMOST
    bool layered = false;
    COLORREF key = 0;
    unsigned int layeredFlags = 0;
};

struct Atoms
{
    Atom protocols, deleteWindow, netName, utf8, netState, netStateAbove, opacity, motifHints,
        workArea, netActive, wmState, netStateFullscreen, netSupported, netSupportingCheck;
};

struct Connection
{
    // Fixed.
    Display* display = nullptr;
    int screen = 0;
    ::Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    bool directPixels = false; // the visual takes our pixel words as they are
    bool shape = false;
    bool xtest = false;
    bool detectableRepeat = false;
    Atoms atoms{};
    int wake[2] = {-1, -1}; // a pipe that wakes the event thread

    // Any thread, without the lock.
    std::atomic<bool> lost{false}; // the connection to the server broke
    // The key code that last reported each virtual key (0: none yet), so that
    // a character asked for by virtual key alone comes from that key.
    std::atomic<unsigned char> keycodeOf[256] = {};

    // Shared.
    std::mutex lock;
    std::unordered_map<::Window, X11Window*> windows;
    unsigned long focusSerial = 0;
    ::Window focused = 0;      // the layer's window with the keyboard focus, as last reported
    bool captured = false;     // SetCapture's grab holds the pointer
    bool confinedGrab = false; // a grab keeps the pointer in a covering window
    std::map<HCURSOR, ::Cursor> cursors;
    ::Cursor invisible = 0;
    HCURSOR cursor = 0;
    bool cursorVisible = true;

    // Event thread.
    unsigned int numLockMask = 0; // the modifier bit of Num Lock
    // What was reported down (by key code, by virtual key, the buttons as
    // MK_ flags), so that a window losing the keyboard lets it all go: the
    // releases then reach another client.
    bool keyDown[256] = {};
    KeyCode keyReported[256] = {};
    bool virtualDown[256] = {};
    unsigned int buttonsDown = 0;
    POINT pointer;       // where the last pointer event was on the screen
    POINT windowPointer; // and in its window
};

// The back end's state (connected once Connect returned true).
Connection& TheConnection();

// Opens the display DISPLAY names and starts the event thread; false when
// there is no server to talk to.
bool Connect();

// Wakes the event thread: a reply read on another thread can leave events in
// Xlib's queue without waking the socket.
void Wake();

// The first count items of a 32-bit property of the window, of the type
// given (AnyPropertyType: of any type); empty when unset.
std::vector<unsigned long> ReadProperty(::Window window, Atom property, Atom type, long count);

// The layer's window of a server window, or null; the caller holds the lock.
X11Window* Lookup(::Window xid);

// The rectangle asked of the server: at least one pixel each way (the server
// refuses empty windows).
RECT ServerRect(const RECT& rect);

// Where the window's client area lies in its X window: (0, 0), or the
// layer's rectangle on the screen while the window covers the screen. The
// caller holds the lock.
POINT ContentOffset(const X11Window& w);

// The desktop's mode and work area, as the server reports them.
bool GetDesktop(DisplaySettings& settings);
bool GetWorkArea(RECT& area);

} // namespace quillomard::platform::window::x11
