#include "dataobjects/linearbyteresampling.h"

#include "dataobjects/linearinterpolators.h"
#include "dataobjects/resamplingloops.h"
#include "platform/instructionsets.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace quillomard::resampling
{
namespace
{

// Columns whose neighbours and weights are worked out at a time, once for
// all rows: whole rows of any image but the widest. Rounds of a part of a row
// each walk all rows again, reading every source row in pieces too short for
// the hardware's prefetching to take up (at 1,024 columns a round, 4,096 x
// 4,096 samples took a quarter longer to the same size and a third longer to
// double size). Allocated once per call, about 40 bytes a column.
constexpr unsigned int c_columnsPerRound = 16384;

// The neighbours of each destination column of a round (byte offsets of the
// samples in a source row) and their weights g, f as MakeLinearTap gives
// them, stored g, f, g, f: the column factors of the four weights.
struct ColumnTaps
{
    explicit ColumnTaps(unsigned int columns)
        : halving(columns), lower(columns), upper(columns), weights(4 * std::size_t{columns}),
          windowed((columns + c_windowColumns - 1) / c_windowColumns),
          windowGranularity(windowed.size()), windowLower(columns), windowUpper(columns),
          windowG(columns), windowF(columns)
    {
    }

    // The leading columns whose upper neighbour directly follows the lower
    // one (all but the last few: at the end both are the last sample).
    unsigned int adjacent = 0;
    // From each column, how many columns (at most 255) in a row have side by
    // side neighbours that follow the previous column's by two samples (the
    // taps of a halving): their neighbours are one run of source samples.
    std::vector<unsigned char> halving;
    std::vector<std::uint32_t> lower;
    std::vector<std::uint32_t> upper;
    std::vector<float> weights;

    // Whole 4-byte samples only. Blocks of c_windowColumns columns from the
    // start of the round whose neighbours all lie among the c_windowSamples
    // source samples from the block's first lower neighbour (every block
    // from half size up, but for sizes near half): whether block b is one,
    // the power of two that makes all its column weights whole
    // (Granularity), each column's neighbours as places among those
    // samples, and the column weights g, f times 2^24 side by side.
    static constexpr unsigned int c_windowColumns = 16;
    static constexpr unsigned int c_windowSamples = 32;
    std::vector<unsigned char> windowed;
    std::vector<unsigned char> windowGranularity;
    std::vector<std::int32_t> windowLower;
    std::vector<std::int32_t> windowUpper;
    std::vector<float> windowG;
    std::vector<float> windowF;
    unsigned int sourceSamples = 0; // of a source row
};

// One destination row of a round's columns, from the source rows above and
// below with the row weights gy (upper row0) and fy (lower row1).
struct RowJob
{
    unsigned char* dst;
    std::int32_t dstStride;
    const unsigned char* row0;
    const unsigned char* row1;
    float gy;
    float fy;
    const ColumnTaps* taps;
    unsigned int count;
    // The power of two that makes both row weights whole (Granularity).
    unsigned int rowGranularity = 0;
    // The two source rows below row1, which the rows after this one read
    // next, and the next destination row; null past the end.
    const unsigned char* ahead[2] = {nullptr, nullptr};
    unsigned char* nextDst = nullptr;
};

// Of the 32 samples of a window from a source sample with left samples
// from it to the end of its row, those in the row: the first and the second
// sixteen.
struct WindowMasks
{
    explicit WindowMasks(unsigned int left)
        : low(left >= 16 ? 0xFFFF : static_cast<std::uint16_t>((1u << left) - 1)),
          high(left >= 32   ? 0xFFFF
               : left <= 16 ? 0
                            : static_cast<std::uint16_t>((1u << (left - 16)) - 1))
    {
    }

    std::uint16_t low;
    std::uint16_t high;
};

// Whole 4-byte samples where destination rows share their source rows (see
// BlendRowsOnce): the column weights of a round as whole numbers, for the
// blend along each source row that all those rows then take up. In each
// block of c_blockColumns columns, G, F = g, f x 2^a for the least a >= 1
// that makes all of the block's weights whole (at most 24; beyond, they are
// rounded), side by side as the 16-bit halves of a word G | F << 16; where a
// exceeds 14 they do not fit, and the word holds G, F / 2^10 and a second
// word the remainders. Consecutive blocks blended alike form runs, so that
// the loops over them carry nothing per block. Allocated once per call:
// about 8 bytes a column, and two rows of blends along source rows of 16
// bytes a column each.
struct ColumnPairs
{
    static constexpr unsigned int c_blockColumns = ColumnTaps::c_windowColumns;
    static constexpr unsigned int c_widest = 14; // the largest a of one 16-bit word
    static constexpr unsigned int c_finest = 24; // the largest a of whole weights
    // The largest a whose H stay below 2^31, for conversions of signed words
    // (AVX2).
    static constexpr unsigned int c_finestSigned = 23;

    // How a block reads its columns' neighbours: a window (ColumnTaps) whose
    // 32 samples all lie in the row, or one cut at the row's end, or one by
    // one.
    enum eReading : unsigned char
    {
        e_window,
        e_windowEdge,
        e_gather,
        e_numReadings,
    };

    struct Run
    {
        unsigned int first; // block
        unsigned int end;
        unsigned int power; // a
        unsigned int exact; // a, or 255 where the weights are rounded
        eReading reading;
        bool split; // a > 14
    };

    explicit ColumnPairs(unsigned int columns)
        : whole(Padded(columns)), remainders(whole.size()), bases(whole.size() / c_blockColumns),
          masks(bases.size(), WindowMasks(0)), spans(bases.size()),
          rowBlends(2 * 4 * whole.size() + c_blockColumns)
    {
        runs.reserve(bases.size());
    }

    static std::size_t Padded(unsigned int columns)
    {
        return (std::size_t{columns} + c_blockColumns - 1) / c_blockColumns * c_blockColumns;
    }

    // The blends along two source rows, one block of 64 words after another
    // (see BlendAlongRun), 64-byte aligned.
    std::uint32_t* RowBlends(unsigned int slot)
    {
        const auto start = reinterpret_cast<std::uintptr_t>(rowBlends.data());
        const std::size_t skip = (64 - start % 64) % 64 / 4;
        return rowBlends.data() + skip + slot * 4 * whole.size();
    }

    std::vector<std::uint32_t> whole;
    std::vector<std::uint32_t> remainders;
    std::vector<std::uint32_t> bases; // of each block's window, in bytes from a row's start
    std::vector<WindowMasks> masks;   // of each block's window
    // Vectors of eight columns (AVX2) pick the neighbours of each eight
    // columns of a block in a window out of fewer samples where they lie
    // near each other: per block, eSpan.
    enum eSpan : unsigned char
    {
        e_eights,  // the lower neighbours among the 8 samples from the first, the upper too
        e_sixteen, // all among the 16 samples from the first lower one
        e_whole,   // among the 32 samples of the window
    };
    std::vector<eSpan> spans;
    std::vector<Run> runs;
    std::vector<std::uint32_t> rowBlends;
};

// Any sample size and run of bytes: the interpolator's own blend per sample,
// with the loop's weights.
void BlendRowGeneric(const RowJob& job, unsigned int numBytes)
{
    const ColumnTaps& x = *job.taps;
    unsigned char* d = job.dst;
    for (unsigned int c = 0; c < job.count; ++c, d += job.dstStride)
    {
        const float g = x.weights[4 * c];
        const float f = x.weights[4 * c + 1];
        sample_processors::blend::Bytes<4>(d,
                                           {job.row0 + x.lower[c], job.row0 + x.upper[c],
                                            job.row1 + x.lower[c], job.row1 + x.upper[c]},
                                           {job.gy * g, job.gy * f, job.fy * g, job.fy * f},
                                           numBytes);
    }
}

// One whole 4-byte sample exactly as the generic row blends it, as one word.
// Never inlined into the vector rows: they are compiled for other
// instruction sets, whose fused multiply-add must not reach this arithmetic.
[[gnu::noinline]] std::uint32_t BlendExactly(const RowJob& job, unsigned int column)
{
    unsigned char bytes[4];
    const RowJob one{bytes, 4, job.row0, job.row1, job.gy, job.fy, job.taps, 0};
    const ColumnTaps& x = *job.taps;
    const float g = x.weights[4 * column];
    const float f = x.weights[4 * column + 1];
    sample_processors::blend::Bytes<4>(bytes,
                                       {one.row0 + x.lower[column], one.row0 + x.upper[column],
                                        one.row1 + x.lower[column], one.row1 + x.upper[column]},
                                       {one.gy * g, one.gy * f, one.fy * g, one.fy * f}, 4);
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// Writes count blended words: the bytes of keepMask keep their old value,
// then setBits are set.
void StoreWords(unsigned char* dst, const std::uint32_t* words, unsigned int count,
                std::uint32_t keepMask, std::uint32_t setBits)
{
    for (unsigned int k = 0; k < count; ++k)
    {
        std::uint32_t word = words[k];
        if (keepMask != 0)
        {
            std::uint32_t old;
            std::memcpy(&old, dst + 4 * k, 4);
            word = (word & ~keepMask) | (old & keepMask);
        }
        word |= setBits;
        std::memcpy(dst + 4 * k, &word, 4);
    }
}

// Whole 4-byte samples in vector lanes, a few samples at a time, once per
// instruction set (linearbyteblend.inl over the Lanes below).
//
// The lanes blend in single precision: A = the sum of fl(s x w) in any order.
// The exact blend is S = sum of s x w (every term >= 0, the weights sum to at
// most 1 + 2^-21, S <= 255.001); its double-precision sum differs from S by
// at most 2^-50 S and rounding that to single precision moves it by at most
// 2^-17 (half an ulp below 256). A's four products and three sums each err by
// at most 2^-24 of S (fused, fewer): |A - S| <= 2^-22 x 255.001 < 6.1e-5. So
// where the fraction of A lies farther than c_margin (above 6.1e-5 + 2^-17
// with room to spare) from 0.5, the exact result rounds to the same integer
// as A: it lies on the same side of the same k + 0.5. Closer than that
// (about 1 byte in 4000 of random data) the sample is blended exactly.
constexpr float c_margin = 1.0f / 8192;

// The lanes of every instruction set read 4 bytes of a source sample.
int LoadWord(const unsigned char* p)
{
    int word;
    std::memcpy(&word, p, 4);
    return word;
}

// The least a for which weight x 2^a is a whole number, for weights in
// [0, 1]; more than 24 for those finer than 2^-24.
unsigned int Granularity(float weight)
{
    if (weight == 0.0f)
        return 0;
    int exponent;
    const float mantissa = std::frexp(weight, &exponent); // weight = mantissa x 2^exponent
    const auto whole = static_cast<std::uint32_t>(mantissa * 16777216.0f); // exact: 24 bits
    const int a = 24 - exponent - std::countr_zero(whole);
    return a > 0 ? static_cast<unsigned int>(a) : 0;
}

// Source row row + n, or null past the last.
const unsigned char* RowAfter(const SampleBlock& src, std::ptrdiff_t row, unsigned int n)
{
    return row + n < src.rows ? src.samples + (row + n) * src.rowByteSize : nullptr;
}

namespace baseline
{

// SSE2: one sample, its four bytes in the four lanes.
struct Lanes
{
    static constexpr unsigned int c_samples = 1;
    using Words = std::uint32_t;

    static __m128 Widen(const unsigned char* p)
    {
        const __m128i zero = _mm_setzero_si128();
        return _mm_cvtepi32_ps(
            _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(LoadWord(p)), zero), zero));
    }

    // The samples (bit k: sample c + k) with a lane too near a rounding
    // boundary, whose words must be blended exactly; 0 when none.
    static unsigned int Blend(const RowJob& job, unsigned int c, Words& words)
    {
        const ColumnTaps& x = *job.taps;
        const __m128 ys = _mm_setr_ps(job.gy, job.gy, job.fy, job.fy);
        const __m128 w = _mm_mul_ps(ys, _mm_loadu_ps(x.weights.data() + 4 * c));
        __m128 sum = _mm_mul_ps(Widen(job.row0 + x.lower[c]), _mm_shuffle_ps(w, w, 0x00));
        sum = _mm_add_ps(sum, _mm_mul_ps(Widen(job.row0 + x.upper[c]), _mm_shuffle_ps(w, w, 0x55)));
        sum = _mm_add_ps(sum, _mm_mul_ps(Widen(job.row1 + x.lower[c]), _mm_shuffle_ps(w, w, 0xAA)));
        sum = _mm_add_ps(sum, _mm_mul_ps(Widen(job.row1 + x.upper[c]), _mm_shuffle_ps(w, w, 0xFF)));
        const __m128i whole = _mm_cvttps_epi32(sum);
        const __m128 fraction = _mm_sub_ps(sum, _mm_cvtepi32_ps(whole));
        const __m128 offHalf =
            _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(fraction, _mm_set1_ps(0.5f)));
        const __m128i up = _mm_castps_si128(_mm_cmpge_ps(fraction, _mm_set1_ps(0.5f)));
        const __m128i rounded = _mm_sub_epi32(whole, up);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(rounded, rounded), rounded);
        words = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
        return _mm_movemask_ps(_mm_cmplt_ps(offHalf, _mm_set1_ps(c_margin))) != 0 ? 1 : 0;
    }

    // No runs of halving taps or windows of their own.
    static unsigned int BlendHalving(const RowJob&, unsigned int, std::uint32_t, std::uint32_t)
    {
        return 0;
    }
    static unsigned int BlendWindows(const RowJob&, unsigned int, std::uint32_t, std::uint32_t)
    {
        return 0;
    }
};

