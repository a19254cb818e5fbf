// PNG: reading and writing through libpng's row interface. Reading asks the
// library for straight 8-bit BGRA whatever the file holds: palettes, grey
// and transparency chunks expanded, 16-bit channels scaled to 8 bits with
// rounding (v x 255 / 65535, to the nearest), the values taken as the file
// has them (no gamma or colour-profile conversion). Writing can strip the
// unused fourth byte of 32bppRGB pixels.
#include "platform/paint/picturecodec.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace quillomard::platform::paint
{
namespace
{

// libpng's errors jump back to the call that set the jump buffer, quietly;
// warnings (odd chunks, profiles) do not concern a reader of the pixels.
void JumpOnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Plain C data only between setjmp and longjmp: libpng's errors jump here.
bool ReadHeader(png_structp png, png_infop info, std::FILE* file)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_read_info(png, info);
    return true;
}

// Sets up the transformations to 8-bit BGRA and reads the rows.
bool ReadRows(png_structp png, png_infop info, png_bytep* rows, unsigned int width)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparency)
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4)
        return false;
    png_read_image(png, rows);
    return true;
}

class PngDecoder : public PictureDecoder
{
public:
    ~PngDecoder() override
    {
        if (m_png != nullptr)
            png_destroy_read_struct(&m_png, &m_info, nullptr);
        if (m_file != nullptr)
            std::fclose(m_file);
    }

    bool Open(RegularFile file) override
    {
        m_file = file.ReleaseStdio();
        m_png =
            png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &JumpOnError, &IgnoreWarning);
        if (m_png != nullptr)
            m_info = png_create_info_struct(m_png);
        if (m_file == nullptr || m_info == nullptr || !ReadHeader(m_png, m_info, m_file))
            return false;
        width = png_get_image_width(m_png, m_info);
        height = png_get_image_height(m_png, m_info);
        const int colorType = png_get_color_type(m_png, m_info);
        const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 ||
                           png_get_valid(m_png, m_info, PNG_INFO_tRNS) != 0;
        flags = (alpha ? ImageFlagsHasAlpha : 0) |
                ((colorType & PNG_COLOR_MASK_COLOR) == 0 ? ImageFlagsColorSpaceGRAY : 0);
        return true;
    }

    // Every row is a filter byte and at least one bit per pixel, all of it
    // deflated (interlacing only adds rows).
    bool FitsFile(std::uint64_t fileBytes) const override
    {
        return RawBytes(height, 8 + std::uint64_t{width}) <= kDeflateBytesPerByte * fileBytes;
    }

    bool ReadPixels(const BitmapData& block) override
    {
        std::vector<png_bytep> rows(height);
        for (unsigned int y = 0; y < height; ++y)
            rows[y] = BlockRow(block, y);
        if (!ReadRows(m_png, m_info, rows.data(), width))
            return false;
        if (block.pixelFormat == PixelFormat32bppRGB && (flags & ImageFlagsHasAlpha) != 0)
            SetOpaque(block);
        return true;
    }

private:
    std::FILE* m_file = nullptr;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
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
    std::FILE* const file = OpenPictureForWriting(path);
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
