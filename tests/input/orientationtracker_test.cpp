/*
 * Drives the orientation tracker first as a bare object fed by hand, then as part of a DirectInput
 * device that reads virtual hardware. SetOrientation stores the raw reading in the form it came in
 * and works out the raw and the modified axes at once, so modifiers must be set before the reading
 * they are to shape. The tests gather a set of axes into a matrix and compare it with one
 * generated from known angles. On the device path the hardware axes are set first, then Sample
 * carries them into the tracker, and only then do the getters show them.
 */
#include "framework/orientationtracker.h"
#include "mathtools/transformgenerators.h"
#include "platform/dinput/virtual/virtualinputdevice.h"

#include "support/trackerglovedevices.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <sstream>

namespace quillomard
{
namespace
{

using platform::VirtualInputDevice;
using testing_support::BareOrientationTracker;
using testing_support::DirectInputTrackerDevice;
using testing_support::VirtualInputTest;
using Mode = OrientationTracker::eSamplingMode;

// NaN compares unequal even to itself, so results are checked with std::isnan or AllFinite and not
// with EXPECT_EQ.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Infinity does compare equal to itself, which lets a stored infinite pitch be checked with
// EXPECT_EQ.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Reference orientation for angles in degrees, built without a tracker, so the expected side does
// not depend on the class under test.
mat3 HPR(float heading, float pitch, float roll)
{
    mat3 m;
    GenerateEulerHPR_MV(m, heading, pitch, roll);
    return m;
}

// Rotation in degrees about a single axis. A quarter turn about Y carries +Z onto +X, which fixes
// the sign the expectations rely on.
mat3 Rotation(float angle, eAxis axis)
{
    mat3 m;
    GenerateRotateMV(m, angle, axis);
    return m;
}

// The modified axes as the columns of a matrix.
mat3 Modified(const OrientationTracker& tracker)
{
    vec3 x, y, z;
    tracker.GetOrientation(x, y, z);
    mat3 m;
    GenerateRotateMV(m, x, y, z);
    return m;
}

// Same layout as Modified, but from the axes before reversal and T. The raw angles and the raw
// quaternion are separate readings behind other overloads of GetOrientationRaw and need not agree
// with these axes.
mat3 Raw(const OrientationTracker& tracker)
{
    vec3 x, y, z;
    tracker.GetOrientationRaw(x, y, z);
    mat3 m;
    GenerateRotateMV(m, x, y, z);
    return m;
}

// Compares element by element without stopping, so a failure lists each wrong element with its
// place. A NaN element fails too, because its distance is never within the tolerance. Callers
// widen the tolerance to 1e-4 where hardware units or large remainders add rounding.
void ExpectNear(const mat3& actual, const mat3& expected, float tolerance = 1e-5f)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(actual[row][column], expected[row][column], tolerance)
                << "row " << row << ", column " << column;
}

// Exact comparison, for axes that must not have moved or that two trackers worked out from equal
// angles. Use ExpectNear when the two sides are computed in different ways, as the last bits may
// then differ.
void ExpectEqual(const mat3& actual, const mat3& expected)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(actual[row][column], expected[row][column])
                << "row " << row << ", column " << column;
}

// Stops at the first NaN or infinite element. The tests use the negated result, so one such
// element is enough to count an orientation as meaningless; the others may still be finite.
bool AllFinite(const mat3& m)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (!std::isfinite(m[row][column]))
                return false;
    return true;
}

