// The 4x4 float matrix: 3-D transforms and projections. The renderers hand its
// sixteen floats on as they are stored.
//
// Row-major: element (i, j) is float i*4 + j, and row i is a vec4 lying inside
// the matrix. Conventions, inversion failures and exceptions as for mat2.
#pragma once

#include "mathtools/float4.h"
#include "mathtools/matrix33.h"

#include <iosfwd>

namespace quillomard
{

class mat4
{
public:
    static const mat4 ZERO;
    static const mat4 IDENTITY;

    mat4() = default;
    constexpr mat4(float e00, float e01, float e02, float e03, float e10, float e11, float e12,
                   float e13, float e20, float e21, float e22, float e23, float e30, float e31,
                   float e32, float e33)
        : m_row{{e00, e01, e02, e03},
                {e10, e11, e12, e13},
                {e20, e21, e22, e23},
                {e30, e31, e32, e33}}
    {
    }
    explicit constexpr mat4(const float* p) : m_row{vec4(p), vec4(p + 4), vec4(p + 8), vec4(p + 12)}
    {
    }
    constexpr mat4(const vec4& row0, const vec4& row1, const vec4& row2, const vec4& row3)
        : m_row{row0, row1, row2, row3}
    {
    }
    // The mat2 in the upper-left block, 1 at (2, 2) and (3, 3), 0 elsewhere.
    mat4(const mat2& m)
        : m_row{vec4(m.Row0().x, m.Row0().y, 0.0f, 0.0f), vec4(m.Row1().x, m.Row1().y, 0.0f, 0.0f),
                vec4(0.0f, 0.0f, 1.0f, 0.0f), vec4(0.0f, 0.0f, 0.0f, 1.0f)}
    {
    }
    // The mat3 in the upper-left block, 1 at (3, 3), 0 elsewhere.
    mat4(const mat3& m)
        : m_row{vec4(m.Row0().x, m.Row0().y, m.Row0().z, 0.0f),
                vec4(m.Row1().x, m.Row1().y, m.Row1().z, 0.0f),
                vec4(m.Row2().x, m.Row2().y, m.Row2().z, 0.0f), vec4(0.0f, 0.0f, 0.0f, 1.0f)}
    {
    }

    mat4& operator=(const mat2& m) { return *this = mat4(m); }
    mat4& operator=(const mat3& m) { return *this = mat4(m); }

    mat4& Set(float e00, float e01, float e02, float e03, float e10, float e11, float e12,
              float e13, float e20, float e21, float e22, float e23, float e30, float e31,
              float e32, float e33)
    {
        m_row[0].Set(e00, e01, e02, e03);
        m_row[1].Set(e10, e11, e12, e13);
        m_row[2].Set(e20, e21, e22, e23);
        m_row[3].Set(e30, e31, e32, e33);
        return *this;
    }
    mat4& Set(const float* p) { return Set(vec4(p), vec4(p + 4), vec4(p + 8), vec4(p + 12)); }
    mat4& Set(const vec4& row0, const vec4& row1, const vec4& row2, const vec4& row3)
    {
        m_row[0] = row0;
        m_row[1] = row1;
        m_row[2] = row2;
        m_row[3] = row3;
        return *this;
    }
    mat4& SetIdentity() { return *this = IDENTITY; }

    float* ToPtr() { return m_row[0].ToPtr(); }
    const float* ToPtr() const { return m_row[0].ToPtr(); }
    operator float*() { return ToPtr(); }
    operator const float*() const { return ToPtr(); }
    float* operator[](int i) { return m_row[i].ToPtr(); }
    const float* operator[](int i) const { return m_row[i].ToPtr(); }
    float* operator[](unsigned int i) { return m_row[i].ToPtr(); }
    const float* operator[](unsigned int i) const { return m_row[i].ToPtr(); }

    vec4& Row0() { return m_row[0]; }
    const vec4& Row0() const { return m_row[0]; }
    vec4& Row1() { return m_row[1]; }
    const vec4& Row1() const { return m_row[1]; }
    vec4& Row2() { return m_row[2]; }
    const vec4& Row2() const { return m_row[2]; }
    vec4& Row3() { return m_row[3]; }
    const vec4& Row3() const { return m_row[3]; }
    vec4& Row(int i) { return m_row[i]; }
    const vec4& Row(int i) const { return m_row[i]; }
    vec4& Row(unsigned int i) { return m_row[i]; }
    const vec4& Row(unsigned int i) const { return m_row[i]; }

    vec4 Column(int j) const { return vec4(m_row[0][j], m_row[1][j], m_row[2][j], m_row[3][j]); }
    vec4 Column(unsigned int j) const { return Column(static_cast<int>(j)); }
    vec4 Column0() const { return Column(0); }
    vec4 Column1() const { return Column(1); }
    vec4 Column2() const { return Column(2); }
    vec4 Column3() const { return Column(3); }
    void Column(int j, vec4& out) const { out = Column(j); }
    void Column(unsigned int j, vec4& out) const { out = Column(j); }
    void Column0(vec4& out) const { out = Column(0); }
    void Column1(vec4& out) const { out = Column(1); }
    void Column2(vec4& out) const { out = Column(2); }
    void Column3(vec4& out) const { out = Column(3); }

