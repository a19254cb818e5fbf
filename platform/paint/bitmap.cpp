#include "platform/paint/bitmap.h"

#include "platform/paint/premultiply.h"

namespace quillomard::platform::paint
{

bool Bitmap::Resize(unsigned int width, unsigned int height)
{
    m_width = 0;
    m_height = 0;
    m_pixels.clear();
    if (width > kMaxPixelBufferSide || height > kMaxPixelBufferSide)
        return false;
    try
    {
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

} // namespace quillomard::platform::paint