// Pins the state before the first reading: unit axes, zero angles, the identity quaternion and
// vector mode. The reverse modifiers are enabled as a whole while no single angle is reversed.
TEST(OrientationTracker, NewTracker)
{
    BareOrientationTracker tracker;
    EXPECT_EQ(tracker.GetControllerInterfaceName(), "OrientationTracker");
    ExpectEqual(Modified(tracker), mat3::IDENTITY);
    ExpectEqual(Raw(tracker), mat3::IDENTITY);
    // Starting from 1 makes the test fail if the getter leaves an argument unwritten.
    float heading = 1, pitch = 1, roll = 1;
    tracker.GetOrientationRaw(heading, pitch, roll);
    EXPECT_EQ(heading, 0.0f);
    EXPECT_EQ(pitch, 0.0f);
    EXPECT_EQ(roll, 0.0f);
    quat q;
    tracker.GetOrientationRaw(q);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(tracker.GetSamplingMode(), OrientationTracker::VectorMode);
    EXPECT_TRUE(tracker.AreEnabledReverseModifiers());
    EXPECT_FALSE(tracker.IsEnabledHPRModifier());
    EXPECT_FALSE(tracker.IsReversedHead() || tracker.IsReversedPitch() || tracker.IsReversedRoll());
    // Support means reported by the hardware, so even the current VectorMode counts as unsupported
    // here. The range runs past the real modes to cover values such as 3.
    for (unsigned int mode = 0; mode < 5; ++mode)
        EXPECT_FALSE(tracker.IsSupportedSamplingMode(static_cast<Mode>(mode))) << mode;

    std::ostringstream dump;
    // The second argument is the indentation in tabs: 2 puts two tabs before each line. VectorMode
    // has no line of its own.
    tracker.DumpControllerInfo(dump, 2);
    EXPECT_EQ(dump.str(), "\t\tResetOrientation: false\n"
                          "\t\tResetHead.......: false\n"
                          "\t\tResetPitch......: false\n"
                          "\t\tResetRoll.......: false\n"
                          "\t\tEulerMode.......: false\n"
                          "\t\tQuaternionMode..: false\n");
}

TEST(OrientationTracker, DumpShowsTheReportedCapabilities)
{
    BareOrientationTracker tracker;
    // The arguments stand for orientation, head, pitch and roll in that order, so true, false,
    // true, false shows up as true on the first and third line.
    tracker.ReportHardwareCaps_ResetControls(true, false, true, false);
    // Reporting VectorMode leaves no trace in the text, since the dump lists only the other two
    // modes.
    tracker.ReportHardwareCaps_SamplingMode(OrientationTracker::VectorMode, true);
    tracker.ReportHardwareCaps_SamplingMode(OrientationTracker::QuaternionMode, true);
    tracker.ReportHardwareCaps_SamplingMode(static_cast<Mode>(3), true); // no such mode
    std::ostringstream dump;
    tracker.DumpControllerInfo(dump, 0);
    EXPECT_EQ(dump.str(), "ResetOrientation: true\n"
                          "ResetHead.......: false\n"
                          "ResetPitch......: true\n"
                          "ResetRoll.......: false\n"
                          "EulerMode.......: false\n"
                          "QuaternionMode..: true\n");
    // The report for mode 3 was dropped when it was made: neither the dump nor this query shows
    // it.
    EXPECT_FALSE(tracker.IsSupportedSamplingMode(static_cast<Mode>(3)));
}

