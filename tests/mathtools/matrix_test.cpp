#include "mathtools/matrix44.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace quillomard
{
namespace
{

const float nan = std::numeric_limits<float>::quiet_NaN();

template <typename M>
bool Near(const M& a, const M& b, float tolerance, int n)
{
    for (int i = 0; i < n * n; ++i)
        if (!(std::fabs(a.ToPtr()[i] - b.ToPtr()[i]) <= tolerance))
            return false;
    return true;
}

mat4 RandomMatrix(std::mt19937& random)
{
    std::uniform_real_distribution<float> values(-10.0f, 10.0f);
    mat4 m;
    for (int i = 0; i < 16; ++i)
        m.ToPtr()[i] = values(random);
    return m;
}

// Every inversion entry point on one matrix: the singular flag, the value it
// leaves, and that each throwing form throws with IDENTITY left behind.
template <typename M>
void ExpectInversion(const M& m, bool expectSingular)
{
    bool singular = !expectSingular;
    M target = M::ZERO;
    target.Inverse(m, &singular);
    EXPECT_EQ(singular, expectSingular);
    if (expectSingular)
    {
        EXPECT_EQ(target, M::IDENTITY);
    }

    M inPlace = m;
    inPlace.Invert(&singular);
    EXPECT_EQ(singular, expectSingular);
    EXPECT_EQ(inPlace, target);
    EXPECT_EQ(m.Inverse(&singular), target);
    target.Inverse(m); // no flag wanted

    M thrown = M::ZERO;
    bool threw = false;
    try
    {
        thrown.InverseE(m);
    }
    catch (const MatrixNotInvertibleException& e)
    {
        threw = true;
        EXPECT_EQ(e.GetMessage(), "Uninvertible matrix.");
        EXPECT_TRUE(e.ContainsFileLine());
        EXPECT_NE(e.GetFile().find("mathtools/matrix"), std::string::npos) << e.GetFile();
    }
    EXPECT_EQ(threw, expectSingular);
    EXPECT_EQ(thrown, target);

    M inPlaceE = m;
    if (expectSingular)
    {
        EXPECT_THROW(inPlaceE.InvertE(), MatrixNotInvertibleException);
        EXPECT_EQ(inPlaceE, M::IDENTITY);
        EXPECT_THROW(m.InverseE(), MatrixNotInvertibleException);
    }
    else
    {
        EXPECT_EQ(inPlaceE.InvertE(), target);
        EXPECT_EQ(m.InverseE(), target);
    }
}

TEST(Matrix, InversionFailsBelowTheTolerancesAndLeavesIdentity)
{
    SCOPED_TRACE("mat2");
    ExpectInversion(mat2::ZERO, true);
    ExpectInversion(mat2(1e-6f, 0, 0, 1), false); // determinant exactly the tolerance
    ExpectInversion(mat2(9e-7f, 0, 0, 1), true);
    ExpectInversion(mat2(nan, 0, 0, 1), true);
    ExpectInversion(mat2(1, 2, 3, 4), false);

    SCOPED_TRACE("mat3");
    ExpectInversion(mat3::ZERO, true);
    ExpectInversion(mat3(1e-6f, 0, 0, 0, 1, 0, 0, 0, 1), false);
    ExpectInversion(mat3(9e-7f, 0, 0, 0, 1, 0, 0, 0, 1), true);
    ExpectInversion(mat3(0.001f, 0, 0, 0, 0.001f, 0, 0, 0, 0.001f), true); // det about 1e-9
    ExpectInversion(mat3(nan, 0, 0, 0, 1, 0, 0, 0, 1), true);
    ExpectInversion(mat3(2, 0, 1, 1, 3, 0, 0, 1, 4), false);

    SCOPED_TRACE("mat4");
    ExpectInversion(mat4::ZERO, true);
    ExpectInversion(mat4(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1), true);
    ExpectInversion(mat4(9e-7f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), true);
    ExpectInversion(mat4(0.001f, 0, 0, 0, 0, 0.001f, 0, 0, 0, 0, 0.001f, 0, 0, 0, 0, 0.001f),
                    false); // every pivot is 0.001
    ExpectInversion(mat4(2, 0, 1, 0, 1, 3, 0, 0, 0, 1, 4, 0, 1, 2, 3, 1), false);
}

TEST(Matrix, InverseValues)
{
    bool singular;
    EXPECT_EQ(mat2(1, 2, 3, 4).Inverse(&singular), mat2(4 * (1.0f / -2.0f), -2 * (1.0f / -2.0f),
                                                        -3 * (1.0f / -2.0f), 1 * (1.0f / -2.0f)));

    const float r = 1.0f / 0.001f;
    EXPECT_EQ(mat4(0.001f, 0, 0, 0, 0, 0.001f, 0, 0, 0, 0, 0.001f, 0, 0, 0, 0, 0.001f).Inverse(),
              mat4(r, 0, 0, 0, 0, r, 0, 0, 0, 0, r, 0, 0, 0, 0, r));

    const mat3 m3(2, 0, 1, 1, 3, 0, 0, 1, 4);
    EXPECT_TRUE(Near(m3 * m3.Inverse(), mat3::IDENTITY, 1e-6f, 3));

    std::mt19937 random(7);
    for (int i = 0; i < 50; ++i)
    {
        const mat4 m = RandomMatrix(random);
        const mat4 inverse = m.Inverse(&singular);
        ASSERT_FALSE(singular);
        EXPECT_TRUE(Near(m * inverse, mat4::IDENTITY, 1e-4f, 4));
        EXPECT_TRUE(Near(inverse * m, mat4::IDENTITY, 1e-4f, 4));
    }
}

// Gauss-Jordan elimination written step by step as the 4x4 inversion is
// defined: pivot search where only a strictly larger magnitude wins, partial
// row swaps of the work matrix, updates of the columns right of k only. The
// library's row-wise version must give the same bits.
mat4 ReferenceInverse(mat4 a, bool& singular)
{
    float r[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (int k = 0; k < 4; ++k)
    {
        int p = k;
        float pivot = a[k][k];
        for (int row = k + 1; row < 4; ++row)
            if (std::fabs(pivot) < std::fabs(a[row][k]))
            {
                pivot = a[row][k];
                p = row;
            }
        if (std::fabs(pivot) < 1e-6f)
        {
            singular = true;
            return mat4::IDENTITY;
        }
        const float inv = 1.0f / pivot;
        if (p != k)
        {
            for (int j = 0; j < 4; ++j)
                std::swap(r[p][j], r[k][j]);
            for (int j = k; j < 4; ++j)
                std::swap(a[p][j], a[k][j]);
        }
        for (int j = 0; j < 4; ++j)
            r[k][j] *= inv;
        for (int i = 0; i < 4; ++i)
            if (i != k)
                for (int j = 0; j < 4; ++j)
                    r[i][j] -= r[k][j] * a[i][k];
        for (int j = k + 1; j < 4; ++j)
            a[k][j] *= inv;
        for (int i = 0; i < 4; ++i)
            if (i != k)
                for (int j = k + 1; j < 4; ++j)
                    a[i][j] -= a[k][j] * a[i][k];
    }
    singular = false;
    return mat4(&r[0][0]);
}

TEST(Matrix, Mat4InverseIsTheDefinedEliminationBitForBit)
{
    std::vector<mat4> cases = {
        // Column 0 holds 1, -2, 2, 0: row 1, the first of the two largest, is the pivot.
        mat4(1, 0.3f, 0.7f, 1, -2, 1, 0.1f, 0.9f, 2, 0.2f, 1, 0.4f, 0, 0.6f, 0.5f, 1),
        mat4(0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0),
        mat4(nan, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), // a NaN pivot goes on
    };
    std::mt19937 random(11);
    const float tieProne[] = {-2, -1, -0.5f, 0, 0.5f, 1, 2, 3};
    std::uniform_int_distribution<int> pick(0, 7);
    for (int n = 0; n < 200; ++n)
    {
        mat4 m;
        for (int i = 0; i < 16; ++i)
            m.ToPtr()[i] = tieProne[pick(random)];
        cases.push_back(m);
        cases.push_back(RandomMatrix(random));
    }
    for (const mat4& m : cases)
    {
        bool expectedSingular, singular;
        const mat4 expected = ReferenceInverse(m, expectedSingular);
        const mat4 inverse = m.Inverse(&singular);
        ASSERT_EQ(singular, expectedSingular);
        ASSERT_EQ(std::memcmp(inverse.ToPtr(), expected.ToPtr(), sizeof(mat4)), 0);
    }
}

TEST(Matrix, Mat4InverseNCWorksOnItsArgument)
{
    const mat4 m(1, 0, 0, 1, -2, 1, 0, 0, 2, 0, 1, 0, 0, 0, 0, 1);
    bool singular = true;
    mat4 work = m, target;
    target.InverseNC(work, &singular);
    EXPECT_FALSE(singular);
    EXPECT_EQ(target, m.Inverse());
    EXPECT_TRUE(Near(m * target, mat4::IDENTITY, 1e-6f, 4));
    work = mat4::ZERO;
    EXPECT_THROW(target.InverseNCE(work), MatrixNotInvertibleException);
    EXPECT_EQ(target, mat4::IDENTITY);
}

TEST(Matrix, ProductsAndTheirOrder)
{
    const mat3 a(1, 2, 3, 4, 5, 6, 7, 8, 10);
    const mat3 b(0, 1, 0, -1, 0, 0, 0, 0, 1);
    mat3 product;
    product.Mul(a, b);
    EXPECT_EQ(product, mat3(-2, 1, 3, -5, 4, 6, -8, 7, 10));
    EXPECT_EQ(a * b, product);

    mat3 post = a, pre = a, times = a;
    post.PostMul(b);
    pre.PreMul(b);
    times *= b;
    EXPECT_EQ(post, a * b);
    EXPECT_EQ(pre, b * a);
    EXPECT_NE(pre, post);
    EXPECT_EQ(times, post);

    mat4 m4 = mat4(a);
    m4.Mul(m4, m4); // aliasing the target is safe
    EXPECT_EQ(mat3(m4), a * a);

    const mat2 m2(1, 2, 3, 4);
    EXPECT_EQ(m2 * mat2::IDENTITY, m2);
    EXPECT_EQ(mat2(0, 1, 1, 0) * m2, mat2(3, 4, 1, 2));
}

TEST(Matrix, ConversionsAndAccess)
{
    const mat2 m2(1, 2, 3, 4);
    EXPECT_EQ(mat4(m2), mat4(1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
    EXPECT_EQ(mat3(m2), mat3(1, 2, 0, 3, 4, 0, 0, 0, 1));
    const mat4 m4(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    EXPECT_EQ(mat3(m4), mat3(0, 1, 2, 4, 5, 6, 8, 9, 10));
    EXPECT_EQ(mat2(m4), mat2(0, 1, 4, 5));
    EXPECT_EQ(mat2(mat3(m4)), mat2(0, 1, 4, 5));
    EXPECT_EQ(mat4(mat3(m4)), mat4(0, 1, 2, 0, 4, 5, 6, 0, 8, 9, 10, 0, 0, 0, 0, 1));
    mat2 assigned = mat2::ZERO;
    assigned = m4;
    EXPECT_EQ(assigned, mat2(0, 1, 4, 5));

    mat3 m3(0, 1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(m3[1][0], 3.0f);
    EXPECT_EQ(&m3[1][0], m3.ToPtr() + 3);
    EXPECT_EQ(&m3.Row(2u), &m3.Row2());
    EXPECT_EQ(m3.Row1(), vec3(3, 4, 5));
    EXPECT_EQ(m3.Column(2), vec3(2, 5, 8));
    vec3 column;
    m3.Column0(column);
    EXPECT_EQ(column, vec3(0, 3, 6));
    m3.Row1().y = 40;
    EXPECT_EQ(m3.ToPtr()[4], 40.0f);
    EXPECT_EQ(m4.Column3(), vec4(3, 7, 11, 15));
    EXPECT_EQ(mat4(m4.Row0(), m4.Row1(), m4.Row2(), m4.Row3()), m4);
    EXPECT_EQ(mat4(m4.ToPtr()), m4);
}

TEST(Matrix, StructureAndMeasures)
{
    EXPECT_EQ(mat4::IDENTITY.Trace(), 4.0f);
    EXPECT_EQ(mat3::IDENTITY.Trace(), 3.0f);
    EXPECT_EQ(mat2::IDENTITY.Determinant(), 1.0f);
    EXPECT_EQ(mat3::IDENTITY.Determinant(), 1.0f);
    EXPECT_EQ(mat4::IDENTITY.Determinant(), 1.0f);
    EXPECT_EQ(mat2(1, 2, 3, 4).Determinant(), -2.0f);
    EXPECT_EQ(mat3(2, 0, 1, 1, 3, 0, 0, 1, 4).Determinant(), 25.0f);
    EXPECT_EQ(mat4(2, 0, 1, 0, 1, 3, 0, 0, 0, 1, 4, 0, 1, 2, 3, 1).Determinant(), 25.0f);
    EXPECT_EQ(mat4(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1).Determinant(), -1.0f);

    const mat4 m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    mat4 t = m;
    t.Transpose();
    EXPECT_EQ(t, mat4(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
    EXPECT_EQ(m.Transposed(), t);
    mat3 t3 = mat3(m);
    EXPECT_EQ(t3.Transpose(), mat3(t));
    EXPECT_EQ(mat2(1, 2, 3, 4).Transposed(), mat2(1, 3, 2, 4));

    mat3 filtered = mat3::ZERO;
    filtered.NoiseFilter(mat3(5e-7f, 1, -1e-6f, 0, 2e-6f, 0, 0, 0, 1));
    EXPECT_EQ(filtered, mat3(0, 1, 0, 0, 2e-6f, 0, 0, 0, 1));
    EXPECT_EQ(mat2(5e-7f, 1, 1, 1).NoiseFiltered(), mat2(0, 1, 1, 1));
}

TEST(Matrix, ElementwiseArithmetic)
{
    const mat2 a(1, 2, 3, 4), b(4, 3, 2, 1);
    EXPECT_EQ(a + b, mat2(5, 5, 5, 5));
    EXPECT_EQ(a - b, mat2(-3, -1, 1, 3));
    EXPECT_EQ(a * 2.0f, mat2(2, 4, 6, 8));
    EXPECT_EQ(a / 4.0f, a * 0.25f);
    EXPECT_EQ(-a, mat2(-1, -2, -3, -4));
    mat4 m = mat4::IDENTITY;
    m += mat4::IDENTITY;
    m -= mat4::ZERO;
    m /= 2.0f;
    EXPECT_EQ(m, mat4::IDENTITY);
    EXPECT_EQ(m.Neg(), -mat4::IDENTITY);
    EXPECT_EQ(&+m, &m);
}

} // namespace
} // namespace quillomard
