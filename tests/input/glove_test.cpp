/*
 * Checks how a glove turns flexures into normalised flexures and angles, and how it learns, keeps
 * or resets the range it normalises with. A sampled flexure first widens the sensor's range while
 * auto calibration is on, and is then placed within that range. Angles are a separate result,
 * taken from the plain flexure by a scale and a bias. Most tests drive a bare glove directly; the
 * fixture at the end follows the same path from raw values on a virtual device through Sample. The
 * range lasts from one sample to the next, so the order of samples matters.
 */
#include "framework/glove.h"
#include "platform/dinput/virtual/virtualinputdevice.h"

#include "support/trackerglovedevices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

using platform::VirtualInputDevice;
using testing_support::BareGlove;
using testing_support::DirectInputGloveDevice;
using testing_support::VirtualInputTest;

// Equal to nothing, not even itself, so results that should be NaN are checked with std::isnan.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Also used for numbers past the last sensor, to get at the handling of unknown ones.
eGloveSensor Sensor(unsigned int n)
{
    return static_cast<eGloveSensor>(n);
}

// std::getline drops the line ends, and a line end at the very end adds no empty entry, so the
// size is the number of lines dumped.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(Glove, NewGlove)
{
    BareGlove glove;
    EXPECT_EQ(glove.GetControllerInterfaceName(), "Glove");
    EXPECT_FALSE(glove.IsLeftHanded());
    EXPECT_FALSE(glove.IsSupportedAngleMeasurement());
    EXPECT_TRUE(glove.IsActiveFlexureAutoCalibration());
    for (unsigned int n = 0; n < kNumGloveSensors; ++n)
    {
        const eGloveSensor sensor = Sensor(n);
        EXPECT_FALSE(glove.IsSupportedSensor(sensor));
        EXPECT_EQ(glove.GetRawValue(sensor), 0.0f);
        EXPECT_EQ(glove.GetFlexure(sensor), 0.0f);
        // Nothing has been normalised yet, so this is 0 and not the equal value of 0.5.
        EXPECT_EQ(glove.GetNormalizedFlexure(sensor), 0.0f);
        EXPECT_EQ(glove.GetAngle(sensor), 0.0f);
        // The reset range is upside down, minimum 1 above maximum 0, so that the first flexure
        // between 0 and 1 becomes both bounds.
        EXPECT_EQ(glove.GetMinFlexure(sensor), 1.0f);
        EXPECT_EQ(glove.GetMaxFlexure(sensor), 0.0f);
        EXPECT_EQ(glove.GetEqualValueFlexureNormalization(sensor), 0.5f);
    }
}

TEST(Glove, DumpOfAGloveThatSupportsNothing)
{
    BareGlove glove;
    std::ostringstream dump;
    glove.DumpControllerInfo(dump, 0);
    const std::vector<std::string> lines = Lines(dump.str());
    // One line for angle measurement and one for each of the 22 sensors, which puts sensor n on
    // line n + 1.
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[0], "AngleMeasurement....: false");
    EXPECT_EQ(lines[1], "WristYaw............: false");
    EXPECT_EQ(lines[5], "AbductionIndexMiddle: false");
    EXPECT_EQ(lines[22], "PinkyJointOuter.....: false");
    // Names are filled with dots to 20 characters, the length of AbductionIndexMiddle. The
    // subtraction is unsigned, so a longer name would wrap round to a huge count.
    for (unsigned int n = 0; n < kNumGloveSensors; ++n)
        EXPECT_EQ(lines[n + 1], std::string(Glove::GetSensorName(Sensor(n)))
                                        .append(20 - Glove::GetSensorName(Sensor(n)).size(), '.') +
                                    ": false");

    glove.ReportHardwareCaps_Measurement(true);
    glove.ReportHardwareCaps_Sensor(GloveSensor_ThumbRoll, true);
    dump.str("");
    glove.DumpControllerInfo(dump, 2);
    const std::vector<std::string> indented = Lines(dump.str());
    EXPECT_EQ(indented[0], "\t\tAngleMeasurement....: true");
    EXPECT_EQ(indented[8], "\t\tThumbRoll...........: true");
    EXPECT_EQ(indented[9], "\t\tThumbJointInner.....: false");
}