// Heading 30, pitch 20, roll 10 through the modifiers: each reversed angle is
// negated before the rotation is rebuilt behind T; with the reverse modifiers
// off the factors do nothing and T applies to the raw axes.
TEST(OrientationTracker, ModifiersShapeTheAngleForm)
{
    // As the left factor, T acts after the tracker's own rotation on column vectors.
    const mat3 turnY = Rotation(90.0f, AXIS_Y);
    const struct
    {
        const char* name;
        bool reverseModifiers, head, pitch, roll;
        mat3 transform;
        // The head case is spelled out as roll about Z times pitch about X times heading about Y,
        // which checks the order of the factors without leaning on the Euler generator.
        mat3 expected;
    } cases[] = {
        {"plain", true, false, false, false, mat3::IDENTITY, HPR(30, 20, 10)},
        {"modifiers off", false, false, false, false, mat3::IDENTITY, HPR(30, 20, 10)},
        {"head reversed", true, true, false, false, mat3::IDENTITY,
         Rotation(10, AXIS_Z) * Rotation(20, AXIS_X) * Rotation(-30, AXIS_Y)},
        {"head reversed, modifiers off", false, true, false, false, mat3::IDENTITY,
         HPR(30, 20, 10)},
        {"pitch and roll reversed", true, false, true, true, mat3::IDENTITY, HPR(30, -20, -10)},
        {"all reversed", true, true, true, true, mat3::IDENTITY, HPR(-30, -20, -10)},
        {"transform", true, false, false, false, turnY, turnY * HPR(30, 20, 10)},
        {"transform, modifiers off", false, false, false, false, turnY, turnY * HPR(30, 20, 10)},
        {"transform and roll reversed", true, false, false, true, turnY, turnY * HPR(30, 20, -10)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BareOrientationTracker tracker;
        // All modifiers go in before SetOrientation, because the modified axes are worked out
        // there and later changes would not reach them.
        tracker.EnableReverseModifiers(c.reverseModifiers);
        tracker.SetReverseHead(c.head);
        tracker.SetReversePitch(c.pitch);
        tracker.SetReverseRoll(c.roll);
        tracker.SetTransform(c.transform);
        tracker.SetOrientation(30.0f, 20.0f, 10.0f);
        ExpectNear(Modified(tracker), c.expected);
        // The raw axes are the same in each case: neither the reversals nor T may leak into them.
        ExpectNear(Raw(tracker), HPR(30, 20, 10));
        // The flags read back as set even where the reverse modifiers are off; switching those off
        // ignores the flags but does not clear them.
        EXPECT_EQ(tracker.IsReversedHead(), c.head);
        EXPECT_EQ(tracker.IsReversedPitch(), c.pitch);
        EXPECT_EQ(tracker.IsReversedRoll(), c.roll);
    }
}

// The raw angles stay as handed over; the orientation is built from heading
// and roll in (-180, 180] and the pitch folded into [-90, 90].
TEST(OrientationTracker, AnglesAreRemappedAfterTheyAreStored)
{
    // First row: heading 190 - 360 = -170, pitch 100 folds to 180 - 100 = 80, and roll -180
    // becomes 180 because the range is open at its lower end. Third row: 720 is two turns and
    // gives 0, 450 - 360 = 90, -540 + 720 = 180. Folding the pitch does not turn heading or roll
    // by 180 as well. The last row holds values already at the limits, which stay.
    const struct
    {
        float heading, pitch, roll;
        float remappedHeading, remappedPitch, remappedRoll;
    } cases[] = {{190, 100, -180, -170, 80, 180},
                 {-190, -100, 360, 170, -80, 0},
                 {720, 450, -540, 0, 90, 180},
                 {180, -90, 180, 180, -90, 180}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.heading << ", " << c.pitch << ", " << c.roll);
        BareOrientationTracker tracker;
        tracker.SetOrientation(c.heading, c.pitch, c.roll);
        float heading, pitch, roll;
        tracker.GetOrientationRaw(heading, pitch, roll);
        // Exact equality holds because the angles are stored before the remapping, so 190 comes
        // back as 190 and not as -170.
        EXPECT_EQ(heading, c.heading);
        EXPECT_EQ(pitch, c.pitch);
        EXPECT_EQ(roll, c.roll);

        // The second tracker gets angles already in range. They must pass through the remapping
        // unchanged, or the exact comparison below would fail.
        BareOrientationTracker remapped;
        remapped.SetOrientation(c.remappedHeading, c.remappedPitch, c.remappedRoll);
        ExpectEqual(Modified(tracker), Modified(remapped));
        // The raw axes, unlike the raw angles, come from the remapped values.
        ExpectEqual(Raw(tracker), Raw(remapped));
    }
}

// With the HPR modifier the angles are meant in pitch-heading-roll order.
TEST(OrientationTracker, HPRModifierReadsPitchHeadingRoll)
{
    BareOrientationTracker tracker;
    // The flag has to be set before the angles are handed over, since it decides how they are
    // turned into axes.
    tracker.EnableHPRModifier(true);
    EXPECT_TRUE(tracker.IsEnabledHPRModifier());
    tracker.SetOrientation(30.0f, 20.0f, 10.0f);
    // The reference takes the same three numbers in the same places, so the result differs from
    // HPR(30, 20, 10) only through the order of the rotations.
    mat3 expected;
    GenerateEulerPHR_MV(expected, 30.0f, 20.0f, 10.0f);
    ExpectNear(Modified(tracker), expected);
    float heading, pitch, roll;
    tracker.GetOrientationRaw(heading, pitch, roll);
    // The modifier changes how the axes are built, not what is stored: the first argument still
    // reads back as the heading.
    EXPECT_EQ(heading, 30.0f);
}

