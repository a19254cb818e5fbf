// The cursor, the capture, mouse-leave tracking, synthetic input and the
// services through which back ends report what the window system did.
#include "platform/window/core.h"

#include "platform/saturating.h"
#include "platform/thread.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>

namespace quillomard::platform
{

namespace
{

using window::Core;
using window::FindQuiet;
using window::ShowState;
using window::TheCore;
using window::Window;

// Set by ReportWindowSystemLost and not cleared here. Being atomic, it lets WindowSystemLost
// answer without taking the core's lock.
std::atomic<bool> g_windowSystemLost{false};

// Keep the size equal to the number of ids: spare slots would hold 0, and LoadCursor would then
// accept 0 as a stock id.
constexpr std::array<unsigned int, 13> kStockCursors{
    IDC_ARROW,  IDC_IBEAM,  IDC_WAIT,    IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE,   IDC_SIZENESW,
    IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO,    IDC_HAND,    IDC_APPSTARTING};

// Right and bottom are exclusive: a window from left 10 to right 20 holds x from 10 to 19. A
// hidden or minimized window holds no point, so it is no mouse target and a tracked pointer counts
// as having left it.
bool Inside(const Window& w, POINT p)
{
    return w.Visible() && !w.Minimized() && p.x >= w.rect.left && p.x < w.rect.right &&
           p.y >= w.rect.top && p.y < w.rect.bottom;
}

// Clears the request before posting, so one TrackMouseEvent call yields at most one WM_MOUSELEAVE.
// The caller holds the core's lock.
void PostLeave(Window& w)
{
    w.trackLeave = false;
    MSG msg;
    msg.hwnd = w.hwnd;
    msg.message = WM_MOUSELEAVE;
    detail::PostQueueMessage(w.threadId, msg, false);
}

// The cursor shows while the count is zero or more. The count starts at 0, so a single
// ShowCursor(false) hides it.
void ApplyCursor(Core& core)
{
    window::Backend().setCursorShape(core.cursor, core.cursorCount >= 0);
}

// The window that gets the mouse at a screen point: the capture, else the
// top window under it (topmost ones first, then the active one, then the newest).
HWND MouseTarget(Core& core, POINT p)
{
    if (core.capture)
        return core.capture;
    HWND best = 0;
    int bestRank = -1;
    for (auto& [hwnd, w] : core.windows)
    {
        if (!Inside(*w, p))
            continue;
        const int rank = ((w->exStyle & WS_EX_TOPMOST) ? 2 : 0) + (hwnd == core.active ? 1 : 0);
        // The map runs in ascending handle order, so >= lets the newest of equally ranked windows
        // win. An inactive topmost window (2) beats an active ordinary one (1), and an active
        // topmost window (3) beats both.
        if (rank >= bestRank)
        {
            best = hwnd;
            bestRank = rank;
        }
    }
    return best;
}

unsigned int InputKeyFlags(const Core& core)
{
    unsigned int flags = 0;
    if (core.inputKeys[VK_LBUTTON])
        flags |= MK_LBUTTON;
    if (core.inputKeys[VK_RBUTTON])
        flags |= MK_RBUTTON;
    if (core.inputKeys[VK_MBUTTON])
        flags |= MK_MBUTTON;
    if (core.inputKeys[VK_SHIFT])
        flags |= MK_SHIFT;
    if (core.inputKeys[VK_CONTROL])
        flags |= MK_CONTROL;
    return flags;
}

} // namespace

namespace window
{

// The caller holds the lock. The capturing window is skipped because it still gets the mouse
// outside its rectangle; its tracking flag stays set, so ReleaseCapture can deliver the leave by
// calling this again.
void CursorMovedTo(Core& core, POINT screen)
{
    core.cursorPos = screen;
    for (auto& [hwnd, w] : core.windows)
        if (w->trackLeave && core.capture != hwnd && !Inside(*w, screen))
            PostLeave(*w);
}

void RefreshCursor(Core& core)
{
    ApplyCursor(core);
}

// Posts to the owner thread's queue instead of calling the procedure, so it may run on any thread,
// also with the recursive lock already held.
void ReportInput(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam, POINT pt)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    // Stored before the window is looked up, so the position stays current even when the message
    // is dropped.
    core.cursorPos = pt;
    Window* w = FindQuiet(core, hwnd);
    if (!w || w->destroying)
        return;
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.pt = pt;
    detail::PostQueueMessage(w->threadId, msg, false);
}

// Works in two steps: the request count is read now and compared again on the owner thread. If it
// was 4 at the report and the owner has since asked for another rectangle, it is 5 and the report
// is dropped.
void ReportGeometry(HWND hwnd, const RECT& rect)
{
    // The owner may ask for another rectangle before it takes the report;
    // the report then describes a state the request has replaced, and the
    // back end reports the request's outcome when it differs.
    unsigned long requests = 0;
    {
        Core& core = TheCore();
        std::lock_guard lock(core.lock);
        Window* w = FindQuiet(core, hwnd);
        if (!w)
            return;
        requests = w->geometryRequests;
    }
    RunOnOwnerLater(hwnd,
                    [hwnd, rect, requests]
                    {
                        {
                            Core& core = TheCore();
                            std::lock_guard lock(core.lock);
                            Window* w = FindQuiet(core, hwnd);
                            if (!w || w->geometryRequests != requests)
                                return;
                        }
                        // The inner block has ended and released the lock, as ApplyRect requires.
                        ApplyRect(hwnd, rect, true, 0);
                    });
}

// Acts only where the report differs from the window's iconic state, so a report that merely
// echoes the layer's own change does nothing. Reports of other states, such as maximized, are
// ignored.
void ReportShowState(HWND hwnd, ShowState state)
{
    RunOnOwnerLater(hwnd,
                    [hwnd, state]
                    {
                        if (state == ShowState::minimized && !IsIconic(hwnd))
                            ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
                        else if (state == ShowState::normal && IsIconic(hwnd))
                            ShowWindow(hwnd, SW_RESTORE);
                    });
}

void ReportExposed(HWND hwnd, const RECT& area)
{
    InvalidateRect(hwnd, &area, false);
}

// Posted, not carried out: the window's procedure decides what to do with WM_CLOSE.
void ReportCloseRequest(HWND hwnd)
{
    PostMessage(hwnd, WM_CLOSE, 0, 0);
}

void ReportWindowSystemLost()
{
    // Set before the close requests go out, so a procedure handling its WM_CLOSE already sees
    // WindowSystemLost return true.
    g_windowSystemLost = true;
    // The handles are copied under the lock and the requests posted after it is released, so the
    // map is not being walked while windows come and go.
    std::vector<HWND> windows;
    {
        Core& core = TheCore();
        std::lock_guard lock(core.lock);
        for (const auto& [hwnd, w] : core.windows)
            windows.push_back(hwnd);
    }
    for (HWND hwnd : windows)
        ReportCloseRequest(hwnd);
}

unsigned long ActivationRequests()
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    return core.activationRequests;
}

