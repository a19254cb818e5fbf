#include "dataobjects/sampleoperations.h"

#include "basetools/elementprocessors.h"
#include "dataobjects/copyconverters.h"
#include "dataobjects/inplaceprocessors.h"
#include "dataobjects/operationsupport.h"
#include "dataobjects/sampleprocessors.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillomard
{
namespace
{

using namespace element_processors;
using namespace sample_processors;
using namespace signal_walk;

// Copies numBytes bytes of each sample like memmove, for runs that overlap
// within the samples of one block.
class Move_N final : public ElementProcessorDstSrc<unsigned char, unsigned char>
{
public:
    explicit Move_N(unsigned int n) : m_n(n) {}
    void Process(unsigned char* dst, unsigned char* src) override { std::memmove(dst, src, m_n); }

private:
    unsigned int m_n;
};

// p[3] = alphaIfKey where p[0..2] equal the key's blue, green, red.
class Process_AlphaFromColorKey_A8R8G8B8 final : public ElementProcessorInplace<unsigned char>
{
public:
    Process_AlphaFromColorKey_A8R8G8B8(color4b key, unsigned char alphaIfKey,
                                       unsigned char alphaOtherwise)
        : m_key(key), m_alphaIfKey(alphaIfKey), m_alphaOtherwise(alphaOtherwise)
    {
    }
    void Process(unsigned char* p) override
    {
        const bool isKey = p[0] == m_key.blue && p[1] == m_key.green && p[2] == m_key.red;
        p[3] = isKey ? m_alphaIfKey : m_alphaOtherwise;
    }

private:
    color4b m_key;
    unsigned char m_alphaIfKey;
    unsigned char m_alphaOtherwise;
};

// Luminance of 4-byte samples whose blue, green, red are bytes 0 to 2, into
// one byte of each destination sample, with every result the one of
// CopyConverter_B8G8R8_To_L8 (exact products and sum, rounded to single
// precision, + 0.5, cut).
//
// The converter's sum is exact: each weight is an integer times 2^-27 (blue
// 2^-27, green 2^-24, red 2^-25 by their exponents), so the sum is S x 2^-27
// with S = b Wb + g Wg + r Wr an integer below 2^35. Four samples at a time
// in 32-bit lanes: each weight is split into a high and a low part of 13 bits,
// so S = Sh x 2^13 + Sl with both parts below 2^23 (16-bit multiply-adds).
// Each part converts to single precision exactly and the one addition rounds
// S as the converter does. Adding 0.5 in single precision and cutting gives
// the same integer as in double precision: the sum's granularity divides 0.5,
// and where the addition reaches the next binade no integer lies in between.
// Its clamp is left out: the weights sum to 1.0000000075, so the sum stays
// below 255.5.
void LuminanceOf4ByteSamples(SignalBase& destination, unsigned int destinationLOffset,
                             const SignalBase& source)
{
    const unsigned int count = destination.GetNumSamples();
    const std::size_t destinationStride = destination.GetSampleByteSize();
    unsigned char* const to = destination.GetSamplesB() + destinationLOffset;
    const unsigned char* const from = source.GetSamplesB();
    unsigned int i = 0;
#if defined(__SSE2__)
    // Weight x 2^27 of each channel, from the converter's single-precision
    // weights.
    constexpr auto scaled = [](float weight)
    {
        const auto bits = std::bit_cast<std::uint32_t>(weight);
        const int exponent = static_cast<int>(bits >> 23) - 127;
        const std::uint32_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
        return mantissa << (exponent - 23 + 27);
    };
    constexpr std::uint32_t wB = scaled(0.114f);
    constexpr std::uint32_t wG = scaled(0.587f);
    constexpr std::uint32_t wR = scaled(0.299f);
    constexpr auto high = [](std::uint32_t w)
    {
        return static_cast<short>(w >> 13);
    };
    constexpr auto low = [](std::uint32_t w)
    {
        return static_cast<short>(w & 0x1FFF);
    };
    static_assert((wB | wG | wR) < (1u << 28) && high(wG) > 0 && high(wG) < 0x7FFF);
    // Lanes of one unpacked sample: blue, green, red, alpha (weight 0).
    const __m128i weightsHigh =
        _mm_setr_epi16(high(wB), high(wG), high(wR), 0, high(wB), high(wG), high(wR), 0);
    const __m128i weightsLow =
        _mm_setr_epi16(low(wB), low(wG), low(wR), 0, low(wB), low(wG), low(wR), 0);
    const __m128i zero = _mm_setzero_si128();
    const __m128 scaleHigh = _mm_set1_ps(0x1p-14f);
    const __m128 scaleLow = _mm_set1_ps(0x1p-27f);
    const __m128 half = _mm_set1_ps(0.5f);
    // Per sample: the sum of its two multiply-add lanes.
    const auto sums = [](__m128i first, __m128i second)
    {
        const __m128 a = _mm_castsi128_ps(first);
        const __m128 b = _mm_castsi128_ps(second);
        return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
                             _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
    };
    for (; i + 4 <= count; i += 4)
    {
        const __m128i samples =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + std::size_t{i} * 4));
        const __m128i first = _mm_unpacklo_epi8(samples, zero);
        const __m128i second = _mm_unpackhi_epi8(samples, zero);
        const __m128i sumHigh =
            sums(_mm_madd_epi16(first, weightsHigh), _mm_madd_epi16(second, weightsHigh));
        const __m128i sumLow =
            sums(_mm_madd_epi16(first, weightsLow), _mm_madd_epi16(second, weightsLow));
        // Both parts convert exactly, so their sum is S rounded once to
        // single precision, already scaled by 2^-27.
        const __m128 sum = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(sumHigh), scaleHigh),
                                      _mm_mul_ps(_mm_cvtepi32_ps(sumLow), scaleLow));
        const __m128i words = _mm_cvttps_epi32(_mm_add_ps(sum, half));
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(words, words), words);
        const auto four = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
        unsigned char* const d = to + i * destinationStride;
        if (destinationStride == 1)
        {
            std::memcpy(d, &four, 4);
        }
        else
        {
            for (unsigned int lane = 0; lane < 4; ++lane)
                d[lane * destinationStride] = static_cast<unsigned char>(four >> (8 * lane));
        }
    }
