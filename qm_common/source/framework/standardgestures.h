// The 21 standard gestures, IDs 0 to 20, each built with its conditions under
// its own name unless given another. The finger conditions are on the inner
// joints (thumb, index, middle, ring, pinky); the roll and pitch gestures on
// the wrist sensors.
#pragma once

#include "framework/gesture.h"

#include <string>
#include <vector>

namespace quillomard::static_gestures::standard_gestures
{

inline constexpr unsigned int kNumStandardGestures = 21;

// All 21 in ID order, each under its own name.
std::vector<Gesture> MakeStandardGestures();

struct Grab : Gesture
{
    explicit Grab(const std::string& name = "Grab");
};
struct Stop : Gesture
{
    explicit Stop(const std::string& name = "Stop");
};
struct ThumbUp : Gesture
{
    explicit ThumbUp(const std::string& name = "ThumbUp");
};
struct Fist : Gesture
{
    explicit Fist(const std::string& name = "Fist");
};
struct FlatHand : Gesture
{
    explicit FlatHand(const std::string& name = "FlatHand");
};
struct IndexPoint : Gesture
{
    explicit IndexPoint(const std::string& name = "IndexPoint");
};
struct NotIndex : Gesture
{
    explicit NotIndex(const std::string& name = "NotIndex");
};
struct DoublePoint : Gesture
{
    explicit DoublePoint(const std::string& name = "DoublePoint");
};
struct TriplePoint : Gesture
{
    explicit TriplePoint(const std::string& name = "TriplePoint");
};
struct PinkyPoint : Gesture
{
    explicit PinkyPoint(const std::string& name = "PinkyPoint");
};
struct UpYours : Gesture
{
    explicit UpYours(const std::string& name = "UpYours");
};
struct NotUpYours : Gesture
{
    explicit NotUpYours(const std::string& name = "NotUpYours");
};
struct Howzit : Gesture
{
    explicit Howzit(const std::string& name = "Howzit");
};
struct NotHowzit : Gesture
{
    explicit NotHowzit(const std::string& name = "NotHowzit");
};
struct NotRing : Gesture
{
    explicit NotRing(const std::string& name = "NotRing");
};
struct RollNeutral : Gesture
{
    explicit RollNeutral(const std::string& name = "RollNeutral");
};
struct RollLeft : Gesture
{
    explicit RollLeft(const std::string& name = "RollLeft");
};
struct RollRight : Gesture
{
    explicit RollRight(const std::string& name = "RollRight");
};
struct PitchNeutral : Gesture
{
    explicit PitchNeutral(const std::string& name = "PitchNeutral");
};
struct PitchUp : Gesture
{
    explicit PitchUp(const std::string& name = "PitchUp");
};
struct PitchDown : Gesture
{
    explicit PitchDown(const std::string& name = "PitchDown");
};

} // namespace quillomard::static_gestures::standard_gestures
