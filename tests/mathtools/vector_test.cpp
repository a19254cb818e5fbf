/*
 * Checks the vectors of two, three and four components: conversions, normalising, division,
 * comparisons, rotations, projections and noise filtering. Many operations come in two forms: one
 * returns a new vector computed from the object, the other takes its operands as arguments, stores
 * the result in the object and returns it. Bad input such as a zero length or NaN raises no error;
 * the tests expect infinities, NaN or false instead. Exact results are compared with EXPECT_EQ,
 * and rounded ones with Equal and a tolerance.
 */
#include "mathtools/vector4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quillomard
{
namespace
{

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

TEST(Vector, ConversionsKeepOrDropComponentsWithoutDividing)
{
    EXPECT_EQ(vec3(vec2(5, 6)), vec3(5, 6, 0));
    EXPECT_EQ(vec4(vec2(5, 6)), vec4(5, 6, 0, 1));
    EXPECT_EQ(vec4(vec3(1, 2, 3)), vec4(1, 2, 3, 1));
    EXPECT_EQ(vec3(vec4(2, 4, 6, 2)), vec3(2, 4, 6));
    EXPECT_EQ(vec2(vec4(2, 4, 6, 2)), vec2(2, 4));
    EXPECT_EQ(vec2(vec3(7, 8, 9)), vec2(7, 8));

    vec2 v2(0, 0);
    v2 = vec4(1, 2, 3, 4);
    EXPECT_EQ(v2, vec2(1, 2));
    // The target starts with nines, so the check shows that a shorter source still overwrites z,
    // with 0.
    vec3 v3(9, 9, 9);
    v3 = vec2(1, 2);
    EXPECT_EQ(v3, vec3(1, 2, 0));
    v3 = vec4(1, 2, 3, 0);
    EXPECT_EQ(v3, vec3(1, 2, 3));
    vec4 v4(9, 9, 9, 9);
    v4 = vec3(1, 2, 3);
    EXPECT_EQ(v4, vec4(1, 2, 3, 1));

    const float raw[] = {1, 2, 3, 4};
    EXPECT_EQ(vec4(raw), vec4(1, 2, 3, 4));
    EXPECT_EQ(vec3().Set(raw), vec3(1, 2, 3));
    EXPECT_EQ(vec4::UNIT_W, vec4(0, 0, 0, 1));
    EXPECT_EQ(vec4::UNIT_W.Dot(vec4::UNIT_W), 1.0f);
}

TEST(Vector, UnitOfZeroAndNormalizeOfZeroWAreInfinity)
{
    EXPECT_EQ(vec2::ZERO.Unit(), vec2::INFINITY);
    EXPECT_EQ(vec2().Unit(vec2::ZERO), vec2::INFINITY);
    vec3 zero = vec3::ZERO;
    EXPECT_EQ(zero.Unitize(), vec3::INFINITY);
    EXPECT_EQ(vec3(nan, 0, 0).Unit(), vec3::INFINITY);
    // Unit divides by the length, while Normalize divides by w: (2, 4, 6, 2) becomes (1, 2, 3, 1).
    EXPECT_EQ(vec4(1, 2, 3, 0).Normalize(), vec4::INFINITY);
    EXPECT_EQ(vec4(2, 4, 6, 2).Normalized(), vec4(1, 2, 3, 1));

    vec3 target(7, 7, 7);
    // The expected value multiplies by 1/5 because 3 * (1/5) can differ from 3/5 in the last bit.
    EXPECT_EQ(target.Unit(vec3(0, 3, 4)), vec3(0, 3.0f * (1.0f / 5.0f), 4.0f * (1.0f / 5.0f)));
}

TEST(Vector, DivisionMultipliesByTheReciprocal)
{
    const vec2 d = vec2(1, 0) / 0.0f;
    EXPECT_EQ(d.x, inf);
    EXPECT_TRUE(std::isnan(d.y));
    EXPECT_EQ(vec3(3, 6, 9) / 3.0f, vec3(3, 6, 9) * (1.0f / 3.0f));
    EXPECT_EQ(vec3(3, 6, 9) / vec3(3, 2, 1), vec3(1, 3, 9)); // per-component true division
    // The dot product and the squared length of the target are both 0, and 0 / 0 is NaN.
    const vec2 projected = vec2(1, 2).ProjectionTo(vec2::ZERO);
    EXPECT_TRUE(std::isnan(projected.x));
    EXPECT_TRUE(std::isnan(projected.y));
}

TEST(Vector, EqualIsInclusiveAndAngleTestsUseRawDotProducts)
{
    const vec2 a(0, 0), b(0.5f, 0);
    EXPECT_TRUE(a.Equal(b, 0.5f)); // distance squared == t * t exactly
    EXPECT_FALSE(a.Equal(b, std::nextafter(0.5f, 0.0f)));
    EXPECT_TRUE(a.Equal(a, 0.0f));
    // The squared distance, 1e-20, is still a nonzero float, so a radius of 0 accepts only equal
    // vectors here.
    EXPECT_FALSE(a.Equal(vec2(1e-10f, 0), 0.0f));
    EXPECT_TRUE(vec3(1, 0, 0).Equal(vec3(1, 0, 5e-5f)));

    EXPECT_TRUE(vec3::UNIT_X.Parallel(-vec3::UNIT_X));
    // The dot product with X is about 0.9999995, below the default limit of 1 but above 0.99.
    const vec3 nearlyX = vec3(1, 1e-3f, 0).Unit();
    EXPECT_FALSE(vec3::UNIT_X.Parallel(nearlyX)); // the default limit is exactly 1
    EXPECT_TRUE(vec3::UNIT_X.Parallel(nearlyX, 0.99f));
    // The dot product is the x component, 1.7453292e-06, which equals the default limit and still
    // passes.
    EXPECT_TRUE(vec2::UNIT_X.Orthogonal(vec2(1.7453292e-06f, 1)));
    EXPECT_FALSE(vec2::UNIT_X.Orthogonal(vec2(1.8e-06f, 1)));
    EXPECT_FALSE(vec2::UNIT_X.Orthogonal(vec2(nan, 1)));
    EXPECT_FALSE(vec2::UNIT_X.Parallel(vec2(nan, 1)));
}

TEST(Vector, ZeroTests)
{
    EXPECT_TRUE(vec3(-0.0f, 0, -0.0f).IsZero());
    EXPECT_TRUE(vec3(-0.0f, 0, -0.0f).IsZero(0.0f));
    EXPECT_FALSE(vec3(0, 1e-7f, 0).IsZero());
    EXPECT_TRUE(vec3(0, 1e-7f, 0).IsZero(1e-7f));
    EXPECT_TRUE(vec2(0.25f, 5).HasZeroComponent(0.25f));
    EXPECT_FALSE(vec2(0.25f, 5).HasZeroComponent());
    EXPECT_TRUE(vec4(1, 2, 0, 4).HasZeroComponent());
    EXPECT_FALSE(vec4(nan, 0, 0, 0).IsZero(1.0f));
}

TEST(Vector, PlaneRotationsAndCrossProducts)
{
    EXPECT_EQ(vec2(1, 0).CrossCCW(), vec2(0, 1));
    EXPECT_EQ(vec2(1, 0).CrossCW(), vec2(0, -1));
    vec2 v;
    // A quarter turn counterclockwise takes (x, y) to (-y, x), so (2, 3) gives (-3, 2).
    EXPECT_EQ(v.CrossCCW(vec2(2, 3)), vec2(-3, 2));
    EXPECT_EQ(v.CrossCW(vec2(2, 3)), vec2(3, -2));

    float s, c;
    SinCos(&s, &c, 90.0f);
    EXPECT_EQ(vec2(1, 0).RotationCCW(90.0f), vec2(c, 1)); // cos 90 as a float, not 0
    EXPECT_NE(c, 0.0f);
    EXPECT_TRUE(vec2(1, 0).RotationCW(90.0f).Equal(vec2(0, -1), 1e-6f));
    vec2 r(1, 0);
    r.RotateCCW(30.0f).RotateCW(30.0f);
    EXPECT_TRUE(r.Equal(vec2(1, 0), 1e-6f));

    EXPECT_EQ(vec3::UNIT_X.Cross(vec3::UNIT_Y), vec3::UNIT_Z);
    vec3 a(1, 2, 3);
    a.Cross(a, vec3(4, 5, 6)); // aliasing the target is safe here
    EXPECT_EQ(a, vec3(1, 2, 3).Cross(vec3(4, 5, 6)));
}

TEST(Vector, RotationAboutAnAxisIsRightHanded)
{
    vec3 v;
    // The axis comes first and the vector to turn last. With the two swapped, Z turned about X
    // would give -Y and the check would fail.
    v.RotationAroundUnit(vec3::UNIT_Z, 90.0f, vec3::UNIT_X);
    EXPECT_TRUE(v.Equal(vec3::UNIT_Y, 1e-6f));
    EXPECT_TRUE(vec3::UNIT_Y.RotationAroundUnit(vec3::UNIT_X, 90.0f).Equal(vec3::UNIT_Z, 1e-6f));
    // RotationAround accepts an axis of any nonzero length, here 5, whereas RotationAroundUnit is
    // given unit axes.
    EXPECT_TRUE(vec3::UNIT_Z.RotationAround(vec3(0, 5, 0), 90.0f).Equal(vec3::UNIT_X, 1e-6f));
    vec3 w = vec3::UNIT_X;
    w.RotateAround(vec3(1, 1, 1), 120.0f); // a third of a turn about the diagonal
    EXPECT_TRUE(w.Equal(vec3::UNIT_Y, 1e-6f));
}

TEST(Vector, ProjectionsAndOrthoNormalize)
{
    EXPECT_EQ(vec2(3, 4).ProjectionToUnit(vec2::UNIT_X), vec2(3, 0));
    // The dot product is 8 and the squared length 4, so the target is scaled by 2.
    EXPECT_EQ(vec3(3, 4, 5).ProjectionTo(vec3(0, 2, 0)), vec3(0, 4, 0));
    vec3 p;
    EXPECT_EQ(p.ProjectionTo(vec3(0, 0, 3), vec3(1, 2, 3)), vec3(0, 0, 3));

    vec3 a(2, 0, 0), b(1, 1, 0), c(1, 1, 1);
    // The order matters: a keeps its direction, b loses its part along a, and c loses its parts
    // along both.
    OrthoNormalize(a, b, c);
    EXPECT_TRUE(a.Equal(vec3::UNIT_X, 1e-6f));
    EXPECT_TRUE(b.Equal(vec3::UNIT_Y, 1e-6f));
    EXPECT_TRUE(c.Equal(vec3::UNIT_Z, 1e-6f));

    vec2 zero = vec2::ZERO, other(1, 2);
    // The zero vector turns into infinities first, and these then spoil the vector that is made
    // perpendicular to it.
    OrthoNormalize(zero, other);
    EXPECT_EQ(zero, vec2::INFINITY);
    EXPECT_FALSE(std::isfinite(other.x));
}

TEST(Vector, MeasuresAndNoiseFilter)
{
    EXPECT_EQ(vec2(3, 4).Length(), 5.0f);
    EXPECT_EQ(vec3(1, 2, 2).Distance(vec3::ZERO), 3.0f);
    EXPECT_EQ(vec3(-7, 2, -3).AbsMin(), 2.0f);
    EXPECT_EQ(vec3(-7, 2, -3).AbsMax(), 7.0f);

    const vec2 source(1e-7f, 2);
    vec2 target(9, 9);
    target.NoiseFilter(source, 1e-6f);
    EXPECT_EQ(target, vec2(0, 2));
    EXPECT_EQ(source, vec2(1e-7f, 2));
    // The default band lies between 5e-7 and 2e-6: the first two components are cut to 0 and the
    // last is kept.
    EXPECT_EQ(vec4(5e-7f, -5e-7f, 1, 2e-6f).NoiseFiltered(), vec4(0, 0, 1, 2e-6f));
}

TEST(Vector, ArithmeticForms)
{
    const vec3 a(1, 2, 3), b(4, 5, 6);
    vec3 r;
    EXPECT_EQ(r.Add(a, b), vec3(5, 7, 9));
    EXPECT_EQ(r.Sub(a, b), vec3(-3, -3, -3));
    EXPECT_EQ(r.Mul(a, b), vec3(4, 10, 18));
    EXPECT_EQ(r.Mul(a, 2.0f), vec3(2, 4, 6));
    EXPECT_EQ(r.Neg(a), vec3(-1, -2, -3));
    EXPECT_EQ(-a, vec3(-1, -2, -3));
    // Unary plus returns the object itself, not a copy.
    EXPECT_EQ(&+r, &r);
    vec4 v(1, 2, 3, 4);
    v += vec4::ONE;
    v *= 2.0f;
    EXPECT_EQ(v, vec4(4, 6, 8, 10));
    EXPECT_EQ(v.ToPtr(), &v.x);
    // The components lie next to each other in memory, so index 3 from x is w.
    EXPECT_EQ(static_cast<const float*>(v)[3], 10.0f);
}

} // namespace
} // namespace quillomard
