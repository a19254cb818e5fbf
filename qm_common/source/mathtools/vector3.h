// The 3-component float vector: points, directions, rotation axes.
//
// Plain value: x, y and z, contiguous, nothing else. Conventions as for vec2:
// in-place, const copying and assigning forms; angles in degrees; right-handed
// rotations; no argument checks.
#pragma once

#include "mathtools/vector2.h"

#include <iosfwd>

namespace quillomard
{

struct vec3
{
    // The declaration order is relied on: ToPtr, the pointer conversions and NoiseFilter treat &x
    // as the start of three floats, so reordering the members or putting one between them would
    // change what indexing and the binary form mean.
    float x, y, z;

    // The constants are only declared here because vec3 is still incomplete inside its own body;
    // the constexpr definitions follow the class.
    static const vec3 ZERO;
    static const vec3 ONE;
    static const vec3 INFINITY;
    static const vec3 UNIT_X;
    static const vec3 UNIT_Y;
    static const vec3 UNIT_Z;

    // A plain "vec3 v;" leaves the components indeterminate, while the expression vec3(), used by
    // the copying forms below, zeroes them first.
    vec3() = default;
    constexpr vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    explicit constexpr vec3(const float* p) : x(p[0]), y(p[1]), z(p[2]) {}
    constexpr vec3(const vec2& v) : x(v.x), y(v.y), z(0.0f) {}
    // (x, y, z) of a vec4; w is dropped without any division.
    template <typename V>
    requires std::same_as<V, vec4>
    constexpr vec3(const V& v) : x(v.x), y(v.y), z(v.z) {}

    // z is reset, not kept: assigning the vec2 (4, 5) to (1, 2, 3) gives (4, 5, 0).
    vec3& operator=(const vec2& v) { return Set(v.x, v.y, 0.0f); }
    // A constrained template because vec4 is only declared at this point; the body needs the
    // complete type when it is instantiated.
    template <typename V>
    requires std::same_as<V, vec4> vec3& operator=(const V& v) { return Set(v.x, v.y, v.z); }

    // The parameters are values, so a caller's expressions are all computed before x is
    // overwritten. This lets the operators below take *this as an operand, as in v -= v.
    vec3& Set(float x_, float y_, float z_)
    {
        x = x_;
        y = y_;
        z = z_;
        return *this;
    }
    vec3& Set(const float* p) { return Set(p[0], p[1], p[2]); }

    float* ToPtr() { return &x; }
    const float* ToPtr() const { return &x; }
    // Supplies v[0] to v[2], as there is no operator[]; the index is not checked.
    operator float*() { return &x; }
    operator const float*() const { return &x; }

    vec3& operator+=(const vec3& v) { return Set(x + v.x, y + v.y, z + v.z); }
    vec3& Add(const vec3& v) { return *this += v; }
    vec3 operator+(const vec3& v) const { return vec3(x + v.x, y + v.y, z + v.z); }
    vec3& Add(const vec3& a, const vec3& b) { return Set(a.x + b.x, a.y + b.y, a.z + b.z); }

    vec3& operator-=(const vec3& v) { return Set(x - v.x, y - v.y, z - v.z); }
    vec3& Sub(const vec3& v) { return *this -= v; }
    vec3 operator-(const vec3& v) const { return vec3(x - v.x, y - v.y, z - v.z); }
    vec3& Sub(const vec3& a, const vec3& b) { return Set(a.x - b.x, a.y - b.y, a.z - b.z); }

    vec3& operator*=(const vec3& v) { return Set(x * v.x, y * v.y, z * v.z); }
    vec3& Mul(const vec3& v) { return *this *= v; }
    vec3 operator*(const vec3& v) const { return vec3(x * v.x, y * v.y, z * v.z); }
    vec3& Mul(const vec3& a, const vec3& b) { return Set(a.x * b.x, a.y * b.y, a.z * b.z); }

    vec3& operator/=(const vec3& v) { return Set(x / v.x, y / v.y, z / v.z); }
    vec3& Div(const vec3& v) { return *this /= v; }
    vec3 operator/(const vec3& v) const { return vec3(x / v.x, y / v.y, z / v.z); }
    vec3& Div(const vec3& a, const vec3& b) { return Set(a.x / b.x, a.y / b.y, a.z / b.z); }

    // s is a copy, so v *= v.x scales all three components by the old x.
    vec3& operator*=(float s) { return Set(x * s, y * s, z * s); }
    vec3& Mul(float s) { return *this *= s; }
    vec3 operator*(float s) const { return vec3(x * s, y * s, z * s); }
    vec3& Mul(const vec3& v, float s) { return Set(v.x * s, v.y * s, v.z * s); }

