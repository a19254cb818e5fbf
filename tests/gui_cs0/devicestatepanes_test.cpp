// The device state panes against the test kernel: the GUI's own virtual
// mouse and keyboard, a virtual game controller and bare trackers and a
// glove. Each pane's title, size and not-found line; the controller found at
// each input-device reconfiguration by interface name and ordinal; every
// pane's lines with their labels, signs and padding, drawn from the pane's
// text position one text height (16) and the line spacing (6) apart; the
// device lines of a device sampled on its own thread; and a device that goes
// while a pane shows it.
#include "gui_cs0/devicestatepanes.h"
#include "gui_cs0/tooltip.h"

#include "framework/gamecontroller.h"
#include "framework/glove.h"
#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "framework/orientationtracker.h"
#include "framework/positiontracker.h"
#include "kernelwidgettest.h"
#include "mathtools/quaternion.h"
#include "platform/dinput/virtual/virtualinputdevice.h"
#include "support/inputtestdevices.h"
#include "support/platformdirectinputproxy.h"
#include "support/trackerglovedevices.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::BareGlove;
using testing_support::BareOrientationTracker;
using testing_support::BarePositionTracker;
using testing_support::DirectInputGameControllerDevice;
using testing_support::DirectInputMouseDevice;
using Lines = std::vector<std::string>;

namespace
{

// Readings that are no ordinary numbers. They are fed through the devices to check that a pane
// writes them as padded text such as nan or inf and still puts a sign in front.
constexpr float kFloatNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kFloatInfinity = std::numeric_limits<float>::infinity();

// Opened for the tests: the keys of the orientation pane, as the manager
// would send them.
class KeyedOrientationPane : public OrientationTrackerStatePane
{
public:
    using OrientationTrackerStatePane::OnKeyboardKey;
    using OrientationTrackerStatePane::OrientationTrackerStatePane;
};

// An orientation pane that asks for the first position tracker.
class RetargetedPane : public OrientationTrackerStatePane
{
public:
    // The name is set before the pane is shown or the kernel reconfigured, so the very first
    // lookup is for a device of a kind the pane cannot display.
    RetargetedPane() { SetControllerInterfaceName("PositionTracker"); }
};

// The tests share one course: make a pane, show it, hand devices to the kernel and notify it,
// change the devices' state, then compare the drawn lines. A step left out changes the text, since
// a pane binds its device at the notification and shows input once the device has sampled it.
class DeviceStatePaneTest : public testing_support::KernelWidgetTest
{
protected:
    // DirectInput must exist before a test body runs, because the bodies build their DirectInput
    // devices from this proxy.
    DeviceStatePaneTest() { proxy.CreateDirectInput(); }
    // The panes before the devices they may watch.
    ~DeviceStatePaneTest() override { manager.DeleteAllComponents(); }

    // Shown there and laid out, not active.
    template <class Pane>
    Pane& Show(Pane& pane, const vec2& at = vec2(100, 50))
    {
        // The expected places do not depend on this position: a pane shown at 100,50 still has its
        // first line at 10,26, measured from the pane itself.
        pane.SetPosition(at);
        pane.ShowTopLevel(true, false);
        Sync();
        return pane;
    }
    // The devices of the kernel, then its notice of the new set.
    void Reconfigure(std::initializer_list<HumanInterfaceDevice*> devices)
    {
        // The whole set is added before the single notification, so ordinals are counted over all
        // the devices at once. The kernel gets plain pointers; the devices stay owned by the test.
        for (HumanInterfaceDevice* device : devices)
            kernel.AddHumanInterfaceDevice(device);
        kernel.NotifyHIDReconfig();
    }
    // The lines from the third on (below the device lines), without their places.
    Lines Readings(const gui::Component& pane)
    {
        // A pane without a device has just its not-found line, so the result is then empty. Tests
        // that index into the result need a bound pane.
        Lines texts = TextsOf(pane);
        Lines readings;
        // The cut is made at the last " at ", so the same words inside a reading would survive,
        // and trailing blanks are kept: "Buttons:  at 10,70" becomes "Buttons: " with its final
        // space.
        for (std::size_t i = 2; i < texts.size(); ++i)
            readings.push_back(texts[i].substr(0, texts[i].rfind(" at ")));
        return readings;
    }

