// Copy converters: destination/source element processors that turn one sample
// of one layout into one sample of another, applied with the 1-D loop.
// Packed words are read and written as whole machine words (little-endian in
// memory); the three-byte layout B8G8R8 is blue, green, red from byte 0.
//
// Narrowing cuts low bits; widening scales with rounding (a 5-bit 3 becomes
// 25, not the 24 of bit replication). Float results are rounded with
// x + 0.5 truncated and saturate at the byte range (NaN gives 0).
#pragma once

#include "basetools/elementprocessors.h"
#include "dataobjects/packedsample.h"
#include "dataobjects/samplerounding.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillomard::sample_processors
{

// A normalised float (0.0 to 1.0) to the byte Round(x x 255).
class CopyConverter_FP32Norm_To_UInt8 final
    : public ElementProcessorDstSrc<unsigned char, const unsigned char>
{
public:
    void Process(unsigned char* dst, const unsigned char* src) override
    {
        float x;
        std::memcpy(&x, src, sizeof x);
        const float scaled = x * 255.0f;
        *dst = static_cast<unsigned char>(sample_formats::RoundToSample(scaled, 255));
    }
};

// A byte to the float byte x c, c the single-precision value nearest 1/255
// (multiplied, so 255 gives exactly 1.0).
class CopyConverter_UInt8_To_FP32Norm final
    : public ElementProcessorDstSrc<unsigned char, const unsigned char>
{
public:
    static constexpr float OneOver255 = std::bit_cast<float>(0x3B808081u);

    void Process(unsigned char* dst, const unsigned char* src) override
    {
        const float value = static_cast<float>(*src) * OneOver255;
        std::memcpy(dst, &value, sizeof value);
    }
};

// Luminance of blue, green, red: Round(B x 0.114 + G x 0.587 + R x 0.299)
// with single-precision weights, exact products and sum, the sum rounded to
// single precision.
class CopyConverter_B8G8R8_To_L8 final
    : public ElementProcessorDstSrc<unsigned char, const unsigned char>
{
public:
    void Process(unsigned char* dst, const unsigned char* src) override
    {
        constexpr double weightB = 0.114f;
        constexpr double weightG = 0.587f;
        constexpr double weightR = 0.299f;
        const double sum = src[0] * weightB + src[1] * weightG + src[2] * weightR;
        *dst =
            static_cast<unsigned char>(sample_formats::RoundToSample(static_cast<float>(sum), 255));
    }
};

class CopyConverter_L8_To_B8G8R8 final
    : public ElementProcessorDstSrc<unsigned char, const unsigned char>
{
public:
    void Process(unsigned char* dst, const unsigned char* src) override
    {
        const unsigned char luminance = *src;
        dst[0] = luminance;
        dst[1] = luminance;
        dst[2] = luminance;
    }
};

// Each 8-bit field keeps its high 4 bits.
class CopyConverter_UInt8888_To_UShort4444 final
    : public ElementProcessorDstSrc<unsigned short, const unsigned int>
{
public:
    void Process(unsigned short* dst, const unsigned int* src) override
    {
        using namespace sample_formats;
        const unsigned int w = *src;
        *dst = static_cast<unsigned short>((GetA_UInt8888(w) >> 4) << 12 |
                                           (GetR_UInt8888(w) >> 4) << 8 |
                                           (GetG_UInt8888(w) >> 4) << 4 | (GetB_UInt8888(w) >> 4));
    }
};

// Alpha keeps its top bit (128 and up give 1), colours their high 5 bits.
class CopyConverter_UInt8888_To_UShort1555 final
    : public ElementProcessorDstSrc<unsigned short, const unsigned int>
{
public:
    void Process(unsigned short* dst, const unsigned int* src) override
    {
        using namespace sample_formats;
        const unsigned int w = *src;
        *dst = static_cast<unsigned short>((GetA_UInt8888(w) >> 7) << 15 |
                                           (GetR_UInt8888(w) >> 3) << 10 |
                                           (GetG_UInt8888(w) >> 3) << 5 | (GetB_UInt8888(w) >> 3));
    }
};

// Round(c / 15 x 255) of every field, which is exactly c x 17.
class CopyConverter_UShort4444_To_UInt8888 final
    : public ElementProcessorDstSrc<unsigned int, const unsigned short>
{
public:
    static constexpr unsigned int Widen4(unsigned int c) { return c * 17; }

    void Process(unsigned int* dst, const unsigned short* src) override
    {
        using namespace sample_formats;
        const unsigned short w = *src;
        *dst = Widen4(GetA_UShort4444(w)) << 24 | Widen4(GetR_UShort4444(w)) << 16 |
               Widen4(GetG_UShort4444(w)) << 8 | Widen4(GetB_UShort4444(w));
    }
};

// Alpha 0 or 1 becomes 0 or 255; each 5-bit colour c becomes Round(c / 31 x
// 255) (no value falls on a half), computed as (c x 527 + 23) >> 6, which
// agrees for all 32 values and fits 16 bits: packed runs widen eight words
// at a time in 16-bit lanes.
class CopyConverter_UShort1555_To_UInt8888 final
    : public ElementProcessorDstSrc<unsigned int, const unsigned short>
{
public:
    static constexpr unsigned int Widen1(unsigned int a) { return a * 255; }
    static constexpr unsigned int Widen5(unsigned int c) { return (c * 527 + 23) >> 6; }

    void Process(unsigned int* dst, const unsigned short* src) override
    {
        using namespace sample_formats;
        const unsigned short w = *src;
        *dst = Widen1(GetA_UShort1555(w)) << 24 | Widen5(GetR_UShort1555(w)) << 16 |
               Widen5(GetG_UShort1555(w)) << 8 | Widen5(GetB_UShort1555(w));
    }

    void ProcessPacked(unsigned int* dst, const unsigned short* src, unsigned int count)
    {
        unsigned int i = 0;
#if defined(__SSE2__)
        const __m128i five = _mm_set1_epi16(31);
        const __m128i scale = _mm_set1_epi16(527);
        const __m128i bias = _mm_set1_epi16(23);
        const auto widen = [&](__m128i c)
        {
            return _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(c, five), scale), bias), 6);
        };
        for (; i + 8 <= count; i += 8)
        {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i blue = widen(w);
            const __m128i green = widen(_mm_srli_epi16(w, 5));
            const __m128i red = widen(_mm_srli_epi16(w, 10));
            const __m128i alpha = _mm_srai_epi16(w, 15); // 0 or 0xFFFF
            // Words of blue | green << 8 and red | alpha << 8, interleaved.
            const __m128i blueGreen = _mm_or_si128(blue, _mm_slli_epi16(green, 8));
            const __m128i redAlpha = _mm_or_si128(red, _mm_slli_epi16(alpha, 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                             _mm_unpacklo_epi16(blueGreen, redAlpha));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4),
                             _mm_unpackhi_epi16(blueGreen, redAlpha));
        }
#endif
        for (; i < count; ++i)
            Process(dst + i, src + i);
    }
};

} // namespace quillomard::sample_processors
