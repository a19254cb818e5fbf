// Whole 4-byte samples to nine tenths of the rows or more: each source row
// blended along once for all the destination rows that read it (see "Rows
// that share their source rows" in linearbyteresampling.cpp). Included once
// per instruction set by linearbyteresampling.cpp inside a namespace that
// defines the width of its vectors: Block (the blends along a source row of
// a block of 16 columns, 64 words kept at blends + 64 k), BlendAlongBlock,
// AlongHalf, KeepBlends, LoadBlends, BlendAcrossBlock, Broadcast,
// Writing (what the stores of a destination row write) and c_pairedRows
// (whether two destination rows are blended together where they can be).

// No include guard: each inclusion defines the loops for another instruction set.

// The weights of a run of a destination row for BlendAcrossBlock: whole
// numbers G, F = gy, fy x 2^(24 - a) where the blend is exact, else those
// weights in single precision.
template <bool c_exact>
struct RunWeights
{
    using Scalar = std::conditional_t<c_exact, std::uint32_t, float>;

    RunWeights(const RowWeights& row, const ColumnPairs::Run& run)
        : g(Broadcast(Of(row.wholeG, row.gy, run))), f(Broadcast(Of(row.wholeF, row.fy, run)))
    {
    }

    static Scalar Of(std::uint32_t whole, float weight, const ColumnPairs::Run& run)
    {
        if constexpr (c_exact)
            return whole >> run.power;
        else
            return weight * static_cast<float>(1u << (24 - run.power));
    }

    decltype(Broadcast(Scalar{})) g;
    decltype(Broadcast(Scalar{})) f;
};

// The blends along a source row of the blocks of a run up to end, kept in
// blends (64 words a block, see BlendAlongBlock). next: the source row
// read after it, whose lines are asked for ahead.
template <ColumnPairs::eReading c_reading, bool c_split>
void BlendAlongRun(const unsigned char* row, const unsigned char* next, const RoundColumns& columns,
                   const ColumnPairs::Run& run, unsigned int end, std::uint32_t* blends)
{
    const RoundColumns x = columns;
    const auto half = AlongHalf(run);
    for (unsigned int k = run.first; k < end; ++k)
    {
        AskAhead<c_reading>(next, x, k);
        Block sums;
        BlendAlongBlock<c_reading, c_split>(row, x, k, half, sums);
        KeepBlends(blends, k, sums);
    }
}

// The blocks of a run of a destination row up to end from the kept blends
// along its two source rows.
template <bool c_exact>
void BlendAcrossRun(const RowAcross& across, const ColumnPairs::Run& run, unsigned int end)
{
    const RowAcross row = across;
    const RunWeights<c_exact> w(row.weights, run);
    const Writing writing(row);
    for (unsigned int k = run.first; k < end; ++k)
    {
        __builtin_prefetch(row.nextDst + 64 * k, 1);
        Block upper;
        Block lower;
        LoadBlends(row.blends[0], k, upper);
        LoadBlends(row.blends[1], k, lower);
        BlendAcrossBlock<c_exact>(row, k, upper, w.g, lower, w.f, writing);
    }
}

// The same, blending along the source row fresh (0 upper, 1 lower; the
// other one's blends kept) block by block on the way and keeping its
// blends: each block's lines of the source and the destination are used
// together, and the fresh blends are not read back.
template <ColumnPairs::eReading c_reading, bool c_split, bool c_exact>
void BlendAlongAcrossRun(const RowAcross& across, unsigned int fresh, const unsigned char* next,
                         const RoundColumns& columns, const ColumnPairs::Run& run, unsigned int end)
{
    const RowAcross row = across;
    const RoundColumns x = columns;
    const RunWeights<c_exact> w(row.weights, run);
    const Writing writing(row);
    const auto freshWeight = fresh == 0 ? w.g : w.f;
    const auto keptWeight = fresh == 0 ? w.f : w.g;
    const unsigned char* const source = row.source[fresh];
    std::uint32_t* const freshBlends = row.blends[fresh];
    const std::uint32_t* const keptBlends = row.blends[1 - fresh];
    const auto half = AlongHalf(run);
    for (unsigned int k = run.first; k < end; ++k)
    {
        AskAhead<c_reading>(next, x, k);
        __builtin_prefetch(row.nextDst + 64 * k, 1);
        Block sums;
        BlendAlongBlock<c_reading, c_split>(source, x, k, half, sums);
        KeepBlends(freshBlends, k, sums);
        Block kept;
        LoadBlends(keptBlends, k, kept);
        BlendAcrossBlock<c_exact>(row, k, kept, keptWeight, sums, freshWeight, writing);
    }
}

