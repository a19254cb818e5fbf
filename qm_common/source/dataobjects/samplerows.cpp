/*
 * Works on runs of packed samples with 16-byte SSE2 vectors and finishes what is left in smaller
 * steps. The pattern-driven routines first expand a sample pattern to 48 bytes, so the same three
 * vectors serve each further 48 bytes of the run; a sample size that does not divide 48 goes
 * through the byte loop alone. Mirroring a block is built from run swaps for layers and rows and
 * from in-place reversal for columns. Loads and stores are unaligned, so a run may start at any
 * address. No state is kept between calls.
 */
#include "dataobjects/samplerows.h"

#include <emmintrin.h>

#include <cstring>

namespace quillomard::sample_rows
{
namespace
{

// Every sample size of the storage classes (1, 2, 3, 4, 6, 8, 12, 16) divides
// 48, so 48 bytes hold whole samples and three vectors; patterns repeat there.
constexpr std::size_t c_period = 48;

// A pattern repeated over c_period bytes.
struct Period
{
    unsigned char value[c_period];
    unsigned char mask[c_period];

    // (Only used when the pattern's size divides c_period.)
    explicit Period(const SamplePattern& pattern)
    {
        // For 3-byte samples, bytes 0, 3, 6 up to 45 repeat pattern byte 0 and byte 47 is pattern
        // byte 2, so the next period starts on a fresh sample.
        for (std::size_t i = 0; i < c_period; ++i)
        {
            value[i] = pattern.value[i % pattern.size];
            mask[i] = pattern.mask[i % pattern.size];
        }
    }

    __m128i Value(std::size_t k) const
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(value + 16 * k));
    }
    __m128i Mask(std::size_t k) const
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + 16 * k));
    }
};

__m128i Load(const unsigned char* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void Store(unsigned char* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// (old & ~mask) | (value & mask), bit by bit.
__m128i Merge(__m128i old, __m128i value, __m128i mask)
{
    return _mm_or_si128(_mm_andnot_si128(mask, old), _mm_and_si128(value, mask));
}

// The scalar twin of the vector merge, for the tails; both must keep the same bit rule, or the
// last bytes of a run would differ from the rest.
unsigned char Merge(unsigned char old, unsigned char value, unsigned char mask)
{
    return static_cast<unsigned char>((old & ~mask) | (value & mask));
}

bool IsWholeMask(const SamplePattern& pattern)
{
    for (std::size_t k = 0; k < pattern.size; ++k)
    {
        if (pattern.mask[k] != 0xFF)
            return false;
    }
    return true;
}

// Whether every byte of the pattern writes one and the same value.
bool IsOneByte(const SamplePattern& pattern)
{
    // Byte 0 is the reference, so a 1-byte pattern skips the loop and its mask alone decides. A
    // partial mask must give false, since memset would overwrite the bits to be kept.
    for (std::size_t k = 1; k < pattern.size; ++k)
    {
        if (pattern.value[k] != pattern.value[0])
            return false;
    }
    return IsWholeMask(pattern);
}

// Exchanges two samples of Size bytes (0: size bytes).
template <std::size_t Size>
void SwapSample(unsigned char* a, unsigned char* b, std::size_t size)
{
    if constexpr (Size != 0)
    {
        unsigned char held[Size];
        std::memcpy(held, a, Size);
        std::memcpy(a, b, Size);
        std::memcpy(b, held, Size);
    }
    else
    {
        for (std::size_t k = 0; k < size; ++k)
        {
            const unsigned char held = a[k];
            a[k] = b[k];
            b[k] = held;
        }
    }
}

// The samples of a 16-byte vector in reverse order, for samples of Size bytes.
template <std::size_t Size>
__m128i ReverseVector(__m128i v)
{
    if constexpr (Size == 1)
    {
        // Bytes swap places inside each 16-bit lane, then the 2-byte case reverses the lanes: 0 1
        // 2 3 becomes 1 0 3 2 and then 3 2 1 0.
        v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
        return ReverseVector<2>(v);
    }
    else if constexpr (Size == 2)
    {
        // 0x1B reverses the four words of each half and 0x4E exchanges the halves: words 0 to 7
        // become 3 2 1 0 7 6 5 4 and then 7 6 5 4 3 2 1 0.
        v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x1B), 0x1B);
        return _mm_shuffle_epi32(v, 0x4E);
    }
    else if constexpr (Size == 4)
    {
        return _mm_shuffle_epi32(v, 0x1B);
    }
    else if constexpr (Size == 8)
    {
        return _mm_shuffle_epi32(v, 0x4E);
    }
    else
    {
        // Reached for 16-byte samples, where the vector is a single sample.
        return v;
    }
}