// requests is the value ActivationRequests had when the report was made; a different count now
// means the layer has asked for another activation since, and the report is stale.
void ReportActivation(HWND hwnd, bool active, unsigned long requests)
{
    RunOnOwnerLater(hwnd,
                    [hwnd, active, requests]
                    {
                        if (ActivationRequests() != requests)
                            return;
                        // A loss of activation counts only while hwnd is still the active window;
                        // otherwise a late report would deactivate the window that took over.
                        if (active)
                            ChangeActivation(hwnd, true);
                        else if (GetActiveWindow() == hwnd)
                            ChangeActivation(0, true);
                    });
}

void ReportPointerLeft(HWND hwnd)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    Window* w = FindQuiet(core, hwnd);
    if (w && w->trackLeave && core.capture != hwnd)
        PostLeave(*w);
}

void ReportCursorMoved(POINT screen)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    CursorMovedTo(core, screen);
}

} // namespace window

bool WindowSystemLost()
{
    return g_windowSystemLost;
}

// The stock id itself serves as the handle, so nothing is loaded and there is nothing to free. An
// unknown id gives 0 and ERROR_INVALID_PARAMETER.
HCURSOR LoadCursor(unsigned int stockId)
{
    for (unsigned int id : kStockCursors)
        if (id == stockId)
            return id;
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    const HCURSOR previous = core.cursor;
    core.cursor = cursor;
    ApplyCursor(core);
    return previous;
}

HCURSOR GetCursor()
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    return core.cursor;
}

// Calls nest: after two hides the count is -2, the first show brings it to -1 with the cursor
// still hidden, and the second to 0, which shows it.
int ShowCursor(bool show)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    core.cursorCount += show ? 1 : -1;
    ApplyCursor(core);
    return core.cursorCount;
}

bool GetCursorInfo(CURSORINFO& info)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    info.flags = core.cursorCount >= 0 ? CURSOR_SHOWING : 0;
    info.hCursor = core.cursor;
    // This is the last recorded position; unlike GetCursorPos, this call does not ask the back
    // end.
    info.ptScreenPos = core.cursorPos;
    return true;
}

bool GetCursorPos(POINT& point)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    if (!window::Backend().getCursorPos(point))
        return false;
    core.cursorPos = point;
    return true;
}

