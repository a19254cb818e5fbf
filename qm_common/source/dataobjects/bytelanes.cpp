#include "dataobjects/bytelanes.h"

#include "dataobjects/copyconverters.h"
#include "dataobjects/instructionsets.h"

#include <immintrin.h>

#include <bit>
#include <cstdint>
#include <cstring>

namespace quillomard::sample_bytes
{
namespace
{

// Samples whose bytes move a vector at a time; the vector loops stop while
// one sample is left, so that reading or writing the vector's 16 samples from
// a byte offset inside the first one never passes the last sample's end.
constexpr std::size_t c_group = 16;

__m128i Load(const unsigned char* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void Store(unsigned char* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// The byte at p of each of 16 samples of stride bytes (1, 2 or 4).
template <std::size_t stride>
__m128i Gather(const unsigned char* p)
{
    if constexpr (stride == 1)
        return Load(p);
    if constexpr (stride == 2)
    {
        const __m128i low = _mm_set1_epi16(0x00FF);
        return _mm_packus_epi16(_mm_and_si128(Load(p), low), _mm_and_si128(Load(p + 16), low));
    }
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128i first =
        _mm_packs_epi32(_mm_and_si128(Load(p), low), _mm_and_si128(Load(p + 16), low));
    const __m128i second =
        _mm_packs_epi32(_mm_and_si128(Load(p + 32), low), _mm_and_si128(Load(p + 48), low));
    return _mm_packus_epi16(first, second);
}

// The 16 bytes into the byte at p of 16 samples of stride bytes; the other
// bytes of the samples stay.
template <std::size_t stride>
void Scatter(unsigned char* p, __m128i bytes)
{
    const __m128i zero = _mm_setzero_si128();
    if constexpr (stride == 1)
    {
        Store(p, bytes);
        return;
    }
    const __m128i words[2] = {_mm_unpacklo_epi8(bytes, zero), _mm_unpackhi_epi8(bytes, zero)};
    if constexpr (stride == 2)
    {
        const __m128i keep = _mm_set1_epi16(static_cast<short>(0xFF00));
        for (std::size_t k = 0; k < 2; ++k)
            Store(p + 16 * k, _mm_or_si128(_mm_and_si128(Load(p + 16 * k), keep), words[k]));
        return;
    }
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFFFFFF00u));
    for (std::size_t k = 0; k < 4; ++k)
    {
        const __m128i dwords = k % 2 == 0 ? _mm_unpacklo_epi16(words[k / 2], zero)
                                          : _mm_unpackhi_epi16(words[k / 2], zero);
        Store(p + 16 * k, _mm_or_si128(_mm_and_si128(Load(p + 16 * k), keep), dwords));
    }
}

// ---- Luminance ---------------------------------------------------------------------
//
// CopyConverter_B8G8R8_To_L8 rounds the exact sum to single precision, adds
// 0.5 and cuts. That sum is exact: each weight is an integer times 2^-27
// (blue 2^-27, green 2^-24, red 2^-25 by their exponents), so the sum is
// S x 2^-27 with S = b Wb + g Wg + r Wr an integer below 2^35. In 32-bit
// lanes each weight is split into a high and a low part of 13 bits, so
// S = Sh x 2^13 + Sl with both parts below 2^23 (16-bit multiply-adds). Each
// part converts to single precision exactly and the one addition rounds S as
// the converter does (scaling by powers of two is exact, fused or not).
// Adding 0.5 in single precision and cutting gives the same integer as in
// double precision: the sum's granularity divides 0.5, and where the addition
// reaches the next binade no integer lies in between. Its clamp is left out:
// the weights sum to 1.0000000075, so the sum stays below 255.5.

// Weight x 2^27 of a channel, from the converter's single-precision weight.
constexpr std::uint32_t ScaledWeight(float weight)
{
    const auto bits = std::bit_cast<std::uint32_t>(weight);
    const int exponent = static_cast<int>(bits >> 23) - 127;
    const std::uint32_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
    return mantissa << (exponent - 23 + 27);
}

constexpr std::uint32_t c_weights[3] = {ScaledWeight(0.114f), ScaledWeight(0.587f),
                                        ScaledWeight(0.299f)}; // blue, green, red

constexpr short High(std::uint32_t w)
{
    return static_cast<short>(w >> 13);
}

constexpr short Low(std::uint32_t w)
{
    return static_cast<short>(w & 0x1FFF);
}

static_assert((c_weights[0] | c_weights[1] | c_weights[2]) < (1u << 28) && High(c_weights[1]) > 0 &&
              High(c_weights[1]) < 0x7FFF);

// The converter, one sample at a time (never inlined into the vector runs,
// which are compiled for other instruction sets).
[[gnu::noinline]] void LuminanceOneByOne(unsigned char* dst, const unsigned char* src,
                                         std::size_t count)
{
    sample_processors::CopyConverter_B8G8R8_To_L8 converter;
    for (std::size_t i = 0; i < count; ++i)
        converter.Process(dst + i, src + 4 * i);
}

namespace baseline
{

// SSE2: four samples.
struct Lanes
{
    static constexpr std::size_t c_samples = 4;
    using Ints = __m128i;
    using Floats = __m128;