#include "dataobjects/linearbyteblend.inl"

} // namespace baseline

// ---- Rows that share their source rows ----
//
// From nine tenths of the rows up, each source row is read by one to three
// destination rows (AVX2 blends so at every size: fewer rows leave some
// source rows unread). The blend is the rounding of S = gy (gx p00 + fx p01) +
// fy (gx p10 + fx p11), up to the rounding of the products fl(gy gx) ...
// that are its weights, so the blends along each source row, h = gx p0 +
// fx p1 for every column, are worked out once (as whole numbers:
// ColumnPairs) and kept, and each destination row blends two rows of them
// across. They are kept as H = h x 2^a + 2^(a - 1) (a >= 1), so that a blend
// across with weights summing to 1 comes out + 1/2.
//
// Where the column weights are whole multiples of 2^-a and the row weights
// of 2^-b with a + b <= 24, the weights fl(gy gx) are exact, and the sum of
// whole numbers V = G H0 + F H1 with G, F = gy, fy x 2^(24 - a) is
// (S + 1/2) x 2^24 < 2^32 exactly. The exact blend rounds S to single
// precision first: that moves S x 2^24 by at most 2^7 and, as it rounds
// monotonically and S + 1/2 = k is a whole single-precision number, makes a
// difference only where V lies 2^7 or less below a multiple of 2^24 (bits 7
// to 23 all set); there the block is rounded as the exact blend rounds.
// Elsewhere the byte is bits 24 to 31 of V.
//
// Otherwise (S + 1/2) x 2^24 is worked out in single precision from the
// whole H: within 3.1e-5 x 2^24 of the blend with exact weights (and,
// beyond a = 24, whose column weights are rounded, 1.5e-5 x 2^24 more;
// for AVX2 see avx2::BlendAcrossBlock),
// which lies within 1.5e-5 of the blend with the rounded weights, whose
// single-precision rounding moves it by 2^-17 at most. Where it lies
// c_margin (2^-13) or farther from a whole number, bits 24 to 31 of it are
// the byte; samples nearer than that are blended exactly.

// A destination row's weights: as MakeLinearTap gives them and, for the
// least b that makes both whole (when at most 24), times 2^24.
struct RowWeights
{
    float gy;
    float fy;
    int finest;           // 24 - b: the blocks up to this power are blended exactly
    std::uint32_t wholeG; // where b <= 24
    std::uint32_t wholeF;
};

RowWeights WeightsOf(const LinearTap& y)
{
    const unsigned int b = std::max(Granularity(y.g), Granularity(y.f));
    RowWeights row{y.g, y.f, -1, 0, 0};
    if (b <= ColumnPairs::c_finest)
    {
        row.finest = static_cast<int>(ColumnPairs::c_finest - b);
        row.wholeG = static_cast<std::uint32_t>(y.g * 16777216.0f);
        row.wholeF = static_cast<std::uint32_t>(y.f * 16777216.0f);
    }
    return row;
}

// What the blocks of a round read, as plain pointers.
struct RoundColumns
{
    const std::uint32_t* whole;
    const std::uint32_t* remainders;
    const std::uint32_t* bases;
    const WindowMasks* masks;
    const ColumnPairs::eSpan* spans;
    const std::int32_t* lowerPlaces;
    const std::int32_t* upperPlaces;
    const std::uint32_t* lowerOffsets;
    const std::uint32_t* upperOffsets;
    unsigned int count;
};

// The next source row's window of block k, asked for a row ahead: a row
// read in one run is too short for the hardware's prefetching, among the
// other streams, to take up in time.
template <ColumnPairs::eReading c_reading>
[[gnu::always_inline]] inline void AskAhead(const unsigned char* next, const RoundColumns& x,
                                            unsigned int k)
{
    if (c_reading != ColumnPairs::e_gather)
        _mm_prefetch(reinterpret_cast<const char*>(next + x.bases[k]) + 64, _MM_HINT_T0);
}

// A destination row of a round and what blending it exactly takes.
struct RowAcross
{
    unsigned char* dst;
    unsigned char* nextDst;         // the next destination row (this one for the last)
    const unsigned char* source[2]; // the upper and lower source row
    std::uint32_t* blends[2];       // along them
    RowWeights weights;
    const ColumnTaps* taps;
    unsigned int count;
    std::uint32_t keepMask;
    std::uint32_t setBits;
};

// The columns of the block from c that near marks (bit i: column c + i),
// blended exactly.
[[gnu::noinline]] void BlendNearExactly(const RowAcross& row, unsigned int c, unsigned int near)
{
    const RowJob job{row.dst,  4, row.source[0], row.source[1], row.weights.gy, row.weights.fy,
                     row.taps, 0};
    for (unsigned int i = 0; i < 16 && c + i < row.count; ++i)
    {
        if (((near >> i) & 1) == 0)
            continue;
        const std::uint32_t word = BlendExactly(job, c + i);
        StoreWords(row.dst + 4 * (c + i), &word, 1, row.keepMask, row.setBits);
    }
}

QM_BEGIN_AVX2_REGION
namespace avx2
{

// AVX2: two samples, their bytes in the eight lanes.
struct Lanes
{
    static constexpr unsigned int c_samples = 2;
    using Words = std::uint64_t;

    static __m256 Widen(const unsigned char* first, const unsigned char* second)
    {
        const __m128i both =
            _mm_insert_epi32(_mm_cvtsi32_si128(LoadWord(first)), LoadWord(second), 1);
        return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(both));
    }

    static unsigned int Blend(const RowJob& job, unsigned int c, Words& words)
    {
        const ColumnTaps& x = *job.taps;
        const __m256 ys =
            _mm256_setr_ps(job.gy, job.gy, job.fy, job.fy, job.gy, job.gy, job.fy, job.fy);
        const __m256 w = _mm256_mul_ps(ys, _mm256_loadu_ps(x.weights.data() + 4 * c));
        const unsigned int d = c + 1;
        __m256 sum = _mm256_mul_ps(Widen(job.row0 + x.lower[c], job.row0 + x.lower[d]),
                                   _mm256_permute_ps(w, 0x00));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(Widen(job.row0 + x.upper[c], job.row0 + x.upper[d]),
                                               _mm256_permute_ps(w, 0x55)));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(Widen(job.row1 + x.lower[c], job.row1 + x.lower[d]),
                                               _mm256_permute_ps(w, 0xAA)));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(Widen(job.row1 + x.upper[c], job.row1 + x.upper[d]),
                                               _mm256_permute_ps(w, 0xFF)));
        const __m256i whole = _mm256_cvttps_epi32(sum);
        const __m256 fraction = _mm256_sub_ps(sum, _mm256_cvtepi32_ps(whole));
        const __m256 offHalf =
            _mm256_andnot_ps(_mm256_set1_ps(-0.0f), _mm256_sub_ps(fraction, _mm256_set1_ps(0.5f)));
        const unsigned int near = static_cast<unsigned int>(
            _mm256_movemask_ps(_mm256_cmp_ps(offHalf, _mm256_set1_ps(c_margin), _CMP_LT_OQ)));
        const __m256i up =
            _mm256_castps_si256(_mm256_cmp_ps(fraction, _mm256_set1_ps(0.5f), _CMP_GE_OQ));
        const __m256i rounded = _mm256_sub_epi32(whole, up);
        const __m128i shorts =
            _mm_packs_epi32(_mm256_castsi256_si128(rounded), _mm256_extracti128_si256(rounded, 1));
        words = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(shorts, shorts)));
        return ((near & 0x0F) != 0 ? 1 : 0) | ((near & 0xF0) != 0 ? 2 : 0);
    }

    static unsigned int BlendHalving(const RowJob&, unsigned int, std::uint32_t, std::uint32_t)
    {
        return 0;
    }
    static unsigned int BlendWindows(const RowJob&, unsigned int, std::uint32_t, std::uint32_t)
    {
        return 0;
    }
};