TEST(OrientationTracker, TransformAppliesToTheRawAxes)
{
    BareOrientationTracker tracker;
    // With the reverse modifiers off no angles are rebuilt, and the modified axes are simply T
    // times the raw ones.
    tracker.EnableReverseModifiers(false);
    tracker.SetTransform(Rotation(90.0f, AXIS_Y));
    // Y and Z as given complete to X = Y x Z = +X, so the raw axes are the identity and the
    // modified axes show T itself.
    tracker.SetOrientation(vec3::UNIT_Y, vec3::UNIT_Z);
    vec3 x, y, z;
    tracker.GetOrientation(x, y, z);
    // T turns +Z onto +X and, below, +X onto -Z.
    EXPECT_NEAR(z.x, 1.0f, 1e-6f);
    EXPECT_NEAR(z.y, 0.0f, 1e-6f);
    EXPECT_NEAR(z.z, 0.0f, 1e-6f);
    EXPECT_NEAR(x.z, -1.0f, 1e-6f);
}

// The two given directions are kept, only scaled to unit length; X = Y x Z
// is not scaled again.
TEST(OrientationTracker, TwoAxesAreKeptAsGiven)
{
    BareOrientationTracker tracker;
    // Y is scaled from length 2 to (0, 1, 0) and Z from (0, 3, 3) to (0, 0.7071, 0.7071). They
    // stand at 45 degrees, and neither is bent to make a right angle.
    tracker.SetOrientation(vec3(0.0f, 2.0f, 0.0f), vec3(0.0f, 3.0f, 3.0f));
    vec3 x, y, z;
    tracker.GetOrientationRaw(x, y, z);
    const float half = std::sqrt(0.5f);
    EXPECT_FLOAT_EQ(y.y, 1.0f);
    EXPECT_FLOAT_EQ(z.y, half);
    EXPECT_FLOAT_EQ(z.z, half);
    EXPECT_FLOAT_EQ(x.x, half);
    // Y x Z has the length of the sine of the angle between them, here sin 45 = 0.7071. Code that
    // takes the raw X for a unit vector would be wrong for such input.
    EXPECT_FLOAT_EQ(x.Length(), half);
    EXPECT_EQ(x.y, 0.0f);
    EXPECT_EQ(x.z, 0.0f);
}

// Each form of SetOrientation updates the axes but only its own raw reading, so the other raw
// getters keep what they held before. The steps share one tracker and depend on their order.
TEST(OrientationTracker, DirectionAndQuaternionForms)
{
    BareOrientationTracker tracker;
    // Looking along +X is heading 90; a roll of 370 is one of 10.
    tracker.SetOrientation(vec3(5.0f, 0.0f, 0.0f), 370.0f);
    // The length of 5 drops out; only the direction counts.
    ExpectNear(Modified(tracker), HPR(90, 0, 10));
    float heading = 1, pitch = 1, roll = 1;
    tracker.GetOrientationRaw(heading, pitch, roll);
    // The heading of 90 found from the direction goes into the axes only. The raw angles stay at
    // 0, as no angles were handed over.
    EXPECT_EQ(heading, 0.0f);
    quat q;
    tracker.GetOrientationRaw(q);
    EXPECT_EQ(q.w, 1.0f);

    // Looking down at 30 degrees below the horizon is pitch 30.
    tracker.SetOrientation(vec3(0.0f, -0.5f, std::sqrt(0.75f)), 0.0f);
    // The direction has unit length, 0.25 + 0.75 = 1, and its Y of -0.5 is -sin 30, so a positive
    // pitch looks down.
    ExpectNear(Modified(tracker), HPR(0, 30, 0));

    // A quaternion of any length: a quarter turn about Y is heading 90.
    const quat turn(0.0f, 3.0f * std::sqrt(0.5f), 0.0f, 3.0f * std::sqrt(0.5f));
    // The quaternion has length 3; the common factor must drop out before the axes are built, or
    // they would not match a pure rotation.
    tracker.SetOrientation(turn);
    ExpectNear(Modified(tracker), HPR(90, 0, 0));
    tracker.GetOrientationRaw(q);
    // The raw quaternion comes back unscaled, with y and w still near 2.12.
    EXPECT_EQ(q.y, turn.y);
    EXPECT_EQ(q.w, turn.w);
    tracker.GetOrientationRaw(heading, pitch, roll);
    EXPECT_EQ(heading, 0.0f);

    // The angle form leaves the quaternion.
    tracker.SetOrientation(10.0f, 20.0f, 30.0f);
    tracker.GetOrientationRaw(q);
    // The value from the quaternion step is still there after angles were set. It is the last
    // quaternion handed over, not the current orientation.
    EXPECT_EQ(q.y, turn.y);
}

