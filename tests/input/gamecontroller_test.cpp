/*
 * Checks how a game controller keeps its capabilities, axis and slider properties and readings,
 * first on a bare class that has no device, then through a DirectInput driver that reads a virtual
 * device. The bare tests call the driver-side setters themselves and count how often the property
 * hook runs. The fixture tests put raw values on the virtual hardware, call Sample to carry them
 * into the controller, and then check the getters. Properties and reverse flags therefore have to
 * be set before the sample they should act on.
 */
#include "framework/gamecontroller.h"
#include "platform/dinput/virtual/virtualinputdevice.h"

#include "support/inputtestdevices.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace quillomard
{
namespace
{

using platform::VirtualInputDevice;
using testing_support::DirectInputGameControllerDevice;
using testing_support::VirtualInputTest;

// A game controller without hardware: the driver's side is open to the test.
class BareGameController final : public HumanInterfaceDevice, public GameController
{
public:
    // The object is device and controller in one, so it names itself as the parent; both bases are
    // complete by the time the body runs.
    BareGameController() { SetParentHID(*this); }

    unsigned int GetNumControllers() override { return 1; }
    // The index is ignored, which fits the count of one above.
    HIDController* GetController(unsigned int) override { return this; }
    void ConnectToVideoWindow(VideoSubsystemWindow*, platform::HWND, bool) override {}
    void DisconnectFromVideoWindow() override {}
    void Sample() override {}

    using GameController::ReportHardwareCaps_Axes;
    using GameController::ReportHardwareCaps_Gadgets;
    using GameController::SetAxisPosition;
    using GameController::SetSliderPosition;

    // Runs on over the life of the object and is not reset, so the tests compare it with running
    // totals.
    unsigned int hookCalls = 0;

protected:
    void DoSetUseDirectInput(bool) override {}
    void DoSetProperties() override { ++hookCalls; }
};

TEST(GameController, NewController)
{
    BareGameController controller;
    for (unsigned int hat = 0; hat < GameController::kMaxPOVHats; ++hat)
    {
        // -1 stands for a centred hat, since 0 is a real direction in DirectInput.
        EXPECT_EQ(controller.GetPOVHatPosition(hat), -1.0f);
        EXPECT_TRUE(controller.IsPOVHatCentered(hat));
    }
    for (unsigned int axis = 0; axis < GameController::kNumAxes; ++axis)
    {
        const auto a = static_cast<GameController::eAxis>(axis);
        EXPECT_FALSE(controller.HasAxis(a));
        EXPECT_EQ(controller.GetAxisDeadZone(a), 0.0f);
        // Dead zone 0 with saturation 1 leaves the whole range of the axis in use.
        EXPECT_EQ(controller.GetAxisSaturation(a), 1.0f);
        EXPECT_EQ(controller.GetAxisPosition(a), 0.0f);
        EXPECT_FALSE(controller.IsAxisReversed(a));
    }
    for (unsigned int slider = 0; slider < GameController::kMaxSliders; ++slider)
    {
        EXPECT_EQ(controller.GetSliderDeadZone(slider), 0.0f);
        EXPECT_EQ(controller.GetSliderSaturation(slider), 1.0f);
    }
    EXPECT_EQ(controller.GetNumButtons(), 0u);
    EXPECT_EQ(controller.hookCalls, 0u);
    EXPECT_EQ(controller.GetControllerInterfaceName(), "GameController");
}

TEST(GameController, CapabilitiesAreCutToTheLimitsAndDumped)
{
    BareGameController controller;
    controller.ReportHardwareCaps_Axes(true, false, true, false, false, true);
    // The order is sliders, hats, buttons, and each number is above its limit: 12 is cut to 8, 6
    // to 4 and 40 to 32.
    controller.ReportHardwareCaps_Gadgets(12, 6, 40);
    EXPECT_EQ(controller.GetNumSliders(), 8u);
    EXPECT_EQ(controller.GetNumPOVHats(), 4u);
    EXPECT_EQ(controller.GetNumButtons(), 32u);
    std::ostringstream dump;
    controller.DumpControllerInfo(dump, 1);
    // The indent of 1 puts one tab before each line, and names are filled with dots to ten
    // characters. The counts are the cut ones, not those handed in.
    EXPECT_EQ(dump.str(), "\tAxisX.....: true\n"
                          "\tAxisY.....: false\n"
                          "\tAxisZ.....: true\n"
                          "\tAxisRX....: false\n"
                          "\tAxisRY....: false\n"
                          "\tAxisRZ....: true\n"
                          "\tNumSliders: 8\n"
                          "\tNumPOVHats: 4\n"
                          "\tNumButtons: 32\n");
}

// Dead zone within [0, 1], saturation within [dead zone, 1]; a value that is
// no number counts as the lower bound. Each call reaches the hook once.
TEST(GameController, PropertiesAreClamped)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const struct
    {
        // The first pair is handed in, the second is expected. With 0.7 and 0.5 the saturation
        // lies below the dead zone and is raised to 0.7. Infinity counts as no number too: a
        // saturation of +infinity over a dead zone of 0.3 gives 0.3, not 1.
        float deadZone, saturation, storedDeadZone, storedSaturation;
    } cases[] = {{0.7f, 0.5f, 0.7f, 0.7f},     {-0.2f, 1.5f, 0.0f, 1.0f},
                 {0.1f, 0.9f, 0.1f, 0.9f},     {1.0f, 1.0f, 1.0f, 1.0f},
                 {nan, nan, 0.0f, 0.0f},       {infinity, 0.5f, 0.0f, 0.5f},
                 {0.3f, infinity, 0.3f, 0.3f}, {0.3f, -infinity, 0.3f, 0.3f}};
    BareGameController controller;
    unsigned int calls = 0;
    for (const auto& c : cases)
    {
        controller.SetAxisProperties(GameController::Axis_X, c.deadZone, c.saturation);
        // Exact comparison works because a stored value is either the input or one of the bounds.
        // A NaN that got through would fail here, as it equals nothing.
        EXPECT_EQ(controller.GetAxisDeadZone(GameController::Axis_X), c.storedDeadZone)
            << c.deadZone << ", " << c.saturation;
        EXPECT_EQ(controller.GetAxisSaturation(GameController::Axis_X), c.storedSaturation)
            << c.deadZone << ", " << c.saturation;
        controller.SetSliderProperties(3, c.deadZone, c.saturation);
        EXPECT_EQ(controller.GetSliderDeadZone(3), c.storedDeadZone);
        EXPECT_EQ(controller.GetSliderSaturation(3), c.storedSaturation);
        // One axis call and one slider call per round, so the eight cases end at 16.
        calls += 2;
        EXPECT_EQ(controller.hookCalls, calls);
    }
    // The other entries are untouched.
    EXPECT_EQ(controller.GetAxisDeadZone(GameController::Axis_Y), 0.0f);
    EXPECT_EQ(controller.GetSliderDeadZone(2), 0.0f);
}

TEST(GameController, ResetPropertiesCallsTheHookPerEntry)
{
    BareGameController controller;
    controller.ResetSliderProperties();
    // No sliders have been reported yet, so the reset finds no entry to call the hook for.
    EXPECT_EQ(controller.hookCalls, 0u);
    controller.ResetAxisProperties();
    // Axes differ from sliders here: all six are reset, although none was reported as present and
    // their values were already the defaults.
    EXPECT_EQ(controller.hookCalls, 6u);
    controller.ReportHardwareCaps_Gadgets(2, 0, 0);
    controller.SetSliderProperties(1, 0.5f, 0.6f);
    controller.ResetSliderProperties();
    // 6 from the axes, 1 from SetSliderProperties and 2 from resetting the two reported sliders.
    EXPECT_EQ(controller.hookCalls, 9u);
    EXPECT_EQ(controller.GetSliderDeadZone(1), 0.0f);
    EXPECT_EQ(controller.GetSliderSaturation(1), 1.0f);
}

TEST(GameController, ReverseAppliesToPositionsHandedOverAfterwards)
{
    BareGameController controller;
    controller.SetAxisPosition(GameController::Axis_X, 0.5f);
    controller.SetAxisReverse(GameController::Axis_Y, true);
    controller.SetAxisReverse(GameController::Axis_X, true);
    // The sign is applied when a position is stored, not when it is read, so the 0.5 from before
    // the reversal stays positive.
    EXPECT_EQ(controller.GetAxisPosition(GameController::Axis_X), 0.5f);
    controller.SetAxisPosition(GameController::Axis_Y, 0.25f);
    EXPECT_EQ(controller.GetAxisPosition(GameController::Axis_Y), -0.25f);
    EXPECT_TRUE(controller.IsAxisReversed(GameController::Axis_Y));
    // Index 7 is the last of the eight slider entries; it works although no slider was reported.
    controller.SetSliderReverse(7, true);
    controller.SetSliderPosition(7, 0.75f);
    EXPECT_EQ(controller.GetSliderPosition(7), -0.75f);
    EXPECT_TRUE(controller.IsSliderReversed(7));
    controller.SetAxisReverse(GameController::Axis_Y, false);
    EXPECT_FALSE(controller.IsAxisReversed(GameController::Axis_Y));
}

// Puts a driver on a virtual stick. Googletest builds a new fixture for each test, so properties
// and raw values do not carry over.
class GameControllerTest : public VirtualInputTest
{
protected:
    static VirtualInputDevice::GameControllerLayout Layout()
    {
        VirtualInputDevice::GameControllerLayout layout;
        // X and Y are on by the layout's defaults, so Z is the one to switch on.
        layout.axes[2] = true; // X, Y, Z
        layout.sliders = 1;
        layout.povs = 1;
        layout.buttons = 6;
        // With this range a position is the raw value divided by 1000, for example 250 becomes
        // 0.25.
        layout.rawMin = -1000;
        layout.rawMax = 1000;
        return layout;
    }

    // Has to be declared before m_controller, whose initialiser asks it for the instance GUID; it
    // is also destroyed after it.
    VirtualInputDevice m_hardware = VirtualInputDevice::GameController("Test stick", Layout());
    DirectInputGameControllerDevice m_controller{m_proxy, m_hardware.GetInstanceGuid()};
};

TEST_F(GameControllerTest, TheDriverReportsTheHardware)
{
    EXPECT_TRUE(m_controller.HasAxis(GameController::Axis_X));
    EXPECT_TRUE(m_controller.HasAxis(GameController::Axis_Z));
    EXPECT_FALSE(m_controller.HasAxis(GameController::Axis_RX));
    EXPECT_EQ(m_controller.GetNumSliders(), 1u);
    EXPECT_EQ(m_controller.GetNumPOVHats(), 1u);
    EXPECT_EQ(m_controller.GetNumButtons(), 6u);
    EXPECT_EQ(m_controller.GetDeviceInfo().GetDirectInputDeviceInstanceInfo().GetInstanceName(),
              "Test stick");
}

// The dead zone and saturation go to the hardware through the hook: inside
// the dead zone the axis rests, beyond the saturation it is at its end, and
// linear in between.
TEST_F(GameControllerTest, DeadZoneAndSaturationReachTheHardware)
{
    m_controller.SetAxisProperties(GameController::Axis_X, 0.2f, 0.8f);
    EXPECT_EQ(m_controller.SetPropertiesCalls(), 1u);
    const struct
    {
        // With dead zone 0.2 and saturation 0.8, raw 500 is 0.5 of the range and gives (0.5 - 0.2)
        // / (0.8 - 0.2) = 0.5. Raw 100 is inside the dead zone, and 900 is past the saturation.
        int raw;
        float position;
    } cases[] = {{100, 0.0f},   {-200, 0.0f}, {500, 0.5f},
                 {-500, -0.5f}, {900, 1.0f},  {-1000, -1.0f}};
    for (const auto& c : cases)
    {
        m_hardware.SetAxis(0, c.raw);
        // Y gets the same raw value without any properties, so a setting applied to the wrong axis
        // would show.
        m_hardware.SetAxis(1, c.raw);
        m_controller.Sample();
        EXPECT_FLOAT_EQ(m_controller.GetAxisPosition(GameController::Axis_X), c.position) << c.raw;
        // Y keeps the whole range.
        EXPECT_FLOAT_EQ(m_controller.GetAxisPosition(GameController::Axis_Y), c.raw / 1000.0f);
    }
}

TEST_F(GameControllerTest, SlidersHatsAndButtons)
{
    // Comes before the sample because the flag acts on positions as they are stored: 250 is read
    // as 0.25 and kept as -0.25.
    m_controller.SetSliderReverse(0, true);
    m_hardware.SetSlider(0, 250);
    // Hat directions are in hundredths of a degree, so 9000 is read as 90.
    m_hardware.SetPOV(0, 9000);
    m_hardware.SetButton(5, true);
    m_controller.Sample();
    EXPECT_FLOAT_EQ(m_controller.GetSliderPosition(0), -0.25f);
    EXPECT_FLOAT_EQ(m_controller.GetPOVHatPosition(0), 90.0f);
    EXPECT_FALSE(m_controller.IsPOVHatCentered(0));
    // ButtonPressed gives the state with DirectInput's high bit, while ButtonDown gives 1 for the
    // change from up to down.
    EXPECT_EQ(m_controller.ButtonPressed(5), 0x80);
    EXPECT_EQ(m_controller.ButtonDown(5), 1);

    // Held into the next synchronous sample: down only in the first.
    m_hardware.SetPOV(0, -1);
    m_controller.Sample();
    EXPECT_EQ(m_controller.ButtonDown(5), 0);
    EXPECT_EQ(m_controller.ButtonPressed(5), 0x80);
    EXPECT_TRUE(m_controller.IsPOVHatCentered(0));

    m_hardware.SetButton(5, false);
    m_controller.Sample();
    EXPECT_EQ(m_controller.ButtonUp(5), 1);
    // Clears the release and the slider position without a new sample, although the hardware still
    // holds 250.
    m_controller.ResetInputReadings();
    EXPECT_EQ(m_controller.ButtonUp(5), 0);
    EXPECT_EQ(m_controller.GetSliderPosition(0), 0.0f);
}

// An unplugged controller reads nothing more: its readings stay as the
// pre-sample step leaves them, and its driver sees the input lost.
TEST_F(GameControllerTest, UnpluggedControllerLosesItsInput)
{
    m_hardware.SetButton(0, true);
    // This sample records the button as held, so that there is something to lose when the device
    // goes.
    m_controller.Sample();
    EXPECT_EQ(m_controller.ButtonPressed(0), 0x80);
    m_hardware.Unplug();
    m_controller.Sample();
    EXPECT_EQ(m_controller.LostCount(), 1u);
    EXPECT_EQ(m_controller.LastResult(), platform::DIERR_UNPLUGGED);
    EXPECT_EQ(m_controller.ButtonPressed(0), 0);
    // The button was held in the last sample and now reads as up, so unplugging looks like a
    // release to the caller.
    EXPECT_EQ(m_controller.ButtonUp(0), 1);
}

} // namespace
} // namespace quillomard
