// The three concrete data packages, each carrying one sample container.
//
// Payloads, every number unsigned 32-bit in the package's byte order, s the
// bytes per sample (the top byte of the format):
//   signal: NumSamples, SampleFormat, flags 0, reserved 0, the samples;
//   image:  NumRows, NumColumns, SampleFormat, flags, reserved 0, the rows;
//   volume: NumLayers, NumRows, NumColumns, SampleFormat, flags, reserved 0,
//           the layers of rows.
// Flag 2: rows stored last row first; flag 4 (volumes): layers stored last
// layer first. A sample's bytes are reversed as one block when the package's
// byte order is not the machine's. A reader gets the rows and layers in the
// order the writer had in memory, or reversed when its read flag is set.
//
// A reader checks every count before it allocates: the size they give must
// equal the header's PayloadByteSize and fit in what the stream still holds,
// else "Corrupted field."; and an image of more pixels than its pixel limit
// (a volume: in all its layers) is refused with a message that names the
// limit. A read that fails inside the payload leaves the package without
// payload.
#pragma once

#include "basetools/constructs.h"
#include "dataobjects/codecparameters.h"
#include "dataobjects/datapackage.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/signalbase.h"
#include "dataobjects/volumebase.h"

namespace quillomard
{

class DataPackageSignal : public DataPackage
{
public:
    DataPackageSignal();
    // Copies take the payload over with its ownership (see AutoPtr).
    DataPackageSignal(DataPackageSignal& other);
    DataPackageSignal& operator=(DataPackageSignal& other);
    ~DataPackageSignal() override;

    // Referred to, not owned: the caller keeps it alive until it is written.
    void SetPayload(const SignalBase* payload);
    // With release the caller takes the ownership over.
    SignalBase* GetPayload(bool release);

protected:
    void QueryPayloadByteSize(std::uint32_t& byteSize) const override;
    void SerializePayload(std::ostream& out) const override;
    void DeserializePayload(std::istream& in, std::uint32_t payloadByteSize) override;

private:
    AutoPtr<SignalBase> m_payload;
};

class DataPackageImage : public DataPackage
{
public:
    DataPackageImage();
    DataPackageImage(DataPackageImage& other);
    DataPackageImage& operator=(DataPackageImage& other);
    ~DataPackageImage() override;

    void SetPayload(const ImageBase* payload);
    ImageBase* GetPayload(bool release);
    void SetRowOrderOnWrite(bool reverse) { m_rowOrderOnWrite = reverse; }
    void SetRowOrderOnRead(bool reverse) { m_rowOrderOnRead = reverse; }
    // The most pixels a read image may have; the codecs' "MaxPixels" default
    // until set.
    void SetMaxPixels(std::uint64_t maxPixels) { m_maxPixels = maxPixels; }

protected:
    void QueryPayloadByteSize(std::uint32_t& byteSize) const override;
    void SerializePayload(std::ostream& out) const override;
    void DeserializePayload(std::istream& in, std::uint32_t payloadByteSize) override;

private:
    bool m_rowOrderOnWrite = false;
    bool m_rowOrderOnRead = false;
    std::uint64_t m_maxPixels = signal_codec_parameters::Value_MaxPixels_Default;
    AutoPtr<ImageBase> m_payload;
};

class DataPackageVolume : public DataPackage
{
public:
    DataPackageVolume();
    DataPackageVolume(DataPackageVolume& other);
    DataPackageVolume& operator=(DataPackageVolume& other);
    ~DataPackageVolume() override;

    void SetPayload(const VolumeBase* payload);
    VolumeBase* GetPayload(bool release);
    void SetLayerOrderOnWrite(bool reverse) { m_layerOrderOnWrite = reverse; }
    void SetLayerOrderOnRead(bool reverse) { m_layerOrderOnRead = reverse; }
    void SetRowOrderOnWrite(bool reverse) { m_rowOrderOnWrite = reverse; }
    void SetRowOrderOnRead(bool reverse) { m_rowOrderOnRead = reverse; }
    // The most pixels a read volume may have in all its layers; the codecs'
    // "MaxPixels" default until set.
    void SetMaxPixels(std::uint64_t maxPixels) { m_maxPixels = maxPixels; }

protected:
    void QueryPayloadByteSize(std::uint32_t& byteSize) const override;
    void SerializePayload(std::ostream& out) const override;
    void DeserializePayload(std::istream& in, std::uint32_t payloadByteSize) override;

private:
    bool m_layerOrderOnWrite = false;
    bool m_layerOrderOnRead = false;
    bool m_rowOrderOnWrite = false;
    bool m_rowOrderOnRead = false;
    std::uint64_t m_maxPixels = signal_codec_parameters::Value_MaxPixels_Default;
    AutoPtr<VolumeBase> m_payload;
};

} // namespace quillomard