    // Division multiplies by the float reciprocal.
    vec3& operator/=(float s) { return *this *= 1.0f / s; }
    vec3& Div(float s) { return *this /= s; }
    vec3 operator/(float s) const { return *this * (1.0f / s); }
    // With s = 0 the reciprocal is infinite and a zero component becomes NaN: (1, 0, 0) gives
    // (INFINITY, NaN, NaN).
    vec3& Div(const vec3& v, float s) { return Mul(v, 1.0f / s); }

    vec3& Neg() { return *this *= -1.0f; }
    vec3& Neg(const vec3& v) { return Mul(v, -1.0f); }
    vec3 operator-() const { return *this * -1.0f; }
    vec3& operator+() { return *this; }
    const vec3& operator+() const { return *this; }

    float Dot(const vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return SquareRoot(LengthSquared()); }
    float DistanceSquared(const vec3& v) const { return (*this - v).LengthSquared(); }
    float Distance(const vec3& v) const { return (*this - v).Length(); }
    // Compares magnitudes and drops the sign: for (-5, 2, 3) AbsMin is 2 and AbsMax is 5.
    float AbsMin() const { return Min(Abs(x), Abs(y), Abs(z)); }
    float AbsMax() const { return Max(Abs(x), Abs(y), Abs(z)); }

    // Unit length; INFINITY when the length is not above 0.
    vec3& Unit(const vec3& v)
    {
        const float length = v.Length();
        // A NaN length fails this test as well and takes the INFINITY path. For (3, 0, 4) the
        // length is 5 and the result about (0.6, 0, 0.8).
        if (length > 0.0f)
            return Mul(v, 1.0f / length);
        return *this = INFINITY;
    }
    vec3& Unitize() { return Unit(*this); }
    vec3 Unit() const { return vec3().Unit(*this); }

