/*
 * One table gives every standard gesture its name and its list of sensor and flexure conditions,
 * and both ways of getting a gesture read from it. Each gesture type's constructor passes a fixed
 * ID and the caller's name to Standard, which builds a Gesture, adds the conditions of that row
 * and hands the result over as the base. MakeStandardGestures walks the IDs in order and does the
 * same with the table's own names. A row's position is its ID, so the table, the numbers in the
 * constructors and kNumStandardGestures have to change together.
 */
#include "framework/standardgestures.h"

#include <vector>

namespace quillomard::static_gestures::standard_gestures
{
namespace
{

constexpr eGloveSensor Thumb = GloveSensor_ThumbJointInner;
constexpr eGloveSensor Index = GloveSensor_IndexJointInner;
constexpr eGloveSensor Middle = GloveSensor_MiddleJointInner;
constexpr eGloveSensor Ring = GloveSensor_RingJointInner;
constexpr eGloveSensor Pinky = GloveSensor_PinkyJointInner;
constexpr eGloveSensor WristRoll = GloveSensor_WristRoll;
constexpr eGloveSensor WristPitch = GloveSensor_WristPitch;

struct Requirement
{
    eGloveSensor sensor;
    eFlexure flexure;
};

// The name is read by MakeStandardGestures alone. The constructors get theirs from the default
// arguments in the header, so a rename has to be made in both places.
struct Definition
{
    const char* name;
    std::vector<Requirement> conditions;
};

// By ID, the conditions in the order they are added.
const Definition& DefinitionOf(unsigned int id)
{
    // Built on the first call and kept until the program ends, so the returned references stay
    // valid. Fist has Grab's conditions without the thumb, and FlatHand has Stop's, so a hand that
    // meets the longer list meets the shorter one too.
    static const Definition definitions[kNumStandardGestures] = {
        {"Grab",
         {{Thumb, Flexed}, {Index, Flexed}, {Middle, Flexed}, {Ring, Flexed}, {Pinky, Flexed}}},
        {"Stop",
         {{Thumb, Unflexed},
          {Index, Unflexed},
          {Middle, Unflexed},
          {Ring, Unflexed},
          {Pinky, Unflexed}}},
        {"ThumbUp",
         {{Thumb, Unflexed}, {Index, Flexed}, {Middle, Flexed}, {Ring, Flexed}, {Pinky, Flexed}}},
        {"Fist", {{Index, Flexed}, {Middle, Flexed}, {Ring, Flexed}, {Pinky, Flexed}}},
        {"FlatHand", {{Index, Unflexed}, {Middle, Unflexed}, {Ring, Unflexed}, {Pinky, Unflexed}}},
        {"IndexPoint", {{Index, Unflexed}, {Middle, Flexed}, {Ring, Flexed}, {Pinky, Flexed}}},
        {"NotIndex", {{Index, Flexed}, {Middle, Unflexed}, {Ring, Unflexed}, {Pinky, Unflexed}}},
        {"DoublePoint", {{Index, Unflexed}, {Middle, Unflexed}, {Ring, Flexed}, {Pinky, Flexed}}},
        {"TriplePoint", {{Index, Unflexed}, {Middle, Unflexed}, {Ring, Unflexed}, {Pinky, Flexed}}},
        {"PinkyPoint", {{Index, Flexed}, {Middle, Flexed}, {Ring, Flexed}, {Pinky, Unflexed}}},
        {"UpYours", {{Index, Flexed}, {Middle, Unflexed}, {Ring, Flexed}, {Pinky, Flexed}}},
        {"NotUpYours", {{Index, Unflexed}, {Middle, Flexed}, {Ring, Unflexed}, {Pinky, Unflexed}}},
        {"Howzit", {{Index, Unflexed}, {Middle, Flexed}, {Ring, Flexed}, {Pinky, Unflexed}}},
        {"NotHowzit", {{Index, Flexed}, {Middle, Unflexed}, {Ring, Unflexed}, {Pinky, Flexed}}},
        {"NotRing", {{Index, Unflexed}, {Middle, Unflexed}, {Ring, Flexed}, {Pinky, Unflexed}}},
        {"RollNeutral", {{WristRoll, Intermediate}}},
        {"RollLeft", {{WristRoll, Unflexed}}},
        {"RollRight", {{WristRoll, Flexed}}},
        {"PitchNeutral", {{WristPitch, Intermediate}}},
        {"PitchUp", {{WristPitch, Unflexed}}},
        {"PitchDown", {{WristPitch, Flexed}}}};
    // The id must be below kNumStandardGestures; the callers here pass the constants 0 to 20 or a
    // loop index with that bound.
    return definitions[id];
}

// The row is chosen by the ID read back from the gesture, so the gesture must already carry its
// standard ID. Standard calls this once for each gesture, straight after construction.
void AddConditions(Gesture& gesture)
{
    for (const Requirement& requirement : DefinitionOf(gesture.GetID()).conditions)
        gesture.AddCondition(requirement.sensor, requirement.flexure);
}

// A standard gesture's base, complete with its conditions.
Gesture Standard(unsigned int id, const std::string& name)
{
    // A different name has no effect on the conditions: ID 0 under any name still gets the five
    // flexed fingers of row 0.
    Gesture gesture(id, name);
    AddConditions(gesture);
    return gesture;
}

} // namespace

std::vector<Gesture> MakeStandardGestures()
{
    // The elements are plain Gesture objects, not Grab or Stop; those types add no members, so no
    // data is missing. The index equals the ID, so element 5 is IndexPoint.
    std::vector<Gesture> gestures;
    for (unsigned int id = 0; id < kNumStandardGestures; ++id)
        gestures.push_back(Standard(id, DefinitionOf(id).name));
    return gestures;
}

// In this and the following constructors the number must be the row that holds the gesture of the
// same name. The base is initialised from a finished Gesture, so its conditions are in place
// before the constructor body runs.
Grab::Grab(const std::string& name) : Gesture(Standard(0, name)) {}
Stop::Stop(const std::string& name) : Gesture(Standard(1, name)) {}
ThumbUp::ThumbUp(const std::string& name) : Gesture(Standard(2, name)) {}
Fist::Fist(const std::string& name) : Gesture(Standard(3, name)) {}
FlatHand::FlatHand(const std::string& name) : Gesture(Standard(4, name)) {}
IndexPoint::IndexPoint(const std::string& name) : Gesture(Standard(5, name)) {}
NotIndex::NotIndex(const std::string& name) : Gesture(Standard(6, name)) {}
DoublePoint::DoublePoint(const std::string& name) : Gesture(Standard(7, name)) {}
TriplePoint::TriplePoint(const std::string& name) : Gesture(Standard(8, name)) {}
PinkyPoint::PinkyPoint(const std::string& name) : Gesture(Standard(9, name)) {}
UpYours::UpYours(const std::string& name) : Gesture(Standard(10, name)) {}
NotUpYours::NotUpYours(const std::string& name) : Gesture(Standard(11, name)) {}
Howzit::Howzit(const std::string& name) : Gesture(Standard(12, name)) {}
NotHowzit::NotHowzit(const std::string& name) : Gesture(Standard(13, name)) {}
NotRing::NotRing(const std::string& name) : Gesture(Standard(14, name)) {}
// IDs 15 to 17 differ only in the flexure they ask of WristRoll, and 18 to 20 only in the one they
// ask of WristPitch.
RollNeutral::RollNeutral(const std::string& name) : Gesture(Standard(15, name)) {}
RollLeft::RollLeft(const std::string& name) : Gesture(Standard(16, name)) {}
RollRight::RollRight(const std::string& name) : Gesture(Standard(17, name)) {}
PitchNeutral::PitchNeutral(const std::string& name) : Gesture(Standard(18, name)) {}
PitchUp::PitchUp(const std::string& name) : Gesture(Standard(19, name)) {}
PitchDown::PitchDown(const std::string& name) : Gesture(Standard(20, name)) {}

} // namespace quillomard::static_gestures::standard_gestures