TEST(OrientationTracker, ChangedModifiersWaitForTheNextOrientation)
{
    BareOrientationTracker tracker;
    tracker.SetOrientation(30.0f, 20.0f, 10.0f);
    // Snapshot taken with the default modifiers, to be compared exactly after the setters have
    // run.
    const mat3 before = Modified(tracker);
    tracker.SetReverseHead(true);
    tracker.SetTransform(Rotation(45.0f, AXIS_X));
    tracker.EnableHPRModifier(true);
    tracker.EnableReverseModifiers(false);
    // The getter returns stored axes and does not work them out afresh, so no setter shows until
    // SetOrientation runs again.
    ExpectEqual(Modified(tracker), before);
}

// Readings that are no numbers, or too large for whole turns to be counted
// in integers, pass without trapping: the huge ones by their exact
// remainder, the others as readings without meaning until the next valid one.
TEST(OrientationTracker, ReadingsOutsideTheNumbersStayDefined)
{
    BareOrientationTracker tracker;
    // 3e9 leaves a remainder of 120 degrees. The float nearest to -1e12 is -999999995904, which
    // leaves -144.
    tracker.SetOrientation(3.0e9f, 0.0f, -1.0e12f);
    BareOrientationTracker reduced;
    // The remainder is taken in double from the float value, not from the decimal literal, so both
    // trackers start from the same number. std::fmod keeps the sign of its first argument.
    reduced.SetOrientation(static_cast<float>(std::fmod(static_cast<double>(3.0e9f), 360.0)), 0.0f,
                           static_cast<float>(std::fmod(static_cast<double>(-1.0e12f), 360.0)));
    ExpectNear(Modified(tracker), Modified(reduced), 1e-4f);

    const struct
    {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so one table can reach
        // the angle, direction, two-axis and quaternion overloads.
        void (*hand)(BareOrientationTracker&);
    } inputs[] = {
        {"NaN heading",
         [](BareOrientationTracker& t)
         {
             t.SetOrientation(kNaN, 0.0f, 0.0f);
         }},
        {"NaN pitch",
         [](BareOrientationTracker& t)
         {
             t.SetOrientation(0.0f, kNaN, 0.0f);
         }},
        {"infinite roll",
         [](BareOrientationTracker& t)
         {
             // An infinite angle has no remainder by 360, so it cannot be reduced the way the huge
             // finite angles above are.
             t.SetOrientation(0.0f, 0.0f, -kInfinity);
         }},
        {"NaN direction",
         [](BareOrientationTracker& t)
         {
             t.SetOrientation(vec3(kNaN, 0.0f, 1.0f), 0.0f);
         }},
        {"NaN roll",
         [](BareOrientationTracker& t)
         {
             // Here the direction is valid and the roll alone spoils the axes.
             t.SetOrientation(vec3::UNIT_Z, kNaN);
         }},
        {"zero direction",
         [](BareOrientationTracker& t)
         {
             // A zero vector cannot be scaled to unit length. It must show as a meaningless
             // orientation and not pass for a default one.
             t.SetOrientation(vec3::ZERO, 0.0f);
         }},
        {"NaN axis",
         [](BareOrientationTracker& t)
         {
             // Y is valid here; one bad axis is enough.
             t.SetOrientation(vec3::UNIT_Y, vec3(0, kNaN, 1));
         }},
        {"NaN quaternion",
         [](BareOrientationTracker& t)
         {
             t.SetOrientation(quat(0.0f, kNaN, 0.0f, 1.0f));
         }},
        {"zero quaternion",
         [](BareOrientationTracker& t)
         {
             // A zero quaternion has no length to divide by and stands for no rotation, not for
             // the identity.
             t.SetOrientation(quat::ZERO);
         }},
    };
    for (const auto& input : inputs)
    {
        SCOPED_TRACE(input.name);
        // The modified axes come about in two ways, rebuilt from angles or taken from the raw
        // axes, and both must let the bad reading show.
        for (bool reverseModifiers : {true, false})
        {
            tracker.EnableReverseModifiers(reverseModifiers);
            input.hand(tracker);
            EXPECT_FALSE(AllFinite(Modified(tracker)));
            // The same tracker serves all inputs, so this valid reading also proves that no NaN
            // stays behind for the next one.
            tracker.SetOrientation(30.0f, 20.0f, 10.0f);
            ExpectNear(Modified(tracker), HPR(30, 20, 10));
        }
    }
    float heading, pitch, roll;
    // The raw angles are not filtered: NaN and infinity read back just as they were handed over.
    tracker.SetOrientation(kNaN, kInfinity, 0.0f);
    tracker.GetOrientationRaw(heading, pitch, roll);
    EXPECT_TRUE(std::isnan(heading));
    EXPECT_EQ(pitch, kInfinity);
}