    // Being a member, the proxy outlives the devices that a test body creates as locals from it.
    testing_support::PlatformDirectInputProxy proxy;
};

TEST_F(DeviceStatePaneTest,
       EachPaneIsTitledAndSizedAndShowsItsNotFoundLineUntilItsControllerIsFound)
{
    struct Case
    {
        // A factory rather than a finished pane, so each pane is created inside the loop, after
        // the one before it has been deleted.
        std::function<HIDControllerPane*()> make;
        const char* interfaceName;
        const char* title;
        vec2 size;
        const char* notFound;
    };
    const Case cases[] = {
        {[] { return new MouseStatePane; },
         "Mouse",
         "Mouse (0) State",
         {320, 250},
         "Mouse not found at 10,26"},
        {[] { return new KeyboardStatePane; },
         "Keyboard",
         "Keyboard (0) State",
         {450, 210},
         "Keyboard not found at 10,26"},
        {[] { return new PositionTrackerStatePane; },
         "PositionTracker",
         "PositionTracker (0) State",
         {350, 140},
         "Tracker not found at 10,26"},
        {[] { return new GloveStatePane; },
         "Glove",
         "Glove (0) State",
         {350, 230},
         "Glove not found at 10,26"},
        {[] { return new GameControllerStatePane; },
         "GameController",
         "GameController (0) State",
         {350, 320},
         "GameController not found at 10,26"},
        {[] { return new OrientationTrackerStatePane; },
         "OrientationTracker",
         "OrientationTracker (0) State",
         {380, 270},
         "Tracker not found at 10,26"},
    };
    // Added without a notification on purpose. In the first round the mouse is therefore already
    // in the kernel while its pane still has to show the not-found line.
    kernel.AddHumanInterfaceDevice(&input.mouse);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        HIDControllerPane& pane = Show(*c.make());
        EXPECT_EQ(pane.GetTitleText(), c.title);
        EXPECT_EQ(pane.GetSize(), c.size);
        EXPECT_EQ(pane.GetControllerInterfaceName(), c.interfaceName);
        EXPECT_EQ(pane.GetShaderName(), "cs0/TopLevelPane");
        // Found only at a reconfiguration: the mouse pane too.
        EXPECT_EQ(TextsOf(pane), Lines{c.notFound});
        kernel.NotifyHIDReconfig();
        // The name is a plain C string, so it is turned into a std::string first; comparing with
        // the literal directly would compare addresses.
        const bool mouse = std::string(c.interfaceName) == "Mouse";
        EXPECT_EQ(pane.GetHIDController() != nullptr, mouse);
        // The mouse is the one device in the kernel, so the notification that binds the mouse pane
        // must leave the five others on their not-found line.
        if (!mouse)
        {
            EXPECT_EQ(TextsOf(pane), Lines{c.notFound});
        }
        // The factory made this pane with new, and the loop disposes of it before the next case is
        // shown.
        delete &pane;
    }

    // Named by the application.
    MouseStatePane& named = Make<MouseStatePane>("Pointer", 2);
    // The title is put together from the name and the ordinal given at construction; no lookup is
    // needed, and none has run for this pane.
    EXPECT_EQ(named.GetTitleText(), "Pointer (2) State");
}

TEST_F(DeviceStatePaneTest,
       TheOrdinalCountsTheDevicesWithSuchAControllerAndTakesEffectAtTheNextReconfiguration)
{
    platform::VirtualInputDevice hardware = platform::VirtualInputDevice::Mouse("Second mouse");
    DirectInputMouseDevice second(proxy, hardware.GetInstanceGuid(), false);
    MouseStatePane& pane = Show(Make<MouseStatePane>("Mouse", 1));
    // The keyboard comes first to show that it is not counted: input.mouse has ordinal 0 and the
    // second mouse ordinal 1. Counting every device would have given ordinal 1 to input.mouse.
    Reconfigure({&input.keyboard, &input.mouse, &second});
    EXPECT_EQ(pane.GetHIDController(), static_cast<Mouse*>(&second));
    EXPECT_EQ(pane.GetMouse(), &second);

    // The title follows the new ordinal at once while the binding stays, so between this call and
    // the next notification the two can disagree.
    pane.SetControllerOrdinalNumber(0);
    EXPECT_EQ(pane.GetTitleText(), "Mouse (0) State");
    EXPECT_EQ(pane.GetMouse(), &second) << "until the next reconfiguration";
    kernel.NotifyHIDReconfig();
    EXPECT_EQ(pane.GetMouse(), &input.mouse);

    // A reconfiguration without it unbinds the pane; one with it binds it again.
    pane.SetControllerOrdinalNumber(1);
    // The pane is still bound to input.mouse here, as the change to ordinal 1 has not taken effect
    // yet. With one mouse left there is no ordinal 1, and the pane lets go of its device rather
    // than fall back to ordinal 0.
    kernel.RemoveHumanInterfaceDevice(&second);
    kernel.NotifyHIDReconfig();
    EXPECT_EQ(pane.GetMouse(), nullptr);
    EXPECT_EQ(TextsOf(pane), Lines{"Mouse not found at 10,26"});
    kernel.AddHumanInterfaceDevice(&second);
    kernel.NotifyHIDReconfig();
    EXPECT_EQ(pane.GetMouse(), &second);
}

