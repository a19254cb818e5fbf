// Posting, sending and dispatching window messages, the default procedure,
// window timers and the keyboard state of each thread.
#include "platform/window/core.h"

#include "platform/thread.h"

#include <atomic>
#include <cstring>

namespace quillomard::platform
{

namespace
{

using window::Core;
using window::FindQuiet;
using window::TheCore;
using window::Window;

// The keyboard state of the thread, as of the last key or mouse message taken.
thread_local unsigned char t_keys[256] = {};
// Every thread's last retrieved key and button changes, for GetAsyncKeyState.
std::atomic<bool> g_asyncKeys[256] = {};
// Every thread's retrieved wheel messages, added up.
std::atomic<std::int64_t> g_asyncWheel{0};

// Bit 0x80 means down and bit 0x01 flips on each fresh press. The flip must be decided before the
// down bit is written, or auto-repeat would toggle too. From 0x00 a press gives 0x81, a repeat
// keeps 0x81, the release gives 0x01 and the next press 0x80.
void SetKey(unsigned int key, bool down)
{
    g_asyncKeys[key & 0xFF].store(down, std::memory_order_relaxed);
    unsigned char& state = t_keys[key & 0xFF];
    if (down && !(state & 0x80))
        state ^= 0x01;
    state = static_cast<unsigned char>(down ? (state | 0x80) : (state & ~0x80));
}

// Generic and side keys follow each other.
void TrackKey(unsigned int key, LPARAM data, bool down)
{
    const unsigned int scan = static_cast<unsigned int>((data >> 16) & 0xFF);
    const bool extended = (data & KEYDATA_EXTENDED) != 0;
    unsigned int side = 0;
    unsigned int generic = 0;
    switch (key)
    {
    case VK_SHIFT:
        // Both Shift keys arrive without the extended flag, so the right one is told by its scan
        // code 0x36. Control and Alt are told apart by the extended flag.
        side = scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
        break;
    case VK_CONTROL:
        side = extended ? VK_RCONTROL : VK_LCONTROL;
        break;
    case VK_MENU:
        side = extended ? VK_RMENU : VK_LMENU;
        break;
    case VK_LSHIFT:
    case VK_RSHIFT:
        generic = VK_SHIFT;
        break;
    case VK_LCONTROL:
    case VK_RCONTROL:
        generic = VK_CONTROL;
        break;
    case VK_LMENU:
    case VK_RMENU:
        generic = VK_MENU;
        break;
    default:
        break;
    }
    // The key itself is stored first, because the generic state below is computed from both side
    // keys and must see this change.
    SetKey(key, down);
    if (side)
        SetKey(side, down);
    if (generic)
    {
        // The right key's code is one above the left's for each of the three pairs, hence left + 1
        // below. Releasing VK_LSHIFT while VK_RSHIFT is down therefore leaves VK_SHIFT down.
        const unsigned int left = generic == VK_SHIFT     ? VK_LSHIFT
                                  : generic == VK_CONTROL ? VK_LCONTROL
                                                          : VK_LMENU;
        SetKey(generic, (t_keys[left] & 0x80) || (t_keys[left + 1] & 0x80));
    }
}

bool IsMouseMessage(unsigned int message)
{
    // The range also takes in WM_MOUSEWHEEL, which lies between the two ends.
    return message >= WM_MOUSEMOVE && message <= WM_XBUTTONUP;
}

// Carries a call to the owner thread while the caller waits in RunOnOwner. Either Run or Abandon
// ends in Finish, so the caller is released even when the work is never carried out.
class SentWork final : public detail::QueueTask
{
public:
    SentWork(std::function<void()> work, unsigned int caller)
        : m_work(std::move(work)), m_caller(caller)
    {
    }
    void Run() override
    {
        m_work();
        Finish();
    }
    void Abandon() override
    {
        // A plain bool is enough: it is written before the atomic m_done is set, and RunOnOwner
        // reads it only after Done returned true.
        m_abandoned = true;
        Finish();
    }
    bool Done() const { return m_done.load(); }
    bool Abandoned() const { return m_abandoned; }

private:
    void Finish()
    {
        // The flag must be set before the wake-up. In the other order the caller could wake, find
        // the work unfinished and go back to waiting with no further wake-up to come.
        m_done.store(true);
        detail::WakeQueue(m_caller);
    }
    std::function<void()> m_work;
    unsigned int m_caller;
    std::atomic<bool> m_done{false};
    bool m_abandoned = false;
};

// Sent without waiting to a window of another thread.
class NotifyWork final : public detail::QueueTask
{
public:
    NotifyWork(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam)
        : m_hwnd(hwnd), m_message(message), m_wParam(wParam), m_lParam(lParam)
    {
    }
    void Run() override { window::CallProcedure(m_hwnd, m_message, m_wParam, m_lParam); }
    void Abandon() override {}

private:
    HWND m_hwnd;
    unsigned int m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
};

// Nobody waits for this work, so Abandon has no one to tell. The function must own what it uses,
// since the posting call may have returned long before it runs.
class LaterWork final : public detail::QueueTask
{
public:
    explicit LaterWork(std::function<void()> work) : m_work(std::move(work)) {}
    void Run() override { m_work(); }
    void Abandon() override {}

private:
    std::function<void()> m_work;
};

// Incremented before use, so the first id given out is 0x10001.
std::atomic<std::uintptr_t> g_threadTimerIds{0x10000};

} // namespace

namespace window
{

// Looks the procedure up under the core lock but calls it after the lock is released, because a
// procedure may call PostMessage and others that take the same lock. It does not switch threads;
// callers must already be on the owner thread.
LRESULT CallProcedure(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC procedure = nullptr;
    {
        Core& core = TheCore();
        std::lock_guard lock(core.lock);
        if (Window* w = FindQuiet(core, hwnd))
            procedure = w->procedure;
    }
    return procedure ? procedure(hwnd, message, wParam, lParam) : 0;
}

// Returns true only if the work ran to its end. Do not call it with the core lock held: the owner
// needs that lock in CallProcedure, and both threads would then wait for each other.
bool RunOnOwner(HWND hwnd, const std::function<void()>& work)
{
    const unsigned int owner = GetWindowThreadId(hwnd);
    if (owner == 0)
        return false;
    const unsigned int self = GetCurrentThreadId();
    // Work for the calling thread runs directly, since queueing it would mean waiting for itself.
    if (owner == self)
    {
        work();
        return true;
    }
    auto sent = std::make_shared<SentWork>(work, self);
    if (!detail::PostQueueTask(owner, sent))
        return false;
    detail::RunTasksUntil([&sent] { return sent->Done(); });
    return !sent->Abandoned();
}

void RunOnOwnerLater(HWND hwnd, std::function<void()> work)
{
    const unsigned int owner = GetWindowThreadId(hwnd);
    if (owner != 0)
        detail::PostQueueTask(owner, std::make_shared<LaterWork>(std::move(work)));
}

// On the owner thread the procedure runs before this returns; from another thread it runs later.
// If the window is gone by then, CallProcedure finds no procedure and the message is dropped.
void SendNotify(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam)
{
    const unsigned int owner = GetWindowThreadId(hwnd);
    if (owner == 0)
        return;
    if (owner == GetCurrentThreadId())
        CallProcedure(hwnd, message, wParam, lParam);
    else
        detail::PostQueueTask(owner, std::make_shared<NotifyWork>(hwnd, message, wParam, lParam));
}

} // namespace window

bool PostMessage(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == 0)
        return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
    Core& core = TheCore();
    std::lock_guard lock(core.lock); // a window destroyed meanwhile cannot get it
    Window* w = window::Find(core, hwnd);
    // A window already being destroyed still has an entry, but it takes no new posted messages.
    if (!w || w->destroying)
        return false;
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.pt = core.cursorPos;
    return detail::PostQueueMessage(w->threadId, msg, false);
}

