// The 2x2 float matrix, and the error of the throwing matrix inversions.
//
// Row-major: element (i, j) is float i*2 + j, and row i is a vec2 lying inside
// the matrix. The class fixes storage and meaning, not a vector convention;
// the transform generators make matrices for column vectors (MV) and their
// transposes for row vectors (VM). Operations come as in-place, const copying
// and assigning forms, as for the vectors. Indices are not checked.
//
// Inversions report failure through an optional bool and leave IDENTITY in the
// target; the forms ending in E throw MatrixNotInvertibleException instead,
// with the target already set to IDENTITY.
#pragma once

#include "basetools/exception.h"
#include "mathtools/vector4.h"

#include <iosfwd>

namespace quillomard
{

class mat3;
class mat4;

class mat2
{
public:
    static const mat2 ZERO;
    static const mat2 IDENTITY;

    mat2() = default;
    constexpr mat2(float e00, float e01, float e10, float e11) : m_row{{e00, e01}, {e10, e11}} {}
    explicit constexpr mat2(const float* p) : m_row{{p[0], p[1]}, {p[2], p[3]}} {}
    constexpr mat2(const vec2& row0, const vec2& row1) : m_row{row0, row1} {}
    // The upper-left 2x2 block of a mat3 or mat4.
    template <typename M>
    requires(std::same_as<M, mat3> || std::same_as<M, mat4>) mat2(const M& m)
        : m_row{vec2(m.Row0()), vec2(m.Row1())}
    {
    }

    template <typename M>
    requires(std::same_as<M, mat3> || std::same_as<M, mat4>) mat2& operator=(const M& m)
    {
        return Set(vec2(m.Row0()), vec2(m.Row1()));
    }

    mat2& Set(float e00, float e01, float e10, float e11)
    {
        m_row[0].Set(e00, e01);
        m_row[1].Set(e10, e11);
        return *this;
    }
    mat2& Set(const float* p) { return Set(p[0], p[1], p[2], p[3]); }
    mat2& Set(const vec2& row0, const vec2& row1)
    {
        m_row[0] = row0;
        m_row[1] = row1;
        return *this;
    }
    mat2& SetIdentity() { return *this = IDENTITY; }

    float* ToPtr() { return m_row[0].ToPtr(); }
    const float* ToPtr() const { return m_row[0].ToPtr(); }
    operator float*() { return ToPtr(); }
    operator const float*() const { return ToPtr(); }
    float* operator[](int i) { return m_row[i].ToPtr(); }
    const float* operator[](int i) const { return m_row[i].ToPtr(); }
    float* operator[](unsigned int i) { return m_row[i].ToPtr(); }
    const float* operator[](unsigned int i) const { return m_row[i].ToPtr(); }

    vec2& Row0() { return m_row[0]; }
    const vec2& Row0() const { return m_row[0]; }
    vec2& Row1() { return m_row[1]; }
    const vec2& Row1() const { return m_row[1]; }
    vec2& Row(int i) { return m_row[i]; }
    const vec2& Row(int i) const { return m_row[i]; }
    vec2& Row(unsigned int i) { return m_row[i]; }
    const vec2& Row(unsigned int i) const { return m_row[i]; }

    vec2 Column(int j) const { return vec2(m_row[0][j], m_row[1][j]); }
    vec2 Column(unsigned int j) const { return Column(static_cast<int>(j)); }
    vec2 Column0() const { return Column(0); }
    vec2 Column1() const { return Column(1); }
    void Column(int j, vec2& out) const { out = Column(j); }
    void Column(unsigned int j, vec2& out) const { out = Column(j); }
    void Column0(vec2& out) const { out = Column(0); }
    void Column1(vec2& out) const { out = Column(1); }

    mat2& operator+=(const mat2& m) { return Add(*this, m); }
    mat2& Add(const mat2& m) { return Add(*this, m); }
    mat2 operator+(const mat2& m) const { return mat2().Add(*this, m); }
    mat2& Add(const mat2& a, const mat2& b)
    {
        return Set(a.m_row[0] + b.m_row[0], a.m_row[1] + b.m_row[1]);
    }

    mat2& operator-=(const mat2& m) { return Sub(*this, m); }
    mat2& Sub(const mat2& m) { return Sub(*this, m); }
    mat2 operator-(const mat2& m) const { return mat2().Sub(*this, m); }
    mat2& Sub(const mat2& a, const mat2& b)
    {
        return Set(a.m_row[0] - b.m_row[0], a.m_row[1] - b.m_row[1]);
    }