// The last block of a round cut short.
[[gnu::noinline]] void BlendAcrossLastBlock(const RowAcross& row, const ColumnPairs::Run& run)
{
    const unsigned int k = row.count / ColumnPairs::c_blockColumns;
    const Writing written(row, row.count % ColumnPairs::c_blockColumns);
    Block upper;
    Block lower;
    LoadBlends(row.blends[0], k, upper);
    LoadBlends(row.blends[1], k, lower);
    if (static_cast<int>(run.exact) <= row.weights.finest)
    {
        const RunWeights<true> w(row.weights, run);
        BlendAcrossBlock<true>(row, k, upper, w.g, lower, w.f, written);
    }
    else
    {
        const RunWeights<false> w(row.weights, run);
        BlendAcrossBlock<false>(row, k, upper, w.g, lower, w.f, written);
    }
}

// The last run of a round cut to the block that its whole blocks leave
// short: the blocks before it are blended along by the runs' loops.
inline ColumnPairs::Run ShortBlockOf(const std::vector<ColumnPairs::Run>& runs, unsigned int whole)
{
    ColumnPairs::Run last = runs.back();
    last.first = whole;
    return last;
}

using AlongRun = void (*)(const unsigned char*, const unsigned char*, const RoundColumns&,
                          const ColumnPairs::Run&, unsigned int, std::uint32_t*);
constexpr AlongRun c_alongRuns[ColumnPairs::e_numReadings][2] = {
    {BlendAlongRun<ColumnPairs::e_window, false>, BlendAlongRun<ColumnPairs::e_window, true>},
    {BlendAlongRun<ColumnPairs::e_windowEdge, false>,
     BlendAlongRun<ColumnPairs::e_windowEdge, true>},
    {BlendAlongRun<ColumnPairs::e_gather, false>, BlendAlongRun<ColumnPairs::e_gather, true>}};

using AlongAcrossRun = void (*)(const RowAcross&, unsigned int, const unsigned char*,
                                const RoundColumns&, const ColumnPairs::Run&, unsigned int);
template <ColumnPairs::eReading c_reading>
constexpr AlongAcrossRun c_alongAcrossRuns[2][2] = {
    {BlendAlongAcrossRun<c_reading, false, false>, BlendAlongAcrossRun<c_reading, false, true>},
    {BlendAlongAcrossRun<c_reading, true, false>, BlendAlongAcrossRun<c_reading, true, true>}};

// The blends along a source row of a round's columns, kept in blends.
void BlendAlongRow(const unsigned char* source, const unsigned char* next,
                   const RoundColumns& columns, const std::vector<ColumnPairs::Run>& runs,
                   std::uint32_t* blends)
{
    for (const ColumnPairs::Run& run : runs)
        c_alongRuns[run.reading][run.split](source, next, columns, run, run.end, blends);
}

// A destination row of a round: its source row fresh (0 upper, 1 lower, 2
// neither) blended along on the way and kept in row.blends[fresh] (next:
// the source row after it), the other one's blends kept.
void BlendRowOfRound(const RowAcross& row, unsigned int fresh, const unsigned char* next,
                     const RoundColumns& columns, const std::vector<ColumnPairs::Run>& runs)
{
    const unsigned int whole = row.count / ColumnPairs::c_blockColumns;
    for (const ColumnPairs::Run& run : runs)
    {
        const unsigned int end = std::min(run.end, whole);
        if (run.first >= end)
            continue;
        const bool exact = static_cast<int>(run.exact) <= row.weights.finest;
        if (fresh < 2)
        {
            const AlongAcrossRun(*along)[2] = run.reading == ColumnPairs::e_window
                                                  ? c_alongAcrossRuns<ColumnPairs::e_window>
                                              : run.reading == ColumnPairs::e_windowEdge
                                                  ? c_alongAcrossRuns<ColumnPairs::e_windowEdge>
                                                  : c_alongAcrossRuns<ColumnPairs::e_gather>;
            along[run.split][exact](row, fresh, next, columns, run, end);
        }
        else if (exact)
        {
            BlendAcrossRun<true>(row, run, end);
        }
        else
        {
            BlendAcrossRun<false>(row, run, end);
        }
    }
    if (whole * ColumnPairs::c_blockColumns < row.count)
    {
        const ColumnPairs::Run last = ShortBlockOf(runs, whole);
        if (fresh < 2)
            c_alongRuns[last.reading][last.split](row.source[fresh], next, columns, last, whole + 1,
                                                  row.blends[fresh]);
        BlendAcrossLastBlock(row, last);
    }
}

