// The 2-component float vector: GUI positions, sizes and mouse positions.
//
// Plain value: x and y, contiguous, nothing else. Operations come as in-place
// forms (return *this), const copying forms, and assigning forms that set
// *this from their operands. Angles are in degrees. No argument is checked; a
// length or division that cannot be taken gives INFINITY or the IEEE results.
#pragma once

#include "mathtools/scalar.h"

#include <concepts>
#include <iosfwd>

namespace quillomard
{

struct vec3;
struct vec4;

struct vec2
{
    float x, y;

    static const vec2 ZERO;
    static const vec2 ONE;
    static const vec2 INFINITY;
    static const vec2 UNIT_X;
    static const vec2 UNIT_Y;

    vec2() = default;
    constexpr vec2(float x_, float y_) : x(x_), y(y_) {}
    explicit constexpr vec2(const float* p) : x(p[0]), y(p[1]) {}
    // (x, y) of a vec3 or vec4.
    template <typename V>
    requires(std::same_as<V, vec3> || std::same_as<V, vec4>) constexpr vec2(const V& v)
        : x(v.x), y(v.y)
    {
    }

    template <typename V>
    requires(std::same_as<V, vec3> || std::same_as<V, vec4>) vec2& operator=(const V& v)
    {
        return Set(v.x, v.y);
    }

    vec2& Set(float x_, float y_)
    {
        x = x_;
        y = y_;
        return *this;
    }
    vec2& Set(const float* p) { return Set(p[0], p[1]); }

    float* ToPtr() { return &x; }
    const float* ToPtr() const { return &x; }
    operator float*() { return &x; }
    operator const float*() const { return &x; }

    vec2& operator+=(const vec2& v) { return Set(x + v.x, y + v.y); }
    vec2& Add(const vec2& v) { return *this += v; }
    vec2 operator+(const vec2& v) const { return vec2(x + v.x, y + v.y); }
    vec2& Add(const vec2& a, const vec2& b) { return Set(a.x + b.x, a.y + b.y); }

    vec2& operator-=(const vec2& v) { return Set(x - v.x, y - v.y); }
    vec2& Sub(const vec2& v) { return *this -= v; }
    vec2 operator-(const vec2& v) const { return vec2(x - v.x, y - v.y); }
    vec2& Sub(const vec2& a, const vec2& b) { return Set(a.x - b.x, a.y - b.y); }

    vec2& operator*=(const vec2& v) { return Set(x * v.x, y * v.y); }
    vec2& Mul(const vec2& v) { return *this *= v; }
    vec2 operator*(const vec2& v) const { return vec2(x * v.x, y * v.y); }
    vec2& Mul(const vec2& a, const vec2& b) { return Set(a.x * b.x, a.y * b.y); }

    vec2& operator/=(const vec2& v) { return Set(x / v.x, y / v.y); }
    vec2& Div(const vec2& v) { return *this /= v; }
    vec2 operator/(const vec2& v) const { return vec2(x / v.x, y / v.y); }
    vec2& Div(const vec2& a, const vec2& b) { return Set(a.x / b.x, a.y / b.y); }

    vec2& operator*=(float s) { return Set(x * s, y * s); }
    vec2& Mul(float s) { return *this *= s; }
    vec2 operator*(float s) const { return vec2(x * s, y * s); }
    vec2& Mul(const vec2& v, float s) { return Set(v.x * s, v.y * s); }

    // Division multiplies by the float reciprocal.
    vec2& operator/=(float s) { return *this *= 1.0f / s; }
    vec2& Div(float s) { return *this /= s; }
    vec2 operator/(float s) const { return *this * (1.0f / s); }
    vec2& Div(const vec2& v, float s) { return Mul(v, 1.0f / s); }

    vec2& Neg() { return *this *= -1.0f; }
    vec2& Neg(const vec2& v) { return Mul(v, -1.0f); }
    vec2 operator-() const { return *this * -1.0f; }
    vec2& operator+() { return *this; }
    const vec2& operator+() const { return *this; }

    float Dot(const vec2& v) const { return x * v.x + y * v.y; }
    float LengthSquared() const { return x * x + y * y; }
    float Length() const { return SquareRoot(LengthSquared()); }
    float DistanceSquared(const vec2& v) const { return (*this - v).LengthSquared(); }
    float Distance(const vec2& v) const { return (*this - v).Length(); }
    float AbsMin() const { return Min(Abs(x), Abs(y)); }
    float AbsMax() const { return Max(Abs(x), Abs(y)); }

