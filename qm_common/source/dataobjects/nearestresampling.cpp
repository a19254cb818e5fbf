#include "dataobjects/nearestresampling.h"

#include "dataobjects/resamplingloops.h"

#include <cstdint>
#include <cstring>

namespace quillomard::resampling
{
namespace
{

// Columns whose source samples are worked out at a time, once for all rows:
// on the stack, so nothing is allocated.
constexpr unsigned int c_columnsPerRound = 2048;

// Sample c of the row is the source row's sample at byte offset offsets[c].
// A size of 0 stands for any other sample size.
template <std::size_t Size>
void GatherRow(unsigned char* dst, const unsigned char* srcRow, const std::uint32_t* offsets,
               unsigned int count, std::size_t size)
{
    if constexpr (Size != 0)
        size = Size;
    for (unsigned int c = 0; c < count; ++c)
        std::memcpy(dst + c * size, srcRow + offsets[c], size);
}

using GatherFunction = void (*)(unsigned char*, const unsigned char*, const std::uint32_t*,
                                unsigned int, std::size_t);

GatherFunction GatherFor(std::size_t sampleByteSize)
{
    switch (sampleByteSize)
    {
    case 1:
        return GatherRow<1>;
    case 2:
        return GatherRow<2>;
    case 3:
        return GatherRow<3>;
    case 4:
        return GatherRow<4>;
    case 6:
        return GatherRow<6>;
    case 8:
        return GatherRow<8>;
    case 12:
        return GatherRow<12>;
    case 16:
        return GatherRow<16>;
    default:
        return GatherRow<0>;
    }
}

// The destination columns as spans that read consecutive source samples:
// the first column of each, the byte offset of its source sample and the
// count. Only a few are kept: beyond them the columns are gathered.
struct Spans
{
    static constexpr unsigned int c_kept = 64;

    unsigned int count = 0; // c_kept + 1: too many to copy
    std::uint32_t first[c_kept];
    std::uint32_t source[c_kept];
    std::uint32_t length[c_kept];

    bool IsCopied() const { return count <= c_kept; }

    void CopyRow(unsigned char* dstRow, const unsigned char* srcRow, std::size_t size) const
    {
        for (unsigned int k = 0; k < count; ++k)
            std::memmove(dstRow + first[k] * size, srcRow + source[k], length[k] * size);
    }
};

// Spans of a row; copied when they are few and long (the same size gives one,
// or a few where the running position slips).
Spans SpansOf(unsigned int dstColumns, unsigned int srcColumns, std::size_t size)
{
    Spans spans;
    Axis columns(dstColumns, srcColumns);
    std::uint32_t next = 0;
    for (unsigned int c = 0; c < dstColumns; ++c, columns.Advance())
    {
        const auto offset =
            static_cast<std::uint32_t>(NearestIndex(columns.SourceCoordinate(), srcColumns) * size);
        if (spans.count != 0 && offset == next)
        {
            ++spans.length[spans.count - 1];
        }
        else if (++spans.count <= Spans::c_kept)
        {
            spans.first[spans.count - 1] = c;
            spans.source[spans.count - 1] = offset;
            spans.length[spans.count - 1] = 1;
        }
        else
        {
            return spans;
        }
        next = offset + static_cast<std::uint32_t>(size);
    }
    if (spans.count * 16 > dstColumns)
        spans.count = Spans::c_kept + 1;
    return spans;
}

// Rows copied whole, gathered into one move while they follow each other in
// both blocks.
class PendingRun
{
public:
    void Add(unsigned char* dst, const unsigned char* src, std::size_t bytes)
    {
        if (m_bytes != 0 && (dst != m_dst + m_bytes || src != m_src + m_bytes))
            Flush();
        if (m_bytes == 0)
        {
            m_dst = dst;
            m_src = src;
        }
        m_bytes += bytes;
    }

    void Flush()
    {
        if (m_bytes != 0)
            std::memmove(m_dst, m_src, m_bytes);
        m_bytes = 0;
    }

private:
    unsigned char* m_dst = nullptr;
    const unsigned char* m_src = nullptr;
    std::size_t m_bytes = 0;
};

} // namespace

void NearestSamples(const SampleBlock& dst, const SampleBlock& src)
{
    if (src.layers == 0 || src.rows == 0 || src.columns == 0 || dst.columns == 0)
        return;
    const std::size_t size = dst.sampleByteSize;
    const std::size_t rowBytes = dst.columns * size;
    const Spans spans = SpansOf(dst.columns, src.columns, size);
    // Whole source rows copied into consecutive destination rows, when both
    // lie back to back, move as one run.
    const bool wholeRows = spans.count == 1 && spans.source[0] == 0 && dst.columns == src.columns &&
                           dst.rowByteSize == rowBytes && src.rowByteSize == rowBytes;
    const GatherFunction gather = GatherFor(size);
    std::uint32_t offsets[c_columnsPerRound];
    Axis columns(dst.columns, src.columns);
    // Spans are copied along whole rows; gathered columns a round at a time.
    unsigned int count = 0;
    for (unsigned int first = 0; first < dst.columns; first += count)
    {
        count = spans.IsCopied() || dst.columns - first < c_columnsPerRound ? dst.columns - first
                                                                            : c_columnsPerRound;
        if (!spans.IsCopied())
        {
            for (unsigned int c = 0; c < count; ++c, columns.Advance())
                offsets[c] = static_cast<std::uint32_t>(
                    NearestIndex(columns.SourceCoordinate(), src.columns) * size);
        }
        const std::size_t runBytes = count * size;
        Axis layers(dst.layers, src.layers);
        for (unsigned int l = 0; l < dst.layers; ++l, layers.Advance())
        {
            const unsigned char* const srcLayer =
                src.samples +
                NearestIndex(layers.SourceCoordinate(), src.layers) * src.layerByteSize;
            unsigned char* dstRow = dst.samples + l * dst.layerByteSize + first * size;
            const unsigned char* previousSrcRow = nullptr;
            const unsigned char* previousDstRow = nullptr;
            PendingRun run;
            Axis rows(dst.rows, src.rows);
            for (unsigned int r = 0; r < dst.rows; ++r, dstRow += dst.rowByteSize, rows.Advance())
            {
                const unsigned char* const srcRow =
                    srcLayer + NearestIndex(rows.SourceCoordinate(), src.rows) * src.rowByteSize;
                if (srcRow == previousSrcRow)
                    std::memcpy(dstRow, previousDstRow, runBytes);
                else if (wholeRows)
                    run.Add(dstRow, srcRow, runBytes);
                else if (spans.IsCopied())
                    spans.CopyRow(dstRow, srcRow, size);
                else
                    gather(dstRow, srcRow, offsets, count, size);
                previousSrcRow = srcRow;
                previousDstRow = dstRow;
            }
            run.Flush();
        }
    }
}

} // namespace quillomard::resampling
