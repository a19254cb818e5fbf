/*
 * Gives images their operations: creation, copying, format conversion, resampling, flipping and
 * pattern filling. Conversion and resampling hand ImageForm to shared templates, which get from it
 * what depends on the data having rows and columns. Copies describe an image as a single slice of
 * a three-dimensional block. Copying, block filling and the checkerboards gather their checks in
 * one flag and return without touching the image when it is false.
 */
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
#include "dataobjects/samplerows.h"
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

// An image is passed as one slice, so its total byte size stands where the size of a slice goes.
// The const_cast lets one record type serve both sides; CopySamples2D passes the source only as
// the side to read from.
block_copy::Block BlockOf(const ImageBase& image)
{
    return {const_cast<unsigned char*>(image.GetSamplesB()), image.GetTotalByteSize(),
            image.GetRowByteSize(), image.GetSampleByteSize()};
}

// What the shared operations need of a two-dimensional container.
struct ImageForm
{
    using Container = ImageBase;
    using LinearBytes = LinearInterpolator2D_NBytes;
    using LinearFloats = LinearInterpolator2D_NComponents<float>;
    static constexpr const char* c_dimensionMismatch = "Dimensions mismatch.";

    // Takes over the dimensions only; the destination keeps its own sample format, which is what
    // lets a transfer convert while it resizes.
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

    // Shifting both start pointers while keeping whole-sample strides makes the interpolator start
    // at the chosen byte of each sample: offset 1 in 4-byte samples visits bytes 1, 5 and 9 of a
    // row.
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

    static void FastLinearBytes(ImageBase& destination, const ImageBase& source,
                                unsigned int byteOffset, unsigned int numBytes,
                                resampling::eOtherBytes otherBytes)
    {
        resampling::LinearBytes2D(SampleBlockOf(destination), SampleBlockOf(source), byteOffset,
                                  numBytes, otherBytes);
    }

    // Packed channels share bytes, so they have to be interpolated one by one: halfway between
    // 0x0F and 0x10 a byte average is 15.5, while the two 4-bit channels give 0.5 and 7.5.
    template <typename Layout>
    static void LinearPacked(ImageBase& destination, const ImageBase& source)
    {
        LinearInterpolator2D_PackedSample4<Layout> interpolator;
        ResamplePackedSamples2D_Linear(interpolator, destination, source);
    }
};

// Writes width bytes of colour A or B at offset into each sample: A in the
// cell of the first sample, switching every cellColumns samples along a row
// and every cellRows rows. The first row of each kind (starting with A or
// with B) is drawn cell by cell; every other row takes the colour bytes of
// the first row of its kind.
void DrawCheckerboard(ImageBase& image, unsigned int offset, unsigned int width,
                      const unsigned char* colourA, const unsigned char* colourB,
                      unsigned int cellRows, unsigned int cellColumns)
{
    if (image.GetNumSamples() == 0)
        return;
    // A cell size of 0 counts as 1; otherwise the column loop would never advance and the row
    // division would be by zero.
    cellRows = Max(cellRows, 1u);
    cellColumns = Max(cellColumns, 1u);
    const unsigned int rows = image.GetNumRows();
    const unsigned int columns = image.GetNumColumns();
    const std::size_t size = image.GetSampleByteSize();
    // Marks the bytes that are coloured, so that copying a row leaves the remaining bytes of each
    // sample as they were.
    const sample_rows::SamplePattern colourBytes =
        sample_rows::SamplePattern::Bytes(size, offset, colourA, width);
    const auto drawRow = [&](unsigned char* row, bool startsWithA)
    {
        for (unsigned int first = 0, cell = 0; first < columns; first += cellColumns, ++cell)
        {
            const unsigned char* const colour = (cell % 2 == 0) == startsWithA ? colourA : colourB;
            // Compares what is left before adding, so a huge cell size cannot wrap the sum: 10
            // columns in cells of 4 end at 4, 8 and, as 10 - 8 < 4, at 10.
            const unsigned int end = columns - first < cellColumns ? columns : first + cellColumns;
            for (unsigned int c = first; c < end; ++c)
                std::memcpy(row + c * size + offset, colour, width);
        }
    };
    const unsigned char* firstRowOf[2] = {nullptr, nullptr}; // starting with A, with B
    for (unsigned int r = 0; r < rows; ++r)
    {
        unsigned char* const row = image.SampleB(r, 0);
        // With cellRows 2, rows 0 and 1 are of kind 0 and rows 2 and 3 of kind 1; row 4 is of kind
        // 0 again and copies row 0.
        const unsigned int kind = (r / cellRows) % 2;
        if (firstRowOf[kind] == nullptr)
        {
            drawRow(row, kind == 0);
            firstRowOf[kind] = row;
        }
        else
        {
            sample_rows::CopyMasked(row, firstRowOf[kind], columns, colourBytes);
        }
    }
}

} // namespace