TEST_F(DeviceStatePaneTest, AControllerOfAnotherKindIsNotBound)
{
    BarePositionTracker tracker;
    RetargetedPane& pane = Show(Make<RetargetedPane>());
    // This tracker matches the pane's name and ordinal, so its kind is what keeps it from being
    // bound. Both getters must then give null, and the pane draws as if nothing had been found.
    Reconfigure({&tracker});
    EXPECT_EQ(pane.GetHIDController(), nullptr);
    EXPECT_EQ(pane.GetOrientationTracker(), nullptr);
    EXPECT_EQ(TextsOf(pane), Lines{"Tracker not found at 10,26"});
}

TEST_F(DeviceStatePaneTest, TheMousePaneShowsButtonsWheelAndPositionOrDeltasAndSensitivity)
{
    MouseStatePane& pane = Show(Make<MouseStatePane>());
    Reconfigure({&input.mouse});
    input.Move(vec2(30, 40));
    // Each line lies 22 below the one before, 16 of text and 6 of spacing, so the tenth is at 26 +
    // 9 * 22 = 224. With no button down the label is followed by its blank and nothing else.
    EXPECT_EQ(TextsOf(pane),
              (Lines{"Using DInput: true at 10,26", "Async rate: NA at 10,48", "Buttons:  at 10,70",
                     "Wheel: 0 at 10,92", "PositionX: 30 at 10,114", "PositionY: 40 at 10,136",
                     "SysCursorSync: false at 10,158", "Speed: 1 at 10,180",
                     "AccelLevel: 0 at 10,202", "AccelThresh: 64 256 at 10,224"}));

    input.Button(MouseButton_Left, true);
    input.Button(eMouseButton(4), true);
    input.Wheel(-240);
    // Buttons and wheel reach the reading through this frame. The speed and acceleration settings
    // below are changed after it and still show up, so they do not wait for a sample.
    input.Frame();
    input.mouse.SetAbsoluteModeSpeed(2.5f);
    input.mouse.SetAbsoluteModeAccelerationLevel(2);
    input.mouse.SetAbsoluteModeAccelerationThresholds(1e-7f, 123456789.0f);
    // Button names other than X2 bring their own trailing blank, hence "L X2" here but "R M X1 "
    // further down. The thresholds have at most six significant digits and switch to exponents
    // when very small or large: 123456789 reads 1.23457e+08.
    EXPECT_EQ(Readings(pane), (Lines{"Buttons: L X2", "Wheel: -240", "PositionX: 30",
                                     "PositionY: 40", "SysCursorSync: false", "Speed: 2.5",
                                     "AccelLevel: 2", "AccelThresh: 1e-07 1.23457e+08"}));
    input.Button(MouseButton_Left, false);
    input.Button(eMouseButton(4), false);

    // A mouse in relative mode: its deltas and sensitivity.
    platform::VirtualInputDevice hardware = platform::VirtualInputDevice::Mouse("Relative mouse");
    DirectInputMouseDevice relative(proxy, hardware.GetInstanceGuid(), false);
    // With input.mouse gone, the relative mouse becomes ordinal 0, the one this pane asks for.
    kernel.RemoveHumanInterfaceDevice(&input.mouse);
    Reconfigure({&relative});
    relative.ActivateRelativeMode(true);
    relative.SetRelativeModeSensitivity(0.5f, 3.0f);
    hardware.Move(-7, 12);
    hardware.SetButton(1, true);
    hardware.SetButton(2, true);
    hardware.SetButton(3, true);
    relative.Sample();
    // The deltas are scaled by the sensitivity and shown as whole numbers: -7 * 0.5 = -3.5 loses
    // its fraction and reads -3, and 12 * 3 = 36. The mode also replaces the position, cursor,
    // speed and acceleration lines.
    EXPECT_EQ(Readings(pane), (Lines{"Buttons: R M X1 ", "Wheel: 0", "DeltaX: -3", "DeltaY: 36",
                                     "SensitivityX: 0.5", "SensitivityY: 3"}));
}

