// Inside the picture-file layer: what each file format supplies. Not for the
// layer's users (see imagefiles.h).
#pragma once

#include "platform/paint/imagefiles.h"
#include "platform/regularfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace quillomard::platform::paint
{

// A picture being read. Open takes the regular file over and reads what its
// header says (width, height, flags), allocating nothing the size of the
// picture; FitsFile tells whether a file of fileBytes can hold that many
// pixels at the format's best compression; ReadPixels decodes once and fails
// when the data ends before the picture does.
class PictureDecoder
{
public:
    virtual ~PictureDecoder() = default;
    virtual bool Open(RegularFile file) = 0;
    virtual bool FitsFile(std::uint64_t fileBytes) const = 0;
    virtual bool ReadPixels(const BitmapData& block) = 0;

    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int flags = 0;
};

struct PictureFormat
{
    ImageCodecInfo info;
    // True when the file's first bytes are this format's signature.
    bool (*recognises)(const unsigned char* start, std::size_t size);
    std::unique_ptr<PictureDecoder> (*makeDecoder)();
    void (*listParameters)(std::vector<EncoderParameterInfo>& parameters);
    bool (*encode)(const BitmapData& pixels, const std::string& path,
                   const std::vector<EncoderParameter>& parameters);
};

const PictureFormat& TiffFormat();
const PictureFormat& JpegFormat();
const PictureFormat& PngFormat();
const PictureFormat& BmpFormat();

// The start of row y of the block.
inline unsigned char* BlockRow(const BitmapData& block, unsigned int y)
{
    return static_cast<unsigned char*>(block.scan0) + static_cast<std::ptrdiff_t>(y) * block.stride;
}

// True when the block is width x height pixels of a 32-bit format this layer takes.
bool IsReadableBlock(const BitmapData& block, unsigned int width, unsigned int height);

// The value of the parameter, or fallback when it is not in the list.
std::uint32_t FindParameter(const std::vector<EncoderParameter>& parameters, int guid,
                            std::uint32_t fallback);

// Sets the fourth byte of every pixel to 255 (reading into 32bppRGB).
void SetOpaque(const BitmapData& block);

// The file at path opened for writing (see RegularFile::OpenForWriting),
// handed on as a stdio stream; null when it cannot be.
std::FILE* OpenPictureForWriting(const std::string& path);

// Deflate (PNG, and TIFF's Deflate compression) codes its longest match, 258
// bytes, in two bits at best.
inline constexpr std::uint64_t kDeflateBytesPerByte = 1032;

// The least number of bytes that rows x rowBits bits of raw picture data
// take, whole bytes per row; 64 bits wide, which no header overflows.
std::uint64_t RawBytes(std::uint64_t rows, std::uint64_t rowBits);

} // namespace quillomard::platform::paint
