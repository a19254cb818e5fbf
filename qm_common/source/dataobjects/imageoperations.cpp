#include "dataobjects/imageoperations.h"

#include "basetools/elementprocessors.h"
#include "dataobjects/blockcopy.h"
#include "dataobjects/containeroperations.h"
#include "dataobjects/linearbyteresampling.h"
#include "dataobjects/linearinterpolators.h"
#include "dataobjects/mipmaplevel.h"
#include "dataobjects/operationsupport.h"
#include "dataobjects/packedsample.h"
#include "dataobjects/resamplingloops.h"
#include "mathtools/scalar.h"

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

std::int32_t RowStride(const ImageBase& image)
{
    return static_cast<std::int32_t>(image.GetRowByteSize());
}

std::int32_t SampleStride(const ImageBase& image)
{
    return static_cast<std::int32_t>(image.GetSampleByteSize());
}

block_copy::Block BlockOf(const ImageBase& image)
{
    return {const_cast<unsigned char*>(image.GetSamplesB()), image.GetTotalByteSize(),
            image.GetRowByteSize(), image.GetSampleByteSize()};
}

// What the shared operations need of a two-dimensional container.
struct ImageForm
{
    using Container = ImageBase;
    using LinearFloats = LinearInterpolator2D_NComponents<float>;
    static constexpr const char* c_dimensionMismatch = "Dimensions mismatch.";

    static void ReserveLike(ImageBase& destination, const ImageBase& source)
    {
        destination.ReserveSampleStorage(source.GetNumRows(), source.GetNumColumns());
    }

    // The sample counts are checked once more on the way.
    static void Handle(SignalOperationsManager::TransferSamplesHandler& handler,
                       ImageBase& destination, const ImageBase& source)
    {
        TransferSamples1D(destination, source, handler, false);
    }

    template <typename P>
    static void Linear(P& interpolator, ImageBase& destination, const ImageBase& source,
                       unsigned int byteOffset)
    {
        ResampleElements2D_Linear(
            interpolator, destination.GetSamplesB() + byteOffset, RowStride(destination),
            SampleStride(destination), destination.GetNumRows(), destination.GetNumColumns(),
            source.GetSamplesB() + byteOffset, RowStride(source), SampleStride(source),
            source.GetNumRows(), source.GetNumColumns());
    }

    static void LinearBytes(ImageBase& destination, const ImageBase& source,
                            unsigned int byteOffset, unsigned int numBytes,
                            resampling::eOtherBytes otherBytes)
    {
        resampling::LinearBytes2D(SampleBlockOf(destination), SampleBlockOf(source), byteOffset,
                                  numBytes, otherBytes);
    }

    template <typename Layout>
    static void LinearPacked(ImageBase& destination, const ImageBase& source)
    {
        LinearInterpolator2D_PackedSample4<Layout> interpolator;
        ResamplePackedSamples2D_Linear(interpolator, destination, source);
    }
};

void SwapElements(ImageBase& image, unsigned int rows, unsigned int columns, StridedPointer2D first,
                  StridedPointer2D second)
{
    Swap_N<unsigned char> swapper(image.GetSampleByteSize());
    ApplyElementProcessor2D(swapper, rows, columns, first, second);
}

// Writes width bytes of colour A or B into each element: A in the cell of the
// first element, switching every cellColumns elements along a row and every
// cellRows rows. The colours are the caller's, read in place.
class CheckerboardProcessor final : public ElementProcessorInplace<unsigned char>
{
public:
    CheckerboardProcessor(unsigned int width, const unsigned char* colourA,
                          const unsigned char* colourB, unsigned int cellRows,
                          unsigned int cellColumns)
        : m_width(width), m_colourA(colourA), m_colourB(colourB), m_cellRows(cellRows),
          m_cellColumns(cellColumns), m_rowStartColour(colourA), m_colour(colourA)
    {
    }

    void BeginDimension(unsigned int dimension) override
    {
        if (dimension == 0)
        {
            m_rowStartColour = m_colourA;
            m_rowCounter = 0;
        }
        m_colour = m_rowStartColour;
        m_columnCounter = 0;
    }