TEST_F(DeviceStatePaneTest, TheKeyboardPaneShowsTheCountsAndOnlyThePressedKeyWithTheLowestCode)
{
    KeyboardStatePane& pane = Show(Make<KeyboardStatePane>());
    Reconfigure({&input.keyboard});
    EXPECT_EQ(Readings(pane),
              (Lines{"CharacterMappingEnabled: false", "NumPressed: 0", "NumDown: 0", "NumUp: 0",
                     "NumKeyModifiersPressed: 0", "Pressed: "}));

    // Three keys: the one with the lowest code, with the character it types.
    input.Key(Key_S, true);
    input.Key(Key_D, true);
    input.Key(Key_LShift, true);
    input.Frame();
    Lines lines = Readings(pane);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "NumPressed: 3");
    EXPECT_EQ(lines[2], "NumDown: 3");
    // The shift key counts twice: as one of the three pressed keys and as the one modifier.
    EXPECT_EQ(lines[4], "NumKeyModifiersPressed: 1");
    // The expected key is worked out from the enum's own order instead of being written down. The
    // character is a capital S because shift is held in the same frame.
    const eKey lowest = std::min({Key_S, Key_D, Key_LShift});
    EXPECT_EQ(lines[5], "Pressed: " + GetKeyName(lowest) + ", " +
                            (lowest == Key_LShift ? std::string(1, '\0') : std::string(1, 'S')));
    // A key the keyboard maps to no character reads character 0.
    input.Key(Key_S, false);
    input.Key(Key_D, false);
    input.Key(Key_LShift, false);
    input.Key(Key_F1, true);
    input.Frame();
    // The text really ends in a null character. It is built with std::string(1, '\0') because a
    // literal would be cut off at the null when turned into a string.
    EXPECT_EQ(Readings(pane)[5], "Pressed: F1, " + std::string(1, '\0'));
    input.Key(Key_F1, false);
    input.Frame();
}

TEST_F(DeviceStatePaneTest, TheGameControllerPaneShowsTheFirstEightButtonsAxesSlidersAndHats)
{
    platform::VirtualInputDevice::GameControllerLayout layout;
    for (bool& axis : layout.axes)
        axis = true;
    layout.sliders = 2;
    layout.povs = 2;
    // More than the eight buttons the pane shows, so that pressing 9 and 11 can prove they are
    // left out: 0, 1, 3, 9 and 11 down read as "013".
    layout.buttons = 12;
    // The raw range -1000 to 1000 is mapped to -1 to 1, so a raw 500 reads 0.5000 and a raw -250
    // reads 0.2500 behind a minus sign.
    layout.rawMin = -1000;
    layout.rawMax = 1000;
    platform::VirtualInputDevice hardware =
        platform::VirtualInputDevice::GameController("Pane stick", layout);
    DirectInputGameControllerDevice stick(proxy, hardware.GetInstanceGuid());
    GameControllerStatePane& pane = Show(Make<GameControllerStatePane>());
    Reconfigure({&stick});
    for (unsigned int button : {0u, 1u, 3u, 9u, 11u})
        hardware.SetButton(button, true);
    const std::int32_t axes[] = {500, -250, 1000, -1000, 0, 125};
    for (unsigned int axis = 0; axis < 6; ++axis)
        hardware.SetAxis(axis, axes[axis]);
    hardware.SetSlider(0, -500);
    hardware.SetSlider(1, 750);
    // DirectInput gives hat directions in hundredths of a degree, so 9000 reads 90.0000. The -1 of
    // a centred hat is no angle and stays -1 instead of being divided.
    hardware.SetPOV(0, 9000);
    hardware.SetPOV(1, -1);
    stick.Sample();
    EXPECT_EQ(Readings(pane),
              (Lines{"Buttons: 013", " X: +   0.5000", " Y: -   0.2500", " Z: +   1.0000",
                     "Rx: -   1.0000", "Ry: +   0.0000", "Rz: +   0.1250", "Slider0: -   0.5000",
                     "Slider1: +   0.7500", "POVHat0: +  90.0000", "POVHat1: -   1.0000"}));
}

