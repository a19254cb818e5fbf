// The body of the picture-decoder fuzz targets: the input is written to a
// file of this process and read with one format's decoder, header first, then
// the pixels into a block of the size the header gives (pictures above 16
// million pixels are skipped, as the codec would refuse their memory sooner
// or later). Any crash or sanitizer report is a fault.
#pragma once

#include "platform/paint/picturecodec.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace quillomard::fuzzing
{

inline constexpr std::uint64_t kMaxPixels = 16u << 20;

inline int DecodePicture(const platform::paint::PictureFormat& format, const std::uint8_t* data,
                         std::size_t size)
{
    // The file of this process, removed when the process ends.
    static const struct ScratchFile
    {
        std::string path = "/tmp/qm_picture_fuzz_" + std::to_string(::getpid());
        ~ScratchFile() { std::remove(path.c_str()); }
    } scratch;
    const std::string& path = scratch.path;
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    platform::RegularFile opened;
    const auto decoder = format.makeDecoder();
    if (!opened.OpenForReading(path) || !decoder->Open(std::move(opened)) || decoder->width == 0 ||
        decoder->height == 0 || std::uint64_t{decoder->width} * decoder->height > kMaxPixels ||
        !decoder->FitsFile(size))
        return 0;
    // Alternate the pixel format and the row direction with the input's size.
    std::vector<unsigned char> pixels(std::size_t{decoder->width} * decoder->height * 4);
    platform::paint::BitmapData block;
    block.width = decoder->width;
    block.height = decoder->height;
    block.pixelFormat = (size & 1) != 0 ? platform::paint::PixelFormat32bppARGB
                                        : platform::paint::PixelFormat32bppRGB;
    const int rowBytes = static_cast<int>(decoder->width * 4);
    const bool bottomUp = (size & 2) != 0;
    block.stride = bottomUp ? -rowBytes : rowBytes;
    block.scan0 = pixels.data() + (bottomUp ? pixels.size() - rowBytes : 0);
    decoder->ReadPixels(block);
    return 0;
}

} // namespace quillomard::fuzzing
