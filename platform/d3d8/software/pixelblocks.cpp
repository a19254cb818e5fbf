// The lanes of each instruction set and the drawing over them
// (pixelblocks.inl). This file is compiled without contraction of multiply
// and add (platform/CMakeLists.txt): the AVX-512 region may use fused
// multiply-add, which would round the interpolants differently from the
// other paths.
#include "platform/d3d8/software/pixelblocks.h"

#include "platform/d3d8/d3d8types.h"
#include "platform/d3d8/software/texturesampler.h"
#include "platform/d3d8/software/trianglesetup.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace quillomard::platform::d3d8
{

namespace
{

// The paths without narrower lanes than their own: every row is theirs.
struct NoNarrowRows
{
    // Takes the same arguments as the AVX-512 NarrowRows, so the drawing code can construct either
    // type under the one name NarrowRows. Nothing is kept, since Draw has no use for it.
    NoNarrowRows(const PixelState&, const RenderTarget&) {}
    template <bool Perspective>
    bool Draw(const Setup&, const LevelChoice&, const RenderTarget&, int, int, int)
    {
        // False means the row has not been drawn and the caller must draw it with its own lanes.
        return false;
    }
};

namespace baseline
{

// SSE2: four pixels. Masks are lanes of all ones or zeros. Blocks that
// reach past the end of a span go through memory lane by lane: nothing
// outside the span is read or written.
struct Lanes
{
    // The lane count is repeated by hand in Iota, in Full (0xF is four bits) and in the element
    // list of Gather; these must change together.
    static constexpr int c_pixels = 4;
    using F = __m128;
    using I = __m128i;
    using M = __m128i;

    static F Set(float value) { return _mm_set1_ps(value); }
    static F Add(F a, F b) { return _mm_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm_div_ps(a, b); }
    // a, or b where a is not a number.
    static F Max(F a, F b) { return _mm_max_ps(a, b); }
    // Like Max, this yields b where either operand is not a number, so the order of the operands
    // matters: Min(NaN, 1) is 1, but Min(1, NaN) is NaN.
    static F Min(F a, F b) { return _mm_min_ps(a, b); }
    static F FromInt(I a) { return _mm_cvtepi32_ps(a); }
    // Rounds toward zero, so -1.5 becomes -1. Not-a-number and values outside the int range become
    // 0x80000000.
    static I Truncate(F a) { return _mm_cvttps_epi32(a); }
    static F Floor(F a)
    {
        // Through the truncation where it is exact; from 2^23 on (and for
        // not-a-number) every float is whole already.
        const F truncated = _mm_cvtepi32_ps(_mm_cvttps_epi32(a));
        // Truncation rounds negative fractions up, so 1 is taken off where it came out above a:
        // -1.25 truncates to -1, which is greater, and becomes -2; 1.75 truncates to 1 and stays.
        const F floored =
            _mm_sub_ps(truncated, _mm_and_ps(_mm_cmpgt_ps(truncated, a), _mm_set1_ps(1.0f)));
        // Clearing the sign bit gives the magnitude. The comparison is "not less than" because
        // that is also true for not-a-number, which must take the same way out as the large
        // values.
        const F whole =
            _mm_cmpnlt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), a), _mm_set1_ps(8388608.0f));
        // Large lanes return a itself, as their truncation may have overflowed to -2^31.
        return _mm_or_ps(_mm_and_ps(whole, a), _mm_andnot_ps(whole, floored));
    }
    // The plain comparisons are false where either side is not a number; NotEqual, NotGreater and
    // NotGreaterEqual are true there.
    static M Less(F a, F b) { return _mm_castps_si128(_mm_cmplt_ps(a, b)); }
    static M LessEqual(F a, F b) { return _mm_castps_si128(_mm_cmple_ps(a, b)); }
    static M Equal(F a, F b) { return _mm_castps_si128(_mm_cmpeq_ps(a, b)); }
    static M NotEqual(F a, F b) { return _mm_castps_si128(_mm_cmpneq_ps(a, b)); }
    static M GreaterEqual(F a, F b) { return _mm_castps_si128(_mm_cmpge_ps(a, b)); }
    // Not the same as LessEqual: a lane with not-a-number on either side passes here and fails
    // there. Swapping one for the other changes which pixels survive.
    static M NotGreater(F a, F b) { return _mm_castps_si128(_mm_cmpngt_ps(a, b)); }
    static M NotGreaterEqual(F a, F b) { return _mm_castps_si128(_mm_cmpnge_ps(a, b)); }
    // Merges bit by bit, so a mask lane has to be all ones or all zeros; a mixed one would blend
    // the bits of a and b into a meaningless float.
    static F Select(M m, F a, F b)
    {
        const F mask = _mm_castsi128_ps(m);
        return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
    }

    // AsI and AsF reinterpret the same bits; Truncate and FromInt are the ones that convert the
    // value.
    static I AsI(F a) { return _mm_castps_si128(a); }
    static F AsF(I a) { return _mm_castsi128_ps(a); }
    static I SetI(int value) { return _mm_set1_epi32(value); }
    static I Iota() { return _mm_setr_epi32(0, 1, 2, 3); }
    static I AddI(I a, I b) { return _mm_add_epi32(a, b); }
    static I SubI(I a, I b) { return _mm_sub_epi32(a, b); }
    static I And(I a, I b) { return _mm_and_si128(a, b); }
    static I Or(I a, I b) { return _mm_or_si128(a, b); }
    // The first operand is the inverted one: AndNot(0xFF, 0x1234) is 0x1200.
    static I AndNot(I a, I b) { return _mm_andnot_si128(a, b); }
    template <int n>
    static I ShiftLeft(I a)
    {
        return _mm_slli_epi32(a, n);
    }
    // A logical shift: zeros come in from the top, so 0x80000000 shifted by 31 gives 1, not -1.
    template <int n>
    static I ShiftRight(I a)
    {
        return _mm_srli_epi32(a, n);
    }
    // The 16-bit operations see two values in each pixel's lane. Only the low 16 bits of a product
    // are kept: 255 * 255 = 65025 still fits when read as unsigned, while larger products may
    // wrap.
    static I Mul16(I a, I b) { return _mm_mullo_epi16(a, b); }
    static I Add16(I a, I b) { return _mm_add_epi16(a, b); }
    static I Sub16(I a, I b) { return _mm_sub_epi16(a, b); }
    // Logical as well, so a product above 32767 such as 65025 is shifted as a positive number: by
    // 8 it gives 254.
    template <int n>
    static I ShiftRight16(I a)
    {
        return _mm_srli_epi16(a, n);
    }
    // A signed comparison: values from 0x8000 up count as negative and would win the minimum.
    static I Min16(I a, I b) { return _mm_min_epi16(a, b); }
    static I MulI(I a, int b)
    {
        // Products of whole numbers below 2^24: the low halves of 64-bit ones.
        const I factor = _mm_set1_epi32(b);
        // SSE2 multiplies just lanes 0 and 2 into 64-bit products; the shift in the next step
        // brings lanes 1 and 3 down to where they can be multiplied too.
        const I even = _mm_mul_epu32(a, factor);
        const I odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), factor);
        // The shuffles move the low halves to the front as (p0, p2) and (p1, p3), and the unpack
        // interleaves them to p0, p1, p2, p3. The low half is right for negative numbers too:
        // 0xFFFFFFFD * 5 ends in 0xFFFFFFF1, which is -15.
        return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                                  _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
    }
    // SSE2 has no 32-bit minimum or maximum, so both are built from a comparison and a selection.
    static I MinI(I a, I b) { return Select(_mm_cmplt_epi32(a, b), a, b); }
    static I MaxI(I a, I b) { return Select(_mm_cmpgt_epi32(a, b), a, b); }
    static M GreaterI(I a, I b) { return _mm_cmpgt_epi32(a, b); }
    static M EqualI(I a, I b) { return _mm_cmpeq_epi32(a, b); }
    // Tests 0 <= a < size in one comparison: read as unsigned, a negative coordinate is a huge
    // number and fails.
    static M Below(I a, int size)
    {
        // SSE2 compares signed numbers only. Flipping the top bit of both sides turns unsigned
        // order into signed order: with size 64, -1 becomes 0x7FFFFFFF and 64 becomes 0x80000040,
        // so -1 is not below.
        const I sign = _mm_set1_epi32(static_cast<int>(0x80000000u));
        return _mm_cmplt_epi32(_mm_xor_si128(a, sign), _mm_xor_si128(_mm_set1_epi32(size), sign));
    }
    static I Select(M m, I a, I b)
    {
        return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
    }

    static M None() { return _mm_setzero_si128(); }
    static M All() { return _mm_set1_epi32(-1); }
    // The lanes whose number is less than count: 3 gives lanes 0 to 2. A count of four or more
    // gives the full mask, zero or less the empty one.
    static M First(int count) { return _mm_cmpgt_epi32(_mm_set1_epi32(count), Iota()); }
    static M Not(M m) { return _mm_xor_si128(m, All()); }
    // Collects the top bit of each lane, with lane 0 in bit 0; the lane loops below rely on that
    // order.
    static unsigned int Bits(M m)
    {
        return static_cast<unsigned int>(_mm_movemask_ps(_mm_castsi128_ps(m)));
    }
    static bool Any(M m) { return Bits(m) != 0; }
    static bool Full(M m) { return Bits(m) == 0xF; }

    static void Store(int* lanes, I a) { _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), a); }
    static void Store(float* lanes, F a) { _mm_storeu_ps(lanes, a); }
    static I LoadI(const int* lanes)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes));
    }
    // With whole set, all four pixels must be readable, and the inactive lanes hold whatever
    // memory had. Otherwise they hold zero. Callers therefore cannot count on the value of an
    // inactive lane.
    static I Load(const std::uint32_t* p, M active, bool whole)
    {
        if (whole)
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Starts at zero so that skipped lanes are defined, and is aligned to 16 bytes because the
        // final load demands it.
        alignas(16) std::uint32_t lanes[c_pixels] = {};
        const unsigned int bits = Bits(active);
        for (int k = 0; k < c_pixels; ++k)
            if ((bits >> k) & 1)
                lanes[k] = p[k];
        return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
    }
    static void Store(std::uint32_t* p, M write, I a, bool whole)
    {
        if (whole)
        {
            // SSE2 has no convenient masked store for a block, so the old pixels are read and
            // written back where write is off. All four must be writable, and a change made to
            // them by another thread in between would be lost.
            const I old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), Select(write, a, old));
            return;
        }
        alignas(16) std::uint32_t lanes[c_pixels];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), a);
        const unsigned int bits = Bits(write);
        for (int k = 0; k < c_pixels; ++k)
            if ((bits >> k) & 1)
                p[k] = lanes[k];
    }
    // The float counterpart of Load, with the same rule for whole and for inactive lanes.
    static F LoadF(const float* p, M active, bool whole)
    {
        if (whole)
            return _mm_loadu_ps(p);
        alignas(16) float lanes[c_pixels] = {};
        const unsigned int bits = Bits(active);
        for (int k = 0; k < c_pixels; ++k)
            if ((bits >> k) & 1)
                lanes[k] = p[k];
        return _mm_load_ps(lanes);
    }
    static void StoreF(float* p, M write, F a, bool whole)
    {
        if (whole)
        {
            // Writes the old values back in the lanes that are off, as the integer Store does.
            _mm_storeu_ps(p, Select(write, a, _mm_loadu_ps(p)));
            return;
        }
        alignas(16) float lanes[c_pixels];
        _mm_store_ps(lanes, a);
        const unsigned int bits = Bits(write);
        for (int k = 0; k < c_pixels; ++k)
            if ((bits >> k) & 1)
                p[k] = lanes[k];
    }
    // Reads a texel for every lane, having no mask, so the index must be valid even in lanes whose
    // pixel is not drawn.
    static I Gather(const std::uint32_t* texels, I index)
    {
        alignas(16) int at[c_pixels];
        _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
        return _mm_setr_epi32(static_cast<int>(texels[at[0]]), static_cast<int>(texels[at[1]]),
                              static_cast<int>(texels[at[2]]), static_cast<int>(texels[at[3]]));
    }
    // texels[index] and texels[index + 1].
    static void GatherPairs(const std::uint32_t* texels, I index, I& first, I& second)
    {
        // The second read goes one texel further, so index + 1 must lie inside the texels as well.
        first = Gather(texels, index);
        second = Gather(texels, _mm_add_epi32(index, _mm_set1_epi32(1)));
    }
};