#endif
    CopyConverter_B8G8R8_To_L8 converter;
    for (; i < count; ++i)
        converter.Process(to + i * destinationStride, from + std::size_t{i} * 4);
}

#define QM_CHECK_SAMPLE_COUNTS(ok, destination, source)                                            \
    QM_CHECK_PRECONDITION(ok, (destination).CheckDimensionMatch(source), "Sample-count mismatch.")

// The two sample sizes of a converting copy.
bool CheckConverterSizes(const SignalBase& destination, unsigned int destinationSize,
                         const SignalBase& source, unsigned int sourceSize)
{
    bool ok = true;
    QM_CHECK_SAMPLE_COUNTS(ok, destination, source);
    QM_CHECK_PRECONDITION(ok, destination.GetSampleByteSize() == destinationSize,
                          "Invalid destination-sample-size.");
    QM_CHECK_PRECONDITION(ok, source.GetSampleByteSize() == sourceSize,
                          "Invalid source-sample-size.");
    return ok;
}

template <typename Converter>
void Convert(SignalBase& destination, unsigned int destinationSize, const SignalBase& source,
             unsigned int sourceSize)
{
    if (CheckConverterSizes(destination, destinationSize, source, sourceSize))
        ApplyDstSrc(Converter(), destination, 0, source, 0);
}

} // namespace

void ProcessSamples_FlipByteOrder(Signal<Sample16>& signal)
{
    ApplyInPlace(Process_FlipOrder2<unsigned char>(), signal, 0);
}

void ProcessSamples_FlipByteOrder(Signal<Sample32>& signal)
{
    ApplyInPlace(Process_FlipOrder4<unsigned char>(), signal, 0);
}

void ProcessSamples_FlipByteOrder(SignalBase& signal)
{
    ApplyInPlace(Process_FlipOrderN<unsigned char>(signal.GetSampleByteSize()), signal, 0);
}

void ProcessSamples_3BytesFlipByteOrder(SignalBase& signal, unsigned int tripletOffset)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, IsTripletInSample(tripletOffset, signal.GetSampleByteSize()),
                          "Triplet-offset out of range.");
    if (ok)
        ApplyInPlace(Process_FlipOrder3<unsigned char>(), signal, tripletOffset);
}

void ProcessSamples_SwapBytes(SignalBase& signal, unsigned int byteOffset1,
                              unsigned int byteOffset2)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, IsByteInSample(byteOffset1, signal.GetSampleByteSize()),
                          "Byte-offset-1 out of range.");
    QM_CHECK_PRECONDITION(ok, IsByteInSample(byteOffset2, signal.GetSampleByteSize()),
                          "Byte-offset-2 out of range.");
    if (!ok)
        return;
    const unsigned int lower = byteOffset1 < byteOffset2 ? byteOffset1 : byteOffset2;
    const unsigned int upper = byteOffset1 < byteOffset2 ? byteOffset2 : byteOffset1;
    ApplyInPlace(Process_Swap1<unsigned char>(upper - lower), signal, lower);
}

void ProcessSamples_Clear(SignalBase& signal)
{
    ApplyInPlace(Process_FillN<unsigned char>(signal.GetSampleByteSize(), 0), signal, 0);
}

