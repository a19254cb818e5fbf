/*
 * Saves images to picture files and loads them back through the painting layer. Saving goes from
 * format name to MIME type to encoder, converts the samples where the conversion table asks for
 * it, collects the parameters that encoder lists and writes through a replacing file. Loading
 * opens the picture, derives a sample format from its flags, has the pixels decoded straight into
 * a new image and reduces grey ones to one byte. Both directions describe image memory with the
 * same kind of record, which points into the image and owns nothing.
 */
#include "dataobjects/gdipluscodecs.h"

#include "basetools/filesystem.h"
#include "basetools/replacingfile.h"
#include "dataobjects/codecparameters.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/sampleoperations.h"
#include "platform/paint/imagefiles.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace quillomard
{
namespace
{

namespace paint = platform::paint;

constexpr const char* kName = "GDI+";
constexpr const char* kFormatList = "tiff jpeg png bmp";
constexpr std::uint32_t kColorDepth = 32;

struct FormatMime
{
    const char* const* format;
    const char* mime;
};

// Each entry keeps the address of a format name and reads the name only at lookup, so the table
// does not depend on the order in which static data of different source files are initialised.
const FormatMime kMimeTypes[] = {
    {&signal_codec_parameters::Value_ImageFileFormat_TIFF, "image/tiff"},
    {&signal_codec_parameters::Value_ImageFileFormat_JPEG, "image/jpeg"},
    {&signal_codec_parameters::Value_ImageFileFormat_PNG, "image/png"},
    {&signal_codec_parameters::Value_ImageFileFormat_BMP, "image/bmp"},
};

struct SaveConversion
{
    eSampleFormat source;
    eSampleFormat target;
    int pixelFormat;
};

// The row found here fixes both the format the samples are converted to and the pixel format
// announced to the encoder, so the two must agree: a target with alpha goes with 32bppARGB, one
// without goes with 32bppRGB. A source format that has no row cannot be saved.
const SaveConversion kConversions[] = {
    {e_sf_L8, e_sf_X8R8G8B8, paint::PixelFormat32bppRGB},
    {e_sf_X8R8G8B8, e_sf_X8R8G8B8, paint::PixelFormat32bppRGB},
    {e_sf_A8, e_sf_A8R8G8B8, paint::PixelFormat32bppARGB},
    {e_sf_A8L8, e_sf_A8R8G8B8, paint::PixelFormat32bppARGB},
    {e_sf_A4R4G4B4, e_sf_A8R8G8B8, paint::PixelFormat32bppARGB},
    {e_sf_A1R5G5B5, e_sf_A8R8G8B8, paint::PixelFormat32bppARGB},
    {e_sf_A8R8G8B8, e_sf_A8R8G8B8, paint::PixelFormat32bppARGB},
};

const char* FindMime(const std::string& format)
{
    for (const FormatMime& entry : kMimeTypes)
    {
        if (format == *entry.format)
            return entry.mime;
    }
    return nullptr;
}

const SaveConversion* FindConversion(eSampleFormat format)
{
    for (const SaveConversion& entry : kConversions)
    {
        if (entry.source == format)
            return &entry;
    }
    return nullptr;
}

bool FindEncoder(const char* mime, int& clsid)
{
    for (const paint::ImageCodecInfo& info : paint::GetImageEncoders())
    {
        if (info.mimeType == mime)
        {
            clsid = info.clsid;
            return true;
        }
    }
    return false;
}

const paint::EncoderParameterInfo*
FindListed(const std::vector<paint::EncoderParameterInfo>& listed, int guid)
{
    const auto found =
        std::find_if(listed.begin(), listed.end(),
                     [guid](const paint::EncoderParameterInfo& info) { return info.guid == guid; });
    return found == listed.end() ? nullptr : &*found;
}

// A null info, meaning a parameter the encoder does not list, counts as not offering the value, so
// the result of FindListed can be passed in unchecked.
bool ListsLongValue(const paint::EncoderParameterInfo* info, std::uint32_t value)
{
    return info != nullptr && info->valueType == paint::EncoderParameterValueTypeLong &&
           std::find(info->values.begin(), info->values.end(), value) != info->values.end();
}

// The parameters the encoder lists in the required way, in their order.
std::vector<paint::EncoderParameter> CollectParameters(int clsid, bool useCompression,
                                                       unsigned int quality)
{
    std::vector<paint::EncoderParameterInfo> listed;
    std::vector<paint::EncoderParameter> chosen;
    if (!paint::GetEncoderParameterList(clsid, listed))
        return chosen;
    if (ListsLongValue(FindListed(listed, paint::EncoderColorDepth), kColorDepth))
        chosen.push_back({paint::EncoderColorDepth, kColorDepth});
    const std::uint32_t compression =
        useCompression ? paint::EncoderValueCompressionLZW : paint::EncoderValueCompressionNone;
    if (ListsLongValue(FindListed(listed, paint::EncoderCompression), compression))
        chosen.push_back({paint::EncoderCompression, compression});
    // Quality goes in only when it is listed as a range of exactly two values, taken as low and
    // high end; the size test guards the two index accesses. For a listed range of 0 to 50, a
    // quality of 80 out of 100 becomes 40.
    const paint::EncoderParameterInfo* const range = FindListed(listed, paint::EncoderQuality);
    if (range != nullptr && range->valueType == paint::EncoderParameterValueTypeLongRange &&
        range->values.size() == 2)
        chosen.push_back({paint::EncoderQuality,
                          GdiplusRemapQuality(quality, data_codec_parameters::Value_Quality_Min,
                                              data_codec_parameters::Value_Quality_Max,
                                              range->values[0], range->values[1])});
    return chosen;
}

// The const_cast serves both directions: SaveImage describes pixels to be encoded, LoadImage a
// block to be decoded into. Bottom-up puts scan0 on the last row and makes the stride negative: 3
// rows of 8 bytes give first + 16 and -8, so the picture's top row lands in row 2. At least one
// row is needed then, as rows - 1 is unsigned.
paint::BitmapData Block(const ImageBase& image, int pixelFormat, bool bottomUp)
{
    paint::BitmapData data;
    data.width = image.GetNumColumns();
    data.height = image.GetNumRows();
    data.pixelFormat = pixelFormat;
    const auto rowBytes = static_cast<int>(image.GetRowByteSize());
    auto* const first = const_cast<unsigned char*>(image.GetSamplesB());
    data.stride = bottomUp ? -rowBytes : rowBytes;
    data.scan0 =
        bottomUp ? first + std::size_t{image.GetRowByteSize()} * (image.GetNumRows() - 1) : first;
    return data;
}

// The wide form is thrown away; the conversion serves only to find out whether the path converts
// at all. path is set even when the answer is false.
bool ValidPath(const std::string& fileName, std::string& path)
{
    path = file_system::GetFullPathName(fileName, false);
    std::u16string wide;
    return file_system::ConvertPathName(path, wide);
}

} // namespace

unsigned int GdiplusRemapQuality(unsigned int quality, unsigned int sourceLow,
                                 unsigned int sourceHigh, unsigned int low, unsigned int high)
{
    if (sourceHigh == sourceLow)
        return low;
    // The operands become float before the subtractions, so a target range running downwards works
    // without unsigned wrap: 25 from 0..100 to 100..0 gives 0.25 * -100 + 100 = 75.
    const float t = (static_cast<float>(quality) - static_cast<float>(sourceLow)) /
                    (static_cast<float>(sourceHigh) - static_cast<float>(sourceLow));
    const float r =
        t * (static_cast<float>(high) - static_cast<float>(low)) + static_cast<float>(low);
    return static_cast<unsigned int>(r + 0.5f);
}

// --- Encoder ---

ImageEncoderGdiplus::ImageEncoderGdiplus() : ImageEncoder(kName, kFormatList) {}

ImageEncoderGdiplus::ImageEncoderGdiplus(const ImageEncoderGdiplus& other) : ImageEncoder(other) {}

// Both sides already hold a guard of their own, so only the base part is assigned and m_guard
// stays as it is.
ImageEncoderGdiplus& ImageEncoderGdiplus::operator=(const ImageEncoderGdiplus& other)
{
    ImageEncoder::operator=(other);
    return *this;
}

ImageEncoderGdiplus::~ImageEncoderGdiplus() = default;

bool ImageEncoderGdiplus::SaveImage(const ImageBase& image, const std::string& fileName,
                                    const std::string& fileFormat, const NamedParameterList& params)
{
    using namespace data_codec_parameters;
    const char* const mime = FindMime(fileFormat);
    if (mime == nullptr || fileName.empty() || image.GetNumSamples() == 0)
        return false;
    const SaveConversion* const conversion = FindConversion(image.GetSampleFormat());
    if (conversion == nullptr)
        return false;

    // An image already in the target format is handed over as it lies.
    std::unique_ptr<ImageBase> converted;
    const ImageBase* pixels = &image;
    if (conversion->target != image.GetSampleFormat())
    {
        converted.reset(ManufactureImage(conversion->target, 0, 0));
        if (!TransferSamples2D(*converted, image, true))
            return false;
        // After the transfer byte 3 holds the alpha; copying it over bytes 0 to 2 turns an alpha
        // of 128 into the colour 128, 128, 128 with alpha 128. The source format is tested, since
        // the converted image no longer tells A8 from the other formats with alpha.
        if (image.GetSampleFormat() == e_sf_A8)
            CopySamples_1ByteLTo3BytesBGR(*converted, 0, *converted, 3);
        pixels = converted.get();
    }

    int clsid = 0;
    std::string path;
    if (!FindEncoder(mime, clsid) || !ValidPath(fileName, path))
        return false;
    const bool overwrite = params.GetValueBool(Param_FileOverwrite, Value_FileOverwrite_Default);
    const bool useCompression =
        params.GetValueBool(Param_UseCompression, Value_UseCompression_Default);
    const unsigned int quality =
        std::clamp(params.GetValueUInteger(Param_Quality, Value_Quality_Default), Value_Quality_Min,
                   Value_Quality_Max);
    const std::vector<paint::EncoderParameter> parameters =
        CollectParameters(clsid, useCompression, quality);

    // Tested before the ReplacingFile is made, so a refusal here needs no temporary file. Commit
    // receives the flag again because a file may appear in the meantime.
    if (!overwrite && file_system::FileExists(path))
        return false;
    ReplacingFile file(path);
    return file.IsOpen() &&
           paint::SaveImageToFile(Block(*pixels, conversion->pixelFormat, false),
                                  file.GetTemporaryPath(), clsid, parameters) &&
           file.Commit(overwrite);
}

// --- Decoder ---

ImageDecoderGdiplus::ImageDecoderGdiplus() : ImageDecoder(kName, kFormatList) {}

ImageDecoderGdiplus::ImageDecoderGdiplus(const ImageDecoderGdiplus& other) : ImageDecoder(other) {}

ImageDecoderGdiplus& ImageDecoderGdiplus::operator=(const ImageDecoderGdiplus& other)
{
    ImageDecoder::operator=(other);
    return *this;
}

ImageDecoderGdiplus::~ImageDecoderGdiplus() = default;

ImageBase* ImageDecoderGdiplus::LoadImage(const std::string& fileName,
                                          const NamedParameterList& params)
{
    SetLoadFailure(std::string());
    std::string path;
    if (!ValidPath(fileName, path))
        return nullptr;
    paint::PictureFile picture;
    if (!picture.Open(path,
                      params.GetValueUInteger(signal_codec_parameters::Param_MaxPixels,
                                              signal_codec_parameters::Value_MaxPixels_Default)))
    {
        // A file of another format is the next decoder's to speak of.
        if (picture.GetRefusal() != paint::PictureRefusal::format)
            SetLoadFailure(picture.DescribeRefusal());
        return nullptr;
    }
    const bool originBottom =
        params.GetValueBool(signal_codec_parameters::Param_OriginBottom,
                            signal_codec_parameters::Value_OriginBottom_Default);
    const unsigned int width = picture.GetWidth();
    const unsigned int height = picture.GetHeight();
    // Computed in 64 bits: 32768 x 32768 pixels need 4294967296 bytes, one more than 32 bits can
    // hold, and are refused, whereas 32768 x 32767 pass.
    if (std::uint64_t{width} * height * 4 > std::numeric_limits<std::uint32_t>::max())
    {
        SetLoadFailure("picture of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels exceeds 4 GiB at four bytes a pixel");
        return nullptr;
    }
    const bool grey = (picture.GetFlags() & paint::ImageFlagsColorSpaceGRAY) != 0;
    const bool alpha = (picture.GetFlags() & paint::ImageFlagsHasAlpha) != 0;
    // Grey takes precedence over alpha: a grey picture with transparency is read without it, as
    // neither L8 nor the X8R8G8B8 fallback keeps alpha.
    const bool opaque = grey || !alpha;

    // Declared outside the block so that the sentry ends with this allocation and storage reserved
    // later in the call does not come under it.
    std::unique_ptr<ImageBase> image;
    {
        // Every byte is decoded into.
        const UnclearedStorageSentry uncleared;
        image.reset(ManufactureImage(opaque ? e_sf_X8R8G8B8 : e_sf_A8R8G8B8, height, width));
    }
    if (!picture.ReadPixels(Block(*image,
                                  opaque ? paint::PixelFormat32bppRGB : paint::PixelFormat32bppARGB,
                                  originBottom)))
    {
        SetLoadFailure(picture.DescribeRefusal());
        return nullptr;
    }
    if (grey)
    {
        // The luminance goes into a separate image, so when the conversion fails the decoded one
        // is still whole and is returned below.
        std::unique_ptr<ImageBase> luminance(ManufactureImage(e_sf_L8, 0, 0));
        if (TransferSamples2D(*luminance, *image, true))
            return luminance.release();
    }
    return image.release();
}

} // namespace quillomard
