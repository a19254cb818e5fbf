// Operations on two-dimensional sample containers: make and clone images,
// copy blocks between images of one format, transfer into another format
// through the signal-operations registry, resample, mirror rows or columns,
// fill one byte of every sample of a block, draw checkerboards. Rows always
// come before columns, destinations before sources.
//
// Unsupported requests (no handler, an unsupported filter or format) return
// false and change nothing. Contract violations are the debug variant's
// assertions with the messages of each operation; an operation whose check
// fails does nothing, in both variants, so no sample outside an image is read
// or written. Only ManufactureImage, CloneImage and a resizing
// TransferSamples2D allocate.
//
// New images start zeroed; the block a resizing transfer allocates is filled
// with 0xFF before the handler runs, so bytes the handler leaves alone read
// as opaque alpha.
#pragma once

#include "dataobjects/imagebase.h"
#include "dataobjects/signaloperations.h"
#include "mathtools/color.h"

namespace quillomard
{

// A new Image<T> of the storage class of the format's byte size (1, 2, 3, 4,
// 6, 8, 12 or 16), owned by the caller; null for other sizes.
ImageBase* ManufactureImage(eSampleFormat format, unsigned int rows, unsigned int columns);
// Same format, size and samples; an empty image clones to an empty image.
ImageBase* CloneImage(const ImageBase& image);

// rowCount x columnCount samples (0: the source's rows or columns) from
// (sourceRow, sourceColumn) to (destinationRow, destinationColumn). With
// reverseRows the first destination row receives the last source row. A
// block copied within one image reads as if the source block had been read
// whole before anything was written.
void CopySamples2D(ImageBase& destination, const ImageBase& source, unsigned int rowCount,
                   unsigned int columnCount, unsigned int destinationRow,
                   unsigned int destinationColumn, unsigned int sourceRow,
                   unsigned int sourceColumn, bool reverseRows);

// Through the registry's handler for (destination format, source format);
// false when there is none (the destination is untouched, also when resizing
// was asked). A destination that views external storage cannot be resized:
// its InvalidUsageException passes on.
bool TransferSamples2D(ImageBase& destination, const ImageBase& source, bool resizeDestination);

// The whole source onto the whole destination, whose size the caller chose.
// Nearest: every format. Linear: L8, A8, A8L8, A8R8G8B8, X8R8G8B8 (its fourth
// byte is left alone), A4R4G4B4, A1R5G5B5, FP32NormL, FP32NormA. True when
// the filter and format were handled.
bool Resample2D(ImageBase& destination, const ImageBase& source, eResampleFilter filter);
void Resample2D_Nearest(ImageBase& destination, const ImageBase& source);
// Blends numBytes bytes from byteOffset; the other bytes stay.
void Resample2D_Linear_NBytes(ImageBase& destination, const ImageBase& source,
                              unsigned int byteOffset, unsigned int numBytes);
void Resample2D_Linear_NFloats(ImageBase& destination, const ImageBase& source,
                               unsigned int componentOffset, unsigned int numComponents);
void Resample2D_Linear_PackedSample_UShort4444(ImageBase& destination, const ImageBase& source);
void Resample2D_Linear_PackedSample_UShort1555(ImageBase& destination, const ImageBase& source);

// In place: row k with row rows - 1 - k, column k with columns - 1 - k.
void FlipRows(ImageBase& image);
void FlipColumns(ImageBase& image);

// Byte byteOffset of every sample of the block; the other bytes stay.
void FillBlock(ImageBase& image, unsigned int byteOffset, unsigned char value,
               unsigned int firstRow, unsigned int rowCount, unsigned int firstColumn,
               unsigned int columnCount);

// Cells of cellRows x cellColumns samples (0 counts as 1); the cell holding
// sample (0, 0) gets A, and colours alternate from cell to cell along rows
// and down columns. The byte form writes one byte at byteOffset; the colour
// form writes blue, green, red (not alpha) at tripletOffset.
void GenerateCheckerboard(ImageBase& image, unsigned int byteOffset, unsigned char valueA,
                          unsigned char valueB, unsigned int cellRows, unsigned int cellColumns);
void GenerateCheckerboard(ImageBase& image, unsigned int tripletOffset, color4b colourA,
                          color4b colourB, unsigned int cellRows, unsigned int cellColumns);

} // namespace quillomard