#include "dataobjects/linearbyteblend.inl"

// ---- Rows that share their source rows (see above), eight columns a vector ----

// The blends along a source row of a block of 16 columns, as whole numbers
// H of each byte: vector 2 j + h holds, in 128-bit lane L, the four bytes of
// column 8 h + 4 L + j (kept in the same order as the AVX-512 vectors).
using Block = __m256i[8];

// Lanes 0 to n - 1 of eight (n may lie outside 0 to 8).
inline __m256i FirstLanes(int n)
{
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// The lanes of eight whose bit of bits is set.
inline __m256i LanesOf(unsigned int bits)
{
    const __m256i each = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(bits)), each),
                              each);
}

// What a destination row's stores write: the bytes of keepMask are kept
// (read and merged: AVX2 stores no single bytes), setBits set, and of a
// block cut short only its first columns.
struct Writing
{
    explicit Writing(const RowAcross& row)
        : keep(_mm256_set1_epi32(static_cast<int>(row.keepMask))),
          set(_mm256_set1_epi32(static_cast<int>(row.setBits))), merge(row.keepMask != 0)
    {
    }
    Writing(const RowAcross& row, unsigned int firstColumns) : Writing(row)
    {
        columns = firstColumns;
    }

    __m256i keep;
    __m256i set;
    bool merge;
    unsigned int columns = ColumnPairs::c_blockColumns;
};

// Two destination rows are not blended together (BlendRowPairRun): the
// three blocks of blends along they hold take 24 of the 16 registers, and
// their spilling cost more than the pairs save (the same size took about a
// twentieth longer, three halves a tenth).
constexpr bool c_pairedRows = false;

// 2^(a - 1) of the run's power, in every lane.
inline __m256i AlongHalf(const ColumnPairs::Run& run)
{
    return _mm256_set1_epi32(1 << (run.power - 1));
}

// Of the 16 samples of two vectors, those at places.
inline __m256i PickOf(const __m256i (&window)[2], __m256i places)
{
    // vpermd takes the low three bits of each place; bit 3 chooses the vector.
    return _mm256_castps_si256(
        _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(window[0], places)),
                         _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(window[1], places)),
                         _mm256_castsi256_ps(_mm256_slli_epi32(places, 28))));
}

// Of the 32 samples of a window in four vectors, those at places.
inline __m256i PickOf(const __m256i (&window)[4], __m256i places)
{
    // vpermd takes the low three bits of each place; bits 3 and 4 choose
    // among the four vectors.
    const __m256 bit3 = _mm256_castsi256_ps(_mm256_slli_epi32(places, 28));
    const __m256 bit4 = _mm256_castsi256_ps(_mm256_slli_epi32(places, 27));
    const __m256 low =
        _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(window[0], places)),
                         _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(window[1], places)), bit3);
    const __m256 high =
        _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(window[2], places)),
                         _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(window[3], places)), bit3);
    return _mm256_castps_si256(_mm256_blendv_ps(low, high, bit4));
}

// The blends along a source row of block k (see Block). half: AlongHalf.
template <ColumnPairs::eReading c_reading, bool c_split>
[[gnu::always_inline]] inline void BlendAlongBlock(const unsigned char* row, const RoundColumns& x,
                                                   unsigned int k, __m256i half, Block& sums)
{
    const unsigned int c = ColumnPairs::c_blockColumns * k;
    const __m256i zero = _mm256_setzero_si256();
    __m256i lower[2];
    __m256i upper[2];
    if constexpr (c_reading == ColumnPairs::e_gather)
    {
        const auto* const base = reinterpret_cast<const int*>(row);
        for (unsigned int h = 0; h < 2; ++h)
        {
            const __m256i valid = FirstLanes(static_cast<int>(x.count - c - 8 * h));
            const auto* const lowerOffsets =
                reinterpret_cast<const int*>(x.lowerOffsets + c + 8 * h);
            const auto* const upperOffsets =
                reinterpret_cast<const int*>(x.upperOffsets + c + 8 * h);
            lower[h] = _mm256_mask_i32gather_epi32(
                zero, base, _mm256_maskload_epi32(lowerOffsets, valid), valid, 1);
            upper[h] = _mm256_mask_i32gather_epi32(
                zero, base, _mm256_maskload_epi32(upperOffsets, valid), valid, 1);
        }
    }
    else if (c_reading == ColumnPairs::e_window && x.spans[k] != ColumnPairs::e_whole)
    {
        const unsigned char* const start = row + x.bases[k];
        for (unsigned int h = 0; h < 2; ++h)
        {
            const std::int32_t* const lowerPlaces = x.lowerPlaces + c + 8 * h;
            const std::int32_t* const upperPlaces = x.upperPlaces + c + 8 * h;
            const __m256i lowerAt =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lowerPlaces));
            const __m256i upperAt =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upperPlaces));
            const std::int32_t from = lowerPlaces[0];
            if (x.spans[k] == ColumnPairs::e_eights)
            {
                lower[h] = _mm256_permutevar8x32_epi32(
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(start + 4 * from)),
                    _mm256_sub_epi32(lowerAt, _mm256_set1_epi32(from)));
                upper[h] = _mm256_permutevar8x32_epi32(
                    _mm256_loadu_si256(
                        reinterpret_cast<const __m256i*>(start + 4 * upperPlaces[0])),
                    _mm256_sub_epi32(upperAt, _mm256_set1_epi32(upperPlaces[0])));
                continue;
            }
            const auto* const p = reinterpret_cast<const __m256i*>(start + 4 * from);
            const __m256i window[2] = {_mm256_loadu_si256(p), _mm256_loadu_si256(p + 1)};
            lower[h] = PickOf(window, _mm256_sub_epi32(lowerAt, _mm256_set1_epi32(from)));
            upper[h] = PickOf(window, _mm256_sub_epi32(upperAt, _mm256_set1_epi32(from)));
        }
    }
    else
    {
        const unsigned char* const start = row + x.bases[k];
        __m256i window[4];
        for (unsigned int v = 0; v < 4; ++v)
        {
            const auto* const p = reinterpret_cast<const __m256i*>(start + 32 * v);
            if constexpr (c_reading == ColumnPairs::e_window)
            {
                window[v] = _mm256_loadu_si256(p);
            }
            else
            {
                const std::uint16_t bits = v < 2 ? x.masks[k].low : x.masks[k].high;
                window[v] = _mm256_maskload_epi32(reinterpret_cast<const int*>(p),
                                                  LanesOf((bits >> (8 * (v % 2))) & 0xFF));
            }
        }
        for (unsigned int h = 0; h < 2; ++h)
        {
            lower[h] = PickOf(window, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                          x.lowerPlaces + c + 8 * h)));
            upper[h] = PickOf(window, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                          x.upperPlaces + c + 8 * h)));
        }
    }
    for (unsigned int h = 0; h < 2; ++h)
    {
        // As the AVX-512 blocks: 16-bit pairs of each byte of the lower and
        // the upper neighbour, multiplied with the pairs G, F and added.
        const __m256i front = _mm256_unpacklo_epi8(lower[h], upper[h]);
        const __m256i back = _mm256_unpackhi_epi8(lower[h], upper[h]);
        const __m256i bytes[4] = {
            _mm256_unpacklo_epi8(front, zero), _mm256_unpackhi_epi8(front, zero),
            _mm256_unpacklo_epi8(back, zero), _mm256_unpackhi_epi8(back, zero)};
        const __m256i whole =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x.whole + c + 8 * h));
        const __m256i weights[4] = {
            _mm256_shuffle_epi32(whole, 0x00), _mm256_shuffle_epi32(whole, 0x55),
            _mm256_shuffle_epi32(whole, 0xAA), _mm256_shuffle_epi32(whole, 0xFF)};
        if constexpr (!c_split)
        {
            for (unsigned int j = 0; j < 4; ++j)
                sums[2 * j + h] = _mm256_add_epi32(_mm256_madd_epi16(bytes[j], weights[j]), half);
        }
        else
        {
            const __m256i rest =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x.remainders + c + 8 * h));
            const __m256i remainders[4] = {
                _mm256_shuffle_epi32(rest, 0x00), _mm256_shuffle_epi32(rest, 0x55),
                _mm256_shuffle_epi32(rest, 0xAA), _mm256_shuffle_epi32(rest, 0xFF)};
            for (unsigned int j = 0; j < 4; ++j)
                sums[2 * j + h] = _mm256_add_epi32(
                    _mm256_add_epi32(_mm256_slli_epi32(_mm256_madd_epi16(bytes[j], weights[j]), 10),
                                     _mm256_madd_epi16(bytes[j], remainders[j])),
                    half);
        }
    }
}

inline void LoadBlends(const std::uint32_t* blends, unsigned int k, Block& sums)
{
    for (unsigned int i = 0; i < 8; ++i)
        sums[i] = _mm256_load_si256(reinterpret_cast<const __m256i*>(blends + 64 * k + 8 * i));
}

inline void KeepBlends(std::uint32_t* blends, unsigned int k, const Block& sums)
{
    for (unsigned int i = 0; i < 8; ++i)
        _mm256_store_si256(reinterpret_cast<__m256i*>(blends + 64 * k + 8 * i), sums[i]);
}

