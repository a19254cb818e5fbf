// What every codec is made of: the data-category numbers, the codec base with
// its category, name and format list, the untyped encoder and decoder, and
// the typed bases for signals, images and volumes that prefix their codec's
// name with their category and role ("ImageEncoder/" + name).
//
// Codecs are heap-tracked: the codec manager takes only codecs made with new
// and deletes them itself. Encoders report a declined or failed save with
// false, decoders a declined or failed load with null (and why, see
// DataDecoder::GetLoadFailure); only misuse of the manager throws.
#pragma once

#include "basetools/heaptracked.h"
#include "basetools/namedparameter.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/signalbase.h"
#include "dataobjects/volumebase.h"

#include <string>

namespace quillomard
{

inline constexpr unsigned int DataCategory_Signal = 1;
inline constexpr unsigned int DataCategory_Image = 2;
inline constexpr unsigned int DataCategory_Volume = 3;
inline constexpr unsigned int DataCategory_UserDefined = 0x10000000;

class DataCodecBase : public HeapTracked
{
public:
    DataCodecBase(const DataCodecBase&) = default;
    DataCodecBase& operator=(const DataCodecBase&) = default;
    ~DataCodecBase() override;

    unsigned int GetDataCategory() const { return m_dataCategory; }
    // Unique within its category and direction; compared whole, case-sensitively.
    const std::string& GetCodecName() const { return m_codecName; }
    // Extensions separated by single spaces; shown by dumps, never used to choose.
    const std::string& GetFormatList() const { return m_formatList; }

private:
    friend class DataEncoder;
    friend class DataDecoder;
    DataCodecBase(unsigned int category, const std::string& codecName,
                  const std::string& formatList);

    unsigned int m_dataCategory;
    std::string m_codecName;
    std::string m_formatList;
};

class DataEncoder : public DataCodecBase
{
public:
    // True when the encoder took the request and wrote the file.
    virtual bool SaveData(const void* data, const std::string& fileName,
                          const std::string& fileFormat, const NamedParameterList& params) = 0;

protected:
    DataEncoder(unsigned int category, const std::string& codecName, const std::string& formatList);
};

class DataDecoder : public DataCodecBase
{
public:
    // A new heap object owned by the caller, or null.
    virtual void* LoadData(const std::string& fileName, const NamedParameterList& params) = 0;

    // Why the decoder's last load gave null, as a short phrase, when the file
    // was of its format (or could not be read at all): which limit refused
    // it, or what is wrong with it. Empty after a load, and when the file was
    // of a format the decoder does not know, so that another decoder may
    // speak of it. Decoders that never set it leave it empty.
    const std::string& GetLoadFailure() const { return m_loadFailure; }

protected:
    DataDecoder(unsigned int category, const std::string& codecName, const std::string& formatList);

    void SetLoadFailure(const std::string& failure) { m_loadFailure = failure; }

private:
    std::string m_loadFailure;
};

// The typed bases forward the untyped call without a type check: data given
// under a category must be a container of that category's type.
class SignalEncoder : public DataEncoder
{
public:
    bool SaveData(const void* data, const std::string& fileName, const std::string& fileFormat,
                  const NamedParameterList& params) override;
    virtual bool SaveSignal(const SignalBase& signal, const std::string& fileName,
                            const std::string& fileFormat, const NamedParameterList& params) = 0;

protected:
    SignalEncoder(const std::string& name, const std::string& formatList);
};

class SignalDecoder : public DataDecoder
{
public:
    void* LoadData(const std::string& fileName, const NamedParameterList& params) override;
    virtual SignalBase* LoadSignal(const std::string& fileName,
                                   const NamedParameterList& params) = 0;

protected:
    SignalDecoder(const std::string& name, const std::string& formatList);
};

class ImageEncoder : public DataEncoder
{
public:
    bool SaveData(const void* data, const std::string& fileName, const std::string& fileFormat,
                  const NamedParameterList& params) override;
    virtual bool SaveImage(const ImageBase& image, const std::string& fileName,
                           const std::string& fileFormat, const NamedParameterList& params) = 0;

protected:
    ImageEncoder(const std::string& name, const std::string& formatList);
};

class ImageDecoder : public DataDecoder
{
public:
    void* LoadData(const std::string& fileName, const NamedParameterList& params) override;
    virtual ImageBase* LoadImage(const std::string& fileName, const NamedParameterList& params) = 0;

protected:
    ImageDecoder(const std::string& name, const std::string& formatList);
};

class VolumeEncoder : public DataEncoder
{
public:
    bool SaveData(const void* data, const std::string& fileName, const std::string& fileFormat,
                  const NamedParameterList& params) override;
    virtual bool SaveVolume(const VolumeBase& volume, const std::string& fileName,
                            const std::string& fileFormat, const NamedParameterList& params) = 0;

protected:
    VolumeEncoder(const std::string& name, const std::string& formatList);
};

class VolumeDecoder : public DataDecoder
{
public:
    void* LoadData(const std::string& fileName, const NamedParameterList& params) override;
    virtual VolumeBase* LoadVolume(const std::string& fileName,
                                   const NamedParameterList& params) = 0;

protected:
    VolumeDecoder(const std::string& name, const std::string& formatList);
};

} // namespace quillomard
