/*
 * Picks the codec for a picture from one table of formats, by class id when writing and by the
 * file's first bytes when reading, and leaves the coding itself to it. Reading takes two steps:
 * Open checks the file, its format, its header and its size in turn and keeps a decoder only if
 * all pass, then ReadPixels uses that decoder up. Size, type and flags come from the decoder, so
 * they must be asked for between the two steps. The codecs share the block, parameter and file
 * helpers here.
 */
#include "platform/paint/imagefiles.h"

#include "platform/paint/picturecodec.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quillomard::platform::paint
{
namespace
{

// The order matters twice: encoders are listed in it, and Open takes the first format that
// recognises the file.
const std::array<const PictureFormat*, 4>& Formats()
{
    static const std::array<const PictureFormat*, 4> formats{&TiffFormat(), &JpegFormat(),
                                                             &PngFormat(), &BmpFormat()};
    return formats;
}

const PictureFormat* FindFormat(int clsid)
{
    for (const PictureFormat* format : Formats())
    {
        if (format->info.clsid == clsid)
            return format;
    }
    return nullptr;
}

} // namespace

bool IsReadableBlock(const BitmapData& block, unsigned int width, unsigned int height)
{
    // Worked out in 64 bits, since 4 x width no longer fits 32 bits from a width of 2^30 on, and
    // the lowest int has no positive counterpart. Only the stride's size counts: a width of 3
    // needs 12 bytes, so -16 passes and 8 fails.
    const long long rowBytes = 4LL * width;
    const long long stride =
        block.stride < 0 ? -static_cast<long long>(block.stride) : block.stride;
    return block.scan0 != nullptr && block.width == width && block.height == height && width != 0 &&
           height != 0 && stride >= rowBytes &&
           (block.pixelFormat == PixelFormat32bppRGB || block.pixelFormat == PixelFormat32bppARGB);
}

std::uint32_t FindParameter(const std::vector<EncoderParameter>& parameters, int guid,
                            std::uint32_t fallback)
{
    // With duplicates the first entry wins.
    for (const EncoderParameter& parameter : parameters)
    {
        if (parameter.guid == guid)
            return parameter.value;
    }
    return fallback;
}

// The caller owns the stream and must close it; null means it could not be opened.
std::FILE* OpenPictureForWriting(const std::string& path)
{
    RegularFile file;
    return file.OpenForWriting(path) ? file.ReleaseStdio() : nullptr;
}

std::uint64_t RawBytes(std::uint64_t rows, std::uint64_t rowBits)
{
    // Each row is rounded up to whole bytes before multiplying: 3 rows of 10 bits take 3 x 2 = 6
    // bytes, not the 4 that 30 bits would fill.
    return rows * ((rowBits + 7) / 8);
}

void SetOpaque(const BitmapData& block)
{
    for (unsigned int y = 0; y < block.height; ++y)
    {
        // Alpha is the fourth byte of each pixel; bytes between the row's last pixel and the
        // stride stay untouched.
        unsigned char* pixel = BlockRow(block, y) + 3;
        for (unsigned int x = 0; x < block.width; ++x, pixel += 4)
            *pixel = 0xFF;
    }
}

const std::vector<ImageCodecInfo>& GetImageEncoders()
{
    static const std::vector<ImageCodecInfo> encoders = []
    {
        std::vector<ImageCodecInfo> list;
        for (const PictureFormat* format : Formats())
            list.push_back(format->info);
        return list;
    }();
    return encoders;
}

bool GetEncoderParameterList(int clsid, std::vector<EncoderParameterInfo>& parameters)
{
    // The JPEG lister appends, so old entries must go first; an unknown encoder leaves the list
    // empty.
    parameters.clear();
    const PictureFormat* const format = FindFormat(clsid);
    if (format == nullptr)
        return false;
    format->listParameters(parameters);
    return true;
}

bool SaveImageToFile(const BitmapData& pixels, const std::string& path, int clsid,
                     const std::vector<EncoderParameter>& parameters)
{
    const PictureFormat* const format = FindFormat(clsid);
    // The block is checked before the encoder runs, so an unusable one never costs the file
    // already at path.
    return format != nullptr && IsReadableBlock(pixels, pixels.width, pixels.height) &&
           format->encode(pixels, path, parameters);
}

PictureFile::PictureFile() = default;

PictureFile::~PictureFile() = default;

bool PictureFile::Open(const std::string& path, std::uint64_t maxPixels)
{
    // Dropped first, so that a failed Open does not leave the previous picture readable.
    m_decoder.reset();
    m_fileRefusal = FileRefusal::none;
    m_headerWidth = m_headerHeight = m_fileBytes = 0;
    m_maxPixels = maxPixels;
    RegularFile file;
    if (!file.OpenForReading(path))
    {
        m_fileRefusal = file.GetRefusal();
        return Refuse(PictureRefusal::file);
    }
    m_fileBytes = file.GetSize();
    unsigned char start[8] = {};
    // A file may be shorter than 8 bytes, so the recognisers get the count read as well.
    const std::size_t size = file.ReadAt(0, start, sizeof start);
    const PictureFormat* const* const format = std::find_if(
        Formats().begin(), Formats().end(),
        [&](const PictureFormat* candidate) { return candidate->recognises(start, size); });
    if (format == Formats().end())
        return Refuse(PictureRefusal::format);
    std::unique_ptr<PictureDecoder> decoder = (*format)->makeDecoder();
    // The decoder takes the file over here, which is why its size was noted earlier.
    if (!decoder->Open(std::move(file)) || decoder->width == 0 || decoder->height == 0)
        return Refuse(PictureRefusal::header);
    m_headerWidth = decoder->width;
    m_headerHeight = decoder->height;
    // The factors are 64-bit: in 32 bits, 65536 x 65536 would wrap to 0 and pass any limit.
    if (m_headerWidth * m_headerHeight > maxPixels)
        return Refuse(PictureRefusal::pixelLimit);
    // Needs the header already read. For example, a sequential Huffman-coded JPEG of 1000 bytes
    // has 8000 bits, enough for at most 4000 blocks.
    if (!decoder->FitsFile(m_fileBytes))
        return Refuse(PictureRefusal::fileSize);
    m_decoder = std::move(decoder);
    m_refusal = PictureRefusal::none;
    return true;
}

bool PictureFile::Refuse(PictureRefusal refusal)
{
    m_decoder.reset();
    m_refusal = refusal;
    return false;
}

std::string PictureFile::DescribeRefusal() const
{
    // Uses the sizes kept from the header, because a refusal has already dropped the decoder.
    const std::string size = "picture of " + std::to_string(m_headerWidth) + " x " +
                             std::to_string(m_headerHeight) + " pixels";
    switch (m_refusal)
    {
    case PictureRefusal::none:
        return std::string();
    case PictureRefusal::file:
        return DescribeFileRefusal(m_fileRefusal);
    case PictureRefusal::format:
        return "not a TIFF, JPEG, PNG or BMP picture";
    case PictureRefusal::header:
        return "picture header unreadable or of a kind not read";
    case PictureRefusal::pixelLimit:
        return size + " exceeds the pixel limit of " + std::to_string(m_maxPixels);
    case PictureRefusal::fileSize:
        return size + " is more than its " + std::to_string(m_fileBytes) + "-byte file can hold";
    case PictureRefusal::data:
        break;
    }
    return "picture data damaged or cut short";
}

eImageType PictureFile::GetType() const
{
    return m_decoder != nullptr ? ImageTypeBitmap : ImageTypeUnknown;
}

unsigned int PictureFile::GetWidth() const
{
    return m_decoder != nullptr ? m_decoder->width : 0;
}

unsigned int PictureFile::GetHeight() const
{
    return m_decoder != nullptr ? m_decoder->height : 0;
}

unsigned int PictureFile::GetFlags() const
{
    if (m_decoder == nullptr)
        return 0;
    // A grey picture with alpha is flagged for its alpha alone: it is read as
    // grey colour with alpha, and readers turn pictures flagged grey into
    // one luminance byte per pixel, which would lose the alpha.
    const unsigned int flags = m_decoder->flags;
    // For example, 0x42 becomes 0x2, while 0x40 alone stays.
    return (flags & ImageFlagsHasAlpha) != 0 ? flags & ~ImageFlagsColorSpaceGRAY : flags;
}

bool PictureFile::ReadPixels(const BitmapData& block)
{
    // A block that does not fit is turned away before decoding starts, so the picture stays open
    // for another try.
    if (m_decoder == nullptr || !IsReadableBlock(block, m_decoder->width, m_decoder->height))
        return false;
    const bool read = m_decoder->ReadPixels(block);
    // Decoding runs once, whether it succeeds or not; another read needs a new Open.
    m_decoder.reset();
    m_refusal = read ? PictureRefusal::none : PictureRefusal::data;
    return read;
}

} // namespace quillomard::platform::paint
