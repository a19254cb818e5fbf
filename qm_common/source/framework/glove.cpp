/*
 * Turns a glove's flexures into calibrated values and angles. A derived class writes the flexures
 * of a sample through the protected setters; PostSampleUpdate then widens the calibration ranges,
 * recomputes one factor per sensor and applies it. That factor links the two steps, with 0 marking
 * an empty range. Angles take a separate path through scale and bias, so calibration does not
 * affect them.
 */
#include "framework/glove.h"

#include "basetools/effectors.h"
#include "basetools/stringutils.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <ostream>
#include <string>

namespace quillomard
{
namespace
{

struct SensorDefinition
{
    const char* name;
    float scale; // the default flexure-to-angle map
    float bias;
};

// Indexed by sensor number, so the rows must keep the order of eGloveSensor. A wrist flexure of
// 0.25 maps to 180 x 0.25 - 90 = -45 degrees.
constexpr SensorDefinition kSensors[kNumGloveSensors] = {
    {"WristYaw", 180.0f, -90.0f},          {"WristPitch", 180.0f, -90.0f},
    {"WristRoll", 180.0f, -90.0f},         {"AbductionThumbIndex", 40.0f, 0.0f},
    {"AbductionIndexMiddle", 40.0f, 0.0f}, {"AbductionMiddleRing", 40.0f, 0.0f},
    {"AbductionRingPinky", 40.0f, 0.0f},   {"ThumbRoll", 80.0f, 0.0f},
    {"ThumbJointInner", 80.0f, 0.0f},      {"ThumbJointOuter", 80.0f, 0.0f},
    {"IndexJointInner", 80.0f, 0.0f},      {"IndexJointMiddle", 80.0f, 0.0f},
    {"IndexJointOuter", 80.0f, 0.0f},      {"MiddleJointInner", 80.0f, 0.0f},
    {"MiddleJointMiddle", 80.0f, 0.0f},    {"MiddleJointOuter", 80.0f, 0.0f},
    {"RingJointInner", 80.0f, 0.0f},       {"RingJointMiddle", 80.0f, 0.0f},
    {"RingJointOuter", 80.0f, 0.0f},       {"PinkyJointInner", 80.0f, 0.0f},
    {"PinkyJointMiddle", 80.0f, 0.0f},     {"PinkyJointOuter", 80.0f, 0.0f}};

// The dump's label column: as wide as the longest sensor name.
constexpr unsigned int LabelWidth()
{
    std::size_t width = 0;
    for (const SensorDefinition& sensor : kSensors)
        width = std::max(width, std::char_traits<char>::length(sensor.name));
    return static_cast<unsigned int>(width);
}

// Comes to 20, from "AbductionIndexMiddle"; the dump's extra label "AngleMeasurement" has 16
// characters and fits without being counted.
constexpr unsigned int kLabelWidth = LabelWidth();

eGloveSensor Sensor(unsigned int index)
{
    return static_cast<eGloveSensor>(index);
}

} // namespace

Glove::Glove()
{
    // The sensor arrays have no initialisers, so these four calls together must fill all of them.
    // The reset flag in the last one is what gives the ranges and normalisers their first values.
    Glove::ResetInputReadings();
    SetDefaultFlexureToAngleMaps();
    SetDefaultEqualValueFlexureNormalizations();
    ActivateFlexureAutoCalibration(true, true);
}

Glove::~Glove() = default;

std::string Glove::GetControllerInterfaceName() const
{
    return "Glove";
}

std::string Glove::GetSensorName(eGloveSensor sensor)
{
    return sensor < kNumGloveSensors ? kSensors[sensor].name : "Unknown";
}

void Glove::DumpControllerInfo(std::ostream& out, unsigned int indent) const
{
    const auto line = [&](std::string label, bool value)
    {
        PadToLength(label, kLabelWidth, '.');
        out << TabEffector(indent) << label << ": " << (value ? "true" : "false") << newline;
    };
    line("AngleMeasurement", m_angleMeasurement);
    for (unsigned int sensor = 0; sensor < kNumGloveSensors; ++sensor)
        line(kSensors[sensor].name, m_supportedSensors[sensor]);
}

void Glove::ResetInputReadings()
{
    for (SensorValues* values : {&m_angles, &m_normalizedFlexures, &m_flexures, &m_rawValues})
        std::fill(std::begin(*values), std::end(*values), 0.0f);
}

void Glove::PreSampleUpdate() {}

void Glove::PostSampleUpdate()
{
    // Calibration has to come first so that a new extreme lands on the edge of its range. With a
    // range of 0.2 to 0.6, a flexure of 0.8 widens it and gives 1; with auto-calibration off the
    // old range stays and gives 1.5.
    if (m_autoCalibration)
        UpdateFlexureNormalizers();
    CalculateNormalizedFlexures();
}

void Glove::OnBeginAsyncSampleRead() {}

void Glove::OnEndAsyncSampleRead() {}

bool Glove::IsSupportedSensor(eGloveSensor sensor) const
{
    return sensor < kNumGloveSensors && m_supportedSensors[sensor];
}

void Glove::ResetFlexureAutoCalibration()
{
    // The bounds start crossed so that the first flexure within 0 to 1 replaces both: 0.3 makes
    // the range 0.3 to 0.3, still empty, and a following 0.5 makes it 0.3 to 0.5 with normaliser
    // 5.
    std::fill(std::begin(m_minFlexures), std::end(m_minFlexures), 1.0f);
    std::fill(std::begin(m_maxFlexures), std::end(m_maxFlexures), 0.0f);
    std::fill(std::begin(m_normalizers), std::end(m_normalizers), 1.0f);
}

void Glove::ActivateFlexureAutoCalibration(bool activate, bool reset)
{
    m_autoCalibration = activate;
    if (activate && reset)
        ResetFlexureAutoCalibration();
}

void Glove::SetMinFlexure(eGloveSensor sensor, float value)
{
    if (sensor >= kNumGloveSensors)
        return;
    // The bound may move again at once, even with auto-calibration off: storing 0.2 while the
    // current flexure is 0.1 leaves a minimum of 0.1. The normalised flexure follows only at the
    // next PostSampleUpdate.
    m_minFlexures[sensor] = value;
    UpdateFlexureNormalizer(sensor);
}

void Glove::SetMaxFlexure(eGloveSensor sensor, float value)
{
    if (sensor >= kNumGloveSensors)
        return;
    m_maxFlexures[sensor] = value;
    UpdateFlexureNormalizer(sensor);
}

void Glove::SetDefaultEqualValueFlexureNormalizations()
{
    std::fill(std::begin(m_equalValueNormalizations), std::end(m_equalValueNormalizations), 0.5f);
}

void Glove::SetEqualValueFlexureNormalization(eGloveSensor sensor, float value)
{
    Write(m_equalValueNormalizations, sensor, value);
}

void Glove::SetDefaultFlexureToAngleMaps()
{
    for (unsigned int sensor = 0; sensor < kNumGloveSensors; ++sensor)
    {
        m_scales[sensor] = kSensors[sensor].scale;
        m_biases[sensor] = kSensors[sensor].bias;
    }
}

void Glove::SetFlexureToAngleScale(eGloveSensor sensor, float value)
{
    Write(m_scales, sensor, value);
}

void Glove::SetFlexureToAngleBias(eGloveSensor sensor, float value)
{
    Write(m_biases, sensor, value);
}

void Glove::ReportHardwareCaps_Sensor(eGloveSensor sensor, bool supported)
{
    if (sensor < kNumGloveSensors)
        m_supportedSensors[sensor] = supported;
}

void Glove::DeriveAnglesFromFlexures()
{
    for (unsigned int sensor = 0; sensor < kNumGloveSensors; ++sensor)
        m_angles[sensor] = m_scales[sensor] * m_flexures[sensor] + m_biases[sensor];
}

void Glove::UpdateFlexureNormalizers()
{
    for (unsigned int sensor = 0; sensor < kNumGloveSensors; ++sensor)
        UpdateFlexureNormalizer(Sensor(sensor));
}

void Glove::UpdateFlexureNormalizer(eGloveSensor sensor)
{
    const float flexure = m_flexures[sensor];
    float& minimum = m_minFlexures[sensor];
    float& maximum = m_maxFlexures[sensor];
    // An equal flexure leaves the bound as it is; a NaN flexure leaves both.
    if (flexure < minimum || std::isnan(minimum))
        minimum = flexure;
    // Not an else branch, because the first flexure after a reset has to set both bounds.
    if (flexure > maximum || std::isnan(maximum))
        maximum = flexure;
    const float width = maximum - minimum;
    // Avoids dividing by zero and leaves 0 as the mark that CalculateNormalizedFlexures tests for.
    // A range of 0.2 to 0.6 gives 2.5, which takes a flexure of 0.3 to 0.25.
    m_normalizers[sensor] = width == 0.0f || std::isnan(width) ? 0.0f : 1.0f / width;
}

void Glove::CalculateNormalizedFlexures()
{
    for (unsigned int sensor = 0; sensor < kNumGloveSensors; ++sensor)
        m_normalizedFlexures[sensor] =
            m_normalizers[sensor] == 0.0f
                ? m_equalValueNormalizations[sensor]
                : m_normalizers[sensor] * (m_flexures[sensor] - m_minFlexures[sensor]);
}

} // namespace quillomard
