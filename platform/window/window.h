// The window layer: top-level windows with their classes, procedures and
// messages, the keyboard state, the cursor and synthetic input, in the shape
// of the Win32 calls the framework was written against. Two back ends serve
// it, chosen once, at the first call that needs one: X11 when DISPLAY is set
// and its server can be opened, headless (windows in memory) otherwise or
// when QM_WINDOW_BACKEND=headless. Both deliver the same messages.
//
// Rules all back ends keep:
// - A window belongs to the thread that created it. Its procedure runs on
//   that thread only: SendMessage from another thread waits until the owner
//   takes the message in one of its message calls. Geometry and show-state
//   calls from another thread are carried out on the owner thread the same
//   way. Destroying a window works on its own thread only.
// - Geometry changes deliver WM_MOVE / WM_SIZE before the call returns.
//   Windows have no frame of the layer's own: the window rectangle is the
//   client rectangle placed on the screen (AdjustWindowRectEx changes
//   nothing). Sizes are kept within 0..32767.
// - Packed coordinates (lParam of mouse messages and WM_MOVE) are signed
//   16-bit; positions beyond +/-32767 wrap there, never in the rectangles.
//   Near the int limits a rectangle keeps its size and ends at INT_MAX, and
//   point conversions (ClientToScreen, ScreenToClient) stop at the limits.
// - Messages for a destroyed window are dropped; DispatchMessage never calls
//   a procedure for a window that no longer exists.
// - The keyboard state (GetKeyState) is that of the last key or mouse message
//   the thread took out of its queue.
// - Each window has a pixel buffer of its client size: 32-bit words
//   0xAARRGGBB in native byte order, rows top-down (the layout of cairo's
//   ARGB32 and RGB24). What it holds is shown when the window is validated
//   (ValidateRect, EndPaint) or by PresentWindowPixels; alpha is ignored for
//   display. A size change reallocates it (the overlapping part is kept, new
//   pixels are black), so a pointer to it is valid until the window's next
//   size change or its destruction.
#pragma once

#include "platform/messagequeue.h"
#include "platform/messages.h"
#include "platform/window/constants.h"

#include <cstdint>
#include <string>

namespace quillomard::platform
{

using WNDPROC = LRESULT (*)(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam);
// A timer procedure; the last argument is the message time.
using TIMERPROC = void (*)(HWND hwnd, unsigned int message, std::uintptr_t id, std::uint32_t time);
using COLORREF = std::uint32_t; // 0x00BBGGRR

constexpr COLORREF RGB(unsigned char r, unsigned char g, unsigned char b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}

constexpr unsigned char GetRValue(COLORREF c)
{
    return static_cast<unsigned char>(c & 0xFF);
}
constexpr unsigned char GetGValue(COLORREF c)
{
    return static_cast<unsigned char>((c >> 8) & 0xFF);
}
constexpr unsigned char GetBValue(COLORREF c)
{
    return static_cast<unsigned char>((c >> 16) & 0xFF);
}

struct RECT
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct MINMAXINFO
{
    POINT ptReserved;
    POINT ptMaxSize;      // size of the maximised window
    POINT ptMaxPosition;  // position of the maximised window
    POINT ptMinTrackSize; // smallest size by sizing
    POINT ptMaxTrackSize; // largest size by sizing; also bounds the maximised size
};

struct WNDCLASSEX
{
    unsigned int style = 0;
    WNDPROC lpfnWndProc = nullptr;
    HICON hIcon = 0;
    HCURSOR hCursor = 0;
    std::string className;
    HICON hIconSm = 0;
};

struct PAINTSTRUCT
{
    HDC hdc = 0;
    bool fErase = false;
    RECT rcPaint;
};

struct TRACKMOUSEEVENT
{
    unsigned int dwFlags = 0;
    HWND hwndTrack = 0;
    unsigned int dwHoverTime = 0;
};

struct CURSORINFO
{
    unsigned int flags = 0; // CURSOR_SHOWING
    HCURSOR hCursor = 0;
    POINT ptScreenPos;
};

// A window's pixel buffer (see the rules above).
struct WindowPixels
{
    std::uint32_t* pixels = nullptr;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int stride = 0; // bytes per row
};

// Packing of message parameters.
constexpr LPARAM MAKELPARAM(int low, int high)
{
    return static_cast<LPARAM>(static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(low) & 0xFFFF) | (static_cast<std::uint32_t>(high) << 16)));
}
constexpr WPARAM MAKEWPARAM(int low, int high)
{
    return static_cast<WPARAM>((static_cast<std::uint32_t>(low) & 0xFFFF) |
                               ((static_cast<std::uint32_t>(high) & 0xFFFF) << 16));
}
constexpr unsigned int LOWORD(std::uintptr_t value)
{
    return static_cast<unsigned int>(value & 0xFFFF);
}
constexpr unsigned int HIWORD(std::uintptr_t value)
{
    return static_cast<unsigned int>((value >> 16) & 0xFFFF);
}
constexpr int GET_X_LPARAM(LPARAM value)
{
    return static_cast<std::int16_t>(value & 0xFFFF);
}
constexpr int GET_Y_LPARAM(LPARAM value)
{
    return static_cast<std::int16_t>((value >> 16) & 0xFFFF);
}
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM value)
{
    return static_cast<std::int16_t>((value >> 16) & 0xFFFF);
}

