// The data-glove controller ("Glove"): 22 sensors over the wrist, the
// abductions between the fingers and the finger joints. A driver derives its
// glove from it and reports once the hand and what the hardware measures; in
// every sample it writes each sensor's raw value and flexure, and the angles
// measured or, for hardware that measures none, derived from the flexures.
//
// After each sample the glove widens each sensor's calibration range by its
// flexure (while auto-calibration is on) and normalises the flexure into it:
// 0 at the range's minimum, 1 at its maximum, not clamped beyond. A sensor
// whose range is empty reports its equal-value normalisation (0.5 unless
// set). Static gesture recognition compares the normalised flexures.
//
// Values that are not numbers: a NaN flexure never enters a range (a range
// bound that is NaN gives way to the first number), a range whose width is
// NaN counts as empty, and a NaN flexure normalises to NaN, which satisfies
// no gesture condition. Sensors outside 0 to 21 read as 0 (unsupported) and
// their setters do nothing.
#pragma once

#include "framework/hidcontroller.h"

#include <cstdint>
#include <string>

namespace quillomard
{

enum eGloveSensor : std::uint32_t
{
    GloveSensor_WristYaw = 0,
    GloveSensor_WristPitch = 1,
    GloveSensor_WristRoll = 2,
    GloveSensor_AbductionThumbIndex = 3,
    GloveSensor_AbductionIndexMiddle = 4,
    GloveSensor_AbductionMiddleRing = 5,
    GloveSensor_AbductionRingPinky = 6,
    GloveSensor_ThumbRoll = 7,
    GloveSensor_ThumbJointInner = 8,
    GloveSensor_ThumbJointOuter = 9,
    GloveSensor_IndexJointInner = 10,
    GloveSensor_IndexJointMiddle = 11,
    GloveSensor_IndexJointOuter = 12,
    GloveSensor_MiddleJointInner = 13,
    GloveSensor_MiddleJointMiddle = 14,
    GloveSensor_MiddleJointOuter = 15,
    GloveSensor_RingJointInner = 16,
    GloveSensor_RingJointMiddle = 17,
    GloveSensor_RingJointOuter = 18,
    GloveSensor_PinkyJointInner = 19,
    GloveSensor_PinkyJointMiddle = 20,
    GloveSensor_PinkyJointOuter = 21
};

inline constexpr unsigned int kNumGloveSensors = 22;

class Glove : public HIDController
{
public:
    ~Glove() override;

    std::string GetControllerInterfaceName() const override;
    // 23 lines: angle measurement, then each sensor's support by name.
    void DumpControllerInfo(std::ostream& out, unsigned int indent) const override;
    // Angles, normalised flexures, flexures and raw values to 0; the ranges,
    // maps and flags stay.
    void ResetInputReadings() override;
    void PreSampleUpdate() override;
    // Calibration (when active), then normalisation.
    void PostSampleUpdate() override;
    void OnBeginAsyncSampleRead() override;
    void OnEndAsyncSampleRead() override;

    // "WristYaw" ... "PinkyJointOuter"; "Unknown" outside 0 to 21.
    static std::string GetSensorName(eGloveSensor sensor);

    bool IsLeftHanded() const { return m_leftHanded; }
    bool IsSupportedAngleMeasurement() const { return m_angleMeasurement; }
    bool IsSupportedSensor(eGloveSensor sensor) const;
    bool IsActiveFlexureAutoCalibration() const { return m_autoCalibration; }

    float GetRawValue(eGloveSensor sensor) const { return Read(m_rawValues, sensor); }
    float GetFlexure(eGloveSensor sensor) const { return Read(m_flexures, sensor); }
    float GetNormalizedFlexure(eGloveSensor sensor) const
    {
        return Read(m_normalizedFlexures, sensor);
    }
    float GetAngle(eGloveSensor sensor) const { return Read(m_angles, sensor); }
    float GetMinFlexure(eGloveSensor sensor) const { return Read(m_minFlexures, sensor); }
    float GetMaxFlexure(eGloveSensor sensor) const { return Read(m_maxFlexures, sensor); }
    float GetEqualValueFlexureNormalization(eGloveSensor sensor) const
    {
        return Read(m_equalValueNormalizations, sensor);
    }
    float GetFlexureToAngleScale(eGloveSensor sensor) const { return Read(m_scales, sensor); }
    float GetFlexureToAngleBias(eGloveSensor sensor) const { return Read(m_biases, sensor); }

    // Every range reset: minimum 1 above maximum 0, normaliser 1.
    void ResetFlexureAutoCalibration();
    // Resets the ranges only when both are true.
    void ActivateFlexureAutoCalibration(bool activate, bool reset);
    // Store the bound, then fold the sensor's current flexure into the range.
    void SetMinFlexure(eGloveSensor sensor, float value);
    void SetMaxFlexure(eGloveSensor sensor, float value);
    void SetDefaultEqualValueFlexureNormalizations();
    void SetEqualValueFlexureNormalization(eGloveSensor sensor, float value);
    // Angle = scale x flexure + bias: -90 to 90 degrees at the wrist, 0 to 40
    // for the abductions, 0 to 80 for the thumb roll and the joints.
    void SetDefaultFlexureToAngleMaps();
    void SetFlexureToAngleScale(eGloveSensor sensor, float value);
    void SetFlexureToAngleBias(eGloveSensor sensor, float value);

protected:
    Glove();
    Glove(const Glove&) = default;
    Glove& operator=(const Glove&) = default;

    void SetRawValue(eGloveSensor sensor, float value) { Write(m_rawValues, sensor, value); }
    void SetFlexure(eGloveSensor sensor, float value) { Write(m_flexures, sensor, value); }
    void SetAngle(eGloveSensor sensor, float value) { Write(m_angles, sensor, value); }
    void ReportHandedness(bool left) { m_leftHanded = left; }
    void ReportHardwareCaps_Measurement(bool measures) { m_angleMeasurement = measures; }
    void ReportHardwareCaps_Sensor(eGloveSensor sensor, bool supported);
    // Every angle from its flexure (not the normalised one) through the maps.
    void DeriveAnglesFromFlexures();

private:
    using SensorValues = float[kNumGloveSensors];

    static float Read(const SensorValues& values, eGloveSensor sensor)
    {
        return sensor < kNumGloveSensors ? values[sensor] : 0.0f;
    }
    static void Write(SensorValues& values, eGloveSensor sensor, float value)
    {
        if (sensor < kNumGloveSensors)
            values[sensor] = value;
    }

    void UpdateFlexureNormalizers();
    void UpdateFlexureNormalizer(eGloveSensor sensor);
    void CalculateNormalizedFlexures();

    bool m_leftHanded = false;
    bool m_angleMeasurement = false;
    bool m_supportedSensors[kNumGloveSensors] = {};
    bool m_autoCalibration = false;
    SensorValues m_scales;
    SensorValues m_biases;
    SensorValues m_angles;
    SensorValues m_normalizedFlexures;
    SensorValues m_flexures;
    SensorValues m_rawValues;
    SensorValues m_equalValueNormalizations;
    SensorValues m_minFlexures;
    SensorValues m_maxFlexures;
    SensorValues m_normalizers;
};

} // namespace quillomard