TEST_F(DeviceStatePaneTest,
       ThePositionPaneShowsSignedPaddedCoordinatesAndNumbersThatAreNoNumberAsText)
{
    BarePositionTracker tracker;
    PositionTrackerStatePane& pane = Show(Make<PositionTrackerStatePane>());
    Reconfigure({&tracker});
    tracker.SetPosition(vec3(0.5f, -1234.5f, 0.0f));
    // The sign has a column of its own, and the magnitude is padded to 11 characters with four
    // decimals: -1234.5 gives a minus, two blanks and 1234.5000. Zero takes the plus sign.
    EXPECT_EQ(Readings(pane), (Lines{"X: +     0.5000", "Y: -  1234.5000", "Z: +     0.0000"}));
    // Every coordinate of a NaN through the tracker's transform.
    tracker.SetPosition(vec3(kFloatNaN, 0.0f, 0.0f));
    EXPECT_EQ(Readings(pane), (Lines{"X: +        nan", "Y: +        nan", "Z: +        nan"}));
    // Beyond the width the number is whole.
    tracker.SetPosition(vec3(1e12f, 0.0f, 0.0f));
    // The float nearest to 1e12 is 999999995904. With its decimals it takes 17 characters where
    // the field has 11, so it pushes past the padding and no digit is lost.
    EXPECT_EQ(Readings(pane)[0], "X: +999999995904.0000");
}

TEST_F(DeviceStatePaneTest, TheGlovePaneListsUpToFourActiveGesturesTwoStepsIn)
{
    BareGlove glove;
    glove.ReportHandedness(true);
    for (unsigned int sensor = 0; sensor < kNumGloveSensors; ++sensor)
    {
        // Every sensor gets the range 0 to 1, so the sample of 1.0 below stands at the upper limit
        // of each.
        glove.SetMinFlexure(eGloveSensor(sensor), 0.0f);
        glove.SetMaxFlexure(eGloveSensor(sensor), 1.0f);
    }
    GloveStatePane& pane = Show(Make<GloveStatePane>());
    Reconfigure({&glove});
    glove.SampleAllFlexures(1.0f);
    // The gestures start at 30 instead of 10, two steps of 10 to the right, while their lines keep
    // the usual distance of 22.
    EXPECT_EQ(TextsOf(pane), (Lines{"Using DInput: false at 10,26", "Async rate: NA at 10,48",
                                    "LeftHanded: true at 10,70", "AngleMeasurement: false at 10,92",
                                    "ActiveGestures: at 10,114", "Grab at 30,136", "Fist at 30,158",
                                    "RollRight at 30,180", "PitchDown at 30,202"}));
    // With NaN flexures no gesture is active, and the list is replaced by a single placeholder
    // line.
    glove.SampleAllFlexures(kFloatNaN);
    EXPECT_EQ(Readings(pane), (Lines{"LeftHanded: true", "AngleMeasurement: false",
                                     "ActiveGestures:", "[no active gestures]"}));
}