// Two destination rows whose source rows go down by one each: the first
// reads the kept blends along its upper row and the fresh row below, the
// second that fresh row and the fresh row below it. Both fresh rows are
// blended along block by block and both destination rows across at once,
// so the blends along the middle row stay in registers (and are kept only
// where keepMiddle says a later row reads them); the lower fresh row's
// take the place of the upper row's. next: the two source rows after the
// lower fresh one.
template <ColumnPairs::eReading c_reading, bool c_split>
void BlendRowPairRun(const RowAcross& first, const RowAcross& second, bool keepMiddle,
                     const unsigned char* const (&next)[2], const RoundColumns& columns,
                     const ColumnPairs::Run& run, unsigned int end)
{
    const RowAcross a = first;
    const RowAcross b = second;
    const RoundColumns x = columns;
    const bool exact[2] = {static_cast<int>(run.exact) <= a.weights.finest,
                           static_cast<int>(run.exact) <= b.weights.finest};
    const RunWeights<true> whole[2] = {{a.weights, run}, {b.weights, run}};
    const RunWeights<false> single[2] = {{a.weights, run}, {b.weights, run}};
    const Writing writing[2] = {Writing(a), Writing(b)};
    const auto half = AlongHalf(run);
    for (unsigned int k = run.first; k < end; ++k)
    {
        AskAhead<c_reading>(next[0], x, k);
        AskAhead<c_reading>(next[1], x, k);
        __builtin_prefetch(a.nextDst + 64 * k, 1);
        __builtin_prefetch(b.nextDst + 64 * k, 1);
        Block upper;
        Block middle;
        Block lower;
        LoadBlends(a.blends[0], k, upper);
        BlendAlongBlock<c_reading, c_split>(a.source[1], x, k, half, middle);
        BlendAlongBlock<c_reading, c_split>(b.source[1], x, k, half, lower);
        KeepBlends(b.blends[1], k, lower);
        if (keepMiddle)
            KeepBlends(a.blends[1], k, middle);
        if (exact[0])
            BlendAcrossBlock<true>(a, k, upper, whole[0].g, middle, whole[0].f, writing[0]);
        else
            BlendAcrossBlock<false>(a, k, upper, single[0].g, middle, single[0].f, writing[0]);
        if (exact[1])
            BlendAcrossBlock<true>(b, k, middle, whole[1].g, lower, whole[1].f, writing[1]);
        else
            BlendAcrossBlock<false>(b, k, middle, single[1].g, lower, single[1].f, writing[1]);
    }
}

using RowPairRun = void (*)(const RowAcross&, const RowAcross&, bool,
                            const unsigned char* const (&)[2], const RoundColumns&,
                            const ColumnPairs::Run&, unsigned int);
constexpr RowPairRun c_rowPairRuns[ColumnPairs::e_numReadings][2] = {
    {BlendRowPairRun<ColumnPairs::e_window, false>, BlendRowPairRun<ColumnPairs::e_window, true>},
    {BlendRowPairRun<ColumnPairs::e_windowEdge, false>,
     BlendRowPairRun<ColumnPairs::e_windowEdge, true>},
    {BlendRowPairRun<ColumnPairs::e_gather, false>, BlendRowPairRun<ColumnPairs::e_gather, true>}};

// Two destination rows of a round as BlendRowPairRun blends them.
void BlendRowPairOfRound(const RowAcross& first, const RowAcross& second, bool keepMiddle,
                         const unsigned char* const (&next)[2], const RoundColumns& columns,
                         const std::vector<ColumnPairs::Run>& runs)
{
    const unsigned int whole = first.count / ColumnPairs::c_blockColumns;
    for (const ColumnPairs::Run& run : runs)
    {
        const unsigned int end = std::min(run.end, whole);
        if (run.first < end)
            c_rowPairRuns[run.reading][run.split](first, second, keepMiddle, next, columns, run,
                                                  end);
    }
    if (whole * ColumnPairs::c_blockColumns < first.count)
    {
        // The last block one row after the other; the middle row's blends
        // go to their place whether kept or not.
        const ColumnPairs::Run last = ShortBlockOf(runs, whole);
        c_alongRuns[last.reading][last.split](first.source[1], next[0], columns, last, whole + 1,
                                              first.blends[1]);
        BlendAcrossLastBlock(first, last);
        c_alongRuns[last.reading][last.split](second.source[1], next[1], columns, last, whole + 1,
                                              second.blends[1]);
        BlendAcrossLastBlock(second, last);
    }
}