using NarrowRows = NoNarrowRows;

#include "platform/d3d8/software/pixelblocks.inl"

} // namespace baseline

// The code up to the end of this region needs AVX2. It is entered through the functions chosen at
// the end of the file or from the narrow rows of the AVX-512 path.
QM_BEGIN_AVX2_REGION
namespace avx2
{

// AVX2: eight pixels; masks as in the baseline. Blocks that reach past the
// end of a span use masked loads and stores, which touch only their lanes.
struct Lanes
{
    // Also the longest row that the AVX-512 path hands over to these lanes.
    static constexpr int c_pixels = 8;
    using F = __m256;
    using I = __m256i;
    using M = __m256i;

    static F Set(float value) { return _mm256_set1_ps(value); }
    static F Add(F a, F b) { return _mm256_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm256_div_ps(a, b); }
    // a, or b where a is not a number.
    static F Max(F a, F b) { return _mm256_max_ps(a, b); }
    // Returns b where either operand is not a number, the same as the SSE2 instruction, so the
    // paths agree.
    static F Min(F a, F b) { return _mm256_min_ps(a, b); }
    static F FromInt(I a) { return _mm256_cvtepi32_ps(a); }
    static I Truncate(F a) { return _mm256_cvttps_epi32(a); }
    static F Floor(F a) { return _mm256_floor_ps(a); }
    // The OQ predicates are false for not-a-number and the UQ ones true, which matches the SSE2
    // comparisons. Changing a suffix would make this path treat such pixels differently from the
    // baseline.
    static M Less(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_LT_OQ)); }
    static M LessEqual(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_LE_OQ)); }
    static M Equal(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_EQ_OQ)); }
    static M NotEqual(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_NEQ_UQ)); }
    static M GreaterEqual(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_GE_OQ)); }
    static M NotGreater(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_NGT_UQ)); }
    static M NotGreaterEqual(F a, F b)
    {
        return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_NGE_UQ));
    }
    // The blend takes its second operand where the mask is set, hence b before a. It looks at the
    // top bit of each lane alone.
    static F Select(M m, F a, F b) { return _mm256_blendv_ps(b, a, _mm256_castsi256_ps(m)); }

    static I AsI(F a) { return _mm256_castps_si256(a); }
    static F AsF(I a) { return _mm256_castsi256_ps(a); }
    static I SetI(int value) { return _mm256_set1_epi32(value); }
    static I Iota() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
    static I AddI(I a, I b) { return _mm256_add_epi32(a, b); }
    static I SubI(I a, I b) { return _mm256_sub_epi32(a, b); }
    static I And(I a, I b) { return _mm256_and_si256(a, b); }
    static I Or(I a, I b) { return _mm256_or_si256(a, b); }
    static I AndNot(I a, I b) { return _mm256_andnot_si256(a, b); }
    template <int n>
    static I ShiftLeft(I a)
    {
        return _mm256_slli_epi32(a, n);
    }
    template <int n>
    static I ShiftRight(I a)
    {
        return _mm256_srli_epi32(a, n);
    }
    static I Mul16(I a, I b) { return _mm256_mullo_epi16(a, b); }
    static I Add16(I a, I b) { return _mm256_add_epi16(a, b); }
    static I Sub16(I a, I b) { return _mm256_sub_epi16(a, b); }
    template <int n>
    static I ShiftRight16(I a)
    {
        return _mm256_srli_epi16(a, n);
    }
    static I Min16(I a, I b) { return _mm256_min_epi16(a, b); }
    static I MulI(I a, int b) { return _mm256_mullo_epi32(a, _mm256_set1_epi32(b)); }
    static I MinI(I a, I b) { return _mm256_min_epi32(a, b); }
    static I MaxI(I a, I b) { return _mm256_max_epi32(a, b); }
    static M GreaterI(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
    static M EqualI(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
    // AVX2 has no unsigned comparison, but it has an unsigned maximum. The size must be at least
    // 1: for 0, size - 1 wraps to 0xFFFFFFFF and every lane would pass. With size 64, 63 passes,
    // while 64 and -1 raise the maximum above 63.
    static M Below(I a, int size)
    {
        // Unsigned: the largest of a and size - 1 is size - 1.
        return _mm256_cmpeq_epi32(_mm256_max_epu32(a, _mm256_set1_epi32(size - 1)),
                                  _mm256_set1_epi32(size - 1));
    }
    // This blend decides byte by byte, so all four bytes of a mask lane must agree.
    static I Select(M m, I a, I b) { return _mm256_blendv_epi8(b, a, m); }

    static M None() { return _mm256_setzero_si256(); }
    static M All() { return _mm256_set1_epi32(-1); }
    static M First(int count) { return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), Iota()); }
    static M Not(M m) { return _mm256_xor_si256(m, All()); }
    static unsigned int Bits(M m)
    {
        return static_cast<unsigned int>(_mm256_movemask_ps(_mm256_castsi256_ps(m)));
    }
    // The test instruction reports whether m and m has no bit set, so its negation means some lane
    // is on.
    static bool Any(M m) { return !_mm256_testz_si256(m, m); }
    static bool Full(M m) { return Bits(m) == 0xFF; }

    static void Store(int* lanes, I a)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes), a);
    }
    static void Store(float* lanes, F a) { _mm256_storeu_ps(lanes, a); }
    static I LoadI(const int* lanes)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes));
    }
    // The masked load goes by the top bit of each lane, yields zero for the others and does not
    // fault on their addresses. The unmasked one fills them from memory, as in the baseline.
    static I Load(const std::uint32_t* p, M active, bool whole)
    {
        return whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
                     : _mm256_maskload_epi32(reinterpret_cast<const int*>(p), active);
    }
    // With whole set this reads and rewrites all eight pixels; otherwise the masked store leaves
    // the unselected ones alone.
    static void Store(std::uint32_t* p, M write, I a, bool whole)
    {
        if (whole)
        {
            const I old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), Select(write, a, old));
        }
        else
            _mm256_maskstore_epi32(reinterpret_cast<int*>(p), write, a);
    }
    static F LoadF(const float* p, M active, bool whole)
    {
        return whole ? _mm256_loadu_ps(p) : _mm256_maskload_ps(p, active);
    }
    static void StoreF(float* p, M write, F a, bool whole)
    {
        if (whole)
            _mm256_storeu_ps(p, Select(write, a, _mm256_loadu_ps(p)));
        else
            _mm256_maskstore_ps(p, write, a);
    }
    // The 4 is the index scale in bytes, the size of a texel. There is no mask, so each lane needs
    // a valid index.
    static I Gather(const std::uint32_t* texels, I index)
    {
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), index, 4);
    }
    // texels[index] and texels[index + 1], as 64-bit reads.
    static void GatherPairs(const std::uint32_t* texels, I index, I& first, I& second)
    {
        // The pointer type sets the width of a read to eight bytes, while the scale stays 4, so
        // index still counts texels: one read at i brings texels i and i + 1.
        const auto* base = reinterpret_cast<const long long*>(texels);
        // Each read's first texel in its low half: the even and the odd halves.
        const F low =
            _mm256_castsi256_ps(_mm256_i32gather_epi64(base, _mm256_castsi256_si128(index), 4));
        // Four 64-bit reads fill a register, so the upper four indices need a second gather.
        const F high = _mm256_castsi256_ps(
            _mm256_i32gather_epi64(base, _mm256_extracti128_si256(index, 1), 4));
        // The shuffle works within 128-bit halves and leaves the pixels as 0 1 4 5 2 3 6 7; the
        // permutation swaps the middle two pairs to restore 0 to 7.
        first = _mm256_permute4x64_epi64(
            _mm256_castps_si256(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0))),
            _MM_SHUFFLE(3, 1, 2, 0));
        // The same with the odd halves, which hold texels[index + 1].
        second = _mm256_permute4x64_epi64(
            _mm256_castps_si256(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1))),
            _MM_SHUFFLE(3, 1, 2, 0));
    }
};

