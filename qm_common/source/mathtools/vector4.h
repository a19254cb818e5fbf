// The 4-component float vector: homogeneous points and the rows of 4x4
// matrices.
//
// Plain value: x, y, z and w, contiguous, nothing else. Conventions as for
// vec2 and vec3; Normalize is the homogeneous division by w.
#pragma once

#include "mathtools/vector3.h"

#include <iosfwd>

namespace quillomard
{

struct vec4
{
    // w must stay last and adjacent: pointer access, NoiseFilter and the stream operators take the
    // four floats in this order from &x.
    float x, y, z, w;

    // Its w is 0 as well, so this is not the origin as a homogeneous point; that is UNIT_W.
    // Normalizing ZERO gives INFINITY.
    static const vec4 ZERO;
    static const vec4 ONE;
    static const vec4 INFINITY;
    static const vec4 UNIT_X;
    static const vec4 UNIT_Y;
    static const vec4 UNIT_Z;
    static const vec4 UNIT_W;

    vec4() = default;
    constexpr vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    explicit constexpr vec4(const float* p) : x(p[0]), y(p[1]), z(p[2]), w(p[3]) {}
    constexpr vec4(const vec2& v) : x(v.x), y(v.y), z(0.0f), w(1.0f) {}
    // Implicit conversion makes a point: w = 1 lets a 4x4 translation act on it. A direction,
    // which must not be translated, needs w = 0 through the four-float constructor.
    constexpr vec4(const vec3& v) : x(v.x), y(v.y), z(v.z), w(1.0f) {}

    // Overwrites z and w too: assigning (5, 6) to (1, 2, 3, 4) gives (5, 6, 0, 1).
    vec4& operator=(const vec2& v) { return Set(v.x, v.y, 0.0f, 1.0f); }
    vec4& operator=(const vec3& v) { return Set(v.x, v.y, v.z, 1.0f); }

    // Value parameters hold the finished results before x is written, so operands may alias *this.
    vec4& Set(float x_, float y_, float z_, float w_)
    {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
        return *this;
    }
    vec4& Set(const float* p) { return Set(p[0], p[1], p[2], p[3]); }

    float* ToPtr() { return &x; }
    const float* ToPtr() const { return &x; }
    operator float*() { return &x; }
    operator const float*() const { return &x; }