// Columns first to first + count of every destination row, each source row
// blended along once for all the destination rows that read it: the blends
// along the two source rows read last are kept for the next row.
void BlendRowsOnce(const SampleBlock& dst, const SampleBlock& src, const ColumnTaps& taps,
                   ColumnPairs& pairs, unsigned int first, unsigned int count,
                   std::uint32_t keepMask, std::uint32_t setBits)
{
    const RoundColumns columns{pairs.whole.data(),      pairs.remainders.data(),
                               pairs.bases.data(),      pairs.masks.data(),
                               pairs.spans.data(),      taps.windowLower.data(),
                               taps.windowUpper.data(), taps.lower.data(),
                               taps.upper.data(),       count};
    std::uint32_t* const blends[2] = {pairs.RowBlends(0), pairs.RowBlends(1)};
    std::ptrdiff_t held[2] = {-1, -1}; // the source rows whose blends are kept
    RowAcross row{};
    row.taps = &taps;
    row.count = count;
    row.keepMask = keepMask;
    row.setBits = setBits;
    Axis rows(dst.rows, src.rows);
    unsigned char* dstRow = dst.samples + std::size_t{first} * 4;
    for (unsigned int r = 0; r < dst.rows; ++r, dstRow += dst.rowByteSize, rows.Advance())
    {
        const LinearTap y = MakeLinearTap(rows.SourceCoordinate(), src.rows);
        const std::ptrdiff_t needed[2] = {y.lower, y.upper};
        int slots[2];
        for (unsigned int n = 0; n < 2; ++n)
            slots[n] = held[0] == needed[n] ? 0 : held[1] == needed[n] ? 1 : -1;
        // A row not kept goes to the slot the other does not take; where
        // both are new, the upper one is blended along on its own.
        unsigned int fresh = 2;
        for (unsigned int n = 0; n < 2; ++n)
        {
            if (slots[n] >= 0)
                continue;
            if (n == 1 && needed[1] == needed[0])
            {
                slots[1] = slots[0];
                continue;
            }
            slots[n] = slots[1 - n] == 0 ? 1 : 0;
            held[slots[n]] = needed[n];
            if (fresh < 2)
                BlendAlongRow(src.samples + needed[fresh] * src.rowByteSize,
                              src.samples + needed[n] * src.rowByteSize, columns, pairs.runs,
                              blends[slots[fresh]]);
            fresh = n;
        }
        row.dst = dstRow;
        row.nextDst = r + 1 < dst.rows ? dstRow + dst.rowByteSize : dstRow;
        row.source[0] = src.samples + y.lower * src.rowByteSize;
        row.source[1] = src.samples + y.upper * src.rowByteSize;
        row.blends[0] = blends[slots[0]];
        row.blends[1] = blends[slots[1]];
        row.weights = WeightsOf(y);
        // Where the next row reads this row's fresh lower row and the one
        // below it, both rows go together.
        if (c_pairedRows && fresh == 1 && r + 1 < dst.rows)
        {
            Axis ahead = rows;
            ahead.Advance();
            const LinearTap y1 = MakeLinearTap(ahead.SourceCoordinate(), src.rows);
            if (y1.lower == y.upper && y1.upper == y.upper + 1)
            {
                ahead.Advance();
                const bool keepMiddle =
                    r + 2 < dst.rows &&
                    MakeLinearTap(ahead.SourceCoordinate(), src.rows).lower == y.upper;
                RowAcross second = row;
                second.dst = dstRow + dst.rowByteSize;
                row.nextDst = r + 2 < dst.rows ? second.dst + dst.rowByteSize : row.dst;
                second.nextDst = r + 3 < dst.rows ? row.nextDst + dst.rowByteSize : second.dst;
                second.source[0] = row.source[1];
                second.source[1] = row.source[1] + src.rowByteSize;
                second.blends[0] = row.blends[1];
                second.blends[1] = row.blends[0];
                second.weights = WeightsOf(y1);
                const unsigned char* const next[2] = {RowAfter(src, y1.upper, 1),
                                                      RowAfter(src, y1.upper, 2)};
                const unsigned char* const ahead2[2] = {next[0] ? next[0] : second.source[1],
                                                        next[1] ? next[1] : second.source[1]};
                BlendRowPairOfRound(row, second, keepMiddle, ahead2, columns, pairs.runs);
                held[slots[0]] = y1.upper;
                held[slots[1]] = keepMiddle ? y.upper : -1;
                ++r;
                dstRow += dst.rowByteSize;
                rows.Advance();
                continue;
            }
        }
        const unsigned char* next = fresh < 2 ? RowAfter(src, needed[fresh], 1) : nullptr;
        BlendRowOfRound(row, fresh, next ? next : row.source[0], columns, pairs.runs);
    }
}
