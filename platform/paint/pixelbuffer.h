// A view of 32-bit pixels that the painting layer paints into: any window
// back end's buffer, a bitmap's, or a test's. Each pixel is one word
// 0xAARRGGBB in native byte order; rows follow each other every stride bytes.
// Alpha is straight (colour not multiplied by it), or ignored for opaque
// buffers such as a window's: reads then give 255, and painting leaves the
// alpha byte undefined. The view owns nothing.
#pragma once

#include "platform/paint/color.h"

#include <cstddef>
#include <cstdint>

namespace quillomard::platform::paint
{

struct PixelBuffer
{
    std::uint32_t* pixels = nullptr;
    unsigned int width = 0;
    unsigned int height = 0;
    std::size_t stride = 0; // bytes; a multiple of 4, at least 4 * width
    bool opaque = false;

    // Sides up to 32767 pixels, a sound stride and pixels when not empty.
    bool IsValid() const;
    bool Contains(int x, int y) const
    {
        return x >= 0 && y >= 0 && static_cast<unsigned int>(x) < width &&
               static_cast<unsigned int>(y) < height;
    }
    std::uint32_t* Row(unsigned int y) const
    {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::byte*>(pixels) + y * stride);
    }
    // Outside the buffer: transparent black, and nothing written.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color) const;
};

// The largest side a buffer may have.
inline constexpr unsigned int kMaxPixelBufferSide = 32767;

} // namespace quillomard::platform::paint
