// Conversions between straight and premultiplied 0xAARRGGBB words, for the
// painting layer's own code. Alpha 255 and alpha 0 round-trip exactly
// (alpha 0 becomes transparent black); other alphas to within rounding.
#pragma once

#include <cstdint>

namespace quillomard::platform::paint
{

inline std::uint32_t Premultiply(std::uint32_t argb)
{
    const std::uint32_t a = argb >> 24;
    if (a == 255)
        return argb;
    if (a == 0)
        return 0;
    auto scale = [a](std::uint32_t c)
    {
        const std::uint32_t t = c * a + 128;
        return (t + (t >> 8)) >> 8;
    };
    return (a << 24) | (scale((argb >> 16) & 0xFF) << 16) | (scale((argb >> 8) & 0xFF) << 8) |
           scale(argb & 0xFF);
}

inline std::uint32_t Unpremultiply(std::uint32_t argb)
{
    const std::uint32_t a = argb >> 24;
    if (a == 255)
        return argb;
    if (a == 0)
        return 0;
    auto scale = [a](std::uint32_t c)
    {
        const std::uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255u : v;
    };
    return (a << 24) | (scale((argb >> 16) & 0xFF) << 16) | (scale((argb >> 8) & 0xFF) << 8) |
           scale(argb & 0xFF);
}

} // namespace quillomard::platform::paint