    static Ints Load(const unsigned char* p) { return sample_bytes::Load(p); }
    // Blue, green, red and 0 for every unpacked sample.
    static Ints Weights(short b, short g, short r)
    {
        return _mm_setr_epi16(b, g, r, 0, b, g, r, 0);
    }
    static Ints Lower(Ints v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static Ints Upper(Ints v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    static Ints MultiplyAdd(Ints a, Ints b) { return _mm_madd_epi16(a, b); }
    // Per sample, the sum of its two multiply-add lanes, samples in order.
    static Ints PairSums(Ints first, Ints second)
    {
        const __m128 a = _mm_castsi128_ps(first);
        const __m128 b = _mm_castsi128_ps(second);
        return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
                             _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
    }
    static Floats Scaled(Ints v, float scale)
    {
        return _mm_mul_ps(_mm_cvtepi32_ps(v), _mm_set1_ps(scale));
    }
    static Floats Add(Floats a, Floats b) { return _mm_add_ps(a, b); }
    static Floats Splat(float x) { return _mm_set1_ps(x); }
    static void StoreCut(unsigned char* dst, Floats v)
    {
        const __m128i words = _mm_cvttps_epi32(v);
        const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(words, words), words));
        std::memcpy(dst, &bytes, 4);
    }
};

#include "dataobjects/luminancelanes.inl"

} // namespace baseline

QM_BEGIN_AVX2_REGION
namespace avx2
{

// AVX2: eight samples; the unpacking works within 128-bit halves, whose
// sums come out in sample order.
struct Lanes
{
    static constexpr std::size_t c_samples = 8;
    using Ints = __m256i;
    using Floats = __m256;

