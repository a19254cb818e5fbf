/*
 * Checks a view's geometry and gives bounds-checked access to single pixels, converting between
 * colours and the stored words.
 */
#include "platform/paint/pixelbuffer.h"

namespace quillomard::platform::paint
{

bool PixelBuffer::IsValid() const
{
    // The product is taken in size_t; the greatest width, 32767, needs a stride of at least 131068
    // bytes.
    if (width > kMaxPixelBufferSide || height > kMaxPixelBufferSide || stride % 4 != 0 ||
        stride < std::size_t{4} * width)
        return false;
    return pixels != nullptr || width == 0 || height == 0;
}

Color PixelBuffer::GetPixel(int x, int y) const
{
    if (!Contains(x, y))
        return Color::Argb(0, 0, 0, 0);
    Color color = Color::FromArgb(Row(static_cast<unsigned int>(y))[x]);
    if (opaque)
        color.a = 255;
    return color;
}

void PixelBuffer::SetPixel(int x, int y, Color color) const
{
    if (Contains(x, y))
        Row(static_cast<unsigned int>(y))[x] = color.ToArgb();
}

} // namespace quillomard::platform::paint
