#include "dataobjects/bytelanes.h"

#include "dataobjects/copyconverters.h"
#include "platform/instructionsets.h"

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

// Where the luminance of a run of 4-byte samples goes.
enum class LuminanceInto
{
    e_bytes,     // byte i of dst
    e_lowByte,   // byte 0 of the 4-byte word at dst + 4i; its other bytes stay
    e_a8l8,      // the 2-byte sample at dst + 2i, its byte 1 the source's byte 3
    e_alphaMask, // byte 3 of the sample itself (dst = src), bytes 0 to 2 each
                 // 0 where they were 0, else 255
};

// Bytes of dst per sample.
constexpr std::size_t StepOf(LuminanceInto into)
{
    return into == LuminanceInto::e_bytes ? 1 : into == LuminanceInto::e_a8l8 ? 2 : 4;
}

// The converter, one sample at a time (never inlined into the vector runs,
// which are compiled for other instruction sets).
template <LuminanceInto into>
[[gnu::noinline]] void LuminanceOneByOne(unsigned char* dst, const unsigned char* src,
                                         std::size_t count)
{
    sample_processors::CopyConverter_B8G8R8_To_L8 converter;
    for (std::size_t i = 0; i < count; ++i, dst += StepOf(into), src += 4)
    {
        unsigned char luminance;
        converter.Process(&luminance, src);
        if constexpr (into == LuminanceInto::e_a8l8)
            dst[1] = src[3];
        if constexpr (into == LuminanceInto::e_alphaMask)
        {
            for (std::size_t k = 0; k < 3; ++k)
                dst[k] = src[k] == 0 ? 0 : 255;
            dst[3] = luminance;
        }
        else
            dst[0] = luminance;
    }
}

// A byte map of 4-byte words (MapWordBytes): the bytes kept from the
// destination, the shuffle that takes the others from the source (0x80 for
// the kept ones), and the same as shifts: for each distance bytes move, in
// bits (> 0 towards byte 0), the bytes that move by it.
struct WordMap
{
    struct Move
    {
        int bits;
        std::uint32_t mask;
    };

    explicit WordMap(const signed char* from)
    {
        alignas(16) unsigned char control[16];
        for (int j = 0; j < 4; ++j)
        {
            const std::uint32_t byte = 0xFFu << (8 * j);
            for (int word = 0; word < 4; ++word)
                control[4 * word + j] =
                    static_cast<unsigned char>(from[j] < 0 ? 0x80 : 4 * word + from[j]);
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
        shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(control));
        reversed = keep == 0 && from[0] == 3 && from[1] == 2 && from[2] == 1;
        pairsReversed = keep == 0 && from[0] == 1 && from[1] == 0 && from[2] == 3;
    }

    std::uint32_t Apply(std::uint32_t source, std::uint32_t old) const
    {
        std::uint32_t out = old & keep;
        for (unsigned int m = 0; m < numMoves; ++m)
            out |= (moves[m].bits >= 0 ? source >> moves[m].bits : source << -moves[m].bits) &
                   moves[m].mask;
        return out;
    }

    std::uint32_t keep = 0;
    __m128i shuffle = _mm_setzero_si128();
    Move moves[4] = {};
    unsigned int numMoves = 0;
    bool reversed = false;      // 3, 2, 1, 0
    bool pairsReversed = false; // 1, 0, 3, 2
};

namespace baseline
{

// SSE2: four samples.
struct Lanes
{
    static constexpr std::size_t c_samples = 4;
    using Ints = __m128i;
    using Floats = __m128;

