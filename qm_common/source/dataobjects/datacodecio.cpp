/*
 * Gives typed access to DataCodecManager, which handles signals, images and volumes as void
 * pointers tagged with a data category. A save passes the object's address straight on, and a
 * plain load casts the decoder's result back and hands it to the caller. The As-forms go through
 * LoadAs, which holds the loaded object just long enough to transfer its samples into the target.
 * Nothing is kept here between calls. A category must be registered with the manager before saving
 * or loading; setting its extensions does not need that.
 */
#include "dataobjects/datacodecio.h"

#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodec.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/signaloperations.h"
#include "dataobjects/volumeoperations.h"

#include <memory>

namespace quillomard
{
namespace
{

// Category and Container must belong together: the category picks the decoders, and their untyped
// result is taken for a Container without a check.
template <typename Container, typename Transfer>
bool LoadAs(Container& target, unsigned int category, const std::string& fileName,
            const NamedParameterList* params, Transfer transfer)
{
    // The unique_ptr deletes the loaded object on each way out, also when transfer returns false
    // or throws.
    const std::unique_ptr<Container> loaded(
        static_cast<Container*>(DataCodecManager::Instance().LoadData(category, fileName, params)));
    // A null load stops at the first operand, so transfer is not called with a missing object. The
    // true arrives as the lambda's resize argument.
    return loaded != nullptr && transfer(target, *loaded, true);
}

} // namespace

bool SaveSignal(const SignalBase& signal, const std::string& fileName,
                const std::string& fileFormat, const NamedParameterList* params)
{
    // The encoder gets a void pointer made from a SignalBase pointer, so it has to cast back to
    // SignalBase before going on to a derived class.
    return DataCodecManager::Instance().SaveData(DataCategory_Signal, &signal, fileName, fileFormat,
                                                 params);
}

SignalBase* LoadSignal(const std::string& fileName, const NamedParameterList* params)
{
    // Valid only if the decoder made its void pointer from a SignalBase pointer. Null stays null,
    // and the caller owns the result.
    return static_cast<SignalBase*>(
        DataCodecManager::Instance().LoadData(DataCategory_Signal, fileName, params));
}

bool SaveImage(const ImageBase& image, const std::string& fileName, const std::string& fileFormat,
               const NamedParameterList* params)
{
    return DataCodecManager::Instance().SaveData(DataCategory_Image, &image, fileName, fileFormat,
                                                 params);
}

ImageBase* LoadImage(const std::string& fileName, const NamedParameterList* params)
{
    return static_cast<ImageBase*>(
        DataCodecManager::Instance().LoadData(DataCategory_Image, fileName, params));
}

bool SaveVolume(const VolumeBase& volume, const std::string& fileName,
                const std::string& fileFormat, const NamedParameterList* params)
{
    return DataCodecManager::Instance().SaveData(DataCategory_Volume, &volume, fileName, fileFormat,
                                                 params);
}

VolumeBase* LoadVolume(const std::string& fileName, const NamedParameterList* params)
{
    return static_cast<VolumeBase*>(
        DataCodecManager::Instance().LoadData(DataCategory_Volume, fileName, params));
}

bool LoadSignalAs(SignalBase& target, const std::string& fileName, const NamedParameterList* params)
{
    return LoadAs(target, DataCategory_Signal, fileName, params,
                  [](SignalBase& to, const SignalBase& from, bool resize)
                  { return TransferSamples1D(to, from, resize); });
}

bool LoadImageAs(ImageBase& target, const std::string& fileName, const NamedParameterList* params)
{
    return LoadAs(target, DataCategory_Image, fileName, params,
                  [](ImageBase& to, const ImageBase& from, bool resize)
                  { return TransferSamples2D(to, from, resize); });
}

bool LoadVolumeAs(VolumeBase& target, const std::string& fileName, const NamedParameterList* params)
{
    return LoadAs(target, DataCategory_Volume, fileName, params,
                  [](VolumeBase& to, const VolumeBase& from, bool resize)
                  { return TransferSamples3D(to, from, resize); });
}

void RegisterDefaultSignalFileExtensions()
{
    DataCodecManager::Instance().SetDefaultFileFormatExtension(
        DataCategory_Signal, signal_codec_parameters::Value_SignalFileFormat_QMDP, "qmdp.signal");
}

void RegisterDefaultImageFileExtensions()
{
    using namespace signal_codec_parameters;
    static const struct
    {
        // Holds the address of the format constant, not its text, hence the second dereference in
        // the loop.
        const char* const* format;
        const char* extension;
    } entries[] = {
        {&Value_ImageFileFormat_TIFF, "tiff"},       {&Value_ImageFileFormat_JPEG, "jpeg"},
        {&Value_ImageFileFormat_PNG, "png"},         {&Value_ImageFileFormat_BMP, "bmp"},
        {&Value_ImageFileFormat_QMDP, "qmdp.image"},
    };
    // Setting an entry again overwrites it, so a repeated call leaves the same five extensions.
    for (const auto& entry : entries)
        DataCodecManager::Instance().SetDefaultFileFormatExtension(DataCategory_Image,
                                                                   *entry.format, entry.extension);
}

void RegisterDefaultVolumeFileExtensions()
{
    DataCodecManager::Instance().SetDefaultFileFormatExtension(
        DataCategory_Volume, signal_codec_parameters::Value_VolumeFileFormat_QMDP, "qmdp.volume");
}

} // namespace quillomard
