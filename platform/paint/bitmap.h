// A picture that owns its pixels: what a painter keeps as a back buffer and
// draws from. New bitmaps are transparent black. A side beyond
// kMaxPixelBufferSide, or a size that memory cannot hold, leaves the bitmap
// empty (0 x 0), and painting into it or from it does nothing.
//
// Inside, the pixels are kept premultiplied, as the painter works on them, so
// painting into a bitmap and drawing from it convert nothing; the pixel
// accessors convert to and from straight alpha.
#pragma once

#include "platform/paint/pixelbuffer.h"

#include <cstdint>
#include <vector>

namespace quillomard::platform::paint
{

class Bitmap
{
public:
    Bitmap() = default;
    Bitmap(unsigned int width, unsigned int height) { Resize(width, height); }

    // New content, transparent black; false (and empty) when the size is refused.
    bool Resize(unsigned int width, unsigned int height);

    unsigned int GetWidth() const { return m_width; }
    unsigned int GetHeight() const { return m_height; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }

    // Outside the bitmap: transparent black, and nothing written.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);

    // Copies the pixels into a buffer of the same size; false when the sizes
    // differ or the buffer is not valid.
    bool CopyTo(const PixelBuffer& target) const;

    // The premultiplied words, rows of 4 * width bytes: for the painting
    // layer's own code.
    std::uint32_t* PremultipliedData() { return m_pixels.data(); }
    const std::uint32_t* PremultipliedData() const { return m_pixels.data(); }

private:
    unsigned int m_width = 0;
    unsigned int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

} // namespace quillomard::platform::paint