// The readings go back to the unit axes first; the driver is asked only for
// a supported mode other than the current one, and the mode changes only
// when it succeeds.
TEST(OrientationTracker, SamplingModeSwitches)
{
    // The current mode succeeds without a driver call, even though it was not reported as
    // supported. Mode 7 is refused although it was reported, because a report for an unknown mode
    // has no effect.
    const struct
    {
        const char* name;
        Mode mode;
        // The first flag is what the hardware reports for the mode, the second what the driver
        // hook answers if it is asked.
        bool supported, hookResult;
        bool result, hookCalled;
        Mode modeAfter;
    } cases[] = {
        {"current mode", OrientationTracker::VectorMode, false, false, true, false,
         OrientationTracker::VectorMode},
        {"unsupported", OrientationTracker::EulerMode, false, true, false, false,
         OrientationTracker::VectorMode},
        {"no such mode", static_cast<Mode>(7), true, true, false, false,
         OrientationTracker::VectorMode},
        {"driver fails", OrientationTracker::QuaternionMode, true, false, false, true,
         OrientationTracker::VectorMode},
        {"switched", OrientationTracker::EulerMode, true, true, true, true,
         OrientationTracker::EulerMode},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BareOrientationTracker tracker;
        tracker.ReportHardwareCaps_SamplingMode(c.mode, c.supported);
        tracker.hookResult = c.hookResult;
        // Two forms are set so that both the raw angles and the raw quaternion have something to
        // lose in the reset.
        tracker.SetOrientation(30.0f, 20.0f, 10.0f);
        tracker.SetOrientation(quat(0.0f, 1.0f, 0.0f, 1.0f));
        EXPECT_EQ(tracker.SetSamplingMode(c.mode), c.result);
        // modeCalls holds one entry per request that reached the driver, which tells a refusal by
        // the tracker from one by the driver.
        EXPECT_EQ(tracker.modeCalls.size(), c.hookCalled ? 1u : 0u);
        EXPECT_EQ(tracker.GetSamplingMode(), c.modeAfter);
        // The readings are gone in each case, including those where the switch was refused. A
        // caller must sample again after SetSamplingMode whatever it returns.
        ExpectEqual(Modified(tracker), mat3::IDENTITY);
        ExpectEqual(Raw(tracker), mat3::IDENTITY);
        float heading, pitch, roll;
        tracker.GetOrientationRaw(heading, pitch, roll);
        EXPECT_EQ(heading, 0.0f);
        quat q;
        tracker.GetOrientationRaw(q);
        EXPECT_EQ(q.y, 0.0f);
        EXPECT_EQ(q.w, 1.0f);
    }
}

