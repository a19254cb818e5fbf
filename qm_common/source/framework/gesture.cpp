/*
 * Keeps a gesture's conditions at one per sensor: adding one first removes the old condition on
 * that sensor, then appends the new one. A bad index yields a condition that cannot hold.
 */
#include "framework/gesture.h"

#include "basetools/assertion.h"

#include <algorithm>

namespace quillomard::static_gestures
{

Gesture::Gesture(unsigned int id, const std::string& name) : m_id(id), m_name(name) {}

void Gesture::AddCondition(eGloveSensor sensor, eFlexure flexure)
{
    AddCondition(Condition(sensor, flexure));
}

void Gesture::AddCondition(const Condition& condition)
{
    // A copy: the condition may be one of this gesture's own.
    const Condition added = condition;
    RemoveCondition(added.sensor);
    m_conditions.push_back(added);
}

void Gesture::RemoveCondition(eGloveSensor sensor)
{
    const auto found = std::find_if(m_conditions.begin(), m_conditions.end(),
                                    [sensor](const Condition& c) { return c.sensor == sensor; });
    if (found != m_conditions.end())
        m_conditions.erase(found);
}

const Condition& Gesture::GetCondition(unsigned int index) const
{
    // The flexure lies outside eFlexure, so GestureAnalyzer::Holds matches no case and returns
    // false. It is static because a reference to it is returned.
    static const Condition never(GloveSensor_WristYaw, static_cast<eFlexure>(0xFFFFFFFFu));
    ASSERT(index < m_conditions.size(), "Gesture-condition index out of range.");
    return index < m_conditions.size() ? m_conditions[index] : never;
}

} // namespace quillomard::static_gestures
