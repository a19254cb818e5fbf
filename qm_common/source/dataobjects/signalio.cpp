/*
 * Writes signals, images and volumes as package payloads and reads them back. A payload is a fixed
 * part of 32-bit words (extents, sample format, flags, a reserved 0) followed by the packed
 * samples. The samples are treated as layers of rows, so one writing and one reading routine serve
 * the three kinds; the flags record a reversed order. Reading checks the fixed part, creates a
 * container, fills it and only then hands it to the package. The order of the words in each
 * SerializePayload must match its DeserializePayload.
 */
#include "dataobjects/signalio.h"

#include "basetools/exception.h"
#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodec.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/sampleformat.h"
#include "dataobjects/signaloperations.h"
#include "dataobjects/volumeoperations.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace quillomard
{
namespace
{

// The flags are separate bits, so a volume can carry both as 6. They are part of the stored data:
// with other values, payloads already written would be refused or read in the wrong order.
constexpr std::uint32_t kFlagRowsReversed = 2;
constexpr std::uint32_t kFlagLayersReversed = 4;
// The bytes in front of the samples: 4 words for a signal, 5 for an image, 6 for a volume. A word
// added to a payload must be added here too, or the size check on reading fails.
constexpr std::uint32_t kSignalFixedBytes = 16;
constexpr std::uint32_t kImageFixedBytes = 20;
constexpr std::uint32_t kVolumeFixedBytes = 24;

// Every payload is layers of rows of samples; a signal is one row, an image
// one layer.
struct Shape
{
    std::uint32_t layers;
    std::uint32_t rows;
    std::uint32_t columns;
};

// Both saturate: three 32-bit counts can overflow 64 bits, and a size that
// wrapped round could match the header's.
std::uint64_t PixelCount(const Shape& shape)
{
    std::uint64_t count = 0;
    // rows x columns is a product of two 32-bit counts and fits 64 bits, so only the
    // multiplication by layers needs the overflow check.
    if (__builtin_mul_overflow(std::uint64_t{shape.rows} * shape.columns, shape.layers, &count))
        return std::numeric_limits<std::uint64_t>::max();
    return count;
}

std::uint64_t PayloadSize(std::uint32_t fixedBytes, const Shape& shape, std::uint32_t sampleSize)
{
    std::uint64_t size = 0;
    // An image of 2 x 3 samples of 4 bytes gives 24 + 20 = 44. A saturated pixel count stays
    // saturated for a sample size above 0: a size of 2 or more overflows again, and with size 1
    // adding the fixed part does.
    if (__builtin_mul_overflow(PixelCount(shape), sampleSize, &size) ||
        __builtin_add_overflow(size, fixedBytes, &size))
        return std::numeric_limits<std::uint64_t>::max();
    return size;
}

// False when the payload size does not fit the header's 32-bit field.
bool FitsSizeField(std::uint64_t size)
{
    return size <= std::numeric_limits<std::uint32_t>::max();
}

bool IsReady(const SignalBase* payload)
{
    // Stricter than the null test in the size queries: a payload without samples, or with a format
    // whose byte size is 0, would be refused by IsSound when read back, so it is not written at
    // all.
    return payload != nullptr && payload->GetNumSamples() != 0 &&
           sample_formats::ExtractByteSize(payload->GetSampleFormat()) != 0;
}

// The checks a read payload's fixed part must pass before anything is
// allocated: counts and sample size not 0, reserved word 0, only the allowed
// flags, and a size that equals the header's and that the stream still holds.
bool IsSound(const Shape& shape, std::uint32_t sampleSize, std::uint32_t flags,
             std::uint32_t allowedFlags, std::uint32_t reserved, std::uint32_t fixedBytes,
             std::uint32_t payloadByteSize, std::istream& in,
             std::uint64_t (*remaining)(std::istream&))
{
    // Clearing the allowed bits leaves the unknown ones: an image allows 2, so flags of 6 leave 4
    // and fail.
    if (shape.layers == 0 || shape.rows == 0 || shape.columns == 0 || sampleSize == 0 ||
        reserved != 0 || (flags & ~allowedFlags) != 0)
        return false;
    const std::uint64_t size = PayloadSize(fixedBytes, shape, sampleSize);
    // The sizes are compared first, so the stream is asked only when they agree. The size includes
    // fixedBytes, so the subtraction cannot wrap. The fixed words have been read by now, so only
    // the samples are still due.
    return size == payloadByteSize && remaining(in) >= size - fixedBytes;
}

void WriteSamples(std::ostream& out, const unsigned char* samples, std::uint32_t sampleSize,
                  const Shape& shape, bool reverseLayers, bool reverseRows)
{
    // Widened before multiplying, so that row and layer offsets are computed in std::size_t and
    // not in 32 bits.
    const std::size_t rowBytes = std::size_t{shape.columns} * sampleSize;
    const std::size_t layerBytes = rowBytes * shape.rows;
    for (std::uint32_t layer = 0; layer < shape.layers; ++layer)
    {
        const std::uint32_t fromLayer = reverseLayers ? shape.layers - 1 - layer : layer;
        // Rows in memory order make one block: one write instead of one a row.
        if (!reverseRows)
        {
            // The count passed here is a 32-bit product, so the samples of one layer must fit 32
            // bits; the containers' own limit on their byte size provides for that.
            WriteByteBlocks(out, samples + fromLayer * layerBytes, sampleSize,
                            shape.rows * shape.columns);
            continue;
        }
        for (std::uint32_t row = 0; row < shape.rows; ++row)
        {
            // Only reversed rows get here. With 2 layers of 2 rows and both axes reversed, the
            // order written is layer 1 row 1, layer 1 row 0, layer 0 row 1, layer 0 row 0.
            const std::uint32_t fromRow = reverseRows ? shape.rows - 1 - row : row;
            WriteByteBlocks(out, samples + fromLayer * layerBytes + fromRow * rowBytes, sampleSize,
                            shape.columns);
        }
    }
}

// Takes the samples in stream order and applies the reversal to where they land, so data written
// reversed and read with the same reversal returns to its old place. Every row of every layer is a
// target exactly once, which matters because the callers pass storage that was not zeroed.
void ReadSamples(std::istream& in, unsigned char* samples, std::uint32_t sampleSize,
                 const Shape& shape, bool reverseLayers, bool reverseRows)
{
    const std::size_t rowBytes = std::size_t{shape.columns} * sampleSize;
    const std::size_t layerBytes = rowBytes * shape.rows;
    for (std::uint32_t layer = 0; layer < shape.layers; ++layer)
    {
        const std::uint32_t toLayer = reverseLayers ? shape.layers - 1 - layer : layer;
        for (std::uint32_t row = 0; row < shape.rows; ++row)
        {
            const std::uint32_t toRow = reverseRows ? shape.rows - 1 - row : row;
            ReadByteBlocks(in, samples + toLayer * layerBytes + toRow * rowBytes, sampleSize,
                           shape.columns);
        }
    }
}

} // namespace

// --- Signal ---

DataPackageSignal::DataPackageSignal() : DataPackage(DataCategory_Signal) {}

// The parameter is a non-const reference, so a const package cannot be copied.
DataPackageSignal::DataPackageSignal(DataPackageSignal& other)
    : DataPackage(other), m_payload(other.m_payload)
{
}

DataPackageSignal& DataPackageSignal::operator=(DataPackageSignal& other)
{
    DataPackage::operator=(other);
    m_payload = other.m_payload;
    return *this;
}

DataPackageSignal::~DataPackageSignal() = default;

void DataPackageSignal::SetPayload(const SignalBase* payload)
{
    // The const is cast away because the same member also holds containers made by reading. A
    // payload set here can therefore be changed through the pointer that GetPayload returns.
    m_payload.Reset(const_cast<SignalBase*>(payload), false);
}

SignalBase* DataPackageSignal::GetPayload(bool release)
{
    return release ? m_payload.Release() : m_payload.Get();
}

void DataPackageSignal::QueryPayloadByteSize(std::uint32_t& byteSize) const
{
    // Only null is refused here: an empty signal gives 16 bytes, although SerializePayload will
    // not write it.
    if (!m_payload)
        QM_THROW(SerializationException, FormatMessage("Payload not ready."));
    // Added in 64 bits, because the sum can pass the 32-bit limit even when the samples do not:
    // with 16 bytes in front, at most 4294967279 bytes of samples fit.
    const std::uint64_t size = std::uint64_t{kSignalFixedBytes} + m_payload->GetTotalByteSize();
    if (!FitsSizeField(size))
        QM_THROW(SerializationException, FormatMessage("Payload too large."));
    byteSize = static_cast<std::uint32_t>(size);
}

void DataPackageSignal::SerializePayload(std::ostream& out) const
{
    if (!IsReady(m_payload.Get()))
        QM_THROW(SerializationException, FormatMessage("Payload not ready."));
    const SignalBase& signal = *m_payload;
    // The operators chain from left to right, so the words go out as count, format, flags and
    // reserved word. A signal has no order to record, and its reader requires both last words to
    // be 0.
    out <= signal.GetNumSamples() <= static_cast<std::uint32_t>(signal.GetSampleFormat()) <=
        std::uint32_t{0} <= std::uint32_t{0};
    WriteSamples(out, signal.GetSamplesB(), signal.GetSampleByteSize(),
                 {1, 1, signal.GetNumSamples()}, false, false);
}

void DataPackageSignal::DeserializePayload(std::istream& in, std::uint32_t payloadByteSize)
{
    // The old payload goes before anything is read, so a read that fails leaves the package
    // without one rather than with stale samples.
    m_payload.Delete();
    std::uint32_t numSamples = 0, format = 0, flags = 0, reserved = 0;
    in >= numSamples >= format >= flags >= reserved;
    // The format is still a raw word from the stream. A byte size of 0 is caught by IsSound, and a
    // size that cannot be stored by the null result of ManufactureSignal.
    const std::uint32_t sampleSize = sample_formats::ExtractByteSize(format);
    const Shape shape{1, 1, numSamples};
    if (!IsSound(shape, sampleSize, flags, 0, reserved, kSignalFixedBytes, payloadByteSize, in,
                 GetRemainingByteCount))
        QM_THROW(DeserializationException, FormatMessage("Corrupted field."));
    SignalBase* signal = nullptr;
    {
        // Zeroing would be wasted, as ReadSamples fills the whole block next. The inner scope ends
        // the sentry right after the container is made, so later allocations on this thread are
        // zeroed as before.
        const UnclearedStorageSentry uncleared;
        signal = ManufactureSignal(static_cast<eSampleFormat>(format), numSamples);
    }
    if (signal == nullptr)
        QM_THROW(DeserializationException, FormatMessage("Unsupported sample-byte-size."));
    // Holds the new signal while it is filled, so an exception from ReadSamples does not leak it;
    // the package receives it only when the samples are in.
    AutoPtr<SignalBase> read(signal);
    ReadSamples(in, signal->GetSamplesB(), sampleSize, shape, false, false);
    m_payload = read;
}

// --- Image ---

DataPackageImage::DataPackageImage() : DataPackage(DataCategory_Image) {}

DataPackageImage::DataPackageImage(DataPackageImage& other)
    : DataPackage(other), m_rowOrderOnWrite(other.m_rowOrderOnWrite),
      m_rowOrderOnRead(other.m_rowOrderOnRead), m_maxPixels(other.m_maxPixels),
      m_payload(other.m_payload)
{
}

// Each member is copied by hand, so a new setting must be added both here and in the copy
// constructor, or copies would silently lose it.
DataPackageImage& DataPackageImage::operator=(DataPackageImage& other)
{
    DataPackage::operator=(other);
    m_rowOrderOnWrite = other.m_rowOrderOnWrite;
    m_rowOrderOnRead = other.m_rowOrderOnRead;
    m_maxPixels = other.m_maxPixels;
    m_payload = other.m_payload;
    return *this;
}

DataPackageImage::~DataPackageImage() = default;

void DataPackageImage::SetPayload(const ImageBase* payload)
{
    m_payload.Reset(const_cast<ImageBase*>(payload), false);
}

ImageBase* DataPackageImage::GetPayload(bool release)
{
    return release ? m_payload.Release() : m_payload.Get();
}

void DataPackageImage::QueryPayloadByteSize(std::uint32_t& byteSize) const
{
    if (!m_payload)
        QM_THROW(SerializationException, FormatMessage("Payload not ready."));
    // With 20 bytes in front, at most 4294967275 bytes of samples fit the size field.
    const std::uint64_t size = std::uint64_t{kImageFixedBytes} + m_payload->GetTotalByteSize();
    if (!FitsSizeField(size))
        QM_THROW(SerializationException, FormatMessage("Payload too large."));
    byteSize = static_cast<std::uint32_t>(size);
}

void DataPackageImage::SerializePayload(std::ostream& out) const
{
    if (!IsReady(m_payload.Get()))
        QM_THROW(SerializationException, FormatMessage("Payload not ready."));
    const ImageBase& image = *m_payload;
    // The flag tells the reader that the last row comes first; it must come from the same setting
    // that WriteSamples gets below, or the image would be read upside down.
    const std::uint32_t flags = m_rowOrderOnWrite ? kFlagRowsReversed : 0;
    out <= image.GetNumRows() <= image.GetNumColumns() <=
        static_cast<std::uint32_t>(image.GetSampleFormat()) <= flags <= std::uint32_t{0};
    WriteSamples(out, image.GetSamplesB(), image.GetSampleByteSize(),
                 {1, image.GetNumRows(), image.GetNumColumns()}, false, m_rowOrderOnWrite);
}

void DataPackageImage::DeserializePayload(std::istream& in, std::uint32_t payloadByteSize)
{
    m_payload.Delete();
    std::uint32_t rows = 0, columns = 0, format = 0, flags = 0, reserved = 0;
    in >= rows >= columns >= format >= flags >= reserved;
    const std::uint32_t sampleSize = sample_formats::ExtractByteSize(format);
    const Shape shape{1, rows, columns};
    // Only the row flag is allowed: an image has one layer, so a layer flag counts as corruption.
    if (!IsSound(shape, sampleSize, flags, kFlagRowsReversed, reserved, kImageFixedBytes,
                 payloadByteSize, in, GetRemainingByteCount))
        QM_THROW(DeserializationException, FormatMessage("Corrupted field."));
    // Tested after IsSound, which has ruled out a saturated count, and before the image is
    // created, so one over the limit costs no sample memory. The limit counts pixels and not
    // bytes, and a count equal to it passes.
    if (PixelCount(shape) > m_maxPixels)
        QM_THROW(DeserializationException,
                 FormatMessage("Image of " + std::to_string(columns) + " x " +
                               std::to_string(rows) + " pixels exceeds the pixel limit of " +
                               std::to_string(m_maxPixels) + "."));
    ImageBase* image = nullptr;
    {
        const UnclearedStorageSentry uncleared;
        image = ManufactureImage(static_cast<eSampleFormat>(format), rows, columns);
    }
    if (image == nullptr)
        QM_THROW(DeserializationException, FormatMessage("Unsupported sample-byte-size."));
    AutoPtr<ImageBase> read(image);
    // Rows are reversed only when the stored order and the wanted order differ. With the flag set
    // and m_rowOrderOnRead false, the first row in the stream goes to the last row, which undoes
    // the reversal on writing. With both set, the rows are kept as they come.
    const bool reverseRows = ((flags & kFlagRowsReversed) != 0) != m_rowOrderOnRead;
    ReadSamples(in, image->GetSamplesB(), sampleSize, shape, false, reverseRows);
    m_payload = read;
}

// --- Volume ---

DataPackageVolume::DataPackageVolume() : DataPackage(DataCategory_Volume) {}

DataPackageVolume::DataPackageVolume(DataPackageVolume& other)
    : DataPackage(other), m_layerOrderOnWrite(other.m_layerOrderOnWrite),
      m_layerOrderOnRead(other.m_layerOrderOnRead), m_rowOrderOnWrite(other.m_rowOrderOnWrite),
      m_rowOrderOnRead(other.m_rowOrderOnRead), m_maxPixels(other.m_maxPixels),
      m_payload(other.m_payload)
{
}

// As with the image, the settings are listed by hand here and in the copy constructor, and the two
// lists must stay the same.
DataPackageVolume& DataPackageVolume::operator=(DataPackageVolume& other)
{
    DataPackage::operator=(other);
    m_layerOrderOnWrite = other.m_layerOrderOnWrite;
    m_layerOrderOnRead = other.m_layerOrderOnRead;
    m_rowOrderOnWrite = other.m_rowOrderOnWrite;
    m_rowOrderOnRead = other.m_rowOrderOnRead;
    m_maxPixels = other.m_maxPixels;
    m_payload = other.m_payload;
    return *this;
}

DataPackageVolume::~DataPackageVolume() = default;

void DataPackageVolume::SetPayload(const VolumeBase* payload)
{
    m_payload.Reset(const_cast<VolumeBase*>(payload), false);
}

VolumeBase* DataPackageVolume::GetPayload(bool release)
{
    return release ? m_payload.Release() : m_payload.Get();
}

// The volume's "Payload not ready." has no class name in front.
void DataPackageVolume::QueryPayloadByteSize(std::uint32_t& byteSize) const
{
    if (!m_payload)
        QM_THROW(SerializationException, "Payload not ready.");
    // With 24 bytes in front, at most 4294967271 bytes of samples fit.
    const std::uint64_t size = std::uint64_t{kVolumeFixedBytes} + m_payload->GetTotalByteSize();
    if (!FitsSizeField(size))
        QM_THROW(SerializationException, FormatMessage("Payload too large."));
    byteSize = static_cast<std::uint32_t>(size);
}

void DataPackageVolume::SerializePayload(std::ostream& out) const
{
    if (!IsReady(m_payload.Get()))
        QM_THROW(SerializationException, "Payload not ready.");
    const VolumeBase& volume = *m_payload;
    // Each axis has its own bit: reversed layers alone give 4, rows alone 2 and both 6. The same
    // two settings are passed to WriteSamples, so the flags describe the order really written.
    const std::uint32_t flags = (m_layerOrderOnWrite ? kFlagLayersReversed : 0) |
                                (m_rowOrderOnWrite ? kFlagRowsReversed : 0);
    out <= volume.GetNumLayers() <= volume.GetNumRows() <= volume.GetNumColumns() <=
        static_cast<std::uint32_t>(volume.GetSampleFormat()) <= flags <= std::uint32_t{0};
    WriteSamples(out, volume.GetSamplesB(), volume.GetSampleByteSize(),
                 {volume.GetNumLayers(), volume.GetNumRows(), volume.GetNumColumns()},
                 m_layerOrderOnWrite, m_rowOrderOnWrite);
}

void DataPackageVolume::DeserializePayload(std::istream& in, std::uint32_t payloadByteSize)
{
    m_payload.Delete();
    std::uint32_t layers = 0, rows = 0, columns = 0, format = 0, flags = 0, reserved = 0;
    in >= layers >= rows >= columns >= format >= flags >= reserved;
    const std::uint32_t sampleSize = sample_formats::ExtractByteSize(format);
    const Shape shape{layers, rows, columns};
    // Both order flags are allowed here; a different bit, such as 1 or 8, fails the check.
    if (!IsSound(shape, sampleSize, flags, kFlagRowsReversed | kFlagLayersReversed, reserved,
                 kVolumeFixedBytes, payloadByteSize, in, GetRemainingByteCount))
        QM_THROW(DeserializationException, FormatMessage("Corrupted field."));
    // The limit applies to all layers together: 10 layers of 100 x 100 count as 100000 pixels.
    if (PixelCount(shape) > m_maxPixels)
        QM_THROW(DeserializationException,
                 FormatMessage("Volume of " + std::to_string(layers) + " layers of " +
                               std::to_string(columns) + " x " + std::to_string(rows) +
                               " pixels exceeds the pixel limit of " + std::to_string(m_maxPixels) +
                               "."));
    VolumeBase* volume = nullptr;
    {
        const UnclearedStorageSentry uncleared;
        volume = ManufactureVolume(static_cast<eSampleFormat>(format), layers, rows, columns);
    }
    if (volume == nullptr)
        QM_THROW(DeserializationException, FormatMessage("Unsupported sample-byte-size."));
    // From here on an exception frees the volume, as m_payload is assigned only after the last row
    // was read.
    AutoPtr<VolumeBase> read(volume);
    // The axes are decided independently. Flags of 6 with only m_layerOrderOnRead set keep the
    // layers as stored and reverse the rows within each layer.
    const bool reverseLayers = ((flags & kFlagLayersReversed) != 0) != m_layerOrderOnRead;
    const bool reverseRows = ((flags & kFlagRowsReversed) != 0) != m_rowOrderOnRead;
    ReadSamples(in, volume->GetSamplesB(), sampleSize, shape, reverseLayers, reverseRows);
    m_payload = read;
}

} // namespace quillomard