LRESULT SendMessage(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam)
{
    // The lambda writes to this local by reference, which works across threads because RunOnOwner
    // does not return while the work is pending. If the work never runs, the result stays 0.
    LRESULT result = 0;
    window::RunOnOwner(hwnd,
                       [&] { result = window::CallProcedure(hwnd, message, wParam, lParam); });
    return result;
}

LRESULT CallWindowProc(WNDPROC procedure, HWND hwnd, unsigned int message, WPARAM wParam,
                       LPARAM lParam)
{
    return procedure ? procedure(hwnd, message, wParam, lParam) : 0;
}

LRESULT DispatchMessage(const MSG& msg)
{
    if (msg.message == WM_TIMER && msg.lParam != 0)
    {
        // SetTimer's procedure travels in lParam. A timer message may outlast its window, so the
        // window is checked first; a thread timer has hwnd 0 and passes.
        if (msg.hwnd != 0 && !IsWindow(msg.hwnd))
            return 0;
        reinterpret_cast<TIMERPROC>(msg.lParam)(msg.hwnd, WM_TIMER, msg.wParam, msg.time);
        return 0;
    }
    if (msg.hwnd == 0)
        return 0;
    return window::CallProcedure(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

bool TranslateMessage(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    const unsigned int scan = static_cast<unsigned int>((msg.lParam >> 16) & 0xFF);
    const bool extended = (msg.lParam & KEYDATA_EXTENDED) != 0;
    // Called only so that the core exists before the back end is used.
    TheCore();
    const unsigned int character = window::Backend().translateKey(
        static_cast<unsigned int>(msg.wParam & 0xFF), scan, extended, t_keys);
    if (character == 0)
        return false;
    // The copy keeps the window and the key data of the key press. It is posted ahead of the
    // queue, so the character is taken before a WM_KEYUP that is already waiting.
    MSG made = msg;
    made.message = msg.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    made.wParam = character;
    return detail::PostQueueMessage(GetCurrentThreadId(), made, true);
}

LRESULT DefWindowProc(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCCREATE:
        return 1;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        // The empty paint validates the window; without it the area would stay invalid and
        // WM_PAINT would keep coming.
        BeginPaint(hwnd, paint);
        EndPaint(hwnd, paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 0;
    case WM_NCHITTEST:
    {
        RECT rect;
        if (!GetWindowRect(hwnd, rect))
            return HTNOWHERE;
        const int x = GET_X_LPARAM(lParam);
        const int y = GET_Y_LPARAM(lParam);
        // Right and bottom are excluded: a window from 0 to 640 contains x = 639 but not 640.
        return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom ? HTCLIENT
                                                                                    : HTNOWHERE;
    }
    case WM_SETCURSOR:
    {
        // The low word holds the hit code that OnMessageRetrieved packed. It is read as signed
        // because hit codes can be negative: 0xFFFE is -2.
        if (static_cast<std::int16_t>(LOWORD(static_cast<WPARAM>(lParam))) != HTCLIENT)
        {
            SetCursor(LoadCursor(IDC_ARROW));
            return 0;
        }
        const HCURSOR cursor = static_cast<HCURSOR>(GetClassLongPtr(hwnd, GCL_HCURSOR));
        if (cursor == 0)
            return 0;
        SetCursor(cursor);
        return 1;
    }
    case WM_SYSKEYDOWN:
        // Alt+F4 goes through WM_SYSCOMMAND and WM_CLOSE before DestroyWindow, each sent to the
        // window's own procedure, so a window can stop the closing at either step.
        if (wParam == VK_F4 && (lParam & KEYDATA_ALTDOWN))
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (wParam == VK_F10)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SYSCHAR:
        if (wParam == ' ' && (lParam & KEYDATA_ALTDOWN))
            SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are not part of its code: 0xF061 is masked to
        // 0xF060, SC_CLOSE.
        switch (wParam & 0xFFF0)
        {
        case SC_CLOSE:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        default: // no menus and no modal move or size loops here
            break;
        }
        return 0;
    default:
        return 0;
    }
}

std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, unsigned int elapse, TIMERPROC procedure)
{
    elapse = elapse < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : elapse;
    unsigned int thread = GetCurrentThreadId();
    if (hwnd != 0)
    {
        const unsigned int owner = GetWindowThreadId(hwnd);
        if (owner == 0)
            return 0;
        if (owner != thread)
        {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    else if (id == 0)
        id = ++g_threadTimerIds;
    detail::EnsureMessageQueue();
    if (!detail::SetQueueTimer(thread, hwnd, id, elapse, reinterpret_cast<LPARAM>(procedure)))
        return 0;
    // Zero means failure, so a window timer with id 0 reports 1. The timer itself is still kept
    // under id 0, which is the id KillTimer needs.
    return id == 0 ? 1 : id;
}

bool KillTimer(HWND hwnd, std::uintptr_t id)
{
    // Uses the window's owner thread, so unlike SetTimer this also accepts a window of another
    // thread.
    const unsigned int thread = hwnd ? GetWindowThreadId(hwnd) : GetCurrentThreadId();
    return thread != 0 && detail::KillQueueTimer(thread, hwnd, id);
}

short GetKeyState(int virtualKey)
{
    const unsigned char state = t_keys[virtualKey & 0xFF];
    // A key that is down and toggled, 0x81, becomes 0xFF81, which is -127. Callers may thus test
    // for a negative value or for the 0x8000 bit.
    return static_cast<short>(((state & 0x80) ? 0xFF80 : 0) | (state & 0x01));
}

bool GetKeyboardState(unsigned char state[256])
{
    std::memcpy(state, t_keys, sizeof t_keys);
    return true;
}

short GetAsyncKeyState(int virtualKey)
{
    return g_asyncKeys[virtualKey & 0xFF].load(std::memory_order_relaxed)
               ? static_cast<short>(0x8000)
               : 0;
}

int ToAscii(unsigned int virtualKey, unsigned int scanCode, const unsigned char state[256],
            unsigned short* character, unsigned int)
{
    // Bit 0x100 of the scan code stands for an extended key. Characters above 0xFF are refused:
    // 0xE9 is stored, while 0x20AC returns 0 and leaves the output untouched.
    const unsigned int made = window::Backend().translateKey(virtualKey & 0xFF, scanCode & 0xFF,
                                                             (scanCode & 0x100) != 0, state);
    if (made == 0 || made > 0xFF)
        return 0;
    *character = static_cast<unsigned short>(made);
    return 1;
}

std::int64_t GetAsyncWheelTotal()
{
    return g_asyncWheel.load(std::memory_order_relaxed);
}

bool AttachThreadInput(unsigned int, unsigned int, bool)
{
    return false;
}

namespace detail
{

// The queue calls this only for the messages it watches for us.
static_assert(kFirstRetrievalWatched <= WM_KEYDOWN && WM_SYSKEYUP <= kLastRetrievalWatched &&
              kFirstRetrievalWatched <= WM_MOUSEMOVE && WM_XBUTTONUP <= kLastRetrievalWatched);

// Runs on the thread that took the message, so t_keys is that thread's own state. Keys only update
// the state; mouse messages go on to move the pointer and ask the window for its cursor shape.
void OnMessageRetrieved(const MSG& msg)
{
    switch (msg.message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        TrackKey(static_cast<unsigned int>(msg.wParam & 0xFF), msg.lParam, true);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        TrackKey(static_cast<unsigned int>(msg.wParam & 0xFF), msg.lParam, false);
        return;
    default:
        break;
    }
    if (!IsMouseMessage(msg.message) || msg.hwnd == 0)
        return;
    // Button states come from the flags and not from the kind of message, so even a plain move
    // corrects a button change this thread did not see.
    const unsigned int flags = LOWORD(msg.wParam);
    SetKey(VK_LBUTTON, flags & MK_LBUTTON);
    SetKey(VK_RBUTTON, flags & MK_RBUTTON);
    SetKey(VK_MBUTTON, flags & MK_MBUTTON);
    SetKey(VK_XBUTTON1, flags & MK_XBUTTON1);
    SetKey(VK_XBUTTON2, flags & MK_XBUTTON2);
    // Wheel messages carry screen coordinates, unlike the other mouse messages, so they must leave
    // before the conversion below.
    if (msg.message == WM_MOUSEWHEEL)
    {
        g_asyncWheel.fetch_add(GET_WHEEL_DELTA_WPARAM(msg.wParam), std::memory_order_relaxed);
        return;
    }

    Core& core = TheCore();
    POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (!ClientToScreen(msg.hwnd, screen))
        return;
    HWND capture = 0;
    {
        // The lock is released before the SendMessage calls below, because CallProcedure takes it
        // again.
        std::lock_guard lock(core.lock);
        capture = core.capture;
        // Without a real pointer, the message itself has to move it; the back end's position and
        // the core's are updated under one lock so that they agree.
        if (window::Backend().pointerFollowsMessages)
        {
            window::Backend().setCursorPos(screen.x, screen.y);
            window::CursorMovedTo(core, screen);
        }
    }
    if (capture != 0 || msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP ||
        msg.message == WM_MBUTTONUP || msg.message == WM_XBUTTONUP)
        return;
    // First asks which part of the window was hit, then passes the answer in the low word and the
    // mouse message in the high word. HTCLIENT (1) with WM_MOUSEMOVE (0x200) gives 0x02000001.
    const LRESULT hit = SendMessage(msg.hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    SendMessage(msg.hwnd, WM_SETCURSOR, msg.hwnd,
                MAKELPARAM(static_cast<int>(hit), static_cast<int>(msg.message)));
}

} // namespace detail

} // namespace quillomard::platform
