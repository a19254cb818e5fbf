// Recognises static gestures on a glove: a registry of gestures (the 21
// standard ones from construction on), one set of thresholds, and a cursor
// through which one caller at a time lists the active gestures in
// registration order:
//
//     for (const Gesture* g = analyzer.GetFirstActiveGesture(glove); g;
//          g = analyzer.GetNextActiveGesture(glove))
//
// The analyzer reads the glove's normalised flexures directly: callers hold
// the glove device's sample-read sentry while they analyse. Every
// registration change puts the cursor back to the start, and pointers to
// registered gestures stay valid until the next one.
#pragma once

#include "framework/gesture.h"
#include "framework/gesturethresholds.h"

#include <string>
#include <vector>

namespace quillomard
{
class Glove;
}

namespace quillomard::static_gestures
{

class GestureAnalyzer
{
public:
    GestureAnalyzer();

    void SetThresholds(const Thresholds& thresholds) { m_thresholds = thresholds; }
    const Thresholds& GetThresholds() const { return m_thresholds; }

    // Registers every standard gesture anew, in ID order under its own name;
    // other gestures stay.
    void RegisterDefaultGestures();
    // A copy, in place of any gesture with the same ID, at the end.
    void Register(const Gesture& gesture);
    // The first gesture with that ID, or exactly that name, if any.
    void Unregister(unsigned int id);
    void Unregister(const std::string& name);
    void UnregisterAll();
    unsigned int GetNumRegisteredGestures() const
    {
        return static_cast<unsigned int>(m_gestures.size());
    }

    // The first in registration order; null when there is none.
    const Gesture* FindRegisteredGesture(unsigned int id) const;
    const Gesture* FindRegisteredGesture(const std::string& name) const;

    // Every condition holds (the gesture need not be registered).
    bool IsGestureActive(const Glove& glove, const Gesture& gesture) const;
    // The same for the gesture FindRegisteredGesture finds; false for none.
    bool IsGestureActive(const Glove& glove, unsigned int id) const;
    bool IsGestureActive(const Glove& glove, const std::string& name) const;

    // From the start, and onwards from the cursor: the next active gesture,
    // or null once the registry is through (and null again until the cursor
    // goes back to the start).
    const Gesture* GetFirstActiveGesture(const Glove& glove) const;
    const Gesture* GetNextActiveGesture(const Glove& glove) const;

private:
    bool Holds(const Glove& glove, const Condition& condition) const;

    std::vector<Gesture> m_gestures;
    Thresholds m_thresholds;
    mutable unsigned int m_cursor = 0;
};

} // namespace quillomard::static_gestures