    // Right-handed: UNIT_X.Cross(UNIT_Y) is UNIT_Z, and swapping the operands flips the sign.
    vec3 Cross(const vec3& v) const
    {
        return vec3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    // a or b may be *this, since the whole product exists before it is assigned.
    vec3& Cross(const vec3& a, const vec3& b) { return *this = a.Cross(b); }

    // Projection onto a unit direction u, and onto any non-zero direction d.
    vec3 ProjectionToUnit(const vec3& u) const { return u * Dot(u); }
    vec3& ProjectToUnit(const vec3& u) { return *this = ProjectionToUnit(u); }
    // The direction comes first and the projected vector second; swapping them gives a different
    // result.
    vec3& ProjectionToUnit(const vec3& u, const vec3& v) { return *this = v.ProjectionToUnit(u); }
    // Dividing by the squared length cancels the length of d: (3, 4, 0) onto (2, 0, 0) is d * (6 /
    // 4) = (3, 0, 0). A zero d gives 0 / 0, hence NaN.
    vec3 ProjectionTo(const vec3& d) const { return d * (Dot(d) / d.LengthSquared()); }
    vec3& ProjectTo(const vec3& d) { return *this = ProjectionTo(d); }
    vec3& ProjectionTo(const vec3& d, const vec3& v) { return *this = v.ProjectionTo(d); }

    bool IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    bool HasZeroComponent() const { return x == 0.0f || y == 0.0f || z == 0.0f; }
    bool IsZero(float tolerance) const
    {
        return InRange(x, -tolerance, tolerance) && InRange(y, -tolerance, tolerance) &&
               InRange(z, -tolerance, tolerance);
    }
    bool HasZeroComponent(float tolerance) const
    {
        return InRange(x, -tolerance, tolerance) || InRange(y, -tolerance, tolerance) ||
               InRange(z, -tolerance, tolerance);
    }
    // Exact comparison, so a NaN component makes a vector unequal to itself. Without this
    // operator, == would fall back on the pointer conversions and compare addresses.
    bool operator==(const vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const vec3& v) const { return !(*this == v); }
    bool Equal(const vec3& v,
               float tolerance = math_constants::VectorEqualTestDefaultToleranceRadius) const
    {
        // Comparing squares saves the root and includes the boundary: a difference of (3, 0, 4)
        // passes with tolerance 5, as 25 <= 25. The accepted region is a sphere, unlike the
        // per-component test of IsZero.
        return DistanceSquared(v) <= tolerance * tolerance;
    }
    // Raw dot products against cosine limits: angle tests for unit vectors only.
    bool Orthogonal(const vec3& v,
                    float maxCos = math_constants::VectorOrthogonalTestDefaultMaxCosAngle) const
    {
        return Abs(Dot(v)) <= maxCos;
    }
    // The absolute value makes opposite directions count as parallel too.
    bool Parallel(const vec3& v,
                  float minCos = math_constants::VectorParallelTestDefaultMinCosAngle) const
    {
        return Abs(Dot(v)) >= minCos;
    }

    vec3& NoiseFilter(const vec3& v,
                      float tolerance = math_constants::VectorNoiseFilterDefaultTolerance)
    {
        NoiseFilteredValues(&x, &v.x, 3, tolerance);
        return *this;
    }
    vec3 NoiseFiltered(float tolerance = math_constants::VectorNoiseFilterDefaultTolerance) const
    {
        return vec3().NoiseFilter(*this, tolerance);
    }

    // Right-handed rotation of v about a unit axis (Rodrigues' formula).
    vec3& RotationAroundUnit(const vec3& axis, float angle, const vec3& v)
    {
        float s, c;
        SinCos(&s, &c, angle);
        // Built in a local because v may be *this, as in RotateAroundUnit; writing the components
        // early would spoil the later terms.
        vec3 result = v * c;
        // Scaling by c also shrank the part of v along the axis; this term restores it to full
        // size, so a vector on the axis stays put.
        result += axis * (axis.Dot(v) * (1.0f - c));
        // Turns the part across the axis. For UNIT_X about UNIT_Z by 90 degrees, c = 0 and s = 1:
        // the first two terms vanish and this one gives UNIT_Y.
        result += axis.Cross(v) * s;
        return *this = result;
    }
    vec3 RotationAroundUnit(const vec3& axis, float angle) const
    {
        return vec3().RotationAroundUnit(axis, angle, *this);
    }
    vec3& RotateAroundUnit(const vec3& axis, float angle)
    {
        return RotationAroundUnit(axis, angle, *this);
    }
    // The same about an axis of any length, made unit first.
    vec3& RotationAround(const vec3& axis, float angle, const vec3& v)
    {
        // A zero axis becomes INFINITY in Unit, so the result is then not finite.
        return RotationAroundUnit(axis.Unit(), angle, v);
    }
    vec3 RotationAround(const vec3& axis, float angle) const
    {
        return vec3().RotationAround(axis, angle, *this);
    }
    vec3& RotateAround(const vec3& axis, float angle) { return RotationAround(axis, angle, *this); }
};

inline constexpr vec3 vec3::ZERO{0.0f, 0.0f, 0.0f};
inline constexpr vec3 vec3::ONE{1.0f, 1.0f, 1.0f};
// The :: is needed: inside this initialiser the plain name would find vec3::INFINITY, the constant
// being defined.
inline constexpr vec3 vec3::INFINITY{::INFINITY, ::INFINITY, ::INFINITY};
inline constexpr vec3 vec3::UNIT_X{1.0f, 0.0f, 0.0f};
inline constexpr vec3 vec3::UNIT_Y{0.0f, 1.0f, 0.0f};
inline constexpr vec3 vec3::UNIT_Z{0.0f, 0.0f, 1.0f};

// Classical Gram-Schmidt, without any test for zero or dependent vectors; c
// loses both projections taken from its value before this step.
inline void OrthoNormalize(vec3& a, vec3& b, vec3& c)
{
    // Argument order sets priority: a keeps its direction, b gives up its part along a, and c
    // gives up its parts along both.
    a.Unitize();
    b -= b.ProjectionTo(a);
    b.Unitize();
    // Both projections need a and b finished. From (2, 0, 0), (1, 1, 0), (1, 1, 1), a and b have
    // become UNIT_X and UNIT_Y; c loses (1, 0, 0) + (0, 1, 0) and is left as UNIT_Z.
    c -= c.ProjectionTo(a) + c.ProjectionTo(b);
    // If c depended on a and b, an exact zero remainder becomes INFINITY, while a rounding
    // remainder is blown up to an arbitrary unit direction.
    c.Unitize();
}

// Binary form: x, y, z as floats in the serialisation byte order.
// A short read fails the stream and leaves the value untouched.
std::ostream& operator<=(std::ostream& out, const vec3& value);
// Relational operators group left to right and bind looser than arithmetic, so reads can be
// chained, and out <= a + b writes the sum.
std::istream& operator>=(std::istream& in, vec3& value);

} // namespace quillomard