// The caller owns the result. A size of 0 x 0 gives an image without samples that
// TransferSamples2D can size later.
ImageBase* ManufactureImage(eSampleFormat format, unsigned int rows, unsigned int columns)
{
    // New storage starts zeroed (SignalBase).
    return NewContainer<ImageBase, Image>(format, rows, columns);
}

ImageBase* CloneImage(const ImageBase& image)
{
    ImageBase* const clone = NewContainer<ImageBase, Image>(
        image.GetSampleFormat(), image.GetNumRows(), image.GetNumColumns());
    // CopySamples2D demands non-empty images, so an empty one is cloned by format alone; the zero
    // counts ask for the whole source.
    if (clone != nullptr && image.GetNumSamples() != 0)
        CopySamples2D(*clone, image, 0, 0, 0, 0, 0, 0, false);
    return clone;
}

void CopySamples2D(ImageBase& destination, const ImageBase& source, unsigned int rowCount,
                   unsigned int columnCount, unsigned int destinationRow,
                   unsigned int destinationColumn, unsigned int sourceRow,
                   unsigned int sourceColumn, bool reverseRows)
{
    // Zero stands for the source's full extent, not for what remains after the offset: with 10
    // source rows, sourceRow 2 and rowCount 0, the range check sees 2 + 10 > 10 and nothing is
    // copied.
    if (rowCount == 0)
        rowCount = source.GetNumRows();
    if (columnCount == 0)
        columnCount = source.GetNumColumns();
    bool ok = destination.CheckSampleByteSizeMatch(source);
    // A differing format does not clear ok: the copy moves raw bytes and depends on equal sample
    // sizes alone.
    ASSERT(destination.CheckSampleFormatMatch(source), "Sample-format mismatch.");
    QM_CHECK_PRECONDITION(ok, destination.GetNumSamples() != 0, "Destination is empty.");
    QM_CHECK_PRECONDITION(ok, source.GetNumSamples() != 0, "Source is empty.");
    // The sums are formed in 64 bits, as in 32 bits an offset of 4294967295 plus 2 rows would wrap
    // to 1 and pass.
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

// Filters linearly without a choice and asks for the bytes outside the interpolated ones to be set
// to FF, an argument that Resample2D leaves to its default.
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
    sample_rows::Mirror(SampleBlockOf(image), sample_rows::eAxis::e_rows);
}

void FlipColumns(ImageBase& image)
{
    sample_rows::Mirror(SampleBlockOf(image), sample_rows::eAxis::e_columns);
}

// Writes one byte per sample and keeps the others. A count of 0 fills nothing here, unlike in
// CopySamples2D, yet the first row and column must still lie inside the image, so an empty image
// always fails the range check.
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
    if (!ok || rowCount == 0 || columnCount == 0)
        return;
    const sample_rows::SamplePattern pattern =
        sample_rows::SamplePattern::Bytes(image.GetSampleByteSize(), byteOffset, &value, 1);
    // Whole rows lie back to back: one run.
    if (columnCount == columns)
        return sample_rows::Fill(image.SampleB(firstRow, 0), std::size_t{rowCount} * columns,
                                 pattern);
    // The check above bounds firstRow + rowCount by the number of rows, so the sum cannot wrap.
    // Rows are filled singly because the samples beside the block must stay as they are.
    for (unsigned int r = firstRow; r < firstRow + rowCount; ++r)
        sample_rows::Fill(image.SampleB(r, firstColumn), columnCount, pattern);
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

// Three bytes of each colour are used, so the remaining byte of a four-byte sample stays as it
// was. Three bytes from the offset on must fit into the sample: with four-byte samples that allows
// offsets 0 and 1.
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