// Mirrors the run from both ends: 16 bytes of samples from each end at a
// time while they do not meet, then sample by sample. low is the offset of
// the first sample not yet moved, high the end of the last one.
template <std::size_t Size>
void ReverseRun(unsigned char* first, std::size_t count, std::size_t size)
{
    if constexpr (Size != 0)
        size = Size;
    std::size_t low = 0;
    std::size_t high = count * size;
    // A sample size that does not divide 16, such as 3, would straddle two vectors, so those runs
    // are left to the loop below.
    if constexpr (Size != 0 && 16 % Size == 0)
    {
        // At least 32 bytes must remain, or the front and back vectors would overlap. Ten 4-byte
        // samples are 40 bytes: one step moves low to 16 and high to 24, and the last 8 bytes take
        // one sample swap.
        for (; high - low >= 32; low += 16, high -= 16)
        {
            const __m128i front = Load(first + low);
            const __m128i back = Load(first + high - 16);
            Store(first + low, ReverseVector<Size>(back));
            Store(first + high - 16, ReverseVector<Size>(front));
        }
    }
    // With fewer than two samples left the loop ends, so the middle sample of an odd count stays.
    // The gap is tested before it shrinks, so high - low cannot wrap.
    for (; high - low >= 2 * size; low += size, high -= size)
        SwapSample<Size>(first + low, first + high - size, size);
}

} // namespace

SamplePattern SamplePattern::Bytes(std::size_t size, std::size_t offset, const unsigned char* value,
                                   std::size_t count)
{
    // Value and mask start at zero, so bytes outside the given range are left alone. Size 4,
    // offset 3 and the one byte 0x80 give the mask 0, 0, 0, 0xFF: only the fourth byte of each
    // sample is written. offset + count must not exceed 16, the length of the arrays.
    SamplePattern pattern{size, {}, {}};
    for (std::size_t k = 0; k < count; ++k)
        pattern.SetBits(offset + k, value[k], 0xFF);
    return pattern;
}

void SamplePattern::SetBits(std::size_t offset, unsigned char bits, unsigned char fieldMask)
{
    // Bits outside fieldMask are dropped, and a later field replaces an earlier one where they
    // overlap. 0xAB with mask 0xF0 gives 0xA0; 0x05 with mask 0x0F then makes it 0xA5 with a whole
    // mask.
    value[offset] = Merge(value[offset], bits, fieldMask);
    mask[offset] |= fieldMask;
}

void Fill(unsigned char* first, std::size_t count, const SamplePattern& pattern)
{
    const std::size_t bytes = count * pattern.size;
    if (IsOneByte(pattern))
    {
        std::memset(first, pattern.value[0], bytes);
        return;
    }
    const Period period(pattern);
    // Whole periods in vectors, unless the sample size does not divide one.
    const std::size_t vectorBytes = c_period % pattern.size == 0 ? bytes : 0;
    std::size_t i = 0;
    if (IsWholeMask(pattern))
    {
        // Comparing the sum avoids an unsigned subtraction that would wrap when vectorBytes is
        // below 48. 20 samples of 3 bytes are 60 bytes: one period, then 12 bytes for the tail.
        for (; i + c_period <= vectorBytes; i += c_period)
        {
            for (std::size_t k = 0; k < 3; ++k)
                Store(first + i + 16 * k, period.Value(k));
        }
    }
    else
    {
        for (; i + c_period <= vectorBytes; i += c_period)
        {
            for (std::size_t k = 0; k < 3; ++k)
            {
                unsigned char* const p = first + i + 16 * k;
                Store(p, Merge(Load(p), period.Value(k), period.Mask(k)));
            }
        }
    }
    // The vector loops stop at a sample start, so i % size continues the pattern in phase. With a
    // size such as 5 this loop does the whole run.
    for (; i < bytes; ++i)
    {
        const std::size_t k = i % pattern.size;
        first[i] = Merge(first[i], pattern.value[k], pattern.mask[k]);
    }
}