    // w is added as well. Two points with w = 1 sum to w = 2, and Normalize then yields their
    // midpoint: (0, 0, 0, 1) + (4, 2, 0, 1) = (4, 2, 0, 2), which becomes (2, 1, 0, 1).
    vec4& operator+=(const vec4& v) { return Set(x + v.x, y + v.y, z + v.z, w + v.w); }
    vec4& Add(const vec4& v) { return *this += v; }
    vec4 operator+(const vec4& v) const { return vec4(x + v.x, y + v.y, z + v.z, w + v.w); }
    vec4& Add(const vec4& a, const vec4& b)
    {
        return Set(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
    }

    // The difference of two points with w = 1 has w = 0: a direction, which Normalize would turn
    // into INFINITY.
    vec4& operator-=(const vec4& v) { return Set(x - v.x, y - v.y, z - v.z, w - v.w); }
    vec4& Sub(const vec4& v) { return *this -= v; }
    vec4 operator-(const vec4& v) const { return vec4(x - v.x, y - v.y, z - v.z, w - v.w); }
    vec4& Sub(const vec4& a, const vec4& b)
    {
        return Set(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
    }

    vec4& operator*=(const vec4& v) { return Set(x * v.x, y * v.y, z * v.z, w * v.w); }
    vec4& Mul(const vec4& v) { return *this *= v; }
    vec4 operator*(const vec4& v) const { return vec4(x * v.x, y * v.y, z * v.z, w * v.w); }
    vec4& Mul(const vec4& a, const vec4& b)
    {
        return Set(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w);
    }

    vec4& operator/=(const vec4& v) { return Set(x / v.x, y / v.y, z / v.z, w / v.w); }
    vec4& Div(const vec4& v) { return *this /= v; }
    vec4 operator/(const vec4& v) const { return vec4(x / v.x, y / v.y, z / v.z, w / v.w); }
    vec4& Div(const vec4& a, const vec4& b)
    {
        return Set(a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w);
    }

    // Scaling w too leaves the homogeneous point where it was: (2, 4, 6, 1) * 2 = (4, 8, 12, 2),
    // which normalizes back to (2, 4, 6, 1). To move the point, scale x, y and z alone.
    vec4& operator*=(float s) { return Set(x * s, y * s, z * s, w * s); }
    vec4& Mul(float s) { return *this *= s; }
    vec4 operator*(float s) const { return vec4(x * s, y * s, z * s, w * s); }
    vec4& Mul(const vec4& v, float s) { return Set(v.x * s, v.y * s, v.z * s, v.w * s); }

    // Division multiplies by the float reciprocal.
    vec4& operator/=(float s) { return *this *= 1.0f / s; }
    vec4& Div(float s) { return *this /= s; }
    vec4 operator/(float s) const { return *this * (1.0f / s); }
    vec4& Div(const vec4& v, float s) { return Mul(v, 1.0f / s); }

    vec4& Neg() { return *this *= -1.0f; }
    vec4& Neg(const vec4& v) { return Mul(v, -1.0f); }
    vec4 operator-() const { return *this * -1.0f; }
    vec4& operator+() { return *this; }
    const vec4& operator+() const { return *this; }

    // w takes part, and a vec3 argument arrives with w = 1. With a plane in (x, y, z, w) form this
    // gives the plane equation: (0, 1, 0, -3) with the point (0, 5, 0, 1) is 5 - 3 = 2.
    float Dot(const vec4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }

    // Homogeneous division: x, y, z times the float reciprocal of w, and w = 1;
    // INFINITY when w is 0.
    vec4& Normalized(const vec4& v)
    {
        // An exact test that also catches -0; a tiny or negative w is still divided by.
        if (v.w == 0.0f)
            return *this = INFINITY;
        const float r = 1.0f / v.w;
        // w is stored as 1 instead of v.w * r, which can round to a neighbouring value. For (2, 4,
        // 6, 2), r = 0.5 and the result is (1, 2, 3, 1).
        return Set(v.x * r, v.y * r, v.z * r, 1.0f);
    }
    vec4& Normalize() { return Normalized(*this); }
    vec4 Normalized() const { return vec4().Normalized(*this); }

    // w counts too, so the origin (0, 0, 0, 1) is not zero.
    bool IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }
    bool HasZeroComponent() const { return x == 0.0f || y == 0.0f || z == 0.0f || w == 0.0f; }
    bool IsZero(float tolerance) const
    {
        return InRange(x, -tolerance, tolerance) && InRange(y, -tolerance, tolerance) &&
               InRange(z, -tolerance, tolerance) && InRange(w, -tolerance, tolerance);
    }
    bool HasZeroComponent(float tolerance) const
    {
        return InRange(x, -tolerance, tolerance) || InRange(y, -tolerance, tolerance) ||
               InRange(z, -tolerance, tolerance) || InRange(w, -tolerance, tolerance);
    }
    // Compares components, not the points they stand for: (1, 2, 3, 1) and (2, 4, 6, 2) differ
    // until both are normalized.
    bool operator==(const vec4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const vec4& v) const { return !(*this == v); }

    vec4& NoiseFilter(const vec4& v,
                      float tolerance = math_constants::VectorNoiseFilterDefaultTolerance)
    {
        // The count 4 includes w in the filtering.
        NoiseFilteredValues(&x, &v.x, 4, tolerance);
        return *this;
    }
    vec4 NoiseFiltered(float tolerance = math_constants::VectorNoiseFilterDefaultTolerance) const
    {
        return vec4().NoiseFilter(*this, tolerance);
    }
};

inline constexpr vec4 vec4::ZERO{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr vec4 vec4::ONE{1.0f, 1.0f, 1.0f, 1.0f};
// As in vec3, :: reaches the global constant instead of the member being defined.
inline constexpr vec4 vec4::INFINITY{::INFINITY, ::INFINITY, ::INFINITY, ::INFINITY};
inline constexpr vec4 vec4::UNIT_X{1.0f, 0.0f, 0.0f, 0.0f};
inline constexpr vec4 vec4::UNIT_Y{0.0f, 1.0f, 0.0f, 0.0f};
inline constexpr vec4 vec4::UNIT_Z{0.0f, 0.0f, 1.0f, 0.0f};
inline constexpr vec4 vec4::UNIT_W{0.0f, 0.0f, 0.0f, 1.0f};

// Binary form: x, y, z, w as floats in the serialisation byte order.
// A short read fails the stream and leaves the value untouched.
std::ostream& operator<=(std::ostream& out, const vec4& value);
// Reads all four components, w included, without normalizing; the returned stream allows chaining.
std::istream& operator>=(std::istream& in, vec4& value);

} // namespace quillomard
