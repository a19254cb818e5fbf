// Resampling loops: they fill a destination block of one size from a source
// block of another, dimension by dimension. Nearest loops hand the nearest
// source element with each destination element to a destination/source
// element processor; linear loops hand the 2, 4 or 8 surrounding source
// elements and their weights to a linear interpolator.
//
// Position of destination element i of n along a dimension of m source
// elements: a single-precision running sum from step/2 in steps of
// step = 1/(n + 1), times m. The divisor n + 1 makes same-size linear
// resampling a blend, not the identity (4 to 4 samples at 0.4, 1.2, 2.0, 2.8);
// nearest resampling to the same size is the identity. Indices never pass
// the last source element.
//
// Destination elements are visited in storage order. The debug variant
// asserts "Invalid argument." on null pointers (not in the 1-D linear loop).
// A source with no elements along some dimension is never read: the loops
// then process nothing.
#pragma once

#include "basetools/assertion.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/samplerounding.h"
#include "dataobjects/signalbase.h"
#include "dataobjects/volumebase.h"

#include <cstddef>
#include <cstdint>

namespace quillomard
{
namespace resampling
{

// The running position along one destination dimension.
class Axis
{
public:
    // The count is widened to 64 bits before 1 is added, so the largest unsigned count cannot wrap
    // to a division by zero. For 3 destination and 2 source elements the step is 0.25 and the
    // start 0.125, which gives the source coordinates 0.25, 0.75 and 1.25.
    Axis(unsigned int dstCount, unsigned int srcCount)
        : m_step(1.0f / static_cast<float>(std::uint64_t{dstCount} + 1)), m_start(m_step * 0.5f),
          m_position(m_start), m_srcCount(static_cast<float>(srcCount))
    {
    }

