// Window-message numbers, message parameters and the message record of the
// per-thread message queues.
#pragma once

#include <cstdint>

namespace quillomard::platform
{

// Message parameters are pointer-sized.
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;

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
};

} // namespace quillomard::platform
