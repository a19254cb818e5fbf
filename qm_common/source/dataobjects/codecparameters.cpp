/*
 * Holds the one definition of each parameter name and file-format name that codecs and callers
 * share, and fills in the two origin parameters of a list. The header's extern declarations must
 * come first: a namespace-scope const pointer otherwise has internal linkage, and other units
 * would fail to link.
 */
#include "dataobjects/codecparameters.h"

namespace quillomard
{

namespace data_codec_parameters
{
const char* const Param_FileOverwrite = "FileOverwrite";
const char* const Param_ByteOrderBigEndian = "ByteOrderBigEndian";
const char* const Param_UseCompression = "UseCompression";
const char* const Param_CompressionLevel = "CompressionLevel";
const char* const Param_Quality = "Quality";
} // namespace data_codec_parameters

namespace signal_codec_parameters
{
const char* const Param_OriginBottom = "OriginBottom";
const char* const Param_OriginBack = "OriginBack";
const char* const Param_MaxPixels = "MaxPixels";
const char* const Param_SignalFileFormat = "SignalFileFormat";
const char* const Param_ImageFileFormat = "ImageFileFormat";
const char* const Param_VolumeFileFormat = "VolumeFileFormat";

// The signal, image and volume constants for QMDP spell the same text, so the string alone does
// not tell the category. Compare by content, since equal literals need not share an address.
const char* const Value_SignalFileFormat_QMDP = "QMDP";
const char* const Value_ImageFileFormat_TIFF = "TIFF";
const char* const Value_ImageFileFormat_JPEG = "JPEG";
const char* const Value_ImageFileFormat_PNG = "PNG";
const char* const Value_ImageFileFormat_BMP = "BMP";
const char* const Value_ImageFileFormat_QMDP = "QMDP";
const char* const Value_VolumeFileFormat_QMDP = "QMDP";
// Initialised from the named constants of this same file, which come first.
const char* const Value_SignalFileFormat_Default = Value_SignalFileFormat_QMDP;
const char* const Value_ImageFileFormat_Default = Value_ImageFileFormat_JPEG;
const char* const Value_VolumeFileFormat_Default = Value_VolumeFileFormat_QMDP;
} // namespace signal_codec_parameters

void SignalCodecParamFactory::FillParameterList(unsigned int, bool, NamedParameterList& list) const
{
    // The factory's value wins over an earlier one: a default-constructed factory turns an
    // OriginBottom of true in the list into false.
    list.Insert(NamedParameter(signal_codec_parameters::Param_OriginBottom, m_originBottom), true);
    list.Insert(NamedParameter(signal_codec_parameters::Param_OriginBack, m_originBack), true);
}

} // namespace quillomard
