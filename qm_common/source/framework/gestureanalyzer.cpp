/*
 * Matches a glove's flexures against a registry of gestures kept in registration order. Lookups
 * scan the vector from the front, and a gesture is active when Holds accepts each of its
 * conditions. GetFirstActiveGesture and GetNextActiveGesture share m_cursor, which changes
 * although they are const; registering and unregistering put it back to 0.
 */
#include "framework/gestureanalyzer.h"

#include "framework/glove.h"
#include "framework/standardgestures.h"

#include <algorithm>

namespace quillomard::static_gestures
{
namespace
{

template <class Match>
std::vector<Gesture>::const_iterator FindFirst(const std::vector<Gesture>& gestures, Match match)
{
    return std::find_if(gestures.begin(), gestures.end(), match);
}

auto ByID(unsigned int id)
{
    return [id](const Gesture& gesture)
    {
        return gesture.GetID() == id;
    };
}

auto ByName(const std::string& name)
{
    // Holds the name by reference, so the matcher must not outlive the string; the callers here
    // use it within one statement.
    return [&name](const Gesture& gesture)
    {
        return gesture.GetName() == name;
    };
}

} // namespace

GestureAnalyzer::GestureAnalyzer()
{
    RegisterDefaultGestures();
}

void GestureAnalyzer::RegisterDefaultGestures()
{
    m_cursor = 0;
    // Register replaces by ID, so a repeated call adds no duplicates. It does move the standard
    // gestures behind other registered ones, and replaces a gesture that had taken a standard ID.
    for (const Gesture& gesture : standard_gestures::MakeStandardGestures())
        Register(gesture);
}

void GestureAnalyzer::Register(const Gesture& gesture)
{
    // A copy first: the gesture may be one of the registered ones.
    Gesture registered = gesture;
    m_cursor = 0;
    // Keeps each ID in the registry once. Names are not compared, so two gestures may share one,
    // and a search by name finds the earlier.
    Unregister(registered.GetID());
    m_gestures.push_back(std::move(registered));
}

void GestureAnalyzer::Unregister(unsigned int id)
{
    // The cursor is an index: with it at 3, erasing element 1 would move the next gesture to 2 and
    // the listing would skip it. It is reset even when no gesture matches.
    m_cursor = 0;
    const auto found = FindFirst(m_gestures, ByID(id));
    if (found != m_gestures.end())
        m_gestures.erase(found);
}

void GestureAnalyzer::Unregister(const std::string& name)
{
    m_cursor = 0;
    const auto found = FindFirst(m_gestures, ByName(name));
    if (found != m_gestures.end())
        m_gestures.erase(found);
}

void GestureAnalyzer::UnregisterAll()
{
    m_cursor = 0;
    m_gestures.clear();
}

const Gesture* GestureAnalyzer::FindRegisteredGesture(unsigned int id) const
{
    const auto found = FindFirst(m_gestures, ByID(id));
    return found != m_gestures.end() ? &*found : nullptr;
}

const Gesture* GestureAnalyzer::FindRegisteredGesture(const std::string& name) const
{
    const auto found = FindFirst(m_gestures, ByName(name));
    return found != m_gestures.end() ? &*found : nullptr;
}

bool GestureAnalyzer::Holds(const Glove& glove, const Condition& condition) const
{
    const eGloveSensor sensor = condition.sensor;
    // Must come before the sensor is used to read the glove or the thresholds.
    if (sensor >= kNumGloveSensors)
        return false;
    // NaN satisfies none of these.
    const float x = glove.GetNormalizedFlexure(sensor);
    // With U = 0.25 and F = 0.75, a flexure of 0.25 is Unflexed, 0.5 Intermediate and 0.75 Flexed:
    // both bounds belong to the outer ranges, so the three neither overlap nor leave a gap while U
    // is below F.
    switch (condition.flexure)
    {
    case Unflexed:
        return x <= m_thresholds.GetUnflexed(sensor);
    case Intermediate:
        return m_thresholds.GetUnflexed(sensor) < x && x < m_thresholds.GetFlexed(sensor);
    case Flexed:
        return x >= m_thresholds.GetFlexed(sensor);
    case BelowCenter:
        return x < m_thresholds.GetCenter(sensor);
    case CenterOrAbove:
        return x >= m_thresholds.GetCenter(sensor);
    }
    // Reached for a value outside eFlexure, such as the one in the condition Gesture::GetCondition
    // returns for a bad index.
    return false;
}

bool GestureAnalyzer::IsGestureActive(const Glove& glove, const Gesture& gesture) const
{
    for (unsigned int i = 0; i < gesture.GetNumConditions(); ++i)
        if (!Holds(glove, gesture.GetCondition(i)))
            return false;
    return true;
}

bool GestureAnalyzer::IsGestureActive(const Glove& glove, unsigned int id) const
{
    const Gesture* gesture = FindRegisteredGesture(id);
    return gesture != nullptr && IsGestureActive(glove, *gesture);
}

bool GestureAnalyzer::IsGestureActive(const Glove& glove, const std::string& name) const
{
    const Gesture* gesture = FindRegisteredGesture(name);
    return gesture != nullptr && IsGestureActive(glove, *gesture);
}

const Gesture* GestureAnalyzer::GetFirstActiveGesture(const Glove& glove) const
{
    m_cursor = 0;
    return GetNextActiveGesture(glove);
}

const Gesture* GestureAnalyzer::GetNextActiveGesture(const Glove& glove) const
{
    while (m_cursor < m_gestures.size())
    {
        // The cursor moves past the gesture before the test, so the next call starts behind the
        // one returned. With the first and third of three gestures active, successive calls return
        // the first, the third, then null.
        const Gesture& gesture = m_gestures[m_cursor++];
        if (IsGestureActive(glove, gesture))
            return &gesture;
    }
    return nullptr;
}

} // namespace quillomard::static_gestures
