/*
 * Copies a block run by run, a run being the part of one row that the block covers. Copy first
 * tries a single memmove for gapless data, then sends reversed overlapping copies through a
 * temporary buffer, and otherwise walks the runs in an order that suits the overlap. Positions and
 * extents are not checked here, so they must lie within both blocks.
 */
#include "dataobjects/blockcopy.h"

#include <cstring>
#include <functional>
#include <vector>

namespace quillomard::block_copy
{
namespace
{

unsigned char* At(const Block& block, Position at)
{
    return block.samples + at.layer * block.layerByteSize + at.row * block.rowByteSize +
           at.column * block.sampleByteSize;
}

// One past the last byte of the block's part that count covers from at.
unsigned char* End(const Block& block, Position at, Extent count, std::size_t runByteSize)
{
    return At(block, {at.layer + count.layers - 1, at.row + count.rows - 1, at.column}) +
           runByteSize;
}

// Half-open ranges, so blocks that merely touch do not overlap. The gaps between rows count as
// covered, so side-by-side blocks of one image may be reported as overlapping, which costs time
// but not correctness. std::less orders even pointers into different arrays, where a plain < is
// unspecified.
bool Overlap(const unsigned char* first1, const unsigned char* end1, const unsigned char* first2,
             const unsigned char* end2)
{
    return std::less<>()(first1, end2) && std::less<>()(first2, end1);
}

} // namespace

void Copy(const Block& destination, Position destinationAt, const Block& source, Position sourceAt,
          Extent count, bool reverseLayers, bool reverseRows)
{
    // End subtracts 1 from the layer and row counts, which would wrap around at zero.
    if (count.layers == 0 || count.rows == 0 || count.columns == 0)
        return;
    const std::size_t run = count.columns * source.sampleByteSize;
    unsigned char* const dstFirst = At(destination, destinationAt);
    const unsigned char* const srcFirst = At(source, sourceAt);

    const bool wholeRows = run == destination.rowByteSize && run == source.rowByteSize;
    // Gaps between layers matter only when more than one layer is copied.
    const bool wholeLayers =
        count.layers == 1 || (count.rows * destination.rowByteSize == destination.layerByteSize &&
                              count.rows * source.rowByteSize == source.layerByteSize);
    if (!reverseLayers && !reverseRows && wholeRows && wholeLayers)
    {
        std::memmove(dstFirst, srcFirst, std::size_t{count.layers} * count.rows * run);
        return;
    }

    const bool overlapping = Overlap(dstFirst, End(destination, destinationAt, count, run),
                                     srcFirst, End(source, sourceAt, count, run));
    if (overlapping && (reverseLayers || reverseRows))
    {
        // A reversed copy within itself: read the source block out first.
        std::vector<unsigned char> copy(std::size_t{count.layers} * count.rows * run);
        // The buffer is separate memory, so neither nested call finds an overlap and the recursion
        // stops there.
        const Block packed{copy.data(), count.rows * run, run, source.sampleByteSize};
        Copy(packed, {0, 0, 0}, source, sourceAt, count, false, false);
        Copy(destination, destinationAt, packed, {0, 0, 0}, count, reverseLayers, reverseRows);
        return;
    }

    // Rows are visited against the direction in which the block moves, so an
    // overlapping source row is read before a destination row covers it.
    const std::size_t numRuns = std::size_t{count.layers} * count.rows;
    // Moving rows 0 to 2 down to rows 1 to 3 copies row 2 first; starting with row 0 would
    // overwrite row 1 before it was read.
    const bool backwards = overlapping && std::less<>()(srcFirst, dstFirst);
    for (std::size_t n = 0; n < numRuns; ++n)
    {
        const std::size_t k = backwards ? numRuns - 1 - n : n;
        // With 3 rows per layer, run 7 is row 1 of layer 2.
        const auto layer = static_cast<std::uint32_t>(k / count.rows);
        const auto row = static_cast<std::uint32_t>(k % count.rows);
        const Position to{destinationAt.layer + layer, destinationAt.row + row,
                          destinationAt.column};
        const Position from{sourceAt.layer + (reverseLayers ? count.layers - 1 - layer : layer),
                            sourceAt.row + (reverseRows ? count.rows - 1 - row : row),
                            sourceAt.column};
        // memmove, as a run may overlap itself when the block shifts by a few columns.
        std::memmove(At(destination, to), At(source, from), run);
    }
}

} // namespace quillomard::block_copy
