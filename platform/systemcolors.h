// The system colours the framework asks for, as colour references 0x00BBGGRR.
// No window system here publishes them, so they are the platform's fixed
// choices: the desktop is black.
#pragma once

#include <cstdint>

namespace quillomard::platform
{

using COLORREF = std::uint32_t;

inline constexpr int COLOR_DESKTOP = 1;

// An index without a colour gives 0 (black).
COLORREF GetSysColor(int index);

inline constexpr std::uint8_t GetRValue(COLORREF color)
{
    return static_cast<std::uint8_t>(color);
}
inline constexpr std::uint8_t GetGValue(COLORREF color)
{
    return static_cast<std::uint8_t>(color >> 8);
}
inline constexpr std::uint8_t GetBValue(COLORREF color)
{
    return static_cast<std::uint8_t>(color >> 16);
}

} // namespace quillomard::platform
