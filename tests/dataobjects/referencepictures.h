// Picture files written with the libraries directly, for reading tests:
// grey pictures, which the image encoder never writes, and header patches.
#pragma once

#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace quillomard::testing_support
{

// format: PNG_FORMAT_GRAY, PNG_FORMAT_GA, ... ; pixels row by row.
inline bool WriteReferencePng(const std::string& path, unsigned int width, unsigned int height,
                              std::uint32_t format, const std::vector<unsigned char>& pixels)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

// A 16-bit PNG of the colour type (PNG_COLOR_TYPE_GRAY, ..._GRAY_ALPHA,
// ..._RGB, ..._RGB_ALPHA) without gamma or colour chunks; channels row by row.
inline bool WriteReferencePng16(const std::string& path, unsigned int width, unsigned int height,
                                int colorType, const std::vector<std::uint16_t>& channels)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 16, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t perRow = channels.size() / height;
    std::vector<unsigned char> row(perRow * 2);
    for (unsigned int y = 0; y < height; ++y)
    {
        for (std::size_t i = 0; i < perRow; ++i)
        {
            row[2 * i] = static_cast<unsigned char>(channels[y * perRow + i] >> 8);
            row[2 * i + 1] = static_cast<unsigned char>(channels[y * perRow + i] & 0xFF);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// How a reference JPEG is coded.
enum class JpegCoding
{
    baseline,
    progressive, // with Huffman tables made for the picture
    optimised,   // sequential, with Huffman tables made for the picture
    arithmetic,  // sequential
};

inline bool WriteGreyJpeg(const std::string& path, unsigned int width, unsigned int height,
                          JpegCoding coding = JpegCoding::baseline)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    if (coding == JpegCoding::progressive)
        jpeg_simple_progression(&info);
    info.optimize_coding = coding == JpegCoding::optimised ? TRUE : info.optimize_coding;
    info.arith_code = coding == JpegCoding::arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(width, 0x80);
    while (info.next_scanline < height)
    {
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

// A grey progressive JPEG whose first scan holds AC coefficients, against
// the standard's order (the library's encoder refuses to write one): one
// Huffman code, for the end of a band, and a few bytes of scan.
inline std::string AcFirstJpeg(std::uint16_t width, std::uint16_t height)
{
    std::string bytes = "\xFF\xD8";
    bytes += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    bytes += std::string("\xFF\xC2\x00\x0B\x08", 5);
    for (const std::uint16_t value : {height, width})
    {
        bytes.push_back(static_cast<char>(value >> 8));
        bytes.push_back(static_cast<char>(value));
    }
    bytes += std::string("\x01\x01\x11\x00", 4);
    bytes += std::string("\xFF\xC4\x00\x14\x10\x01", 6) + std::string(15, '\0') + '\0';
    bytes += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x00", 10);
    bytes += std::string("\x00\x00\x00\x00", 4) + "\xFF\xD9";
    return bytes;
}

// Rows of one byte value at bits per sample (8: grey levels, 1: bilevel), in
// strips of rowsPerStrip rows (0: the library's choice), of which only the
// first rowsWritten are written.
inline bool WriteUniformTiff(const std::string& path, unsigned int width, unsigned int height,
                             std::uint16_t bits, std::uint16_t photometric, unsigned char value,
                             std::uint16_t compression, unsigned int rowsPerStrip,
                             unsigned int rowsWritten)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    if (rowsPerStrip != 0)
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    std::vector<unsigned char> row((std::size_t{width} * bits + 7) / 8, value);
    bool written = true;
    for (unsigned int y = 0; y < rowsWritten; ++y)
        written = TIFFWriteScanline(tiff, row.data(), y, 0) >= 0 && written;
    TIFFClose(tiff);
    return written;
}

// Rows of one grey value. Only the first row written, in one strip: a header
// that promises far more than the file holds.
inline bool WriteGreyTiff(const std::string& path, unsigned int width, unsigned int height,
                          unsigned char value, std::uint16_t compression = COMPRESSION_NONE,
                          bool firstRowOnly = false)
{
    return WriteUniformTiff(path, width, height, 8, PHOTOMETRIC_MINISBLACK, value, compression,
                            firstRowOnly ? height : 0, firstRowOnly ? 1 : height);
}

// A white bilevel TIFF in one strip, coded with a fax coding
// (COMPRESSION_CCITTFAX4, ...), of which only the first rows are written: a
// header that promises far more rows than the file holds.
inline bool WriteBlankFaxTiff(const std::string& path, unsigned int width, unsigned int height,
                              std::uint16_t compression, unsigned int rowsWritten = 1)
{
    return WriteUniformTiff(path, width, height, 1, PHOTOMETRIC_MINISWHITE, 0, compression, height,
                            rowsWritten);
}

// An uncompressed grey TIFF of 8 or 16 bits per sample (16 bits are read
// through the library's colour conversion, 8 row by row) in strips of four
// rows, built by hand with its directory first and its strips last, so that
// cutting the file cuts the pixel data only.
inline std::string GreyTiffDataLast(std::uint32_t width, std::uint32_t height, std::uint16_t bits)
{
    const std::uint32_t rowsPerStrip = 4;
    const std::uint32_t strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    const std::uint32_t stripBytes = width * rowsPerStrip * (bits / 8);
    const std::uint32_t entries = 9;
    const std::uint32_t arrays = 8 + 2 + entries * 12 + 4;
    const std::uint32_t data = arrays + 8 * strips;
    std::string bytes;
    auto put = [&bytes](std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    auto entry =
        [&put](std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value)
    {
        put(tag, 2);
        put(type, 2);
        put(count, 4);
        put(value, 4); // short values sit in the low bytes, little-endian
    };
    constexpr std::uint16_t kShort = 3, kLong = 4;
    bytes += "II";
    put(42, 2);
    put(8, 4);
    put(entries, 2);
    entry(256, kLong, 1, width);
    entry(257, kLong, 1, height);
    entry(258, kShort, 1, bits);
    entry(259, kShort, 1, 1);
    entry(262, kShort, 1, 1);
    entry(273, kLong, strips, arrays);
    entry(277, kShort, 1, 1);
    entry(278, kLong, 1, rowsPerStrip);
    entry(279, kLong, strips, arrays + 4 * strips);
    put(0, 4);
    for (std::uint32_t i = 0; i < strips; ++i)
        put(data + i * stripBytes, 4);
    for (std::uint32_t i = 0; i < strips; ++i)
        put(stripBytes, 4);
    for (std::uint32_t i = 0; i < strips * stripBytes; ++i)
        bytes.push_back(static_cast<char>(i * 37 + i / 7));
    return bytes;
}

inline std::uint16_t TiffCompression(const std::string& path)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    std::uint16_t compression = 0;
    if (tiff != nullptr)
    {
        TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
        TIFFClose(tiff);
    }
    return compression;
}

// An 8-bit BMP of one grey palette entry per value, bottom-up.
inline std::string GreyBmp(unsigned int width, unsigned int height, unsigned char value)
{
    const unsigned int rowBytes = (width + 3) / 4 * 4;
    std::string bytes;
    auto put32 = [&bytes](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto put16 = [&bytes](std::uint16_t v)
    {
        bytes.push_back(static_cast<char>(v));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    bytes += "BM";
    put32(offset + rowBytes * height);
    put32(0);
    put32(offset);
    put32(40);
    put32(width);
    put32(height);
    put16(1);
    put16(8);
    put32(0);
    put32(rowBytes * height);
    put32(0);
    put32(0);
    put32(256);
    put32(0);
    for (unsigned int i = 0; i < 256; ++i)
        put32(i * 0x010101);
    bytes += std::string(std::size_t{rowBytes} * height, static_cast<char>(value));
    return bytes;
}

// Writes a new width and height into a PNG's header, with its checksum.
inline std::string PatchPngSize(std::string png, std::uint32_t width, std::uint32_t height)
{
    for (int i = 0; i < 4; ++i)
    {
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    const std::uint32_t crc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

// Writes a new width and height into a JPEG's frame header (the first SOFn
// marker).
inline std::string PatchJpegSize(std::string jpeg, std::uint16_t width, std::uint16_t height)
{
    for (std::size_t i = 2; i + 9 <= jpeg.size(); ++i)
    {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && marker >= 0xC0 && marker <= 0xCF &&
            marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width);
            break;
        }
    }
    return jpeg;
}

} // namespace quillomard::testing_support
