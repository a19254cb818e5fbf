// Window-message numbers, message parameters, the handles that messages carry
// and the message record of the per-thread message queues.
#pragma once

#include <cstdint>

namespace quillomard::platform
{

// Message parameters and results are pointer-sized.
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Window, cursor, icon and device-context handles are opaque 32-bit numbers;
// 0 is the null handle. A handle is never given to a second object while the
// process lives.
using HWND = std::uint32_t;
using HCURSOR = std::uint32_t;
using HICON = std::uint32_t;
using HDC = std::uint32_t;

// A point of the screen or of a client area, in pixels.
struct POINT
{
    std::int32_t x = 0;
    std::int32_t y = 0;
};

inline constexpr unsigned int WM_NULL = 0x0000;
inline constexpr unsigned int WM_QUIT = 0x0012;
inline constexpr unsigned int WM_TIMER = 0x0113;
inline constexpr unsigned int WM_USER = 0x0400;
inline constexpr unsigned int WM_APP = 0x8000;

// Whether a peek takes the message out of the queue.
inline constexpr unsigned int PM_NOREMOVE = 0x0000;
inline constexpr unsigned int PM_REMOVE = 0x0001;

struct MSG
{
    unsigned int message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::uint32_t time = 0; // milliseconds of the monotonic clock when posted
    HWND hwnd = 0;          // the window the message is for; 0 for thread messages
    POINT pt;               // the cursor's screen position when the message was posted
};

} // namespace quillomard::platform
