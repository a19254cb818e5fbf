// The data-package codecs: an encoder and a decoder per category, named
// "QMDP" (so "SignalEncoder/QMDP" and so on) and taking only the file-format
// name "QMDP". Encoders read "FileOverwrite", "ByteOrderBigEndian" and, for
// images and volumes, "OriginBottom" (rows stored last first) and, for
// volumes, "OriginBack" (layers stored last first); decoders read
// "OriginBottom" and "OriginBack" (row 0 / layer 0 of the loaded container is
// the bottom row / back layer). File names are made absolute first.
//
// A save checks what it can before it touches the disk and writes through a
// temporary file, so a refused or failed save leaves an existing file as it
// was. No exception leaves a codec: failures are false or null.
#pragma once

#include "dataobjects/datacodec.h"

namespace quillomard
{

class SignalEncoderQMDP : public SignalEncoder
{
public:
    SignalEncoderQMDP();
    bool SaveSignal(const SignalBase& signal, const std::string& fileName,
                    const std::string& fileFormat, const NamedParameterList& params) override;
};

class SignalDecoderQMDP : public SignalDecoder
{
public:
    SignalDecoderQMDP();
    SignalBase* LoadSignal(const std::string& fileName, const NamedParameterList& params) override;
};

class ImageEncoderQMDP : public ImageEncoder
{
public:
    ImageEncoderQMDP();
    bool SaveImage(const ImageBase& image, const std::string& fileName,
                   const std::string& fileFormat, const NamedParameterList& params) override;
};

class ImageDecoderQMDP : public ImageDecoder
{
public:
    ImageDecoderQMDP();
    ImageBase* LoadImage(const std::string& fileName, const NamedParameterList& params) override;
};

class VolumeEncoderQMDP : public VolumeEncoder
{
public:
    VolumeEncoderQMDP();
    bool SaveVolume(const VolumeBase& volume, const std::string& fileName,
                    const std::string& fileFormat, const NamedParameterList& params) override;
};

class VolumeDecoderQMDP : public VolumeDecoder
{
public:
    VolumeDecoderQMDP();
    VolumeBase* LoadVolume(const std::string& fileName, const NamedParameterList& params) override;
};

} // namespace quillomard
