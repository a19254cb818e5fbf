#include "dataobjects/volumeoperations.h"

#include "basetools/elementprocessors.h"
#include "dataobjects/blockcopy.h"
#include "dataobjects/linearinterpolators.h"
#include "dataobjects/linearresamplingform.h"
#include "dataobjects/operationsupport.h"
#include "dataobjects/packedsample.h"
#include "dataobjects/resamplingloops.h"

#include <cstdint>
#include <cstring>

namespace quillomard
{
namespace
{

using namespace element_processors;
using namespace sample_processors;
using resampling::LinearForm;

VolumeBase* NewVolume(eSampleFormat format, unsigned int layers, unsigned int rows,
                      unsigned int columns)
{
    switch (sample_formats::ExtractByteSize(format))
    {
    case 1:
        return new Volume<Sample8>(format, layers, rows, columns);
    case 2:
        return new Volume<Sample16>(format, layers, rows, columns);
    case 3:
        return new Volume<Sample24>(format, layers, rows, columns);
    case 4:
        return new Volume<Sample32>(format, layers, rows, columns);
    case 6:
        return new Volume<Sample48>(format, layers, rows, columns);
    case 8:
        return new Volume<Sample64>(format, layers, rows, columns);
    case 12:
        return new Volume<Sample96>(format, layers, rows, columns);
    case 16:
        return new Volume<Sample128>(format, layers, rows, columns);
    default:
        return nullptr;
    }
}

void FillAll(SignalBase& signal, unsigned char value)
{
    if (signal.GetSamplesB() != nullptr)
        std::memset(signal.GetSamplesB(), value, signal.GetTotalByteSize());
}

block_copy::Block BlockOf(const VolumeBase& volume)
{
    return {const_cast<unsigned char*>(volume.GetSamplesB()), volume.GetLayerByteSize(),
            volume.GetRowByteSize(), volume.GetSampleByteSize()};
}

StridedPointer3D Walk(unsigned char* first, const VolumeBase& volume)
{
    return {first, static_cast<std::int32_t>(volume.GetLayerByteSize()),
            static_cast<std::int32_t>(volume.GetRowByteSize()),
            static_cast<std::int32_t>(volume.GetSampleByteSize())};
}

bool CheckResampling(const VolumeBase& destination, const VolumeBase& source)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, destination.GetNumSamples() != 0, "Destination is empty.");
    QM_CHECK_PRECONDITION(ok, source.GetNumSamples() != 0, "Source is empty.");
    ASSERT(destination.CheckSampleFormatMatch(source), "Sample-format mismatch.");
    return ok && destination.CheckSampleByteSizeMatch(source);
}

template <typename P>
void ResampleNearestWith(P&& copier, VolumeBase& destination, const VolumeBase& source)
{
    ResampleElements3D_Nearest(copier, destination, source);
}

void ResampleNearest(VolumeBase& destination, const VolumeBase& source)
{
    switch (destination.GetSampleByteSize())
    {
    case 1:
        ResampleNearestWith(Copy_1<unsigned char>(), destination, source);
        break;
    case 2:
        ResampleNearestWith(Copy_1<unsigned short>(), destination, source);
        break;
    case 4:
        ResampleNearestWith(Copy_1<unsigned int>(), destination, source);
        break;
    default:
        ResampleNearestWith(Copy_N<unsigned char>(destination.GetSampleByteSize()), destination,
                            source);
        break;
    }
}

template <typename Interpolator>
void ResampleLinear(Interpolator&& interpolator, VolumeBase& destination, const VolumeBase& source,
                    unsigned int byteOffset)
{
    const StridedPointer3D dst = Walk(destination.GetSamplesB() + byteOffset, destination);
    const StridedPointer3D src =
        Walk(const_cast<unsigned char*>(source.GetSamplesB()) + byteOffset, source);
    ResampleElements3D_Linear(interpolator, dst.pointer, dst.layerStride, dst.rowStride,
                              dst.elementStride, destination.GetNumLayers(),
                              destination.GetNumRows(), destination.GetNumColumns(), src.pointer,
                              src.layerStride, src.rowStride, src.elementStride,
                              source.GetNumLayers(), source.GetNumRows(), source.GetNumColumns());
}