    static Ints Load(const unsigned char* p) { return sample_bytes::Load(p); }
    static void Store(unsigned char* p, Ints v) { sample_bytes::Store(p, v); }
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
    static Ints Cut(Floats v) { return _mm_cvttps_epi32(v); }
    static Ints Splat32(std::uint32_t x) { return _mm_set1_epi32(static_cast<int>(x)); }
    static Ints And(Ints a, Ints b) { return _mm_and_si128(a, b); }
    static Ints Or(Ints a, Ints b) { return _mm_or_si128(a, b); }
    template <int bits>
    static Ints ShiftLeft(Ints v)
    {
        return _mm_slli_epi32(v, bits);
    }
    template <int bits>
    static Ints ShiftRight(Ints v)
    {
        return _mm_srli_epi32(v, bits);
    }
    // 0xFF for every nonzero byte, 0 for every zero byte.
    static Ints NonZeroBytes(Ints v)
    {
        return _mm_xor_si128(_mm_cmpeq_epi8(v, _mm_setzero_si128()), _mm_set1_epi32(-1));
    }
    // The 32-bit lanes (each below 256) as bytes, the lanes below 65536 as
    // 16-bit words.
    static void StoreBytes(unsigned char* dst, Ints v)
    {
        const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(v, v), v));
        std::memcpy(dst, &bytes, 4);
    }
    static void StoreWords(unsigned char* dst, Ints v)
    {
        const __m128i signedWords = _mm_srai_epi32(_mm_slli_epi32(v, 16), 16);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst),
                         _mm_packs_epi32(signedWords, signedWords));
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
    static void Store(unsigned char* p, Ints v)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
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
    static Ints Cut(Floats v) { return _mm256_cvttps_epi32(v); }
    static Ints Splat32(std::uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
    static Ints And(Ints a, Ints b) { return _mm256_and_si256(a, b); }
    static Ints Or(Ints a, Ints b) { return _mm256_or_si256(a, b); }
    template <int bits>
    static Ints ShiftLeft(Ints v)
    {
        return _mm256_slli_epi32(v, bits);
    }
    template <int bits>
    static Ints ShiftRight(Ints v)
    {
        return _mm256_srli_epi32(v, bits);
    }
    static Ints NonZeroBytes(Ints v)
    {
        return _mm256_xor_si256(_mm256_cmpeq_epi8(v, _mm256_setzero_si256()),
                                _mm256_set1_epi32(-1));
    }
    static void StoreBytes(unsigned char* dst, Ints v)
    {
        const __m128i shorts =
            _mm_packs_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
        const long long bytes = _mm_cvtsi128_si64(_mm_packus_epi16(shorts, shorts));
        std::memcpy(dst, &bytes, 8);
    }
    static void StoreWords(unsigned char* dst, Ints v)
    {
        sample_bytes::Store(
            dst, _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
    }
    // Bytes of each 128-bit quarter of v reordered by control's 16.
    static Ints Shuffle(Ints v, __m128i control)
    {
        return _mm256_shuffle_epi8(v, _mm256_broadcastsi128_si256(control));
    }
};

#include "dataobjects/luminancelanes.inl"
#include "dataobjects/wordmaplanes.inl"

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
    static void Store(unsigned char* p, Ints v) { _mm512_storeu_si512(p, v); }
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
    static Ints Cut(Floats v) { return _mm512_cvttps_epi32(v); }
    static Ints Splat32(std::uint32_t x) { return _mm512_set1_epi32(static_cast<int>(x)); }
    static Ints And(Ints a, Ints b) { return _mm512_and_si512(a, b); }
    static Ints Or(Ints a, Ints b) { return _mm512_or_si512(a, b); }
    template <int bits>
    static Ints ShiftLeft(Ints v)
    {
        return _mm512_slli_epi32(v, bits);
    }
    template <int bits>
    static Ints ShiftRight(Ints v)
    {
        return _mm512_srli_epi32(v, bits);
    }
    static Ints NonZeroBytes(Ints v) { return _mm512_movm_epi8(_mm512_test_epi8_mask(v, v)); }
    static void StoreBytes(unsigned char* dst, Ints v)
    {
        sample_bytes::Store(dst, _mm512_cvtepi32_epi8(v));
    }
    static void StoreWords(unsigned char* dst, Ints v)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm512_cvtepi32_epi16(v));
    }
    static Ints Shuffle(Ints v, __m128i control)
    {
        return _mm512_shuffle_epi8(v, _mm512_broadcast_i32x4(control));
    }
};

#include "dataobjects/luminancelanes.inl"
#include "dataobjects/wordmaplanes.inl"

} // namespace avx512
QM_END_AVX512_REGION

using LuminanceFunction = void (*)(unsigned char*, const unsigned char*, std::size_t);

template <LuminanceInto into>
LuminanceFunction LuminanceFor(platform::instruction_sets::ePath path)
{
    return platform::instruction_sets::VersionFor<LuminanceFunction>(
        path, avx512::LuminanceRun<into>, avx2::LuminanceRun<into>, baseline::LuminanceRun<into>);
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

void SpreadLuminanceAndAlpha(unsigned char* dst, const unsigned char* src, std::size_t count)
{
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const __m128i words = Load(src + 2 * i);
        for (std::size_t k = 0; k < 2; ++k)
        {
            const __m128i w = k == 0 ? _mm_unpacklo_epi16(words, _mm_setzero_si128())
                                     : _mm_unpackhi_epi16(words, _mm_setzero_si128());
            const __m128i l = _mm_and_si128(w, low);
            const __m128i lll =
                _mm_or_si128(l, _mm_or_si128(_mm_slli_epi32(l, 8), _mm_slli_epi32(l, 16)));
            Store(dst + 4 * (i + 4 * k),
                  _mm_or_si128(lll, _mm_and_si128(_mm_slli_epi32(w, 16), alpha)));
        }
    }
    sample_processors::CopyConverter_L8_To_B8G8R8 converter;
    for (; i < count; ++i)
    {
        converter.Process(dst + 4 * i, src + 2 * i);
        dst[4 * i + 3] = src[2 * i + 1];
    }
}