    void Process(unsigned char* element) override
    {
        std::memcpy(element, m_colour, m_width);
        if (++m_columnCounter == m_cellColumns)
        {
            m_columnCounter = 0;
            m_colour = Other(m_colour);
        }
    }

    void EndDimension(unsigned int) override
    {
        if (++m_rowCounter == m_cellRows)
        {
            m_rowCounter = 0;
            m_rowStartColour = Other(m_rowStartColour);
        }
    }

private:
    const unsigned char* Other(const unsigned char* colour) const
    {
        return colour == m_colourA ? m_colourB : m_colourA;
    }

    unsigned int m_width;
    const unsigned char* m_colourA;
    const unsigned char* m_colourB;
    unsigned int m_cellRows;
    unsigned int m_cellColumns;
    const unsigned char* m_rowStartColour;
    const unsigned char* m_colour;
    unsigned int m_rowCounter = 0;
    unsigned int m_columnCounter = 0;
};

void DrawCheckerboard(ImageBase& image, unsigned int offset, unsigned int width,
                      const unsigned char* colourA, const unsigned char* colourB,
                      unsigned int cellRows, unsigned int cellColumns)
{
    if (image.GetNumSamples() == 0)
        return;
    CheckerboardProcessor processor(width, colourA, colourB, Max(cellRows, 1u),
                                    Max(cellColumns, 1u));
    ApplyElementProcessor2D(processor, image.GetNumRows(), image.GetNumColumns(),
                            {image.GetSamplesB() + offset, RowStride(image), SampleStride(image)});
}

} // namespace

ImageBase* ManufactureImage(eSampleFormat format, unsigned int rows, unsigned int columns)
{
    ImageBase* const image = NewContainer<ImageBase, Image>(format, rows, columns);
    if (image != nullptr)
        FillAll(*image, 0);
    return image;
}

ImageBase* CloneImage(const ImageBase& image)
{
    ImageBase* const clone = NewContainer<ImageBase, Image>(
        image.GetSampleFormat(), image.GetNumRows(), image.GetNumColumns());
    if (clone != nullptr && image.GetNumSamples() != 0)
        CopySamples2D(*clone, image, 0, 0, 0, 0, 0, 0, false);
    return clone;
}

void CopySamples2D(ImageBase& destination, const ImageBase& source, unsigned int rowCount,
                   unsigned int columnCount, unsigned int destinationRow,
                   unsigned int destinationColumn, unsigned int sourceRow,
                   unsigned int sourceColumn, bool reverseRows)
{
    if (rowCount == 0)
        rowCount = source.GetNumRows();
    if (columnCount == 0)
        columnCount = source.GetNumColumns();
    bool ok = destination.CheckSampleByteSizeMatch(source);
    ASSERT(destination.CheckSampleFormatMatch(source), "Sample-format mismatch.");
    QM_CHECK_PRECONDITION(ok, destination.GetNumSamples() != 0, "Destination is empty.");
    QM_CHECK_PRECONDITION(ok, source.GetNumSamples() != 0, "Source is empty.");
    QM_CHECK_PRECONDITION(ok, std::uint64_t{destinationRow} + rowCount <= destination.GetNumRows(),
                          "Destination-row-offset/row-count out of range.");
    QM_CHECK_PRECONDITION(
        ok, std::uint64_t{destinationColumn} + columnCount <= destination.GetNumColumns(),
        "Destination-column-offset/column-count out of range.");
    QM_CHECK_PRECONDITION(ok, std::uint64_t{sourceRow} + rowCount <= source.GetNumRows(),
                          "Source-row-offset/row-count out of range.");
    QM_CHECK_PRECONDITION(ok, std::uint64_t{sourceColumn} + columnCount <= source.GetNumColumns(),
                          "Source-column-offset/column-count out of range.");
    if (!ok)
        return;
    block_copy::Copy(BlockOf(destination), {0, destinationRow, destinationColumn}, BlockOf(source),
                     {0, sourceRow, sourceColumn}, {1, rowCount, columnCount}, false, reverseRows);
}

bool TransferSamples2D(ImageBase& destination, const ImageBase& source, bool resizeDestination)
{
    return TransferSamples<ImageForm>(destination, source, resizeDestination);
}

bool Resample2D(ImageBase& destination, const ImageBase& source, eResampleFilter filter)
{
    return Resample<ImageForm>(destination, source, filter);
}