// The sums of eight columns of a block: vector 2 j + h of a Block, j = 0 to
// 3, for the columns 8 h on. A block is blended across half by half, so
// that fewer vectors are live than the sixteen registers hold.
using HalfBlock = __m256i[4];

// The columns of eight (bit i: column i) with a lane of the vectors that is
// 0 (ordered as HalfBlock).
inline unsigned int ZeroColumns(const HalfBlock& v)
{
    unsigned int columns = 0;
    for (unsigned int j = 0; j < 4; ++j)
    {
        const auto lanes = static_cast<unsigned int>(_mm256_movemask_ps(
            _mm256_castsi256_ps(_mm256_cmpeq_epi32(v[j], _mm256_setzero_si256()))));
        for (unsigned int lane = 0; lane < 2; ++lane)
            columns |= ((lanes >> (4 * lane)) & 0xF) != 0 ? 1u << (4 * lane + j) : 0u;
    }
    return columns;
}

// Whole numbers below 2^32 as the nearest single-precision numbers: the top
// and bottom 16 bits are exact, their sum rounds once.
inline __m256 ToSingle(__m256i whole)
{
    const __m256 top = _mm256_cvtepi32_ps(_mm256_srli_epi32(whole, 16));
    const __m256 bottom = _mm256_cvtepi32_ps(_mm256_and_si256(whole, _mm256_set1_epi32(0xFFFF)));
    return _mm256_add_ps(_mm256_mul_ps(top, _mm256_set1_ps(65536.0f)), bottom);
}

// (S + 1/2) x 2^24 with S rounded to single precision first, in bits 24 to
// 31, from the sums V of the exact blend: S x 2^24 = V - 2^23 rounded to
// single precision (a whole number below 2^32), + 2^23.
inline void RoundAsSinglePrecision(HalfBlock& sums)
{
    const __m256i half = _mm256_set1_epi32(1 << 23);
    const __m256 top = _mm256_set1_ps(2147483648.0f);
    for (__m256i& sum : sums)
    {
        const __m256 rounded = ToSingle(_mm256_sub_epi32(sum, half));
        // From 2^31 up, less 2^31 (exactly) for the signed conversion.
        const __m256 big = _mm256_cmp_ps(rounded, top, _CMP_GE_OQ);
        const __m256i whole =
            _mm256_xor_si256(_mm256_cvttps_epi32(_mm256_sub_ps(rounded, _mm256_and_ps(big, top))),
                             _mm256_slli_epi32(_mm256_castps_si256(big), 31));
        sum = _mm256_add_epi32(whole, half);
    }
}

// Bits 24 to 31 of the sums of eight columns, as their words, each byte
// xor flip.
inline __m256i TopBytes(const HalfBlock& sums, __m256i flip)
{
    // Within each 128-bit lane: bytes 3, 7, 11 and 15 of vector j to bytes
    // 4 j to 4 j + 3.
    constexpr int c_pick = 0x0F0B0703;
    __m256i out =
        _mm256_shuffle_epi8(sums[0], _mm256_setr_epi32(c_pick, -1, -1, -1, c_pick, -1, -1, -1));
    out = _mm256_or_si256(out, _mm256_shuffle_epi8(sums[1], _mm256_setr_epi32(-1, c_pick, -1, -1,
                                                                              -1, c_pick, -1, -1)));
    out = _mm256_or_si256(out, _mm256_shuffle_epi8(sums[2], _mm256_setr_epi32(-1, -1, c_pick, -1,
                                                                              -1, -1, c_pick, -1)));
    out = _mm256_or_si256(out, _mm256_shuffle_epi8(sums[3], _mm256_setr_epi32(-1, -1, -1, c_pick,
                                                                              -1, -1, -1, c_pick)));
    return _mm256_xor_si256(out, flip);
}

// Eight words from column 8 h of a block at d as writing says.
inline void Store(unsigned char* d, unsigned int h, __m256i words, const Writing& writing)
{
    auto* const p = reinterpret_cast<__m256i*>(d + 32 * h);
    if (writing.columns == ColumnPairs::c_blockColumns)
    {
        if (writing.merge)
            words = _mm256_blendv_epi8(words, _mm256_loadu_si256(p), writing.keep);
        _mm256_storeu_si256(p, _mm256_or_si256(words, writing.set));
        return;
    }
    const __m256i lanes = FirstLanes(static_cast<int>(writing.columns) - 8 * static_cast<int>(h));
    if (writing.merge)
        words = _mm256_blendv_epi8(words, _mm256_maskload_epi32(reinterpret_cast<int*>(p), lanes),
                                   writing.keep);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), lanes, _mm256_or_si256(words, writing.set));
}

// A run's weight in every lane (RunWeights).
inline __m256i Broadcast(std::uint32_t word)
{
    return _mm256_set1_epi32(static_cast<int>(word));
}
inline __m256 Broadcast(float weight)
{
    return _mm256_set1_ps(weight);
}

inline bool AnyZero(__m256i v)
{
    return !_mm256_testz_si256(_mm256_cmpeq_epi32(v, _mm256_setzero_si256()),
                               _mm256_set1_epi32(-1));
}

// Block k of a destination row from the blends along its two source rows,
// given in either order, each with its weight (see RunWeights), stored as
// writing says: as the AVX-512 blocks, eight columns at a time.
//
// The blend in single precision is not fused here (GCC's AVX2 target has
// no fused multiply-add), and the whole H are converted as signed words
// (below 2^31: a <= 23, c_finestSigned): fl(fl(H0 G) + 2^11 - 2^31) +
// fl(H1 F), the 2^31 taken off for the signed conversion back and put on
// again on the top byte. In units of 2^-24 of a byte, the conversions of H
// and the products err by at most 2^-24 of the terms, 2^8 together each
// (V < 2^32), the two sums by at most 2^7 each (both below 2^31 in size):
// 768, 4.6e-5 of a byte. With the weights fl(gy gx) (1.5e-5), the column
// weights rounded at a = 23 (3.0e-5) and the exact blend's rounding to
// single precision (2^-17), the sum lies within 1e-4 < 2^-13 of the exact
// blend: where it lies 2^-13 or farther from a whole number the byte
// follows, nearer samples are blended exactly.
template <bool c_exact, typename Weight>
[[gnu::always_inline]] inline void
BlendAcrossBlock(const RowAcross& row, unsigned int k, const Block& first, Weight firstWeight,
                 const Block& second, Weight secondWeight, const Writing& writing)
{
    unsigned char* const d = row.dst + 64 * k;
    for (unsigned int h = 0; h < 2; ++h)
    {
        HalfBlock sums;
        HalfBlock checks;
        if constexpr (c_exact)
        {
            // 0 where bits 7 to 23 are all set.
            const __m256i carries = _mm256_set1_epi32(0x00FFFF80);
            __m256i least = _mm256_set1_epi32(-1);
            for (unsigned int j = 0; j < 4; ++j)
            {
                sums[j] = _mm256_add_epi32(_mm256_mullo_epi32(first[2 * j + h], firstWeight),
                                           _mm256_mullo_epi32(second[2 * j + h], secondWeight));
                least = _mm256_min_epu32(least, _mm256_andnot_si256(sums[j], carries));
            }
            if (AnyZero(least)) [[unlikely]]
                RoundAsSinglePrecision(sums);
            Store(d, h, TopBytes(sums, _mm256_setzero_si256()), writing);
        }
        else
        {
            // + 2^11, and then 0 in bits 12 to 23: within 2^-13 of a whole
            // number.
            const __m256 margin = _mm256_set1_ps(2048.0f - 2147483648.0f);
            const __m256i fraction = _mm256_set1_epi32(0x00FFF000);
            __m256i least = _mm256_set1_epi32(-1);
            for (unsigned int j = 0; j < 4; ++j)
            {
                const __m256 a = _mm256_mul_ps(_mm256_cvtepi32_ps(first[2 * j + h]), firstWeight);
                const __m256 b = _mm256_mul_ps(_mm256_cvtepi32_ps(second[2 * j + h]), secondWeight);
                sums[j] = _mm256_cvtps_epi32(_mm256_add_ps(b, _mm256_add_ps(a, margin)));
                checks[j] = _mm256_and_si256(sums[j], fraction);
                least = _mm256_min_epu32(least, checks[j]);
            }
            Store(d, h, TopBytes(sums, _mm256_set1_epi8(static_cast<char>(0x80))), writing);
            if (AnyZero(least)) [[unlikely]]
                BlendNearExactly(row, 16 * k + 8 * h, ZeroColumns(checks));
        }
    }
}

#include "dataobjects/linearbyterowsonce.inl"

} // namespace avx2
QM_END_AVX2_REGION

QM_BEGIN_AVX512_REGION
namespace avx512
{

// The window of the block of columns from c (see ColumnTaps), cut at the
// end of the source row: its samples are loaded whole and every column's
// neighbours picked out of them.
struct Window
{
    Window(const ColumnTaps& x, unsigned int c)
        : base(x.lower[c]), masks(x.sourceSamples - base / 4),
          lowerPlaces(_mm512_loadu_si512(x.windowLower.data() + c)),
          upperPlaces(_mm512_loadu_si512(x.windowUpper.data() + c))
    {
    }

    // The lower and upper neighbours of the block's sixteen columns in a
    // source row.
    void Pick(const unsigned char* row, __m512i& lower, __m512i& upper) const
    {
        Pick(row + base, masks, lowerPlaces, upperPlaces, lower, upper);
    }

    static void Pick(const unsigned char* window, WindowMasks masks, __m512i lowerPlaces,
                     __m512i upperPlaces, __m512i& lower, __m512i& upper)
    {
        const __m512i a = _mm512_maskz_loadu_epi32(masks.low, window);
        const __m512i b = _mm512_maskz_loadu_epi32(masks.high, window + 64);
        lower = _mm512_permutex2var_epi32(a, lowerPlaces, b);
        upper = _mm512_permutex2var_epi32(a, upperPlaces, b);
    }

    std::uint32_t base; // the byte offset of the window in a source row
    WindowMasks masks;
    __m512i lowerPlaces;
    __m512i upperPlaces;
};

// AVX-512: four samples, their bytes in the sixteen lanes.
struct Lanes
{
    static constexpr unsigned int c_samples = 4;
    struct Words
    {
        __m128i bytes;
    };

