// A picture that owns its pixels: what a painter keeps as a back buffer and
// draws from. New bitmaps are transparent black. A side beyond
// kMaxPixelBufferSide, or a size that memory cannot hold, leaves the bitmap
// empty (0 x 0), and painting into it or from it does nothing.
//
// Inside, the pixels are kept premultiplied, as the painter works on them, so
// painting into a bitmap and drawing from it convert nothing; the pixel
// accessors and locks convert to and from straight alpha. A round trip
// through a bitmap is exact for alpha 0 and 255; at other alphas the colour
// keeps the precision its premultiplied value has.
#pragma once

#include "platform/paint/pixelbuffer.h"

#include <cstdint>
#include <vector>

namespace quillomard::platform::paint
{

// 32-bit words 0xAARRGGBB with straight alpha: the one pixel format in which
// bitmaps lend out their pixels.
inline constexpr int PixelFormat32bppARGB = 0x0026200A;

// How a lock lends the pixels (flags, combined with |).
enum eImageLockMode : unsigned int
{
    ImageLockModeRead = 1,         // the block receives the pixels at the lock
    ImageLockModeWrite = 2,        // the bitmap takes the block's pixels at the unlock
    ImageLockModeUserInputBuf = 4, // the block is the caller's (always required here)
};

// A block of pixels that a lock lends out: width x height pixels of the pixel
// format, row y at scan0 + y x stride bytes (a negative stride runs upwards).
struct BitmapData
{
    unsigned int width = 0;
    unsigned int height = 0;
    int stride = 0;
    int pixelFormat = 0;
    void* scan0 = nullptr;
    std::uintptr_t reserved = 0;
};

class Bitmap
{
public:
    Bitmap() = default;
    Bitmap(unsigned int width, unsigned int height) { Resize(width, height); }

    // New content, transparent black; false (and empty) when the size is
    // refused. A lock is dropped without writing.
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

    // Lends the whole bitmap to the caller's block that data describes, in
    // read and/or write mode; ImageLockModeUserInputBuf must be set, since
    // the layer lends no memory of its own. One lock at a time. False, with
    // nothing done, when the bitmap is empty or locked, the block's size is
    // not the bitmap's, its format is not PixelFormat32bppARGB, or its rows
    // do not fit their stride.
    bool LockBits(unsigned int lockMode, const BitmapData& data);
    // Ends the lock of that block (same scan0); false when there is none.
    bool UnlockBits(const BitmapData& data);
    bool IsLocked() const { return m_lock.scan0 != nullptr; }

    // The premultiplied words, rows of 4 * width bytes: for the painting
    // layer's own code.
    std::uint32_t* PremultipliedData() { return m_pixels.data(); }
    const std::uint32_t* PremultipliedData() const { return m_pixels.data(); }

private:
    unsigned int m_width = 0;
    unsigned int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
    BitmapData m_lock;
    unsigned int m_lockMode = 0;
};

} // namespace quillomard::platform::paint
