/*
 * Checks the functions that fill matrices with translations, scales, rotations, Euler angles and
 * orthographic projections, and those that read angles or basis vectors back. An MV matrix
 * multiplies column vectors and keeps its translation in the last column; its VM twin is the
 * transpose, for row vectors. Some tests compare elements with literals, others send points
 * through MulColumn, and the Euler tests factor a matrix and generate it again from the result.
 * Marked supplies a prefilled matrix, so an element that a generator skips can be recognised.
 * Angles are in degrees.
 */
#include "mathtools/transformgenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quillomard
{
namespace
{

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

// Treats v as a column on the right of m, with one row dot product per component, so it suits the
// MV matrices. A VM matrix would have to be transposed first.
vec3 MulColumn(const mat3& m, const vec3& v)
{
    return vec3(m.Row0().Dot(v), m.Row1().Dot(v), m.Row2().Dot(v));
}

vec4 MulColumn(const mat4& m, const vec4& v)
{
    return vec4(m.Row0().Dot(v), m.Row1().Dot(v), m.Row2().Dot(v), m.Row3().Dot(v));
}

// A matrix no generator would write, to see which elements were left alone.
template <typename M>
M Marked()
{
    M m;
    // The element count comes from sizeof, so M must hold nothing but floats. A mat4 gets 100 to
    // 115, so no two elements are alike and none equals a value the tests expect to be written.
    for (unsigned int i = 0; i < sizeof(M) / sizeof(float); ++i)
        m.ToPtr()[i] = 100.0f + i;
    return m;
}

TEST(TransformGenerators, TranslationElements)
{
    mat4 m = Marked<mat4>();
    GenerateTranslateVM(m, 1, 2, 3);
    EXPECT_EQ(m, mat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1));
    // The matrix still holds the VM translation, so this call must also clear the old 1, 2, 3 in
    // the last row. If it did not, w below would be 5 + 10 + 15 + 1 = 31 and not 1.
    GenerateTranslateMV(m, 1, 2, 3);
    EXPECT_EQ(m.ToPtr()[3], 1.0f);
    EXPECT_EQ(m.ToPtr()[7], 2.0f);
    EXPECT_EQ(m.ToPtr()[11], 3.0f);
    EXPECT_EQ(MulColumn(m, vec4(5, 5, 5, 1)), vec4(6, 7, 8, 1));

    // A mat3 translation is a 2D one in homogeneous form, with the offset in the last column for
    // MV and in the last row for VM.
    mat3 m3 = Marked<mat3>();
    GenerateTranslateMV(m3, 4, 5);
    EXPECT_EQ(m3, mat3(1, 0, 4, 0, 1, 5, 0, 0, 1));
    GenerateTranslateVM(m3, 4, 5);
    EXPECT_EQ(m3.ToPtr()[6], 4.0f);
    EXPECT_EQ(m3.ToPtr()[7], 5.0f);
}

TEST(TransformGenerators, Scales)
{
    mat4 m = Marked<mat4>();
    GenerateUniformScale(m, 2);
    EXPECT_EQ(m, mat4(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1));
    GenerateNonUniformScale(m, 2, 3, 4);
    EXPECT_EQ(m, mat4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1));
    mat3 m3 = Marked<mat3>();
    // Unlike the translation, a mat3 scale covers three dimensions, so the last diagonal element
    // takes the z factor and is not kept at 1.
    GenerateNonUniformScale(m3, 2, 3, 4);
    EXPECT_EQ(m3, mat3(2, 0, 0, 0, 3, 0, 0, 0, 4));
    GenerateUniformScale(m3, 5);
    EXPECT_EQ(m3, mat3(5, 0, 0, 0, 5, 0, 0, 0, 5));
    mat2 m2 = Marked<mat2>();
    GenerateNonUniformScale(m2, 2, 3);
    EXPECT_EQ(m2, mat2(2, 0, 0, 3));
    GenerateUniformScale(m2, 7);
    EXPECT_EQ(m2, mat2(7, 0, 0, 7));
}