    static __m512 Widen(const unsigned char* row, const std::uint32_t* offsets)
    {
        __m128i four = _mm_cvtsi32_si128(LoadWord(row + offsets[0]));
        four = _mm_insert_epi32(four, LoadWord(row + offsets[1]), 1);
        four = _mm_insert_epi32(four, LoadWord(row + offsets[2]), 2);
        four = _mm_insert_epi32(four, LoadWord(row + offsets[3]), 3);
        return _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(four));
    }

    // Two samples whose neighbours lie side by side: the 8 bytes of both
    // neighbours of each in one row, lanes lower A, upper A, lower B, upper B.
    static __m512 WidenPairs(const unsigned char* row, const std::uint32_t* offsets)
    {
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + offsets[0]));
        const __m128i both = _mm_castpd_si128(
            _mm_loadh_pd(_mm_castsi128_pd(a), reinterpret_cast<const double*>(row + offsets[1])));
        return _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(both));
    }

    // The sums of four samples in lanes A, B, C, D.
    static __m512 Sums(const RowJob& job, unsigned int c)
    {
        const ColumnTaps& x = *job.taps;
        if (c + c_samples <= x.adjacent)
        {
            // Per pair of samples: the column weights g, f of each spread
            // over the lanes of its lower and upper neighbour, times each
            // row's weight; then the lower and upper parts added.
            const __m512i spread =
                _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 4, 4, 4, 4, 5, 5, 5, 5);
            __m512 pairs[2];
            for (unsigned int p = 0; p < 2; ++p)
            {
                const unsigned int d = c + 2 * p;
                const __m512 columns = _mm512_permutexvar_ps(
                    spread, _mm512_castps256_ps512(_mm256_loadu_ps(x.weights.data() + 4 * d)));
                pairs[p] =
                    _mm512_add_ps(_mm512_mul_ps(WidenPairs(job.row0, x.lower.data() + d),
                                                _mm512_mul_ps(_mm512_set1_ps(job.gy), columns)),
                                  _mm512_mul_ps(WidenPairs(job.row1, x.lower.data() + d),
                                                _mm512_mul_ps(_mm512_set1_ps(job.fy), columns)));
            }
            return _mm512_add_ps(_mm512_shuffle_f32x4(pairs[0], pairs[1], _MM_SHUFFLE(2, 0, 2, 0)),
                                 _mm512_shuffle_f32x4(pairs[0], pairs[1], _MM_SHUFFLE(3, 1, 3, 1)));
        }
        const __m512 ys = _mm512_broadcast_f32x4(_mm_setr_ps(job.gy, job.gy, job.fy, job.fy));
        const __m512 w = _mm512_mul_ps(ys, _mm512_loadu_ps(x.weights.data() + 4 * c));
        __m512 sum = _mm512_mul_ps(Widen(job.row0, x.lower.data() + c), _mm512_permute_ps(w, 0x00));
        sum = _mm512_add_ps(
            sum, _mm512_mul_ps(Widen(job.row0, x.upper.data() + c), _mm512_permute_ps(w, 0x55)));
        sum = _mm512_add_ps(
            sum, _mm512_mul_ps(Widen(job.row1, x.lower.data() + c), _mm512_permute_ps(w, 0xAA)));
        return _mm512_add_ps(
            sum, _mm512_mul_ps(Widen(job.row1, x.upper.data() + c), _mm512_permute_ps(w, 0xFF)));
    }

    static unsigned int Blend(const RowJob& job, unsigned int c, Words& words)
    {
        const __m512 sum = Sums(job, c);
        const __m512i whole = _mm512_cvttps_epi32(sum);
        const __m512 fraction = _mm512_sub_ps(sum, _mm512_cvtepi32_ps(whole));
        const __m512 offHalf = _mm512_abs_ps(_mm512_sub_ps(fraction, _mm512_set1_ps(0.5f)));
        const unsigned int near = _mm512_cmp_ps_mask(offHalf, _mm512_set1_ps(c_margin), _CMP_LT_OQ);
        const __mmask16 up = _mm512_cmp_ps_mask(fraction, _mm512_set1_ps(0.5f), _CMP_GE_OQ);
        const __m512i rounded = _mm512_mask_add_epi32(whole, up, whole, _mm512_set1_epi32(1));
        words.bytes = _mm512_cvtepi32_epi8(rounded);
        return NearSamples(near);
    }

    // Bit k for sample k of four whose lanes 4k to 4k + 3 have a bit of near.
    static unsigned int NearSamples(unsigned int near)
    {
        unsigned int samples = 0;
        for (unsigned int k = 0; k < 4; ++k)
            samples |= ((near >> (4 * k)) & 0x0F) != 0 ? 1u << k : 0u;
        return samples;
    }

    // Four samples' sums (lanes as Sums) rounded to bytes; near gets the
    // lanes too near a rounding boundary. Elsewhere the nearest integer is
    // the truncation plus one from a fraction of 0.5 up, as Blend rounds.
    static __m128i Round(__m512 sum, unsigned int& near)
    {
        const __m512 fraction = _mm512_reduce_ps(sum, _MM_FROUND_TO_ZERO);
        const __m512 offHalf = _mm512_abs_ps(_mm512_sub_ps(fraction, _mm512_set1_ps(0.5f)));
        near = _mm512_cmp_ps_mask(offHalf, _mm512_set1_ps(c_margin), _CMP_LT_OQ);
        return _mm512_cvtepi32_epi8(
            _mm512_cvt_roundps_epi32(sum, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
    }

    // Eight samples from column c when their taps are those of a halving:
    // each row's sixteen neighbours are 64 bytes in a row, blended like
    // Sums's pairs. Stores them (keepMask, setBits as BlendRow4) and returns
    // 8; 0 (nothing done) when the taps are others.
    static unsigned int BlendHalving(const RowJob& job, unsigned int c, std::uint32_t keepMask,
                                     std::uint32_t setBits)
    {
        constexpr unsigned int c_run = 8;
        const ColumnTaps& x = *job.taps;
        if (x.halving[c] < c_run || c + c_run > job.count)
            return 0;
        const unsigned char* const above = job.row0 + x.lower[c];
        const unsigned char* const below = job.row1 + x.lower[c];
        // A run takes one cache line of each row: the arithmetic is short
        // enough that the loads wait on memory unless asked for ahead (a
        // halving reads 2 rows at once, which the hardware's own prefetching
        // follows too late; this cut a mipmap chain's time by a fifth).
        constexpr unsigned int c_readAhead = 1024;
        _mm_prefetch(reinterpret_cast<const char*>(above) + c_readAhead, _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(below) + c_readAhead, _MM_HINT_T0);
        const __m512i spread = _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 4, 4, 4, 4, 5, 5, 5, 5);
        const __m512 gy = _mm512_set1_ps(job.gy);
        const __m512 fy = _mm512_set1_ps(job.fy);
        __m512 pairs[4];
        for (unsigned int p = 0; p < 4; ++p)
        {
            const __m512 columns = _mm512_permutexvar_ps(
                spread,
                _mm512_castps256_ps512(_mm256_loadu_ps(x.weights.data() + 4 * (c + 2 * p))));
            const __m512 a = _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + 16 * p))));
            const __m512 b = _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + 16 * p))));
            pairs[p] = _mm512_add_ps(_mm512_mul_ps(a, _mm512_mul_ps(gy, columns)),
                                     _mm512_mul_ps(b, _mm512_mul_ps(fy, columns)));
        }
        unsigned int near[2];
        __m128i bytes[2];
        for (unsigned int h = 0; h < 2; ++h)
        {
            const __m512 sum = _mm512_add_ps(
                _mm512_shuffle_f32x4(pairs[2 * h], pairs[2 * h + 1], _MM_SHUFFLE(2, 0, 2, 0)),
                _mm512_shuffle_f32x4(pairs[2 * h], pairs[2 * h + 1], _MM_SHUFFLE(3, 1, 3, 1)));
            bytes[h] = Round(sum, near[h]);
        }
        unsigned char* const d = job.dst + 4 * c;
        if ((near[0] | near[1]) == 0)
        {
            __m256i out = _mm256_set_m128i(bytes[1], bytes[0]);
            if ((keepMask | setBits) != 0)
            {
                const __m256i keep = _mm256_set1_epi32(static_cast<int>(keepMask));
                const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
                out = _mm256_or_si256(
                    _mm256_or_si256(_mm256_andnot_si256(keep, out), _mm256_and_si256(old, keep)),
                    _mm256_set1_epi32(static_cast<int>(setBits)));
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), out);
            return c_run;
        }
        // Near a rounding boundary: those samples exactly.
        std::uint32_t words[c_run];
        std::memcpy(words, bytes, sizeof words);
        const unsigned int exactly = NearSamples(near[0]) | NearSamples(near[1]) << 4;
        for (unsigned int k = 0; k < c_run; ++k)
        {
            if ((exactly >> k) & 1)
                words[k] = BlendExactly(job, c + k);
        }
        StoreWords(d, words, c_run, keepMask, setBits);
        return c_run;
    }

    // Byte k of each word alone in its lane.
    static __m512i Channel(__m512i words, unsigned int k)
    {
        if (k == 0)
            return _mm512_and_si512(words, _mm512_set1_epi32(0xFF));
        if (k == 3)
            return _mm512_srli_epi32(words, 24);
        // Within each 128-bit lane: byte 4j + k to byte 4j, zeros above.
        const int pick = static_cast<int>(0x80808000u + k);
        return _mm512_shuffle_epi8(words, _mm512_set4_epi32(pick + 12, pick + 8, pick + 4, pick));
    }

    // The exact blend (Bytes<4>) of sixteen samples, lane by lane: each
    // byte's double-precision products with the single-precision weights,
    // summed in the same order, rounded to single precision, + 0.5, cut to
    // 0..255 and truncated. Compiled without contraction (qm_common's
    // CMakeLists.txt), so no product and sum are fused.
    static __m512i BlendInLanesExactly(const __m512i (&samples)[4], const __m512 (&weights)[4])
    {
        __m512d low[4], high[4];
        for (unsigned int s = 0; s < 4; ++s)
        {
            low[s] = _mm512_cvtps_pd(_mm512_castps512_ps256(weights[s]));
            high[s] = _mm512_cvtps_pd(_mm512_extractf32x8_ps(weights[s], 1));
        }
        __m512i out = _mm512_setzero_si512();
        for (unsigned int k = 0; k < 4; ++k)
        {
            __m512d sumLow = _mm512_setzero_pd(), sumHigh = _mm512_setzero_pd();
            for (unsigned int s = 0; s < 4; ++s)
            {
                const __m512i bytes = Channel(samples[s], k);
                const __m512d productLow =
                    _mm512_mul_pd(_mm512_cvtepi32_pd(_mm512_castsi512_si256(bytes)), low[s]);
                const __m512d productHigh =
                    _mm512_mul_pd(_mm512_cvtepi32_pd(_mm512_extracti32x8_epi32(bytes, 1)), high[s]);
                sumLow = s == 0 ? productLow : _mm512_add_pd(sumLow, productLow);
                sumHigh = s == 0 ? productHigh : _mm512_add_pd(sumHigh, productHigh);
            }
            const __m512i result = _mm512_inserti32x8(_mm512_castsi256_si512(RoundExactly(sumLow)),
                                                      RoundExactly(sumHigh), 1);
            out = _mm512_or_si512(out, _mm512_sllv_epi32(result, _mm512_set1_epi32(8 * k)));
        }
        return out;
    }

    static __m256i RoundExactly(__m512d sum)
    {
        const __m512d shifted =
            _mm512_add_pd(_mm512_cvtps_pd(_mm512_cvtpd_ps(sum)), _mm512_set1_pd(0.5));
        return _mm512_cvttpd_epi32(
            _mm512_min_pd(_mm512_max_pd(shifted, _mm512_setzero_pd()), _mm512_set1_pd(255.0)));
    }

    // The blocks of 16 samples from column c on that are windows (see
    // ColumnTaps), one after the other: each row's 32 window samples in two
    // registers, every column's neighbours picked out of them, and each byte
    // blended in whole numbers. Stores them (keepMask, setBits as BlendRow4)
    // and returns how many columns it did (0 where c starts no window).
    //
    // The weights of the exact blend are w = fl(y x) of a row and a column
    // weight, here times 2^24 (exactly: x is kept times 2^24) and rounded to
    // whole numbers W. The sum A of the whole products stays below
    // 255 x (2^24 + 1) < 2^32.
    //
    // Where y and x are whole multiples of 2^-a and 2^-b with a + b <= 24
    // (doubling, for one: every weight a multiple of 2^-12), every W is exact,
    // A / 2^24 is the exact sum S, the double-precision sum of the exact blend
    // is exact too, and its rounding to single precision is A's: the byte is
    // that, + 2^23, / 2^24.
    //
    // Otherwise each W is off by at most 1/2, so A / 2^24 lies within
    // 4 x 255 x 2^-25 < 3.1e-5 of S, and the exact blend's single-precision S
    // within 2^-17 more. Where the fraction of A / 2^24 lies 2^-14 or farther
    // from one half, both round to the same byte: the nearest whole number of
    // A / 2^24 + 1/2. Blocks with samples nearer than that (about one in a
    // hundred of random samples) are blended exactly, all sixteen in lanes.
    static unsigned int BlendWindows(const RowJob& job, unsigned int c, std::uint32_t keepMask,
                                     std::uint32_t setBits)
    {
        // The fourth byte is worked out only where the blend writes it: of
        // X8R8G8B8 it is kept or set (a fifth less arithmetic per block).
        return ((keepMask | setBits) & 0xFF000000u) != 0
                   ? BlendWindowsOf<3>(job, c, keepMask, setBits)
                   : BlendWindowsOf<4>(job, c, keepMask, setBits);
    }

    // BlendWindows of the first c_channels bytes of each sample; the others
    // are Store's to keep or set.
    template <unsigned int c_channels>
    static unsigned int BlendWindowsOf(const RowJob& job, unsigned int c, std::uint32_t keepMask,
                                       std::uint32_t setBits)
    {
        constexpr unsigned int c_run = ColumnTaps::c_windowColumns;
        const ColumnTaps& x = *job.taps;
        if (c % c_run != 0)
            return 0;
        const __m512 gy = _mm512_set1_ps(job.gy);
        const __m512 fy = _mm512_set1_ps(job.fy);
        const __mmask64 written = WrittenBytes(keepMask);
        const __m512i set = _mm512_set1_epi32(static_cast<int>(setBits));
        const __m512i half = _mm512_set1_epi32(1 << 23);
        // + 1/2 + the margin 2^-14, in units of 2^-24: the fraction of a sum
        // lies within the margin of one half where bits 11 to 23 are all zero.
        const __m512i nearOffset = _mm512_set1_epi32((1 << 23) + (1 << 10));
        const __m512i nearBits = _mm512_set1_epi32(0x00FFF800);
        const unsigned int first = c;
        for (; c + c_run <= job.count && x.windowed[c / c_run]; c += c_run)
        {
            const Window window(x, c);
            // The next rows' samples here asked for while these blend: a
            // round's part of a row is too short a run for the hardware's
            // prefetching to take up in time (without, the same size took
            // twice as long).
            for (const unsigned char* row : job.ahead)
            {
                if (row)
                    _mm_prefetch(reinterpret_cast<const char*>(row + window.base), _MM_HINT_T0);
            }
            if (job.nextDst)
                __builtin_prefetch(job.nextDst + 4 * c, 1);
            __m512i samples[4]; // row 0 lower, upper; row 1 lower, upper
            window.Pick(job.row0, samples[0], samples[1]);
            window.Pick(job.row1, samples[2], samples[3]);
            const __m512 g = _mm512_loadu_ps(x.windowG.data() + c);
            const __m512 f = _mm512_loadu_ps(x.windowF.data() + c);
            const __m512 weights[4] = {_mm512_mul_ps(gy, g), _mm512_mul_ps(gy, f),
                                       _mm512_mul_ps(fy, g), _mm512_mul_ps(fy, f)};
            __m512i wholeWeights[4];
            for (unsigned int s = 0; s < 4; ++s)
                wholeWeights[s] = _mm512_cvt_roundps_epi32(weights[s], _MM_FROUND_TO_NEAREST_INT |
                                                                           _MM_FROUND_NO_EXC);
            __m512i sums[4] = {};
            for (unsigned int k = 0; k < c_channels; ++k)
            {
                __m512i sum = _mm512_mullo_epi32(Channel(samples[0], k), wholeWeights[0]);
                for (unsigned int s = 1; s < 4; ++s)
                    sum = _mm512_add_epi32(
                        sum, _mm512_mullo_epi32(Channel(samples[s], k), wholeWeights[s]));
                sums[k] = sum;
            }
            if (x.windowGranularity[c / c_run] + job.rowGranularity <= 24)
            {
                // Rounded to single precision as the exact blend rounds, + 1/2.
                for (unsigned int k = 0; k < c_channels; ++k)
                    sums[k] = _mm512_add_epi32(
                        _mm512_cvttps_epu32(_mm512_cvt_roundepu32_ps(
                            sums[k], _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC)),
                        half);
            }
            else
            {
                __mmask16 near = 0;
                for (unsigned int k = 0; k < c_channels; ++k)
                {
                    sums[k] = _mm512_add_epi32(sums[k], nearOffset);
                    near |= _mm512_testn_epi32_mask(sums[k], nearBits);
                }
                if (near != 0)
                {
                    const __m512 unit = _mm512_set1_ps(1.0f / 16777216.0f);
                    const __m512 exact[4] = {
                        _mm512_mul_ps(weights[0], unit), _mm512_mul_ps(weights[1], unit),
                        _mm512_mul_ps(weights[2], unit), _mm512_mul_ps(weights[3], unit)};
                    Store(job.dst + 4 * c, BlendInLanesExactly(samples, exact), written, set);
                    continue;
                }
            }
            // Byte k of each word from bits 24 to 31 of sum k.
            __m512i out = _mm512_srli_epi32(sums[0], 24);
            out = _mm512_mask_mov_epi8(out, 0x2222222222222222ull, _mm512_srli_epi32(sums[1], 16));
            out = _mm512_mask_mov_epi8(out, 0x4444444444444444ull, _mm512_srli_epi32(sums[2], 8));
            if (c_channels == 4)
                out = _mm512_mask_mov_epi8(out, 0x8888888888888888ull, sums[3]);
            Store(job.dst + 4 * c, out, written, set);
        }
        return c - first;
    }

    // The bytes of sixteen words outside keepMask (whole bytes, as
    // OtherBytesMask gives them).
    static __mmask64 WrittenBytes(std::uint32_t keepMask)
    {
        __mmask64 written = 0;
        for (unsigned int b = 0; b < 4; ++b)
        {
            if (((keepMask >> (8 * b)) & 0xFF) == 0)
                written |= 0x1111111111111111ull << b;
        }
        return written;
    }

    // Sixteen words with set set, only their written bytes (set lies in
    // those: it is 0 where bytes are kept). The kept bytes are left alone
    // rather than read and merged: a load of a destination line not yet in
    // the cache waits for it, a store does not (X8R8G8B8 of 4096 x 4096 to
    // the same size, medians of four runs: 2.95x instead of 3.15x memcpy).
    static void Store(unsigned char* d, __m512i words, __mmask64 written, __m512i set)
    {
        words = _mm512_or_si512(words, set);
        if (written == ~__mmask64{0})
            _mm512_storeu_si512(d, words);
        else
            _mm512_mask_storeu_epi8(d, written, words);
    }
};

