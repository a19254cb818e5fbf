/*
 * Copies, transfers, resamples and mirrors three-dimensional containers. Transfers and most
 * resampling go through templates shared with other container kinds, for which VolumeForm supplies
 * the volume-specific steps: reserving, calling a handler and running the interpolation loops. Box
 * copies check their ranges here and then describe both volumes by their strides for
 * block_copy::Copy. Copies to and from a single layer treat it as one gapless run of bytes, and
 * the flips pass an axis to a common mirror routine.
 */
#include "dataobjects/volumeoperations.h"

#include "basetools/elementprocessors.h"
#include "dataobjects/blockcopy.h"
#include "dataobjects/containeroperations.h"
#include "dataobjects/linearinterpolators.h"
#include "dataobjects/operationsupport.h"
#include "dataobjects/packedsample.h"
#include "dataobjects/resamplingloops.h"
#include "dataobjects/samplerows.h"

#include <cstdint>
#include <cstring>

namespace quillomard
{
namespace
{

using namespace container_operations;
using namespace element_processors;
using namespace sample_processors;
using signal_walk::FillAll;

// The cast lets one Block type describe both sides of a copy; a block made from a const volume may
// serve only as the source. The strides run from layer to row to sample.
block_copy::Block BlockOf(const VolumeBase& volume)
{
    return {const_cast<unsigned char*>(volume.GetSamplesB()), volume.GetLayerByteSize(),
            volume.GetRowByteSize(), volume.GetSampleByteSize()};
}

// The strides are those of the whole volume even when first points into the middle of a sample, so
// a walk meets the same byte of each sample. For 3 rows of 5 columns of 4 bytes they are 60, 20
// and 4.
StridedPointer3D Walk(unsigned char* first, const VolumeBase& volume)
{
    return {first, static_cast<std::int32_t>(volume.GetLayerByteSize()),
            static_cast<std::int32_t>(volume.GetRowByteSize()),
            static_cast<std::int32_t>(volume.GetSampleByteSize())};
}

// What the shared operations need of a three-dimensional container.
struct VolumeForm
{
    using Container = VolumeBase;
    using LinearBytes = LinearInterpolator3D_NBytes;
    using LinearFloats = LinearInterpolator3D_NComponents<float>;
    static constexpr const char* c_dimensionMismatch = "Dimensions mismatch.";

    // A destination with equally many samples in another shape, such as 4 x 3 x 2 against 2 x 3 x
    // 4, keeps its block and only changes dimensions. An external-storage adapter as destination
    // throws here.
    static void ReserveLike(VolumeBase& destination, const VolumeBase& source)
    {
        destination.ReserveSampleStorage(source.GetNumLayers(), source.GetNumRows(),
                                         source.GetNumColumns());
    }

    // The sample counts are checked once more on the way.
    static void Handle(SignalOperationsManager::TransferSamplesHandler& handler,
                       VolumeBase& destination, const VolumeBase& source)
    {
        // Resizing is off because a one-dimensional reservation would turn the volume into one
        // layer of one row.
        TransferSamples1D(destination, source, handler, false);
    }

    template <typename P>
    static void Linear(P& interpolator, VolumeBase& destination, const VolumeBase& source,
                       unsigned int byteOffset)
    {
        // Both walks start byteOffset bytes into the first sample, so source and destination
        // elements are the same part of their samples. The source walk drops const only to fit the
        // pointer type; the source is meant to be read.
        const StridedPointer3D dst = Walk(destination.GetSamplesB() + byteOffset, destination);
        const StridedPointer3D src =
            Walk(const_cast<unsigned char*>(source.GetSamplesB()) + byteOffset, source);
        ResampleElements3D_Linear(
            interpolator, dst.pointer, dst.layerStride, dst.rowStride, dst.elementStride,
            destination.GetNumLayers(), destination.GetNumRows(), destination.GetNumColumns(),
            src.pointer, src.layerStride, src.rowStride, src.elementStride, source.GetNumLayers(),
            source.GetNumRows(), source.GetNumColumns());
    }

