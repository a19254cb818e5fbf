/*
 * Stores three flexure limits per glove sensor and corrects them on the way in, so the getters
 * only have to check the sensor number.
 */
#include "framework/gesturethresholds.h"

namespace quillomard::static_gestures
{
namespace
{

// The lower bound at or below it, and for NaN; the upper bound at or above it.
float Clamped(float value, float lower, float upper)
{
    // Written as a negated comparison so that NaN, which fails it, ends up at the lower bound.
    if (!(value > lower))
        return lower;
    return value >= upper ? upper : value;
}

} // namespace

Thresholds::Thresholds()
{
    ResetDefaultValues();
}

void Thresholds::SetValues(eGloveSensor sensor, float unflexed, float flexed, float center)
{
    if (sensor >= kNumGloveSensors)
        return;
    m_unflexed[sensor] = Clamped(unflexed, 0.0f, 1.0f);
    // Needs the unflexed value stored just before: 0.7 and 0.6 come out as 0.7 and 0.7.
    m_flexed[sensor] = Clamped(flexed, m_unflexed[sensor], 1.0f);
    m_center[sensor] = Clamped(center, 0.0f, 1.0f);
}

void Thresholds::ResetDefaultValues()
{
    for (unsigned int sensor = 0; sensor < kNumGloveSensors; ++sensor)
        SetValues(static_cast<eGloveSensor>(sensor), 0.4f, 0.6f, 0.5f);
}

float Thresholds::GetUnflexed(eGloveSensor sensor) const
{
    return sensor < kNumGloveSensors ? m_unflexed[sensor] : 0.0f;
}

float Thresholds::GetFlexed(eGloveSensor sensor) const
{
    return sensor < kNumGloveSensors ? m_flexed[sensor] : 0.0f;
}

float Thresholds::GetCenter(eGloveSensor sensor) const
{
    return sensor < kNumGloveSensors ? m_center[sensor] : 0.0f;
}

} // namespace quillomard::static_gestures