#include "dataobjects/linearbyteblend.inl"
// The blends along a source row of a block of 16 columns, as whole numbers
// H of each byte: vector j holds, in 128-bit lane L, the four bytes of
// column 4 L + j.
using Block = __m512i[4];

// The bytes of sixteen words a destination row's stores write, and the bits
// they set.
struct Writing
{
    explicit Writing(const RowAcross& row)
        : written(Lanes::WrittenBytes(row.keepMask)),
          set(_mm512_set1_epi32(static_cast<int>(row.setBits)))
    {
    }
    // Of the first columns alone.
    Writing(const RowAcross& row, unsigned int columns) : Writing(row)
    {
        written &= (__mmask64{1} << (4 * columns)) - 1;
    }

    __mmask64 written;
    __m512i set;
};

// Two destination rows that each bring a new source row are blended
// together (BlendRowPairRun).
constexpr bool c_pairedRows = true;

// 2^(a - 1) of the run's power, in every lane.
inline __m512i AlongHalf(const ColumnPairs::Run& run)
{
    return _mm512_set1_epi32(1 << (run.power - 1));
}

// The blends along a source row of block k (see Block). half: AlongHalf.
template <ColumnPairs::eReading c_reading, bool c_split>
[[gnu::always_inline]] inline void BlendAlongBlock(const unsigned char* row, const RoundColumns& x,
                                                   unsigned int k, __m512i half, Block& sums)
{
    const unsigned int c = ColumnPairs::c_blockColumns * k;
    const __m512i zero = _mm512_setzero_si512();
    __m512i lower;
    __m512i upper;
    if constexpr (c_reading == ColumnPairs::e_gather)
    {
        const __mmask16 valid =
            x.count - c >= 16 ? 0xFFFF : static_cast<__mmask16>((1u << (x.count - c)) - 1);
        lower = _mm512_mask_i32gather_epi32(
            zero, valid, _mm512_maskz_loadu_epi32(valid, x.lowerOffsets + c), row, 1);
        upper = _mm512_mask_i32gather_epi32(
            zero, valid, _mm512_maskz_loadu_epi32(valid, x.upperOffsets + c), row, 1);
    }
    else
    {
        const WindowMasks masks = c_reading == ColumnPairs::e_window ? WindowMasks(32) : x.masks[k];
        Window::Pick(row + x.bases[k], masks, _mm512_loadu_si512(x.lowerPlaces + c),
                     _mm512_loadu_si512(x.upperPlaces + c), lower, upper);
    }
    // Each byte of the lower neighbour beside the same byte of the upper, as
    // 16-bit pairs to multiply with the pairs G, F and add.
    const __m512i front = _mm512_unpacklo_epi8(lower, upper);
    const __m512i back = _mm512_unpackhi_epi8(lower, upper);
    const __m512i bytes[4] = {_mm512_unpacklo_epi8(front, zero), _mm512_unpackhi_epi8(front, zero),
                              _mm512_unpacklo_epi8(back, zero), _mm512_unpackhi_epi8(back, zero)};
    const __m512i whole = _mm512_loadu_si512(x.whole + c);
    const __m512i weights[4] = {
        _mm512_shuffle_epi32(whole, _MM_PERM_AAAA), _mm512_shuffle_epi32(whole, _MM_PERM_BBBB),
        _mm512_shuffle_epi32(whole, _MM_PERM_CCCC), _mm512_shuffle_epi32(whole, _MM_PERM_DDDD)};
    if constexpr (!c_split)
    {
        for (unsigned int j = 0; j < 4; ++j)
            sums[j] = _mm512_add_epi32(_mm512_madd_epi16(bytes[j], weights[j]), half);
    }
    else
    {
        const __m512i rest = _mm512_loadu_si512(x.remainders + c);
        const __m512i remainders[4] = {
            _mm512_shuffle_epi32(rest, _MM_PERM_AAAA), _mm512_shuffle_epi32(rest, _MM_PERM_BBBB),
            _mm512_shuffle_epi32(rest, _MM_PERM_CCCC), _mm512_shuffle_epi32(rest, _MM_PERM_DDDD)};
        for (unsigned int j = 0; j < 4; ++j)
            sums[j] = _mm512_add_epi32(
                _mm512_add_epi32(_mm512_slli_epi32(_mm512_madd_epi16(bytes[j], weights[j]), 10),
                                 _mm512_madd_epi16(bytes[j], remainders[j])),
                half);
    }
}

