// A static hand gesture: a named, numbered set of conditions, each on one
// glove sensor's normalised flexure against that sensor's thresholds (see
// gesturethresholds.h). The gesture is active while every condition holds;
// one without conditions always is.
#pragma once

#include "framework/glove.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillomard::static_gestures
{

// What a condition asks of the normalised flexure x, with the sensor's
// thresholds U (unflexed), F (flexed) and C (center). Any other value never
// holds.
enum eFlexure : std::uint32_t
{
    Unflexed = 0,      // x <= U
    Intermediate = 1,  // U < x < F
    Flexed = 2,        // x >= F
    BelowCenter = 3,   // x < C
    CenterOrAbove = 4, // x >= C
};

struct Condition
{
    explicit Condition(eGloveSensor sensor_ = GloveSensor_WristYaw,
                       eFlexure flexure_ = Intermediate)
        : sensor(sensor_), flexure(flexure_)
    {
    }

    eGloveSensor sensor;
    eFlexure flexure;
};

class Gesture
{
public:
    explicit Gesture(unsigned int id = 0, const std::string& name = "Unnamed");

    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }
    void SetID(unsigned int id) { m_id = id; }
    unsigned int GetID() const { return m_id; }

    // Replaces a condition on the same sensor: the new one comes last.
    void AddCondition(eGloveSensor sensor, eFlexure flexure);
    void AddCondition(const Condition& condition);
    // The first condition on that sensor, if any.
    void RemoveCondition(eGloveSensor sensor);
    void ClearConditions() { m_conditions.clear(); }

    unsigned int GetNumConditions() const { return static_cast<unsigned int>(m_conditions.size()); }
    // For an index below GetNumConditions (checked in the debug variant; a
    // condition that never holds otherwise).
    const Condition& GetCondition(unsigned int index) const;

private:
    std::vector<Condition> m_conditions;
    unsigned int m_id;
    std::string m_name;
};

} // namespace quillomard::static_gestures