void ProcessSamples_Fill1Byte(SignalBase& signal, unsigned int byteOffset, unsigned char value)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, IsByteInSample(byteOffset, signal.GetSampleByteSize()),
                          "Byte-offset out of range.");
    if (ok)
        ApplyInPlace(Process_Fill1<unsigned char>(value), signal, byteOffset);
}

void ProcessSamples_FillNBytes(SignalBase& signal, unsigned char value)
{
    for (unsigned int i = 0; i < signal.GetSampleByteSize(); ++i)
        ProcessSamples_Fill1Byte(signal, i, value);
}

void ProcessSamples_Fill3Bytes(SignalBase& signal, unsigned int tripletOffset, unsigned char b0,
                               unsigned char b1, unsigned char b2)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, IsTripletInSample(tripletOffset, signal.GetSampleByteSize()),
                          "Triplet-offset out of range.");
    if (ok)
        ApplyInPlace(Process_Fill3<unsigned char>(b0, b1, b2), signal, tripletOffset);
}

void ProcessSamples_Fill1Nibble(SignalBase& signal, unsigned int byteOffset, bool highNibble,
                                unsigned char value)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, IsByteInSample(byteOffset, signal.GetSampleByteSize()),
                          "Byte-offset out of range.");
    if (!ok)
        return;
    if (highNibble)
        ApplyInPlace(Process_Fill1NibbleHigh(value), signal, byteOffset);
    else
        ApplyInPlace(Process_Fill1NibbleLow(value), signal, byteOffset);
}

void ProcessSamples_Fill1Nibble_MapValueRange(SignalBase& signal, unsigned int byteOffset,
                                              bool highNibble, unsigned char value)
{
    ProcessSamples_Fill1Nibble(signal, byteOffset, highNibble,
                               static_cast<unsigned char>(value >> 4));
}

void ProcessSamples_FillBits_UShort(SignalBase& signal, unsigned short value, unsigned short mask,
                                    unsigned short shift)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, signal.GetSampleByteSize() == 2, "Invalid target-sample-size.");
    if (ok)
        ApplyInPlace(Process_FillBits<unsigned short>(value, mask, shift), signal, 0);
}

void ProcessSamples_AlphaFromColorKey(SignalBase& signal, color4b key, unsigned char alphaIfKey,
                                      unsigned char alphaOtherwise)
{
    if (signal.GetSampleByteSize() == 4)
        ApplyInPlace(Process_AlphaFromColorKey_A8R8G8B8(key, alphaIfKey, alphaOtherwise), signal,
                     0);
}

void CopySamples(SignalBase& destination, const SignalBase& source)
{
    CopySamples_NBytes(destination, 0, source, 0, destination.GetSampleByteSize());
}

void CopySamples_NBytes(SignalBase& destination, unsigned int destinationByteOffset,
                        const SignalBase& source, unsigned int sourceByteOffset,
                        unsigned int numBytes)
{
    const unsigned int destinationSize = destination.GetSampleByteSize();
    const unsigned int sourceSize = source.GetSampleByteSize();
    bool ok = true;
    QM_CHECK_SAMPLE_COUNTS(ok, destination, source);
    QM_CHECK_PRECONDITION(ok, numBytes <= destinationSize, "Num-bytes-per-sample out of range.");
    QM_CHECK_PRECONDITION(ok, IsRunInSample(destinationByteOffset, numBytes, destinationSize),
                          "Destination-byte-offset out of range.");
    QM_CHECK_PRECONDITION(ok, numBytes <= sourceSize, "Num-bytes-per-sample out of range.");
    QM_CHECK_PRECONDITION(ok, IsRunInSample(sourceByteOffset, numBytes, sourceSize),
                          "Source-byte-offset out of range.");
    if (!ok)
        return;

    unsigned char* const to = destination.GetSamplesB();
    const unsigned char* const from = source.GetSamplesB();
    if (numBytes == destinationSize && numBytes == sourceSize)
    {
        // Whole samples: one block move (the blocks may be one and the same).
        if (to != nullptr && from != nullptr)
            std::memmove(to, from, source.GetTotalByteSize());
        return;
    }
    const bool overlapping = to == from && destinationByteOffset < sourceByteOffset + numBytes &&
                             sourceByteOffset < destinationByteOffset + numBytes;
    if (overlapping)
        ApplyDstSrc(Move_N(numBytes), destination, destinationByteOffset, source, sourceByteOffset);
    else if (numBytes == 1)
        ApplyDstSrc(Copy_1<unsigned char>(), destination, destinationByteOffset, source,
                    sourceByteOffset);
    else
        ApplyDstSrc(Copy_N<unsigned char>(numBytes), destination, destinationByteOffset, source,
                    sourceByteOffset);
}

