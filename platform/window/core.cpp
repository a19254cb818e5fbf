// Classes, windows, geometry, show states, activation, painting and pixels.
#include "platform/window/core.h"

#include "platform/dinput/dinput.h"
#include "platform/saturating.h"
#include "platform/thread.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace quillomard::platform
{

namespace
{

// One value per thread, so a failure on one thread can't overwrite the code another is about to
// read. Most successful calls leave it as it was, so it means something just after a failure.
thread_local unsigned int t_lastError = 0;

// The largest value of a signed 16-bit word, so a width or height packed by MAKELPARAM reads the
// same signed or unsigned.
constexpr int kLargestSide = 32767;
// Used together when CreateWindowEx gets CW_USEDEFAULT as the width; the caller's height is then
// ignored.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// Negative sides become 0, so a rectangle built from the result never has its right edge before
// its left.
int ClampSide(int side)
{
    return std::clamp(side, 0, kLargestSide);
}

// A rectangle of the size (kept within 0..kLargestSide) at the position,
// which moves back as far as needed for the rectangle to end within the int
// range.
RECT PlaceRect(std::int64_t left, std::int64_t top, int width, int height)
{
    // The sides are limited first, because the largest allowed position depends on them. With left
    // 2147483647 and width 640, x becomes 2147483007 and the right edge is exactly 2147483647.
    width = ClampSide(width);
    height = ClampSide(height);
    // The 64-bit minimum stops the far edge from overflowing; the saturation then handles
    // positions below the int range.
    const std::int32_t x = SaturateToInt32(std::min<std::int64_t>(left, INT32_MAX - width));
    const std::int32_t y = SaturateToInt32(std::min<std::int64_t>(top, INT32_MAX - height));
    return RECT{x, y, x + width, y + height};
}

// Inverted rectangles count as empty too. Intersect relies on this, since it returns one when its
// inputs don't overlap.
bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Makes no check of its own: for areas that don't meet, the result has right below left or bottom
// below top, so callers test it with IsEmpty.
RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// The bounding box of both, which may cover area that neither has. An empty input still stretches
// the result, so InvalidateLocked drops empty areas before calling it.
RECT Union(const RECT& a, const RECT& b)
{
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Edges may coincide, so a rectangle contains itself.
bool Contains(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The client area has the full size of the window rectangle, with its origin at 0,0; no frame is
// subtracted.
RECT ClientArea(const window::Window& w)
{
    return RECT{0, 0, w.Width(), w.Height()};
}

// A view of the window's own buffer, not a copy: it goes stale when EnsurePixels replaces or frees
// the buffer. The last value is the row length in bytes, 4 per pixel, so 2560 for a width of 640.
WindowPixels PixelsOf(const window::Window& w)
{
    return WindowPixels{w.store.pixels, w.store.width, w.store.height, w.store.width * 4};
}

// Marks an area of the client invalid; the caller holds the lock.
void InvalidateLocked(window::Window& w, const RECT& area, bool erase)
{
    // An area wholly outside the client is dropped here and does not even set the erase flag.
    const RECT clipped = Intersect(area, ClientArea(w));
    if (IsEmpty(clipped))
        return;
    // Just one rectangle is kept. Invalidating {0,0,10,10} and then {90,90,100,100} leaves
    // {0,0,100,100}.
    w.invalidRect = w.invalid ? Union(w.invalidRect, clipped) : clipped;
    w.invalid = true;
    // An erase request sticks until the window is validated; a later call without erase does not
    // cancel it.
    w.erase = w.erase || erase;
    // A hidden or minimised window records the area but asks for no WM_PAINT. ChangeShowState
    // invalidates the whole client when the window appears again, and that raises the request.
    if (w.Visible() && !w.Minimized())
        detail::SetQueuePaint(w.threadId, w.hwnd, true);
}

// Clears the invalid state as a whole or not at all; null means everything. With {0,0,100,100}
// invalid, validating {0,0,50,100} changes nothing, because a single rectangle is kept and not
// trimmed. The caller holds the lock.
void ValidateLocked(window::Window& w, const RECT* area)
{
    if (!w.invalid)
        return;
    if (area == nullptr || Contains(*area, w.invalidRect))
    {
        w.invalid = false;
        w.erase = false;
        detail::SetQueuePaint(w.threadId, w.hwnd, false);
    }
}

// Hands pixels to the back end; a null area means the whole buffer. Nothing happens before the
// window has a buffer or while it can't be seen. The caller holds the lock.
void PresentLocked(window::Window& w, const RECT* area)
{
    if (!w.store.pixels || !w.Visible() || w.Minimized())
        return;
    // Bounded by the buffer's size, not the window's: the two can differ when EnsurePixels failed
    // to allocate, and reading past the buffer must not happen.
    const RECT full{0, 0, static_cast<int>(w.store.width), static_cast<int>(w.store.height)};
    const RECT shown = area ? Intersect(*area, full) : full;
    if (!IsEmpty(shown))
        window::Backend().present(w.backend.get(), PixelsOf(w), shown);
}

} // namespace

// Reading does not reset the code, so a repeated call gives the same answer until something on
// this thread sets a new one.
unsigned int GetLastError()
{
    return t_lastError;
}

// SetWindowLongPtr uses this to clear the code first, as its 0 result can be either a previous
// value or a failure.
void SetLastError(unsigned int error)
{
    t_lastError = error;
}

namespace window
{

// The static initialiser runs once even if several threads arrive together. It calls Backend()
// before the core is made, and the core is never deleted, so calls during program exit still find
// it.
Core& TheCore()
{
    static Core* core = []
    {
        Backend();
        return new Core;
    }();
    return *core;
}

// The lookup for callers to whom a missing window is no error; it leaves the last error alone. The
// pointer belongs to the map and is good just while the caller holds the lock.
Window* FindQuiet(Core& core, HWND hwnd)
{
    auto entry = core.windows.find(hwnd);
    return entry == core.windows.end() ? nullptr : entry->second.get();
}

// As FindQuiet, but a miss sets ERROR_INVALID_WINDOW_HANDLE, so a public function can simply
// return false. The caller holds the lock here too.
Window* Find(Core& core, HWND hwnd)
{
    Window* w = FindQuiet(core, hwnd);
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

// Windows and their drawing contexts draw from this one counter, so their handles differ from each
// other. It moves on by 4 each time and takes nothing back when a window is destroyed.
std::uint32_t NewHandle(Core& core)
{
    core.nextHandle += 4;
    return core.nextHandle;
}

// Makes the buffer match the window's size, creating it on first use. It returns false just when
// memory runs out, and the old buffer and size then stay in place. The caller holds the lock.
bool EnsurePixels(Window& w)
{
    const unsigned int width = static_cast<unsigned int>(w.Width());
    const unsigned int height = static_cast<unsigned int>(w.Height());
    if (w.store.pixels && w.store.width == width && w.store.height == height)
        return true;
    // An empty window succeeds with a null buffer, so true does not promise a pointer. The size is
    // still recorded, and the next growth starts with no pixels to keep.
    if (width == 0 || height == 0)
    {
        std::free(w.store.pixels);
        w.store.pixels = nullptr;
        w.store.width = width;
        w.store.height = height;
        return true;
    }
    // Zero-filled, so parts the old image does not cover start as 0. The cast to size_t makes the
    // multiplication happen in the wider type.
    auto* fresh = static_cast<std::uint32_t*>(
        std::calloc(static_cast<std::size_t>(width) * height, sizeof(std::uint32_t)));
    if (!fresh)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    if (w.store.pixels)
    {
        // Keeps the top-left part that both sizes share: from 640x480 to 800x600, 480 rows of 640
        // pixels. Rows are copied one by one because the row length differs between the buffers.
        const unsigned int rows = std::min(height, w.store.height);
        const unsigned int columns = std::min(width, w.store.width);
        for (unsigned int y = 0; y < rows; ++y)
            std::memcpy(fresh + static_cast<std::size_t>(y) * width,
                        w.store.pixels + static_cast<std::size_t>(y) * w.store.width,
                        columns * sizeof(std::uint32_t));
        std::free(w.store.pixels);
    }
    w.store.pixels = fresh;
    w.store.width = width;
    w.store.height = height;
    return true;
}

// Makes newActive the active window, 0 meaning none, and tells both windows. The state changes
// under the lock and the messages go out after it is released, because a window procedure may call
// back into this layer.
void ChangeActivation(HWND newActive, bool fromBackend)
{
    Core& core = TheCore();
    HWND old = 0;
    bool oldMinimized = false;
    bool newMinimized = false;
    {
        std::lock_guard lock(core.lock);
        // Repeating the current state sends nothing, which also ends the recursion when a
        // WM_ACTIVATE handler activates the same window again.
        if (core.active == newActive)
            return;
        old = core.active;
        core.active = newActive;
        if (Window* w = FindQuiet(core, old))
            oldMinimized = w->Minimized();
        if (Window* w = FindQuiet(core, newActive))
        {
            newMinimized = w->Minimized();
            // A change reported by the back end is not requested from it again.
            if (!fromBackend)
            {
                Backend().activate(w->backend.get());
                ++core.activationRequests; // after the back end knows of the request
            }
        }
    }
    // Input devices that follow a window's foreground lose their input with it.
    if (old)
        SetDirectInputWindowActive(old, false);
    if (newActive)
        SetDirectInputWindowActive(newActive, true);
    // The loser hears first, and each message names the other window. The minimised flags were
    // read under the lock, since either window may be gone by now.
    if (old)
        SendNotify(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, oldMinimized), newActive);
    if (newActive)
        SendNotify(newActive, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, newMinimized), old);
}

// The common path for geometry changes: SetWindowPos and ChangeShowState come through here. It
// stores the rectangle, adapts the buffer and invalid area, passes the change to the back end and
// then sends WM_MOVE and WM_SIZE for what really changed. An unknown window is ignored without an
// error.
void ApplyRect(HWND hwnd, const RECT& rect, bool fromBackend, unsigned int flags)
{
    Core& core = TheCore();
    bool moved = false;
    bool sized = false;
    unsigned int sizeKind = SIZE_RESTORED;
    RECT now;
    {
        std::lock_guard lock(core.lock);
        Window* w = FindQuiet(core, hwnd);
        if (!w)
            return;
        const RECT old = w->rect;
        moved = rect.left != old.left || rect.top != old.top;
        sized = rect.right - rect.left != old.right - old.left ||
                rect.bottom - rect.top != old.bottom - old.top;
        w->rect = rect;
        // The rectangle to restore to follows the window just while it is normal, or hidden after
        // being normal. ChangeShowState sets the maximised state before it calls here, so the
        // maximised rectangle does not overwrite it.
        if (w->state == ShowState::normal ||
            (w->state == ShowState::hidden && w->lastShown == ShowState::normal))
            w->normalRect = rect;
        if (sized)
        {
            // Resizes a buffer that exists; a window without one gets it when its pixels are first
            // asked for.
            if (w->store.pixels)
                EnsurePixels(*w);
            const unsigned int redraw = CS_HREDRAW | CS_VREDRAW;
            if (w->windowClass->style & redraw)
                InvalidateLocked(*w, ClientArea(*w), true);
            else
            {
                // Invalidates just what growth exposed. From 640x480 to 800x480 the right strip is
                // {640,0,800,480} and the bottom one is empty; when the window shrinks both are
                // empty and nothing is invalidated.
                const int oldWidth = old.right - old.left;
                const int oldHeight = old.bottom - old.top;
                InvalidateLocked(*w, RECT{oldWidth, 0, w->Width(), w->Height()}, true);
                InvalidateLocked(*w, RECT{0, oldHeight, w->Width(), w->Height()}, true);
            }
        }
        if (moved && (flags & SWP_NOCOPYBITS))
            InvalidateLocked(*w, ClientArea(*w), true);
        if (!fromBackend)
        {
            ++w->geometryRequests;
            Backend().setGeometry(w->backend.get(), rect);
        }
        if (w->Maximized())
            sizeKind = SIZE_MAXIMIZED;
        // No WM_SIZE for a minimised window. ChangeShowState sends one with the current size when
        // it is brought back.
        if (w->Minimized())
            sized = false; // the client stays empty
        now = w->rect;
    }
    // Sent without the lock, from a copy of the rectangle, as the WM_MOVE handler may resize or
    // destroy the window before WM_SIZE goes out.
    if (moved)
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(now.left, now.top));
    if (sized)
        SendMessage(hwnd, WM_SIZE, sizeKind,
                    MAKELPARAM(now.right - now.left, now.bottom - now.top));
}

} // namespace window

using window::Core;
using window::Find;
using window::FindQuiet;
using window::LockedWindow;
using window::ShowState;
using window::TheCore;
using window::Window;

// Needs a name and a procedure, and refuses a name already in use, so a class is not silently
// replaced under its windows.
bool RegisterClassEx(const WNDCLASSEX& windowClass)
{
    if (windowClass.className.empty() || !windowClass.lpfnWndProc)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    if (core.classes.count(windowClass.className))
    {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return false;
    }
    // Shared ownership: each window keeps a pointer to this record as well as the map.
    // CreateWindowEx copies the procedure into the window, while icon and cursor are read from
    // here.
    auto entry = std::make_shared<window::WindowClass>();
    entry->name = windowClass.className;
    entry->style = windowClass.style;
    entry->procedure = windowClass.lpfnWndProc;
    entry->icon = windowClass.hIcon;
    entry->iconSmall = windowClass.hIconSm;
    entry->cursor = windowClass.hCursor;
    core.classes[entry->name] = entry;
    return true;
}

// A class with live windows is refused. CreateWindowEx raises the count and DestroyWindow lowers
// it when it takes the window out of the map.
bool UnregisterClass(const std::string& className)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    auto entry = core.classes.find(className);
    if (entry == core.classes.end())
    {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return false;
    }
    if (entry->second->windows > 0)
    {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return false;
    }
    core.classes.erase(entry);
    return true;
}