namespace
{

// SSE2: the bytes of each 16-bit half swapped, for the two reversals; other
// maps by their shifts.
std::size_t MapWordsBySwaps(unsigned char* dst, const unsigned char* src, std::size_t count,
                            bool halvesToo)
{
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        __m128i v = Load(src + 4 * i);
        if (halvesToo)
            v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)),
                                    _MM_SHUFFLE(2, 3, 0, 1));
        Store(dst + 4 * i, _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)));
    }
    return i;
}

template <unsigned int numMoves>
std::size_t MapWordsByShifts(unsigned char* dst, const unsigned char* src, std::size_t count,
                             const WordMap& map)
{
    __m128i down[numMoves];
    __m128i up[numMoves];
    __m128i masks[numMoves];
    for (unsigned int m = 0; m < numMoves; ++m)
    {
        const int bits = map.moves[m].bits;
        down[m] = _mm_cvtsi32_si128(bits > 0 ? bits : 0);
        up[m] = _mm_cvtsi32_si128(bits < 0 ? -bits : 0);
        masks[m] = _mm_set1_epi32(static_cast<int>(map.moves[m].mask));
    }
    const __m128i keep = _mm_set1_epi32(static_cast<int>(map.keep));
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i source = Load(src + 4 * i);
        __m128i out = map.keep != 0 ? _mm_and_si128(Load(dst + 4 * i), keep) : _mm_setzero_si128();
        for (unsigned int m = 0; m < numMoves; ++m)
            out = _mm_or_si128(
                out, _mm_and_si128(_mm_sll_epi32(_mm_srl_epi32(source, down[m]), up[m]), masks[m]));
        Store(dst + 4 * i, out);
    }
    return i;
}

std::size_t MapWordsBaseline(unsigned char* dst, const unsigned char* src, std::size_t count,
                             const WordMap& map)
{
    if (map.reversed || map.pairsReversed)
        return MapWordsBySwaps(dst, src, count, map.reversed);
    switch (map.numMoves)
    {
    case 1:
        return MapWordsByShifts<1>(dst, src, count, map);
    case 2:
        return MapWordsByShifts<2>(dst, src, count, map);
    case 3:
        return MapWordsByShifts<3>(dst, src, count, map);
    case 4:
        return MapWordsByShifts<4>(dst, src, count, map);
    default:
        return 0;
    }
}

using MapWordsFunction = std::size_t (*)(unsigned char*, const unsigned char*, std::size_t,
                                         const WordMap&);

MapWordsFunction MapWordsFor(platform::instruction_sets::ePath path)
{
    return platform::instruction_sets::VersionFor<MapWordsFunction>(
        path, avx512::MapWordsRun, avx2::MapWordsRun, MapWordsBaseline);
}

} // namespace

void MapWordBytes(unsigned char* dst, const unsigned char* src, std::size_t count,
                  const signed char* from)
{
    const WordMap map(from);
    std::size_t i = MapWordsFor(platform::instruction_sets::ActivePath())(dst, src, count, map);
    for (; i < count; ++i)
    {
        std::uint32_t source;
        std::uint32_t out;
        std::memcpy(&source, src + 4 * i, 4);
        std::memcpy(&out, dst + 4 * i, 4);
        out = map.Apply(source, out);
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
    const platform::instruction_sets::ePath path = platform::instruction_sets::ActivePath();
    if (dstStride == 1)
        return LuminanceFor<LuminanceInto::e_bytes>(path)(dst, src, count);
    if (dstStride == 4)
        return LuminanceFor<LuminanceInto::e_lowByte>(path)(dst, src, count);
    // Into a byte of other samples: a run at a time through the stack.
    const LuminanceFunction run = LuminanceFor<LuminanceInto::e_bytes>(path);
    constexpr std::size_t c_run = 512;
    unsigned char luminance[c_run];
    for (std::size_t i = 0; i < count; i += c_run)
    {
        const std::size_t n = count - i < c_run ? count - i : c_run;
        run(luminance, src + 4 * i, n);
        CopyByte(dst + i * dstStride, dstStride, luminance, 1, n);
    }
}

void LuminanceAndAlpha(unsigned char* dst, const unsigned char* src, std::size_t count)
{
    LuminanceFor<LuminanceInto::e_a8l8>(platform::instruction_sets::ActivePath())(dst, src, count);
}

void LuminanceIntoAlphaColourMask(unsigned char* samples, std::size_t count)
{
    LuminanceFor<LuminanceInto::e_alphaMask>(platform::instruction_sets::ActivePath())(
        samples, samples, count);
}

} // namespace quillomard::sample_bytes