void CopySamples_FlippedByteOrder(Signal<Sample16>& destination, const Signal<Sample16>& source)
{
    bool ok = true;
    QM_CHECK_SAMPLE_COUNTS(ok, destination, source);
    if (ok)
        ApplyDstSrc(Copy_FlippedOrder2<unsigned char>(), destination, 0, source, 0);
}

void CopySamples_FlippedByteOrder(Signal<Sample32>& destination, const Signal<Sample32>& source)
{
    bool ok = true;
    QM_CHECK_SAMPLE_COUNTS(ok, destination, source);
    if (ok)
        ApplyDstSrc(Copy_FlippedOrder4<unsigned char>(), destination, 0, source, 0);
}

void CopySamples_3BytesFlippedByteOrder(SignalBase& destination,
                                        unsigned int destinationTripletOffset,
                                        const SignalBase& source, unsigned int sourceTripletOffset)
{
    bool ok = true;
    QM_CHECK_SAMPLE_COUNTS(ok, destination, source);
    QM_CHECK_PRECONDITION(
        ok, IsTripletInSample(destinationTripletOffset, destination.GetSampleByteSize()),
        "Destination-triplet-offset out of range.");
    QM_CHECK_PRECONDITION(ok, IsTripletInSample(sourceTripletOffset, source.GetSampleByteSize()),
                          "Source-triplet-offset out of range.");
    if (ok)
        ApplyDstSrc(Copy_FlippedOrder3<unsigned char>(), destination, destinationTripletOffset,
                    source, sourceTripletOffset);
}

void CopySamples_3BytesBGRTo1ByteL(SignalBase& destination, unsigned int destinationLOffset,
                                   const SignalBase& source, unsigned int sourceBGROffset)
{
    bool ok = true;
    QM_CHECK_SAMPLE_COUNTS(ok, destination, source);
    QM_CHECK_PRECONDITION(ok, IsByteInSample(destinationLOffset, destination.GetSampleByteSize()),
                          "Destination-L-offset out of range.");
    QM_CHECK_PRECONDITION(ok, IsTripletInSample(sourceBGROffset, source.GetSampleByteSize()),
                          "Source-BGR-offset out of range.");
    if (!ok)
        return;
    if (source.GetSampleByteSize() == 4 && sourceBGROffset == 0 && source.GetSamplesB() != nullptr)
        LuminanceOf4ByteSamples(destination, destinationLOffset, source);
    else
        ApplyDstSrc(CopyConverter_B8G8R8_To_L8(), destination, destinationLOffset, source,
                    sourceBGROffset);
}

void CopySamples_1ByteLTo3BytesBGR(SignalBase& destination, unsigned int destinationBGROffset,
                                   const SignalBase& source, unsigned int sourceLOffset)
{
    bool ok = true;
    QM_CHECK_SAMPLE_COUNTS(ok, destination, source);
    QM_CHECK_PRECONDITION(ok, IsByteInSample(sourceLOffset, source.GetSampleByteSize()),
                          "Source-L-offset out of range.");
    QM_CHECK_PRECONDITION(ok,
                          IsTripletInSample(destinationBGROffset, destination.GetSampleByteSize()),
                          "Destination-BGR-offset out of range.");
    if (ok)
        ApplyDstSrc(CopyConverter_L8_To_B8G8R8(), destination, destinationBGROffset, source,
                    sourceLOffset);
}

void CopySamples_UInt8888_To_UShort4444(SignalBase& destination, const SignalBase& source)
{
    Convert<CopyConverter_UInt8888_To_UShort4444>(destination, 2, source, 4);
}

void CopySamples_UShort4444_To_UInt8888(SignalBase& destination, const SignalBase& source)
{
    Convert<CopyConverter_UShort4444_To_UInt8888>(destination, 4, source, 2);
}

void CopySamples_UInt8888_To_UShort1555(SignalBase& destination, const SignalBase& source)
{
    Convert<CopyConverter_UInt8888_To_UShort1555>(destination, 2, source, 4);
}

void CopySamples_UShort1555_To_UInt8888(SignalBase& destination, const SignalBase& source)
{
    Convert<CopyConverter_UShort1555_To_UInt8888>(destination, 4, source, 2);
}

void CopySamples_FP32Norm_To_UInt8(SignalBase& destination, const SignalBase& source)
{
    Convert<CopyConverter_FP32Norm_To_UInt8>(destination, 1, source, 4);
}

void CopySamples_UInt8_To_FP32Norm(SignalBase& destination, const SignalBase& source)
{
    Convert<CopyConverter_UInt8_To_FP32Norm>(destination, 4, source, 1);
}

} // namespace quillomard