// The back end in force: "x11" or "headless". Chooses it on the first call.
const char* GetWindowBackendName();

// Why the back end in force was chosen. An X server that DISPLAY names but
// that cannot be reached leaves the layer headless; the choice then writes a
// warning to standard error, since nobody would see a window.
enum class WindowBackendReason
{
    displaySet,         // x11: DISPLAY names a server that answered
    headlessRequested,  // QM_WINDOW_BACKEND=headless
    displayUnset,       // headless: DISPLAY is unset or empty
    displayUnreachable, // headless: the server DISPLAY names did not answer
};
WindowBackendReason GetWindowBackendReason();
// The back end and its reason in one line, for logs: "x11 (DISPLAY=:0)",
// "headless (DISPLAY is not set)", ...
std::string DescribeWindowBackend();

// True once the connection to the window system broke (X11: the server went
// away or closed the connection); every window was asked to close then
// (WM_CLOSE), since the window system took it along.
bool WindowSystemLost();

// The calling thread's last error of a failed layer call.
unsigned int GetLastError();
void SetLastError(unsigned int error);

// Classes. Registering a name that exists fails with ERROR_CLASS_ALREADY_EXISTS;
// unregistering fails with ERROR_CLASS_HAS_WINDOWS while a window of it lives.
bool RegisterClassEx(const WNDCLASSEX& windowClass);
bool UnregisterClass(const std::string& className);
std::uintptr_t GetClassLongPtr(HWND hwnd, int index);
// Returns the previous value; 0 and ERROR_INVALID_WINDOW_HANDLE for a bad window.
std::uintptr_t SetClassLongPtr(HWND hwnd, int index, std::uintptr_t value);

// Windows. Position and size CW_USEDEFAULT take (0, 0) and 640 x 480. The
// window is created hidden unless style has WS_VISIBLE; WS_EX_LAYERED is kept
// as given. During creation the procedure receives WM_NCCREATE, WM_CREATE,
// WM_SIZE and WM_MOVE; FALSE from WM_NCCREATE or -1 from WM_CREATE fails it.
HWND CreateWindowEx(std::uint32_t exStyle, const std::string& className,
                    const std::string& windowName, std::uint32_t style, int x, int y, int width,
                    int height, HWND parent, void* creationData);
// Sends WM_DESTROY and WM_NCDESTROY, then the handle is dead. Owner thread only.
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);
// The thread that owns the window; 0 for a bad window.
unsigned int GetWindowThreadId(HWND hwnd);
LRESULT DefWindowProc(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC procedure, HWND hwnd, unsigned int message, WPARAM wParam,
                       LPARAM lParam);
// GWL_STYLE, GWL_EXSTYLE, GWLP_USERDATA. Set returns the previous value, or 0
// with the last error set on failure (0 is also a valid previous value).
std::intptr_t GetWindowLongPtr(HWND hwnd, int index);
std::intptr_t SetWindowLongPtr(HWND hwnd, int index, std::intptr_t value);
bool SetWindowText(HWND hwnd, const std::string& text);
std::string GetWindowText(HWND hwnd);

// Geometry and show state.
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height,
                  unsigned int flags);
// Returns whether the window was visible before.
bool ShowWindow(HWND hwnd, int command);
// Sends WM_PAINT at once when the window has an invalid area.
bool UpdateWindow(HWND hwnd);
bool GetWindowRect(HWND hwnd, RECT& rect);
// (0, 0, client width, client height); empty while minimised.
bool GetClientRect(HWND hwnd, RECT& rect);
bool ClientToScreen(HWND hwnd, POINT& point);
bool ScreenToClient(HWND hwnd, POINT& point);
bool IsWindowVisible(HWND hwnd);
bool IsIconic(HWND hwnd);
bool IsZoomed(HWND hwnd);
bool AdjustWindowRectEx(RECT& rect, std::uint32_t style, bool menu, std::uint32_t exStyle);

// Activation (the one active window of the process).
// A fullscreen display mode for the window where the display keeps its own:
// the window covers the whole screen, its rectangle (which the caller places,
// as a fullscreen device centres it) showing its pixels and the rest black,
// and while it has the keyboard focus the pointer stays in its client area.
// Off gives the window back its own place. False when hwnd names no window.
bool SetWindowFullscreen(HWND hwnd, bool fullscreen);
bool SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND GetActiveWindow();

