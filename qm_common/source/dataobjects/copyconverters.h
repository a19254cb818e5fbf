// Copy converters: destination/source element processors that turn one sample
// of one layout into one sample of another, applied with the 1-D loop.
// Packed words are read and written as whole machine words (little-endian in
// memory); the three-byte layout B8G8R8 is blue, green, red from byte 0.
//
// Narrowing cuts low bits; widening scales with rounding (a 5-bit 3 becomes
// 25, not the 24 of bit replication). Float results are rounded with
// x + 0.5 truncated and saturate at the byte range (NaN gives 0).
//
// Runs of packed samples (each converter's own sample sizes back to back) go
// a vector at a time through ProcessPacked (typed runs, which the 1-D loop
// takes) or ProcessRun (byte runs, which the conversion operations take),
// with the results of Process for every input.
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

    // count floats from src into count bytes from dst. In single precision:
    // the product clamped into [0, 255] (NaN to 0: the maximum takes the
    // second operand), then its whole part plus one where the exact
    // fraction, y - whole part, is at least 0.5: Round of the clamped value.
    void ProcessRun(unsigned char* dst, const unsigned char* src, unsigned int count)
    {
        unsigned int i = 0;
#if defined(__SSE2__)
        const __m128 scale = _mm_set1_ps(255.0f);
        const __m128 top = _mm_set1_ps(255.0f);
        const __m128 half = _mm_set1_ps(0.5f);
        const auto round = [&](unsigned int k)
        {
            const __m128 x = _mm_loadu_ps(reinterpret_cast<const float*>(src) + k);
            const __m128 y = _mm_min_ps(_mm_max_ps(_mm_mul_ps(x, scale), _mm_setzero_ps()), top);
            const __m128i whole = _mm_cvttps_epi32(y);
            const __m128 fraction = _mm_sub_ps(y, _mm_cvtepi32_ps(whole));
            return _mm_sub_epi32(whole, _mm_castps_si128(_mm_cmpge_ps(fraction, half)));
        };
        for (; i + 16 <= count; i += 16)
        {
            const __m128i low = _mm_packs_epi32(round(i), round(i + 4));
            const __m128i high = _mm_packs_epi32(round(i + 8), round(i + 12));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(low, high));
        }
#endif
        for (; i < count; ++i)
            Process(dst + i, src + 4 * std::size_t{i});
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

    // count bytes from src into count floats from dst.
    void ProcessRun(unsigned char* dst, const unsigned char* src, unsigned int count)
    {
        unsigned int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128 factor = _mm_set1_ps(OneOver255);
        for (; i + 16 <= count; i += 16)
        {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i words[2] = {_mm_unpacklo_epi8(bytes, zero),
                                      _mm_unpackhi_epi8(bytes, zero)};
            for (unsigned int k = 0; k < 4; ++k)
            {
                const __m128i ints = k % 2 == 0 ? _mm_unpacklo_epi16(words[k / 2], zero)
                                                : _mm_unpackhi_epi16(words[k / 2], zero);
                _mm_storeu_ps(reinterpret_cast<float*>(dst) + i + 4 * k,
                              _mm_mul_ps(_mm_cvtepi32_ps(ints), factor));
            }
        }
#endif
        for (; i < count; ++i)
            Process(dst + 4 * std::size_t{i}, src + i);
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

    // Eight words at a time: the high nibble of every byte moved down, each
    // odd byte's nibble then shifted into the byte below, and bytes 0 and 2
    // of every word packed: (B | G << 4) and (R | A << 4), the 16-bit result.
    void ProcessPacked(unsigned short* dst, const unsigned int* src, unsigned int count)
    {
        unsigned int i = 0;
#if defined(__SSE2__)
        const __m128i nibbles = _mm_set1_epi8(0x0F);
        const __m128i evenBytes = _mm_set1_epi16(0x00FF);
        const auto narrow = [&](unsigned int k)
        {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
            const __m128i high = _mm_and_si128(_mm_srli_epi32(w, 4), nibbles);
            return _mm_and_si128(_mm_or_si128(high, _mm_srli_epi32(high, 4)), evenBytes);
        };
        for (; i + 8 <= count; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                             _mm_packus_epi16(narrow(i), narrow(i + 4)));
#endif
        for (; i < count; ++i)
            Process(dst + i, src + i);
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

    // Eight words at a time: each field shifted into place in its 32-bit
    // lane, the lanes sign-extended from bit 15 so that the saturating pack
    // keeps all 16 bits.
    void ProcessPacked(unsigned short* dst, const unsigned int* src, unsigned int count)
    {
        unsigned int i = 0;
#if defined(__SSE2__)
        const auto field = [](__m128i w, int shift, int mask)
        {
            return _mm_and_si128(_mm_srli_epi32(w, shift), _mm_set1_epi32(mask));
        };
        const auto narrow = [&](unsigned int k)
        {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + k));
            const __m128i word =
                _mm_or_si128(_mm_or_si128(field(w, 3, 0x001F), field(w, 6, 0x03E0)),
                             _mm_or_si128(field(w, 9, 0x7C00), field(w, 16, 0x8000)));
            return _mm_srai_epi32(_mm_slli_epi32(word, 16), 16);
        };
        for (; i + 8 <= count; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                             _mm_packs_epi32(narrow(i), narrow(i + 4)));
#endif
        for (; i < count; ++i)
            Process(dst + i, src + i);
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

    // Eight words at a time: the low and high nibble of every byte (B and
    // R, G and A) interleaved into the bytes B, G, R, A of each sample, and
    // every nibble c made c x 17 = c | c << 4.
    void ProcessPacked(unsigned int* dst, const unsigned short* src, unsigned int count)
    {
        unsigned int i = 0;
#if defined(__SSE2__)
        const __m128i nibbles = _mm_set1_epi8(0x0F);
        for (; i + 8 <= count; i += 8)
        {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i low = _mm_and_si128(w, nibbles);
            const __m128i high = _mm_and_si128(_mm_srli_epi16(w, 4), nibbles);
            const __m128i first = _mm_unpacklo_epi8(low, high);
            const __m128i second = _mm_unpackhi_epi8(low, high);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                             _mm_or_si128(first, _mm_slli_epi16(first, 4)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4),
                             _mm_or_si128(second, _mm_slli_epi16(second, 4)));
        }
#endif
        for (; i < count; ++i)
            Process(dst + i, src + i);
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