template <typename Layout>
void ResampleLinearPacked(VolumeBase& destination, const VolumeBase& source)
{
    LinearInterpolator3D_PackedSample4<Layout> interpolator;
    ResamplePackedSamples3D_Linear(interpolator, destination, source);
}

// Exchanges the elements of the first half of an axis with those of the
// second half walked backwards from the last element.
void SwapHalves(VolumeBase& volume, unsigned int layers, unsigned int rows, unsigned int columns,
                StridedPointer3D first, StridedPointer3D second)
{
    Swap_N<unsigned char> swapper(volume.GetSampleByteSize());
    ApplyElementProcessor3D(swapper, layers, rows, columns, first, second);
}

} // namespace

VolumeBase* ManufactureVolume(eSampleFormat format, unsigned int layers, unsigned int rows,
                              unsigned int columns)
{
    VolumeBase* const volume = NewVolume(format, layers, rows, columns);
    if (volume != nullptr)
        FillAll(*volume, 0);
    return volume;
}

VolumeBase* CloneVolume(const VolumeBase& volume)
{
    VolumeBase* const clone = NewVolume(volume.GetSampleFormat(), volume.GetNumLayers(),
                                        volume.GetNumRows(), volume.GetNumColumns());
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
    block_copy::Copy(BlockOf(destination), {destinationLayer, destinationRow, destinationColumn},
                     BlockOf(source), {sourceLayer, sourceRow, sourceColumn},
                     {layerCount, rowCount, columnCount}, reverseLayers, reverseRows);
}

bool TransferSamples3D(VolumeBase& destination, const VolumeBase& source, bool resizeDestination)
{
    SignalOperationsManager::TransferSamplesHandler* const handler =
        SignalOperationsManager::Instance().GetTransferHandler(destination.GetSampleFormat(),
                                                               source.GetSampleFormat());
    if (handler == nullptr)
        return false;
    if (resizeDestination)
    {
        // A changed count gives a fresh block; its bytes that the handler
        // leaves alone must not carry old heap contents.
        const bool allocates = destination.GetNumSamples() != source.GetNumSamples();
        destination.ReserveSampleStorage(source.GetNumLayers(), source.GetNumRows(),
                                         source.GetNumColumns());
        if (allocates)
            FillAll(destination, 0xFF);
    }
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, destination.CheckDimensionMatch(source), "Dimensions mismatch.");
    if (!ok)
        return false;
    TransferSamples1D(destination, source, *handler, false);
    return true;
}

bool Resample3D(VolumeBase& destination, const VolumeBase& source, eResampleFilter filter)
{
    if (!CheckResampling(destination, source))
        return false;
    if (filter == e_rf_nearest)
    {
        ResampleNearest(destination, source);
        return true;
    }
    if (filter != e_rf_linear)
        return false;
    const LinearForm form = resampling::LinearFormOf(destination.GetSampleFormat());
    switch (form.kind)
    {
    case LinearForm::e_bytes:
        ResampleLinear(LinearInterpolator3D_NBytes(form.count), destination, source, 0);
        return true;
    case LinearForm::e_floats:
        ResampleLinear(LinearInterpolator3D_NComponents<float>(form.count), destination, source, 0);
        return true;
    case LinearForm::e_packed4444:
        ResampleLinearPacked<sample_formats::PackedSample4_UShort4444>(destination, source);
        return true;
    case LinearForm::e_packed1555:
        ResampleLinearPacked<sample_formats::PackedSample4_UShort1555>(destination, source);
        return true;
    case LinearForm::e_unsupported:
        break;
    }
    return false;
}

void Resample3D_Nearest(VolumeBase& destination, const VolumeBase& source)
{
    if (CheckResampling(destination, source))
        ResampleNearest(destination, source);
}