    mat4& operator+=(const mat4& m) { return Add(*this, m); }
    mat4& Add(const mat4& m) { return Add(*this, m); }
    mat4 operator+(const mat4& m) const { return mat4().Add(*this, m); }
    mat4& Add(const mat4& a, const mat4& b)
    {
        return Set(a.m_row[0] + b.m_row[0], a.m_row[1] + b.m_row[1], a.m_row[2] + b.m_row[2],
                   a.m_row[3] + b.m_row[3]);
    }

    mat4& operator-=(const mat4& m) { return Sub(*this, m); }
    mat4& Sub(const mat4& m) { return Sub(*this, m); }
    mat4 operator-(const mat4& m) const { return mat4().Sub(*this, m); }
    mat4& Sub(const mat4& a, const mat4& b)
    {
        return Set(a.m_row[0] - b.m_row[0], a.m_row[1] - b.m_row[1], a.m_row[2] - b.m_row[2],
                   a.m_row[3] - b.m_row[3]);
    }

    mat4& operator*=(float s) { return Mul(*this, s); }
    mat4& Mul(float s) { return Mul(*this, s); }
    mat4 operator*(float s) const { return mat4().Mul(*this, s); }
    mat4& Mul(const mat4& m, float s)
    {
        return Set(m.m_row[0] * s, m.m_row[1] * s, m.m_row[2] * s, m.m_row[3] * s);
    }

    // Division multiplies by the float reciprocal.
    mat4& operator/=(float s) { return Mul(*this, 1.0f / s); }
    mat4& Div(float s) { return Mul(*this, 1.0f / s); }
    mat4 operator/(float s) const { return mat4().Mul(*this, 1.0f / s); }
    mat4& Div(const mat4& m, float s) { return Mul(m, 1.0f / s); }

    mat4& Neg() { return Mul(*this, -1.0f); }
    mat4& Neg(const mat4& m) { return Mul(m, -1.0f); }
    mat4 operator-() const { return mat4().Mul(*this, -1.0f); }
    mat4& operator+() { return *this; }
    const mat4& operator+() const { return *this; }

    // *this = a b; element (i, j) sums a(i, k) b(k, j) over k in order. Each
    // result row is formed as a combination of the rows of b, which gives the
    // same sums on whole rows. a and b may be *this.
    mat4& Mul(const mat4& a, const mat4& b)
    {
        using detail::Float4;
        const Float4 b0 = detail::Load(b.m_row[0]), b1 = detail::Load(b.m_row[1]),
                     b2 = detail::Load(b.m_row[2]), b3 = detail::Load(b.m_row[3]);
        Float4 row[4];
        for (int i = 0; i < 4; ++i)
        {
            const Float4 ai = detail::Load(a.m_row[i]);
            row[i] = b0 * ai[0] + b1 * ai[1] + b2 * ai[2] + b3 * ai[3];
        }
        for (int i = 0; i < 4; ++i)
            detail::Store(m_row[i], row[i]);
        return *this;
    }
    mat4 operator*(const mat4& m) const { return mat4().Mul(*this, m); }
    mat4& PostMul(const mat4& m) { return Mul(*this, m); }
    mat4& operator*=(const mat4& m) { return PostMul(m); }
    mat4& PreMul(const mat4& m) { return Mul(m, *this); }

    mat4& Transposed(const mat4& m)
    {
        return Set(m.Column(0), m.Column(1), m.Column(2), m.Column(3));
    }
    mat4& Transpose()
    {
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                Swap(m_row[i][j], m_row[j][i]);
        return *this;
    }
    mat4 Transposed() const { return mat4().Transposed(*this); }

    float Trace() const { return m_row[0].x + m_row[1].y + m_row[2].z + m_row[3].w; }

    // Expansion along row 0 over the 3x3 minors of rows 1 to 3, the partial sum
    // rounded to float after each term.
    float Determinant() const
    {
        const vec4& r1 = m_row[1];
        const vec4& r2 = m_row[2];
        const vec4& r3 = m_row[3];
        const float minor0 =
            mat3(r1.y, r1.z, r1.w, r2.y, r2.z, r2.w, r3.y, r3.z, r3.w).Determinant();
        const float minor1 =
            mat3(r1.x, r1.z, r1.w, r2.x, r2.z, r2.w, r3.x, r3.z, r3.w).Determinant();
        const float minor2 =
            mat3(r1.x, r1.y, r1.w, r2.x, r2.y, r2.w, r3.x, r3.y, r3.w).Determinant();
        const float minor3 =
            mat3(r1.x, r1.y, r1.z, r2.x, r2.y, r2.z, r3.x, r3.y, r3.z).Determinant();
        float det = m_row[0].x * minor0;
        det = det - m_row[0].y * minor1;
        det = det + m_row[0].z * minor2;
        det = det - m_row[0].w * minor3;
        return det;
    }

