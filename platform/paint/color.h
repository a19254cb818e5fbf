// A colour with straight (not premultiplied) alpha, as the painting layer's
// interface takes and gives it. As one word it is 0xAARRGGBB.
#pragma once

#include <cstdint>

namespace quillomard::platform::paint
{

struct Color
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    static constexpr Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        return Color{r, g, b, 255};
    }
    static constexpr Color Argb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        return Color{r, g, b, a};
    }
    static constexpr Color FromArgb(std::uint32_t argb)
    {
        return Color{static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                     static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
    }
    constexpr std::uint32_t ToArgb() const
    {
        return (std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) |
               std::uint32_t{b};
    }

    bool operator==(const Color&) const = default;
};

} // namespace quillomard::platform::paint
