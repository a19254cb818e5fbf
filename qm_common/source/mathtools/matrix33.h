// The 3x3 float matrix: rotations, and 2-D homogeneous transforms.
//
// Row-major: element (i, j) is float i*3 + j, and row i is a vec3 lying inside
// the matrix. Conventions, inversion failures and exceptions as for mat2.
#pragma once

#include "mathtools/matrix22.h"

#include <iosfwd>

namespace quillomard
{

// The copying operators run the matching assigning form on a temporary mat3 and return it. Those
// forms overwrite all nine elements, so the temporary's initial contents don't matter.
class mat3
{
public:
    // Only declared here, because mat3 is still incomplete inside its own body; the constexpr
    // definitions follow the class.
    static const mat3 ZERO;
    static const mat3 IDENTITY;

    mat3() = default;
    constexpr mat3(float e00, float e01, float e02, float e10, float e11, float e12, float e20,
                   float e21, float e22)
        : m_row{{e00, e01, e02}, {e10, e11, e12}, {e20, e21, e22}}
    {
    }
    // p must point to at least nine readable floats, row after row.
    explicit constexpr mat3(const float* p) : m_row{vec3(p), vec3(p + 3), vec3(p + 6)} {}
    constexpr mat3(const vec3& row0, const vec3& row1, const vec3& row2) : m_row{row0, row1, row2}
    {
    }
    // [[a b 0] [c d 0] [0 0 1]] of a mat2 [[a b] [c d]].
    mat3(const mat2& m) : m_row{vec3(m.Row0()), vec3(m.Row1()), vec3(0.0f, 0.0f, 1.0f)} {}
    // The upper-left 3x3 block of a mat4.
    template <typename M>
    requires std::same_as<M, mat4> mat3(const M& m)
        : m_row{vec3(m.Row0()), vec3(m.Row1()), vec3(m.Row2())}
    {
    }

    // Replaces all nine elements, so whatever stood in the third row and column is lost.
    mat3& operator=(const mat2& m) { return *this = mat3(m); }
    // A template so that the body is compiled only where it is used; mat4 is merely declared at
    // this point and must be complete by then.
    template <typename M>
    requires std::same_as<M, mat4> mat3& operator=(const M& m) { return *this = mat3(m); }

    mat3& Set(float e00, float e01, float e02, float e10, float e11, float e12, float e20,
              float e21, float e22)
    {
        m_row[0].Set(e00, e01, e02);
        m_row[1].Set(e10, e11, e12);
        m_row[2].Set(e20, e21, e22);
        return *this;
    }
    // The rows are copied into temporaries before anything is stored, so p may point into this
    // matrix.
    mat3& Set(const float* p) { return Set(vec3(p), vec3(p + 3), vec3(p + 6)); }
    // The rows are stored one by one from references, so arguments must not be rows of this matrix
    // in another order: Set(Row1(), Row0(), Row2()) would leave the old row 1 in both of the first
    // two rows.
    mat3& Set(const vec3& row0, const vec3& row1, const vec3& row2)
    {
        m_row[0] = row0;
        m_row[1] = row1;
        m_row[2] = row2;
        return *this;
    }
    mat3& SetIdentity() { return *this = IDENTITY; }

    // Callers step through nine floats from here, which relies on the rows lying back to back
    // without padding.
    float* ToPtr() { return m_row[0].ToPtr(); }
    const float* ToPtr() const { return m_row[0].ToPtr(); }
    operator float*() { return ToPtr(); }
    operator const float*() const { return ToPtr(); }
    // m[i][j] is element (i, j); m[1][2], for example, is float 1*3 + 2 = 5.
    float* operator[](int i) { return m_row[i].ToPtr(); }
    const float* operator[](int i) const { return m_row[i].ToPtr(); }
    float* operator[](unsigned int i) { return m_row[i].ToPtr(); }
    const float* operator[](unsigned int i) const { return m_row[i].ToPtr(); }

    vec3& Row0() { return m_row[0]; }
    const vec3& Row0() const { return m_row[0]; }
    vec3& Row1() { return m_row[1]; }
    const vec3& Row1() const { return m_row[1]; }
    vec3& Row2() { return m_row[2]; }
    const vec3& Row2() const { return m_row[2]; }
    vec3& Row(int i) { return m_row[i]; }
    const vec3& Row(int i) const { return m_row[i]; }
    vec3& Row(unsigned int i) { return m_row[i]; }
    const vec3& Row(unsigned int i) const { return m_row[i]; }

