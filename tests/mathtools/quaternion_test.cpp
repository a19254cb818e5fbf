#include "mathtools/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace quillomard
{
namespace
{

const float nan = std::numeric_limits<float>::quiet_NaN();
const float s45 = static_cast<float>(std::sin(std::atan(1.0)));
const float c45 = static_cast<float>(std::cos(std::atan(1.0)));

bool Near(const quat& a, const quat& b, float tolerance = 1e-6f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance && std::fabs(a.w - b.w) <= tolerance;
}

bool SameRotation(const quat& a, const quat& b, float tolerance = 1e-5f)
{
    return Near(a, b, tolerance) || Near(a, -b, tolerance);
}

vec3 MulColumn(const mat3& m, const vec3& v)
{
    return vec3(m.Row0().Dot(v), m.Row1().Dot(v), m.Row2().Dot(v));
}

quat RandomUnit(std::mt19937& random)
{
    std::uniform_real_distribution<float> values(-1.0f, 1.0f);
    return quat(values(random), values(random), values(random), values(random)).Unit();
}

TEST(Quaternion, IdentityIsNeutralAndProductsApplyRightFirst)
{
    std::mt19937 random(3);
    for (int i = 0; i < 20; ++i)
    {
        const quat q(1.5f * i, -2.0f, 0.25f * i, 3.0f);
        EXPECT_EQ(quat::IDENTITY * q, q);
        EXPECT_EQ(q * quat::IDENTITY, q);
    }

    const quat q1(vec3::UNIT_Z, 90.0f), q2(vec3::UNIT_X, 90.0f);
    const vec3 v(1, 2, 3);
    quat combined;
    combined.Combine(q1, q2);
    EXPECT_TRUE(combined.Rotate(v).Equal(q2.Rotate(q1.Rotate(v)), 1e-5f));
    quat pre = q2, post = q2;
    pre.PreCombine(q1);   // q1 first, then q2
    post.PostCombine(q1); // q2 first, then q1
    EXPECT_EQ(pre, combined);
    EXPECT_TRUE(post.Rotate(v).Equal(q1.Rotate(q2.Rotate(v)), 1e-5f));
    EXPECT_FALSE(post.Rotate(v).Equal(pre.Rotate(v), 1e-3f));

    quat self = q1;
    self *= self; // safe on itself
    EXPECT_EQ(self, q1 * q1);
    quat aliased = q1;
    aliased.Mul(aliased, q2);
    EXPECT_EQ(aliased, q1 * q2);
}

TEST(Quaternion, AxisAngleRotatesLikeItsMatrix)
{
    const quat q(vec3::UNIT_Z, 90.0f);
    EXPECT_EQ(q, quat(0, 0, s45, c45));
    EXPECT_TRUE(q.Rotate(vec3::UNIT_X).Equal(vec3::UNIT_Y, 1e-6f));
    EXPECT_TRUE((q * vec3::UNIT_X).Equal(vec3::UNIT_Y, 1e-6f));
    mat3 m;
    q.ToRotationMatrixMV(m);
    EXPECT_TRUE(MulColumn(m, vec3::UNIT_X).Equal(vec3::UNIT_Y, 1e-6f));

    // The MV matrix is that of the rotation generator about the same axis.
    const vec3 axis = vec3(1, -2, 0.5f).Unit();
    mat3 generated;
    GenerateRotateMV(generated, 73.0f, axis);
    quat(axis, 73.0f).ToRotationMatrixMV(m);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m.ToPtr()[i], generated.ToPtr()[i], 1e-6f);

    vec3 outAxis;
    float angle;
    quat(axis, 73.0f).ToRotationAxisAngle(outAxis, angle);
    EXPECT_TRUE(outAxis.Equal(axis, 1e-6f));
    EXPECT_NEAR(angle, 73.0f, 1e-4f);
    quat().Set(axis, 300.0f).ToRotationAxisAngle(outAxis, angle);
    EXPECT_NEAR(angle, 300.0f, 1e-3f);
}

TEST(Quaternion, ToRotationAxisAngleOfAZeroVectorPart)
{
    for (const quat& q : {quat::IDENTITY, -quat::IDENTITY})
    {
        vec3 axis(9, 9, 9);
        float angle = 9.0f;
        q.ToRotationAxisAngle(axis, angle);
        EXPECT_EQ(axis, vec3(0, 0, 1));
        EXPECT_EQ(angle, 0.0f);
    }
    vec3 axis;
    float angle;
    quat(0, 0, 1, 1.5f).ToRotationAxisAngle(axis, angle);
    EXPECT_TRUE(std::isnan(angle)); // w outside [-1, 1]
}

TEST(Quaternion, NormalisationsAndInverses)
{
    EXPECT_EQ(quat::ZERO.Unit(), quat::INFINITY);
    EXPECT_EQ(quat(1, 2, 3, 4).Unit(quat::ZERO), quat::INFINITY);
    EXPECT_EQ(quat::ZERO.Inverse(), quat::INFINITY);
    const quat inverseU = quat::ZERO.InverseU();
    EXPECT_TRUE(std::signbit(inverseU.x) && std::signbit(inverseU.y) && std::signbit(inverseU.z));
    EXPECT_FALSE(std::signbit(inverseU.w));

    quat target(7, 7, 7, 7);
    target.Unit(quat(0, 3, 0, 4));
    EXPECT_EQ(target, quat(0, 3 * (1.0f / 5.0f), 0, 4 * (1.0f / 5.0f)));
    EXPECT_EQ(quat(0, 3, 0, 4).Length(), 5.0f);
    EXPECT_EQ(quat(0, 3, 0, 4).Norm(), 25.0f);

    const quat q(1, 2, 3, 4);
    EXPECT_TRUE(Near(q * q.Inverse(), quat::IDENTITY));
    EXPECT_TRUE(Near(q.Inverse() * q, quat::IDENTITY));
    const quat u = q.Unit();
    EXPECT_EQ(u.InverseU(), u.Conjugate());
    EXPECT_EQ(u.InverseU(), quat(-u.x, -u.y, -u.z, u.w));
    quat invert = q;
    EXPECT_EQ(invert.Invert(), q.Inverse());
    EXPECT_EQ(quat().Inverse(q), q.Inverse());
}

TEST(Quaternion, NoiseFilterIgnoresTheTargetAndPassesNaN)
{
    quat target(9, 9, 9, 9);
    target.NoiseFilter(quat(0.0005f, 0.5f, -0.001f, 1), 0.001f);
    EXPECT_EQ(target, quat(0, 0.5f, 0, 1));
    const quat filtered = quat(nan, 1e-7f, 1, 1).NoiseFiltered();
    EXPECT_TRUE(std::isnan(filtered.x));
    EXPECT_EQ(filtered.y, 0.0f);
}

TEST(Quaternion, FromRotationMatrixTakesEachBranch)
{
    quat q;
    EXPECT_EQ(q.FromRotationMatrixMV(mat3::IDENTITY), quat::IDENTITY);
    EXPECT_EQ(q.FromRotationMatrixMV(mat4::IDENTITY), quat::IDENTITY);

    // Half turns have trace -1 and take the branch of their axis.
    const mat3 aboutX(1, 0, 0, 0, -1, 0, 0, 0, -1);
    const mat3 aboutY(-1, 0, 0, 0, 1, 0, 0, 0, -1);
    const mat3 aboutZ(-1, 0, 0, 0, -1, 0, 0, 0, 1);
    EXPECT_EQ(q.FromRotationMatrixMV(aboutX), quat(1, 0, 0, 0));
    EXPECT_EQ(q.FromRotationMatrixMV(aboutY), quat(0, 1, 0, 0));
    EXPECT_EQ(q.FromRotationMatrixMV(aboutZ), quat(0, 0, 1, 0));
    // A tie between the diagonal elements goes to the earlier axis.
    EXPECT_EQ(q.FromRotationMatrixMV(mat3(0, 0, 0, 0, 0, 0, 0, 0, -1)),
              quat(SquareRoot(2.0f) * 0.5f, 0, 0, 0));

    std::mt19937 random(5);
    for (int i = 0; i < 200; ++i)
    {
        const quat original = RandomUnit(random);
        mat3 mv, vm;
        mat4 mv4, vm4;
        original.ToRotationMatrixMV(mv);
        original.ToRotationMatrixVM(vm);
        original.ToRotationMatrixMV(mv4);
        original.ToRotationMatrixVM(vm4);
        EXPECT_EQ(vm, mv.Transposed());
        EXPECT_EQ(vm4, mv4.Transposed());
        EXPECT_EQ(mat3(mv4), mv);
        EXPECT_EQ(mv4.Row3(), vec4::UNIT_W);
        EXPECT_EQ(mv4.Column3(), vec4::UNIT_W);

        const quat back = quat().FromRotationMatrixMV(mv);
        EXPECT_TRUE(SameRotation(back, original)) << i;
        EXPECT_EQ(quat().FromRotationMatrixVM(vm), back);
        EXPECT_EQ(quat().FromRotationMatrixMV(mv4), back);
        EXPECT_EQ(quat().FromRotationMatrixVM(vm4), back);
    }
}

TEST(Quaternion, CoordinateSystemAxes)
{
    const quat q(vec3(1, 1, 0).Unit(), 60.0f);
    vec3 x, y, z;
    q.ToCoordSystemAxes(x, y, z);
    EXPECT_TRUE(x.Equal(q.Rotate(vec3::UNIT_X), 1e-6f));
    EXPECT_TRUE(y.Equal(q.Rotate(vec3::UNIT_Y), 1e-6f));
    EXPECT_TRUE(z.Equal(q.Rotate(vec3::UNIT_Z), 1e-6f));
    EXPECT_TRUE(SameRotation(quat().FromCoordSystemAxes(x, y, z), q));
}

TEST(Quaternion, ShortestArcRotation)
{
    quat q;
    EXPECT_TRUE(Near(q.ShortestArcRotation(vec3::UNIT_X, vec3::UNIT_Y), quat(0, 0, s45, c45)));
    EXPECT_EQ(q.ShortestArcRotation(vec3::UNIT_Y, vec3::UNIT_Y), quat::IDENTITY);

    std::mt19937 random(9);
    std::uniform_real_distribution<float> values(-1.0f, 1.0f);
    for (int i = 0; i < 100; ++i)
    {
        const vec3 from = vec3(values(random), values(random), values(random)).Unit();
        const vec3 to = vec3(values(random), values(random), values(random)).Unit();
        q.ShortestArcRotation(from, to);
        EXPECT_NEAR(q.Length(), 1.0f, 1e-5f);
        EXPECT_TRUE(q.Rotate(from).Equal(to, 1e-5f));
        EXPECT_TRUE(q.Rotate(from.Cross(to)).Equal(from.Cross(to), 1e-5f)); // about from x to

        // Opposite vectors: a half turn about an axis perpendicular to from.
        q.ShortestArcRotation(from, -from);
        EXPECT_EQ(q.w, 0.0f);
        EXPECT_NEAR(q.Length(), 1.0f, 1e-6f);
        EXPECT_NEAR(vec3(q.x, q.y, q.z).Dot(from), 0.0f, 1e-6f);
        EXPECT_TRUE(q.Rotate(from).Equal(-from, 1e-5f));
    }
    for (const vec3& axis : {vec3::UNIT_X, vec3::UNIT_Y, vec3::UNIT_Z})
    {
        q.ShortestArcRotation(axis, -axis);
        EXPECT_TRUE(q.Rotate(axis).Equal(-axis, 1e-6f));
    }
    // Opposite up to rounding, and near opposite, where 1 + cos is lost in
    // rounding: still a unit quaternion that lands on to.
    const vec3 from = vec3(1, 2, 3).Unit();
    q.ShortestArcRotation(from, vec3(-1, -2, -3).Unit());
    EXPECT_NEAR(q.Length(), 1.0f, 1e-6f);
    EXPECT_TRUE(q.Rotate(from).Equal(-from, 1e-6f));
    for (float offset : {30.0f, 20.0f, 5.0f, 0.1f, 1e-3f, 1e-5f})
    {
        const vec3 nearlyOpposite = (-from).RotationAround(vec3(3, 0, -1), offset);
        q.ShortestArcRotation(from, nearlyOpposite);
        EXPECT_NEAR(q.Length(), 1.0f, 1e-6f) << offset;
        EXPECT_TRUE(q.Rotate(from).Equal(nearlyOpposite, 3e-6f)) << offset;
        EXPECT_NEAR(vec3(q.x, q.y, q.z).Dot(from), 0.0f, 1e-6f) << offset; // axis from x to
    }

    q.ShortestArcRotation(vec3(nan, 0, 0), vec3::UNIT_X);
    EXPECT_TRUE(std::isnan(q.w)); // NaN stays NaN
}

TEST(Quaternion, ArithmeticForms)
{
    const quat a(1, 2, 3, 4), b(4, 3, 2, 1);
    quat r;
    EXPECT_EQ(r.Add(a, b), quat(5, 5, 5, 5));
    EXPECT_EQ(a - b, quat(-3, -1, 1, 3));
    EXPECT_EQ(a * 2.0f, quat(2, 4, 6, 8));
    EXPECT_EQ(a / 4.0f, a * 0.25f);
    EXPECT_EQ(-a, quat(-1, -2, -3, -4));
    EXPECT_EQ(r.Neg(a), -a);
    EXPECT_EQ(a.Conjugate(), quat(-1, -2, -3, 4));
    EXPECT_EQ(a * b, quat(12, 24, 6, -12));
    EXPECT_NE(a, b);
    EXPECT_FALSE(quat(nan, 0, 0, 0) == quat(nan, 0, 0, 0));
    const float raw[] = {1, 2, 3, 4};
    EXPECT_EQ(quat(raw), a);
    EXPECT_EQ(a.ToPtr(), &a.x);
}

} // namespace
} // namespace quillomard