// A 0 can also be a real value, a class without a cursor or icon, so the result alone does not
// prove failure.
std::uintptr_t GetClassLongPtr(HWND hwnd, int index)
{
    const LockedWindow w(hwnd);
    if (!w)
        return 0;
    switch (index)
    {
    case GCL_HCURSOR:
        return w->windowClass->cursor;
    case GCL_HICON:
        return w->windowClass->icon;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

// Changes the class, not just this window, and returns the old value. Handles are stored in 32
// bits, so higher bits of value are lost.
std::uintptr_t SetClassLongPtr(HWND hwnd, int index, std::uintptr_t value)
{
    const LockedWindow w(hwnd);
    if (!w)
        return 0;
    std::uint32_t* field = nullptr;
    if (index == GCL_HCURSOR)
        field = &w->windowClass->cursor;
    else if (index == GCL_HICON)
        field = &w->windowClass->icon;
    if (!field)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::uintptr_t previous = *field;
    *field = static_cast<std::uint32_t>(value);
    return previous;
}

// Registers the window under the lock, then sends WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE in
// that order and shows it last if asked. Returns 0 when the class is unknown, the back end fails,
// a handler refuses, or a handler destroys the window on the way.
HWND CreateWindowEx(std::uint32_t exStyle, const std::string& className,
                    const std::string& windowName, std::uint32_t style, int x, int y, int width,
                    int height, HWND, void* creationData)
{
    Core& core = TheCore();
    // The calling thread will own the window, so it needs a queue before anything can be sent or
    // posted there.
    detail::EnsureMessageQueue();
    HWND hwnd = 0;
    RECT rect;
    {
        std::lock_guard lock(core.lock);
        auto entry = core.classes.find(className);
        if (entry == core.classes.end())
        {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return 0;
        }
        auto w = std::make_unique<Window>();
        w->hwnd = window::NewHandle(core);
        w->dc = window::NewHandle(core);
        w->threadId = GetCurrentThreadId();
        w->windowClass = entry->second;
        w->procedure = entry->second->procedure;
        // Visibility, minimised and maximised live in the show state; keeping the bits here as
        // well could let the two disagree.
        w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
        w->exStyle = exStyle;
        w->text = windowName;
        // The default for x also replaces y, just as the default for width below also replaces
        // height.
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
        {
            width = kDefaultWidth;
            height = kDefaultHeight;
        }
        rect = PlaceRect(x, y, width, height);
        w->rect = rect;
        w->normalRect = rect;
        window::WindowDescription description{w->hwnd, rect, w->style, w->exStyle, w->text};
        // Comes before the window enters the maps and the class count, so a failure has nothing to
        // undo: the unique_ptr frees the window on return.
        window::BackendWindow* made = window::Backend().createWindow(description);
        if (!made)
        {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        w->backend.reset(made);
        // From here the handle resolves, which the messages below need, since their handlers may
        // call back with it.
        hwnd = w->hwnd;
        core.dcs[w->dc] = hwnd;
        ++entry->second->windows;
        core.windows[hwnd] = std::move(w);
    }
    if (SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(creationData)) == 0 ||
        SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(creationData)) == -1)
    {
        // DestroyWindow runs the normal teardown, so a refused window still gets WM_DESTROY and
        // WM_NCDESTROY. The error is set afterwards so that nothing in those handlers replaces it.
        DestroyWindow(hwnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(rect.right - rect.left, rect.bottom - rect.top));
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
    // Tests the caller's style, as the stored one has lost WS_VISIBLE. The handlers above may have
    // destroyed the window, hence IsWindow here and in the return.
    if ((style & WS_VISIBLE) && IsWindow(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : 0;
}

// Works in two locked steps with the messages between them: first it hides the window and drops
// capture, and after WM_NCDESTROY it removes the window. Just the owning thread may call it.
bool DestroyWindow(HWND hwnd)
{
    Core& core = TheCore();
    {
        std::lock_guard lock(core.lock);
        Window* w = Find(core, hwnd);
        if (!w)
            return false;
        if (w->threadId != GetCurrentThreadId())
        {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        // A handler that calls DestroyWindow again during teardown gets success without a second
        // round of messages.
        if (w->destroying)
            return true;
        w->destroying = true;
        if (w->Visible())
            window::Backend().setShowState(w->backend.get(), ShowState::hidden, false);
        if (core.capture == hwnd)
        {
            core.capture = 0;
            window::Backend().setCapture(nullptr);
        }
    }
    // Activation is given up while the window can still receive its WM_ACTIVATE.
    if (GetActiveWindow() == hwnd)
        window::ChangeActivation(0);
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // Declared outside the block so that the Window object is destroyed after the lock is
    // released.
    std::unique_ptr<Window> dead;
    {
        std::lock_guard lock(core.lock);
        auto entry = core.windows.find(hwnd);
        if (entry == core.windows.end())
            return true;
        dead = std::move(entry->second);
        core.windows.erase(entry);
        core.dcs.erase(dead->dc);
        --dead->windowClass->windows;
        // A teardown handler may have activated the window again, and the active handle must not
        // name a window that is gone.
        if (core.active == hwnd)
            core.active = 0;
        // Removes what the owner's queue still holds for this handle.
        detail::PurgeQueueWindow(dead->threadId, hwnd);
        // release() gives up the smart pointer's ownership, so the back-end window is not freed a
        // second time when dead goes away.
        window::Backend().destroyWindow(dead->backend.release());
    }
    return true;
}

// The answer can be out of date at once if another thread owns the window. It sets no error for an
// unknown handle.
bool IsWindow(HWND hwnd)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    return FindQuiet(core, hwnd) != nullptr;
}

// Returns 0 for an unknown window. ShowWindow and SetWindowPos compare this with the current
// thread to decide whether to pass the call on.
unsigned int GetWindowThreadId(HWND hwnd)
{
    const LockedWindow w(hwnd);
    return w ? w->threadId : 0;
}

// The style is put together on request: the stored bits plus visible, minimised and maximised from
// the show state.
std::intptr_t GetWindowLongPtr(HWND hwnd, int index)
{
    const LockedWindow w(hwnd);
    if (!w)
        return 0;
    switch (index)
    {
    case GWL_STYLE:
    {
        std::uint32_t style = w->style;
        if (w->Visible())
            style |= WS_VISIBLE;
        if (w->Minimized())
            style |= WS_MINIMIZE;
        if (w->Maximized())
            style |= WS_MAXIMIZE;
        return static_cast<std::intptr_t>(style);
    }
    case GWL_EXSTYLE:
        return static_cast<std::intptr_t>(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

std::intptr_t SetWindowLongPtr(HWND hwnd, int index, std::intptr_t value)
{
    const LockedWindow w(hwnd);
    if (!w)
        return 0;
    // Cleared first because a previous value of 0 looks like a failure; callers can tell them
    // apart by the last error.
    SetLastError(ERROR_SUCCESS);
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    switch (index)
    {
    case GWL_STYLE:
    {
        // Read through GetWindowLongPtr so that the returned style includes the show-state bits.
        // Those bits are dropped from the new value: this call can't show, hide or minimise a
        // window.
        const std::intptr_t previous = GetWindowLongPtr(hwnd, GWL_STYLE);
        w->style = bits & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
        window::Backend().setStyles(w->backend.get(), w->style, w->exStyle);
        return previous;
    }
    case GWL_EXSTYLE:
    {
        const std::intptr_t previous = static_cast<std::intptr_t>(w->exStyle);
        const bool wasLayered = (w->exStyle & WS_EX_LAYERED) != 0;
        w->exStyle = bits;
        // Leaving layered mode resets the attributes, here and in the back end. After the style is
        // set again, GetLayeredWindowAttributes fails until new ones are given.
        if (wasLayered && !(bits & WS_EX_LAYERED))
        {
            w->layeredSet = false;
            w->layeredFlags = 0;
            w->layeredAlpha = 255;
            w->layeredKey = 0;
            window::Backend().setLayered(w->backend.get(), false, 0, 255, 0);
        }
        window::Backend().setStyles(w->backend.get(), w->style, w->exStyle);
        return previous;
    }
    case GWLP_USERDATA:
    {
        const std::intptr_t previous = w->userData;
        w->userData = value;
        return previous;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

// Stores the text for GetWindowText and passes it to the back end as the title; no WM_SETTEXT is
// sent from here.
bool SetWindowText(HWND hwnd, const std::string& text)
{
    const LockedWindow w(hwnd);
    if (!w)
        return false;
    w->text = text;
    window::Backend().setTitle(w->backend.get(), text);
    return true;
}

// Returns a copy, so it stays valid after the window changes or goes away; an unknown window gives
// an empty string.
std::string GetWindowText(HWND hwnd)
{
    const LockedWindow w(hwnd);
    return w ? w->text : std::string();
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height,
                  unsigned int flags)
{
    // Geometry messages must run on the owner's thread, so other threads hand the whole call over
    // and wait for the result by reference. An unknown handle has thread id 0 and also takes this
    // way.
    if (GetWindowThreadId(hwnd) != GetCurrentThreadId())
    {
        bool result = false;
        const bool ran = window::RunOnOwner(
            hwnd, [&] { result = SetWindowPos(hwnd, insertAfter, x, y, width, height, flags); });
        return ran && result;
    }
    Core& core = TheCore();
    RECT rect;
    bool visible = false;
    {
        std::lock_guard lock(core.lock);
        Window* w = Find(core, hwnd);
        if (!w)
            return false;
        // The current values replace the ignored arguments, so the rest of the function needs no
        // special case. With both flags set the rectangle stays as it is and ApplyRect sends no
        // message.
        if (flags & SWP_NOMOVE)
        {
            x = w->rect.left;
            y = w->rect.top;
        }
        if (flags & SWP_NOSIZE)
        {
            width = w->Width();
            height = w->Height();
        }
        rect = PlaceRect(x, y, width, height);
        if (!(flags & SWP_NOZORDER))
        {
            // Topmost is an extended style, so it is stored and sent to the back end as one.
            if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)
            {
                if (insertAfter == HWND_TOPMOST)
                    w->exStyle |= WS_EX_TOPMOST;
                else
                    w->exStyle &= ~WS_EX_TOPMOST;
                window::Backend().setStyles(w->backend.get(), w->style, w->exStyle);
            }
            // HWND_TOP and HWND_TOPMOST bring the window to the front as well.
            if (insertAfter != HWND_BOTTOM && insertAfter != HWND_NOTOPMOST)
                window::Backend().raise(w->backend.get());
        }
        visible = w->Visible();
    }
    window::ApplyRect(hwnd, rect, false, flags);
    // Showing or hiding comes after the geometry, so the window appears in its new place. Without
    // either flag, a visible window is activated unless SWP_NOACTIVATE is given.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    else if (visible && !(flags & SWP_NOACTIVATE))
        SetForegroundWindow(hwnd);
    return true;
}

namespace
{

// The maximised rectangle: the work area, bounded by what WM_GETMINMAXINFO answers.
RECT MaximizedRect(HWND hwnd)
{
    // The starting value stays in use if the back end does not fill in a work area.
    RECT area{0, 0, 1024, 768};
    window::Backend().getWorkArea(area);
    MINMAXINFO info;
    info.ptMaxSize = POINT{area.right - area.left, area.bottom - area.top};
    info.ptMaxPosition = POINT{area.left, area.top};
    info.ptMinTrackSize = POINT{1, 1};
    info.ptMaxTrackSize = POINT{kLargestSide, kLargestSide};
    // Sent without the lock; the handler writes into info on this stack frame, which is read back
    // below.
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The upper bound is raised to the lower one when a handler gives contradictory limits, as
    // std::clamp needs low <= high. A minimum of 500 with a maximum of 300 yields 500.
    const int width = ClampSide(std::clamp(info.ptMaxSize.x, info.ptMinTrackSize.x,
                                           std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x)));
    const int height =
        ClampSide(std::clamp(info.ptMaxSize.y, info.ptMinTrackSize.y,
                             std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y)));
    return PlaceRect(info.ptMaxPosition.x, info.ptMaxPosition.y, width, height);
}

// Kept apart from the show state because commands that end in the same state differ here, as
// SW_SHOW and SW_SHOWNA do.
enum class Activation
{
    none,
    activate,
    deactivate
};

// Moves the window into a show state with the messages that go with it.
void ChangeShowState(HWND hwnd, ShowState target, Activation activation)
{
    Core& core = TheCore();
    // Both are copied under the lock, which is then released for WM_SHOWWINDOW. The handler may
    // destroy the window, so it is looked up again before anything is changed.
    ShowState before;
    RECT restoreTo;
    {
        std::lock_guard lock(core.lock);
        Window* w = FindQuiet(core, hwnd);
        if (!w)
            return;
        before = w->state;
        restoreTo = w->normalRect;
    }
    if (before == ShowState::hidden && target != ShowState::hidden)
        SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
    else if (before != ShowState::hidden && target == ShowState::hidden)
        SendMessage(hwnd, WM_SHOWWINDOW, 0, 0);

    // Worked out before the lock is taken again, because it sends WM_GETMINMAXINFO.
    const RECT maximized = target == ShowState::maximized && before != ShowState::maximized
                               ? MaximizedRect(hwnd)
                               : RECT{};
    {
        std::lock_guard lock(core.lock);
        Window* w = FindQuiet(core, hwnd);
        if (!w)
            return;
        // What SW_SHOW and SW_RESTORE return to.
        if ((target == ShowState::hidden || target == ShowState::minimized) &&
            before != ShowState::hidden && before != target)
            w->lastShown = before;
        w->state = target;
        const bool activate = activation == Activation::activate && target != ShowState::hidden;
        window::Backend().setShowState(w->backend.get(), target, activate);
        if (activate)
            ++core.activationRequests; // after the back end knows of the request
        // A window that can't be seen must not keep asking for WM_PAINT. Its invalid area stays
        // recorded, and the whole client is invalidated when it reappears.
        if (target == ShowState::hidden || target == ShowState::minimized)
            detail::SetQueuePaint(w->threadId, hwnd, false);
        else if (before == ShowState::hidden || before == ShowState::minimized)
            InvalidateLocked(*w, ClientArea(*w), true);
    }
    if (target == ShowState::maximized && before != ShowState::maximized)
        window::ApplyRect(hwnd, maximized, false, 0);
    else if (target == ShowState::normal && before == ShowState::maximized)
        window::ApplyRect(hwnd, restoreTo, false, 0);

    // Minimising keeps the rectangle, so ApplyRect would see no new size; the WM_SIZE messages for
    // going down and coming back are sent here instead.
    if (target == ShowState::minimized && before != ShowState::minimized)
        SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
    else if (before == ShowState::minimized && target != ShowState::hidden)
    {
        RECT now;
        GetWindowRect(hwnd, now);
        SendMessage(hwnd, WM_SIZE, target == ShowState::maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    MAKELPARAM(now.right - now.left, now.bottom - now.top));
    }

    // Activation changes last, when state and geometry are settled. Deactivation applies just if
    // this window is the active one, so hiding a background window takes nothing from another.
    if (activation == Activation::activate)
        window::ChangeActivation(hwnd);
    else if (activation == Activation::deactivate && GetActiveWindow() == hwnd)
        window::ChangeActivation(0);
}

} // namespace

// Turns a command into a target state and an activation for ChangeShowState. The result tells
// whether the window was visible before, not whether the call worked, so showing a hidden window
// returns false.
bool ShowWindow(HWND hwnd, int command)
{
    if (GetWindowThreadId(hwnd) != GetCurrentThreadId())
    {
        bool result = false;
        const bool ran = window::RunOnOwner(hwnd, [&] { result = ShowWindow(hwnd, command); });
        return ran && result;
    }
    Core& core = TheCore();
    ShowState state;
    ShowState lastShown;
    {
        std::lock_guard lock(core.lock);
        Window* w = Find(core, hwnd);
        if (!w)
            return false;
        state = w->state;
        lastShown = w->lastShown;
    }
    const bool wasVisible = state != ShowState::hidden;
    // What SW_SHOW and SW_SHOWNA mean: a shown window keeps its state, a hidden one gets its last
    // shown state back, for example maximised.
    const ShowState shown = wasVisible ? state : lastShown;
    switch (command)
    {
    case SW_HIDE:
        if (wasVisible)
            ChangeShowState(hwnd, ShowState::hidden, Activation::deactivate);
        break;
    case SW_SHOW:
        ChangeShowState(hwnd, shown, Activation::activate);
        break;
    case SW_SHOWNA:
        ChangeShowState(hwnd, shown, Activation::none);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        // SW_RESTORE on a window that was maximised before it was minimised goes back to
        // maximised; SW_SHOWNORMAL asks for normal in the same case.
        ChangeShowState(hwnd,
                        state == ShowState::minimized && lastShown == ShowState::maximized &&
                                command == SW_RESTORE
                            ? ShowState::maximized
                            : ShowState::normal,
                        Activation::activate);
        break;
    case SW_SHOWNOACTIVATE:
        ChangeShowState(hwnd, ShowState::normal, Activation::none);
        break;
    case SW_SHOWMINIMIZED:
        ChangeShowState(hwnd, ShowState::minimized, Activation::activate);
        break;
    case SW_MINIMIZE:
        ChangeShowState(hwnd, ShowState::minimized, Activation::deactivate);
        break;
    case SW_SHOWMINNOACTIVE:
        ChangeShowState(hwnd, ShowState::minimized, Activation::none);
        break;
    case SW_SHOWMAXIMIZED:
        ChangeShowState(hwnd, ShowState::maximized, Activation::activate);
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return wasVisible;
}

// Paints at once instead of waiting for the queue. It returns true even if there was nothing to
// paint, and false just for an unknown window.
bool UpdateWindow(HWND hwnd)
{
    bool paint = false;
    {
        Core& core = TheCore();
        std::lock_guard lock(core.lock);
        Window* w = Find(core, hwnd);
        if (!w)
            return false;
        paint = w->invalid && w->Visible() && !w->Minimized();
    }
    if (paint)
        SendMessage(hwnd, WM_PAINT, 0, 0);
    return true;
}

// Screen coordinates. A minimised window still reports the rectangle it had before, which
// ChangeShowState uses when bringing it back.
bool GetWindowRect(HWND hwnd, RECT& rect)
{
    const LockedWindow w(hwnd);
    if (!w)
        return false;
    rect = w->rect;
    return true;
}

// The origin is always 0,0, and a minimised window has an empty client area although its rectangle
// is kept.
bool GetClientRect(HWND hwnd, RECT& rect)
{
    const LockedWindow w(hwnd);
    if (!w)
        return false;
    rect = w->Minimized() ? RECT{} : ClientArea(*w);
    return true;
}

// Adds the window's corner in 64 bits and then saturates, so points near the ends of the int range
// stick there instead of wrapping round.
bool ClientToScreen(HWND hwnd, POINT& point)
{
    const LockedWindow w(hwnd);
    if (!w)
        return false;
    point.x = SaturateToInt32(std::int64_t{point.x} + w->rect.left);
    point.y = SaturateToInt32(std::int64_t{point.y} + w->rect.top);
    return true;
}

// The reverse of ClientToScreen. A round trip gives the same point back unless one of the two
// results was saturated.
bool ScreenToClient(HWND hwnd, POINT& point)
{
    const LockedWindow w(hwnd);
    if (!w)
        return false;
    point.x = SaturateToInt32(std::int64_t{point.x} - w->rect.left);
    point.y = SaturateToInt32(std::int64_t{point.y} - w->rect.top);
    return true;
}

// Visible means not hidden, so a minimised window can count as visible; painting code therefore
// tests both.
bool IsWindowVisible(HWND hwnd)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    Window* w = FindQuiet(core, hwnd);
    return w && w->Visible();
}

bool IsIconic(HWND hwnd)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    Window* w = FindQuiet(core, hwnd);
    return w && w->Minimized();
}

bool IsZoomed(HWND hwnd)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    Window* w = FindQuiet(core, hwnd);
    return w && w->Maximized();
}

// The rectangle stays as it is because windows here have no frame in their coordinates: client
// size and window size are the same, so a client rectangle already is the window rectangle.
bool AdjustWindowRectEx(RECT&, std::uint32_t, bool, std::uint32_t)
{
    return true;
}

// The back end is told just when the setting changes. The rectangle is not touched here.
bool SetWindowFullscreen(HWND hwnd, bool fullscreen)
{
    const window::LockedWindow w(hwnd);
    if (!w)
        return false;
    if (w->fullscreen != fullscreen)
    {
        w->fullscreen = fullscreen;
        window::Backend().setFullscreen(w->backend.get(), fullscreen);
    }
    return true;
}

// Existence is checked first, since ChangeActivation would store any handle it is given.
bool SetForegroundWindow(HWND hwnd)
{
    if (!IsWindow(hwnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    window::ChangeActivation(hwnd);
    return true;
}

HWND GetForegroundWindow()
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    return core.active;
}

// One active window is kept for the whole core, not one per thread, so this and
// GetForegroundWindow give the same answer.
HWND GetActiveWindow()
{
    return GetForegroundWindow();
}

// A null rectangle means the whole client area. This only records the area and asks for a
// WM_PAINT; UpdateWindow makes it happen at once.
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase)
{
    const LockedWindow w(hwnd);
    if (!w)
        return false;
    InvalidateLocked(*w, rect ? *rect : ClientArea(*w), erase);
    return true;
}

// Also presents the area, so code that draws outside BeginPaint and EndPaint gets its pixels on
// screen by validating.
bool ValidateRect(HWND hwnd, const RECT* rect)
{
    const LockedWindow w(hwnd);
    if (!w)
        return false;
    ValidateLocked(*w, rect);
    PresentLocked(*w, rect);
    return true;
}

// Returns whether anything is invalid, so false can mean a clean window as well as an unknown one.
bool GetUpdateRect(HWND hwnd, RECT& rect)
{
    const LockedWindow w(hwnd);
    if (!w)
        return false;
    rect = w->invalid ? w->invalidRect : RECT{};
    return w->invalid;
}

// Takes the invalid area and clears it before the caller draws, so anything invalidated during
// painting leads to a new WM_PAINT instead of being lost.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT& paint)
{
    Core& core = TheCore();
    bool erase = false;
    {
        std::lock_guard lock(core.lock);
        Window* w = Find(core, hwnd);
        if (!w)
            return 0;
        paint.hdc = w->dc;
        paint.rcPaint = w->invalid ? w->invalidRect : RECT{};
        erase = w->erase;
        ValidateLocked(*w, nullptr);
    }
    // Sent after the lock is released, and not at all when no erase is pending; fErase is then
    // false.
    paint.fErase = erase && SendMessage(hwnd, WM_ERASEBKGND, paint.hdc, 0) == 0;
    return paint.hdc;
}

// Presents just the area BeginPaint reported. If nothing was invalid, rcPaint is empty and nothing
// is shown.
bool EndPaint(HWND hwnd, const PAINTSTRUCT& paint)
{
    const LockedWindow w(hwnd);
    if (!w)
        return false;
    PresentLocked(*w, &paint.rcPaint);
    return true;
}

// Returns the one handle the window got at creation, the same on every call; nothing is allocated.
HDC GetDC(HWND hwnd)
{
    const LockedWindow w(hwnd);
    return w ? w->dc : 0;
}

// Frees nothing, as the handle lives as long as the window. It only checks that the two belong
// together.
bool ReleaseDC(HWND hwnd, HDC dc)
{
    const LockedWindow w(hwnd);
    return w && w->dc == dc;
}

HWND WindowFromDC(HDC dc)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    auto entry = core.dcs.find(dc);
    return entry == core.dcs.end() ? 0 : entry->second;
}

// Creates or resizes the buffer first. The pixels belong to the window, so fetch them again after
// a change of size; for an empty client area the call succeeds with a null pointer.
bool GetWindowPixels(HWND hwnd, WindowPixels& pixels)
{
    const LockedWindow w(hwnd);
    if (!w || !window::EnsurePixels(*w))
        return false;
    pixels = PixelsOf(*w);
    return true;
}

// An unknown context becomes window 0 and fails in the lookup that follows.
bool GetDCPixels(HDC dc, WindowPixels& pixels)
{
    return GetWindowPixels(WindowFromDC(dc), pixels);
}

// Shows pixels drawn through GetWindowPixels without touching the invalid area, unlike
// ValidateRect.
bool PresentWindowPixels(HWND hwnd, const RECT* rect)
{
    const LockedWindow w(hwnd);
    if (!w)
        return false;
    PresentLocked(*w, rect);
    return true;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    auto entry = core.dcs.find(dc);
    Window* w = entry == core.dcs.end() ? nullptr : FindQuiet(core, entry->second);
    // The bounds are tested before the buffer is made sure of, so a point outside costs no
    // allocation, and a point inside means both sides are above 0 and the buffer is not null.
    if (!w || x < 0 || y < 0 || x >= w->Width() || y >= w->Height() || !window::EnsurePixels(*w))
        return CLR_INVALID;
    return window::Backend().readPixel(w->backend.get(), PixelsOf(*w), x, y);
}

bool SetLayeredWindowAttributes(HWND hwnd, COLORREF key, unsigned char alpha, unsigned int flags)
{
    const LockedWindow w(hwnd);
    if (!w)
        return false;
    // Unknown flag bits are refused as a whole, before anything is stored, so a failed call leaves
    // the earlier attributes in force.
    if (!(w->exStyle & WS_EX_LAYERED) || (flags & ~(LWA_ALPHA | LWA_COLORKEY)))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    w->layeredSet = true;
    w->layeredKey = key;
    w->layeredAlpha = alpha;
    w->layeredFlags = flags;
    window::Backend().setLayered(w->backend.get(), true, key, alpha, flags);
    // The existing pixels are shown again so that the new key or alpha is applied without waiting
    // for a repaint.
    PresentLocked(*w, nullptr);
    return true;
}

// Each output may be null if the caller does not want it. The call fails until attributes have
// been set, as the defaults would look like a real setting.
bool GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, unsigned char* alpha, unsigned int* flags)
{
    const LockedWindow w(hwnd);
    if (!w)
        return false;
    if (!(w->exStyle & WS_EX_LAYERED) || !w->layeredSet)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (key)
        *key = w->layeredKey;
    if (alpha)
        *alpha = w->layeredAlpha;
    if (flags)
        *flags = w->layeredFlags;
    return true;
}

} // namespace quillomard::platform