TEST(Glove, SensorNamesAndDefaultMaps)
{
    const struct
    {
        eGloveSensor sensor;
        const char* name;
        // An angle is flexure * scale + bias. At 0.5 the wrist gives 0.5 * 180 - 90 = 0, an
        // abduction 0.5 * 40 = 20 and a joint 0.5 * 80 = 40.
        float scale, bias, angleAtHalf;
    } cases[] = {
        {GloveSensor_WristYaw, "WristYaw", 180, -90, 0},
        {GloveSensor_WristPitch, "WristPitch", 180, -90, 0},
        {GloveSensor_WristRoll, "WristRoll", 180, -90, 0},
        {GloveSensor_AbductionThumbIndex, "AbductionThumbIndex", 40, 0, 20},
        {GloveSensor_AbductionRingPinky, "AbductionRingPinky", 40, 0, 20},
        {GloveSensor_ThumbRoll, "ThumbRoll", 80, 0, 40},
        {GloveSensor_ThumbJointOuter, "ThumbJointOuter", 80, 0, 40},
        {GloveSensor_MiddleJointMiddle, "MiddleJointMiddle", 80, 0, 40},
        {GloveSensor_PinkyJointOuter, "PinkyJointOuter", 80, 0, 40},
    };
    BareGlove glove;
    glove.SampleAllFlexures(0.5f);
    glove.DeriveAnglesFromFlexures();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Glove::GetSensorName(c.sensor), c.name);
        EXPECT_EQ(glove.GetFlexureToAngleScale(c.sensor), c.scale);
        EXPECT_EQ(glove.GetFlexureToAngleBias(c.sensor), c.bias);
        EXPECT_EQ(glove.GetAngle(c.sensor), c.angleAtHalf);
    }
    // 22 is the first number past the last sensor, and the next line tries the largest 32-bit one.
    EXPECT_EQ(Glove::GetSensorName(Sensor(22)), "Unknown");
    EXPECT_EQ(Glove::GetSensorName(Sensor(0xFFFFFFFF)), "Unknown");

    // The angles come from the flexures, not the normalised flexures.
    glove.SetFlexureToAngleScale(GloveSensor_ThumbRoll, -10.0f);
    glove.SetFlexureToAngleBias(GloveSensor_ThumbRoll, 3.0f);
    // A flexure above 1 is not cut: 2 * -10 + 3 = -17.
    glove.SetFlexure(GloveSensor_ThumbRoll, 2.0f);
    glove.DeriveAnglesFromFlexures();
    EXPECT_EQ(glove.GetAngle(GloveSensor_ThumbRoll), -17.0f);
    glove.SetDefaultFlexureToAngleMaps();
    EXPECT_EQ(glove.GetFlexureToAngleScale(GloveSensor_ThumbRoll), 80.0f);
    EXPECT_EQ(glove.GetFlexureToAngleBias(GloveSensor_ThumbRoll), 0.0f);
}