TEST_F(DeviceStatePaneTest, TheOrientationPaneShowsTheRawReadingOfItsModeAndTakesItsKeys)
{
    BareOrientationTracker tracker;
    tracker.ReportHardwareCaps_SamplingMode(OrientationTracker::EulerMode, true);
    tracker.ReportHardwareCaps_SamplingMode(OrientationTracker::QuaternionMode, true);
    tracker.ReportHardwareCaps_ResetControls(true, false, false, false);
    KeyedOrientationPane& pane = Show(Make<KeyedOrientationPane>());
    EXPECT_EQ(
        pane.GetToolTipText(),
        "R - reset orientation\nH - reset head\nS - change sampling mode\nT - tooltip on/off");
    Reconfigure({&tracker});
    const Lines abilities = {"CanSampleEuler: true", "CanSampleQuaternion: true",
                             "CanResetAll: true", "CanResetHead: false"};
    // Builds the full expectation: the four ability lines stay the same in every mode, and the
    // lines that depend on the mode follow them.
    const auto with = [&abilities](Lines more)
    {
        Lines lines = abilities;
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    // The tracker starts in a mode that is neither Euler nor quaternion. The pane calls it unknown
    // and adds no raw lines.
    EXPECT_EQ(Readings(pane), with({"SamplingMode: unknown"})) << "direction vectors";

    // S asks for Euler angles from any mode but Euler, and for the quaternion from Euler.
    EXPECT_TRUE(pane.OnKeyboardKey(true, Key_S, 0, 's'));
    EXPECT_EQ(tracker.GetSamplingMode(), OrientationTracker::EulerMode);
    tracker.SetOrientation(90.0f, -12.5f, 3.0f);
    // The angles have two decimals and are padded to six characters after the sign, so -12.5 gives
    // a minus, a blank and 12.50.
    EXPECT_EQ(Readings(pane), with({"SamplingMode: euler", "RawHead:  + 90.00", "RawPitch: - 12.50",
                                    "RawRoll:  +  3.00"}));
    tracker.SetOrientation(-kFloatInfinity, kFloatNaN, 1e6f);
    EXPECT_EQ(Readings(pane), with({"SamplingMode: euler", "RawHead:  -   inf", "RawPitch: +   nan",
                                    "RawRoll:  +1000000.00"}));
    EXPECT_TRUE(pane.OnKeyboardKey(true, Key_S, 0, 's'));
    EXPECT_EQ(tracker.GetSamplingMode(), OrientationTracker::QuaternionMode);
    // These four numbers do not form a unit quaternion, and they come back unchanged: the pane
    // shows the raw values without normalizing them.
    tracker.SetOrientation(quat(0.5f, -0.25f, 0.0f, 1.0f));
    EXPECT_EQ(Readings(pane),
              with({"SamplingMode: quaternion", "RawQuatX: +0.50000", "RawQuatY: -0.25000",
                    "RawQuatZ: +0.00000", "RawQuatW: +1.00000"}));

    // R and H reach the tracker, once per first press; T switches the tool tip.
    EXPECT_TRUE(pane.OnKeyboardKey(true, Key_R, 0, 'r'));
    EXPECT_FALSE(pane.OnKeyboardKey(true, Key_R, 1, 'r'));
    EXPECT_TRUE(pane.OnKeyboardKey(true, Key_H, 0, 'h'));
    EXPECT_EQ(tracker.resetCalls, (std::array<unsigned int, 4>{1, 0, 0, 0}))
        << "the head reset is not offered; a repeat does nothing";
    gui::ToolTipParams query;
    EXPECT_TRUE(pane.OnKeyboardKey(true, Key_T, 0, 't'));
    EXPECT_FALSE(pane.IsToolTipEnabled());
    // The message carries the address of query, where the answer is written, so query has to live
    // as long as the message. The same message is sent twice: refused while the tool tip is off,
    // answered once it is on again.
    gui::Message_ServiceCommand_ToolTip ask(gui::e_ttsc_query_params, &query);
    EXPECT_FALSE(pane.SendMessageToSelf(ask));
    EXPECT_TRUE(pane.OnKeyboardKey(true, Key_T, 0, 't'));
    EXPECT_TRUE(pane.SendMessageToSelf(ask));
    EXPECT_EQ(query.text, pane.GetToolTipText());

    // With a modifier held, or released, the keys go to the pane; Escape closes it.
    input.Key(Key_LControl, true);
    // The modifier is not an argument of the key handler. It has to be pressed on the virtual
    // keyboard and sampled by a frame before the pane can see it.
    input.Frame();
    EXPECT_FALSE(pane.OnKeyboardKey(true, Key_S, 0, 's'));
    input.Key(Key_LControl, false);
    // Control must be seen as released before the next check, or that check could pass because of
    // the modifier and not because the key is going up.
    input.Frame();
    EXPECT_FALSE(pane.OnKeyboardKey(false, Key_S, 0, 's'));
    // An accepted S would have moved the tracker from quaternion to Euler, so the unchanged mode
    // shows that neither call got through.
    EXPECT_EQ(tracker.GetSamplingMode(), OrientationTracker::QuaternionMode);
    EXPECT_TRUE(pane.OnKeyboardKey(true, Key_Escape, 0, 0));
    EXPECT_FALSE(pane.IsVisible());
}

// Without a tracker the four keys are taken and do nothing: T pressed on the
// active pane leaves its tool tip on, and hovering it shows the tip.
TEST_F(DeviceStatePaneTest, WithoutATrackerTheKeysAreTakenAndTheToolTipStaysOn)
{
    ToolTip& tip = Make<ToolTip>();
    // The tip offers itself as the tool tip service, which is how hovering over the pane can bring
    // it up.
    tip.RegisterAsServiceProvider(gui::ToolTipServiceID);
    KeyedOrientationPane& lone = Make<KeyedOrientationPane>("Lone", 5);
    lone.SetPosition(vec2(100, 50));
    // Made active, unlike the panes from Show, because the T below comes through the virtual
    // keyboard and must find its way to this pane.
    ShowActive(lone);
    kernel.NotifyHIDReconfig();
    input.PressKey(Key_T);
    EXPECT_TRUE(lone.IsToolTipEnabled());
    // The middle of the pane: it starts at 100,50 and is 380 by 270, so its centre is at 100 +
    // 190, 50 + 135.
    input.Move(vec2(290, 185));
    // Five frames of 0.1 let the pointer rest on the pane long enough for the tip to appear.
    for (int frame = 0; frame < 5; ++frame)
        input.Frame(0.1);
    ASSERT_TRUE(tip.IsVisible());
    EXPECT_EQ(tip.GetText(), lone.GetToolTipText());

    for (eKey key : {Key_R, Key_H, Key_S, Key_T})
        EXPECT_TRUE(lone.OnKeyboardKey(true, key, 0, 0)) << GetKeyName(key);
    EXPECT_TRUE(lone.IsToolTipEnabled());
}

TEST_F(DeviceStatePaneTest, ADeviceSampledOnItsOwnThreadShowsItsRateAndIsReadUnderItsLock)
{
    platform::VirtualInputDevice hardware = platform::VirtualInputDevice::Mouse("Async mouse");
    DirectInputMouseDevice mouse(proxy, hardware.GetInstanceGuid(), false);
    MouseStatePane& pane = Show(Make<MouseStatePane>());
    Reconfigure({&mouse});
    mouse.StartAsyncSampling();
    // Waits until the sampling thread has delivered samples, so that there is a rate to show when
    // the pane is drawn.
    mouse.WaitForSamples(3);
    const Lines texts = TextsOf(pane);
    ASSERT_GE(texts.size(), 2u);
    // The measured rate differs from run to run, so just its form is checked: digits, a point and
    // two decimals.
    EXPECT_TRUE(std::regex_match(texts[1], std::regex(R"(Async rate: \d+\.\d\d at 10,48)")))
        << texts[1];
    EXPECT_FALSE(mouse.IsSampledDataLocked()) << "unlocked after the draw";
    mouse.StopAsyncSampling();
    // The rate goes back to NA as soon as the thread has stopped, without a reconfiguration.
    EXPECT_EQ(TextsOf(pane)[1], "Async rate: NA at 10,48");
}

TEST_F(DeviceStatePaneTest, APaneForgetsADeviceThatGoesWhileItShowsIt)
{
    // The devices are held by pointer so that the test can destroy them while the panes still
    // exist.
    auto tracker = std::make_unique<BareOrientationTracker>();
    tracker->ReportHardwareCaps_SamplingMode(OrientationTracker::EulerMode, true);
    auto glove = std::make_unique<BareGlove>();
    KeyedOrientationPane& pane = Show(Make<KeyedOrientationPane>());
    GloveStatePane& gloves = Show(Make<GloveStatePane>(), vec2(300, 200));
    Reconfigure({tracker.get(), glove.get()});
    ASSERT_NE(pane.GetOrientationTracker(), nullptr);
    // Two device lines, four ability lines and the sampling mode, which adds no raw lines yet.
    ASSERT_EQ(TextsOf(pane).size(), 7u);

    kernel.RemoveHumanInterfaceDevice(tracker.get());
    tracker.reset();
    // No reconfiguration has been announced since the tracker went, so the pane must have dropped
    // both its general and its typed pointer because of the removal or destruction itself.
    EXPECT_EQ(pane.GetHIDController(), nullptr);
    EXPECT_EQ(pane.GetOrientationTracker(), nullptr);
    EXPECT_EQ(TextsOf(pane), Lines{"Tracker not found at 10,26"});
    EXPECT_TRUE(pane.OnKeyboardKey(true, Key_S, 0, 's'));

    // A pane that goes first leaves its device's watchers.
    delete &gloves;
    kernel.RemoveHumanInterfaceDevice(glove.get());
    // The glove is destroyed after its pane, which would go wrong here if the glove still tried to
    // tell the deleted pane about it.
    glove.reset();
    kernel.NotifyHIDReconfig();
    EXPECT_EQ(TextsOf(pane), Lines{"Tracker not found at 10,26"});
}

} // namespace