    // A column isn't contiguous in storage, so this returns a copy; unlike Row, writing to the
    // result leaves the matrix unchanged.
    vec3 Column(int j) const { return vec3(m_row[0][j], m_row[1][j], m_row[2][j]); }
    vec3 Column(unsigned int j) const { return Column(static_cast<int>(j)); }
    vec3 Column0() const { return Column(0); }
    vec3 Column1() const { return Column(1); }
    vec3 Column2() const { return Column(2); }
    void Column(int j, vec3& out) const { out = Column(j); }
    void Column(unsigned int j, vec3& out) const { out = Column(j); }
    void Column0(vec3& out) const { out = Column(0); }
    void Column1(vec3& out) const { out = Column(1); }
    void Column2(vec3& out) const { out = Column(2); }

    mat3& operator+=(const mat3& m) { return Add(*this, m); }
    mat3& Add(const mat3& m) { return Add(*this, m); }
    mat3 operator+(const mat3& m) const { return mat3().Add(*this, m); }
    // The three sums are complete before Set stores the first, so a or b may be *this, as
    // operator+= needs.
    mat3& Add(const mat3& a, const mat3& b)
    {
        return Set(a.m_row[0] + b.m_row[0], a.m_row[1] + b.m_row[1], a.m_row[2] + b.m_row[2]);
    }

    mat3& operator-=(const mat3& m) { return Sub(*this, m); }
    mat3& Sub(const mat3& m) { return Sub(*this, m); }
    mat3 operator-(const mat3& m) const { return mat3().Sub(*this, m); }
    mat3& Sub(const mat3& a, const mat3& b)
    {
        return Set(a.m_row[0] - b.m_row[0], a.m_row[1] - b.m_row[1], a.m_row[2] - b.m_row[2]);
    }

    mat3& operator*=(float s) { return Mul(*this, s); }
    mat3& Mul(float s) { return Mul(*this, s); }
    mat3 operator*(float s) const { return mat3().Mul(*this, s); }
    mat3& Mul(const mat3& m, float s)
    {
        return Set(m.m_row[0] * s, m.m_row[1] * s, m.m_row[2] * s);
    }

    // Division multiplies by the float reciprocal.
    mat3& operator/=(float s) { return Mul(*this, 1.0f / s); }
    // s is not checked: with 0 the reciprocal is infinite, and the elements become infinite or
    // NaN.
    mat3& Div(float s) { return Mul(*this, 1.0f / s); }
    mat3 operator/(float s) const { return mat3().Mul(*this, 1.0f / s); }
    mat3& Div(const mat3& m, float s) { return Mul(m, 1.0f / s); }

    mat3& Neg() { return Mul(*this, -1.0f); }
    mat3& Neg(const mat3& m) { return Mul(m, -1.0f); }
    mat3 operator-() const { return mat3().Mul(*this, -1.0f); }
    mat3& operator+() { return *this; }
    const mat3& operator+() const { return *this; }

    // *this = a b; element (i, j) sums a(i, k) b(k, j) over k in order.
    mat3& Mul(const mat3& a, const mat3& b)
    {
        // Results are gathered here first because PostMul and PreMul pass *this as an operand,
        // whose rows are still needed until the last product.
        vec3 row[3];
        for (int i = 0; i < 3; ++i)
        {
            const vec3& ai = a.m_row[i];
            // With ai = (1, 2, 0) and b starting with rows (3, 4, 5) and (6, 7, 8), the result row
            // is (15, 18, 21).
            row[i] = b.m_row[0] * ai.x + b.m_row[1] * ai.y + b.m_row[2] * ai.z;
        }
        return Set(row[0], row[1], row[2]);
    }
    mat3 operator*(const mat3& m) const { return mat3().Mul(*this, m); }
    // The product is *this m, so for column vectors m acts first; PreMul puts m on the left, and
    // it then acts last.
    mat3& PostMul(const mat3& m) { return Mul(*this, m); }
    mat3& operator*=(const mat3& m) { return PostMul(m); }
    mat3& PreMul(const mat3& m) { return Mul(m, *this); }

    // Column returns copies, so m may be *this.
    mat3& Transposed(const mat3& m) { return Set(m.Column(0), m.Column(1), m.Column(2)); }
    mat3& Transpose()
    {
        Swap(m_row[0].y, m_row[1].x);
        Swap(m_row[0].z, m_row[2].x);
        Swap(m_row[1].z, m_row[2].y);
        return *this;
    }
    mat3 Transposed() const { return mat3().Transposed(*this); }

