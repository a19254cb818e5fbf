// The rotation quaternion: x, y, z (vector part) and w (real part), nothing
// else.
//
// The rotation of v by a unit quaternion q is q (v, 0) q*, the product of q's
// MV rotation matrix with v as a column vector; the rotation by an angle a
// (degrees) about a unit axis n is (n sin(a/2), cos(a/2)). Products are
// Hamilton products: for column vectors p q applies q first, then p.
// Conventions as for the vectors: in-place, const copying and assigning forms,
// no argument checks, INFINITY for a length or norm that cannot divide.
#pragma once

#include "mathtools/transformgenerators.h"

#include <iosfwd>

namespace quillomard
{

struct quat
{
    float x, y, z, w;

    static const quat ZERO;
    static const quat IDENTITY;
    static const quat INFINITY;

    quat() = default;
    constexpr quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    explicit constexpr quat(const float* p) : x(p[0]), y(p[1]), z(p[2]), w(p[3]) {}
    quat(const vec3& axis, float angle) { FromRotationAxisAngle(axis, angle); }

    quat& Set(float x_, float y_, float z_, float w_)
    {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
        return *this;
    }
    quat& Set(const float* p) { return Set(p[0], p[1], p[2], p[3]); }
    quat& Set(const vec3& axis, float angle)
    {
        FromRotationAxisAngle(axis, angle);
        return *this;
    }

    float* ToPtr() { return &x; }
    const float* ToPtr() const { return &x; }
    operator float*() { return &x; }
    operator const float*() const { return &x; }

