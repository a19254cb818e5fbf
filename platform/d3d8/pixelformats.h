// The formats the software device stores: their sizes, and how texels of
// each become the 0xAARRGGBB words the rasteriser samples.
#pragma once

#include "platform/d3dformats.h"

#include <cstddef>
#include <cstdint>

namespace quillomard::platform::d3d8
{

struct PixelFormat
{
    D3DFORMAT format = D3DFMT_UNKNOWN;
    unsigned int bytes = 0; // per pixel
    // Converts count texels to 0xAARRGGBB; null for formats never sampled.
    void (*expand)(const std::uint8_t* source, std::uint32_t* destination,
                   std::size_t count) = nullptr;
    bool texture = false; // may be a texture or image surface
    bool depth = false;   // a depth-stencil format
    bool stencil = false; // with stencil bits
};

// Null for a format the device does not know.
const PixelFormat* FindPixelFormat(D3DFORMAT format);

// Rows start at multiples of 4 bytes.
inline unsigned int PitchOf(const PixelFormat& format, unsigned int width)
{
    return (format.bytes * width + 3u) & ~3u;
}

} // namespace quillomard::platform::d3d8
