/*
 * Checks how the position tracker turns a raw position into a modified one and what it asks of its
 * driver, using a bare tracker without hardware. SetPosition stores the raw vector, flips the
 * reversed coordinates, applies the 4x4 transform and divides by w, so modifiers must be in place
 * before it is called. The getters return the stored results. Resets are passed to the driver hook
 * only when the matching capability was reported, and they leave the readings alone.
 */
#include "framework/positiontracker.h"
#include "mathtools/transformgenerators.h"
#include "mathtools/vector4.h"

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

using testing_support::BarePositionTracker;

// EXPECT_FLOAT_EQ allows a few last-place units and accepts two equal infinities, but it fails on
// NaN, which is why the NaN test uses std::isnan.
void ExpectPosition(const vec3& actual, const vec3& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

TEST(PositionTracker, NewTracker)
{
    BarePositionTracker tracker;
    EXPECT_EQ(tracker.GetControllerInterfaceName(), "PositionTracker");
    ExpectPosition(tracker.GetPosition(), vec3::ZERO);
    ExpectPosition(tracker.GetPositionRaw(), vec3::ZERO);
    EXPECT_FALSE(tracker.IsReversedX() || tracker.IsReversedY() || tracker.IsReversedZ());
    std::ostringstream dump;
    tracker.DumpControllerInfo(dump, 1);
    EXPECT_EQ(dump.str(), "\tResetPosition: false\n"
                          "\tResetX.......: false\n"
                          "\tResetY.......: false\n"
                          "\tResetZ.......: false\n");
    // The order is position, X, Y, Z, so the X and Z lines turn true.
    tracker.ReportHardwareCaps(false, true, false, true);
    // Empties the stream; otherwise the second dump would be appended to the first.
    dump.str("");
    tracker.DumpControllerInfo(dump, 0);
    EXPECT_EQ(dump.str(), "ResetPosition: false\n"
                          "ResetX.......: true\n"
                          "ResetY.......: false\n"
                          "ResetZ.......: true\n");
}

// The signs flip first, then T for column vectors, then the division by w.
TEST(PositionTracker, ReversalAndHomogeneousTransform)
{
    mat4 translate;
    GenerateTranslateMV(translate, 10.0f, 0.0f, 0.0f);
    mat4 halve = mat4::IDENTITY;
    // For a point with w = 1 this makes w = 2 after the transform, so (1, 2, 3) is halved to (0.5,
    // 1, 1.5).
    halve[3][3] = 2.0f;
    mat4 turn;
    GenerateRotateMV(turn, 90.0f, AXIS_Z);
    mat4 turnAndMove = turn;
    // Row 1, column 3 is the Y translation for column vectors; it is added after the rotation.
    turnAndMove[1][3] = 5.0f;
    const struct
    {
        const char* name;
        bool x, y, z;
        mat4 transform;
        // The last case traced: reversing Z gives (1, 2, -3), the quarter turn about Z gives (-2,
        // 1, -3), and the translation gives (-2, 6, -3). For translation after reversal X is -1 +
        // 10 = 9; the other order would give -11.
        vec3 expected;
    } cases[] = {
        {"identity", false, false, false, mat4::IDENTITY, vec3(1, 2, 3)},
        {"X reversed", true, false, false, mat4::IDENTITY, vec3(-1, 2, 3)},
        {"Y and Z reversed", false, true, true, mat4::IDENTITY, vec3(1, -2, -3)},
        {"translation", false, false, false, translate, vec3(11, 2, 3)},
        {"translation after reversal", true, false, false, translate, vec3(9, 2, 3)},
        {"w of 2", false, false, false, halve, vec3(0.5f, 1, 1.5f)},
        {"rotation and translation", false, false, true, turnAndMove, vec3(-2, 6, -3)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BarePositionTracker tracker;
        tracker.SetReverseX(c.x);
        tracker.SetReverseY(c.y);
        tracker.SetReverseZ(c.z);
        tracker.SetTransform(c.transform);
        tracker.SetPosition(vec3(1, 2, 3));
        EXPECT_NEAR(tracker.GetPosition().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(tracker.GetPosition().y, c.expected.y, 1e-5f);
        EXPECT_NEAR(tracker.GetPosition().z, c.expected.z, 1e-5f);
        // The raw position shows neither the reversals nor the transform.
        ExpectPosition(tracker.GetPositionRaw(), vec3(1, 2, 3));
        EXPECT_EQ(tracker.IsReversedX(), c.x);
        EXPECT_EQ(tracker.IsReversedZ(), c.z);
    }
}

// A last row of zeros leaves w at 0: the position is INFINITY until the next
// position; a reading that is no number gives NaN in the same way.
TEST(PositionTracker, ZeroWAndNaNLastUntilTheNextPosition)
{
    BarePositionTracker tracker;
    mat4 flat = mat4::IDENTITY;
    // With the whole last row zero, w is 0 for each input position.
    flat[3][3] = 0.0f;
    tracker.SetTransform(flat);
    tracker.SetPosition(vec3(1, 2, 3));
    ExpectPosition(tracker.GetPosition(), vec3(vec4::INFINITY));

    // Setting a good transform does not mend the stored infinite position; that takes the next
    // SetPosition.
    tracker.SetTransform(mat4::IDENTITY);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    tracker.SetPosition(vec3(nan, 2, 3));
    EXPECT_TRUE(std::isnan(tracker.GetPosition().x));
    EXPECT_TRUE(std::isnan(tracker.GetPositionRaw().x));
    tracker.SetPosition(vec3(4, 5, 6));
    // Exact recovery shows that no NaN is carried from one position to the next.
    ExpectPosition(tracker.GetPosition(), vec3(4, 5, 6));
}

TEST(PositionTracker, ChangedModifiersWaitForTheNextPosition)
{
    BarePositionTracker tracker;
    tracker.SetPosition(vec3(1, 2, 3));
    tracker.SetReverseY(true);
    mat4 translate;
    GenerateTranslateMV(translate, 0.0f, 0.0f, 7.0f);
    tracker.SetTransform(translate);
    // The reversal and the translation are stored but not yet applied.
    ExpectPosition(tracker.GetPosition(), vec3(1, 2, 3));
    tracker.SetPosition(vec3(1, 2, 3));
    // The same raw input now gives Y = -2 and Z = 3 + 7 = 10.
    ExpectPosition(tracker.GetPosition(), vec3(1, -2, 10));
    tracker.ResetInputReadings();
    // The reset sets the modified position to zero directly. Were zero sent through the transform,
    // Z would read 7.
    ExpectPosition(tracker.GetPosition(), vec3::ZERO);
    ExpectPosition(tracker.GetPositionRaw(), vec3::ZERO);
}

TEST(PositionTracker, ResetsReachTheDriverWhenReported)
{
    using Reset = bool (PositionTracker::*)();
    // This order matches the arguments of ReportHardwareCaps and the counters in resetCalls, so
    // one index selects the same reset in all three.
    const Reset resets[4] = {&PositionTracker::ResetPosition, &PositionTracker::ResetX,
                             &PositionTracker::ResetY, &PositionTracker::ResetZ};
    for (unsigned int reset = 0; reset < 4; ++reset)
    {
        SCOPED_TRACE(reset);
        BarePositionTracker tracker;
        tracker.SetPosition(vec3(1, 2, 3));
        EXPECT_FALSE((tracker.*resets[reset])());
        EXPECT_EQ(tracker.resetCalls[reset], 0u);
        // One capability at a time, so that a reset tied to the wrong flag shows up.
        bool reported[4] = {};
        reported[reset] = true;
        tracker.ReportHardwareCaps(reported[0], reported[1], reported[2], reported[3]);
        EXPECT_TRUE((tracker.*resets[reset])());
        tracker.hookResult = false;
        // The hook was reached but failed, and its false is passed on.
        EXPECT_FALSE((tracker.*resets[reset])());
        std::array<unsigned int, 4> calls = {};
        // The successful and the failed call both count. The refused one before the report does
        // not.
        calls[reset] = 2;
        EXPECT_EQ(tracker.resetCalls, calls);
        ExpectPosition(tracker.GetPosition(), vec3(1, 2, 3));
    }
}

} // namespace
} // namespace quillomard