void Resample3D_Linear_NBytes(VolumeBase& destination, const VolumeBase& source,
                              unsigned int byteOffset, unsigned int numBytes)
{
    const unsigned int sampleByteSize = destination.GetSampleByteSize();
    bool ok = CheckResampling(destination, source);
    QM_CHECK_PRECONDITION(ok, numBytes <= sampleByteSize, "Num-bytes-per-sample out of range.");
    QM_CHECK_PRECONDITION(ok, signal_walk::IsRunInSample(byteOffset, numBytes, sampleByteSize),
                          "Byte-offset out of range.");
    if (ok)
        ResampleLinear(LinearInterpolator3D_NBytes(numBytes), destination, source, byteOffset);
}

void Resample3D_Linear_NFloats(VolumeBase& destination, const VolumeBase& source,
                               unsigned int componentOffset, unsigned int numComponents)
{
    const unsigned int floatsPerSample = destination.GetSampleByteSize() / 4;
    bool ok = CheckResampling(destination, source);
    QM_CHECK_PRECONDITION(ok, numComponents <= floatsPerSample,
                          "Num-components-per-sample out of range.");
    QM_CHECK_PRECONDITION(
        ok, signal_walk::IsRunInSample(componentOffset, numComponents, floatsPerSample),
        "Component-offset out of range.");
    if (ok)
        ResampleLinear(LinearInterpolator3D_NComponents<float>(numComponents), destination, source,
                       4 * componentOffset);
}

void Resample3D_Linear_PackedSample_UShort4444(VolumeBase& destination, const VolumeBase& source)
{
    ResampleLinearPacked<sample_formats::PackedSample4_UShort4444>(destination, source);
}

void Resample3D_Linear_PackedSample_UShort1555(VolumeBase& destination, const VolumeBase& source)
{
    ResampleLinearPacked<sample_formats::PackedSample4_UShort1555>(destination, source);
}

void CopyToLayer(VolumeBase& volume, unsigned int layerIndex, const SignalBase& signal)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, volume.GetLayerByteSize() == signal.GetTotalByteSize(),
                          "Byte-size mismatch.");
    QM_CHECK_PRECONDITION(ok, layerIndex < volume.GetNumLayers(),
                          "Destination-layer-index out of range.");
    if (ok && signal.GetTotalByteSize() != 0)
        std::memmove(volume.SampleB(layerIndex, 0, 0), signal.GetSamplesB(),
                     signal.GetTotalByteSize());
}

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

void FlipLayers(VolumeBase& volume)
{
    const unsigned int layers = volume.GetNumLayers();
    if (layers < 2)
        return;
    StridedPointer3D first = Walk(volume.GetSamplesB(), volume);
    StridedPointer3D last = Walk(volume.SampleB(layers - 1, 0, 0), volume);
    last.layerStride = -last.layerStride;
    SwapHalves(volume, layers / 2, volume.GetNumRows(), volume.GetNumColumns(), first, last);
}

void FlipRows(VolumeBase& volume)
{
    const unsigned int rows = volume.GetNumRows();
    if (rows < 2)
        return;
    StridedPointer3D first = Walk(volume.GetSamplesB(), volume);
    StridedPointer3D last = Walk(volume.SampleB(0, rows - 1, 0), volume);
    last.rowStride = -last.rowStride;
    SwapHalves(volume, volume.GetNumLayers(), rows / 2, volume.GetNumColumns(), first, last);
}

void FlipColumns(VolumeBase& volume)
{
    const unsigned int columns = volume.GetNumColumns();
    if (columns < 2)
        return;
    StridedPointer3D first = Walk(volume.GetSamplesB(), volume);
    StridedPointer3D last = Walk(volume.SampleB(0, 0, columns - 1), volume);
    last.elementStride = -last.elementStride;
    SwapHalves(volume, volume.GetNumLayers(), volume.GetNumRows(), columns / 2, first, last);
}

} // namespace quillomard