TEST(TransformGenerators, AxisRotationsAreRightHandedForColumnVectors)
{
    struct Case
    {
        eAxis axis;
        // A quarter turn about the axis must carry from onto to, in the cyclic order X, Y, Z, X.
        vec3 from, to;
    } cases[] = {
        {AXIS_X, vec3::UNIT_Y, vec3::UNIT_Z},
        {AXIS_Y, vec3::UNIT_Z, vec3::UNIT_X},
        {AXIS_Z, vec3::UNIT_X, vec3::UNIT_Y},
    };
    for (const Case& c : cases)
    {
        mat3 m;
        GenerateRotateMV(m, 90.0f, c.axis);
        EXPECT_TRUE(MulColumn(m, c.from).Equal(c.to, 1e-6f)) << c.axis;
        mat3 aboutVector;
        // The identity's row is the unit vector of the axis, which ties the form taking any vector
        // to the form taking an axis. It relies on the axis values being 0, 1 and 2.
        GenerateRotateMV(aboutVector, 90.0f, mat3::IDENTITY.Row(static_cast<int>(c.axis)));
        EXPECT_EQ(aboutVector, m);
        mat4 m4;
        GenerateRotateMV(m4, 90.0f, c.axis);
        EXPECT_EQ(m4, mat4(m));
    }

    mat3 untouched = Marked<mat3>();
    // 3 and -1 name no axis. The matrix must then keep its contents, so a caller that passes such
    // a value sees no rotation written.
    GenerateRotateMV(untouched, 45.0f, static_cast<eAxis>(3));
    EXPECT_EQ(untouched, Marked<mat3>());
    mat4 untouched4 = Marked<mat4>();
    GenerateRotateVM(untouched4, 45.0f, static_cast<eAxis>(-1));
    EXPECT_EQ(untouched4, Marked<mat4>());

    float s, c;
    SinCos(&s, &c, 90.0f);
    mat2 m2;
    GenerateRotateMV(m2, 90.0f);
    // The column (1, 0) becomes (c, -1), so X turns towards -Y here, while AXIS_Z turns it towards
    // +Y. The expected matrix uses c because the float cosine of 90 degrees is not 0.
    EXPECT_EQ(m2, mat2(c, 1, -1, c)); // the opposite sense of the Z rotation
}

TEST(TransformGenerators, BasisVectorsAreColumnsOfMVAndRowsOfVM)
{
    // These vectors are neither unit length nor perpendicular, so the checks also show that the
    // vectors are placed as given, with no normalising.
    const vec3 x(1, 2, 3), y(4, 5, 6), z(7, 8, 9);
    mat3 mv, vm;
    GenerateRotateMV(mv, x, y, z);
    GenerateRotateVM(vm, x, y, z);
    EXPECT_EQ(mv, mat3(1, 4, 7, 2, 5, 8, 3, 6, 9));
    EXPECT_EQ(vm, mat3(x, y, z));
    vec3 fx, fy, fz;
    FactorRotateMV(mv, fx, fy, fz);
    EXPECT_EQ(fx, x);
    EXPECT_EQ(fz, z);
    FactorRotateVM(vm, fx, fy, fz);
    EXPECT_EQ(fy, y);
    mat4 mv4;
    GenerateRotateMV(mv4, x, y, z);
    EXPECT_EQ(mv4, mat4(mv));
    FactorRotateMV(mv4, fx, fy, fz);
    EXPECT_EQ(fz, z);
}

