/*
 * Adapts signals, images and volumes to the data-package classes: the codec methods are thin calls
 * into two templates, Save and Load, instantiated per package type. Save runs its refusal checks,
 * then gives a package its byte order, its order flags and a pointer to the container, and writes
 * it. Load sets the read options, reads the file, and either hands the container out or turns a
 * caught exception into a message for the decoder. What differs between categories is supplied
 * from outside: a lambda on save, an overload of SetUpRead on load.
 */
#include "dataobjects/qmdpcodecs.h"

#include "basetools/exception.h"
#include "basetools/filesystem.h"
#include "dataobjects/codecparameters.h"
#include "dataobjects/sampleformat.h"
#include "dataobjects/signalio.h"
#include "platform/regularfile.h"

#include <ios>
#include <string>

namespace quillomard
{
namespace
{

// Each constructor below passes this one constant, so an encoder and its decoder cannot drift
// apart in name; the second constructor argument is what tells signal, image and volume apart.
constexpr const char* kName = "QMDP";

bool Flag(const NamedParameterList& params, const char* name, bool defaultValue)
{
    return params.GetValueBool(name, defaultValue);
}

// Encoders and decoders both ask here, so a save and a load given the same parameters request the
// same row order.
bool OriginBottom(const NamedParameterList& params)
{
    return Flag(params, signal_codec_parameters::Param_OriginBottom,
                signal_codec_parameters::Value_OriginBottom_Default);
}

bool OriginBack(const NamedParameterList& params)
{
    return Flag(params, signal_codec_parameters::Param_OriginBack,
                signal_codec_parameters::Value_OriginBack_Default);
}

// The steps every data-package save shares; setOrder gives the package the
// order flags of its category.
template <typename Package, typename Container, typename SetOrder>
bool Save(const Container& container, const std::string& fileName, const std::string& fileFormat,
          const char* acceptedFormat, const NamedParameterList& params, SetOrder setOrder)
{
    using namespace data_codec_parameters;
    // The format name is compared as text, case included, so "qmdp" is refused where "QMDP" is
    // accepted. A container without samples or with a zero-byte sample format has nothing to store
    // and is refused too.
    if (fileFormat != acceptedFormat || fileName.empty() || container.GetNumSamples() == 0 ||
        sample_formats::ExtractByteSize(container.GetSampleFormat()) == 0)
        return false;
    const std::string path = file_system::GetFullPathName(fileName, false);
    const bool overwrite = Flag(params, Param_FileOverwrite, Value_FileOverwrite_Default);
    // With overwriting off, an existing file ends the save before a package is even built.
    if (!overwrite && file_system::FileExists(path))
        return false;
    Package package;
    package.SetPackageByteOrderOnWrite(
        Flag(params, Param_ByteOrderBigEndian, Value_ByteOrderBigEndian_Default));
    // Must come before SaveToFile, which writes with the flags set so far.
    setOrder(package);
    package.SetPayload(&container);
    return package.SaveToFile(path, false);
}

// Whether the file can be read and starts otherwise than a data package:
// then it is another decoder's to speak of.
bool IsOtherFormat(const std::string& path)
{
    // An unopened file gives false, so the package's own message survives. The zeroed buffer is
    // filled by ReadAt before HasOpeningMarker's body runs, whichever argument is evaluated first,
    // because start itself is only an address.
    platform::RegularFile file;
    char start[32] = {};
    return file.OpenForReading(path) &&
           !DataPackageHeader::HasOpeningMarker(start, file.ReadAt(0, start, sizeof start));
}

std::uint64_t MaxPixels(const NamedParameterList& params)
{
    // Applied to images and volumes only; the signal overload of SetUpRead sets no limit.
    return params.GetValueUInteger(signal_codec_parameters::Param_MaxPixels,
                                   signal_codec_parameters::Value_MaxPixels_Default);
}

// What the decoders' parameters ask of a package's read, per category.
void SetUpRead(DataPackageSignal&, const NamedParameterList&) {}

void SetUpRead(DataPackageImage& package, const NamedParameterList& params)
{
    package.SetRowOrderOnRead(OriginBottom(params));
    package.SetMaxPixels(MaxPixels(params));
}

void SetUpRead(DataPackageVolume& package, const NamedParameterList& params)
{
    package.SetRowOrderOnRead(OriginBottom(params));
    package.SetLayerOrderOnRead(OriginBack(params));
    package.SetMaxPixels(MaxPixels(params));
}

// report takes why nothing loaded: the package's own message when the file
// is a data package or cannot be read, else nothing.
template <typename Package, typename Container, typename Report>
Container* Load(const std::string& fileName, const NamedParameterList& params, Report report)
{
    Package package;
    // The overload follows from the package type. It has to run before LoadFromFile, since the
    // options steer the reading.
    SetUpRead(package, params);
    const std::string path = file_system::GetFullPathName(fileName, false);
    std::string failure;
    try
    {
        package.LoadFromFile(path, true);
        // failure is still empty here, so the decoder is told of no reason after a success.
        report(failure);
        // The local package dies on return, so the container handed out must no longer belong to
        // it.
        return package.GetPayload(true);
    }
    catch (const std::ios_base::failure&)
    {
        failure = "data package cut short";
    }
    catch (const Exception& exception)
    {
        failure = exception.GetMessage();
    }
    // Only a failed load pays for opening the file a second time. A null result with an empty
    // reason thus means the file belongs to some other format.
    report(IsOtherFormat(path) ? std::string() : failure);
    return nullptr;
}

} // namespace

SignalEncoderQMDP::SignalEncoderQMDP() : SignalEncoder(kName, "qmdp.signal") {}

bool SignalEncoderQMDP::SaveSignal(const SignalBase& signal, const std::string& fileName,
                                   const std::string& fileFormat, const NamedParameterList& params)
{
    // Signals have neither rows nor layers, so there are no order flags to set.
    return Save<DataPackageSignal>(signal, fileName, fileFormat,
                                   signal_codec_parameters::Value_SignalFileFormat_QMDP, params,
                                   [](DataPackageSignal&) {});
}

SignalDecoderQMDP::SignalDecoderQMDP() : SignalDecoder(kName, "qmdp.signal") {}

SignalBase* SignalDecoderQMDP::LoadSignal(const std::string& fileName,
                                          const NamedParameterList& params)
{
    // Capturing this is sound because Load calls the lambda only before it returns.
    return Load<DataPackageSignal, SignalBase>(
        fileName, params, [this](const std::string& failure) { SetLoadFailure(failure); });
}

ImageEncoderQMDP::ImageEncoderQMDP() : ImageEncoder(kName, "qmdp.image") {}

bool ImageEncoderQMDP::SaveImage(const ImageBase& image, const std::string& fileName,
                                 const std::string& fileFormat, const NamedParameterList& params)
{
    // params can be captured by reference since Save calls the lambda while it is still running.
    return Save<DataPackageImage>(
        image, fileName, fileFormat, signal_codec_parameters::Value_ImageFileFormat_QMDP, params,
        [&params](DataPackageImage& package) { package.SetRowOrderOnWrite(OriginBottom(params)); });
}

ImageDecoderQMDP::ImageDecoderQMDP() : ImageDecoder(kName, "qmdp.image") {}

ImageBase* ImageDecoderQMDP::LoadImage(const std::string& fileName,
                                       const NamedParameterList& params)
{
    return Load<DataPackageImage, ImageBase>(
        fileName, params, [this](const std::string& failure) { SetLoadFailure(failure); });
}

VolumeEncoderQMDP::VolumeEncoderQMDP() : VolumeEncoder(kName, "qmdp.volume") {}

bool VolumeEncoderQMDP::SaveVolume(const VolumeBase& volume, const std::string& fileName,
                                   const std::string& fileFormat, const NamedParameterList& params)
{
    // Volumes carry two independent order flags, rows and layers, so both are set on write just as
    // SetUpRead sets both on read.
    return Save<DataPackageVolume>(volume, fileName, fileFormat,
                                   signal_codec_parameters::Value_VolumeFileFormat_QMDP, params,
                                   [&params](DataPackageVolume& package)
                                   {
                                       package.SetRowOrderOnWrite(OriginBottom(params));
                                       package.SetLayerOrderOnWrite(OriginBack(params));
                                   });
}

VolumeDecoderQMDP::VolumeDecoderQMDP() : VolumeDecoder(kName, "qmdp.volume") {}

VolumeBase* VolumeDecoderQMDP::LoadVolume(const std::string& fileName,
                                          const NamedParameterList& params)
{
    return Load<DataPackageVolume, VolumeBase>(
        fileName, params, [this](const std::string& failure) { SetLoadFailure(failure); });
}

} // namespace quillomard