// Flexures of one sensor sample after sample, from a reset range, with what
// the range and the normalised flexure are after each.
TEST(Glove, AutoCalibrationWidensTheRange)
{
    struct Step
    {
        // The flexure goes in; the other three are expected after that sample.
        float flexure, minimum, maximum, normalized;
    };
    // In the first case 0.3 becomes both bounds, and an empty range gives the equal value 0.5.
    // Then 0.5 raises the maximum and gives (0.5 - 0.3) / 0.2 = 1, and a second 0.3 lies at the
    // minimum and gives 0.
    const struct
    {
        const char* name;
        // Flexures outside 0 to 1 move one bound and leave the other at its reset value. 1.5 keeps
        // the minimum 1, so 1.25 gives 0.25 / 0.5 = 0.5; -0.2 keeps the maximum 0, so -0.1 gives
        // 0.1 / 0.2 = 0.5.
        std::vector<Step> steps;
    } cases[] = {
        {"first flexure empties the range",
         {{0.3f, 0.3f, 0.3f, 0.5f}, {0.5f, 0.3f, 0.5f, 1.0f}, {0.3f, 0.3f, 0.5f, 0.0f}}},
        {"above the reset range", {{1.5f, 1.0f, 1.5f, 1.0f}, {1.25f, 1.0f, 1.5f, 0.5f}}},
        {"below the reset range", {{-0.2f, -0.2f, 0.0f, 0.0f}, {-0.1f, -0.2f, 0.0f, 0.5f}}},
        {"a NaN flexure does not enter the range",
         {{0.2f, 0.2f, 0.2f, 0.5f},
          {0.6f, 0.2f, 0.6f, 1.0f},
          {kNaN, 0.2f, 0.6f, kNaN},
          {0.4f, 0.2f, 0.6f, 0.5f}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new glove for each case, since the range learnt in one would distort the next.
        BareGlove glove;
        for (const Step& step : c.steps)
        {
            SCOPED_TRACE(step.flexure);
            // Calibrating and normalising is not limited to the sensor named here, as the check on
            // IndexJointMiddle after the loop shows.
            glove.SampleFlexure(GloveSensor_IndexJointInner, step.flexure);
            EXPECT_FLOAT_EQ(glove.GetMinFlexure(GloveSensor_IndexJointInner), step.minimum);
            EXPECT_FLOAT_EQ(glove.GetMaxFlexure(GloveSensor_IndexJointInner), step.maximum);
            const float normalized = glove.GetNormalizedFlexure(GloveSensor_IndexJointInner);
            if (std::isnan(step.normalized))
                EXPECT_TRUE(std::isnan(normalized));
            else
                EXPECT_FLOAT_EQ(normalized, step.normalized);
        }
        // Sensors without flexure stay at 0: the range holds 0, empty.
        EXPECT_EQ(glove.GetNormalizedFlexure(GloveSensor_IndexJointMiddle), 0.5f);
    }
}

TEST(Glove, CalibrationSwitchesAndBounds)
{
    BareGlove glove;
    // Off after a reset: normaliser 1 and minimum 1, so flexure - 1.
    glove.ActivateFlexureAutoCalibration(false, false);
    EXPECT_FALSE(glove.IsActiveFlexureAutoCalibration());
    glove.SampleFlexure(GloveSensor_WristRoll, 0.3f);
    EXPECT_FLOAT_EQ(glove.GetNormalizedFlexure(GloveSensor_WristRoll), -0.7f);
    EXPECT_EQ(glove.GetMinFlexure(GloveSensor_WristRoll), 1.0f);

    // On without a reset keeps what it learns from here on; off with a reset
    // resets nothing.
    glove.ActivateFlexureAutoCalibration(true, false);
    glove.SampleFlexure(GloveSensor_WristRoll, 0.5f);
    // The 0.3 sampled while calibration was off left no trace; otherwise the minimum would be 0.3.
    EXPECT_EQ(glove.GetMinFlexure(GloveSensor_WristRoll), 0.5f);
    EXPECT_EQ(glove.GetMaxFlexure(GloveSensor_WristRoll), 0.5f);
    glove.SampleFlexure(GloveSensor_WristRoll, 0.9f);
    glove.ActivateFlexureAutoCalibration(false, true);
    EXPECT_EQ(glove.GetMinFlexure(GloveSensor_WristRoll), 0.5f);
    EXPECT_EQ(glove.GetMaxFlexure(GloveSensor_WristRoll), 0.9f);
    glove.SampleFlexure(GloveSensor_WristRoll, 1.3f);
    // With calibration off the range stays at 0.5 to 0.9, and the result is not cut to 1: (1.3 -
    // 0.5) / 0.4 = 2.
    EXPECT_FLOAT_EQ(glove.GetNormalizedFlexure(GloveSensor_WristRoll), 2.0f);
    glove.ActivateFlexureAutoCalibration(true, true);
    EXPECT_EQ(glove.GetMinFlexure(GloveSensor_WristRoll), 1.0f);
    EXPECT_EQ(glove.GetMaxFlexure(GloveSensor_WristRoll), 0.0f);

    // A bound set by hand still takes in the current flexure.
    glove.SetFlexure(GloveSensor_WristRoll, 0.8f);
    // The larger of the bound 0.5 and the current flexure 0.8 is kept, so the flexure has to be
    // set first for this check.
    glove.SetMaxFlexure(GloveSensor_WristRoll, 0.5f);
    EXPECT_EQ(glove.GetMaxFlexure(GloveSensor_WristRoll), 0.8f);
}

TEST(Glove, EmptyRangeReportsTheEqualValue)
{
    BareGlove glove;
    // With calibration on, the 0.7 below would widen the range and it would no longer be empty.
    glove.ActivateFlexureAutoCalibration(false, false);
    glove.SetEqualValueFlexureNormalization(GloveSensor_PinkyJointInner, 0.25f);
    // Set before the bounds, because each bound takes in the current flexure. With the flexure
    // still at 0 the minimum would become 0 instead of 0.4.
    glove.SetFlexure(GloveSensor_PinkyJointInner, 0.4f);
    glove.SetMinFlexure(GloveSensor_PinkyJointInner, 0.4f);
    glove.SetMaxFlexure(GloveSensor_PinkyJointInner, 0.4f);
    glove.SampleFlexure(GloveSensor_PinkyJointInner, 0.7f);
    EXPECT_EQ(glove.GetNormalizedFlexure(GloveSensor_PinkyJointInner), 0.25f);
    glove.SetDefaultEqualValueFlexureNormalizations();
    // Sampled again so that the normalised flexure is worked out with the restored equal value.
    glove.SampleFlexure(GloveSensor_PinkyJointInner, 0.7f);
    EXPECT_EQ(glove.GetNormalizedFlexure(GloveSensor_PinkyJointInner), 0.5f);

    // A bound that is no number empties the range until a number replaces it.
    glove.SetFlexure(GloveSensor_RingJointInner, kNaN);
    glove.SetMinFlexure(GloveSensor_RingJointInner, kNaN);
    EXPECT_TRUE(std::isnan(glove.GetMinFlexure(GloveSensor_RingJointInner)));
    glove.SampleFlexure(GloveSensor_RingJointInner, 0.7f);
    EXPECT_EQ(glove.GetNormalizedFlexure(GloveSensor_RingJointInner), 0.5f);
    // No reset here, so the NaN minimum is still in place and it is the next sample that replaces
    // it.
    glove.ActivateFlexureAutoCalibration(true, false);
    glove.SampleFlexure(GloveSensor_RingJointInner, 0.2f);
    EXPECT_EQ(glove.GetMinFlexure(GloveSensor_RingJointInner), 0.2f);
    EXPECT_EQ(glove.GetMaxFlexure(GloveSensor_RingJointInner), 0.2f);
    glove.SampleFlexure(GloveSensor_RingJointInner, 0.7f);
    // The range is now 0.2 to 0.7, so 0.7 is its upper end.
    EXPECT_FLOAT_EQ(glove.GetNormalizedFlexure(GloveSensor_RingJointInner), 1.0f);
}

TEST(Glove, ResetInputReadingsKeepsCalibrationAndFlags)
{
    BareGlove glove;
    glove.ReportHandedness(true);
    glove.ReportHardwareCaps_Sensor(GloveSensor_WristYaw, true);
    glove.SetRawValue(GloveSensor_WristYaw, 1234.0f);
    glove.SetAngle(GloveSensor_WristYaw, 12.0f);
    glove.SampleFlexure(GloveSensor_WristYaw, 0.2f);
    // The two samples teach the range 0.2 to 0.6, which has to outlast the reset.
    glove.SampleFlexure(GloveSensor_WristYaw, 0.6f);
    glove.ResetInputReadings();
    EXPECT_EQ(glove.GetRawValue(GloveSensor_WristYaw), 0.0f);
    EXPECT_EQ(glove.GetAngle(GloveSensor_WristYaw), 0.0f);
    EXPECT_EQ(glove.GetFlexure(GloveSensor_WristYaw), 0.0f);
    // Set to 0 and not worked out from the kept range, which would give (0 - 0.2) / 0.4 = -0.5.
    EXPECT_EQ(glove.GetNormalizedFlexure(GloveSensor_WristYaw), 0.0f);
    EXPECT_EQ(glove.GetMinFlexure(GloveSensor_WristYaw), 0.2f);
    EXPECT_EQ(glove.GetMaxFlexure(GloveSensor_WristYaw), 0.6f);
    EXPECT_TRUE(glove.IsLeftHanded());
    EXPECT_TRUE(glove.IsSupportedSensor(GloveSensor_WristYaw));
}

// Sensors outside 0 to 21 read as nothing and take nothing.
TEST(Glove, UnknownSensorsAreHarmless)
{
    BareGlove glove;
    const eGloveSensor unknown = Sensor(22);
    glove.ReportHardwareCaps_Sensor(unknown, true);
    glove.SetFlexure(unknown, 0.5f);
    glove.SetMinFlexure(unknown, 0.5f);
    glove.SetEqualValueFlexureNormalization(unknown, 0.5f);
    EXPECT_FALSE(glove.IsSupportedSensor(unknown));
    EXPECT_EQ(glove.GetFlexure(unknown), 0.0f);
    // 0 is the answer for an unknown sensor; a known one would show 1 after a reset.
    EXPECT_EQ(glove.GetMinFlexure(unknown), 0.0f);
    // This number would be negative if taken as a signed 32-bit index.
    EXPECT_EQ(glove.GetFlexureToAngleScale(Sensor(0x80000000)), 0.0f);
}

// Puts a driver on a virtual left-hand glove that lacks one sensor, new for each test, so that
// every range starts from its reset state.
class GloveDevice : public VirtualInputTest
{
protected:
    static VirtualInputDevice::GloveLayout Layout()
    {
        VirtualInputDevice::GloveLayout layout;
        // One bit per sensor, 22 in all, with the bit of ThumbRoll cleared to have a sensor that
        // is missing.
        layout.sensors = 0x3FFFFF & ~(1u << GloveSensor_ThumbRoll);
        layout.leftHanded = true;
        return layout;
    }
    // Declared ahead of m_glove, which needs its instance GUID on construction.
    VirtualInputDevice m_hardware = VirtualInputDevice::Glove("Test glove", Layout());
    DirectInputGloveDevice m_glove{m_proxy, m_hardware.GetInstanceGuid()};
};

TEST_F(GloveDevice, TheDriverReportsTheHardware)
{
    EXPECT_TRUE(m_glove.IsLeftHanded());
    EXPECT_FALSE(m_glove.IsSupportedAngleMeasurement());
    EXPECT_FALSE(m_glove.IsSupportedSensor(GloveSensor_ThumbRoll));
    EXPECT_TRUE(m_glove.IsSupportedSensor(GloveSensor_WristYaw));
    EXPECT_TRUE(m_glove.IsSupportedSensor(GloveSensor_PinkyJointOuter));
    EXPECT_EQ(m_glove.FindController("Glove"), static_cast<HIDController*>(&m_glove));

    // The default layout is a right hand with ThumbRoll present. It is opened next to the left
    // glove, so the two drivers must not mix up their devices.
    VirtualInputDevice right = VirtualInputDevice::Glove("Right glove", {});
    DirectInputGloveDevice rightGlove(m_proxy, right.GetInstanceGuid());
    EXPECT_FALSE(rightGlove.IsLeftHanded());
    EXPECT_TRUE(rightGlove.IsSupportedSensor(GloveSensor_ThumbRoll));
}

// The hardware's readings in ten-thousandths become flexures, calibrated and
// normalised after each sample, with angles derived from them.
TEST_F(GloveDevice, SamplesAreCalibratedAndNormalised)
{
    // The order of the steps matters, as all run on one glove: the first 3000 meets an empty range
    // and gives 0.5, the second lies at the minimum of 0.3 to 0.5 and gives 0.
    const struct
    {
        std::int32_t raw;
        float normalized;
    } steps[] = {{3000, 0.5f}, {5000, 1.0f}, {3000, 0.0f}};
    for (const auto& step : steps)
    {
        m_hardware.SetGloveSensor(GloveSensor_MiddleJointInner, step.raw);
        m_hardware.SetGloveSensor(GloveSensor_ThumbRoll, 9000); // not there
        m_glove.Sample();
        EXPECT_FLOAT_EQ(m_glove.GetNormalizedFlexure(GloveSensor_MiddleJointInner),
                        step.normalized);
        EXPECT_FLOAT_EQ(m_glove.GetFlexure(GloveSensor_MiddleJointInner), step.raw / 10000.0f);
        EXPECT_EQ(m_glove.GetRawValue(GloveSensor_MiddleJointInner), step.raw);
        // The joint scale of 80 over 10000 raw units is 0.008, so raw 3000 gives 24.
        EXPECT_FLOAT_EQ(m_glove.GetAngle(GloveSensor_MiddleJointInner), step.raw * 0.008f);
        EXPECT_EQ(m_glove.GetFlexure(GloveSensor_ThumbRoll), 0.0f);
    }
    // Untouched sensors rest in the middle of their range.
    EXPECT_FLOAT_EQ(m_glove.GetFlexure(GloveSensor_WristPitch), 0.5f);
    // 0.5 * 180 - 90 = 0, so a wrist at rest is level.
    EXPECT_FLOAT_EQ(m_glove.GetAngle(GloveSensor_WristPitch), 0.0f);
}

} // namespace
} // namespace quillomard
