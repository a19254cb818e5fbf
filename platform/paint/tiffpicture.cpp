// TIFF through libtiff. Written: 8-bit RGB, or RGBA with unassociated alpha
// when the pixels have alpha and colour depth 32 is asked for, LZW or no
// compression. Read: 8-bit grey and RGB in strips, with or without an alpha
// sample, row by row and exactly; everything else through libtiff's RGBA
// conversion.
#include "platform/paint/picturecodec.h"

#include <tiffio.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace quillomard::platform::paint
{
namespace
{

constexpr std::uint32_t kDepthColour = 24;
constexpr std::uint32_t kDepthColourAlpha = 32;

// libtiff writes its warnings and errors to standard error by default; the
// results say enough.
void Quiet(const char*, const char*, va_list) {}

// Takes the file over: TIFFClose closes it, or this when libtiff turns it down.
TIFF* OpenQuietly(RegularFile file, const char* mode)
{
    TIFFSetErrorHandler(Quiet);
    TIFFSetWarningHandler(Quiet);
    const int descriptor = file.ReleaseDescriptor();
    if (descriptor < 0)
        return nullptr;
    TIFF* const tiff = TIFFFdOpen(descriptor, "picture", mode);
    if (tiff == nullptr)
        ::close(descriptor);
    return tiff;
}

class TiffDecoder : public PictureDecoder
{
public:
    ~TiffDecoder() override
    {
        if (m_tiff != nullptr)
            TIFFClose(m_tiff);
    }

    bool Open(RegularFile file) override
    {
        m_tiff = OpenQuietly(std::move(file), "r");
        if (m_tiff == nullptr)
            return false;
        std::uint32_t w = 0, h = 0;
        TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_PHOTOMETRIC, &m_photometric);
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_SAMPLESPERPIXEL, &m_samples);
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_BITSPERSAMPLE, &m_bits);
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_PLANARCONFIG, &m_planar);
        std::uint16_t extraCount = 0;
        std::uint16_t* extraKinds = nullptr;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds);
        width = w;
        height = h;
        const bool grey =
            m_photometric == PHOTOMETRIC_MINISBLACK || m_photometric == PHOTOMETRIC_MINISWHITE;
        flags = (grey ? ImageFlagsColorSpaceGRAY : 0) | (extraCount > 0 ? ImageFlagsHasAlpha : 0);
        return true;
    }

    bool ReadPixels(const BitmapData& block) override
    {
        const bool direct =
            m_bits == 8 && m_planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(m_tiff) &&
            ((m_photometric == PHOTOMETRIC_RGB && (m_samples == 3 || m_samples == 4)) ||
             (m_photometric == PHOTOMETRIC_MINISBLACK && (m_samples == 1 || m_samples == 2)));
        const bool read = direct ? ReadScanlines(block) : ReadConverted(block);
        if (read && block.pixelFormat == PixelFormat32bppRGB)
            SetOpaque(block);
        return read;
    }

    // Whether a file of fileBytes can hold the rows the header gives, at the
    // best its compression can do. Only the codings whose limit is known are
    // held to one; the others (JPEG and the like) are bounded by the pixel
    // limit alone.
    bool FitsFile(std::uint64_t fileBytes) const override
    {
        std::uint16_t compression = COMPRESSION_NONE;
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_COMPRESSION, &compression);
        std::uint64_t bytesPerByte = 0;
        switch (compression)
        {
        case COMPRESSION_NONE:
            bytesPerByte = 1;
            break;
        case COMPRESSION_PACKBITS:
            // A run of 128 bytes in two.
            bytesPerByte = 64;
            break;
        case COMPRESSION_LZW:
            // No string is longer than the 4096 codes of the table, and no
            // code shorter than 9 bits.
            bytesPerByte = 4096 * 8 / 9 + 1;
            break;
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE:
            bytesPerByte = kDeflateBytesPerByte;
            break;
        case COMPRESSION_CCITTRLE:
        case COMPRESSION_CCITTRLEW:
        case COMPRESSION_CCITTFAX3:
        case COMPRESSION_CCITTFAX4:
            // The fax codings code a row however wide in a bit at best (in
            // two dimensions, a row like the one above is one code), but in
            // no less.
            return height <= 8 * fileBytes;
        default:
            return true;
        }
        const std::uint64_t pixelBits = std::uint64_t{m_bits} * m_samples;
        return RawBytes(height, pixelBits * width) <= bytesPerByte * fileBytes;
    }