// A reset reaches the driver only when the hardware reports it, and changes
// no reading in the tracker.
TEST(OrientationTracker, ResetsReachTheDriverWhenReported)
{
    using Reset = bool (OrientationTracker::*)();
    // The order orientation, head, pitch, roll is shared by this array, the arguments of
    // ReportHardwareCaps_ResetControls and the counters in resetCalls, so one index serves all
    // three.
    const Reset resets[4] = {&OrientationTracker::ResetOrientation, &OrientationTracker::ResetHead,
                             &OrientationTracker::ResetPitch, &OrientationTracker::ResetRoll};
    for (unsigned int reset = 0; reset < 4; ++reset)
    {
        SCOPED_TRACE(reset);
        BareOrientationTracker tracker;
        tracker.SetOrientation(30.0f, 20.0f, 10.0f);
        const mat3 before = Modified(tracker);
        // Without the capability the call returns false before the driver hook, and the counter
        // stays at 0.
        EXPECT_FALSE((tracker.*resets[reset])());
        EXPECT_EQ(tracker.resetCalls[reset], 0u);

        // Only one capability is reported per pass, so a reset wired to the wrong flag would be
        // caught.
        bool reported[4] = {};
        reported[reset] = true;
        tracker.ReportHardwareCaps_ResetControls(reported[0], reported[1], reported[2],
                                                 reported[3]);
        EXPECT_TRUE((tracker.*resets[reset])());
        // The hook now fails; the reset must pass that result on instead of returning true because
        // the capability is there.
        tracker.hookResult = false;
        EXPECT_FALSE((tracker.*resets[reset])());
        std::array<unsigned int, 4> calls = {};
        // One successful and one failed call both reached the driver, which makes 2. The other
        // three counters must still be 0.
        calls[reset] = 2;
        EXPECT_EQ(tracker.resetCalls, calls);
        // Even an accepted reset leaves the axes alone; its effect comes with later readings from
        // the hardware.
        ExpectEqual(Modified(tracker), before);
    }
}

// Fixture joining a virtual tracker to a DirectInput device that opens it through the proxy of
// VirtualInputTest. Tests set the hardware with Hold and then call Sample themselves; nothing
// reaches the tracker in between.
class TrackerDevice : public VirtualInputTest
{
protected:
    // Hundredths of degrees and of units.
    void Hold(float x, float y, float z, float heading, float pitch, float roll)
    {
        // Pitch stands before heading, as the rotation axes follow the X, Y, Z order of the
        // positions. Each value is scaled by 100 and rounded, so 12.34 becomes 1234.
        const float values[6] = {x, y, z, pitch, heading, roll};
        for (unsigned int axis = 0; axis < 6; ++axis)
            m_hardware.SetAxis(axis, static_cast<std::int32_t>(std::lround(values[axis] * 100)));
    }
    // The device is both kinds of tracker at once. Binding it to one base picks the role a test
    // speaks to, which matters for names both have, such as SetTransform.
    OrientationTracker& Orientation() { return m_tracker; }
    PositionTracker& Position() { return m_tracker; }

    // Must be declared before m_tracker, whose initialiser asks this device for its instance GUID.
    // Members are destroyed in reverse, so the hardware also outlives the tracker that opened it.
    VirtualInputDevice m_hardware = VirtualInputDevice::Tracker("Test tracker", {});
    DirectInputTrackerDevice m_tracker{m_proxy, m_hardware.GetInstanceGuid()};
};

TEST_F(TrackerDevice, ControllersAreFoundByInterfaceName)
{
    EXPECT_EQ(m_tracker.GetNumControllers(), 2u);
    // The casts turn both sides into the same base type, so the comparison is between the
    // controller parts of one object.
    EXPECT_EQ(m_tracker.FindController("OrientationTracker"),
              static_cast<HIDController*>(&Orientation()));
    EXPECT_EQ(m_tracker.FindController("PositionTracker"),
              static_cast<HIDController*>(&Position()));
    // Both controllers name the device that contains them as their parent.
    EXPECT_EQ(&Orientation().GetParentHID(), static_cast<HumanInterfaceDevice*>(&m_tracker));
    EXPECT_EQ(&Position().GetParentHID(), static_cast<HumanInterfaceDevice*>(&m_tracker));
    EXPECT_TRUE(Orientation().IsSupportedResetHead());
    EXPECT_TRUE(Orientation().IsSupportedSamplingMode(OrientationTracker::QuaternionMode));
    EXPECT_TRUE(Position().IsSupportedResetZ());
}