TEST(TransformGenerators, EveryVMFormIsTheExactTransposeOfItsMVTwin)
{
    // The axis is not a unit vector (0.09 + 0.16 + 0.25 = 0.5). That does not matter here, as the
    // twins only have to agree with each other.
    const vec3 axis = vec3(0.3f, -0.4f, 0.5f);
    const float angle = 37.0f, h = 20.0f, p = -35.0f, r = 50.0f;
    mat3 mv3, vm3;
    mat4 mv4, vm4;
    mat2 mv2, vm2;

    GenerateRotateMV(mv2, angle);
    GenerateRotateVM(vm2, angle);
    EXPECT_EQ(vm2, mv2.Transposed());
    for (int axisValue = 0; axisValue < 3; ++axisValue)
    {
        GenerateRotateMV(mv3, angle, static_cast<eAxis>(axisValue));
        GenerateRotateVM(vm3, angle, static_cast<eAxis>(axisValue));
        EXPECT_EQ(vm3, mv3.Transposed());
        GenerateRotateMV(mv4, angle, static_cast<eAxis>(axisValue));
        GenerateRotateVM(vm4, angle, static_cast<eAxis>(axisValue));
        EXPECT_EQ(vm4, mv4.Transposed());
    }
    GenerateRotateMV(mv3, angle, axis);
    GenerateRotateVM(vm3, angle, axis);
    EXPECT_EQ(vm3, mv3.Transposed());
    GenerateRotateMV(mv4, angle, axis);
    GenerateRotateVM(vm4, angle, axis);
    EXPECT_EQ(vm4, mv4.Transposed());
    GenerateTranslateMV(mv4, 1, 2, 3);
    GenerateTranslateVM(vm4, 1, 2, 3);
    EXPECT_EQ(vm4, mv4.Transposed());
    GenerateEulerHPR_MV(mv3, h, p, r);
    GenerateEulerHPR_VM(vm3, h, p, r);
    EXPECT_EQ(vm3, mv3.Transposed());
    GenerateEulerPHR_MV(mv4, h, p, r);
    GenerateEulerPHR_VM(vm4, h, p, r);
    EXPECT_EQ(vm4, mv4.Transposed());
    // The extents are off centre, with midpoints 1 in x and 1.5 in y, so the offset elements are
    // not 0 and their transposed position is really tested.
    GenerateProjectionOrthoMV(mv4, true, false, -1, 3, -2, 5, 0.5f, 9);
    GenerateProjectionOrthoVM(vm4, true, false, -1, 3, -2, 5, 0.5f, 9);
    EXPECT_EQ(vm4, mv4.Transposed());

    // The factorisers read through the transpose too, poles included.
    for (float pitch : {p, 90.0f, -90.0f})
    {
        GenerateEulerHPR_MV(mv3, h, pitch, r);
        float h1, p1, r1, h2, p2, r2;
        FactorEulerHPR_MV(mv3, h1, p1, r1);
        // Both factorisers read the same element values, so their angles must match without a
        // tolerance. At a pole many heading and roll pairs fit the matrix, and the two must settle
        // on the same pair.
        FactorEulerHPR_VM(mv3.Transposed(), h2, p2, r2);
        EXPECT_EQ(h1, h2);
        EXPECT_EQ(p1, p2);
        EXPECT_EQ(r1, r2);
        // The matrix was generated from HPR angles, but a rotation can be factored in either
        // order, so it serves for the PHR pair as well.
        FactorEulerPHR_MV(mat4(mv3), h1, p1, r1);
        FactorEulerPHR_VM(mat4(mv3).Transposed(), h2, p2, r2);
        EXPECT_EQ(h1, h2);
        EXPECT_EQ(p1, p2);
        EXPECT_EQ(r1, r2);
    }
}

TEST(TransformGenerators, EulerMatricesAreTheirAxisProducts)
{
    const float h = 30.0f, p = 20.0f, r = 10.0f;
    mat3 rx, ry, rz, hpr, phr;
    GenerateRotateMV(rx, p, AXIS_X);
    GenerateRotateMV(ry, h, AXIS_Y);
    GenerateRotateMV(rz, r, AXIS_Z);
    GenerateEulerHPR_MV(hpr, h, p, r);
    GenerateEulerPHR_MV(phr, h, p, r);
    // With column vectors the rightmost factor acts first, so HPR applies heading, then pitch,
    // then roll, and PHR applies pitch, then heading, then roll.
    const mat3 expectedHPR = rz * rx * ry;
    const mat3 expectedPHR = rz * ry * rx;
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_NEAR(hpr.ToPtr()[i], expectedHPR.ToPtr()[i], 1e-6f);
        EXPECT_NEAR(phr.ToPtr()[i], expectedPHR.ToPtr()[i], 1e-6f);
    }
}