private:
    bool ReadScanlines(const BitmapData& block)
    {
        std::vector<unsigned char> line(TIFFScanlineSize(m_tiff));
        const bool colour = m_photometric == PHOTOMETRIC_RGB;
        const bool alpha = m_samples == (colour ? 4 : 2);
        for (unsigned int y = 0; y < height; ++y)
        {
            if (TIFFReadScanline(m_tiff, line.data(), y, 0) < 0)
                return false;
            const unsigned char* in = line.data();
            unsigned char* out = BlockRow(block, y);
            for (unsigned int x = 0; x < width; ++x, out += 4)
            {
                const unsigned char red = in[0];
                out[1] = colour ? in[1] : red;
                out[0] = colour ? in[2] : red;
                out[2] = red;
                in += colour ? 3 : 1;
                out[3] = alpha ? *in++ : 0xFF;
            }
        }
        return true;
    }

    bool ReadConverted(const BitmapData& block)
    {
        std::vector<std::uint32_t> raster(std::size_t{width} * height);
        // Stopping at the first error: a strip that ends early fails the read.
        if (!TIFFReadRGBAImageOriented(m_tiff, width, height, raster.data(), ORIENTATION_TOPLEFT,
                                       1))
            return false;
        const std::uint32_t* in = raster.data();
        for (unsigned int y = 0; y < height; ++y)
        {
            unsigned char* out = BlockRow(block, y);
            for (unsigned int x = 0; x < width; ++x, ++in, out += 4)
            {
                out[0] = static_cast<unsigned char>(TIFFGetB(*in));
                out[1] = static_cast<unsigned char>(TIFFGetG(*in));
                out[2] = static_cast<unsigned char>(TIFFGetR(*in));
                out[3] = static_cast<unsigned char>(TIFFGetA(*in));
            }
        }
        return true;
    }

    TIFF* m_tiff = nullptr;
    std::uint16_t m_photometric = 0;
    std::uint16_t m_samples = 1;
    std::uint16_t m_bits = 1;
    std::uint16_t m_planar = PLANARCONFIG_CONTIG;
};

bool Recognises(const unsigned char* start, std::size_t size)
{
    return size >= 4 &&
           ((std::memcmp(start, "II*\0", 4) == 0) || std::memcmp(start, "MM\0*", 4) == 0);
}

std::unique_ptr<PictureDecoder> MakeDecoder()
{
    return std::make_unique<TiffDecoder>();
}

void ListParameters(std::vector<EncoderParameterInfo>& parameters)
{
    parameters.push_back({EncoderCompression,
                          EncoderParameterValueTypeLong,
                          {EncoderValueCompressionLZW, EncoderValueCompressionNone}});
    parameters.push_back(
        {EncoderColorDepth, EncoderParameterValueTypeLong, {kDepthColour, kDepthColourAlpha}});
}

bool Encode(const BitmapData& pixels, const std::string& path,
            const std::vector<EncoderParameter>& parameters)
{
    const bool lzw = FindParameter(parameters, EncoderCompression, EncoderValueCompressionLZW) ==
                     EncoderValueCompressionLZW;
    const bool alpha =
        pixels.pixelFormat == PixelFormat32bppARGB &&
        FindParameter(parameters, EncoderColorDepth, kDepthColourAlpha) == kDepthColourAlpha;
    RegularFile file;
    if (!file.OpenForWriting(path))
        return false;
    TIFF* const tiff = OpenQuietly(std::move(file), "w");
    if (tiff == nullptr)
        return false;
    const std::uint16_t samples = alpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, pixels.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, pixels.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
    if (alpha)
    {
        const std::uint16_t kind = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    std::vector<unsigned char> line(std::size_t{pixels.width} * samples);
    bool written = true;
    for (unsigned int y = 0; y < pixels.height && written; ++y)
    {
        const unsigned char* in = BlockRow(pixels, y);
        unsigned char* out = line.data();
        for (unsigned int x = 0; x < pixels.width; ++x, in += 4)
        {
            *out++ = in[2];
            *out++ = in[1];
            *out++ = in[0];
            if (alpha)
                *out++ = in[3];
        }
        written = TIFFWriteScanline(tiff, line.data(), y, 0) >= 0;
    }
    written = written && TIFFFlush(tiff) == 1;
    TIFFClose(tiff);
    return written;
}

} // namespace

const PictureFormat& TiffFormat()
{
    static const PictureFormat format{
        {1, "image/tiff", "TIFF"}, Recognises, MakeDecoder, ListParameters, Encode};
    return format;
}

} // namespace quillomard::platform::paint
