// Copies of rectangular blocks of samples between containers of one sample
// size, seen as layers of rows of columns (an image is one layer). Shared by
// the image and volume operations, which check the ranges first.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quillomard::block_copy
{

// A packed sample block: where it starts and how far apart its rows and
// layers lie.
struct Block
{
    unsigned char* samples;
    std::size_t layerByteSize;
    std::size_t rowByteSize;
    std::size_t sampleByteSize;
};

struct Position
{
    std::uint32_t layer;
    std::uint32_t row;
    std::uint32_t column;
};

struct Extent
{
    std::uint32_t layers;
    std::uint32_t rows;
    std::uint32_t columns;
};

// count samples from source position to destination position. Reversal makes
// the first destination layer (row) take the last source layer (row) of the
// block. Whole rows of whole layers copied without reversal move as one run.
// Destination and source may be the same block, overlapping or not: the
// result is as if the source block had been read whole first.
void Copy(const Block& destination, Position destinationAt, const Block& source, Position sourceAt,
          Extent count, bool reverseLayers, bool reverseRows);

} // namespace quillomard::block_copy
