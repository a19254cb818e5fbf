#include "dataobjects/qmdpcodecs.h"

#include "basetools/filesystem.h"
#include "dataobjects/codecparameters.h"
#include "dataobjects/sampleformat.h"
#include "dataobjects/signalio.h"

namespace quillomard
{
namespace
{

constexpr const char* kName = "QMDP";

bool Flag(const NamedParameterList& params, const char* name, bool defaultValue)
{
    return params.GetValueBool(name, defaultValue);
}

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
    if (fileFormat != acceptedFormat || fileName.empty() || container.GetNumSamples() == 0 ||
        sample_formats::ExtractByteSize(container.GetSampleFormat()) == 0)
        return false;
    const std::string path = file_system::GetFullPathName(fileName, false);
    const bool overwrite = Flag(params, Param_FileOverwrite, Value_FileOverwrite_Default);
    if (!overwrite && file_system::FileExists(path))
        return false;
    Package package;
    package.SetPackageByteOrderOnWrite(
        Flag(params, Param_ByteOrderBigEndian, Value_ByteOrderBigEndian_Default));
    setOrder(package);
    package.SetPayload(&container);
    return package.SaveToFile(path, false);
}

template <typename Package, typename Container, typename SetOrder>
Container* Load(const std::string& fileName, SetOrder setOrder)
{
    Package package;
    setOrder(package);
    if (!package.LoadFromFile(file_system::GetFullPathName(fileName, false), false))
        return nullptr;
    return package.GetPayload(true);
}

} // namespace

SignalEncoderQMDP::SignalEncoderQMDP() : SignalEncoder(kName, "qmdp.signal") {}

bool SignalEncoderQMDP::SaveSignal(const SignalBase& signal, const std::string& fileName,
                                   const std::string& fileFormat, const NamedParameterList& params)
{
    return Save<DataPackageSignal>(signal, fileName, fileFormat,
                                   signal_codec_parameters::Value_SignalFileFormat_QMDP, params,
                                   [](DataPackageSignal&) {});
}

SignalDecoderQMDP::SignalDecoderQMDP() : SignalDecoder(kName, "qmdp.signal") {}

SignalBase* SignalDecoderQMDP::LoadSignal(const std::string& fileName, const NamedParameterList&)
{
    return Load<DataPackageSignal, SignalBase>(fileName, [](DataPackageSignal&) {});
}

ImageEncoderQMDP::ImageEncoderQMDP() : ImageEncoder(kName, "qmdp.image") {}

bool ImageEncoderQMDP::SaveImage(const ImageBase& image, const std::string& fileName,
                                 const std::string& fileFormat, const NamedParameterList& params)
{
    return Save<DataPackageImage>(
        image, fileName, fileFormat, signal_codec_parameters::Value_ImageFileFormat_QMDP, params,
        [&params](DataPackageImage& package) { package.SetRowOrderOnWrite(OriginBottom(params)); });
}

ImageDecoderQMDP::ImageDecoderQMDP() : ImageDecoder(kName, "qmdp.image") {}

ImageBase* ImageDecoderQMDP::LoadImage(const std::string& fileName,
                                       const NamedParameterList& params)
{
    return Load<DataPackageImage, ImageBase>(fileName, [&params](DataPackageImage& package)
                                             { package.SetRowOrderOnRead(OriginBottom(params)); });
}

VolumeEncoderQMDP::VolumeEncoderQMDP() : VolumeEncoder(kName, "qmdp.volume") {}

bool VolumeEncoderQMDP::SaveVolume(const VolumeBase& volume, const std::string& fileName,
                                   const std::string& fileFormat, const NamedParameterList& params)
{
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
    return Load<DataPackageVolume, VolumeBase>(fileName,
                                               [&params](DataPackageVolume& package)
                                               {
                                                   package.SetRowOrderOnRead(OriginBottom(params));
                                                   package.SetLayerOrderOnRead(OriginBack(params));
                                               });
}

} // namespace quillomard
