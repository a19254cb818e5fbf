// Saving and loading signals, images and volumes through the codec manager,
// and the default file extensions of the three categories. Every function
// works on DataCodecManager::Instance(), so a manager must exist. params null
// means the category's default list. A failed save is false, a failed load
// null (false for the As-forms); only the manager's misuse exceptions pass.
#pragma once

#include "basetools/namedparameter.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/signalbase.h"
#include "dataobjects/volumebase.h"

#include <string>

namespace quillomard
{

bool SaveSignal(const SignalBase& signal, const std::string& fileName,
                const std::string& fileFormat, const NamedParameterList* params);
SignalBase* LoadSignal(const std::string& fileName, const NamedParameterList* params);
bool SaveImage(const ImageBase& image, const std::string& fileName, const std::string& fileFormat,
               const NamedParameterList* params);
ImageBase* LoadImage(const std::string& fileName, const NamedParameterList* params);
bool SaveVolume(const VolumeBase& volume, const std::string& fileName,
                const std::string& fileFormat, const NamedParameterList* params);
VolumeBase* LoadVolume(const std::string& fileName, const NamedParameterList* params);

// Loads into a temporary and transfers it into the target, which takes the
// loaded dimensions and keeps its own sample format. False, target untouched,
// when nothing loads or no transfer handler leads to the target's format.
bool LoadSignalAs(SignalBase& target, const std::string& fileName,
                  const NamedParameterList* params);
bool LoadImageAs(ImageBase& target, const std::string& fileName, const NamedParameterList* params);
bool LoadVolumeAs(VolumeBase& target, const std::string& fileName,
                  const NamedParameterList* params);

// "QMDP" -> "qmdp.signal"; "TIFF", "JPEG", "PNG", "BMP" -> the lower-case
// names and "QMDP" -> "qmdp.image"; "QMDP" -> "qmdp.volume". No leading dot.
void RegisterDefaultSignalFileExtensions();
void RegisterDefaultImageFileExtensions();
void RegisterDefaultVolumeFileExtensions();

} // namespace quillomard
