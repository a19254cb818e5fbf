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

inline bool WriteGreyJpeg(const std::string& path, unsigned int width, unsigned int height)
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

inline bool WriteGreyTiff(const std::string& path, unsigned int width, unsigned int height,
                          unsigned char value)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    std::vector<unsigned char> row(width, value);
    for (unsigned int y = 0; y < height; ++y)
        TIFFWriteScanline(tiff, row.data(), y, 0);
    TIFFClose(tiff);
    return true;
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

} // namespace quillomard::testing_support
