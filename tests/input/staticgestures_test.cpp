/*
 * Covers recognition of static hand poses, from single thresholds up to the registry of gestures.
 * A glove sample gives a normalised flexure per sensor, a condition compares one of them with the
 * analyzer's thresholds, and a gesture is active when its conditions hold together. The analyzer
 * keeps its gestures in registration order and lists the active ones through a cursor it stores
 * itself, so GetFirstActiveGesture starts a listing and GetNextActiveGesture continues it.
 * Registration changes reset that cursor.
 */
#include "framework/gesture.h"
#include "framework/gestureanalyzer.h"
#include "framework/gesturethresholds.h"
#include "framework/standardgestures.h"

#include "support/trackerglovedevices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace quillomard
{
namespace
{

using namespace static_gestures;
using testing_support::BareGlove;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Short names for the inner joints, the ones these tests bend to form the finger gestures.
constexpr eGloveSensor Thumb = GloveSensor_ThumbJointInner;
constexpr eGloveSensor Index = GloveSensor_IndexJointInner;
constexpr eGloveSensor Middle = GloveSensor_MiddleJointInner;
constexpr eGloveSensor Ring = GloveSensor_RingJointInner;
constexpr eGloveSensor Pinky = GloveSensor_PinkyJointInner;

// A glove whose normalised flexures are its flexures: calibration off, every
// range 0 to 1.
class CalibratedGlove : public BareGlove
{
public:
    CalibratedGlove()
    {
        // Must be off, or the samples themselves could widen the ranges and a flexure of 0.9 might
        // no longer normalise to 0.9.
        ActivateFlexureAutoCalibration(false, false);
        for (unsigned int n = 0; n < kNumGloveSensors; ++n)
        {
            SetMinFlexure(static_cast<eGloveSensor>(n), 0.0f);
            SetMaxFlexure(static_cast<eGloveSensor>(n), 1.0f);
        }
    }
    // One sample: every sensor at rest, then the given ones.
    void Pose(const std::vector<std::pair<eGloveSensor, float>>& flexures, float rest = 0.5f)
    {
        // The flexures are written between PreSampleUpdate and PostSampleUpdate, so the whole hand
        // counts as one sample.
        PreSampleUpdate();
        for (unsigned int n = 0; n < kNumGloveSensors; ++n)
            SetFlexure(static_cast<eGloveSensor>(n), rest);
        // Runs after the rest values, so a listed sensor overrides its rest value; if one is
        // listed twice, the last entry wins.
        for (const auto& [sensor, flexure] : flexures)
            SetFlexure(sensor, flexure);
        PostSampleUpdate();
    }
};

// Walks the analyzer's own cursor to its end, so it disturbs any listing in progress even though
// the analyzer is const. The names are copied into strings and outlive the analyzer, which allows
// calls with a temporary one.
std::vector<std::string> ActiveGestures(const GestureAnalyzer& analyzer, const Glove& glove)
{
    std::vector<std::string> names;
    for (const Gesture* g = analyzer.GetFirstActiveGesture(glove); g != nullptr;
         g = analyzer.GetNextActiveGesture(glove))
        names.push_back(g->GetName());
    return names;
}

TEST(GestureThresholds, DefaultsAndClamping)
{
    Thresholds thresholds;
    for (unsigned int n = 0; n < kNumGloveSensors; ++n)
    {
        const auto sensor = static_cast<eGloveSensor>(n);
        EXPECT_EQ(thresholds.GetUnflexed(sensor), 0.4f);
        EXPECT_EQ(thresholds.GetFlexed(sensor), 0.6f);
        EXPECT_EQ(thresholds.GetCenter(sensor), 0.5f);
    }
    const struct
    {
        // Each value is limited to 0 to 1, NaN becomes 0, and flexed is raised to unflexed if it
        // lies below. So 0.7, 0.5, 1.2 is stored as 0.7, 0.7, 1.0, and a NaN flexed beside an
        // unflexed of 0.3 ends up as 0.3. The center is limited on its own and may lie outside the
        // other two.
        float unflexed, flexed, center;
        float storedUnflexed, storedFlexed, storedCenter;
    } cases[] = {
        {0.7f, 0.5f, 1.2f, 0.7f, 0.7f, 1.0f},
        {-0.1f, 0.3f, 0.5f, 0.0f, 0.3f, 0.5f},
        {0.2f, 0.8f, 0.3f, 0.2f, 0.8f, 0.3f},
        {1.5f, 2.0f, -1.0f, 1.0f, 1.0f, 0.0f},
        {kNaN, kNaN, kNaN, 0.0f, 0.0f, 0.0f},
        {0.3f, kNaN, 0.5f, 0.3f, 0.3f, 0.5f},
        {kInfinity, -kInfinity, kInfinity, 1.0f, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.unflexed << ", " << c.flexed << ", " << c.center);
        // The rows overwrite the same sensor, so each also checks that nothing is left from the
        // row before.
        thresholds.SetValues(GloveSensor_RingJointOuter, c.unflexed, c.flexed, c.center);
        EXPECT_EQ(thresholds.GetUnflexed(GloveSensor_RingJointOuter), c.storedUnflexed);
        EXPECT_EQ(thresholds.GetFlexed(GloveSensor_RingJointOuter), c.storedFlexed);
        EXPECT_EQ(thresholds.GetCenter(GloveSensor_RingJointOuter), c.storedCenter);
    }
    // A neighbouring sensor still has its default: the values are kept per sensor.
    EXPECT_EQ(thresholds.GetUnflexed(GloveSensor_RingJointMiddle), 0.4f);
    // The thresholds know no sensor 22: the write is ignored, and the read gives 0 instead of the
    // 0.3 just passed.
    thresholds.SetValues(static_cast<eGloveSensor>(22), 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(thresholds.GetCenter(static_cast<eGloveSensor>(22)), 0.0f);
    thresholds.ResetDefaultValues();
    EXPECT_EQ(thresholds.GetFlexed(GloveSensor_RingJointOuter), 0.6f);
}

// One condition on one sensor against the default thresholds, at and around
// each threshold; a NaN flexure satisfies none, an unknown state never holds.
TEST(GestureConditions, FlexureStatesAtTheirThresholds)
{
    // The order matches the columns of holds below. The first three states split the range at 0.4
    // and 0.6, and the next two split it once more at the center.
    const eFlexure states[] = {Unflexed,    Intermediate,  Flexed,
                               BelowCenter, CenterOrAbove, static_cast<eFlexure>(7)};
    const struct
    {
        float x;
        // For a real number exactly one of the first three holds and exactly one of the next two.
        // Both limits belong to the outer states: 0.4 is Unflexed and 0.6 is Flexed, while 0.5
        // counts as CenterOrAbove.
        bool holds[6];
    } cases[] = {
        {0.4f, {true, false, false, true, false, false}},
        {0.41f, {false, true, false, true, false, false}},
        {0.5f, {false, true, false, false, true, false}},
        {0.59f, {false, true, false, false, true, false}},
        {0.6f, {false, false, true, false, true, false}},
        {-1.0f, {true, false, false, true, false, false}},
        {2.0f, {false, false, true, false, true, false}},
        {kNaN, {false, false, false, false, false, false}},
    };
    CalibratedGlove glove;
    const GestureAnalyzer analyzer;
    for (const auto& c : cases)
    {
        glove.Pose({{GloveSensor_AbductionMiddleRing, c.x}});
        for (unsigned int s = 0; s < 6; ++s)
        {
            // The gesture is never registered; this overload judges the object it is given.
            Gesture gesture(99, "One condition");
            gesture.AddCondition(GloveSensor_AbductionMiddleRing, states[s]);
            EXPECT_EQ(analyzer.IsGestureActive(glove, gesture), c.holds[s])
                << "flexure " << c.x << ", state " << states[s];
        }
    }
    // Without conditions a gesture is always active; on an unknown sensor a
    // condition never holds.
    EXPECT_TRUE(analyzer.IsGestureActive(glove, Gesture()));
    Gesture unknown;
    // Unflexed is the telling choice: if an unknown sensor were read as flexure 0, the condition
    // would hold.
    unknown.AddCondition(static_cast<eGloveSensor>(30), Unflexed);
    EXPECT_FALSE(analyzer.IsGestureActive(glove, unknown));
}

TEST(GestureConditions, ThresholdsOfTheAnalyzerApply)
{
    CalibratedGlove glove;
    // 0.7 lies between the default flexed limit of 0.6 and the stricter 0.8 set later, so the
    // thresholds alone decide the outcome.
    glove.Pose({{Index, 0.7f}});
    GestureAnalyzer analyzer;
    Gesture gesture;
    gesture.AddCondition(Index, Flexed);
    EXPECT_TRUE(analyzer.IsGestureActive(glove, gesture));
    Thresholds strict;
    strict.SetValues(Index, 0.2f, 0.8f, 0.5f);
    analyzer.SetThresholds(strict);
    EXPECT_EQ(analyzer.GetThresholds().GetFlexed(Index), 0.8f);
    // Same glove, same sample and same gesture: the new limits count at once, without another
    // pose.
    EXPECT_FALSE(analyzer.IsGestureActive(glove, gesture));
}

TEST(Gesture, ConditionsOnePerSensor)
{
    Gesture gesture;
    EXPECT_EQ(gesture.GetID(), 0u);
    EXPECT_EQ(gesture.GetName(), "Unnamed");
    gesture.SetID(42);
    gesture.SetName("Custom");
    EXPECT_EQ(gesture.GetID(), 42u);
    EXPECT_EQ(gesture.GetName(), "Custom");

    gesture.AddCondition(Thumb, Flexed);
    // A condition given only a sensor asks for Intermediate.
    gesture.AddCondition(Condition(Index));
    // Replaces the first Thumb condition instead of adding a third, and goes to the end, which
    // puts Index at 0 and Thumb at 1.
    gesture.AddCondition(Thumb, Unflexed);
    ASSERT_EQ(gesture.GetNumConditions(), 2u);
    EXPECT_EQ(gesture.GetCondition(0).sensor, Index);
    EXPECT_EQ(gesture.GetCondition(0).flexure, Intermediate);
    EXPECT_EQ(gesture.GetCondition(1).sensor, Thumb);
    EXPECT_EQ(gesture.GetCondition(1).flexure, Unflexed);
    // Re-adding a condition of its own moves it last.
    gesture.AddCondition(gesture.GetCondition(0));
    EXPECT_EQ(gesture.GetCondition(1).sensor, Index);

    // Removing a sensor that has no condition changes nothing.
    gesture.RemoveCondition(Ring);
    EXPECT_EQ(gesture.GetNumConditions(), 2u);
    gesture.RemoveCondition(Thumb);
    ASSERT_EQ(gesture.GetNumConditions(), 1u);
    EXPECT_EQ(gesture.GetCondition(0).sensor, Index);
    gesture.ClearConditions();
    EXPECT_EQ(gesture.GetNumConditions(), 0u);

    const Condition defaults;
    EXPECT_EQ(defaults.sensor, GloveSensor_WristYaw);
    EXPECT_EQ(defaults.flexure, Intermediate);
}

TEST(StandardGestures, IDsNamesAndConditions)
{
    // The position in the list equals the ID, which the loop below depends on.
    const std::vector<Gesture> gestures = standard_gestures::MakeStandardGestures();
    ASSERT_EQ(gestures.size(), 21u);
    // This order is also the order of registration, so the expected lists of active gestures in
    // the analyzer tests follow it.
    const char* const names[21] = {
        "Grab",         "Stop",        "ThumbUp",     "Fist",        "FlatHand", "IndexPoint",
        "NotIndex",     "DoublePoint", "TriplePoint", "PinkyPoint",  "UpYours",  "NotUpYours",
        "Howzit",       "NotHowzit",   "NotRing",     "RollNeutral", "RollLeft", "RollRight",
        "PitchNeutral", "PitchUp",     "PitchDown"};
    for (unsigned int id = 0; id < 21; ++id)
    {
        EXPECT_EQ(gestures[id].GetID(), id);
        EXPECT_EQ(gestures[id].GetName(), names[id]);
    }
    const standard_gestures::ThumbUp thumbUp;
    EXPECT_EQ(thumbUp.GetID(), 2u);
    EXPECT_EQ(thumbUp.GetName(), "ThumbUp");
    // One condition per finger, running from the thumb to the pinky.
    ASSERT_EQ(thumbUp.GetNumConditions(), 5u);
    EXPECT_EQ(thumbUp.GetCondition(0).sensor, Thumb);
    EXPECT_EQ(thumbUp.GetCondition(0).flexure, Unflexed);
    EXPECT_EQ(thumbUp.GetCondition(4).sensor, Pinky);
    EXPECT_EQ(thumbUp.GetCondition(4).flexure, Flexed);
    // A name passed to the constructor replaces the default name only; ID and condition stay those
    // of PitchDown.
    const standard_gestures::PitchDown renamed("Nod");
    EXPECT_EQ(renamed.GetID(), 20u);
    EXPECT_EQ(renamed.GetName(), "Nod");
    ASSERT_EQ(renamed.GetNumConditions(), 1u);
    EXPECT_EQ(renamed.GetCondition(0).sensor, GloveSensor_WristPitch);
    EXPECT_EQ(renamed.GetCondition(0).flexure, Flexed);
}

// Whole hands in a fresh analyzer, the active gestures in registration order.
TEST(GestureAnalyzer, HandsActivateTheirGestures)
{
    // Several gestures can be active at once. With all sensors at 0.9 both Grab and Fist hold;
    // straightening the thumb to 0.1 ends Grab and brings ThumbUp, while Fist stays because it
    // does not depend on the thumb. At 0.5 no finger is flexed or unflexed, so only the two
    // neutral wrist gestures remain.
    const struct
    {
        const char* name;
        std::vector<std::pair<eGloveSensor, float>> pose;
        float rest;
        std::vector<std::string> active;
    } cases[] = {
        {"every sensor at 0.9", {}, 0.9f, {"Grab", "Fist", "RollRight", "PitchDown"}},
        {"every sensor at 0.5", {}, 0.5f, {"RollNeutral", "PitchNeutral"}},
        {"every sensor at 0.1", {}, 0.1f, {"Stop", "FlatHand", "RollLeft", "PitchUp"}},
        {"thumb up",
         {{Thumb, 0.1f}, {GloveSensor_WristRoll, 0.9f}, {GloveSensor_WristPitch, 0.1f}},
         0.9f,
         {"ThumbUp", "Fist", "RollRight", "PitchUp"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CalibratedGlove glove;
        glove.Pose(c.pose, c.rest);
        // A new analyzer per case has the default thresholds and the standard gestures in their
        // original order.
        EXPECT_EQ(ActiveGestures(GestureAnalyzer(), glove), c.active);
    }
}

// The inner finger joints flexed (F, 0.9) or not (U, 0.1) in the order index,
// middle, ring, pinky, with thumb and wrist in between: each pattern names at
// most one finger gesture.
TEST(GestureAnalyzer, FingerPatterns)
{
    // The 16 rows are the 2 x 2 x 2 x 2 combinations of four fingers. The four with nullptr belong
    // to no finger gesture.
    const struct
    {
        const char* pattern;
        const char* gesture;
    } cases[] = {{"FFFF", "Fist"},       {"UUUU", "FlatHand"},    {"UFFF", "IndexPoint"},
                 {"FUUU", "NotIndex"},   {"UUFF", "DoublePoint"}, {"UUUF", "TriplePoint"},
                 {"FFFU", "PinkyPoint"}, {"FUFF", "UpYours"},     {"UFUU", "NotUpYours"},
                 {"UFFU", "Howzit"},     {"FUUF", "NotHowzit"},   {"UUFU", "NotRing"},
                 {"FFUF", nullptr},      {"FFUU", nullptr},       {"FUFU", nullptr},
                 {"UFUF", nullptr}};
    const GestureAnalyzer analyzer;
    CalibratedGlove glove;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pattern);
        const auto flexure = [&](int finger)
        {
            return c.pattern[finger] == 'F' ? 0.9f : 0.1f;
        };
        // Thumb and wrist stay at the rest value of 0.5, which keeps Grab, Stop and ThumbUp out
        // and makes both neutral wrist gestures active.
        glove.Pose(
            {{Index, flexure(0)}, {Middle, flexure(1)}, {Ring, flexure(2)}, {Pinky, flexure(3)}});
        std::vector<std::string> expected;
        if (c.gesture != nullptr)
            expected.push_back(c.gesture);
        // The wrist gestures are registered after the finger gestures, so they come last in each
        // list.
        expected.push_back("RollNeutral");
        expected.push_back("PitchNeutral");
        EXPECT_EQ(ActiveGestures(analyzer, glove), expected);
        if (c.gesture != nullptr)
        {
            EXPECT_TRUE(analyzer.IsGestureActive(glove, c.gesture));
            // Asking by name and asking by ID must agree with the listing.
            EXPECT_TRUE(analyzer.IsGestureActive(
                glove, analyzer.FindRegisteredGesture(c.gesture)->GetID()));
        }
    }
}

// A sensor that reads no number takes part in no gesture.
TEST(GestureAnalyzer, NaNFlexureActivatesNothingOnItsSensor)
{
    // Unlike CalibratedGlove, this one keeps its automatic calibration, so the test can see what a
    // NaN does to the ranges.
    BareGlove glove;
    // Sampling 0 and then 1 spreads each range to 0 to 1, so the 0.9 that follows also normalises
    // to 0.9.
    glove.SampleAllFlexures(0.0f);
    glove.SampleAllFlexures(1.0f);
    glove.SampleAllFlexures(0.9f);
    const GestureAnalyzer analyzer;
    EXPECT_EQ(ActiveGestures(analyzer, glove),
              (std::vector<std::string>{"Grab", "Fist", "RollRight", "PitchDown"}));
    glove.SampleFlexure(Middle, kNaN);
    glove.SampleFlexure(GloveSensor_WristPitch, kNaN);
    // Grab and Fist fall with the middle finger and PitchDown with the wrist pitch. RollRight uses
    // neither and stays.
    EXPECT_EQ(ActiveGestures(analyzer, glove), (std::vector<std::string>{"RollRight"}));
    // The NaN did not enter the learned range. Had it done so, later valid flexures could not be
    // normalised.
    EXPECT_EQ(glove.GetMinFlexure(Middle), 0.0f);
    EXPECT_EQ(glove.GetMaxFlexure(Middle), 1.0f);
    glove.DeriveAnglesFromFlexures();
    // The derived angle does pass the NaN on, so users of the angles have to expect it.
    EXPECT_TRUE(std::isnan(glove.GetAngle(Middle)));
    glove.SampleFlexure(Middle, 0.9f);
    glove.SampleFlexure(GloveSensor_WristPitch, 0.95f);
    // One valid sample per sensor brings the gestures back; nothing else has to be reset.
    EXPECT_EQ(ActiveGestures(analyzer, glove),
              (std::vector<std::string>{"Grab", "Fist", "RollRight", "PitchDown"}));
}

TEST(GestureAnalyzer, RegistrationReplacesByID)
{
    GestureAnalyzer analyzer;
    EXPECT_EQ(analyzer.GetNumRegisteredGestures(), 21u);
    // ID 3 belongs to Fist. Registering another gesture under it removes Fist and puts Claw at the
    // end, so the count stays 21.
    Gesture replacement(3, "Claw");
    analyzer.Register(replacement);
    EXPECT_EQ(analyzer.GetNumRegisteredGestures(), 21u);
    EXPECT_EQ(analyzer.FindRegisteredGesture("Fist"), nullptr);
    ASSERT_NE(analyzer.FindRegisteredGesture(3), nullptr);
    EXPECT_EQ(analyzer.FindRegisteredGesture(3)->GetName(), "Claw");

    // Last in the order: a gesture without conditions is always active.
    CalibratedGlove glove;
    glove.Pose({}, 0.5f);
    EXPECT_EQ(ActiveGestures(analyzer, glove),
              (std::vector<std::string>{"RollNeutral", "PitchNeutral", "Claw"}));

    // The standard gestures come back, each last, and the others stay.
    analyzer.Register(Gesture(40, "Extra"));
    analyzer.Unregister("PitchNeutral");
    analyzer.RegisterDefaultGestures();
    // 21 with Claw, plus Extra, less PitchNeutral makes 21. The defaults then replace Claw with
    // Fist and bring PitchNeutral back, which gives 22.
    EXPECT_EQ(analyzer.GetNumRegisteredGestures(), 22u);
    EXPECT_EQ(analyzer.FindRegisteredGesture(3)->GetName(), "Fist");
    // Extra now comes first, because the standard gestures were all moved behind it.
    EXPECT_EQ(ActiveGestures(analyzer, glove),
              (std::vector<std::string>{"Extra", "RollNeutral", "PitchNeutral"}));

    // Registering one of its own gestures keeps it.
    analyzer.Register(*analyzer.FindRegisteredGesture(40));
    EXPECT_EQ(analyzer.FindRegisteredGesture(40)->GetName(), "Extra");

    analyzer.UnregisterAll();
    EXPECT_EQ(analyzer.GetNumRegisteredGestures(), 0u);
    // An empty registry gives null at once, so callers must check even the first result.
    EXPECT_EQ(analyzer.GetFirstActiveGesture(glove), nullptr);
}

TEST(GestureAnalyzer, LookupsTakeTheFirstMatch)
{
    GestureAnalyzer analyzer;
    analyzer.UnregisterAll();
    analyzer.Register(Gesture(1, "Twin"));
    // IDs are unique in the registry, but names are not: both Twins stay.
    analyzer.Register(Gesture(2, "Twin"));
    analyzer.Register(Gesture(3, "Other"));
    EXPECT_EQ(analyzer.FindRegisteredGesture("Twin")->GetID(), 1u);
    // Names are compared with regard to case.
    EXPECT_EQ(analyzer.FindRegisteredGesture("twin"), nullptr);
    EXPECT_EQ(analyzer.FindRegisteredGesture(7), nullptr);
    CalibratedGlove glove;
    // The u suffix selects the lookup by ID. An ID or name that is not registered counts as
    // inactive and is not treated as a gesture without conditions.
    EXPECT_FALSE(analyzer.IsGestureActive(glove, 7u));
    EXPECT_FALSE(analyzer.IsGestureActive(glove, "Missing"));
    EXPECT_TRUE(analyzer.IsGestureActive(glove, "Twin"));
    EXPECT_TRUE(analyzer.IsGestureActive(glove, 3u));

    // Removes the first match only, so the second Twin can now be found under the name.
    analyzer.Unregister("Twin");
    EXPECT_EQ(analyzer.FindRegisteredGesture("Twin")->GetID(), 2u);
    analyzer.Unregister(9u);
    analyzer.Unregister("Missing");
    // Twin with ID 2 and Other are left; the two calls that found nothing removed nothing.
    EXPECT_EQ(analyzer.GetNumRegisteredGestures(), 2u);
}

// The cursor walks the registry once; at its end every further call is null
// until the listing starts again or the registry changes.
TEST(GestureAnalyzer, CursorStopsAtTheEnd)
{
    GestureAnalyzer analyzer;
    CalibratedGlove glove;
    glove.Pose({}, 0.5f);
    ASSERT_EQ(analyzer.GetFirstActiveGesture(glove)->GetName(), "RollNeutral");
    EXPECT_EQ(analyzer.GetNextActiveGesture(glove)->GetName(), "PitchNeutral");
    EXPECT_EQ(analyzer.GetNextActiveGesture(glove), nullptr);
    // The new pose would activate gestures near the front of the registry, but a cursor at the end
    // does not go back for them.
    glove.Pose({}, 0.9f);
    EXPECT_EQ(analyzer.GetNextActiveGesture(glove), nullptr);
    EXPECT_EQ(analyzer.GetNextActiveGesture(glove), nullptr);

    // A copy carries the cursor along.
    EXPECT_EQ(analyzer.GetFirstActiveGesture(glove)->GetName(), "Grab");
    // Copied in the middle of a listing, after Grab, so both cursors stand at the same place.
    const GestureAnalyzer copy = analyzer;
    EXPECT_EQ(copy.GetNextActiveGesture(glove)->GetName(), "Fist");
    // The two cursors are separate: the step taken in the copy did not make the original skip
    // Fist.
    EXPECT_EQ(analyzer.GetNextActiveGesture(glove)->GetName(), "Fist");

    // Each registration change, also one that finds nothing, starts over.
    analyzer.Unregister(77u);
    // After the reset GetNextActiveGesture acts like a first call and finds Grab again.
    EXPECT_EQ(analyzer.GetNextActiveGesture(glove)->GetName(), "Grab");
    analyzer.Register(Gesture(50, "Appended"));
    EXPECT_EQ(analyzer.GetNextActiveGesture(glove)->GetName(), "Grab");
    analyzer.RegisterDefaultGestures();
    // Registering the defaults moved them behind Appended, which is now first and, having no
    // conditions, active.
    EXPECT_EQ(analyzer.GetNextActiveGesture(glove)->GetName(), "Appended");
}

} // namespace
} // namespace quillomard
