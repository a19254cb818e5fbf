// Linear interpolators: they write one destination sample from the 2, 4 or 8
// surrounding source samples and their weights, handed over by the linear
// resampling loops. In 2-D the first index of a source is the row, the second
// the column; in 3-D layer, row, column.
//
// NComponents blends count components of type T (float, or unsigned char
// truncated); NBytes blends count bytes with rounding; PackedSample4 blends
// the four fields of one packed 16-bit word separately, on the stored field
// values (so a 1-bit alpha comes out set when the blend is 0.5 or more).
// Integer results saturate at their range, NaN gives 0.
#pragma once

#include "dataobjects/packedsample.h"
#include "dataobjects/samplerounding.h"

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillomard
{

// Interfaces: no data, no virtual destructor (interpolators are local objects
// of the operation that applies them); Process is empty here.
template <typename TDst, typename TSrc>
class LinearInterpolator1D
{
public:
    using DstElement = TDst;
    using SrcElement = TSrc;

    virtual void Process(TDst*, const TSrc*, float, const TSrc*, float) {}

protected:
    LinearInterpolator1D() = default;
    LinearInterpolator1D(const LinearInterpolator1D&) = default;
    LinearInterpolator1D& operator=(const LinearInterpolator1D&) = default;
    ~LinearInterpolator1D() = default;
};

template <typename TDst, typename TSrc>
class LinearInterpolator2D
{
public:
    using DstElement = TDst;
    using SrcElement = TSrc;

    virtual void Process(TDst*, const TSrc*, float, const TSrc*, float, const TSrc*, float,
                         const TSrc*, float)
    {
    }

protected:
    LinearInterpolator2D() = default;
    LinearInterpolator2D(const LinearInterpolator2D&) = default;
    LinearInterpolator2D& operator=(const LinearInterpolator2D&) = default;
    ~LinearInterpolator2D() = default;
};

template <typename TDst, typename TSrc>
class LinearInterpolator3D
{
public:
    using DstElement = TDst;
    using SrcElement = TSrc;

    virtual void Process(TDst*, const TSrc*, float, const TSrc*, float, const TSrc*, float,
                         const TSrc*, float, const TSrc*, float, const TSrc*, float, const TSrc*,
                         float, const TSrc*, float)
    {
    }

protected:
    LinearInterpolator3D() = default;
    LinearInterpolator3D(const LinearInterpolator3D&) = default;
    LinearInterpolator3D& operator=(const LinearInterpolator3D&) = default;
    ~LinearInterpolator3D() = default;
};

namespace sample_processors
{
namespace blend
{

template <typename T>
T FromSum(double sum);

template <>
inline float FromSum<float>(double sum)
{
    return static_cast<float>(sum);
}

template <>
inline unsigned char FromSum<unsigned char>(double sum)
{
    return static_cast<unsigned char>(sample_formats::TruncateToSample(sum, 255));
}

// Component k of the result is the weighted sum of component k of the sources.
template <typename T, std::size_t N>
inline void Components(T* dst, const T* const (&s)[N], const float (&w)[N], unsigned int count)
{
    for (unsigned int k = 0; k < count; ++k)
    {
        double sum = static_cast<double>(s[0][k]) * w[0];
        for (std::size_t j = 1; j < N; ++j)
            sum += static_cast<double>(s[j][k]) * w[j];
        dst[k] = FromSum<T>(sum);
    }
}

// The same with bytes: the sum is rounded to single precision, then rounded
// to a byte. Always inlined into Process, so the argument arrays never reach
// memory.
template <std::size_t N>
[[gnu::always_inline]] inline void Bytes(unsigned char* dst, const unsigned char* const (&s)[N],
                                         const float (&w)[N], unsigned int count)
{
    unsigned int k = 0;
#if defined(__SSE2__)
    // Four bytes at a time (a whole A8R8G8B8 sample) in vector lanes: the
    // same operations in the same order as below, lane by lane.
    const __m128i zero = _mm_setzero_si128();
    for (; k + 4 <= count; k += 4)
    {
        __m128d low[N];
        __m128d high[N];
#pragma GCC unroll 8
        for (std::size_t j = 0; j < N; ++j)
        {
            int packed;
            std::memcpy(&packed, s[j] + k, sizeof packed);
            const __m128i ints =
                _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(packed), zero), zero);
            const __m128d weight = _mm_set1_pd(static_cast<double>(w[j]));
            low[j] = _mm_mul_pd(_mm_cvtepi32_pd(ints), weight);
            high[j] = _mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(ints, 0xEE)), weight);
        }
#pragma GCC unroll 8
        for (std::size_t j = 1; j < N; ++j)
        {
            low[0] = _mm_add_pd(low[0], low[j]);
            high[0] = _mm_add_pd(high[0], high[j]);
        }
        // Rounded to single precision, then + 0.5, clamped (NaN to 0) and cut.
        const __m128d half = _mm_set1_pd(0.5);
        const __m128d top = _mm_set1_pd(255.0);
        __m128d lowShifted = _mm_add_pd(_mm_cvtps_pd(_mm_cvtpd_ps(low[0])), half);
        __m128d highShifted = _mm_add_pd(_mm_cvtps_pd(_mm_cvtpd_ps(high[0])), half);
        lowShifted = _mm_min_pd(_mm_max_pd(lowShifted, _mm_setzero_pd()), top);
        highShifted = _mm_min_pd(_mm_max_pd(highShifted, _mm_setzero_pd()), top);
        const __m128i ints =
            _mm_unpacklo_epi64(_mm_cvttpd_epi32(lowShifted), _mm_cvttpd_epi32(highShifted));
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(ints, zero), zero);
        const int result = _mm_cvtsi128_si32(bytes);
        std::memcpy(dst + k, &result, sizeof result);
    }
