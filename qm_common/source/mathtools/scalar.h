// Scalar helpers of the math types and the power-of-two functions that size
// textures and mipmap chains. Nothing here checks its arguments, allocates or
// throws. Angles are in degrees.
#pragma once

#include "mathtools/mathconstants.h"

#include <climits>
#include <cmath>
#include <type_traits>

namespace quillomard
{

// Powers of two over unsigned 32-bit values. GEqualPowerOf2 gives 1 for 0 and
// 2^31 for everything from 2^31 up; LEqualPowerOf2 gives 0 for 0 and 2^31 from
// 2^31 up; ClosestPowerOf2 picks the nearer of the two, the larger on a tie.
unsigned int GEqualPowerOf2(unsigned int x);
unsigned int LEqualPowerOf2(unsigned int x);
unsigned int ClosestPowerOf2(unsigned int x);

inline bool IsPowerOf2(unsigned int x)
{
    return x != 0 && (x & (x - 1)) == 0;
}

template <typename T>
inline T Abs(const T& x)
{
    return x >= 0 ? x : -x;
}

// The first argument wins ties; a NaN comparison picks the second.
template <typename T>
inline const T& Min(const T& a, const T& b)
{
    return a <= b ? a : b;
}

template <typename T>
inline const T& Max(const T& a, const T& b)
{
    return a < b ? b : a;
}

template <typename T>
inline const T& Min(const T& a, const T& b, const T& c)
{
    return Min(Min(a, b), c);
}

template <typename T>
inline const T& Max(const T& a, const T& b, const T& c)
{
    return Max(Max(a, b), c);
}

template <typename T>
inline bool ToBool(const T& value)
{
    return value != 0;
}

template <typename T>
inline void Swap(T& a, T& b)
{
    T temporary = a;
    a = b;
    b = temporary;
}

template <typename T>
inline void Swap(T& a, T& b, T& temporary)
{
    temporary = a;
    a = b;
    b = temporary;
}

// Both ends inclusive; false for NaN.
template <typename T>
inline bool InRange(const T& x, std::type_identity_t<T> low, std::type_identity_t<T> high)
{
    return low <= x && x <= high;
}

// In place; the lower bound is tested first, so it wins when low > high and v < low.
inline unsigned int& Clamp(unsigned int& v, unsigned int low, unsigned int high)
{
    if (v < low)
        v = low;
    else if (v > high)
        v = high;
    return v;
}

inline int Clamp(int v, int low, int high)
{
    if (v <= low)
        return low;
    if (v >= high)
        return high;
    return v;
}

template <typename T>
inline T& ClampMin(T& v, std::type_identity_t<T> low)
{
    if (v < low)
        v = low;
    return v;
}

template <typename T>
inline T& ClampMax(T& v, std::type_identity_t<T> high)
{
    if (v > high)
        v = high;
    return v;
}

// x + 0.5, cut toward zero (so -2.5 gives -2). The C++ conversion is undefined
// outside the int range, so results beyond it saturate to INT_MIN or INT_MAX
// and NaN gives 0.
template <typename T>
inline int Round(T x)
{
    const double shifted = static_cast<double>(x) + 0.5;
    if (shifted >= 2147483648.0)
        return INT_MAX;
    if (shifted > -2147483649.0)
        return static_cast<int>(shifted);
    return shifted < 0.0 ? INT_MIN : 0;
}

inline float SquareRoot(float x)
{
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

inline double DegToRad(double degrees)
{
    return degrees * math_constants::PiOver180;
}

inline void SinCos(float* sine, float* cosine, float degrees)
{
    const double radians = DegToRad(degrees);
    *sine = static_cast<float>(std::sin(radians));
    *cosine = static_cast<float>(std::cos(radians));
}

// Values in [-tolerance, tolerance] become +0; NaN passes. The source may be the
// destination.
inline void NoiseFilteredValues(float* destination, const float* source, unsigned int count,
                                float tolerance)
{
    const float low = -tolerance;
    for (unsigned int i = 0; i < count; ++i)
    {
        const float value = source[i];
        destination[i] = InRange(value, low, tolerance) ? 0.0f : value;
    }
}

inline void NoiseFilterValues(float* values, unsigned int count, float tolerance)
{
    NoiseFilteredValues(values, values, count, tolerance);
}

} // namespace quillomard