using NarrowRows = NoNarrowRows;

#include "platform/d3d8/software/pixelblocks.inl"

} // namespace avx2
QM_END_AVX2_REGION

QM_BEGIN_AVX512_REGION
namespace avx512
{

// AVX-512: sixteen pixels; masks are mask registers, and every load and
// store of a block is masked.
struct Lanes
{
    // Iota, All, Full and the 16-bit mask type depend on this count.
    static constexpr int c_pixels = 16;
    using F = __m512;
    using I = __m512i;
    using M = __mmask16;

    static F Set(float value) { return _mm512_set1_ps(value); }
    static F Add(F a, F b) { return _mm512_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm512_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm512_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm512_div_ps(a, b); }
    // a, or b where a is not a number.
    static F Max(F a, F b) { return _mm512_max_ps(a, b); }
    static F Min(F a, F b) { return _mm512_min_ps(a, b); }
    static F FromInt(I a) { return _mm512_cvtepi32_ps(a); }
    static I Truncate(F a) { return _mm512_cvttps_epi32(a); }
    // The scale bits of the control value are left at zero, which means no fraction bits are kept:
    // the result is the next whole number downwards.
    static F Floor(F a)
    {
        return _mm512_roundscale_ps(a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    }
    static M Less(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
    static M LessEqual(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_LE_OQ); }
    static M Equal(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ); }
    static M NotEqual(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_NEQ_UQ); }
    static M GreaterEqual(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_GE_OQ); }
    static M NotGreater(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_NGT_UQ); }
    static M NotGreaterEqual(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_NGE_UQ); }
    // As with the AVX2 blend, the operand taken for a set bit comes second, so a and b change
    // places.
    static F Select(M m, F a, F b) { return _mm512_mask_blend_ps(m, b, a); }

    static I AsI(F a) { return _mm512_castps_si512(a); }
    static F AsF(I a) { return _mm512_castsi512_ps(a); }
    static I SetI(int value) { return _mm512_set1_epi32(value); }
    static I Iota()
    {
        return _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    }
    static I AddI(I a, I b) { return _mm512_add_epi32(a, b); }
    static I SubI(I a, I b) { return _mm512_sub_epi32(a, b); }
    static I And(I a, I b) { return _mm512_and_si512(a, b); }
    static I Or(I a, I b) { return _mm512_or_si512(a, b); }
    static I AndNot(I a, I b) { return _mm512_andnot_si512(a, b); }
    template <int n>
    static I ShiftLeft(I a)
    {
        return _mm512_slli_epi32(a, n);
    }
    template <int n>
    static I ShiftRight(I a)
    {
        return _mm512_srli_epi32(a, n);
    }
    // The 16-bit operations on full registers belong to AVX-512BW, so the foundation set alone is
    // not enough for this path.
    static I Mul16(I a, I b) { return _mm512_mullo_epi16(a, b); }
    static I Add16(I a, I b) { return _mm512_add_epi16(a, b); }
    static I Sub16(I a, I b) { return _mm512_sub_epi16(a, b); }
    template <int n>
    static I ShiftRight16(I a)
    {
        return _mm512_srli_epi16(a, n);
    }
    static I Min16(I a, I b) { return _mm512_min_epi16(a, b); }
    static I MulI(I a, int b) { return _mm512_mullo_epi32(a, _mm512_set1_epi32(b)); }
    static I MinI(I a, I b) { return _mm512_min_epi32(a, b); }
    static I MaxI(I a, I b) { return _mm512_max_epi32(a, b); }
    static M GreaterI(I a, I b) { return _mm512_cmpgt_epi32_mask(a, b); }
    static M EqualI(I a, I b) { return _mm512_cmpeq_epi32_mask(a, b); }
    // A true unsigned comparison, so negative indices fail without a detour.
    static M Below(I a, int size) { return _mm512_cmplt_epu32_mask(a, _mm512_set1_epi32(size)); }
    static I Select(M m, I a, I b) { return _mm512_mask_blend_epi32(m, b, a); }

    static M None() { return 0; }
    static M All() { return 0xFFFF; }
    // The count must be from 0 to 31, as a longer shift is undefined. 5 gives 0x1F; 16 gives
    // 0x10000 - 1 = 0xFFFF.
    static M First(int count) { return static_cast<M>((1u << count) - 1); }
    static M And(M a, M b) { return static_cast<M>(a & b); }
    static M Or(M a, M b) { return static_cast<M>(a | b); }
    // The complement is computed as an int: 0x00FF becomes 0xFFFFFF00, and the cast cuts it back
    // to 0xFF00.
    static M Not(M m) { return static_cast<M>(~m); }
    static unsigned int Bits(M m) { return m; }
    static bool Any(M m) { return m != 0; }
    static bool Full(M m) { return m == 0xFFFF; }

    static void Store(int* lanes, I a) { _mm512_storeu_si512(lanes, a); }
    static void Store(float* lanes, F a) { _mm512_storeu_ps(lanes, a); }
    static I LoadI(const int* lanes) { return _mm512_loadu_si512(lanes); }
    // The last parameter keeps the signature of the other paths but is not needed: the masked load
    // skips unselected addresses and yields zero there, even for a whole block.
    static I Load(const std::uint32_t* p, M active, bool)
    {
        return _mm512_maskz_loadu_epi32(active, p);
    }
    // Unselected pixels are not rewritten, unlike the whole-block stores of the narrower paths.
    static void Store(std::uint32_t* p, M write, I a, bool)
    {
        _mm512_mask_storeu_epi32(p, write, a);
    }
    static F LoadF(const float* p, M active, bool) { return _mm512_maskz_loadu_ps(active, p); }
    static void StoreF(float* p, M write, F a, bool) { _mm512_mask_storeu_ps(p, write, a); }
    static I Gather(const std::uint32_t* texels, I index)
    {
        return _mm512_i32gather_epi32(index, texels, 4);
    }
    // texels[index] and texels[index + 1], as 64-bit reads.
    static void GatherPairs(const std::uint32_t* texels, I index, I& first, I& second)
    {
        const I low = _mm512_i32gather_epi64(_mm512_castsi512_si256(index), texels, 4);
        // Taking out the upper eight indices as 32x8 needs AVX-512DQ.
        const I high = _mm512_i32gather_epi64(_mm512_extracti32x8_epi32(index, 1), texels, 4);
        // Numbers 0 to 15 pick lanes of low and 16 to 31 lanes of high. The even ones are the
        // first texels of the reads, already in pixel order; adding 1 picks the second texels.
        const I even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
        first = _mm512_permutex2var_epi32(low, even, high);
        second = _mm512_permutex2var_epi32(low, _mm512_add_epi32(even, _mm512_set1_epi32(1)), high);
    }
};