    float Trace() const { return m_row[0].x + m_row[1].y + m_row[2].z; }

    // Expansion along row 0.
    float Determinant() const
    {
        // The middle factor has its products exchanged, which absorbs the minus sign of the
        // expansion. Rows (1, 2, 3), (0, 1, 4), (5, 6, 0) give -24 + 40 - 15 = 1.
        const vec3& r0 = m_row[0];
        const vec3& r1 = m_row[1];
        const vec3& r2 = m_row[2];
        return r0.x * (r1.y * r2.z - r1.z * r2.y) + r0.y * (r1.z * r2.x - r1.x * r2.z) +
               r0.z * (r1.x * r2.y - r1.y * r2.x);
    }

    bool operator==(const mat3& m) const
    {
        return m_row[0] == m.m_row[0] && m_row[1] == m.m_row[1] && m_row[2] == m.m_row[2];
    }
    bool operator!=(const mat3& m) const { return !(*this == m); }

    mat3& NoiseFilter(const mat3& m,
                      float tolerance = math_constants::MatrixNoiseFilterDefaultTolerance)
    {
        NoiseFilteredValues(ToPtr(), m.ToPtr(), 9, tolerance);
        return *this;
    }
    mat3 NoiseFiltered(float tolerance = math_constants::MatrixNoiseFilterDefaultTolerance) const
    {
        return mat3().NoiseFilter(*this, tolerance);
    }

    // By the adjugate; invertible when |determinant| >= the determinant
    // tolerance. m may be *this.
    mat3& Inverse(const mat3& m, bool* singular = nullptr)
    {
        const vec3& r0 = m.m_row[0];
        const vec3& r1 = m.m_row[1];
        const vec3& r2 = m.m_row[2];
        // Transposed cofactors: element (0, 1) here is the cofactor of element (1, 0) of m. A
        // separate matrix is needed because r0 to r2 refer into m, which may be the target.
        const mat3 adjugate(
            r1.y * r2.z - r1.z * r2.y, r0.z * r2.y - r0.y * r2.z, r0.y * r1.z - r0.z * r1.y,
            r1.z * r2.x - r1.x * r2.z, r0.x * r2.z - r0.z * r2.x, r0.z * r1.x - r0.x * r1.z,
            r1.x * r2.y - r1.y * r2.x, r0.y * r2.x - r0.x * r2.y, r0.x * r1.y - r0.y * r1.x);
        // Row 0 of m times the adjugate's first column, reusing cofactors already computed. For
        // diag(2, 4, 5) the adjugate is diag(20, 10, 8), det is 40 and the inverse diag(0.5, 0.25,
        // 0.2).
        const float det =
            r0.x * adjugate.m_row[0].x + r0.y * adjugate.m_row[1].x + r0.z * adjugate.m_row[2].x;
        // A NaN determinant fails this comparison and so counts as not invertible.
        const bool invertible =
            Abs(det) >= math_constants::MatrixInverseDefaultDeterminantTolerance;
        // Written on success as well as failure, and before the early return, so callers needn't
        // initialise their flag.
        if (singular)
            *singular = !invertible;
        if (!invertible)
            return SetIdentity();
        return Div(adjugate, det);
    }
    mat3& Invert(bool* singular = nullptr) { return Inverse(*this, singular); }
    mat3 Inverse(bool* singular = nullptr) const { return mat3().Inverse(*this, singular); }
    mat3& InverseE(const mat3& m)
    {
        // Needs no initial value, since Inverse sets it on both paths.
        bool singular;
        Inverse(m, &singular);
        if (singular)
            QM_THROW(MatrixNotInvertibleException, "Uninvertible matrix.");
        return *this;
    }
    // When this throws, the original matrix has already been replaced; the const InverseE works on
    // a temporary and leaves *this as it was.
    mat3& InvertE() { return InverseE(*this); }
    mat3 InverseE() const { return mat3().InverseE(*this); }

private:
    // ToPtr, the stream operators and NoiseFilter treat these rows as one array of nine floats, so
    // vec3 must hold exactly three.
    vec3 m_row[3];
};

inline constexpr mat3 mat3::ZERO{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr mat3 mat3::IDENTITY{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

// Binary form: the elements in storage order, as floats in the serialisation
// byte order.
// A short read fails the stream and leaves the value untouched.
std::ostream& operator<=(std::ostream& out, const mat3& value);
// Relational operators group left to right, so in >= a >= b reads a and then b.
std::istream& operator>=(std::istream& in, mat3& value);

} // namespace quillomard