// One row of the round-trip tables. The out angles differ from the input only at a pole, where
// roll comes back as 0 and the remaining angle absorbs it.
struct EulerCase
{
    float heading, pitch, roll;          // generated from
    float outHeading, outPitch, outRoll; // factored back
};

// Generates a matrix, factors it and generates it again. The angles are checked against the table,
// and the second matrix against the first, which must hold even at a pole where the angles have
// changed. The angle checks do not wrap, so an outcome of -180 would fail against 180.
void ExpectEulerRoundTrip(const EulerCase& c, bool hpr)
{
    SCOPED_TRACE(testing::Message()
                 << (hpr ? "HPR " : "PHR ") << c.heading << ", " << c.pitch << ", " << c.roll);
    mat3 m, again;
    float h, p, r;
    if (hpr)
    {
        GenerateEulerHPR_MV(m, c.heading, c.pitch, c.roll);
        FactorEulerHPR_MV(m, h, p, r);
        GenerateEulerHPR_MV(again, h, p, r);
    }
    else
    {
        GenerateEulerPHR_MV(m, c.heading, c.pitch, c.roll);
        FactorEulerPHR_MV(m, h, p, r);
        GenerateEulerPHR_MV(again, h, p, r);
    }
    EXPECT_NEAR(h, c.outHeading, 1e-4f);
    EXPECT_NEAR(p, c.outPitch, 1e-4f);
    EXPECT_NEAR(r, c.outRoll, 1e-4f);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(again.ToPtr()[i], m.ToPtr()[i], 1e-6f);
}

TEST(TransformGenerators, EulerGenerateAndFactorRoundTrips)
{
    // At the pitch poles heading takes heading + roll (at +90) or heading -
    // roll (at -90), and the sum may wrap.
    const EulerCase hprCases[] = {
        {30, 20, 10, 30, 20, 10},         {-170, 89, 179, -170, 89, 179}, {0, 0, 0, 0, 0, 0},
        {180, -45, -120, 180, -45, -120}, {30, 90, 15, 45, 90, 0},        {30, -90, 15, 15, -90, 0},
        {170, 90, 40, -150, 90, 0},
    };
    // In the last row 170 + 40 = 210, which comes back as 210 - 360 = -150.
    for (const EulerCase& c : hprCases)
        ExpectEulerRoundTrip(c, true);

    // At the heading poles pitch takes pitch - roll (at +90) or pitch + roll
    // (at -90).
    const EulerCase phrCases[] = {
        {30, 20, 10, 30, 20, 10},
        {-89, 170, -179, -89, 170, -179},
        {90, 30, 15, 90, 15, 0},
        {-90, 30, 15, -90, 45, 0},
    };
    // At heading 90 the pitch becomes 30 - 15 = 15, and at -90 it becomes 30 + 15 = 45.
    for (const EulerCase& c : phrCases)
        ExpectEulerRoundTrip(c, false);

    // The tracker's conversion: PHR angles through a matrix into HPR angles.
    mat3 m, again;
    float h, p, r;
    GenerateEulerPHR_MV(m, 40.0f, 25.0f, -60.0f);
    FactorEulerHPR_MV(m, h, p, r);
    GenerateEulerHPR_MV(again, h, p, r);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(again.ToPtr()[i], m.ToPtr()[i], 1e-6f);

    // NaN counts as the upper pole.
    mat3 broken = mat3::IDENTITY;
    // In the product rz * rx * ry, element [2][1] is the sine of the pitch, so the NaN reaches the
    // very value that decides whether the matrix is at a pole.
    broken[2][1] = nan;
    FactorEulerHPR_MV(broken, h, p, r);
    EXPECT_EQ(p, 90.0f);
    EXPECT_EQ(r, 0.0f);
}