    // Inner dimensions are walked again for each outer element, so their axis goes back to the
    // start instead of being built anew with its division.
    void Restart() { m_position = m_start; }
    // The position is summed up, not computed as index times step. The two round differently, so
    // switching would shift some coordinates slightly and with them the weights or even the chosen
    // element.
    void Advance() { m_position = m_position + m_step; }
    // The source coordinate of the current position.
    float SourceCoordinate() const { return m_position * m_srcCount; }

private:
    // The declaration order matters: m_start is computed from m_step and m_position from m_start,
    // and members are initialised in the order they stand here.
    float m_step;
    float m_start;
    float m_position;
    float m_srcCount;
};

// Round(x), but never past the last of srcCount elements.
inline std::ptrdiff_t NearestIndex(float x, unsigned int srcCount)
{
    // srcCount must not be 0, or the subtraction wraps to a huge upper limit; the loops return
    // early on empty sources for this reason. With 3 destination and 2 source elements the
    // coordinates 0.25, 0.75 and 1.25 give the indices 0, 1 and 1.
    return sample_formats::RoundToSample(x, srcCount - 1);
}

// The two neighbours of coordinate x and their weights: g for the lower, f
// for the upper. The last element is its own upper neighbour; a coordinate
// past it (a long running sum) takes the last element alone.
struct LinearTap
{
    // Element indices, not byte offsets. They are signed and pointer-sized, so the loops can
    // multiply them by a 32-bit stride without computing the product in 32 bits.
    std::ptrdiff_t lower;
    std::ptrdiff_t upper;
    // f is the fractional part of the coordinate and g is 1 - f, so the pair sums to one, up to
    // rounding, and a constant source stays constant.
    float f;
    float g;
};

// For x = 1.2 and 4 elements this gives lower 1, upper 2, f = 0.2 and g = 0.8. For x = 3.4 both
// neighbours are element 3 with the weights 0.4 and 0.6, which add up to that element unchanged.
inline LinearTap MakeLinearTap(float x, unsigned int srcCount)
{
    // Needs srcCount > 0, as in NearestIndex; the callers check it.
    const unsigned int last = srcCount - 1;
    // Coordinates are never negative; beyond 2^32 (or NaN) they are past the end.
    const unsigned int i = x < 4294967296.0f ? static_cast<unsigned int>(x) : 0xFFFFFFFFu;
    // Full weight on the lower neighbour; upper still names a valid element, because the
    // interpolator is given both pointers even when one weight is zero.
    if (i > last)
        return {last, last, 0.0f, 1.0f};
    // Not negative, because the conversion to i cut the fraction off. A whole coordinate such as
    // 2.0 gives f = 0 and so takes element 2 alone.
    const float f = x - static_cast<float>(i);
    // The test against last keeps the upper neighbour inside the source. The index is widened
    // before 1 is added, so the sum is not formed in 32 bits.
    return {i, i == last ? std::ptrdiff_t{i} : std::ptrdiff_t{i} + 1, f, 1.0f - f};
}

// Strides count bytes, so the loops move byte pointers and convert only when an element is handed
// over. The caller must pass strides and blocks that suit the processor's element types; nothing
// is checked here.
template <typename T>
T* At(unsigned char* pointer)
{
    return reinterpret_cast<T*>(pointer);
}

// Chosen for source pointers, so the processor receives them as const.
template <typename T>
const T* At(const unsigned char* pointer)
{
    return reinterpret_cast<const T*>(pointer);
}

} // namespace resampling

// ---- Nearest -----------------------------------------------------------------------

template <typename P>
[[gnu::flatten]] void ResampleElements1D_Nearest(P& processor, unsigned char* dst,
                                                 std::int32_t dstStride, unsigned int dstCount,
                                                 const unsigned char* src, std::int32_t srcStride,
                                                 unsigned int srcCount)
{
    using TDst = typename P::DstElement;
    using TSrc = typename P::SrcElement;
    ASSERT(dst != nullptr && src != nullptr, "Invalid argument.");
    // Has to precede the first NearestIndex call, whose srcCount - 1 would wrap for an empty
    // source. An empty destination needs no test, as the loop then runs zero times.
    if (srcCount == 0)
        return;
    resampling::Axis axis(dstCount, srcCount);
    for (unsigned int i = 0; i < dstCount; ++i, dst += dstStride, axis.Advance())
    {
        // A single destination element sits at 0.25 of the source, not at its middle: with 4
        // source elements its coordinate is 1.0, so it takes element 1.
        const std::ptrdiff_t index = resampling::NearestIndex(axis.SourceCoordinate(), srcCount);
        processor.Process(resampling::At<TDst>(dst), resampling::At<TSrc>(src + index * srcStride));
    }
}

// The source is read while the destination is being written, so the two blocks must not overlap,
// or later elements would be taken from results. The flatten attribute asks the compiler to inline
// the calls made in the body, including Process for each element.
template <typename P>
[[gnu::flatten]] void
ResampleElements2D_Nearest(P& processor, unsigned char* dst, std::int32_t dstRowStride,
                           std::int32_t dstElementStride, unsigned int dstRows,
                           unsigned int dstColumns, const unsigned char* src,
                           std::int32_t srcRowStride, std::int32_t srcElementStride,
                           unsigned int srcRows, unsigned int srcColumns)
{
    using TDst = typename P::DstElement;
    using TSrc = typename P::SrcElement;
    ASSERT(dst != nullptr && src != nullptr, "Invalid argument.");
    // One empty dimension is enough to leave nothing to read, even if the other count is not zero.
    if (srcRows == 0 || srcColumns == 0)
        return;
    resampling::Axis rows(dstRows, srcRows);
    // Built once outside the row loop and only restarted inside it.
    resampling::Axis columns(dstColumns, srcColumns);
    for (unsigned int r = 0; r < dstRows; ++r, dst += dstRowStride, rows.Advance())
    {
        // The row is chosen once per destination row; the column loop only adds element offsets to
        // it.
        const unsigned char* const srcRow =
            src + resampling::NearestIndex(rows.SourceCoordinate(), srcRows) * srcRowStride;
        unsigned char* d = dst;
        // Without the restart the second row would go on from where the first ended, and its
        // coordinates would soon stick at the last column.
        columns.Restart();
        for (unsigned int c = 0; c < dstColumns; ++c, d += dstElementStride, columns.Advance())
        {
            const std::ptrdiff_t index =
                resampling::NearestIndex(columns.SourceCoordinate(), srcColumns);
            processor.Process(resampling::At<TDst>(d),
                              resampling::At<TSrc>(srcRow + index * srcElementStride));
        }
    }
}

// The 2-D scheme with a layer loop around it: each level fixes one source offset, and the levels
// below add to it. The strides are independent of each other, so padded rows or layers work as
// long as the strides include the padding.
template <typename P>
[[gnu::flatten]] void
ResampleElements3D_Nearest(P& processor, unsigned char* dst, std::int32_t dstLayerStride,
                           std::int32_t dstRowStride, std::int32_t dstElementStride,
                           unsigned int dstLayers, unsigned int dstRows, unsigned int dstColumns,
                           const unsigned char* src, std::int32_t srcLayerStride,
                           std::int32_t srcRowStride, std::int32_t srcElementStride,
                           unsigned int srcLayers, unsigned int srcRows, unsigned int srcColumns)
{
    using TDst = typename P::DstElement;
    using TSrc = typename P::SrcElement;
    ASSERT(dst != nullptr && src != nullptr, "Invalid argument.");
    if (srcLayers == 0 || srcRows == 0 || srcColumns == 0)
        return;
    resampling::Axis layers(dstLayers, srcLayers);
    resampling::Axis rows(dstRows, srcRows);
    resampling::Axis columns(dstColumns, srcColumns);
    for (unsigned int l = 0; l < dstLayers; ++l, dst += dstLayerStride, layers.Advance())
    {
        // With 3 destination and 2 source layers, the source layers visited are 0, 1 and 1.
        const unsigned char* const srcLayer =
            src + resampling::NearestIndex(layers.SourceCoordinate(), srcLayers) * srcLayerStride;
        unsigned char* dstRow = dst;
        // Rows start over for every layer, and columns below for every row.
        rows.Restart();
        for (unsigned int r = 0; r < dstRows; ++r, dstRow += dstRowStride, rows.Advance())
        {
            const unsigned char* const srcRow =
                srcLayer +
                resampling::NearestIndex(rows.SourceCoordinate(), srcRows) * srcRowStride;
            unsigned char* d = dstRow;
            columns.Restart();
            for (unsigned int c = 0; c < dstColumns; ++c, d += dstElementStride, columns.Advance())
            {
                const std::ptrdiff_t index =
                    resampling::NearestIndex(columns.SourceCoordinate(), srcColumns);
                processor.Process(resampling::At<TDst>(d),
                                  resampling::At<TSrc>(srcRow + index * srcElementStride));
            }
        }
    }
}

// Container forms: pointers, sample sizes as strides and counts of the containers.
template <typename P>
void ResampleElements1D_Nearest(P& processor, SignalBase& dst, const SignalBase& src)
{
    // Argument count picks the raw-block overload above. The processor's element types must match
    // the containers' samples, since only the byte sizes are passed on.
    ResampleElements1D_Nearest(
        processor, dst.GetSamplesB(), static_cast<std::int32_t>(dst.GetSampleByteSize()),
        dst.GetNumSamples(), src.GetSamplesB(), static_cast<std::int32_t>(src.GetSampleByteSize()),
        src.GetNumSamples());
}

// Row counts and column counts are scaled separately, so an image can grow in one direction and
// shrink in the other.
template <typename P>
void ResampleElements2D_Nearest(P& processor, ImageBase& dst, const ImageBase& src)
{
    // The row byte size becomes a signed 32-bit stride, so it has to fit that type; the same holds
    // for the layer size in the 3-D form.
    ResampleElements2D_Nearest(
        processor, dst.GetSamplesB(), static_cast<std::int32_t>(dst.GetRowByteSize()),
        static_cast<std::int32_t>(dst.GetSampleByteSize()), dst.GetNumRows(), dst.GetNumColumns(),
        src.GetSamplesB(), static_cast<std::int32_t>(src.GetRowByteSize()),
        static_cast<std::int32_t>(src.GetSampleByteSize()), src.GetNumRows(), src.GetNumColumns());
}

// Arguments go outermost dimension first, strides as well as counts: layer, row, element. The
// strides share one type, as do the counts, so the compiler would not notice a swap.
template <typename P>
void ResampleElements3D_Nearest(P& processor, VolumeBase& dst, const VolumeBase& src)
{
    ResampleElements3D_Nearest(
        processor, dst.GetSamplesB(), static_cast<std::int32_t>(dst.GetLayerByteSize()),
        static_cast<std::int32_t>(dst.GetRowByteSize()),
        static_cast<std::int32_t>(dst.GetSampleByteSize()), dst.GetNumLayers(), dst.GetNumRows(),
        dst.GetNumColumns(), src.GetSamplesB(), static_cast<std::int32_t>(src.GetLayerByteSize()),
        static_cast<std::int32_t>(src.GetRowByteSize()),
        static_cast<std::int32_t>(src.GetSampleByteSize()), src.GetNumLayers(), src.GetNumRows(),
        src.GetNumColumns());
}

// ---- Linear ------------------------------------------------------------------------

template <typename P>
[[gnu::flatten]] void ResampleElements1D_Linear(P& interpolator, unsigned char* dst,
                                                std::int32_t dstStride, unsigned int dstCount,
                                                const unsigned char* src, std::int32_t srcStride,
                                                unsigned int srcCount)
{
    using TDst = typename P::DstElement;
    using TSrc = typename P::SrcElement;
    // An empty source is turned away before MakeLinearTap, which relies on at least one element.
    if (srcCount == 0)
        return;
    resampling::Axis axis(dstCount, srcCount);
    for (unsigned int i = 0; i < dstCount; ++i, dst += dstStride, axis.Advance())
    {
        // Only the two neighbours contribute, also when shrinking: 9 elements reduced to 2 have
        // the coordinates 1.5 and 4.5, so elements 1 and 2 and then 4 and 5 are blended and the
        // rest are skipped.
        const resampling::LinearTap x =
            resampling::MakeLinearTap(axis.SourceCoordinate(), srcCount);
        // The lower neighbour goes with g and the upper with f; crossing them would mirror the
        // blend between the two.
        interpolator.Process(resampling::At<TDst>(dst),
                             resampling::At<TSrc>(src + x.lower * srcStride), x.g,
                             resampling::At<TSrc>(src + x.upper * srcStride), x.f);
    }
}

// The interpolator's Process must take four source and weight pairs here, against two in the 1-D
// loop and eight in the 3-D one.
template <typename P>
[[gnu::flatten]] void
ResampleElements2D_Linear(P& interpolator, unsigned char* dst, std::int32_t dstRowStride,
                          std::int32_t dstElementStride, unsigned int dstRows,
                          unsigned int dstColumns, const unsigned char* src,
                          std::int32_t srcRowStride, std::int32_t srcElementStride,
                          unsigned int srcRows, unsigned int srcColumns)
{
    using TDst = typename P::DstElement;
    using TSrc = typename P::SrcElement;
    ASSERT(dst != nullptr && src != nullptr, "Invalid argument.");
    if (srcRows == 0 || srcColumns == 0)
        return;
    resampling::Axis rows(dstRows, srcRows);
    resampling::Axis columns(dstColumns, srcColumns);
    for (unsigned int r = 0; r < dstRows; ++r, dst += dstRowStride, rows.Advance())
    {
        // The row tap holds for the whole destination row, so it is computed outside the column
        // loop. On the last source row both pointers can be the same.
        const resampling::LinearTap y = resampling::MakeLinearTap(rows.SourceCoordinate(), srcRows);
        const unsigned char* const row0 = src + y.lower * srcRowStride;
        const unsigned char* const row1 = src + y.upper * srcRowStride;
        unsigned char* d = dst;
        columns.Restart();
        for (unsigned int c = 0; c < dstColumns; ++c, d += dstElementStride, columns.Advance())
        {
            const resampling::LinearTap x =
                resampling::MakeLinearTap(columns.SourceCoordinate(), srcColumns);
            // Byte offsets within a row, used for both row0 and row1.
            const std::ptrdiff_t x0 = x.lower * srcElementStride;
            const std::ptrdiff_t x1 = x.upper * srcElementStride;
            // Pairs are passed with the column changing fastest. For y = 0.4 and x = 1.2 the
            // weights are 0.6 * 0.8 = 0.48, 0.6 * 0.2 = 0.12, 0.4 * 0.8 = 0.32 and 0.4 * 0.2 =
            // 0.08, which sum to 1.
            interpolator.Process(resampling::At<TDst>(d), resampling::At<TSrc>(row0 + x0),
                                 y.g * x.g, resampling::At<TSrc>(row0 + x1), y.g * x.f,
                                 resampling::At<TSrc>(row1 + x0), y.f * x.g,
                                 resampling::At<TSrc>(row1 + x1), y.f * x.f);
        }
    }
}

// Blends the corners of a cell of two layers, two rows and two columns. At a source edge, or where
// a dimension has one element, corners coincide and their weights add up on the same element.
template <typename P>
[[gnu::flatten]] void
ResampleElements3D_Linear(P& interpolator, unsigned char* dst, std::int32_t dstLayerStride,
                          std::int32_t dstRowStride, std::int32_t dstElementStride,
                          unsigned int dstLayers, unsigned int dstRows, unsigned int dstColumns,
                          const unsigned char* src, std::int32_t srcLayerStride,
                          std::int32_t srcRowStride, std::int32_t srcElementStride,
                          unsigned int srcLayers, unsigned int srcRows, unsigned int srcColumns)
{
    using TDst = typename P::DstElement;
    using TSrc = typename P::SrcElement;
    ASSERT(dst != nullptr && src != nullptr, "Invalid argument.");
    if (srcLayers == 0 || srcRows == 0 || srcColumns == 0)
        return;
    resampling::Axis layers(dstLayers, srcLayers);
    resampling::Axis rows(dstRows, srcRows);
    resampling::Axis columns(dstColumns, srcColumns);
    for (unsigned int l = 0; l < dstLayers; ++l, dst += dstLayerStride, layers.Advance())
    {
        // With 3 destination and 2 source layers, the last coordinate is 1.25: both neighbours are
        // layer 1, so the weights 0.75 and 0.25 fall on the same layer.
        const resampling::LinearTap z =
            resampling::MakeLinearTap(layers.SourceCoordinate(), srcLayers);
        const unsigned char* const layer0 = src + z.lower * srcLayerStride;
        const unsigned char* const layer1 = src + z.upper * srcLayerStride;
        unsigned char* dstRow = dst;
        rows.Restart();
        for (unsigned int r = 0; r < dstRows; ++r, dstRow += dstRowStride, rows.Advance())
        {
            const resampling::LinearTap y =
                resampling::MakeLinearTap(rows.SourceCoordinate(), srcRows);
            // Row offsets, unlike the row pointers of the 2-D loop, because the same two offsets
            // apply in both layers.
            const std::ptrdiff_t y0 = y.lower * srcRowStride;
            const std::ptrdiff_t y1 = y.upper * srcRowStride;
            unsigned char* d = dstRow;
            columns.Restart();
            for (unsigned int c = 0; c < dstColumns; ++c, d += dstElementStride, columns.Advance())
            {
                const resampling::LinearTap x =
                    resampling::MakeLinearTap(columns.SourceCoordinate(), srcColumns);
                const std::ptrdiff_t x0 = x.lower * srcElementStride;
                const std::ptrdiff_t x1 = x.upper * srcElementStride;
                // The row and column products are the same for both layers, so they are formed
                // once and then scaled by z.g and z.f. A product of 0.48 with z.f = 0.4 splits
                // into 0.288 for the lower layer and 0.192 for the upper.
                const float w00 = y.g * x.g;
                const float w01 = y.g * x.f;
                const float w10 = y.f * x.g;
                const float w11 = y.f * x.f;
                // Order of the corners: lower layer before upper, within it lower row before
                // upper, within that lower column before upper.
                interpolator.Process(resampling::At<TDst>(d),
                                     resampling::At<TSrc>(layer0 + y0 + x0), z.g * w00,
                                     resampling::At<TSrc>(layer0 + y0 + x1), z.g * w01,
                                     resampling::At<TSrc>(layer0 + y1 + x0), z.g * w10,
                                     resampling::At<TSrc>(layer0 + y1 + x1), z.g * w11,
                                     resampling::At<TSrc>(layer1 + y0 + x0), z.f * w00,
                                     resampling::At<TSrc>(layer1 + y0 + x1), z.f * w01,
                                     resampling::At<TSrc>(layer1 + y1 + x0), z.f * w10,
                                     resampling::At<TSrc>(layer1 + y1 + x1), z.f * w11);
            }
        }
    }
}

// ---- Packed samples ----------------------------------------------------------------

namespace resampling
{

// The debug checks of the packed forms; true when the blocks hold the 2-byte
// samples the interpolator reads and writes (checked in every variant, so a
// misused call never walks past a block).
inline bool CheckPackedSamples(const SignalBase& dst, const SignalBase& src)
{
    // These conditions are only reported. Emptiness needs no refusal, since the loops do nothing
    // for a zero count, and a format mismatch does not change the return value.
    ASSERT(dst.GetNumSamples() != 0, "Destination is empty.");
    ASSERT(src.GetNumSamples() != 0, "Source is empty.");
    ASSERT(dst.GetSampleByteSize() == 2, "Invalid sample-format size.");
    ASSERT(dst.CheckSampleFormatMatch(src), "Sample-format mismatch.");
    // Both sizes are tested because the callers pass a fixed element stride of 2 for each block.
    return dst.GetSampleByteSize() == 2 && src.GetSampleByteSize() == 2;
}

} // namespace resampling

// The interpolator unpacks the fields itself, so it must be the one for the containers' packed
// layout; the byte size alone cannot tell two 16-bit layouts apart.
template <typename P>
void ResamplePackedSamples1D_Linear(P& interpolator, SignalBase& dst, const SignalBase& src)
{
    if (!resampling::CheckPackedSamples(dst, src))
        return;
    ResampleElements1D_Linear(interpolator, dst.GetSamplesB(), 2, dst.GetNumSamples(),
                              src.GetSamplesB(), 2, src.GetNumSamples());
}

template <typename P>
void ResamplePackedSamples2D_Linear(P& interpolator, ImageBase& dst, const ImageBase& src)
{
    if (!resampling::CheckPackedSamples(dst, src))
        return;
    // Only the element stride is fixed at 2; the row strides still come from the containers.
    ResampleElements2D_Linear(
        interpolator, dst.GetSamplesB(), static_cast<std::int32_t>(dst.GetRowByteSize()), 2,
        dst.GetNumRows(), dst.GetNumColumns(), src.GetSamplesB(),
        static_cast<std::int32_t>(src.GetRowByteSize()), 2, src.GetNumRows(), src.GetNumColumns());
}

template <typename P>
void ResamplePackedSamples3D_Linear(P& interpolator, VolumeBase& dst, const VolumeBase& src)
{
    if (!resampling::CheckPackedSamples(dst, src))
        return;
    // Layer and row strides are taken from each container on its own, since source and destination
    // usually differ in size.
    ResampleElements3D_Linear(
        interpolator, dst.GetSamplesB(), static_cast<std::int32_t>(dst.GetLayerByteSize()),
        static_cast<std::int32_t>(dst.GetRowByteSize()), 2, dst.GetNumLayers(), dst.GetNumRows(),
        dst.GetNumColumns(), src.GetSamplesB(), static_cast<std::int32_t>(src.GetLayerByteSize()),
        static_cast<std::int32_t>(src.GetRowByteSize()), 2, src.GetNumLayers(), src.GetNumRows(),
        src.GetNumColumns());
}

} // namespace quillomard
