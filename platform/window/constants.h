// The numbers of the window layer: messages and their codes, styles, show
// and position flags, hit-test codes, system commands, key and button codes.
// They keep the values the framework was written against.
#pragma once

#include "platform/messages.h"

#include <cstdint>

namespace quillomard::platform
{

// Messages (WM_NULL, WM_QUIT, WM_TIMER, WM_USER and WM_APP are in messages.h).
inline constexpr unsigned int WM_CREATE = 0x0001;
// Sent by DestroyWindow while the handle still resolves, so the procedure can use the window one
// last time; WM_NCDESTROY follows.
inline constexpr unsigned int WM_DESTROY = 0x0002;
// lParam packs the left and top of the window rectangle. ApplyRect sends it when the position
// really changes, and CreateWindowEx sends it once after its first WM_SIZE.
inline constexpr unsigned int WM_MOVE = 0x0003;
// wParam is one of the SIZE_ values; lParam packs the client size, width in the low word and
// height in the high word.
inline constexpr unsigned int WM_SIZE = 0x0005;
// The window that loses activation gets it before the one that gains it. lParam names the other
// window, or is 0 when there is none.
inline constexpr unsigned int WM_ACTIVATE = 0x0006;
inline constexpr unsigned int WM_SETFOCUS = 0x0007;
inline constexpr unsigned int WM_KILLFOCUS = 0x0008;
inline constexpr unsigned int WM_SETTEXT = 0x000C;
// UpdateWindow sends it directly, without the queue, but just to a window that is invalid, visible
// and not minimised.
inline constexpr unsigned int WM_PAINT = 0x000F;
inline constexpr unsigned int WM_CLOSE = 0x0010;
// BeginPaint sends it when an erase is pending. A procedure that returns 0 leaves fErase set,
// which tells the painter to clear the background itself.
inline constexpr unsigned int WM_ERASEBKGND = 0x0014;
inline constexpr unsigned int WM_SYSCOLORCHANGE = 0x0015;
// wParam is 1 when a hidden window is about to appear and 0 when a shown one is about to hide. It
// arrives before the stored state changes.
inline constexpr unsigned int WM_SHOWWINDOW = 0x0018;
inline constexpr unsigned int WM_SETTINGCHANGE = 0x001A;
inline constexpr unsigned int WM_SETCURSOR = 0x0020;
// lParam points to a MINMAXINFO that already holds defaults, so a procedure needs to write just
// the fields it wants to change.
inline constexpr unsigned int WM_GETMINMAXINFO = 0x0024;
inline constexpr unsigned int WM_DISPLAYCHANGE = 0x007E;
// CreateWindowEx gives up when this returns 0 or WM_CREATE returns -1. In both, lParam is the
// caller's creationData pointer itself, not a CREATESTRUCT as on Win32.
inline constexpr unsigned int WM_NCCREATE = 0x0081;
// The last message DestroyWindow sends; it removes the handle right afterwards.
inline constexpr unsigned int WM_NCDESTROY = 0x0082;
inline constexpr unsigned int WM_NCHITTEST = 0x0084;
inline constexpr unsigned int WM_KEYDOWN = 0x0100;
inline constexpr unsigned int WM_KEYUP = 0x0101;
inline constexpr unsigned int WM_CHAR = 0x0102;
// The Alt forms lie 4 above the plain ones: 0x0100 becomes 0x0104, 0x0101 becomes 0x0105 and
// WM_CHAR, 0x0102, becomes 0x0106.
inline constexpr unsigned int WM_SYSKEYDOWN = 0x0104;
inline constexpr unsigned int WM_SYSKEYUP = 0x0105;
inline constexpr unsigned int WM_SYSCHAR = 0x0106;
inline constexpr unsigned int WM_SYSCOMMAND = 0x0112;
inline constexpr unsigned int WM_MOUSEMOVE = 0x0200;
// Down and up are neighbours, and the left, right and middle pairs start 3 apart (0x0201, 0x0204,
// 0x0207). The number left out after each pair is the double-click message of Win32.
inline constexpr unsigned int WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned int WM_LBUTTONUP = 0x0202;
inline constexpr unsigned int WM_RBUTTONDOWN = 0x0204;
inline constexpr unsigned int WM_RBUTTONUP = 0x0205;
inline constexpr unsigned int WM_MBUTTONDOWN = 0x0207;
inline constexpr unsigned int WM_MBUTTONUP = 0x0208;
inline constexpr unsigned int WM_MOUSEWHEEL = 0x020A;
// The fourth and fifth buttons; the high word of wParam says which (XBUTTON1, XBUTTON2).
inline constexpr unsigned int WM_XBUTTONDOWN = 0x020B;
inline constexpr unsigned int WM_XBUTTONUP = 0x020C;
inline constexpr unsigned int WM_ENTERMENULOOP = 0x0211;
inline constexpr unsigned int WM_EXITMENULOOP = 0x0212;
inline constexpr unsigned int WM_ENTERSIZEMOVE = 0x0231;
inline constexpr unsigned int WM_EXITSIZEMOVE = 0x0232;
inline constexpr unsigned int WM_MOUSELEAVE = 0x02A3;

// WM_ACTIVATE: the low word of wParam; the high word is non-zero for a minimised window.
inline constexpr unsigned int WA_INACTIVE = 0;
// ChangeActivation sends this value to the window that gains activation, whatever caused the
// change.
inline constexpr unsigned int WA_ACTIVE = 1;
inline constexpr unsigned int WA_CLICKACTIVE = 2;

// WM_SIZE: wParam.
inline constexpr unsigned int SIZE_RESTORED = 0;
// ChangeShowState sends it with a size of 0 in lParam, so a handler that sizes buffers from lParam
// has to look at wParam first.
inline constexpr unsigned int SIZE_MINIMIZED = 1;
inline constexpr unsigned int SIZE_MAXIMIZED = 2;

// WM_MOUSEWHEEL: the signed high word of wParam is a multiple of this per notch.
inline constexpr int WHEEL_DELTA = 120;

// Mouse-message key flags (wParam).
inline constexpr unsigned int MK_LBUTTON = 0x0001;
// The flags combine: the left button with Ctrl held is 0x0001 | 0x0008 = 0x0009.
inline constexpr unsigned int MK_RBUTTON = 0x0002;
inline constexpr unsigned int MK_SHIFT = 0x0004;
inline constexpr unsigned int MK_CONTROL = 0x0008;
inline constexpr unsigned int MK_MBUTTON = 0x0010;
inline constexpr unsigned int MK_XBUTTON1 = 0x0020;
inline constexpr unsigned int MK_XBUTTON2 = 0x0040;
// A button number for the high word, not a key flag. Compared with the low word, the same 1 would
// mean MK_LBUTTON.
inline constexpr unsigned int XBUTTON1 = 0x0001;
inline constexpr unsigned int XBUTTON2 = 0x0002;

// MapVirtualKey: scan code to virtual key, the sided modifiers (_EX) or their
// common keys.
inline constexpr unsigned int MAPVK_VSC_TO_VK = 1;
inline constexpr unsigned int MAPVK_VSC_TO_VK_EX = 3;

// Key-message data (lParam): repeat count in bits 0-15, scan code in 16-23.
inline constexpr LPARAM KEYDATA_EXTENDED = LPARAM(1) << 24;
inline constexpr LPARAM KEYDATA_ALTDOWN = LPARAM(1) << 29;  // context code
inline constexpr LPARAM KEYDATA_PREVDOWN = LPARAM(1) << 30; // previous key state: a repeat
// Shifting an LPARAM instead of a plain int matters most here, because bit 31 is the sign bit of a
// 32-bit int.
inline constexpr LPARAM KEYDATA_UP = LPARAM(1) << 31;       // transition state

// System commands (WM_SYSCOMMAND wParam; the low four bits are the system's own).
inline constexpr unsigned int SC_SIZE = 0xF000;
// The commands are multiples of 16, which keeps the low four bits free. Mask them off before
// comparing: 0xF012 & 0xFFF0 is 0xF010, SC_MOVE.
inline constexpr unsigned int SC_MOVE = 0xF010;
inline constexpr unsigned int SC_MINIMIZE = 0xF020;
inline constexpr unsigned int SC_MAXIMIZE = 0xF030;
inline constexpr unsigned int SC_CLOSE = 0xF060;
inline constexpr unsigned int SC_KEYMENU = 0xF100;
inline constexpr unsigned int SC_RESTORE = 0xF120;
inline constexpr unsigned int SC_SCREENSAVE = 0xF140;
inline constexpr unsigned int SC_MONITORPOWER = 0xF170;

// Hit-test codes (WM_NCHITTEST results, low word of WM_SETCURSOR's lParam).
inline constexpr int HTERROR = -2;
// A negative code taken from a 16-bit word must be read as signed: 0xFFFF has to become -1, not
// 65535.
inline constexpr int HTTRANSPARENT = -1;
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTSYSMENU = 3;
inline constexpr int HTMINBUTTON = 8;
inline constexpr int HTMAXBUTTON = 9;
// The eight sizing edges and corners run without a gap from 10 to 17, so one range test finds
// them.
inline constexpr int HTLEFT = 10;
inline constexpr int HTRIGHT = 11;
inline constexpr int HTTOP = 12;
inline constexpr int HTTOPLEFT = 13;
inline constexpr int HTTOPRIGHT = 14;
inline constexpr int HTBOTTOM = 15;
inline constexpr int HTBOTTOMLEFT = 16;
inline constexpr int HTBOTTOMRIGHT = 17;
inline constexpr int HTCLOSE = 20;

// Window styles.
inline constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
// Bit 31 needs an unsigned 32-bit type. WS_OVERLAPPED, by contrast, has no bit at all, so no mask
// test can detect it.
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
// This bit, WS_VISIBLE and WS_MAXIMIZE are not kept in a window's stored style. CreateWindowEx and
// SetWindowLongPtr strip them, and GetWindowLongPtr adds them back from the show state.
inline constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr std::uint32_t WS_MAXIMIZE = 0x01000000;
// Two bits, WS_BORDER | WS_DLGFRAME (0x00800000 | 0x00400000). Test for a caption by comparing
// with the whole mask, as a non-zero result also matches a bare border.
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
// Caption, system menu, thick frame and both boxes: 0x00C00000 + 0x00080000 + 0x00040000 +
// 0x00020000 + 0x00010000.
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;

// Extended window styles.
inline constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr std::uint32_t WS_EX_TRANSPARENT = 0x00000020;
inline constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr std::uint32_t WS_EX_APPWINDOW = 0x00040000;
// SetLayeredWindowAttributes fails on a window without it, and removing it through
// SetWindowLongPtr resets the stored key, alpha and flags.
inline constexpr std::uint32_t WS_EX_LAYERED = 0x00080000;

// Class styles.
inline constexpr unsigned int CS_VREDRAW = 0x0001;
// ApplyRect treats both redraw styles alike: with either one, a change of size invalidates the
// whole client area instead of the newly exposed strips.
inline constexpr unsigned int CS_HREDRAW = 0x0002;
inline constexpr unsigned int CS_OWNDC = 0x0020;

// Position and size of CreateWindowEx that the layer chooses.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
// The three ways to minimise differ in activation: this one activates the window, SW_MINIMIZE
// deactivates it and SW_SHOWMINNOACTIVE leaves activation alone.
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
// Equal to SW_SHOWMAXIMIZED, so a switch can have a case for just one of the two names.
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
// Like SW_SHOW, it brings a hidden window back in its last shown state, but without activating it.
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// SetWindowPos flags.
inline constexpr unsigned int SWP_NOSIZE = 0x0001;
// With this flag SetWindowPos ignores x and y and uses the current position; SWP_NOSIZE does the
// same for width and height.
inline constexpr unsigned int SWP_NOMOVE = 0x0002;
inline constexpr unsigned int SWP_NOZORDER = 0x0004;
inline constexpr unsigned int SWP_NOREDRAW = 0x0008;
inline constexpr unsigned int SWP_NOACTIVATE = 0x0010;
inline constexpr unsigned int SWP_FRAMECHANGED = 0x0020;
inline constexpr unsigned int SWP_SHOWWINDOW = 0x0040;
// SetWindowPos tests SWP_SHOWWINDOW first, so this flag has no effect when both are given.
inline constexpr unsigned int SWP_HIDEWINDOW = 0x0080;
// A window that moves with this flag has its whole client area invalidated, even if its size stays
// the same.
inline constexpr unsigned int SWP_NOCOPYBITS = 0x0100;
inline constexpr unsigned int SWP_NOOWNERZORDER = 0x0200;

// SetWindowPos insert-after values.
inline constexpr HWND HWND_TOP = 0;
inline constexpr HWND HWND_BOTTOM = 1;
// This and HWND_NOTOPMOST are the 32-bit forms of -1 and -2.
inline constexpr HWND HWND_TOPMOST = 0xFFFFFFFF;
inline constexpr HWND HWND_NOTOPMOST = 0xFFFFFFFE;

// GetWindowLongPtr / SetWindowLongPtr indices.
inline constexpr int GWL_STYLE = -16;
// Indices are negative as on Win32. One that is not listed here makes both functions return 0 with
// ERROR_INVALID_PARAMETER.
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;

// GetClassLongPtr / SetClassLongPtr indices.
inline constexpr int GCL_HCURSOR = -12;
// Both class indices reach the record that all windows of the class share, so setting one affects
// windows that already exist.
inline constexpr int GCL_HICON = -14;

// SetLayeredWindowAttributes flags.
inline constexpr unsigned int LWA_COLORKEY = 0x00000001;
inline constexpr unsigned int LWA_ALPHA = 0x00000002;

// TrackMouseEvent flags.
inline constexpr unsigned int TME_LEAVE = 0x00000002;
// Combined with TME_LEAVE, it withdraws an earlier tracking request instead of making one.
inline constexpr unsigned int TME_CANCEL = 0x80000000;

// GetCursorInfo flags.
inline constexpr unsigned int CURSOR_SHOWING = 0x00000001;

// Shortest timer interval; shorter ones are raised to it.
inline constexpr unsigned int USER_TIMER_MINIMUM = 10;

// Stock cursors (LoadCursor).
inline constexpr unsigned int IDC_ARROW = 32512;
// These are plain integers here, not the resource-name pointers that Win32 makes of the same
// numbers.
inline constexpr unsigned int IDC_IBEAM = 32513;
inline constexpr unsigned int IDC_WAIT = 32514;
inline constexpr unsigned int IDC_CROSS = 32515;
inline constexpr unsigned int IDC_UPARROW = 32516;
inline constexpr unsigned int IDC_SIZENWSE = 32642;
inline constexpr unsigned int IDC_SIZENESW = 32643;
inline constexpr unsigned int IDC_SIZEWE = 32644;
inline constexpr unsigned int IDC_SIZENS = 32645;
inline constexpr unsigned int IDC_SIZEALL = 32646;
inline constexpr unsigned int IDC_NO = 32648;
inline constexpr unsigned int IDC_HAND = 32649;
inline constexpr unsigned int IDC_APPSTARTING = 32650;

// Synthetic input (keybd_event, mouse_event).
inline constexpr unsigned int KEYEVENTF_EXTENDEDKEY = 0x0001;
// The flag marks a release; a key event without it is a press.
inline constexpr unsigned int KEYEVENTF_KEYUP = 0x0002;
inline constexpr unsigned int MOUSEEVENTF_MOVE = 0x0001;
inline constexpr unsigned int MOUSEEVENTF_LEFTDOWN = 0x0002;
// For these three buttons the up flag is the down flag shifted left by one: 0x0002 to 0x0004,
// 0x0008 to 0x0010, 0x0020 to 0x0040.
inline constexpr unsigned int MOUSEEVENTF_LEFTUP = 0x0004;
inline constexpr unsigned int MOUSEEVENTF_RIGHTDOWN = 0x0008;
inline constexpr unsigned int MOUSEEVENTF_RIGHTUP = 0x0010;
inline constexpr unsigned int MOUSEEVENTF_MIDDLEDOWN = 0x0020;
inline constexpr unsigned int MOUSEEVENTF_MIDDLEUP = 0x0040;
inline constexpr unsigned int MOUSEEVENTF_WHEEL = 0x0800;
inline constexpr unsigned int MOUSEEVENTF_ABSOLUTE = 0x8000; // dx, dy are screen pixels here

// Error codes of GetLastError.
inline constexpr unsigned int ERROR_SUCCESS = 0;
inline constexpr unsigned int ERROR_INVALID_PARAMETER = 87;
inline constexpr unsigned int ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr unsigned int ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr unsigned int ERROR_CLASS_DOES_NOT_EXIST = 1411;
// UnregisterClass fails with this while its count of the class's windows is above zero.
inline constexpr unsigned int ERROR_CLASS_HAS_WINDOWS = 1412;
// DestroyWindow reports this when it is called from a thread that does not own the window.
inline constexpr unsigned int ERROR_ACCESS_DENIED = 5;
// Set when a pixel buffer can't be allocated, and also when the back end returns no window to
// CreateWindowEx.
inline constexpr unsigned int ERROR_NOT_ENOUGH_MEMORY = 8;

// Virtual-key codes. Letters and digits are their upper-case ASCII codes.
inline constexpr unsigned int VK_LBUTTON = 0x01;
inline constexpr unsigned int VK_RBUTTON = 0x02;
// Not a mouse button, although it sits between them, so a range test from VK_LBUTTON to
// VK_XBUTTON2 has to leave it out.
inline constexpr unsigned int VK_CANCEL = 0x03;
inline constexpr unsigned int VK_MBUTTON = 0x04;
inline constexpr unsigned int VK_XBUTTON1 = 0x05;
inline constexpr unsigned int VK_XBUTTON2 = 0x06;
inline constexpr unsigned int VK_BACK = 0x08;
inline constexpr unsigned int VK_TAB = 0x09;
inline constexpr unsigned int VK_CLEAR = 0x0C;
inline constexpr unsigned int VK_RETURN = 0x0D;
// Shift, Ctrl and Alt (VK_MENU) have a common code here and sided codes from 0xA0. The sided code
// is 0xA0 + 2 * (common - 0x10), plus 1 for the right: VK_CONTROL gives 0xA2 and 0xA3.
inline constexpr unsigned int VK_SHIFT = 0x10;
inline constexpr unsigned int VK_CONTROL = 0x11;
inline constexpr unsigned int VK_MENU = 0x12;
inline constexpr unsigned int VK_PAUSE = 0x13;
inline constexpr unsigned int VK_CAPITAL = 0x14;
inline constexpr unsigned int VK_ESCAPE = 0x1B;
inline constexpr unsigned int VK_SPACE = 0x20;
inline constexpr unsigned int VK_PRIOR = 0x21;
inline constexpr unsigned int VK_NEXT = 0x22;
inline constexpr unsigned int VK_END = 0x23;
inline constexpr unsigned int VK_HOME = 0x24;
inline constexpr unsigned int VK_LEFT = 0x25;
inline constexpr unsigned int VK_UP = 0x26;
inline constexpr unsigned int VK_RIGHT = 0x27;
inline constexpr unsigned int VK_DOWN = 0x28;
inline constexpr unsigned int VK_SNAPSHOT = 0x2C;
inline constexpr unsigned int VK_INSERT = 0x2D;
inline constexpr unsigned int VK_DELETE = 0x2E;
inline constexpr unsigned int VK_LWIN = 0x5B;
inline constexpr unsigned int VK_RWIN = 0x5C;
inline constexpr unsigned int VK_APPS = 0x5D;
inline constexpr unsigned int VK_NUMPAD0 = 0x60;
// The keypad digits are consecutive, so digit n is VK_NUMPAD0 + n; 5 is 0x65.
inline constexpr unsigned int VK_NUMPAD9 = 0x69;
inline constexpr unsigned int VK_MULTIPLY = 0x6A;
inline constexpr unsigned int VK_ADD = 0x6B;
inline constexpr unsigned int VK_SEPARATOR = 0x6C;
inline constexpr unsigned int VK_SUBTRACT = 0x6D;
inline constexpr unsigned int VK_DECIMAL = 0x6E;
inline constexpr unsigned int VK_DIVIDE = 0x6F;
inline constexpr unsigned int VK_F1 = 0x70;
// Function key n is VK_F1 + n - 1: F10 is 0x70 + 9 = 0x79 and F24 is 0x70 + 23 = 0x87.
inline constexpr unsigned int VK_F4 = 0x73;
inline constexpr unsigned int VK_F10 = 0x79;
inline constexpr unsigned int VK_F12 = 0x7B;
inline constexpr unsigned int VK_F24 = 0x87;
inline constexpr unsigned int VK_NUMLOCK = 0x90;
inline constexpr unsigned int VK_SCROLL = 0x91;
inline constexpr unsigned int VK_LSHIFT = 0xA0;
inline constexpr unsigned int VK_RSHIFT = 0xA1;
inline constexpr unsigned int VK_LCONTROL = 0xA2;
inline constexpr unsigned int VK_RCONTROL = 0xA3;
inline constexpr unsigned int VK_LMENU = 0xA4;
inline constexpr unsigned int VK_RMENU = 0xA5;
// The characters beside the VK_OEM_ codes are those of a US keyboard; other layouts can put
// different ones on the same code.
inline constexpr unsigned int VK_OEM_1 = 0xBA;      // ;:
inline constexpr unsigned int VK_OEM_PLUS = 0xBB;   // =+
inline constexpr unsigned int VK_OEM_COMMA = 0xBC;  // ,<
inline constexpr unsigned int VK_OEM_MINUS = 0xBD;  // -_
inline constexpr unsigned int VK_OEM_PERIOD = 0xBE; // .>
inline constexpr unsigned int VK_OEM_2 = 0xBF;      // /?
inline constexpr unsigned int VK_OEM_3 = 0xC0;      // `~
inline constexpr unsigned int VK_OEM_4 = 0xDB;      // [{
inline constexpr unsigned int VK_OEM_5 = 0xDC;      // \|
inline constexpr unsigned int VK_OEM_6 = 0xDD;      // ]}
inline constexpr unsigned int VK_OEM_7 = 0xDE;      // '"
inline constexpr unsigned int VK_OEM_102 = 0xE2;    // <> of the extra key

} // namespace quillomard::platform
