// Per-sensor thresholds of static gesture recognition, on the glove's
// normalised flexures: unflexed (at or below), flexed (at or above) and
// center. Kept within 0 <= unflexed <= flexed <= 1 and 0 <= center <= 1;
// defaults 0.4, 0.6 and 0.5 for every sensor.
#pragma once

#include "framework/glove.h"

namespace quillomard::static_gestures
{

class Thresholds
{
public:
    Thresholds();

    // Unflexed into [0, 1], flexed into [the stored unflexed, 1], center into
    // [0, 1]; a value that is not a number takes the lower bound. A sensor
    // outside 0 to 21 is ignored.
    void SetValues(eGloveSensor sensor, float unflexed, float flexed, float center);
    void ResetDefaultValues();

    // 0 for a sensor outside 0 to 21.
    float GetUnflexed(eGloveSensor sensor) const;
    float GetFlexed(eGloveSensor sensor) const;
    float GetCenter(eGloveSensor sensor) const;

private:
    float m_unflexed[kNumGloveSensors];
    float m_flexed[kNumGloveSensors];
    float m_center[kNumGloveSensors];
};

} // namespace quillomard::static_gestures