bool SetCursorPos(int x, int y)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    // The clip's right and bottom are exclusive, hence the - 1: a clip from 0 to 100 allows x up
    // to 99. ClipCursor keeps the rectangle at least one pixel wide and high, which std::clamp
    // needs so that its lower bound does not exceed its upper one.
    if (core.cursorClipped)
    {
        x = std::clamp(x, core.cursorClip.left, core.cursorClip.right - 1);
        y = std::clamp(y, core.cursorClip.top, core.cursorClip.bottom - 1);
    }
    if (!window::Backend().setCursorPos(x, y))
        return false;
    // Reached only once the back end has moved the pointer, so a failed move changes no state and
    // posts no leave.
    window::CursorMovedTo(core, POINT{x, y});
    return true;
}

bool ClipCursor(const RECT* rect)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    // Null lifts the clip. The old rectangle stays stored, but its readers check this flag first.
    core.cursorClipped = rect != nullptr;
    if (rect != nullptr)
    {
        // An empty rectangle still holds its top-left point.
        core.cursorClip = *rect;
        // With left and right both 50, right becomes 51 and SetCursorPos clamps x to 50.
        core.cursorClip.right = std::max(rect->right, rect->left + 1);
        core.cursorClip.bottom = std::max(rect->bottom, rect->top + 1);
    }
    return true;
}

// Without a clip it returns false and leaves rect untouched.
bool GetClipCursor(RECT& rect)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    if (core.cursorClipped)
        rect = core.cursorClip;
    return core.cursorClipped;
}

// A return of 0 means either that no window had the capture or that hwnd names no window; in the
// second case Find has set the last error and the capture is unchanged.
HWND SetCapture(HWND hwnd)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    Window* w = window::Find(core, hwnd);
    if (!w)
        return 0;
    const HWND previous = core.capture;
    core.capture = hwnd;
    window::Backend().setCapture(w->backend.get());
    return previous;
}

bool ReleaseCapture()
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    if (core.capture == 0)
        return true;
    // Must be cleared before CursorMovedTo, which skips the capturing window; this is where a
    // leave held back during the capture gets posted.
    core.capture = 0;
    window::Backend().setCapture(nullptr);
    // Starts from the last known position, the fallback if the back end supplies none.
    POINT now = core.cursorPos;
    window::Backend().getCursorPos(now);
    window::CursorMovedTo(core, now);
    return true;
}

HWND GetCapture()
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    return core.capture;
}

// Without TME_LEAVE the call succeeds and changes nothing; with TME_CANCEL as well it withdraws
// the request.
bool TrackMouseEvent(TRACKMOUSEEVENT& track)
{
    Core& core = TheCore();
    std::lock_guard lock(core.lock);
    Window* w = window::Find(core, track.hwndTrack);
    if (!w)
        return false;
    if (!(track.dwFlags & TME_LEAVE))
        return true;
    if (track.dwFlags & TME_CANCEL)
    {
        w->trackLeave = false;
        return true;
    }
    w->trackLeave = true;
    POINT now = core.cursorPos;
    window::Backend().getCursorPos(now);
    // If the pointer is already outside, no later crossing would report it, so the leave is posted
    // at once. Under the window's own capture it waits for the release.
    if (core.capture != w->hwnd && !Inside(*w, now))
        PostLeave(*w);
    return true;
}

// A back end with its own keyInput takes the event whole. Otherwise the key table is updated here
// and a message made for the active window; without one, the key state still changes but nothing
// is posted.
void keybd_event(unsigned char virtualKey, unsigned char scanCode, unsigned int flags)
{
    Core& core = TheCore();
    if (window::Backend().keyInput)
    {
        window::Backend().keyInput(virtualKey, scanCode, flags);
        return;
    }
    const bool down = !(flags & KEYEVENTF_KEYUP);
    HWND target = 0;
    LPARAM data = 0;
    unsigned int message = 0;
    POINT at;
    {
        std::lock_guard lock(core.lock);
        bool* keys = core.inputKeys;
        const bool wasDown = keys[virtualKey];
        keys[virtualKey] = down;
        // The generic key follows both sides: releasing the left Alt while the right one is held
        // leaves VK_MENU down. Shift and Control work the same way.
        if (virtualKey == VK_LMENU || virtualKey == VK_RMENU)
            keys[VK_MENU] = keys[VK_LMENU] || keys[VK_RMENU] || down;
        if (virtualKey == VK_LSHIFT || virtualKey == VK_RSHIFT)
            keys[VK_SHIFT] = keys[VK_LSHIFT] || keys[VK_RSHIFT] || down;
        if (virtualKey == VK_LCONTROL || virtualKey == VK_RCONTROL)
            keys[VK_CONTROL] = keys[VK_LCONTROL] || keys[VK_RCONTROL] || down;
        // Releasing VK_MENU has already cleared its slot above, so the second term is what makes
        // that release a WM_SYSKEYUP.
        const bool alt = keys[VK_MENU] || (!down && virtualKey == VK_MENU);
        const bool control = keys[VK_CONTROL];
        // Control held together with Alt makes the key an ordinary one; F10 is a system key even
        // alone.
        const bool system = virtualKey == VK_F10 || (alt && !control);
        message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
        // The low word is a repeat count of 1 and the scan code starts at bit 16: scan code 0x1E
        // gives 0x001E0001.
        data = 1 | (LPARAM(scanCode) << 16);
        if (flags & KEYEVENTF_EXTENDEDKEY)
            data |= KEYDATA_EXTENDED;
        if (alt && !control)
            data |= KEYDATA_ALTDOWN;
        // A release always reports the key as previously down; a press does so only when it
        // repeats.
        if (wasDown || !down)
            data |= KEYDATA_PREVDOWN;
        if (!down)
            data |= KEYDATA_UP;
        target = core.active;
        at = core.cursorPos;
    }
    if (target)
        window::ReportInput(target, message, virtualKey, data, at);
}