    // Unit length; INFINITY when the length is not above 0.
    vec2& Unit(const vec2& v)
    {
        const float length = v.Length();
        if (length > 0.0f)
            return Mul(v, 1.0f / length);
        return *this = INFINITY;
    }
    vec2& Unitize() { return Unit(*this); }
    vec2 Unit() const { return vec2().Unit(*this); }

    // Turned 90 degrees counter-clockwise (-y, x) and clockwise (y, -x).
    vec2 CrossCCW() const { return vec2(-y, x); }
    vec2& CrossCCW(const vec2& v) { return Set(-v.y, v.x); }
    vec2 CrossCW() const { return vec2(y, -x); }
    vec2& CrossCW(const vec2& v) { return Set(v.y, -v.x); }

    // Projection onto a unit direction u, and onto any non-zero direction d.
    vec2 ProjectionToUnit(const vec2& u) const { return u * Dot(u); }
    vec2& ProjectToUnit(const vec2& u) { return *this = ProjectionToUnit(u); }
    vec2& ProjectionToUnit(const vec2& u, const vec2& v) { return *this = v.ProjectionToUnit(u); }
    vec2 ProjectionTo(const vec2& d) const { return d * (Dot(d) / d.LengthSquared()); }
    vec2& ProjectTo(const vec2& d) { return *this = ProjectionTo(d); }
    vec2& ProjectionTo(const vec2& d, const vec2& v) { return *this = v.ProjectionTo(d); }

    bool IsZero() const { return x == 0.0f && y == 0.0f; }
    bool HasZeroComponent() const { return x == 0.0f || y == 0.0f; }
    bool IsZero(float tolerance) const
    {
        return InRange(x, -tolerance, tolerance) && InRange(y, -tolerance, tolerance);
    }
    bool HasZeroComponent(float tolerance) const
    {
        return InRange(x, -tolerance, tolerance) || InRange(y, -tolerance, tolerance);
    }
    bool operator==(const vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const vec2& v) const { return !(*this == v); }
    bool Equal(const vec2& v,
               float tolerance = math_constants::VectorEqualTestDefaultToleranceRadius) const
    {
        return DistanceSquared(v) <= tolerance * tolerance;
    }
    // Raw dot products against cosine limits: angle tests for unit vectors only.
    bool Orthogonal(const vec2& v,
                    float maxCos = math_constants::VectorOrthogonalTestDefaultMaxCosAngle) const
    {
        return Abs(Dot(v)) <= maxCos;
    }
    bool Parallel(const vec2& v,
                  float minCos = math_constants::VectorParallelTestDefaultMinCosAngle) const
    {
        return Abs(Dot(v)) >= minCos;
    }

    vec2& NoiseFilter(const vec2& v,
                      float tolerance = math_constants::VectorNoiseFilterDefaultTolerance)
    {
        NoiseFilteredValues(&x, &v.x, 2, tolerance);
        return *this;
    }
    vec2 NoiseFiltered(float tolerance = math_constants::VectorNoiseFilterDefaultTolerance) const
    {
        return vec2().NoiseFilter(*this, tolerance);
    }

    vec2& RotationCCW(float angle, const vec2& v)
    {
        float s, c;
        SinCos(&s, &c, angle);
        return Set(c * v.x - s * v.y, s * v.x + c * v.y);
    }
    vec2 RotationCCW(float angle) const { return vec2().RotationCCW(angle, *this); }
    vec2& RotateCCW(float angle) { return RotationCCW(angle, vec2(*this)); }
    vec2& RotationCW(float angle, const vec2& v) { return RotationCCW(-angle, v); }
    vec2 RotationCW(float angle) const { return RotationCCW(-angle); }
    vec2& RotateCW(float angle) { return RotateCCW(-angle); }
};

inline constexpr vec2 vec2::ZERO{0.0f, 0.0f};
inline constexpr vec2 vec2::ONE{1.0f, 1.0f};
inline constexpr vec2 vec2::INFINITY{::INFINITY, ::INFINITY};
inline constexpr vec2 vec2::UNIT_X{1.0f, 0.0f};
inline constexpr vec2 vec2::UNIT_Y{0.0f, 1.0f};

// Classical Gram-Schmidt, without any test for zero or dependent vectors.
inline void OrthoNormalize(vec2& a, vec2& b)
{
    a.Unitize();
    b -= b.ProjectionTo(a);
    b.Unitize();
}

// Binary form: x, y as floats in the serialisation byte order.
// A short read fails the stream and leaves the value untouched.
std::ostream& operator<=(std::ostream& out, const vec2& value);
std::istream& operator>=(std::istream& in, vec2& value);

} // namespace quillomard