namespace
{

// (choose & x) | (~choose & y), as y ^ ((x ^ y) & choose).
__m128i Select(__m128i choose, __m128i x, __m128i y)
{
    return _mm_xor_si128(y, _mm_and_si128(_mm_xor_si128(x, y), choose));
}

// The whole periods of the rule's vector loop, with the kept cases fixed
// for the loop; returns the bytes done.
template <bool keepBelow, bool keepEqual, bool keepAbove>
std::size_t ThresholdPeriods(unsigned char* first, std::size_t bytes, const Period& period,
                             const ThresholdRule& rule)
{
    // A kept case holds -1, which becomes a vector of 0xFF here; that vector is not used, because
    // the matching template flag puts b in its place.
    const __m128i threshold = _mm_set1_epi8(static_cast<char>(rule.threshold));
    const __m128i below = _mm_set1_epi8(static_cast<char>(rule.below));
    const __m128i equal = _mm_set1_epi8(static_cast<char>(rule.equal));
    const __m128i above = _mm_set1_epi8(static_cast<char>(rule.above));
    const __m128i masks[3] = {period.Mask(0), period.Mask(1), period.Mask(2)};
    std::size_t i = 0;
    for (; i + c_period <= bytes; i += c_period)
    {
        for (std::size_t k = 0; k < 3; ++k)
        {
            unsigned char* const p = first + i + 16 * k;
            const __m128i b = Load(p);
            // SSE2 has no unsigned byte comparison, so b <= threshold is tested as max(b,
            // threshold) == threshold. With threshold 100, the byte 50 gives 100 and passes, while
            // 200 gives 200 and fails.
            const __m128i atMost = _mm_cmpeq_epi8(_mm_max_epu8(b, threshold), threshold);
            const __m128i isEqual = _mm_cmpeq_epi8(b, threshold);
            // Three cases take two selections: equal against above first, then strictly below,
            // meaning at most but not equal, over that result.
            const __m128i notBelow = Select(isEqual, keepEqual ? b : equal, keepAbove ? b : above);
            const __m128i result =
                Select(_mm_andnot_si128(isEqual, atMost), keepBelow ? b : below, notBelow);
            Store(p, Merge(b, result, masks[k]));
        }
    }
    return i;
}

using ThresholdPeriodsFunction = std::size_t (*)(unsigned char*, std::size_t, const Period&,
                                                 const ThresholdRule&);

// By the kept cases: below + 2 x equal + 4 x above.
constexpr ThresholdPeriodsFunction c_thresholdPeriods[8] = {
    ThresholdPeriods<false, false, false>, ThresholdPeriods<true, false, false>,
    ThresholdPeriods<false, true, false>,  ThresholdPeriods<true, true, false>,
    ThresholdPeriods<false, false, true>,  ThresholdPeriods<true, false, true>,
    ThresholdPeriods<false, true, true>,   ThresholdPeriods<true, true, true>,
};

} // namespace

void Threshold(unsigned char* first, std::size_t count, const SamplePattern& bytes,
               const ThresholdRule& rule)
{
    const auto apply = [&rule](unsigned char b)
    {
        const int result =
            b < rule.threshold ? rule.below : (b == rule.threshold ? rule.equal : rule.above);
        return result == ThresholdRule::c_kept ? b : static_cast<unsigned char>(result);
    };
    const std::size_t total = count * bytes.size;
    const std::size_t vectorBytes = c_period % bytes.size == 0 ? total : 0;
    // The weights give the index into c_thresholdPeriods: keeping below and above is 1 + 4 = 5,
    // the entry with true, false, true. The order of the table must follow them.
    const unsigned int kept = (rule.below == ThresholdRule::c_kept ? 1 : 0) |
                              (rule.equal == ThresholdRule::c_kept ? 2 : 0) |
                              (rule.above == ThresholdRule::c_kept ? 4 : 0);
    std::size_t i = c_thresholdPeriods[kept](first, vectorBytes, Period(bytes), rule);
    for (; i < total; ++i)
    {
        // The tail tests for a non-zero mask while the vectors merge bit by bit; the two agree
        // because a mask byte is 0 or 0xFF.
        if (bytes.mask[i % bytes.size] != 0)
            first[i] = apply(first[i]);
    }
}

