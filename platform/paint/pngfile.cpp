/*
 * Converts between 32-bit pixels and PNG files through libpng's simplified png_image interface.
 * Both WritePng overloads copy pixels through GetPixel and ToRgba into a packed RGBA array, which
 * WriteRgba hands to the library. ReadPng goes the other way: header, size check, pixel data, then
 * a new bitmap.
 */
#include "platform/paint/pngfile.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace quillomard::platform::paint
{

namespace
{

// Row bytes in the order red, green, blue, alpha, whatever the host's byte order.
void ToRgba(Color color, std::uint8_t* out)
{
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
    out[3] = color.a;
}

bool WriteRgba(const std::vector<std::uint8_t>& rgba, unsigned int width, unsigned int height,
               const std::string& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    // Row stride 0 means rows packed without gaps, which is how both callers fill rgba.
    const int written = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr);
    png_image_free(&image);
    return written != 0;
}

} // namespace

bool WritePng(const PixelBuffer& buffer, const std::string& path)
{
    // PNG has no images of zero width or height, so an empty buffer is refused before anything is
    // written.
    if (!buffer.IsValid() || buffer.width == 0 || buffer.height == 0)
        return false;
    std::vector<std::uint8_t> rgba(std::size_t{4} * buffer.width * buffer.height);
    std::uint8_t* out = rgba.data();
    for (unsigned int y = 0; y < buffer.height; ++y)
        for (unsigned int x = 0; x < buffer.width; ++x, out += 4)
            ToRgba(buffer.GetPixel(static_cast<int>(x), static_cast<int>(y)), out);
    return WriteRgba(rgba, buffer.width, buffer.height, path);
}

bool WritePng(const Bitmap& bitmap, const std::string& path)
{
    if (bitmap.IsEmpty())
        return false;
    std::vector<std::uint8_t> rgba(std::size_t{4} * bitmap.GetWidth() * bitmap.GetHeight());
    std::uint8_t* out = rgba.data();
    for (unsigned int y = 0; y < bitmap.GetHeight(); ++y)
        for (unsigned int x = 0; x < bitmap.GetWidth(); ++x, out += 4)
            ToRgba(bitmap.GetPixel(static_cast<int>(x), static_cast<int>(y)), out);
    return WriteRgba(rgba, bitmap.GetWidth(), bitmap.GetHeight(), path);
}

bool ReadPng(const std::string& path, Bitmap& bitmap)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Set after the header is read, which fills in the file's own format; libpng then converts to
    // 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    // At 32767 a side, PNG_IMAGE_SIZE gives 4294705156, just under 2^32, so its 32-bit product
    // cannot wrap.
    if (image.width > kMaxPixelBufferSide || image.height > kMaxPixelBufferSide)
    {
        png_image_free(&image);
        return false;
    }
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
    {
        png_image_free(&image);
        return false;
    }
    Bitmap loaded;
    // png_image_finish_read has already released libpng's state, so this return needs no
    // png_image_free; the caller's bitmap is untouched until the move.
    if (!loaded.Resize(image.width, image.height))
        return false;
    const std::uint8_t* in = rgba.data();
    for (unsigned int y = 0; y < image.height; ++y)
        for (unsigned int x = 0; x < image.width; ++x, in += 4)
            loaded.SetPixel(static_cast<int>(x), static_cast<int>(y),
                            Color::Argb(in[3], in[0], in[1], in[2]));
    bitmap = std::move(loaded);
    return true;
}

} // namespace quillomard::platform::paint