// Rows of at most eight pixels go to the AVX2 lanes: half a block of
// sixteen would stand empty.
struct NarrowRows
{
    // The AVX2 stages are prepared once here and reused by Draw for the narrow rows, so they must
    // come from the same state and target as the rows drawn.
    NarrowRows(const PixelState& state, const RenderTarget& target)
        : stages(avx2::StagesOf(state, target))
    {
    }
    template <bool Perspective>
    bool Draw(const Setup& s, const LevelChoice& levels, const RenderTarget& target, int y, int lo,
              int hi)
    {
        // hi is the last pixel, not the one after it: lo 10 and hi 17 are eight pixels with a
        // difference of 7 and go on; hi 18 makes nine and is refused.
        if (hi - lo >= avx2::Lanes::c_pixels)
            return false;
        // Draws the entire row; the true that follows keeps the caller from drawing it a second
        // time, which would blend it twice.
        avx2::DrawRow<Perspective>(s, stages, levels, target, y, lo, hi);
        return true;
    }

    avx2::Stages stages;
};

#include "platform/d3d8/software/pixelblocks.inl"

} // namespace avx512
QM_END_AVX512_REGION

} // namespace

// Picks the drawing function for an instruction set. The path must be one the processor supports,
// since the wider versions contain instructions that fault elsewhere.
TriangleDrawer TriangleDrawerFor(instruction_sets::ePath path)
{
    // The three functions share a name and a signature and differ in their namespace. They are
    // passed from the widest lanes to the narrowest, so the order must be kept.
    return instruction_sets::VersionFor<TriangleDrawer>(
        path, avx512::DrawTriangles, avx2::DrawTriangles, baseline::DrawTriangles);
}

// Chosen in the same way as the drawer; giving both the same path keeps the level choice and the
// drawing on one set of lanes.
LevelsOfDetailList LevelsOfDetailFor(instruction_sets::ePath path)
{
    return instruction_sets::VersionFor<LevelsOfDetailList>(
        path, avx512::LevelsOfDetailOf, avx2::LevelsOfDetailOf, baseline::LevelsOfDetailOf);
}

} // namespace quillomard::platform::d3d8
