// The image codecs of the painting layer's picture files, named "GDI+" (so
// "ImageEncoder/GDI+" and "ImageDecoder/GDI+") with the format list "tiff
// jpeg png bmp". The encoder takes the format names "TIFF", "JPEG", "PNG" and
// "BMP" only; the decoder reads any picture file of those formats and fails
// on everything else, so other requests pass on to the next codec.
//
// Saving converts the image to X8R8G8B8 (from L8 and X8R8G8B8) or A8R8G8B8
// (from A8, shown as grey with its alpha kept, A8L8, A4R4G4B4, A1R5G5B5,
// A8R8G8B8) and hands the encoder the parameters it lists: colour depth 32,
// compression LZW or none after "UseCompression", quality remapped from 0 to
// 100 after "Quality" (clamped). Row 0 is the picture's top row;
// "OriginBottom" is not read. The checks come first and the file is written
// through a temporary file, so a refused or failed save leaves an existing
// file as it was; "FileOverwrite" decides whether it may be replaced.
//
// Loading gives L8 for a grey picture (X8R8G8B8 when that conversion fails),
// X8R8G8B8 for one without alpha and A8R8G8B8 for one with alpha; with
// "OriginBottom" row 0 holds the picture's bottom row. Pictures of more than
// "MaxPixels" pixels, of more than their file can hold, or whose width x
// height x 4 bytes do not fit in 32 bits are refused before anything is
// allocated; GetLoadFailure names the limit that refused one.
//
// Each codec keeps painting started for its life (a copy starts its own).
#pragma once

#include "basetools/winutils.h"
#include "dataobjects/datacodec.h"

namespace quillomard
{

class ImageEncoderGdiplus : public ImageEncoder
{
public:
    ImageEncoderGdiplus();
    ImageEncoderGdiplus(const ImageEncoderGdiplus& other);
    ImageEncoderGdiplus& operator=(const ImageEncoderGdiplus& other);
    ~ImageEncoderGdiplus() override;

    bool SaveImage(const ImageBase& image, const std::string& fileName,
                   const std::string& fileFormat, const NamedParameterList& params) override;

private:
    win_utils::GdiplusGuard m_guard;
};

class ImageDecoderGdiplus : public ImageDecoder
{
public:
    ImageDecoderGdiplus();
    ImageDecoderGdiplus(const ImageDecoderGdiplus& other);
    ImageDecoderGdiplus& operator=(const ImageDecoderGdiplus& other);
    ~ImageDecoderGdiplus() override;

    ImageBase* LoadImage(const std::string& fileName, const NamedParameterList& params) override;

private:
    win_utils::GdiplusGuard m_guard;
};

// q from [sourceLow, sourceHigh] to [low, high] in single precision, rounded
// half up: with [0, 100] to [0, 255], 50 gives 128 and 33 gives 84. An empty
// source range gives low.
unsigned int GdiplusRemapQuality(unsigned int quality, unsigned int sourceLow,
                                 unsigned int sourceHigh, unsigned int low, unsigned int high);

} // namespace quillomard