#endif
    for (; k < count; ++k)
    {
        double sum = static_cast<double>(s[0][k]) * w[0];
        for (std::size_t j = 1; j < N; ++j)
            sum += static_cast<double>(s[j][k]) * w[j];
        dst[k] =
            static_cast<unsigned char>(sample_formats::RoundToSample(static_cast<float>(sum), 255));
    }
}

// Each field in the order A, R, G, B: a running single-precision sum of the
// weighted field values, rounded into the field.
template <typename P, std::size_t N>
[[gnu::always_inline]] inline typename P::Word Packed(const typename P::Word* const (&s)[N],
                                                      const float (&w)[N])
{
    typename P::Word result = 0;
    for (const typename P::Field field : P::Fields)
    {
        float sum = static_cast<float>(static_cast<double>(P::Get(*s[0], field)) * w[0]);
        for (std::size_t j = 1; j < N; ++j)
            sum = static_cast<float>(static_cast<double>(P::Get(*s[j], field)) * w[j] + sum);
        P::Set(result, field, sample_formats::RoundToSample(sum, field.mask));
    }
    return result;
}

} // namespace blend

template <typename T>
class LinearInterpolator1D_NComponents : public LinearInterpolator1D<T, T>
{
public:
    explicit LinearInterpolator1D_NComponents(unsigned int count) : m_count(count) {}
    void Process(T* dst, const T* s0, float w0, const T* s1, float w1) override
    {
        blend::Components<T, 2>(dst, {s0, s1}, {w0, w1}, m_count);
    }

protected:
    unsigned int m_count;
};

template <typename T>
class LinearInterpolator2D_NComponents : public LinearInterpolator2D<T, T>
{
public:
    explicit LinearInterpolator2D_NComponents(unsigned int count) : m_count(count) {}
    void Process(T* dst, const T* s00, float w00, const T* s01, float w01, const T* s10, float w10,
                 const T* s11, float w11) override
    {
        blend::Components<T, 4>(dst, {s00, s01, s10, s11}, {w00, w01, w10, w11}, m_count);
    }

protected:
    unsigned int m_count;
};