// Without a back end mouseInput, the messages are gathered under the lock and posted after it, in
// the order move, buttons, wheel.
void mouse_event(unsigned int flags, int dx, int dy, int data)
{
    Core& core = TheCore();
    if (window::Backend().mouseInput)
    {
        window::Backend().mouseInput(flags, dx, dy, data);
        return;
    }
    struct Posting
    {
        HWND hwnd;
        unsigned int message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Posting> postings;
    POINT at;
    {
        std::lock_guard lock(core.lock);
        at = core.cursorPos;
        if (flags & MOUSEEVENTF_MOVE)
        {
            // Absolute values are taken as screen coordinates without scaling. Relative ones are
            // added in 64 bits and saturated, so 2147483647 + 10 stays at 2147483647 instead of
            // overflowing.
            at = (flags & MOUSEEVENTF_ABSOLUTE) ? POINT{dx, dy}
                                                : POINT{SaturateToInt32(std::int64_t{at.x} + dx),
                                                        SaturateToInt32(std::int64_t{at.y} + dy)};
            window::Backend().setCursorPos(at.x, at.y);
            // Runs before the messages are posted, so a window the pointer leaves has its
            // WM_MOUSELEAVE posted ahead of the next window's WM_MOUSEMOVE.
            window::CursorMovedTo(core, at);
        }
        struct Button
        {
            unsigned int flag;
            unsigned int key;
            bool down;
            unsigned int message;
        };
        // One call may carry several flags. Table order decides the sequence, so a press and
        // release of the same button arrive as a click.
        const Button buttons[] = {
            {MOUSEEVENTF_LEFTDOWN, VK_LBUTTON, true, WM_LBUTTONDOWN},
            {MOUSEEVENTF_LEFTUP, VK_LBUTTON, false, WM_LBUTTONUP},
            {MOUSEEVENTF_RIGHTDOWN, VK_RBUTTON, true, WM_RBUTTONDOWN},
            {MOUSEEVENTF_RIGHTUP, VK_RBUTTON, false, WM_RBUTTONUP},
            {MOUSEEVENTF_MIDDLEDOWN, VK_MBUTTON, true, WM_MBUTTONDOWN},
            {MOUSEEVENTF_MIDDLEUP, VK_MBUTTON, false, WM_MBUTTONUP},
        };
        // Relative to the window's rectangle, and negative when a capturing window gets a point
        // outside it: screen x 5 with left 10 gives -5.
        auto clientPoint = [&core, &at](HWND hwnd)
        {
            const Window* w = FindQuiet(core, hwnd);
            return MAKELPARAM(at.x - w->rect.left, at.y - w->rect.top);
        };
        if (flags & MOUSEEVENTF_MOVE)
            if (HWND target = MouseTarget(core, at))
                postings.push_back(
                    {target, WM_MOUSEMOVE, InputKeyFlags(core), clientPoint(target)});
        for (const Button& button : buttons)
        {
            if (!(flags & button.flag))
                continue;
            // Updated before InputKeyFlags reads it, so a press carries its own button's flag and
            // a release does not. It changes even when no window is under the pointer.
            core.inputKeys[button.key] = button.down;
            if (HWND target = MouseTarget(core, at))
                postings.push_back(
                    {target, button.message, InputKeyFlags(core), clientPoint(target)});
        }
        // The wheel goes to the active window, wherever the pointer is, and carries screen
        // coordinates, unlike the messages above.
        if ((flags & MOUSEEVENTF_WHEEL) && core.active)
            postings.push_back({core.active, WM_MOUSEWHEEL, MAKEWPARAM(InputKeyFlags(core), data),
                                MAKELPARAM(at.x, at.y)});
    }
    // ReportInput looks each window up again, so one destroyed since the lock was released is
    // skipped.
    for (const Posting& posting : postings)
        window::ReportInput(posting.hwnd, posting.message, posting.wParam, posting.lParam, at);
}

} // namespace quillomard::platform
