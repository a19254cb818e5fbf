// JPEG through libjpeg-turbo, whose extended colour spaces read and write
// BGRA rows directly. JPEG has no alpha: writing drops the fourth byte,
// reading sets it to 255.
#include "platform/paint/picturecodec.h"

#include <cstdio>
// The library's headers need the standard declarations first.
#include <jpeglib.h>
// The codes of the library's warnings.
#include <jerror.h>

#include <csetjmp>
#include <cstdint>

namespace quillomard::platform::paint
{
namespace
{

constexpr std::uint32_t kQualityLowest = 0;
constexpr std::uint32_t kQualityHighest = 100;

// The most blocks one bit of arithmetic-coded data stands for: the coder
// codes at most 2^15 decisions in a bit, at its most skewed probability.
constexpr std::uint64_t kBlocksPerBitAtBest = std::uint64_t{1} << 15;

// libjpeg reports errors through error_exit, which must not return: it jumps
// back to the setjmp of the call in progress. Its warnings go to
// emit_message; those that make the picture a failed read jump back as well,
// at once, rather than let the library decode the rest of the picture from
// nothing.
struct ErrorJump
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

void Silent(j_common_ptr, int) {}

// The file ended, or its scan did, before the picture did (the library would
// go on with grey blocks); or a component's AC coefficients came before its
// DC values, which the standard never allows and which no size of file bounds.
void JumpOnFailedRead(j_common_ptr info, int level)
{
    const int code = info->err->msg_code;
    if (level < 0 &&
        (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_BOGUS_PROGRESSION))
        JumpOnError(info);
}

// Whether a file of fileBytes can hold the first scan the header announces:
// every block of its components takes at least two bits in a sequential
// Huffman-coded scan (a DC difference and an end of block), one in the first
// scan of a progressive file (its DC values: a difference code, or a
// refinement bit), and 1 / kBlocksPerBitAtBest when arithmetic-coded.
bool HoldsFirstScan(const jpeg_decompress_struct& info, std::uint64_t fileBytes)
{
    std::uint64_t blocks = 0;
    for (int i = 0; i < info.comps_in_scan; ++i)
        blocks += std::uint64_t{info.cur_comp_info[i]->width_in_blocks} *
                  info.cur_comp_info[i]->height_in_blocks;
    const std::uint64_t bits = fileBytes * 8;
    if (info.arith_code)
        return blocks / kBlocksPerBitAtBest <= bits;
    return blocks * (info.progressive_mode ? 1 : 2) <= bits;
}

class JpegDecoder : public PictureDecoder
{
public:
    ~JpegDecoder() override { Close(); }

    bool Open(RegularFile file) override
    {
        m_file = file.ReleaseStdio();
        if (m_file == nullptr)
            return false;
        m_info.err = jpeg_std_error(&m_error.manager);
        m_error.manager.error_exit = JumpOnError;
        m_error.manager.emit_message = JumpOnFailedRead;
        m_created = true;
        if (setjmp(m_error.jump))
            return false;
        jpeg_create_decompress(&m_info);
        jpeg_stdio_src(&m_info, m_file);
        jpeg_read_header(&m_info, TRUE);
        width = m_info.image_width;
        height = m_info.image_height;
        flags = m_info.num_components == 1 ? ImageFlagsColorSpaceGRAY : 0;
        // A progressive file starts with the DC values: one that starts with
        // an AC scan breaks the standard's order and has no bound.
        return (m_info.jpeg_color_space == JCS_GRAYSCALE || m_info.jpeg_color_space == JCS_YCbCr ||
                m_info.jpeg_color_space == JCS_RGB) &&
               !(m_info.progressive_mode && m_info.Ss != 0);
    }

    bool FitsFile(std::uint64_t fileBytes) const override
    {
        return HoldsFirstScan(m_info, fileBytes);
    }

    bool ReadPixels(const BitmapData& block) override
    {
        if (setjmp(m_error.jump))
            return false;
        m_info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&m_info);
        while (m_info.output_scanline < m_info.output_height)
        {
            JSAMPROW row = BlockRow(block, m_info.output_scanline);
            jpeg_read_scanlines(&m_info, &row, 1);
        }
        jpeg_finish_decompress(&m_info);
        return true;
    }

private:
    void Close()
    {
        if (m_created)
            jpeg_destroy_decompress(&m_info);
        if (m_file != nullptr)
            std::fclose(m_file);
    }

    std::FILE* m_file = nullptr;
    bool m_created = false;
    jpeg_decompress_struct m_info{};
    ErrorJump m_error{};
};

bool Recognises(const unsigned char* start, std::size_t size)
{
    return size >= 3 && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF;
}

std::unique_ptr<PictureDecoder> MakeDecoder()
{
    return std::make_unique<JpegDecoder>();
}

void ListParameters(std::vector<EncoderParameterInfo>& parameters)
{
    parameters.push_back(
        {EncoderQuality, EncoderParameterValueTypeLongRange, {kQualityLowest, kQualityHighest}});
}

bool WriteRows(std::FILE* file, const BitmapData& pixels, int quality)
{
    jpeg_compress_struct info{};
    ErrorJump error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpOnError;
    error.manager.emit_message = Silent;
    if (setjmp(error.jump))
    {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = pixels.width;
    info.image_height = pixels.height;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = BlockRow(pixels, info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

bool Encode(const BitmapData& pixels, const std::string& path,
            const std::vector<EncoderParameter>& parameters)
{
    const std::uint32_t quality = FindParameter(parameters, EncoderQuality, kQualityHighest);
    std::FILE* const file = OpenPictureForWriting(path);
    if (file == nullptr)
        return false;
    const bool written = WriteRows(
        file, pixels, static_cast<int>(quality > kQualityHighest ? kQualityHighest : quality));
    return std::fclose(file) == 0 && written;
}

} // namespace

const PictureFormat& JpegFormat()
{
    static const PictureFormat format{
        {2, "image/jpeg", "JPEG"}, Recognises, MakeDecoder, ListParameters, Encode};
    return format;
}

} // namespace quillomard::platform::paint