// Painting. Any thread may invalidate.
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase);
bool ValidateRect(HWND hwnd, const RECT* rect);
bool GetUpdateRect(HWND hwnd, RECT& rect);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT& paint);
bool EndPaint(HWND hwnd, const PAINTSTRUCT& paint);
// The window's own device context (one per window, for its whole life).
HDC GetDC(HWND hwnd);
bool ReleaseDC(HWND hwnd, HDC dc);
HWND WindowFromDC(HDC dc);
// The pixel buffer of a window or of its device context; false for a bad
// handle or a buffer that cannot be allocated.
bool GetWindowPixels(HWND hwnd, WindowPixels& pixels);
bool GetDCPixels(HDC dc, WindowPixels& pixels);
// Shows the buffer's area (null: all of it) in the window.
bool PresentWindowPixels(HWND hwnd, const RECT* rect);
// The colour the window shows at a client point, read back from the back end
// (the X server's copy under X11). CLR_INVALID outside the window.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
COLORREF GetPixel(HDC dc, int x, int y);

// Layered windows: only with WS_EX_LAYERED. Removing the style drops the
// attributes.
bool SetLayeredWindowAttributes(HWND hwnd, COLORREF key, unsigned char alpha, unsigned int flags);
bool GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, unsigned char* alpha,
                                unsigned int* flags);

// Messages.
bool PostMessage(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam);
// Calls the procedure at once on the owner thread, or waits until the owner
// thread has run it; 0 when the window is bad or dies first.
LRESULT SendMessage(HWND hwnd, unsigned int message, WPARAM wParam, LPARAM lParam);
// WM_TIMER with a procedure calls the procedure; other messages call the
// window's procedure. Returns its result; 0 for a dropped message.
LRESULT DispatchMessage(const MSG& msg);
// WM_KEYDOWN / WM_SYSKEYDOWN that make a character post WM_CHAR / WM_SYSCHAR
// (UTF-32 code in wParam) ahead of the queue. True when one was posted.
bool TranslateMessage(const MSG& msg);

// Window timers: WM_TIMER to the window (or the procedure) every elapse
// milliseconds (at least USER_TIMER_MINIMUM). A timer of the same window and
// id is replaced. Returns id, or 0 on failure (bad window, window of another
// thread). hwnd 0 makes a thread timer with an id of the layer's choice.
std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, unsigned int elapse, TIMERPROC procedure);
bool KillTimer(HWND hwnd, std::uintptr_t id);

// Keyboard state of the calling thread: 0x8000 set while down, bit 0 toggled.
short GetKeyState(int virtualKey);
bool GetKeyboardState(unsigned char state[256]);
// The process's key and button state as the last key or mouse message any
// thread took out of its queue left it: 0x8000 while down, no toggle bit.
short GetAsyncKeyState(int virtualKey);
// The character a key makes with a keyboard state (scan code 0: found from
// the virtual key), as the back end's layout types it: 1 with the character
// stored, 0 when the key makes none.
int ToAscii(unsigned int virtualKey, unsigned int scanCode, const unsigned char state[256],
            unsigned short* character, unsigned int menuFlags);
// The virtual key of a scan code on the US layout (set 1; an extended key
// carries 0xE0 in the high byte, 0xE048 for Up), MAPVK_VSC_TO_VK or
// MAPVK_VSC_TO_VK_EX; 0 for a code without one. The keypad's keys give their
// digits' keys (Num Lock on), its Enter none: the layer reports it as Enter.
unsigned int MapVirtualKey(unsigned int code, unsigned int mapType);
// The wheel's turn as the WM_MOUSEWHEEL messages any thread took out of its
// queue add it up (WHEEL_DELTA a notch), as GetAsyncKeyState
// follows their keys and buttons: for readers that sample the wheel.
std::int64_t GetAsyncWheelTotal();
// Threads here never share one input state: attaching always reports failure.
bool AttachThreadInput(unsigned int attachingThread, unsigned int targetThread, bool attach);

// The cursor.
HCURSOR LoadCursor(unsigned int stockId); // IDC_*; shared handles, never destroyed
// Shows the shape over the layer's windows; returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The display counter: the cursor shows while it is >= 0. Returns the new count.
int ShowCursor(bool show);
// The shape, whether the display counter shows it, the last known position.
bool GetCursorInfo(CURSORINFO& info);
bool GetCursorPos(POINT& point);
// Moves the pointer, kept inside the clip rectangle while one is set.
bool SetCursorPos(int x, int y);
// Confines the pointer to the screen rectangle (right and bottom excluded);
// null lifts the confinement. Positions the layer sets are kept inside; the
// X11 back end does not grab the real pointer.
bool ClipCursor(const RECT* rect);
// The clip rectangle; false while none is set.
bool GetClipCursor(RECT& rect);
// Mouse messages go to the window while it holds the capture.
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
HWND GetCapture();
// TME_LEAVE: one WM_MOUSELEAVE when the cursor leaves the window (at once
// when it is outside already; after the capture ends while captured).
bool TrackMouseEvent(TRACKMOUSEEVENT& track);

// Synthetic input, as a person's: keys go to the active window, the mouse to
// the capture or the window under the cursor. X11 sends it through the server.
void keybd_event(unsigned char virtualKey, unsigned char scanCode, unsigned int flags);
void mouse_event(unsigned int flags, int dx, int dy, int data);

} // namespace quillomard::platform