void CopyMasked(unsigned char* dst, const unsigned char* src, std::size_t count,
                const SamplePattern& pattern)
{
    const std::size_t bytes = count * pattern.size;
    if (IsWholeMask(pattern))
    {
        std::memmove(dst, src, bytes);
        return;
    }
    const Period period(pattern);
    const std::size_t vectorBytes = c_period % pattern.size == 0 ? bytes : 0;
    std::size_t i = 0;
    for (; i + c_period <= vectorBytes; i += c_period)
    {
        for (std::size_t k = 0; k < 3; ++k)
        {
            unsigned char* const p = dst + i + 16 * k;
            Store(p, Merge(Load(p), Load(src + i + 16 * k), period.Mask(k)));
        }
    }
    for (; i < bytes; ++i)
        dst[i] = Merge(dst[i], src[i], pattern.mask[i % pattern.size]);
}

void Swap(unsigned char* a, unsigned char* b, std::size_t bytes)
{
    std::size_t i = 0;
    for (; i + 64 <= bytes; i += 64)
    {
        // All eight vectors are loaded before the first store, so neither run is read after it was
        // overwritten. 100 bytes take one step of 64, two of 16 and four single bytes.
        __m128i fromA[4];
        __m128i fromB[4];
        for (std::size_t k = 0; k < 4; ++k)
        {
            fromA[k] = Load(a + i + 16 * k);
            fromB[k] = Load(b + i + 16 * k);
        }
        for (std::size_t k = 0; k < 4; ++k)
        {
            Store(a + i + 16 * k, fromB[k]);
            Store(b + i + 16 * k, fromA[k]);
        }
    }
    for (; i + 16 <= bytes; i += 16)
    {
        const __m128i fromA = Load(a + i);
        Store(a + i, Load(b + i));
        Store(b + i, fromA);
    }
    for (; i < bytes; ++i)
    {
        const unsigned char held = a[i];
        a[i] = b[i];
        b[i] = held;
    }
}

void Reverse(unsigned char* first, std::size_t count, std::size_t sampleByteSize)
{
    if (count < 2)
        return;
    // A listed size gets a loop with constant steps. Any other size, such as 5, goes sample by
    // sample with the run-time size, which must not be 0, or that loop would not advance.
    switch (sampleByteSize)
    {
    case 1:
        return ReverseRun<1>(first, count, 1);
    case 2:
        return ReverseRun<2>(first, count, 2);
    case 3:
        return ReverseRun<3>(first, count, 3);
    case 4:
        return ReverseRun<4>(first, count, 4);
    case 6:
        return ReverseRun<6>(first, count, 6);
    case 8:
        return ReverseRun<8>(first, count, 8);
    case 12:
        return ReverseRun<12>(first, count, 12);
    case 16:
        return ReverseRun<16>(first, count, 16);
    default:
        return ReverseRun<0>(first, count, sampleByteSize);
    }
}

void Mirror(const SampleBlock& block, eAxis axis)
{
    const std::size_t size = block.sampleByteSize;
    const std::size_t rowBytes = block.columns * size;
    if (axis == eAxis::e_layers)
    {
        // The half rounds down: of 5 layers, 0 swaps with 4 and 1 with 3, and layer 2 stays. With
        // no layers the loop does not run, so layers - 1 - k cannot wrap.
        for (unsigned int k = 0; k < block.layers / 2; ++k)
            Swap(block.samples + k * block.layerByteSize,
                 block.samples + (block.layers - 1 - k) * block.layerByteSize,
                 block.rows * block.rowByteSize);
        return;
    }
    for (unsigned int l = 0; l < block.layers; ++l)
    {
        unsigned char* const layer = block.samples + l * block.layerByteSize;
        if (axis == eAxis::e_rows)
        {
            // rowBytes covers the row's samples alone, so bytes between them and the row stride
            // stay where they are.
            for (unsigned int k = 0; k < block.rows / 2; ++k)
                Swap(layer + k * block.rowByteSize,
                     layer + (block.rows - 1 - k) * block.rowByteSize, rowBytes);
        }
        else
        {
            for (unsigned int r = 0; r < block.rows; ++r)
                Reverse(layer + r * block.rowByteSize, block.columns, size);
        }
    }
}

} // namespace quillomard::sample_rows