    mat2& operator*=(float s) { return Mul(*this, s); }
    mat2& Mul(float s) { return Mul(*this, s); }
    mat2 operator*(float s) const { return mat2().Mul(*this, s); }
    mat2& Mul(const mat2& m, float s) { return Set(m.m_row[0] * s, m.m_row[1] * s); }

    // Division multiplies by the float reciprocal.
    mat2& operator/=(float s) { return Mul(*this, 1.0f / s); }
    mat2& Div(float s) { return Mul(*this, 1.0f / s); }
    mat2 operator/(float s) const { return mat2().Mul(*this, 1.0f / s); }
    mat2& Div(const mat2& m, float s) { return Mul(m, 1.0f / s); }

    mat2& Neg() { return Mul(*this, -1.0f); }
    mat2& Neg(const mat2& m) { return Mul(m, -1.0f); }
    mat2 operator-() const { return mat2().Mul(*this, -1.0f); }
    mat2& operator+() { return *this; }
    const mat2& operator+() const { return *this; }

    // *this = a b; element (i, j) sums a(i, k) b(k, j) over k in order.
    mat2& Mul(const mat2& a, const mat2& b)
    {
        const vec2 row0 = b.m_row[0] * a.m_row[0].x + b.m_row[1] * a.m_row[0].y;
        const vec2 row1 = b.m_row[0] * a.m_row[1].x + b.m_row[1] * a.m_row[1].y;
        return Set(row0, row1);
    }
    mat2 operator*(const mat2& m) const { return mat2().Mul(*this, m); }
    mat2& PostMul(const mat2& m) { return Mul(*this, m); }
    mat2& operator*=(const mat2& m) { return PostMul(m); }
    mat2& PreMul(const mat2& m) { return Mul(m, *this); }

    mat2& Transposed(const mat2& m)
    {
        return Set(m.m_row[0].x, m.m_row[1].x, m.m_row[0].y, m.m_row[1].y);
    }
    mat2& Transpose()
    {
        Swap(m_row[0].y, m_row[1].x);
        return *this;
    }
    mat2 Transposed() const { return mat2().Transposed(*this); }

    float Determinant() const { return m_row[0].x * m_row[1].y - m_row[0].y * m_row[1].x; }

    bool operator==(const mat2& m) const
    {
        return m_row[0] == m.m_row[0] && m_row[1] == m.m_row[1];
    }
    bool operator!=(const mat2& m) const { return !(*this == m); }

    mat2& NoiseFilter(const mat2& m,
                      float tolerance = math_constants::MatrixNoiseFilterDefaultTolerance)
    {
        NoiseFilteredValues(ToPtr(), m.ToPtr(), 4, tolerance);
        return *this;
    }
    mat2 NoiseFiltered(float tolerance = math_constants::MatrixNoiseFilterDefaultTolerance) const
    {
        return mat2().NoiseFilter(*this, tolerance);
    }

    // Invertible when |determinant| >= MatrixInverseDefaultDeterminantTolerance;
    // m may be *this.
    mat2& Inverse(const mat2& m, bool* singular = nullptr)
    {
        const float det = m.Determinant();
        const bool invertible =
            Abs(det) >= math_constants::MatrixInverseDefaultDeterminantTolerance;
        if (singular)
            *singular = !invertible;
        if (!invertible)
            return SetIdentity();
        const float r = 1.0f / det;
        return Set(r * m.m_row[1].y, -m.m_row[0].y * r, -m.m_row[1].x * r, r * m.m_row[0].x);
    }
    mat2& Invert(bool* singular = nullptr) { return Inverse(*this, singular); }
    mat2 Inverse(bool* singular = nullptr) const { return mat2().Inverse(*this, singular); }
    mat2& InverseE(const mat2& m)
    {
        bool singular;
        Inverse(m, &singular);
        if (singular)
            QM_THROW(MatrixNotInvertibleException, "Uninvertible matrix.");
        return *this;
    }
    mat2& InvertE() { return InverseE(*this); }
    mat2 InverseE() const { return mat2().InverseE(*this); }

private:
    vec2 m_row[2];
};

inline constexpr mat2 mat2::ZERO{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr mat2 mat2::IDENTITY{1.0f, 0.0f, 0.0f, 1.0f};

// Binary form: the elements in storage order, as floats in the serialisation
// byte order.
// A short read fails the stream and leaves the value untouched.
std::ostream& operator<=(std::ostream& out, const mat2& value);
std::istream& operator>=(std::istream& in, mat2& value);

} // namespace quillomard