TEST(TransformGenerators, DirectionAndHeadingPitch)
{
    vec3 d;
    DirectionFromEulerHP(d, 0, 0);
    EXPECT_EQ(d, vec3::UNIT_Z);
    DirectionFromEulerHP(d, 90, 0);
    EXPECT_TRUE(d.Equal(vec3::UNIT_X, 1e-6f));
    DirectionFromEulerHP(d, 0, 90);
    EXPECT_TRUE(d.Equal(-vec3::UNIT_Y, 1e-6f)); // a positive pitch looks down

    float heading, pitch;
    EulerHPFromDirection(vec3(0, 0, -1), heading, pitch);
    EXPECT_EQ(heading, 180.0f);
    EXPECT_EQ(pitch, 0.0f);
    // The pitches stop short of 90 and -90, because a direction straight up or down leaves the
    // heading undetermined.
    for (float h : {-179.0f, -90.0f, 0.0f, 45.0f, 180.0f})
        for (float p : {-89.0f, -30.0f, 0.0f, 60.0f})
        {
            DirectionFromEulerHP(d, h, p);
            EulerHPFromDirection(d, heading, pitch);
            EXPECT_NEAR(heading, h, 1e-4f);
            EXPECT_NEAR(pitch, p, 1e-4f);
        }
    // The vector has length 2, so its y is no valid sine of a pitch. The NaN shows that the caller
    // must pass a unit vector.
    EulerHPFromDirection(vec3(0, 2, 0), heading, pitch);
    EXPECT_TRUE(std::isnan(pitch));
}

TEST(TransformGenerators, AngleRemapping)
{
    struct Case
    {
        // to180 lies above -180 and up to 180. to90 folds that result back from the far half turn:
        // 100 gives 180 - 100 = 80, and 200 gives -160, then -180 + 160 = -20.
        float angle, to180, to90;
    } cases[] = {
        {0, 0, 0},
        {90, 90, 90},
        {91, 91, 89},
        {100, 100, 80},
        {180, 180, 0},
        {-180, 180, 0},
        {181, -179, -1},
        {200, -160, -20},
        {270, -90, -90},
        {280, -80, -80},
        {359.5f, -0.5f, -0.5f},
        {450, 90, 90},
        {540, 180, 0},
        {-540, 180, 0},
        {-91, -91, -89},
        {-100, -100, -80},
        {-270, 90, 90},
        {720, 0, 0},
        {-0.25f, -0.25f, -0.25f},
        {1e8f, -80, -80},      // 1e8 - 360 * 277777 = 280
        {2147483520.0f, 0, 0}, // 360 * 5965232: the largest float the integer path takes
        {-2147483648.0f, -128, -52},
    };
    for (const Case& c : cases)
    {
        // Both functions change their argument in place, so each needs its own copy.
        float a = c.angle, b = c.angle;
        RemapAngleTo180DegRange(a);
        RemapAngleTo90DegRange(b);
        EXPECT_EQ(a, c.to180) << c.angle;
        EXPECT_EQ(b, c.to90) << c.angle;
    }
}

TEST(TransformGenerators, AngleRemappingBeyondTheIntRangeIsDefined)
{
    // 2^31 and beyond: the exact remainder of the whole turns.
    float a = 2147483648.0f, b = 2147483648.0f;
    // 2^31 is 360 * 5965232 + 128, which leaves 128, and folding gives 180 - 128 = 52.
    RemapAngleTo180DegRange(a);
    RemapAngleTo90DegRange(b);
    EXPECT_EQ(a, 128.0f);
    EXPECT_EQ(b, 52.0f);
    for (float angle : {-2147483904.0f, 1e30f, -3e38f})
    {
        float remapped = angle;
        RemapAngleTo180DegRange(remapped);
        // fmod on doubles is exact, and floats this large are whole numbers, so the remainder is a
        // whole number below 360 in size and survives the cast to float. It can then go through
        // the ordinary path as the reference.
        float remainder = static_cast<float>(std::fmod(static_cast<double>(angle), 360.0));
        RemapAngleTo180DegRange(remainder);
        EXPECT_EQ(remapped, remainder) << angle;
        EXPECT_GT(remapped, -180.0f) << angle;
        EXPECT_LE(remapped, 180.0f) << angle;
    }
    for (float bad : {nan, inf, -inf})
    {
        float a = bad, b = bad;
        RemapAngleTo180DegRange(a);
        RemapAngleTo90DegRange(b);
        EXPECT_TRUE(std::isnan(a)) << bad;
        EXPECT_TRUE(std::isnan(b)) << bad;
    }
}