    bool operator==(const mat4& m) const
    {
        return m_row[0] == m.m_row[0] && m_row[1] == m.m_row[1] && m_row[2] == m.m_row[2] &&
               m_row[3] == m.m_row[3];
    }
    bool operator!=(const mat4& m) const { return !(*this == m); }

    mat4& NoiseFilter(const mat4& m,
                      float tolerance = math_constants::MatrixNoiseFilterDefaultTolerance)
    {
        NoiseFilteredValues(ToPtr(), m.ToPtr(), 16, tolerance);
        return *this;
    }
    mat4 NoiseFiltered(float tolerance = math_constants::MatrixNoiseFilterDefaultTolerance) const
    {
        return mat4().NoiseFilter(*this, tolerance);
    }

    // Gauss-Jordan elimination with partial pivoting on a (whose state after
    // the call is unspecified). Fails when a pivot's magnitude is below
    // MatrixInverseDefaultDividerTolerance (a NaN pivot does not stop it); among
    // equal magnitudes the topmost row is the pivot.
    mat4& InverseNC(mat4& a, bool* singular = nullptr)
    {
        using detail::Float4;
        Float4 result[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        Float4 work[4] = {detail::Load(a.m_row[0]), detail::Load(a.m_row[1]),
                          detail::Load(a.m_row[2]), detail::Load(a.m_row[3])};
        const bool invertible =
            EliminateColumn<0>(result, work) && EliminateColumn<1>(result, work) &&
            EliminateColumn<2>(result, work) && EliminateColumn<3>(result, work);
        if (singular)
            *singular = !invertible;
        if (!invertible)
            return SetIdentity();
        for (int i = 0; i < 4; ++i)
            detail::Store(m_row[i], result[i]);
        return *this;
    }
    mat4& InverseNCE(mat4& a)
    {
        bool singular;
        InverseNC(a, &singular);
        if (singular)
            QM_THROW(MatrixNotInvertibleException, "Uninvertible matrix.");
        return *this;
    }
    mat4& Inverse(const mat4& m, bool* singular = nullptr)
    {
        mat4 work = m;
        return InverseNC(work, singular);
    }
    mat4& Invert(bool* singular = nullptr) { return Inverse(*this, singular); }
    mat4 Inverse(bool* singular = nullptr) const { return mat4().Inverse(*this, singular); }
    mat4& InverseE(const mat4& m)
    {
        mat4 work = m;
        return InverseNCE(work);
    }
    mat4& InvertE() { return InverseE(*this); }
    mat4 InverseE() const { return mat4().InverseE(*this); }

private:
    // One column of the elimination, with the column a constant so that every
    // row stays in a register. False when the pivot is too small.
    template <int K>
    static bool EliminateColumn(detail::Float4 (&result)[4], detail::Float4 (&work)[4])
    {
        // Only the magnitudes are compared, so fabs (no branch on the sign)
        // serves as well as Abs.
        int p = K;
        float pivot = work[K][K];
        for (int r = K + 1; r < 4; ++r)
        {
            if (std::fabs(pivot) < std::fabs(work[r][K]))
            {
                pivot = work[r][K];
                p = r;
            }
        }
        if (std::fabs(pivot) < math_constants::MatrixInverseDefaultDividerTolerance)
            return false;
        const float inv = 1.0f / pivot;
        // Whole work rows move: their columns left of K are never read again.
        for (int r = K + 1; r < 4; ++r)
        {
            if (p == r)
            {
                Swap(result[r], result[K]);
                Swap(work[r], work[K]);
            }
        }
        // The factors are column K after the swap, before this step changes it;
        // whole work rows are updated, the columns up to K being dead, and none
        // after the last column.
        const float factors[4] = {work[0][K], work[1][K], work[2][K], work[3][K]};
        if constexpr (K < 3)
        {
            work[K] *= inv;
            for (int i = 0; i < 4; ++i)
            {
                if (i != K)
                    work[i] -= work[K] * factors[i];
            }
        }
        result[K] *= inv;
        for (int i = 0; i < 4; ++i)
        {
            if (i != K)
                result[i] -= result[K] * factors[i];
        }
        return true;
    }

    vec4 m_row[4];
};

inline constexpr mat4 mat4::ZERO{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr mat4 mat4::IDENTITY{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                     0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

// Binary form: the elements in storage order, as floats in the serialisation
// byte order.
// A short read fails the stream and leaves the value untouched.
std::ostream& operator<=(std::ostream& out, const mat4& value);
std::istream& operator>=(std::istream& in, mat4& value);

} // namespace quillomard