// Bits 24 to 31 of the sums (as BlendAlongRun orders them), as sixteen
// words in column order.
inline __m512i TopBytes(const __m512i (&sums)[4])
{
    // Within each 128-bit lane, bytes 3, 7, 11 and 15 of vector j to bytes
    // 4 j to 4 j + 3.
    const __m512i picks[4] = {
        _mm512_set4_epi32(-1, -1, -1, 0x0F0B0703), _mm512_set4_epi32(-1, -1, 0x0F0B0703, -1),
        _mm512_set4_epi32(-1, 0x0F0B0703, -1, -1), _mm512_set4_epi32(0x0F0B0703, -1, -1, -1)};
    const __m512i three = _mm512_ternarylogic_epi32(_mm512_shuffle_epi8(sums[0], picks[0]),
                                                    _mm512_shuffle_epi8(sums[1], picks[1]),
                                                    _mm512_shuffle_epi8(sums[2], picks[2]), 0xFE);
    return _mm512_or_si512(three, _mm512_shuffle_epi8(sums[3], picks[3]));
}

// Whether a lane of the four vectors is 0.
inline bool AnyZero(const __m512i (&v)[4])
{
    const __m512i least =
        _mm512_min_epu32(_mm512_min_epu32(v[0], v[1]), _mm512_min_epu32(v[2], v[3]));
    return _mm512_test_epi32_mask(least, least) != 0xFFFF;
}

// The columns of a block (bit i: column i) with a lane of the four vectors
// (ordered as BlendAlongRun orders the sums) that is 0.
inline unsigned int ZeroColumns(const __m512i (&v)[4])
{
    unsigned int columns = 0;
    for (unsigned int j = 0; j < 4; ++j)
    {
        const unsigned int lanes = _mm512_testn_epi32_mask(v[j], v[j]);
        for (unsigned int lane = 0; lane < 4; ++lane)
            columns |= ((lanes >> (4 * lane)) & 0xF) != 0 ? 1u << (4 * lane + j) : 0u;
    }
    return columns;
}

// (S + 1/2) x 2^24 with S rounded to single precision first, in bits 24 to
// 31, from the sums V of the exact blend.
inline void RoundAsSinglePrecision(__m512i (&sums)[4])
{
    const __m512i half = _mm512_set1_epi32(1 << 23);
    const __m512 unit = _mm512_set1_ps(1.0f / 16777216.0f);
    for (unsigned int j = 0; j < 4; ++j)
    {
        const __m512 blend = _mm512_fmadd_ps(_mm512_cvtepu32_ps(_mm512_sub_epi32(sums[j], half)),
                                             unit, _mm512_set1_ps(0.5f));
        sums[j] = _mm512_slli_epi32(
            _mm512_cvt_roundps_epi32(blend, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC), 24);
    }
}

// Block k of a destination row from the blends along its two source rows,
// given in either order, each with its weight (see RunWeights): stored,
// only the bytes writing says.
template <bool c_exact, typename Weight>
[[gnu::always_inline]] inline void
BlendAcrossBlock(const RowAcross& row, unsigned int k, const Block& first, Weight firstWeight,
                 const Block& second, Weight secondWeight, const Writing& writing)
{
    __m512i sums[4];
    __m512i checks[4];
    if constexpr (c_exact)
    {
        // 0 where bits 7 to 23 are all set.
        const __m512i carries = _mm512_set1_epi32(0x00FFFF80);
        for (unsigned int j = 0; j < 4; ++j)
        {
            sums[j] = _mm512_add_epi32(_mm512_mullo_epi32(first[j], firstWeight),
                                       _mm512_mullo_epi32(second[j], secondWeight));
            checks[j] = _mm512_andnot_si512(sums[j], carries);
        }
        if (AnyZero(checks)) [[unlikely]]
            RoundAsSinglePrecision(sums);
        Lanes::Store(row.dst + 64 * k, TopBytes(sums), writing.written, writing.set);
    }
    else
    {
        // + 2^11, inside the first product's one rounding, and then 0 in
        // bits 12 to 23: within 2^-13 of a whole number.
        const __m512 margin = _mm512_set1_ps(2048.0f);
        const __m512i fraction = _mm512_set1_epi32(0x00FFF000);
        for (unsigned int j = 0; j < 4; ++j)
        {
            const __m512 blend =
                _mm512_fmadd_ps(_mm512_cvtepu32_ps(second[j]), secondWeight,
                                _mm512_fmadd_ps(_mm512_cvtepu32_ps(first[j]), firstWeight, margin));
            sums[j] =
                _mm512_cvt_roundps_epu32(blend, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
            checks[j] = _mm512_and_si512(sums[j], fraction);
        }
        Lanes::Store(row.dst + 64 * k, TopBytes(sums), writing.written, writing.set);
        if (AnyZero(checks)) [[unlikely]]
            BlendNearExactly(row, 16 * k, ZeroColumns(checks));
    }
}

inline void LoadBlends(const std::uint32_t* blends, unsigned int k, Block& sums)
{
    for (unsigned int j = 0; j < 4; ++j)
        sums[j] = _mm512_load_si512(blends + 64 * k + 16 * j);
}

inline void KeepBlends(std::uint32_t* blends, unsigned int k, const Block& sums)
{
    for (unsigned int j = 0; j < 4; ++j)
        _mm512_store_si512(blends + 64 * k + 16 * j, sums[j]);
}

// A run's weight in every lane (RunWeights).
inline __m512i Broadcast(std::uint32_t word)
{
    return _mm512_set1_epi32(static_cast<int>(word));
}
inline __m512 Broadcast(float weight)
{
    return _mm512_set1_ps(weight);
}

#include "dataobjects/linearbyterowsonce.inl"

} // namespace avx512
QM_END_AVX512_REGION

using BlendRow4Function = void (*)(const RowJob&, std::uint32_t, std::uint32_t);

BlendRow4Function BlendRow4For(platform::instruction_sets::ePath path)
{
    return platform::instruction_sets::VersionFor<BlendRow4Function>(
        path, avx512::BlendRow4, avx2::BlendRow4, baseline::BlendRow4);
}

