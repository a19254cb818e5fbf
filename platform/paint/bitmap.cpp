/*
 * Keeps a bitmap's pixels premultiplied in one row-major array and converts at the border: callers
 * read and write unpremultiplied ARGB. LockBits checks the caller's buffer and, for reading, fills
 * it; UnlockBits copies it back if the lock was for writing. Between the two calls the pixels live
 * in both places, and m_lock and m_lockMode remember which buffer to copy from and whether to.
 */
#include "platform/paint/bitmap.h"

#include "platform/paint/premultiply.h"

#include <cstddef>

namespace quillomard::platform::paint
{
namespace
{

// The stride is in bytes and may be negative, hence the signed arithmetic: with a stride of -16,
// row 2 starts 32 bytes before scan0.
std::uint32_t* BlockRow(const BitmapData& data, unsigned int y)
{
    return reinterpret_cast<std::uint32_t*>(static_cast<std::byte*>(data.scan0) +
                                            static_cast<std::ptrdiff_t>(y) * data.stride);
}

} // namespace

bool Bitmap::Resize(unsigned int width, unsigned int height)
{
    // Cleared before anything can fail, so a refused or failed resize leaves an empty bitmap
    // without a lock, not the old picture.
    m_lock = BitmapData();
    m_lockMode = 0;
    m_width = 0;
    m_height = 0;
    m_pixels.clear();
    if (width > kMaxPixelBufferSide || height > kMaxPixelBufferSide)
        return false;
    try
    {
        // Widened to size_t before multiplying, so the product isn't computed in unsigned int. The
        // zero fill makes each pixel transparent black.
        m_pixels.assign(std::size_t{width} * height, 0u);
    }
    catch (...)
    {
        // The new-handler may throw its own exception rather than bad_alloc.
        m_pixels.clear();
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

Color Bitmap::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || static_cast<unsigned int>(x) >= m_width ||
        static_cast<unsigned int>(y) >= m_height)
        return Color::Argb(0, 0, 0, 0);
    // Row-major index: in a bitmap 10 wide, the pixel at x = 3, y = 2 is element 23.
    return Color::FromArgb(Unpremultiply(m_pixels[std::size_t{m_width} * y + x]));
}

void Bitmap::SetPixel(int x, int y, Color color)
{
    if (x < 0 || y < 0 || static_cast<unsigned int>(x) >= m_width ||
        static_cast<unsigned int>(y) >= m_height)
        return;
    m_pixels[std::size_t{m_width} * y + x] = Premultiply(color.ToArgb());
}

bool Bitmap::CopyTo(const PixelBuffer& target) const
{
    // There is no scaling or clipping: the target must have exactly this bitmap's size.
    if (!target.IsValid() || target.width != m_width || target.height != m_height)
        return false;
    for (unsigned int y = 0; y < m_height; ++y)
    {
        const std::uint32_t* source = m_pixels.data() + std::size_t{m_width} * y;
        std::uint32_t* row = target.Row(y);
        for (unsigned int x = 0; x < m_width; ++x)
            row[x] = Unpremultiply(source[x]);
    }
    return true;
}

bool Bitmap::LockBits(unsigned int lockMode, const BitmapData& data)
{
    // A width of 10 needs 40 bytes a row, so strides of 40 and -40 pass and 36 fails. The negation
    // is done in 64 bits because the most negative int has no positive counterpart.
    const unsigned int rowBytes = 4 * data.width;
    const bool modeOk = (lockMode & ImageLockModeUserInputBuf) != 0 &&
                        (lockMode & (ImageLockModeRead | ImageLockModeWrite)) != 0;
    const bool strideOk = data.stride >= 0 ? static_cast<unsigned int>(data.stride) >= rowBytes
                                           : -static_cast<std::int64_t>(data.stride) >= rowBytes;
    // All conditions are tested before any pixel is copied, so a refused lock changes neither the
    // buffer nor the bitmap. Only a lock of the whole bitmap is accepted.
    if (!modeOk || IsEmpty() || IsLocked() || data.scan0 == nullptr || data.width != m_width ||
        data.height != m_height || data.pixelFormat != PixelFormat32bppARGB || !strideOk)
        return false;
    // A write-only lock leaves the buffer as the caller had it; the caller must fill all of it,
    // since unlocking copies back every pixel.
    if ((lockMode & ImageLockModeRead) != 0)
    {
        for (unsigned int y = 0; y < m_height; ++y)
        {
            const std::uint32_t* source = m_pixels.data() + std::size_t{m_width} * y;
            std::uint32_t* row = BlockRow(data, y);
            for (unsigned int x = 0; x < m_width; ++x)
                row[x] = Unpremultiply(source[x]);
        }
    }
    // UnlockBits reads through this description, so the caller's memory must stay valid until
    // then.
    m_lock = data;
    m_lockMode = lockMode;
    return true;
}

bool Bitmap::UnlockBits(const BitmapData& data)
{
    // The buffer's address alone identifies the lock; size and stride come from m_lock, not from
    // the argument.
    if (!IsLocked() || data.scan0 != m_lock.scan0)
        return false;
    // After a read-only lock, changes made in the buffer are dropped.
    if ((m_lockMode & ImageLockModeWrite) != 0)
    {
        for (unsigned int y = 0; y < m_height; ++y)
        {
            const std::uint32_t* row = BlockRow(m_lock, y);
            std::uint32_t* target = m_pixels.data() + std::size_t{m_width} * y;
            for (unsigned int x = 0; x < m_width; ++x)
                target[x] = Premultiply(row[x]);
        }
    }
    m_lock = BitmapData();
    m_lockMode = 0;
    return true;
}

} // namespace quillomard::platform::paint