    static Ints Load(const unsigned char* p)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    static Ints Weights(short b, short g, short r)
    {
        return _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
    }
    static Ints Lower(Ints v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
    static Ints Upper(Ints v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
    static Ints MultiplyAdd(Ints a, Ints b) { return _mm256_madd_epi16(a, b); }
    static Ints PairSums(Ints first, Ints second)
    {
        const __m256 a = _mm256_castsi256_ps(first);
        const __m256 b = _mm256_castsi256_ps(second);
        return _mm256_add_epi32(
            _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
            _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
    }
    static Floats Scaled(Ints v, float scale)
    {
        return _mm256_mul_ps(_mm256_cvtepi32_ps(v), _mm256_set1_ps(scale));
    }
    static Floats Add(Floats a, Floats b) { return _mm256_add_ps(a, b); }
    static Floats Splat(float x) { return _mm256_set1_ps(x); }
    static void StoreCut(unsigned char* dst, Floats v)
    {
        const __m256i words = _mm256_cvttps_epi32(v);
        const __m128i shorts =
            _mm_packs_epi32(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
        const long long bytes = _mm_cvtsi128_si64(_mm_packus_epi16(shorts, shorts));
        std::memcpy(dst, &bytes, 8);
    }
};

#include "dataobjects/luminancelanes.inl"

} // namespace avx2
QM_END_AVX2_REGION

QM_BEGIN_AVX512_REGION
namespace avx512
{

// AVX-512: sixteen samples, the unpacking within 128-bit quarters.
struct Lanes
{
    static constexpr std::size_t c_samples = 16;
    using Ints = __m512i;
    using Floats = __m512;

    static Ints Load(const unsigned char* p) { return _mm512_loadu_si512(p); }
    static Ints Weights(short b, short g, short r)
    {
        const std::int64_t four = static_cast<std::uint16_t>(b) |
                                  static_cast<std::int64_t>(static_cast<std::uint16_t>(g)) << 16 |
                                  static_cast<std::int64_t>(static_cast<std::uint16_t>(r)) << 32;
        return _mm512_set1_epi64(four);
    }
    static Ints Lower(Ints v) { return _mm512_unpacklo_epi8(v, _mm512_setzero_si512()); }
    static Ints Upper(Ints v) { return _mm512_unpackhi_epi8(v, _mm512_setzero_si512()); }
    static Ints MultiplyAdd(Ints a, Ints b) { return _mm512_madd_epi16(a, b); }
    static Ints PairSums(Ints first, Ints second)
    {
        const __m512 a = _mm512_castsi512_ps(first);
        const __m512 b = _mm512_castsi512_ps(second);
        return _mm512_add_epi32(
            _mm512_castps_si512(_mm512_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
            _mm512_castps_si512(_mm512_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
    }
    static Floats Scaled(Ints v, float scale)
    {
        return _mm512_mul_ps(_mm512_cvtepi32_ps(v), _mm512_set1_ps(scale));
    }
    static Floats Add(Floats a, Floats b) { return _mm512_add_ps(a, b); }
    static Floats Splat(float x) { return _mm512_set1_ps(x); }
    static void StoreCut(unsigned char* dst, Floats v)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                         _mm512_cvtepi32_epi8(_mm512_cvttps_epi32(v)));
    }
};

#include "dataobjects/luminancelanes.inl"

} // namespace avx512
QM_END_AVX512_REGION

using LuminanceFunction = void (*)(unsigned char*, const unsigned char*, std::size_t);

LuminanceFunction LuminanceFor(instruction_sets::ePath path)
{
    switch (path)
    {
    case instruction_sets::e_avx512:
        return avx512::LuminanceRun;
    case instruction_sets::e_avx2:
        return avx2::LuminanceRun;
    default:
        return baseline::LuminanceRun;
    }
}

// Whole groups of 16 samples (all but the last few); returns how many samples
// were copied.
template <std::size_t dstStride, std::size_t srcStride>
std::size_t CopyByteGroups(unsigned char* dst, const unsigned char* src, std::size_t count)
{
    std::size_t i = 0;
    for (; i + c_group < count; i += c_group)
        Scatter<dstStride>(dst + i * dstStride, Gather<srcStride>(src + i * srcStride));
    return i;
}

template <std::size_t dstStride>
std::size_t CopyByteGroupsFrom(unsigned char* dst, const unsigned char* src, std::size_t srcStride,
                               std::size_t count)
{
    switch (srcStride)
    {
    case 1:
        return CopyByteGroups<dstStride, 1>(dst, src, count);
    case 2:
        return CopyByteGroups<dstStride, 2>(dst, src, count);
    case 4:
        return CopyByteGroups<dstStride, 4>(dst, src, count);
    default:
        return 0;
    }
}

} // namespace

void CopyByte(unsigned char* dst, std::size_t dstStride, const unsigned char* src,
              std::size_t srcStride, std::size_t count)
{
    std::size_t i = 0;
    switch (dstStride)
    {
    case 1:
        i = CopyByteGroupsFrom<1>(dst, src, srcStride, count);
        break;
    case 2:
        i = CopyByteGroupsFrom<2>(dst, src, srcStride, count);
        break;
    case 4:
        i = CopyByteGroupsFrom<4>(dst, src, srcStride, count);
        break;
    default:
        break;
    }
    for (; i < count; ++i)
        dst[i * dstStride] = src[i * srcStride];
}

namespace
{

template <std::size_t srcStride>
std::size_t SpreadByteGroups(unsigned char* dst, const unsigned char* src, std::size_t count)
{
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    std::size_t i = 0;
    for (; i + c_group < count; i += c_group)
    {
        const __m128i bytes = Gather<srcStride>(src + i * srcStride);
        const __m128i pairs[2] = {_mm_unpacklo_epi8(bytes, bytes), _mm_unpackhi_epi8(bytes, bytes)};
        for (std::size_t k = 0; k < 4; ++k)
        {
            const __m128i fours = k % 2 == 0 ? _mm_unpacklo_epi16(pairs[k / 2], pairs[k / 2])
                                             : _mm_unpackhi_epi16(pairs[k / 2], pairs[k / 2]);
            unsigned char* const p = dst + 4 * (i + 4 * k);
            Store(p, _mm_or_si128(_mm_andnot_si128(colour, Load(p)), _mm_and_si128(fours, colour)));
        }
    }
    return i;
}

} // namespace

void SpreadByte(unsigned char* dst, const unsigned char* src, std::size_t srcStride,
                std::size_t count)
{
    std::size_t i = 0;
    switch (srcStride)
    {
    case 1:
        i = SpreadByteGroups<1>(dst, src, count);
        break;
    case 2:
        i = SpreadByteGroups<2>(dst, src, count);
        break;
    case 4:
        i = SpreadByteGroups<4>(dst, src, count);
        break;
    default:
        break;
    }
    sample_processors::CopyConverter_L8_To_B8G8R8 converter;
    for (; i < count; ++i)
        converter.Process(dst + 4 * i, src + i * srcStride);
}

void MapWordBytes(unsigned char* dst, const unsigned char* src, std::size_t count,
                  const signed char* from)
{
    // out = (old & keep) | the sum over the distances d that bytes move of
    // (word shifted by d bytes) & the bytes that come from d bytes away.
    struct Move
    {
        int bits; // > 0: shifted down, < 0: up
        std::uint32_t mask;
    };
    Move moves[4];
    unsigned int numMoves = 0;
    std::uint32_t keep = 0;
    for (int j = 0; j < 4; ++j)
    {
        const std::uint32_t byte = 0xFFu << (8 * j);
        if (from[j] < 0)
        {
            keep |= byte;
            continue;
        }
        const int bits = 8 * (from[j] - j);
        unsigned int m = 0;
        while (m < numMoves && moves[m].bits != bits)
            ++m;
        if (m == numMoves)
            moves[numMoves++] = {bits, 0};
        moves[m].mask |= byte;
    }
    std::size_t i = 0;
    __m128i counts[4];
    __m128i masks[4];
    for (unsigned int m = 0; m < numMoves; ++m)
    {
        counts[m] = _mm_cvtsi32_si128(moves[m].bits >= 0 ? moves[m].bits : -moves[m].bits);
        masks[m] = _mm_set1_epi32(static_cast<int>(moves[m].mask));
    }
    const __m128i keepBytes = _mm_set1_epi32(static_cast<int>(keep));
    for (; i + 4 <= count; i += 4)
    {
        const __m128i source = Load(src + 4 * i);
        __m128i out = _mm_and_si128(Load(dst + 4 * i), keepBytes);
        for (unsigned int m = 0; m < numMoves; ++m)
        {
            const __m128i shifted = moves[m].bits >= 0 ? _mm_srl_epi32(source, counts[m])
                                                       : _mm_sll_epi32(source, counts[m]);
            out = _mm_or_si128(out, _mm_and_si128(shifted, masks[m]));
        }
        Store(dst + 4 * i, out);
    }
    for (; i < count; ++i)
    {
        std::uint32_t source;
        std::uint32_t out;
        std::memcpy(&source, src + 4 * i, 4);
        std::memcpy(&out, dst + 4 * i, 4);
        out &= keep;
        for (unsigned int m = 0; m < numMoves; ++m)
            out |= (moves[m].bits >= 0 ? source >> moves[m].bits : source << -moves[m].bits) &
                   moves[m].mask;
        std::memcpy(dst + 4 * i, &out, 4);
    }
}

void AlphaFromColourKey(unsigned char* samples, std::size_t count, const unsigned char (&key)[3],
                        unsigned char alphaIfKey, unsigned char alphaOtherwise)
{
    const std::uint32_t colour = key[0] | key[1] << 8 | key[2] << 16;
    const std::uint32_t ifKey = static_cast<std::uint32_t>(alphaIfKey) << 24;
    const std::uint32_t otherwise = static_cast<std::uint32_t>(alphaOtherwise) << 24;
    std::size_t i = 0;
    const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
    const __m128i keyColour = _mm_set1_epi32(static_cast<int>(colour));
    const __m128i alphaKey = _mm_set1_epi32(static_cast<int>(ifKey));
    const __m128i alphaOther = _mm_set1_epi32(static_cast<int>(otherwise));
    for (; i + 4 <= count; i += 4)
    {
        const __m128i rgb = _mm_and_si128(Load(samples + 4 * i), colourBytes);
        const __m128i isKey = _mm_cmpeq_epi32(rgb, keyColour);
        const __m128i alpha =
            _mm_or_si128(_mm_and_si128(isKey, alphaKey), _mm_andnot_si128(isKey, alphaOther));
        Store(samples + 4 * i, _mm_or_si128(rgb, alpha));
    }
    for (; i < count; ++i)
    {
        std::uint32_t word;
        std::memcpy(&word, samples + 4 * i, 4);
        word = (word & 0x00FFFFFF) | ((word & 0x00FFFFFF) == colour ? ifKey : otherwise);
        std::memcpy(samples + 4 * i, &word, 4);
    }
}

void Luminance(unsigned char* dst, std::size_t dstStride, const unsigned char* src,
               std::size_t count)
{
    const LuminanceFunction run = LuminanceFor(instruction_sets::ActivePath());
    if (dstStride == 1)
    {
        run(dst, src, count);
        return;
    }
    // Into a byte of larger samples: a run at a time through the stack.
    constexpr std::size_t c_run = 512;
    unsigned char luminance[c_run];
    for (std::size_t i = 0; i < count; i += c_run)
    {
        const std::size_t n = count - i < c_run ? count - i : c_run;
        run(luminance, src + 4 * i, n);
        CopyByte(dst + i * dstStride, dstStride, luminance, 1, n);
    }
}

} // namespace quillomard::sample_bytes