// Every mode hands the hardware's orientation over in its own form, and the
// tracker makes the same axes of each; only the matching raw reading moves.
TEST_F(TrackerDevice, EveryModeGivesTheSameOrientation)
{
    // Set once before the loop: the hardware keeps its position, and only the form in which it is
    // read changes.
    Hold(0, 0, 0, 30, 20, 10);
    // VectorMode comes last because the tracker starts in it. This way each pass is a real switch,
    // and the checks after the loop begin from VectorMode.
    for (Mode mode : {OrientationTracker::EulerMode, OrientationTracker::QuaternionMode,
                      OrientationTracker::VectorMode})
    {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(Orientation().SetSamplingMode(mode));
        // The switch has put the readings back to the unit axes, so without this sample there
        // would be nothing to compare.
        m_tracker.Sample();
        ExpectNear(Modified(Orientation()), HPR(30, 20, 10), 1e-4f);
        float heading, pitch, roll;
        Orientation().GetOrientationRaw(heading, pitch, roll);
        quat q;
        Orientation().GetOrientationRaw(q);
        // The raw heading is non-zero in Euler mode only: the switch clears it, and the other
        // modes do not write it. The raw quaternion behaves the same way in its own mode.
        EXPECT_EQ(heading != 0.0f, mode == OrientationTracker::EulerMode);
        EXPECT_EQ(q.w != 1.0f, mode == OrientationTracker::QuaternionMode);
    }
    // The mode is still supported, but the driver now refuses, so the tracker must stay in
    // VectorMode.
    m_tracker.AcceptModeSwitches(false);
    EXPECT_FALSE(Orientation().SetSamplingMode(OrientationTracker::EulerMode));
    EXPECT_EQ(Orientation().GetSamplingMode(), OrientationTracker::VectorMode);
}

// A reset makes the hardware's current reading the zero of that angle or
// coordinate; the modifiers then apply to what is left.
TEST_F(TrackerDevice, ResetsAndModifiersThroughTheHardware)
{
    Hold(12.34f, -5, 7, 30, 20, 10);
    m_tracker.Sample();
    EXPECT_NEAR(Position().GetPosition().x, 12.34f, 1e-4f);
    EXPECT_TRUE(Orientation().ResetHead());
    EXPECT_TRUE(Position().ResetX());
    // The resets only move the zero points. The readings follow with this sample.
    m_tracker.Sample();
    // Heading 30 less the new zero of 30 gives 0, while pitch and roll were not reset and keep 20
    // and 10.
    ExpectNear(Modified(Orientation()), HPR(0, 20, 10), 1e-4f);
    EXPECT_EQ(Position().GetPosition().x, 0.0f);
    EXPECT_NEAR(Position().GetPosition().y, -5.0f, 1e-4f);

    Orientation().SetReverseRoll(true);
    Position().SetReverseZ(true);
    Hold(12.34f, -5, 7, 40, 20, 10);
    m_tracker.Sample();
    // Heading is 40 - 30 = 10, counted from the zero set earlier. The reversal then makes roll
    // -10, and Z goes from 7 to -7 while its raw value stays 7.
    ExpectNear(Modified(Orientation()), HPR(10, 20, -10), 1e-4f);
    EXPECT_NEAR(Position().GetPosition().z, -7.0f, 1e-4f);
    EXPECT_NEAR(Position().GetPositionRaw().z, 7.0f, 1e-4f);

    EXPECT_TRUE(Orientation().ResetOrientation());
    EXPECT_TRUE(Position().ResetPosition());
    m_tracker.Sample();
    // The roll reversal is still on, but it has nothing to act on once the reset has brought the
    // angles to zero.
    ExpectNear(Modified(Orientation()), mat3::IDENTITY, 1e-5f);
    EXPECT_EQ(Position().GetPosition().x, 0.0f);
}

TEST_F(TrackerDevice, TrackerWithoutOrientationOffersNoReset)
{
    VirtualInputDevice::TrackerLayout layout;
    // Leaves a tracker with positions only, so the device has no orientation capability to report.
    layout.orientation = false;
    VirtualInputDevice hardware = VirtualInputDevice::Tracker("Position only", layout);
    DirectInputTrackerDevice tracker(m_proxy, hardware.GetInstanceGuid());
    OrientationTracker& orientation = tracker;
    // Refused for lack of the capability, as on a bare tracker that was told of none.
    EXPECT_FALSE(orientation.ResetOrientation());
    EXPECT_FALSE(orientation.SetSamplingMode(OrientationTracker::EulerMode));
    // Axis 1 is Y, and 250 hundredths are 2.5 units.
    hardware.SetAxis(1, 250);
    tracker.Sample();
    EXPECT_NEAR(static_cast<PositionTracker&>(tracker).GetPosition().y, 2.5f, 1e-4f);
    // Sampling a device without orientation leaves the unit axes exactly as they were.
    ExpectEqual(Modified(orientation), mat3::IDENTITY);
}

} // namespace
} // namespace quillomard
