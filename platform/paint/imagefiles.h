// Picture files (the GDI+ imaging role): PNG through libpng, JPEG through
// libjpeg-turbo, TIFF through libtiff and BMP by our own code. Encoders are
// listed with their MIME types and the parameters each accepts; a picture is
// written from, and read into, a caller's block of 32-bit pixels that a
// BitmapData describes (bytes blue, green, red, alpha; row y at scan0 + y x
// stride, so a negative stride runs upwards).
//
// Pixel formats: PixelFormat32bppARGB keeps straight alpha;
// PixelFormat32bppRGB ignores the fourth byte on writing and sets it to 255
// on reading. Paths are UTF-8. Files are opened through RegularFile, so a
// pipe or a device never makes a read or a write wait. Failures are results,
// never exceptions.
#pragma once

#include "platform/paint/bitmap.h"
#include "platform/regularfile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillomard::platform::paint
{

inline constexpr int PixelFormat32bppRGB = 0x00022009;

inline constexpr unsigned int ImageFlagsHasAlpha = 0x2;
inline constexpr unsigned int ImageFlagsColorSpaceGRAY = 0x40;

enum eImageType : int
{
    ImageTypeUnknown = 0,
    ImageTypeBitmap = 1,
    ImageTypeMetafile = 2,
};

// Parameter identifiers, value types and the compression values.
enum eEncoderParameter : int
{
    EncoderCompression = 1,
    EncoderColorDepth = 2,
    EncoderQuality = 3,
};
inline constexpr int EncoderParameterValueTypeLong = 4;
inline constexpr int EncoderParameterValueTypeLongRange = 6;
inline constexpr std::uint32_t EncoderValueCompressionLZW = 2;
inline constexpr std::uint32_t EncoderValueCompressionNone = 6;

struct ImageCodecInfo
{
    int clsid;
    std::string mimeType;
    std::string formatDescription;
};

// Long: the values accepted; LongRange: pairs of lowest and highest value.
struct EncoderParameterInfo
{
    int guid;
    int valueType;
    std::vector<std::uint32_t> values;
};

struct EncoderParameter
{
    int guid;
    std::uint32_t value;
};

// In the same order every time: TIFF, JPEG, PNG, BMP.
const std::vector<ImageCodecInfo>& GetImageEncoders();
// What the encoder accepts (TIFF: colour depth 24 and 32, compression LZW
// and none; JPEG: quality 0 to 100; PNG and BMP: nothing). False for an
// unknown encoder.
bool GetEncoderParameterList(int clsid, std::vector<EncoderParameterInfo>& parameters);
// Writes the pixels to path in the encoder's format, replacing a file there.
// Parameters the encoder does not list are passed over.
bool SaveImageToFile(const BitmapData& pixels, const std::string& path, int clsid,
                     const std::vector<EncoderParameter>& parameters);

class PictureDecoder;

// Why a picture was not read, in the order the reasons are looked for.
enum class PictureRefusal
{
    none,
    file,       // the file cannot be opened or is no regular file
    format,     // no picture of a known format
    header,     // its header cannot be read, or asks for what is not read
    pixelLimit, // more pixels than the caller's limit
    fileSize,   // more pixels than its file can hold at its coding's best
    data,       // its data is damaged or ends before the picture does
};

// A picture opened for reading: Open reads what the file says of itself,
// ReadPixels decodes it.
class PictureFile
{
public:
    PictureFile();
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // Reads the header of the picture, from a regular file only (a pipe or a
    // device would keep the libraries waiting and has no size to bound the
    // picture by). False for the refusals above up to fileSize, before
    // anything the size of the picture is allocated: a picture of more than
    // maxPixels pixels is refused whatever its file holds.
    bool Open(const std::string& path, std::uint64_t maxPixels);
    eImageType GetType() const;
    unsigned int GetWidth() const;
    unsigned int GetHeight() const;
    // ImageFlagsHasAlpha and ImageFlagsColorSpaceGRAY, from the file: PNG
    // colour type and transparency, JPEG components, TIFF photometric
    // interpretation and extra samples, BMP alpha mask and grey palette. A
    // grey picture with alpha has only ImageFlagsHasAlpha.
    unsigned int GetFlags() const;
    // Decodes into the block, which must be of the picture's size and of one
    // of the two pixel formats. False when decoding fails (refusal data).
    bool ReadPixels(const BitmapData& block);

    // Why the last Open or ReadPixels failed, and the reason as a phrase that
    // names the limit that refused the picture, such as "picture of 20000 x
    // 20000 pixels exceeds the pixel limit of 178956970".
    PictureRefusal GetRefusal() const { return m_refusal; }
    std::string DescribeRefusal() const;

private:
    bool Refuse(PictureRefusal refusal);

    std::unique_ptr<PictureDecoder> m_decoder;
    PictureRefusal m_refusal = PictureRefusal::none;
    FileRefusal m_fileRefusal = FileRefusal::none;
    // What the header said and what it was held to, for the reasons.
    std::uint64_t m_headerWidth = 0;
    std::uint64_t m_headerHeight = 0;
    std::uint64_t m_fileBytes = 0;
    std::uint64_t m_maxPixels = 0;
};

} // namespace quillomard::platform::paint
