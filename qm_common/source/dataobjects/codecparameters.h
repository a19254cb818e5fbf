// The vocabulary codecs and their callers share: parameter names with their
// defaults, file-format names, and the factory that completes a category's
// default parameter list. A codec reads a parameter from the list it is given
// and falls back on the default constant when the list lacks it or holds it
// with another type.
#pragma once

#include "basetools/namedparameter.h"

namespace quillomard
{

namespace data_codec_parameters
{
extern const char* const Param_FileOverwrite;
inline constexpr bool Value_FileOverwrite_Default = false;
extern const char* const Param_ByteOrderBigEndian;
inline constexpr bool Value_ByteOrderBigEndian_Default = false;
extern const char* const Param_UseCompression;
inline constexpr bool Value_UseCompression_Default = true;
extern const char* const Param_CompressionLevel;
inline constexpr unsigned int Value_CompressionLevel_Default = 100;
inline constexpr unsigned int Value_CompressionLevel_Min = 0;
inline constexpr unsigned int Value_CompressionLevel_Max = 100;
extern const char* const Param_Quality;
inline constexpr unsigned int Value_Quality_Default = 100;
inline constexpr unsigned int Value_Quality_Min = 0;
inline constexpr unsigned int Value_Quality_Max = 100;
} // namespace data_codec_parameters

namespace signal_codec_parameters
{
// Decoders: row 0 of the loaded container is the picture's bottom row.
// Data-package encoders: the rows are stored last row first.
extern const char* const Param_OriginBottom;
inline constexpr bool Value_OriginBottom_Default = false;
// The same for layers: layer 0 is the back layer, or layers stored last first.
extern const char* const Param_OriginBack;
inline constexpr bool Value_OriginBack_Default = false;
// Image and volume decoders (an unsigned integer): the most pixels a loaded
// picture may have (a volume: in all its layers); a larger one is refused
// from its header, before anything its size is allocated. The default is
// twice 2^30 / 12, room for a picture of 13376 x 13376 (716 MB at four bytes
// a pixel), far above the largest texture of a Direct3D 8 device (4096 x
// 4096), while a header of a few bytes cannot make a load take gigabytes.
extern const char* const Param_MaxPixels;
inline constexpr unsigned int Value_MaxPixels_Default = 178956970;
extern const char* const Param_SignalFileFormat;
extern const char* const Param_ImageFileFormat;
extern const char* const Param_VolumeFileFormat;

extern const char* const Value_SignalFileFormat_QMDP;
extern const char* const Value_ImageFileFormat_TIFF;
extern const char* const Value_ImageFileFormat_JPEG;
extern const char* const Value_ImageFileFormat_PNG;
extern const char* const Value_ImageFileFormat_BMP;
extern const char* const Value_ImageFileFormat_QMDP;
extern const char* const Value_VolumeFileFormat_QMDP;
extern const char* const Value_SignalFileFormat_Default;
extern const char* const Value_ImageFileFormat_Default;
extern const char* const Value_VolumeFileFormat_Default;
} // namespace signal_codec_parameters

// Adds codec-specific parameters to a copy of an initial list.
struct CodecParameterFactory
{
    virtual void FillParameterList(unsigned int category, bool forEncoder,
                                   NamedParameterList& list) const = 0;
};

// Inserts "OriginBottom" and "OriginBack" with its two values, replacing
// parameters of those names, whatever the category and direction.
struct SignalCodecParamFactory : CodecParameterFactory
{
    explicit SignalCodecParamFactory(bool originBottom = false, bool originBack = false)
        : m_originBottom(originBottom), m_originBack(originBack)
    {
    }

    void FillParameterList(unsigned int category, bool forEncoder,
                           NamedParameterList& list) const override;

    bool m_originBottom;
    bool m_originBack;
};

} // namespace quillomard