bool ResampleLevel2D(ImageBase& level, const ImageBase& previous)
{
    return Resample<ImageForm>(level, previous, e_rf_linear, resampling::eOtherBytes::e_setToFF);
}

void Resample2D_Nearest(ImageBase& destination, const ImageBase& source)
{
    Resample_Nearest<ImageForm>(destination, source);
}

void Resample2D_Linear_NBytes(ImageBase& destination, const ImageBase& source,
                              unsigned int byteOffset, unsigned int numBytes)
{
    Resample_Linear_NBytes<ImageForm>(destination, source, byteOffset, numBytes);
}

void Resample2D_Linear_NFloats(ImageBase& destination, const ImageBase& source,
                               unsigned int componentOffset, unsigned int numComponents)
{
    Resample_Linear_NFloats<ImageForm>(destination, source, componentOffset, numComponents);
}

void Resample2D_Linear_PackedSample_UShort4444(ImageBase& destination, const ImageBase& source)
{
    ImageForm::LinearPacked<sample_formats::PackedSample4_UShort4444>(destination, source);
}

void Resample2D_Linear_PackedSample_UShort1555(ImageBase& destination, const ImageBase& source)
{
    ImageForm::LinearPacked<sample_formats::PackedSample4_UShort1555>(destination, source);
}

void FlipRows(ImageBase& image)
{
    const unsigned int rows = image.GetNumRows();
    if (rows < 2)
        return;
    unsigned char* const top = image.GetSamplesB();
    unsigned char* const bottom = top + std::size_t{rows - 1} * image.GetRowByteSize();
    SwapElements(image, rows / 2, image.GetNumColumns(),
                 {top, RowStride(image), SampleStride(image)},
                 {bottom, -RowStride(image), SampleStride(image)});
}

void FlipColumns(ImageBase& image)
{
    const unsigned int columns = image.GetNumColumns();
    if (columns < 2)
        return;
    unsigned char* const left = image.GetSamplesB();
    unsigned char* const right = left + std::size_t{columns - 1} * image.GetSampleByteSize();
    SwapElements(image, image.GetNumRows(), columns / 2,
                 {left, RowStride(image), SampleStride(image)},
                 {right, RowStride(image), -SampleStride(image)});
}

void FillBlock(ImageBase& image, unsigned int byteOffset, unsigned char value,
               unsigned int firstRow, unsigned int rowCount, unsigned int firstColumn,
               unsigned int columnCount)
{
    const unsigned int rows = image.GetNumRows();
    const unsigned int columns = image.GetNumColumns();
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, signal_walk::IsByteInSample(byteOffset, image.GetSampleByteSize()),
                          "Byte-offset out of range.");
    QM_CHECK_PRECONDITION(ok,
                          firstRow < rows && std::uint64_t{firstRow} + rowCount <= rows &&
                              firstColumn < columns &&
                              std::uint64_t{firstColumn} + columnCount <= columns,
                          "Block-indices out of range");
    if (!ok)
        return;
    Process_Fill1<unsigned char> filler(value);
    ApplyElementProcessor2D(
        filler, rowCount, columnCount,
        {image.SampleB(firstRow, firstColumn) + byteOffset, RowStride(image), SampleStride(image)});
}

void GenerateCheckerboard(ImageBase& image, unsigned int byteOffset, unsigned char valueA,
                          unsigned char valueB, unsigned int cellRows, unsigned int cellColumns)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, signal_walk::IsByteInSample(byteOffset, image.GetSampleByteSize()),
                          "Byte-offset out of range.");
    if (ok)
        DrawCheckerboard(image, byteOffset, 1, &valueA, &valueB, cellRows, cellColumns);
}

void GenerateCheckerboard(ImageBase& image, unsigned int tripletOffset, color4b colourA,
                          color4b colourB, unsigned int cellRows, unsigned int cellColumns)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok,
                          signal_walk::IsTripletInSample(tripletOffset, image.GetSampleByteSize()),
                          "Triplet-offset out of range.");
    if (ok)
        DrawCheckerboard(image, tripletOffset, 3, colourA.ToPtr(), colourB.ToPtr(), cellRows,
                         cellColumns);
}

} // namespace quillomard
