/*
 * Holds the table of known pixel formats and the routines that turn stored texels into 0xAARRGGBB
 * words. FindPixelFormat hands out pointers into the table, and callers reach a routine through
 * the entry's expand pointer. Each routine converts one run of tightly packed texels, so callers
 * with padded rows must call it row by row.
 */
#include "platform/d3d8/pixelformats.h"

#include <cstring>

namespace quillomard::platform::d3d8
{

namespace
{

// The top bits are repeated at the bottom so that the full range is reached: 31 becomes 248 | 7 =
// 255, and 16 becomes 128 | 4 = 132. A plain shift would stop at 248.
std::uint32_t Widen5(std::uint32_t v)
{
    return (v << 3) | (v >> 2);
}

void ExpandA8R8G8B8(const std::uint8_t* source, std::uint32_t* destination, std::size_t count)
{
    std::memcpy(destination, source, count * 4);
}

void ExpandX8R8G8B8(const std::uint8_t* source, std::uint32_t* destination, std::size_t count)
{
    std::memcpy(destination, source, count * 4);
    // The X byte carries no meaning, so alpha is forced to opaque whatever was stored there.
    for (std::size_t i = 0; i < count; ++i)
        destination[i] |= 0xFF000000u;
}

void ExpandR8G8B8(const std::uint8_t* source, std::uint32_t* destination, std::size_t count)
{
    // Bytes lie in memory as blue, green, red, so source[2] is the red one.
    for (std::size_t i = 0; i < count; ++i, source += 3)
        destination[i] = 0xFF000000u | static_cast<std::uint32_t>(source[2]) << 16 |
                         static_cast<std::uint32_t>(source[1]) << 8 | source[0];
}

void ExpandA1R5G5B5(const std::uint8_t* source, std::uint32_t* destination, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        std::uint16_t p;
        // Copying the two bytes avoids reading a 16-bit value through a pointer that may not be
        // aligned for it.
        std::memcpy(&p, source + 2 * i, 2);
        destination[i] = ((p & 0x8000) ? 0xFF000000u : 0u) | (Widen5((p >> 10) & 31) << 16) |
                         (Widen5((p >> 5) & 31) << 8) | Widen5(p & 31);
    }
}

void ExpandA4R4G4B4(const std::uint8_t* source, std::uint32_t* destination, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        std::uint16_t p;
        std::memcpy(&p, source + 2 * i, 2);
        // Multiplying by 0x11 repeats the four bits: 0xA becomes 0xAA and 15 becomes 255.
        destination[i] = ((p >> 12) * 0x11u) << 24 | (((p >> 8) & 15) * 0x11u) << 16 |
                         (((p >> 4) & 15) * 0x11u) << 8 | (p & 15) * 0x11u;
    }
}

void ExpandA8(const std::uint8_t* source, std::uint32_t* destination, std::size_t count)
{
    // Alpha-only texels get black as their colour.
    for (std::size_t i = 0; i < count; ++i)
        destination[i] = static_cast<std::uint32_t>(source[i]) << 24;
}

void ExpandL8(const std::uint8_t* source, std::uint32_t* destination, std::size_t count)
{
    // One luminance byte fills red, green and blue: 0x80 becomes 0xFF808080.
    for (std::size_t i = 0; i < count; ++i)
        destination[i] = 0xFF000000u | source[i] * 0x010101u;
}

void ExpandA8L8(const std::uint8_t* source, std::uint32_t* destination, std::size_t count)
{
    // The low byte is luminance and the high byte alpha.
    for (std::size_t i = 0; i < count; ++i)
        destination[i] =
            static_cast<std::uint32_t>(source[2 * i + 1]) << 24 | source[2 * i] * 0x010101u;
}

// Flags left out of an entry are false. Depth formats have a null expand and must not reach the
// code that expands texels.
constexpr PixelFormat kFormats[] = {
    {D3DFMT_A8R8G8B8, 4, &ExpandA8R8G8B8, true},
    {D3DFMT_X8R8G8B8, 4, &ExpandX8R8G8B8, true},
    {D3DFMT_R8G8B8, 3, &ExpandR8G8B8, true},
    {D3DFMT_A1R5G5B5, 2, &ExpandA1R5G5B5, true},
    {D3DFMT_A4R4G4B4, 2, &ExpandA4R4G4B4, true},
    {D3DFMT_A8, 1, &ExpandA8, true},
    {D3DFMT_L8, 1, &ExpandL8, true},
    {D3DFMT_A8L8, 2, &ExpandA8L8, true},
    {D3DFMT_D16, 2, nullptr, false, true},
    {D3DFMT_D24X8, 4, nullptr, false, true},
    {D3DFMT_D24S8, 4, nullptr, false, true, true},
    {D3DFMT_D32, 4, nullptr, false, true},
};

} // namespace

const PixelFormat* FindPixelFormat(D3DFORMAT format)
{
    for (const PixelFormat& entry : kFormats)
        if (entry.format == format)
            return &entry;
    // Entries are static, so surfaces and textures can keep the returned pointer for as long as
    // they live.
    return nullptr;
}

} // namespace quillomard::platform::d3d8