    quat& operator+=(const quat& q) { return Add(*this, q); }
    quat& Add(const quat& q) { return Add(*this, q); }
    quat operator+(const quat& q) const { return quat().Add(*this, q); }
    quat& Add(const quat& a, const quat& b)
    {
        return Set(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
    }

    quat& operator-=(const quat& q) { return Sub(*this, q); }
    quat& Sub(const quat& q) { return Sub(*this, q); }
    quat operator-(const quat& q) const { return quat().Sub(*this, q); }
    quat& Sub(const quat& a, const quat& b)
    {
        return Set(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
    }

    // Hamilton product; all four results are formed before *this is written.
    quat& Mul(const quat& a, const quat& b)
    {
        return Set(a.y * b.z - a.z * b.y + a.x * b.w + a.w * b.x,
                   a.z * b.x - a.x * b.z + a.y * b.w + a.w * b.y,
                   a.x * b.y - a.y * b.x + a.z * b.w + a.w * b.z,
                   a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
    }
    quat& operator*=(const quat& q) { return Mul(*this, q); }
    quat& Mul(const quat& q) { return Mul(*this, q); }
    quat operator*(const quat& q) const { return quat().Mul(*this, q); }
    // q1 followed by q2: q2 q1.
    quat& Combine(const quat& q1, const quat& q2) { return Mul(q2, q1); }
    // q first, then the old *this.
    quat& PreCombine(const quat& q) { return Mul(*this, q); }
    // The old *this first, then q.
    quat& PostCombine(const quat& q) { return Mul(q, *this); }

    quat& operator*=(float s) { return Mul(*this, s); }
    quat& Mul(float s) { return Mul(*this, s); }
    quat operator*(float s) const { return quat().Mul(*this, s); }
    quat& Mul(const quat& q, float s) { return Set(q.x * s, q.y * s, q.z * s, q.w * s); }

    // Division multiplies by the float reciprocal.
    quat& operator/=(float s) { return Mul(*this, 1.0f / s); }
    quat& Div(float s) { return Mul(*this, 1.0f / s); }
    quat operator/(float s) const { return quat().Mul(*this, 1.0f / s); }
    quat& Div(const quat& q, float s) { return Mul(q, 1.0f / s); }

    quat& Neg() { return Mul(*this, -1.0f); }
    quat& Neg(const quat& q) { return Mul(q, -1.0f); }
    quat operator-() const { return quat().Mul(*this, -1.0f); }
    quat& operator+() { return *this; }
    const quat& operator+() const { return *this; }

    float Norm() const { return x * x + y * y + z * z + w * w; }
    float Length() const { return SquareRoot(Norm()); }

    quat& Conjugate(const quat& q) { return Set(-q.x, -q.y, -q.z, q.w); }
    quat Conjugate() const { return quat().Conjugate(*this); }

    quat& Unit(const quat& q)
    {
        const float length = q.Length();
        if (length > 0.0f)
            return Mul(q, 1.0f / length);
        return *this = INFINITY;
    }
    quat& Unitize() { return Unit(*this); }
    quat Unit() const { return quat().Unit(*this); }

    quat& Inverse(const quat& q)
    {
        const float norm = q.Norm();
        if (!(norm > 0.0f))
            return *this = INFINITY;
        const float k = -1.0f / norm;
        return Set(q.x * k, q.y * k, q.z * k, q.w * -k);
    }
    quat& Invert() { return Inverse(*this); }
    quat Inverse() const { return quat().Inverse(*this); }

    // Exact for unit quaternions: the conjugate.
    quat& InverseU(const quat& q) { return Set(-q.x, -q.y, -q.z, q.w); }
    quat& InvertU() { return InverseU(*this); }
    quat InverseU() const { return quat().InverseU(*this); }

    bool operator==(const quat& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const quat& q) const { return !(*this == q); }

    quat& NoiseFilter(const quat& q,
                      float tolerance = math_constants::QuaternionNoiseFilterDefaultTolerance)
    {
        NoiseFilteredValues(&x, &q.x, 4, tolerance);
        return *this;
    }
    quat
    NoiseFiltered(float tolerance = math_constants::QuaternionNoiseFilterDefaultTolerance) const
    {
        return quat().NoiseFilter(*this, tolerance);
    }

    // The axis is used as given; only a unit axis gives a unit quaternion.
    void FromRotationAxisAngle(const vec3& axis, float angle)
    {
        float s, c;
        SinCos(&s, &c, angle * 0.5f);
        Set(s * axis.x, s * axis.y, s * axis.z, c);
    }
    // Angle in [0, 360]; axis (0, 0, 1) and angle 0 when the vector part is zero.
    void ToRotationAxisAngle(vec3& axis, float& angle) const
    {
        const float t = x * x + y * y + z * z;
        if (t > 0.0f)
        {
            const float r = 1.0f / SquareRoot(t);
            axis.Set(x * r, y * r, z * r);
            angle = 2.0f * ArcCos(w);
        }
        else
        {
            axis = vec3::UNIT_Z;
            angle = 0.0f;
        }
    }

    // The quaternion is taken to be of unit length.
    mat3& ToRotationMatrixMV(mat3& m) const { return StoreRotation(no_transpose_t(), m); }
    mat4& ToRotationMatrixMV(mat4& m) const { return StoreRotation(no_transpose_t(), m); }
    mat3& ToRotationMatrixVM(mat3& m) const { return StoreRotation(transpose_t(), m); }
    mat4& ToRotationMatrixVM(mat4& m) const { return StoreRotation(transpose_t(), m); }

    // Only the upper-left 3x3 block is read. The component taken from the
    // square root is positive, so a round trip may give -q: the same rotation.
    quat& FromRotationMatrixMV(const mat3& m) { return LoadRotation<no_transpose_t>(m); }
    quat& FromRotationMatrixMV(const mat4& m) { return LoadRotation<no_transpose_t>(m); }
    quat& FromRotationMatrixVM(const mat3& m) { return LoadRotation<transpose_t>(m); }
    quat& FromRotationMatrixVM(const mat4& m) { return LoadRotation<transpose_t>(m); }

    vec3& Rotate(vec3& out, const vec3& v) const
    {
        mat3 m;
        ToRotationMatrixMV(m);
        return out.Set(m.Row0().Dot(v), m.Row1().Dot(v), m.Row2().Dot(v));
    }
    vec3 Rotate(const vec3& v) const
    {
        vec3 out;
        return Rotate(out, v);
    }
    vec3 operator*(const vec3& v) const { return Rotate(v); }

    // The images of the unit axes; the inverse expects them orthonormal and
    // right-handed.
    void ToCoordSystemAxes(vec3& xAxis, vec3& yAxis, vec3& zAxis) const
    {
        mat3 m;
        FactorRotateMV(ToRotationMatrixMV(m), xAxis, yAxis, zAxis);
    }
    quat& FromCoordSystemAxes(const vec3& xAxis, const vec3& yAxis, const vec3& zAxis)
    {
        mat3 m;
        GenerateRotateMV(m, xAxis, yAxis, zAxis);
        return FromRotationMatrixMV(m);
    }

    // The shortest rotation taking the unit vector from onto the unit vector
    // to, about from x to. Near a half turn it is computed in a form that
    // keeps its accuracy; for opposite vectors, where from x to vanishes, it is
    // a half turn about an axis perpendicular to from.
    quat& ShortestArcRotation(const vec3& from, const vec3& to);

private:
    template <typename Tag, typename Matrix>
    Matrix& StoreRotation(Tag tag, Matrix& m) const
    {
        const float x2 = x + x, y2 = y + y, z2 = z + z;
        const float xx = x * x2, xy = x2 * y, xz = x2 * z, xw = x2 * w;
        const float yy = y * y2, yz = y2 * z, yw = y2 * w;
        const float zz = z * z2, zw = z2 * w;
        detail::SetRotationBlock(tag, m, 1.0f - yy - zz, xy - zw, xz + yw, xy + zw, 1.0f - xx - zz,
                                 yz - xw, xz - yw, yz + xw, 1.0f - xx - yy);
        return m;
    }

    template <typename Tag, typename Matrix>
    quat& LoadRotation(const Matrix& m)
    {
        const detail::ElementReader<Matrix, Tag> e(m);
        const float trace = e(0, 0) + e(1, 1) + e(2, 2);
        if (trace > 0.0f)
        {
            const float s = SquareRoot(trace + 1.0f) * 0.5f;
            const float k = 0.25f / s;
            return Set((e(2, 1) - e(1, 2)) * k, (e(0, 2) - e(2, 0)) * k, (e(1, 0) - e(0, 1)) * k,
                       s);
        }
        if (e(1, 1) <= e(0, 0) && e(2, 2) <= e(0, 0))
        {
            const float s = SquareRoot(e(0, 0) - e(1, 1) - e(2, 2) + 1.0f) * 0.5f;
            const float k = 0.25f / s;
            return Set(s, (e(1, 0) + e(0, 1)) * k, (e(2, 0) + e(0, 2)) * k,
                       (e(2, 1) - e(1, 2)) * k);
        }
        if (e(2, 2) <= e(1, 1))
        {
            const float s = SquareRoot(e(1, 1) - e(0, 0) - e(2, 2) + 1.0f) * 0.5f;
            const float k = 0.25f / s;
            return Set((e(0, 1) + e(1, 0)) * k, s, (e(2, 1) + e(1, 2)) * k,
                       (e(0, 2) - e(2, 0)) * k);
        }
        const float s = SquareRoot(e(2, 2) - e(0, 0) - e(1, 1) + 1.0f) * 0.5f;
        const float k = 0.25f / s;
        return Set((e(0, 2) + e(2, 0)) * k, (e(1, 2) + e(2, 1)) * k, s, (e(1, 0) - e(0, 1)) * k);
    }
};

inline constexpr quat quat::ZERO{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr quat quat::IDENTITY{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr quat quat::INFINITY{::INFINITY, ::INFINITY, ::INFINITY, ::INFINITY};

// Binary form: x, y, z, w as floats in the serialisation byte order.
// A short read fails the stream and leaves the value untouched.
std::ostream& operator<=(std::ostream& out, const quat& value);
std::istream& operator>=(std::istream& in, quat& value);

} // namespace quillomard