TEST(TransformGenerators, OrthographicProjectionDepthRanges)
{
    const float l = -2, r = 6, b = -1, t = 3, n = 0.5f, f = 10;
    struct Case
    {
        bool rightHanded, zeroToOne;
        // A right-handed view looks along -Z, so its near and far planes lie at -n and -f although
        // the call takes n and f as positive distances.
        float nearZ, farZ, nearDepth, farDepth;
    } cases[] = {
        {false, false, n, f, -1, 1},
        {false, true, n, f, 0, 1},
        {true, true, -n, -f, 0, 1},
        {true, false, -n, -f, -1, 1},
    };
    for (const Case& c : cases)
    {
        mat4 m;
        GenerateProjectionOrthoMV(m, c.rightHanded, c.zeroToOne, l, r, b, t, n, f);
        // Two opposite corners check scale and offset together. The x extent has centre 2 and half
        // width 4, so -2 maps to (-2 - 2) / 4 = -1 and 6 maps to 1.
        const vec4 nearPoint = MulColumn(m, vec4(l, b, c.nearZ, 1));
        const vec4 farPoint = MulColumn(m, vec4(r, t, c.farZ, 1));
        EXPECT_NEAR(nearPoint.z, c.nearDepth, 1e-6f);
        EXPECT_NEAR(farPoint.z, c.farDepth, 1e-6f);
        EXPECT_NEAR(nearPoint.x, -1, 1e-6f);
        EXPECT_NEAR(nearPoint.y, -1, 1e-6f);
        EXPECT_NEAR(farPoint.x, 1, 1e-6f);
        EXPECT_NEAR(farPoint.y, 1, 1e-6f);
        EXPECT_EQ(farPoint.w, 1.0f);
    }

    // The GUI's projection: left 0, right the width, bottom 0, top the height.
    mat4 gui;
    GenerateProjectionOrthoVM(gui, false, true, 0, 640, 0, 480, 0, 1);
    // Elements 12 to 14 are the offsets in the last row. x maps to 2x / 640 - 1, so its offset is
    // -1, and a near plane at 0 with depth starting at 0 needs no offset.
    EXPECT_EQ(gui.ToPtr()[12], -1.0f);
    EXPECT_EQ(gui.ToPtr()[13], -1.0f);
    EXPECT_EQ(gui.ToPtr()[14], 0.0f);
}

TEST(TransformGenerators, OrthographicProjectionWritesNothingForAZeroExtent)
{
    for (int zero = 0; zero < 3; ++zero)
    {
        mat4 m = Marked<mat4>();
        // Each pass empties one extent: the width, then the height, then the depth with near and
        // far both 2. The projection divides by these, so the matrix must stay as it was.
        GenerateProjectionOrthoVM(m, false, true, 0, zero == 0 ? 0 : 1, 0, zero == 1 ? 0 : 1, 2,
                                  zero == 2 ? 2 : 3);
        EXPECT_EQ(m, Marked<mat4>()) << zero;
        GenerateProjectionOrthoMV(m, true, false, 0, zero == 0 ? 0 : 1, 0, zero == 1 ? 0 : 1, 2,
                                  zero == 2 ? 2 : 3);
        EXPECT_EQ(m, Marked<mat4>()) << zero;
    }
    mat4 m = Marked<mat4>();
    GenerateProjectionOrthoMV(m, false, false, 0, nan, 0, 1, 0, 1);
    EXPECT_TRUE(std::isnan(m.ToPtr()[0])); // NaN is not 0 and goes on
}

} // namespace
} // namespace quillomard