// The windows of a round of count columns (see ColumnTaps), for sources of
// whole 4-byte samples.
void FindWindows(ColumnTaps& taps, unsigned int count, unsigned int sourceSamples)
{
    constexpr unsigned int c_run = ColumnTaps::c_windowColumns;
    taps.sourceSamples = sourceSamples;
    for (unsigned int first = 0; first < count; first += c_run)
    {
        const unsigned int block = first / c_run;
        taps.windowed[block] = 0;
        if (first + c_run > count)
            break;
        const std::uint32_t base = taps.lower[first];
        bool inside = true;
        unsigned int granularity = 0;
        for (unsigned int c = first; c < first + c_run; ++c)
        {
            taps.windowLower[c] = static_cast<std::int32_t>((taps.lower[c] - base) / 4);
            taps.windowUpper[c] = static_cast<std::int32_t>((taps.upper[c] - base) / 4);
            inside = inside &&
                     taps.windowUpper[c] < static_cast<std::int32_t>(ColumnTaps::c_windowSamples);
            const float g = taps.weights[4 * c];
            const float f = taps.weights[4 * c + 1];
            taps.windowG[c] = g * 16777216.0f;
            taps.windowF[c] = f * 16777216.0f;
            granularity = std::max({granularity, Granularity(g), Granularity(f)});
        }
        taps.windowed[block] = inside ? 1 : 0;
        taps.windowGranularity[block] = static_cast<unsigned char>(granularity);
    }
}

// The whole column weights of a round of count columns (see ColumnPairs),
// after FindWindows.
// finest: the largest a, c_finest or c_finestSigned.
void FindColumnPairs(ColumnPairs& pairs, const ColumnTaps& taps, unsigned int count,
                     unsigned int finest)
{
    constexpr unsigned int c_block = ColumnPairs::c_blockColumns;
    pairs.runs.clear();
    for (unsigned int first = 0; first < count; first += c_block)
    {
        const unsigned int k = first / c_block;
        const unsigned int end = std::min(first + c_block, count);
        unsigned int granularity = 0;
        for (unsigned int c = first; c < end; ++c)
            granularity = std::max({granularity, Granularity(taps.weights[4 * c]),
                                    Granularity(taps.weights[4 * c + 1])});
        const unsigned int power = std::clamp(granularity, 1u, finest);
        const bool split = power > ColumnPairs::c_widest;
        const float scale = static_cast<float>(1u << power);
        for (unsigned int c = first; c < first + c_block; ++c)
        {
            std::uint32_t g = 0;
            std::uint32_t f = 0;
            if (c < end)
            {
                g = static_cast<std::uint32_t>(std::nearbyint(taps.weights[4 * c] * scale));
                f = static_cast<std::uint32_t>(std::nearbyint(taps.weights[4 * c + 1] * scale));
            }
            pairs.whole[c] = split ? (g >> 10) | (f >> 10) << 16 : g | f << 16;
            pairs.remainders[c] = split ? (g & 1023) | (f & 1023) << 16 : 0;
        }
        pairs.bases[k] = taps.lower[first];
        pairs.masks[k] = WindowMasks(taps.sourceSamples - taps.lower[first] / 4);
        pairs.spans[k] = ColumnPairs::e_whole;
        if (taps.windowed[k])
        {
            const auto within = [&](const std::vector<std::int32_t>& places, std::int32_t from,
                                    unsigned int c, std::int32_t samples)
            {
                return from + samples <= static_cast<std::int32_t>(ColumnTaps::c_windowSamples) &&
                       places[c + 7] - from < samples;
            };
            bool eights = true;
            bool sixteen = true;
            for (unsigned int c = first; c < first + c_block; c += 8)
            {
                eights = eights && within(taps.windowLower, taps.windowLower[c], c, 8) &&
                         within(taps.windowUpper, taps.windowUpper[c], c, 8);
                sixteen = sixteen && within(taps.windowUpper, taps.windowLower[c], c, 16);
            }
            pairs.spans[k] = eights    ? ColumnPairs::e_eights
                             : sixteen ? ColumnPairs::e_sixteen
                                       : ColumnPairs::e_whole;
        }
        const ColumnPairs::eReading reading =
            !taps.windowed[k] ? ColumnPairs::e_gather
            : pairs.masks[k].low == 0xFFFF && pairs.masks[k].high == 0xFFFF
                ? ColumnPairs::e_window
                : ColumnPairs::e_windowEdge;
        const unsigned int exact = granularity <= power ? power : 255;
        ColumnPairs::Run* last = pairs.runs.empty() ? nullptr : &pairs.runs.back();
        if (last && last->power == power && last->exact == exact && last->reading == reading &&
            last->split == split)
            last->end = k + 1;
        else
            pairs.runs.push_back({k, k + 1, power, exact, reading, split});
    }
}

// The bytes of a 4-byte sample past the first numBytes, as a mask of its word.
std::uint32_t OtherBytesMask(unsigned int numBytes)
{
    return numBytes >= 4 ? 0 : ~0u << (8 * numBytes);
}

// The generic rows write only the blended run; the others get 0xFF here.
void SetOtherBytes(const RowJob& job, unsigned int sampleSize, unsigned int byteOffset,
                   unsigned int numBytes)
{
    unsigned char* sample = job.dst - byteOffset;
    for (unsigned int c = 0; c < job.count; ++c, sample += job.dstStride)
    {
        std::memset(sample, 0xFF, byteOffset);
        std::memset(sample + byteOffset + numBytes, 0xFF, sampleSize - byteOffset - numBytes);
    }
}

} // namespace

void LinearBytes2D(const SampleBlock& dst, const SampleBlock& src, unsigned int byteOffset,
                   unsigned int numBytes, eOtherBytes otherBytes)
{
    if (src.rows == 0 || src.columns == 0 || dst.rows == 0 || dst.columns == 0)
        return;
    const auto sampleSize = static_cast<unsigned int>(dst.sampleByteSize);
    // Whole 4-byte samples go through the vector lanes; a run of 3 keeps (or
    // sets) the fourth byte.
    const bool wholeWords = sampleSize == 4 && src.sampleByteSize == 4 && byteOffset == 0 &&
                            numBytes >= 3 && numBytes <= 4;
    const std::uint32_t other = wholeWords ? OtherBytesMask(numBytes) : 0;
    const std::uint32_t keepMask = otherBytes == eOtherBytes::e_kept ? other : 0;
    const std::uint32_t setBits = otherBytes == eOtherBytes::e_setToFF ? other : 0;
    const platform::instruction_sets::ePath path = platform::instruction_sets::ActivePath();
    const BlendRow4Function blendRow4 = BlendRow4For(path);
    // Whole 4-byte samples to nine tenths of the rows or more on AVX-512
    // blend along each source row once (BlendRowsOnce). Fewer rows read more
    // source rows, each blended along for a row or less: below about nine
    // tenths, blending whole blocks of both rows at once takes less. On
    // AVX2, whose blocks of both rows would take twice the instructions,
    // blending along once takes less at every size (half and three quarters
    // of 4096 x 4096: 2.1-2.2x and 2.9-3.1x memcpy against 2.5x and 5x).
    const bool rowsOnce =
        wholeWords && (path == platform::instruction_sets::e_avx2 ||
                       (path == platform::instruction_sets::e_avx512 &&
                        std::uint64_t{dst.rows} * 10 >= std::uint64_t{src.rows} * 9));
    std::unique_ptr<ColumnPairs> pairs;
    if (rowsOnce)
        pairs = std::make_unique<ColumnPairs>(std::min(dst.columns, c_columnsPerRound));

    ColumnTaps taps(std::min(dst.columns, c_columnsPerRound));
    Axis columns(dst.columns, src.columns);
    for (unsigned int first = 0; first < dst.columns; first += c_columnsPerRound)
    {
        const unsigned int count =
            dst.columns - first < c_columnsPerRound ? dst.columns - first : c_columnsPerRound;
        for (unsigned int c = 0; c < count; ++c, columns.Advance())
        {
            const LinearTap x = MakeLinearTap(columns.SourceCoordinate(), src.columns);
            taps.lower[c] = static_cast<std::uint32_t>(x.lower * src.sampleByteSize + byteOffset);
            taps.upper[c] = static_cast<std::uint32_t>(x.upper * src.sampleByteSize + byteOffset);
            const float weights[4] = {x.g, x.f, x.g, x.f};
            std::memcpy(taps.weights.data() + 4 * c, weights, sizeof weights);
        }
        if (wholeWords)
            FindWindows(taps, count, src.columns);
        if (rowsOnce)
        {
            FindColumnPairs(*pairs, taps, count,
                            path == platform::instruction_sets::e_avx512
                                ? ColumnPairs::c_finest
                                : ColumnPairs::c_finestSigned);
            (path == platform::instruction_sets::e_avx512
                 ? avx512::BlendRowsOnce
                 : avx2::BlendRowsOnce)(dst, src, taps, *pairs, first, count, keepMask, setBits);
            continue;
        }
        taps.adjacent = 0;
        while (taps.adjacent < count &&
               taps.upper[taps.adjacent] == taps.lower[taps.adjacent] + src.sampleByteSize)
            ++taps.adjacent;
        for (unsigned int c = count; c-- > 0;)
        {
            const bool sideBySide = taps.upper[c] == taps.lower[c] + src.sampleByteSize;
            const bool follows =
                c + 1 < count && taps.lower[c + 1] == taps.lower[c] + 2 * src.sampleByteSize;
            taps.halving[c] = !sideBySide ? 0
                              : !follows
                                  ? 1
                                  : static_cast<unsigned char>(
                                        taps.halving[c + 1] < 255 ? taps.halving[c + 1] + 1 : 255);
        }
        Axis rows(dst.rows, src.rows);
        unsigned char* dstRow = dst.samples + std::size_t{first} * sampleSize + byteOffset;
        for (unsigned int r = 0; r < dst.rows; ++r, dstRow += dst.rowByteSize, rows.Advance())
        {
            const LinearTap y = MakeLinearTap(rows.SourceCoordinate(), src.rows);
            const RowJob job{dstRow,
                             static_cast<std::int32_t>(sampleSize),
                             src.samples + y.lower * src.rowByteSize,
                             src.samples + y.upper * src.rowByteSize,
                             y.g,
                             y.f,
                             &taps,
                             count,
                             std::max(Granularity(y.g), Granularity(y.f)),
                             {RowAfter(src, y.upper, 1), RowAfter(src, y.upper, 2)},
                             r + 1 < dst.rows ? dstRow + dst.rowByteSize : nullptr};
            if (wholeWords)
            {
                blendRow4(job, keepMask, setBits);
            }
            else
            {
                BlendRowGeneric(job, numBytes);
                if (otherBytes == eOtherBytes::e_setToFF)
                    SetOtherBytes(job, sampleSize, byteOffset, numBytes);
            }
        }
    }
}

} // namespace quillomard::resampling
