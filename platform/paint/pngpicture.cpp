// PNG: reading through libpng's simplified interface, which gives straight
// 8-bit BGRA whatever the file holds; writing through the row interface,
// which can strip the unused fourth byte of 32bppRGB pixels.
#include "platform/paint/picturecodec.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quillomard::platform::paint
{
namespace
{

class PngDecoder : public PictureDecoder
{
public:
    ~PngDecoder() override { png_image_free(&m_image); }

    bool Open(const std::string& path, std::uint64_t fileBytes) override
    {
        std::memset(&m_image, 0, sizeof m_image);
        m_image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&m_image, path.c_str()))
            return false;
        width = m_image.width;
        height = m_image.height;
        flags = ((m_image.format & PNG_FORMAT_FLAG_ALPHA) != 0 ? ImageFlagsHasAlpha : 0) |
                ((m_image.format & PNG_FORMAT_FLAG_COLOR) == 0 ? ImageFlagsColorSpaceGRAY : 0);
        // Every row is a filter byte and at least one bit per pixel, all of
        // it deflated (interlacing only adds rows).
        return RawBytes(height, 8 + std::uint64_t{width}) <= kDeflateBytesPerByte * fileBytes;
    }

    bool ReadPixels(const BitmapData& block) override
    {
        m_image.format = PNG_FORMAT_BGRA;
        // The simplified interface wants the lowest address and a stride in
        // components, negative for bottom-up rows.
        unsigned char* const lowest =
            block.stride < 0 ? BlockRow(block, block.height - 1) : BlockRow(block, 0);
        if (!png_image_finish_read(&m_image, nullptr, lowest, block.stride, nullptr))
            return false;
        if (block.pixelFormat == PixelFormat32bppRGB && (flags & ImageFlagsHasAlpha) != 0)
            SetOpaque(block);
        return true;
    }

private:
    png_image m_image{};
};

bool Recognises(const unsigned char* start, std::size_t size)
{
    return size >= 8 && png_sig_cmp(start, 0, 8) == 0;
}

std::unique_ptr<PictureDecoder> MakeDecoder()
{
    return std::make_unique<PngDecoder>();
}

void ListParameters(std::vector<EncoderParameterInfo>&) {}

// Plain C data only between setjmp and longjmp: libpng's errors jump here.
bool WriteRows(std::FILE* file, const BitmapData& pixels, png_bytep* rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const bool alpha = pixels.pixelFormat == PixelFormat32bppARGB;
    png_init_io(png, file);
    png_set_IHDR(png, info, pixels.width, pixels.height, 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    if (!alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool Encode(const BitmapData& pixels, const std::string& path, const std::vector<EncoderParameter>&)
{
    std::vector<png_bytep> rows(pixels.height);
    for (unsigned int y = 0; y < pixels.height; ++y)
        rows[y] = BlockRow(pixels, y);
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = WriteRows(file, pixels, rows.data());
    return std::fclose(file) == 0 && written;
}

} // namespace

const PictureFormat& PngFormat()
{
    static const PictureFormat format{
        {3, "image/png", "PNG"}, Recognises, MakeDecoder, ListParameters, Encode};
    return format;
}

} // namespace quillomard::platform::paint
