/*
 * Checks the scalar helpers against worked values: powers of two, rounding to int, minimum and
 * maximum, clamping, swapping, noise filtering and the mathematical constants. The tests share
 * nothing but the constant Top and build their own inputs, so they can run in any order. Float
 * results are compared with EXPECT_EQ and no tolerance, so a helper that changes the precision of
 * an intermediate step can fail here. Some checks compare addresses, because equal values would
 * not show which object a reference names.
 */
#include "mathtools/scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quillomard
{
namespace
{

// This is 2^31, the highest power of two a 32-bit unsigned int can hold, so rounding up from above
// it has no larger answer.
constexpr unsigned int Top = 0x80000000u;

TEST(PowerOf2, TableOfValues)
{
    struct Case
    {
        unsigned int x;
        bool is;
        // Zero has no power of two at or below it, so lequal and closest are 0 there while gequal
        // is 1. For 11 the distances are 3 to 8 and 5 to 16, so closest is 8.
        unsigned int gequal, lequal, closest;
    } cases[] = {
        {0, false, 1, 0, 0},
        {1, true, 1, 1, 1},
        {2, true, 2, 2, 2},
        {3, false, 4, 2, 4}, // tie goes up
        {5, false, 8, 4, 4},
        {6, false, 8, 4, 8}, // tie goes up
        {11, false, 16, 8, 8},
        {12, false, 16, 8, 16}, // tie goes up
        {1023, false, 1024, 512, 1024},
        {Top - 1, false, Top, Top / 2, Top},
        {Top, true, Top, Top, Top},
        {Top + 1, false, Top, Top, Top}, // beyond the top power: 2^31, below x
        {0xFFFFFFFFu, false, Top, Top, Top},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(IsPowerOf2(c.x), c.is);
        EXPECT_EQ(GEqualPowerOf2(c.x), c.gequal);
        EXPECT_EQ(LEqualPowerOf2(c.x), c.lequal);
        EXPECT_EQ(ClosestPowerOf2(c.x), c.closest);
    }
}

TEST(Round, AddsHalfAndCutsTowardZero)
{
    struct Case
    {
        float x;
        int expected;
    } cases[] = {
        {0.49f, 0},
        {0.5f, 1},
        {2.5f, 3},
        {-0.5f, 0},
        {-1.5f, -1},
        {-2.5f, -2},
        {-1.7f, -1},
        {-2.6f, -2},
        {-3.49f, -2},
        {1e9f, 1000000000},
        {-1e9f, -999999999},         // -1e9 + 0.5 cut toward zero
        {2147483520.0f, 2147483520}, // the largest float below 2^31
        {-2147483648.0f, -2147483647},
    };
    // -1.7 + 0.5 is -1.2, which cuts to -1 and not to the nearer -2. The -1e9 row needs the sum in
    // more than float precision: floats there are 64 apart, and the half would vanish.
    for (const Case& c : cases)
        EXPECT_EQ(Round(c.x), c.expected) << c.x;
}

TEST(Round, OutsideTheIntRangeSaturatesAndNaNGivesZero)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Round(2147483648.0f), std::numeric_limits<int>::max());
    EXPECT_EQ(Round(1e30f), std::numeric_limits<int>::max());
    EXPECT_EQ(Round(inf), std::numeric_limits<int>::max());
    // Floats are 256 apart beyond 2^31, so -2147483904 is the first one below the int range.
    // Converting it directly to int would be undefined in C++.
    EXPECT_EQ(Round(-2147483904.0f), std::numeric_limits<int>::min());
    EXPECT_EQ(Round(-inf), std::numeric_limits<int>::min());
    EXPECT_EQ(Round(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Scalar, MinAndMaxReturnTheFirstArgumentOnATie)
{
    const float a = 1.0f, b = 1.0f, c = 2.0f;
    EXPECT_EQ(&Min(a, b), &a);
    EXPECT_EQ(&Max(a, b), &a);
    EXPECT_EQ(&Min(c, a), &a);
    EXPECT_EQ(&Max(a, c), &c);
    EXPECT_EQ(&Min(c, a, b), &a);
    EXPECT_EQ(&Max(a, b, c), &c);
    EXPECT_EQ(Max(3u, 7u), 7u);
    EXPECT_EQ(Min(3.0, -7.0), -7.0);
}

TEST(Scalar, InRangeIsInclusiveAndFalseForNaN)
{
    const float t = 1e-6f;
    EXPECT_TRUE(InRange(t, -t, t));
    EXPECT_TRUE(InRange(-t, -t, t));
    // nextafter gives the very next float above t, the closest value that must fail.
    EXPECT_FALSE(InRange(std::nextafter(t, 1.0f), -t, t));
    EXPECT_FALSE(InRange(std::numeric_limits<float>::quiet_NaN(), -t, t));
}

TEST(Scalar, Clamps)
{
    unsigned int v = 5;
    EXPECT_EQ(&Clamp(v, 6u, 9u), &v);
    EXPECT_EQ(v, 6u);
    v = 12;
    EXPECT_EQ(Clamp(v, 6u, 9u), 9u);
    v = 1;
    // With the bounds reversed, 1 is raised to 9 and the upper bound 6 is not applied afterwards.
    EXPECT_EQ(Clamp(v, 9u, 6u), 9u); // low is tested first
    EXPECT_EQ(Clamp(-4, -3, 3), -3);
    EXPECT_EQ(Clamp(4, -3, 3), 3);
    EXPECT_EQ(Clamp(2, -3, 3), 2);

    int i = -2;
    EXPECT_EQ(ClampMin(i, 0), 0);
    EXPECT_EQ(ClampMax(i, -1), -1);
    float f = 2.5f;
    EXPECT_EQ(&ClampMax(f, 1.0f), &f);
    EXPECT_EQ(f, 1.0f);
    unsigned int u = 3;
    EXPECT_EQ(ClampMin(u, 10), 10u);
}

TEST(Scalar, SwapToBoolAbsAndRootsComputeInDouble)
{
    unsigned char a = 1, b = 2, temporary = 0;
    Swap(a, b, temporary);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(temporary, 1);
    float x = 1.0f, y = -1.0f;
    Swap(x, y);
    EXPECT_EQ(x, -1.0f);

    EXPECT_TRUE(ToBool(int32_t{-5}));
    EXPECT_FALSE(ToBool(uint32_t{0}));
    EXPECT_EQ(Abs(-2.0f), 2.0f);
    EXPECT_EQ(SquareRoot(2.0f), static_cast<float>(std::sqrt(2.0)));

    float s, c;
    SinCos(&s, &c, 90.0f);
    EXPECT_EQ(s, 1.0f);
    EXPECT_EQ(c, static_cast<float>(std::cos(std::atan(1.0) * 2)));
    EXPECT_GT(c, 0.0f); // cos 90 is not exactly 0
}

TEST(Scalar, NoiseFiltersZeroTheClosedBandAndPassNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float values[] = {5e-7f, -1e-6f, 1.1e-6f, -0.0f, nan, 3.0f};
    float filtered[6];
    NoiseFilteredValues(filtered, values, 6, 1e-6f);
    EXPECT_EQ(filtered[0], 0.0f);
    EXPECT_EQ(filtered[1], 0.0f);
    // EXPECT_EQ treats -0 and +0 as equal, so the sign bit is checked separately.
    EXPECT_FALSE(std::signbit(filtered[1])); // +0
    EXPECT_EQ(filtered[2], 1.1e-6f);
    EXPECT_FALSE(std::signbit(filtered[3]));
    EXPECT_TRUE(std::isnan(filtered[4]));
    EXPECT_EQ(filtered[5], 3.0f);
    EXPECT_EQ(values[0], 5e-7f); // the source stays

    float zeroBand[] = {-0.0f, 0.0f, 1e-30f};
    NoiseFilterValues(zeroBand, 3, 0.0f);
    EXPECT_FALSE(std::signbit(zeroBand[0]));
    EXPECT_EQ(zeroBand[2], 1e-30f);
}

TEST(MathConstants, HaveTheirDefinedValues)
{
    using namespace math_constants;
    EXPECT_EQ(Pi, 4.0 * std::atan(1.0));
    EXPECT_EQ(PiOver180, 4.0 * std::atan(1.0) / 180.0);
    EXPECT_EQ(_180OverPi, 180.0 / (4.0 * std::atan(1.0)));
    EXPECT_EQ(Log10_Of_2, std::log10(2.0));
    EXPECT_EQ(VectorOrthogonalTestDefaultMaxCosAngle,
              static_cast<float>(std::cos(DegToRad(89.9999))));
    // The cosine of 89.9999 degrees is the sine of 0.0001 degrees, about 0.0001 * pi / 180 =
    // 1.745e-6.
    EXPECT_EQ(VectorOrthogonalTestDefaultMaxCosAngle, 1.7453292e-06f);
    EXPECT_EQ(VectorParallelTestDefaultMinCosAngle, static_cast<float>(std::cos(DegToRad(0.0001))));
    // The cosine is about 1 - 1.5e-12, far closer to 1 than to the next float below, so it rounds
    // to 1.
    EXPECT_EQ(VectorParallelTestDefaultMinCosAngle, 1.0f);
    EXPECT_EQ(PlusInfinity, std::numeric_limits<double>::max());
    EXPECT_EQ(MinusInfinity, -std::numeric_limits<double>::max());
    // The constant is the largest finite double, and narrowing it to float gives a true infinity.
    EXPECT_EQ(static_cast<float>(PlusInfinity), std::numeric_limits<float>::infinity());
    EXPECT_EQ(MatrixInverseDefaultDeterminantTolerance, 1e-6f);
    EXPECT_EQ(VectorEqualTestDefaultToleranceRadius, 1e-4f);
}

} // namespace
} // namespace quillomard
