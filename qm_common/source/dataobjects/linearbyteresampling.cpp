#include "dataobjects/linearbyteresampling.h"

#include "dataobjects/linearinterpolators.h"
#include "dataobjects/resamplingloops.h"
#include "platform/instructionsets.h"

#include <immintrin.h>

#include <cstring>

namespace quillomard::resampling
{
namespace
{

// Columns whose neighbours and weights are worked out at a time, once for
// all rows: on the stack, so nothing is allocated (24 KiB).
constexpr unsigned int c_columnsPerRound = 1024;

// The neighbours of each destination column of a round (byte offsets of the
// samples in a source row) and their weights g, f as MakeLinearTap gives
// them, stored g, f, g, f: the column factors of the four weights.
struct ColumnTaps
{
    // The leading columns whose upper neighbour directly follows the lower
    // one (all but the last few: at the end both are the last sample).
    unsigned int adjacent;
    // From each column, how many columns (at most 255) in a row have side by
    // side neighbours that follow the previous column's by two samples (the
    // taps of a halving): their neighbours are one run of source samples.
    unsigned char halving[c_columnsPerRound];
    std::uint32_t lower[c_columnsPerRound];
    std::uint32_t upper[c_columnsPerRound];
    float weights[4 * c_columnsPerRound];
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
        const __m128 w = _mm_mul_ps(ys, _mm_loadu_ps(x.weights + 4 * c));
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

    // No runs of halving taps of their own.
    static unsigned int BlendHalving(const RowJob&, unsigned int, std::uint32_t, std::uint32_t)
    {
        return 0;
    }
};

#include "dataobjects/linearbyteblend.inl"

} // namespace baseline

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
        const __m256 w = _mm256_mul_ps(ys, _mm256_loadu_ps(x.weights + 4 * c));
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
};

#include "dataobjects/linearbyteblend.inl"

} // namespace avx2
QM_END_AVX2_REGION

QM_BEGIN_AVX512_REGION
namespace avx512
{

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
                    spread, _mm512_castps256_ps512(_mm256_loadu_ps(x.weights + 4 * d)));
                pairs[p] =
                    _mm512_add_ps(_mm512_mul_ps(WidenPairs(job.row0, x.lower + d),
                                                _mm512_mul_ps(_mm512_set1_ps(job.gy), columns)),
                                  _mm512_mul_ps(WidenPairs(job.row1, x.lower + d),
                                                _mm512_mul_ps(_mm512_set1_ps(job.fy), columns)));
            }
            return _mm512_add_ps(_mm512_shuffle_f32x4(pairs[0], pairs[1], _MM_SHUFFLE(2, 0, 2, 0)),
                                 _mm512_shuffle_f32x4(pairs[0], pairs[1], _MM_SHUFFLE(3, 1, 3, 1)));
        }
        const __m512 ys = _mm512_broadcast_f32x4(_mm_setr_ps(job.gy, job.gy, job.fy, job.fy));
        const __m512 w = _mm512_mul_ps(ys, _mm512_loadu_ps(x.weights + 4 * c));
        __m512 sum = _mm512_mul_ps(Widen(job.row0, x.lower + c), _mm512_permute_ps(w, 0x00));
        sum = _mm512_add_ps(
            sum, _mm512_mul_ps(Widen(job.row0, x.upper + c), _mm512_permute_ps(w, 0x55)));
        sum = _mm512_add_ps(
            sum, _mm512_mul_ps(Widen(job.row1, x.lower + c), _mm512_permute_ps(w, 0xAA)));
        return _mm512_add_ps(
            sum, _mm512_mul_ps(Widen(job.row1, x.upper + c), _mm512_permute_ps(w, 0xFF)));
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
                spread, _mm512_castps256_ps512(_mm256_loadu_ps(x.weights + 4 * (c + 2 * p))));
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
};

#include "dataobjects/linearbyteblend.inl"

} // namespace avx512
QM_END_AVX512_REGION

using BlendRow4Function = void (*)(const RowJob&, std::uint32_t, std::uint32_t);

BlendRow4Function BlendRow4For(platform::instruction_sets::ePath path)
{
    switch (path)
    {
    case platform::instruction_sets::e_avx512:
        return avx512::BlendRow4;
    case platform::instruction_sets::e_avx2:
        return avx2::BlendRow4;
    default:
        return baseline::BlendRow4;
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
    const BlendRow4Function blendRow4 = BlendRow4For(platform::instruction_sets::ActivePath());

    ColumnTaps taps;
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
            std::memcpy(taps.weights + 4 * c, weights, sizeof weights);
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
                             count};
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