template <typename T>
class LinearInterpolator3D_NComponents : public LinearInterpolator3D<T, T>
{
public:
    explicit LinearInterpolator3D_NComponents(unsigned int count) : m_count(count) {}
    void Process(T* dst, const T* s000, float w000, const T* s001, float w001, const T* s010,
                 float w010, const T* s011, float w011, const T* s100, float w100, const T* s101,
                 float w101, const T* s110, float w110, const T* s111, float w111) override
    {
        blend::Components<T, 8>(dst, {s000, s001, s010, s011, s100, s101, s110, s111},
                                {w000, w001, w010, w011, w100, w101, w110, w111}, m_count);
    }

protected:
    unsigned int m_count;
};

class LinearInterpolator1D_NBytes final : public LinearInterpolator1D_NComponents<unsigned char>
{
public:
    using LinearInterpolator1D_NComponents::LinearInterpolator1D_NComponents;
    void Process(unsigned char* dst, const unsigned char* s0, float w0, const unsigned char* s1,
                 float w1) override
    {
        blend::Bytes<2>(dst, {s0, s1}, {w0, w1}, m_count);
    }
};

class LinearInterpolator2D_NBytes final : public LinearInterpolator2D_NComponents<unsigned char>
{
public:
    using LinearInterpolator2D_NComponents::LinearInterpolator2D_NComponents;
    void Process(unsigned char* dst, const unsigned char* s00, float w00, const unsigned char* s01,
                 float w01, const unsigned char* s10, float w10, const unsigned char* s11,
                 float w11) override
    {
        blend::Bytes<4>(dst, {s00, s01, s10, s11}, {w00, w01, w10, w11}, m_count);
    }
};

class LinearInterpolator3D_NBytes final : public LinearInterpolator3D_NComponents<unsigned char>
{
public:
    using LinearInterpolator3D_NComponents::LinearInterpolator3D_NComponents;
    void Process(unsigned char* dst, const unsigned char* s000, float w000,
                 const unsigned char* s001, float w001, const unsigned char* s010, float w010,
                 const unsigned char* s011, float w011, const unsigned char* s100, float w100,
                 const unsigned char* s101, float w101, const unsigned char* s110, float w110,
                 const unsigned char* s111, float w111) override
    {
        blend::Bytes<8>(dst, {s000, s001, s010, s011, s100, s101, s110, s111},
                        {w000, w001, w010, w011, w100, w101, w110, w111}, m_count);
    }
};

template <typename P>
class LinearInterpolator1D_PackedSample4 final
    : public LinearInterpolator1D<unsigned short, unsigned short>
{
public:
    void Process(unsigned short* dst, const unsigned short* s0, float w0, const unsigned short* s1,
                 float w1) override
    {
        *dst = blend::Packed<P, 2>({s0, s1}, {w0, w1});
    }
};

template <typename P>
class LinearInterpolator2D_PackedSample4 final
    : public LinearInterpolator2D<unsigned short, unsigned short>
{
public:
    void Process(unsigned short* dst, const unsigned short* s00, float w00,
                 const unsigned short* s01, float w01, const unsigned short* s10, float w10,
                 const unsigned short* s11, float w11) override
    {
        *dst = blend::Packed<P, 4>({s00, s01, s10, s11}, {w00, w01, w10, w11});
    }
};

template <typename P>
class LinearInterpolator3D_PackedSample4 final
    : public LinearInterpolator3D<unsigned short, unsigned short>
{
public:
    void Process(unsigned short* dst, const unsigned short* s000, float w000,
                 const unsigned short* s001, float w001, const unsigned short* s010, float w010,
                 const unsigned short* s011, float w011, const unsigned short* s100, float w100,
                 const unsigned short* s101, float w101, const unsigned short* s110, float w110,
                 const unsigned short* s111, float w111) override
    {
        *dst = blend::Packed<P, 8>({s000, s001, s010, s011, s100, s101, s110, s111},
                                   {w000, w001, w010, w011, w100, w101, w110, w111});
    }
};

} // namespace sample_processors
} // namespace quillomard