    // Packed fields share bytes, so blending whole bytes would spill one field into the next:
    // halfway between 0x10 and 0x20 lies 0x18, where the low four bits become 8 although both
    // inputs have 0 there. Layout tells the interpolator how to separate the fields.
    template <typename Layout>
    static void LinearPacked(VolumeBase& destination, const VolumeBase& source)
    {
        LinearInterpolator3D_PackedSample4<Layout> interpolator;
        ResamplePackedSamples3D_Linear(interpolator, destination, source);
    }
};

} // namespace

VolumeBase* ManufactureVolume(eSampleFormat format, unsigned int layers, unsigned int rows,
                              unsigned int columns)
{
    // New storage starts zeroed (SignalBase).
    return NewContainer<VolumeBase, Volume>(format, layers, rows, columns);
}

VolumeBase* CloneVolume(const VolumeBase& volume)
{
    VolumeBase* const clone =
        NewContainer<VolumeBase, Volume>(volume.GetSampleFormat(), volume.GetNumLayers(),
                                         volume.GetNumRows(), volume.GetNumColumns());
    // CopySamples3D demands non-empty containers, so an empty source is left out and its clone
    // stays empty. The zero counts and offsets select the whole volume.
    if (clone != nullptr && volume.GetNumSamples() != 0)
        CopySamples3D(*clone, volume, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, false);
    return clone;
}

void CopySamples3D(VolumeBase& destination, const VolumeBase& source, unsigned int layerCount,
                   unsigned int rowCount, unsigned int columnCount, unsigned int destinationLayer,
                   unsigned int destinationRow, unsigned int destinationColumn,
                   unsigned int sourceLayer, unsigned int sourceRow, unsigned int sourceColumn,
                   bool reverseLayers, bool reverseRows)
{
    // A count of 0 means the full extent of the source, not what remains after the offset. With 4
    // source layers, sourceLayer 1 and layerCount 0 ask for layers up to 5, so the range check
    // fails and nothing is copied.
    if (layerCount == 0)
        layerCount = source.GetNumLayers();
    if (rowCount == 0)
        rowCount = source.GetNumRows();
    if (columnCount == 0)
        columnCount = source.GetNumColumns();
    bool ok = destination.CheckSampleByteSizeMatch(source);
    ASSERT(destination.CheckSampleFormatMatch(source), "Sample-format mismatch.");
    QM_CHECK_PRECONDITION(ok, destination.GetNumSamples() != 0, "Destination is empty.");
    QM_CHECK_PRECONDITION(ok, source.GetNumSamples() != 0, "Source is empty.");
    // The sums are formed in 64 bits because a 32-bit sum could wrap: offset 4294967295 plus count
    // 2 would become 1 and pass as in range.
    QM_CHECK_PRECONDITION(
        ok, std::uint64_t{destinationLayer} + layerCount <= destination.GetNumLayers(),
        "Destination-offset-z/layer-count out of range.");
    QM_CHECK_PRECONDITION(ok, std::uint64_t{destinationRow} + rowCount <= destination.GetNumRows(),
                          "Destination-offset-y/row-count out of range.");
    QM_CHECK_PRECONDITION(
        ok, std::uint64_t{destinationColumn} + columnCount <= destination.GetNumColumns(),
        "Destination-offset-x/column-count out of range.");
    QM_CHECK_PRECONDITION(ok, std::uint64_t{sourceLayer} + layerCount <= source.GetNumLayers(),
                          "Source-offset-z/layer-count out of range.");
    QM_CHECK_PRECONDITION(ok, std::uint64_t{sourceRow} + rowCount <= source.GetNumRows(),
                          "Source-offset-y/row-count out of range.");
    QM_CHECK_PRECONDITION(ok, std::uint64_t{sourceColumn} + columnCount <= source.GetNumColumns(),
                          "Source-offset-x/column-count out of range.");
    if (!ok)
        return;
    // Offsets and counts are given in layer, row, column order to match the strides from BlockOf.
    block_copy::Copy(BlockOf(destination), {destinationLayer, destinationRow, destinationColumn},
                     BlockOf(source), {sourceLayer, sourceRow, sourceColumn},
                     {layerCount, rowCount, columnCount}, reverseLayers, reverseRows);
}

bool TransferSamples3D(VolumeBase& destination, const VolumeBase& source, bool resizeDestination)
{
    // VolumeForm brings ReserveLike for the resizing case, so the destination takes over all three
    // dimensions of the source, not just its sample count.
    return TransferSamples<VolumeForm>(destination, source, resizeDestination);
}

bool Resample3D(VolumeBase& destination, const VolumeBase& source, eResampleFilter filter)
{
    return Resample<VolumeForm>(destination, source, filter);
}

void Resample3D_Nearest(VolumeBase& destination, const VolumeBase& source)
{
    Resample_Nearest<VolumeForm>(destination, source);
}

void Resample3D_Linear_NBytes(VolumeBase& destination, const VolumeBase& source,
                              unsigned int byteOffset, unsigned int numBytes)
{
    Resample_Linear_NBytes<VolumeForm>(destination, source, byteOffset, numBytes);
}

void Resample3D_Linear_NFloats(VolumeBase& destination, const VolumeBase& source,
                               unsigned int componentOffset, unsigned int numComponents)
{
    Resample_Linear_NFloats<VolumeForm>(destination, source, componentOffset, numComponents);
}

void Resample3D_Linear_PackedSample_UShort4444(VolumeBase& destination, const VolumeBase& source)
{
    // Calls VolumeForm directly with the field layout as template argument, because a packed
    // sample is blended as a whole and has no byte or component range to choose.
    VolumeForm::LinearPacked<sample_formats::PackedSample4_UShort4444>(destination, source);
}

void Resample3D_Linear_PackedSample_UShort1555(VolumeBase& destination, const VolumeBase& source)
{
    VolumeForm::LinearPacked<sample_formats::PackedSample4_UShort1555>(destination, source);
}

void CopyToLayer(VolumeBase& volume, unsigned int layerIndex, const SignalBase& signal)
{
    bool ok = true;
    // Only byte totals are compared, neither formats nor sample counts: a layer of 15 four-byte
    // samples accepts a signal of 30 two-byte samples, whose bytes are taken over unconverted.
    QM_CHECK_PRECONDITION(ok, volume.GetLayerByteSize() == signal.GetTotalByteSize(),
                          "Byte-size mismatch.");
    // An empty volume has 0 layers and fails here for every index, even when the signal is empty
    // too and the sizes agree.
    QM_CHECK_PRECONDITION(ok, layerIndex < volume.GetNumLayers(),
                          "Destination-layer-index out of range.");
    // The signal may share memory with the volume, for example when a one-layer volume is passed
    // as its own signal; memmove allows the overlap, memcpy would not.
    if (ok && signal.GetTotalByteSize() != 0)
        std::memmove(volume.SampleB(layerIndex, 0, 0), signal.GetSamplesB(),
                     signal.GetTotalByteSize());
}

// The signal is not resized and keeps its format label, so the caller must give it exactly one
// layer's bytes beforehand.
void CopyFromLayer(SignalBase& signal, const VolumeBase& volume, unsigned int layerIndex)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, volume.GetLayerByteSize() == signal.GetTotalByteSize(),
                          "Byte-size mismatch.");
    QM_CHECK_PRECONDITION(ok, layerIndex < volume.GetNumLayers(),
                          "Source-layer-index out of range.");
    if (ok && signal.GetTotalByteSize() != 0)
        std::memmove(signal.GetSamplesB(), volume.SampleB(layerIndex, 0, 0),
                     signal.GetTotalByteSize());
}

// The three flips differ only in the axis. Applied together they reverse the order of all samples:
// in a 2 x 3 x 4 volume the sample at (0, 1, 2), index 6, ends at (1, 1, 1), index 17 = 23 - 6.
void FlipLayers(VolumeBase& volume)
{
    sample_rows::Mirror(SampleBlockOf(volume), sample_rows::eAxis::e_layers);
}

void FlipRows(VolumeBase& volume)
{
    sample_rows::Mirror(SampleBlockOf(volume), sample_rows::eAxis::e_rows);
}

void FlipColumns(VolumeBase& volume)
{
    sample_rows::Mirror(SampleBlockOf(volume), sample_rows::eAxis::e_columns);
}

} // namespace quillomard
