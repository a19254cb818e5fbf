/*
 * Builds the common part of a codec and bridges the untyped save and load calls to the typed ones.
 * A codec's constructor passes its category, prefixed name and format list up through the encoder
 * or decoder layer to the base, which stores them. Afterwards SaveData and LoadData only cast and
 * forward to the pure virtual typed method, whose result comes back unchanged.
 */
#include "dataobjects/datacodec.h"

#include "basetools/assertion.h"

namespace quillomard
{

DataCodecBase::DataCodecBase(unsigned int category, const std::string& codecName,
                             const std::string& formatList)
    : m_dataCategory(category), m_codecName(codecName), m_formatList(formatList)
{
    // The typed bases have already put their prefix on the name, so only a class derived directly
    // from DataEncoder or DataDecoder can arrive here with an empty one.
    ASSERT(!codecName.empty(), "Codec-name is empty.");
}

DataCodecBase::~DataCodecBase() = default;

// The base constructor is private and befriends only the encoder and decoder, so every codec is
// built through one of the two.
DataEncoder::DataEncoder(unsigned int category, const std::string& codecName,
                         const std::string& formatList)
    : DataCodecBase(category, codecName, formatList)
{
}

DataDecoder::DataDecoder(unsigned int category, const std::string& codecName,
                         const std::string& formatList)
    : DataCodecBase(category, codecName, formatList)
{
}

// The role is part of the stored name: "X" becomes "SignalEncoder/X" here and "SignalDecoder/X" in
// the decoder, and GetCodecName returns the whole string.
SignalEncoder::SignalEncoder(const std::string& name, const std::string& formatList)
    : DataEncoder(DataCategory_Signal, "SignalEncoder/" + name, formatList)
{
}

bool SignalEncoder::SaveData(const void* data, const std::string& fileName,
                             const std::string& fileFormat, const NamedParameterList& params)
{
    // The cast from void adjusts no address, so data must have been a SignalBase pointer when it
    // became untyped, and it must not be null.
    return SaveSignal(*static_cast<const SignalBase*>(data), fileName, fileFormat, params);
}

SignalDecoder::SignalDecoder(const std::string& name, const std::string& formatList)
    : DataDecoder(DataCategory_Signal, "SignalDecoder/" + name, formatList)
{
}

void* SignalDecoder::LoadData(const std::string& fileName, const NamedParameterList& params)
{
    // The result becomes untyped as a SignalBase pointer, so the caller must cast it back to
    // exactly that type before using or deleting it; null stays null.
    return LoadSignal(fileName, params);
}

ImageEncoder::ImageEncoder(const std::string& name, const std::string& formatList)
    : DataEncoder(DataCategory_Image, "ImageEncoder/" + name, formatList)
{
}

bool ImageEncoder::SaveData(const void* data, const std::string& fileName,
                            const std::string& fileFormat, const NamedParameterList& params)
{
    // As for signals, the pointer must have been an ImageBase pointer before it lost its type.
    return SaveImage(*static_cast<const ImageBase*>(data), fileName, fileFormat, params);
}

ImageDecoder::ImageDecoder(const std::string& name, const std::string& formatList)
    : DataDecoder(DataCategory_Image, "ImageDecoder/" + name, formatList)
{
}

void* ImageDecoder::LoadData(const std::string& fileName, const NamedParameterList& params)
{
    return LoadImage(fileName, params);
}

VolumeEncoder::VolumeEncoder(const std::string& name, const std::string& formatList)
    : DataEncoder(DataCategory_Volume, "VolumeEncoder/" + name, formatList)
{
}

bool VolumeEncoder::SaveData(const void* data, const std::string& fileName,
                             const std::string& fileFormat, const NamedParameterList& params)
{
    return SaveVolume(*static_cast<const VolumeBase*>(data), fileName, fileFormat, params);
}

VolumeDecoder::VolumeDecoder(const std::string& name, const std::string& formatList)
    : DataDecoder(DataCategory_Volume, "VolumeDecoder/" + name, formatList)
{
}

void* VolumeDecoder::LoadData(const std::string& fileName, const NamedParameterList& params)
{
    // Callers get the address of the VolumeBase part, not of the concrete volume class.
    return LoadVolume(fileName, params);
}

} // namespace quillomard
