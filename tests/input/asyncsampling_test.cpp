// Devices sampled on their own threads, read under the device lock. Every
// wait is for a number of samples the thread reports, never a sleep. These
// tests also run under the thread sanitizer (scripts/run-tsan).
#include "framework/samplereadsentry.h"
#include "platform/dinput/virtual/virtualinputdevice.h"

#include "framework/gestureanalyzer.h"
#include "support/guiinput.h"
#include "support/inputtestdevices.h"
#include "support/trackerglovedevices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace quillomard
{
namespace
{

using platform::VirtualInputDevice;
using testing_support::DirectInputGameControllerDevice;
using testing_support::DirectInputGloveDevice;
using testing_support::DirectInputKeyboardDevice;
using testing_support::DirectInputMouseDevice;
using testing_support::DirectInputTrackerDevice;
using testing_support::LoggingTestKernel;
using testing_support::VirtualInputTest;

using Clock = std::chrono::steady_clock;

class AsyncSampling : public VirtualInputTest
{
protected:
    LoggingTestKernel m_kernel;
};

// A key held over several samples between two reads went down at the first
// read that sees it and is only pressed at the next; released, it went up.
TEST_F(AsyncSampling, KeyboardReadsWentDownOncePerPress)
{
    VirtualInputDevice hardware = VirtualInputDevice::Keyboard("Keys");
    DirectInputKeyboardDevice keyboard(m_proxy);
    keyboard.StartAsyncSampling();
    EXPECT_TRUE(keyboard.IsAsyncSamplingActive());

    hardware.SetKey(platform::DIK_A, true);
    hardware.SetKey(platform::DIK_LSHIFT, true);
    keyboard.WaitForSamples(3);
    keyboard.LockSampledData();
    EXPECT_EQ(keyboard.KeyDown(Key_A), 1);
    EXPECT_EQ(keyboard.KeyPressed(Key_A), 0x80);
    EXPECT_EQ(keyboard.NumKeysDown(), 2u);
    EXPECT_EQ(keyboard.KeyModifierPressed(KeyModifier_Shift), 0x80);
    keyboard.UnlockSampledData();

    keyboard.WaitForSamples(3);
    {
        AsyncSampleReadSentry sentry(static_cast<HumanInterfaceDevice&>(keyboard), true);
        EXPECT_TRUE(keyboard.IsSampledDataLocked());
        EXPECT_EQ(keyboard.KeyDown(Key_A), 0);
        EXPECT_EQ(keyboard.KeyPressed(Key_A), 0x80);
        EXPECT_EQ(keyboard.NumKeysDown(), 0u);
        EXPECT_EQ(keyboard.NumKeysPressed(), 2u);
    }
    EXPECT_FALSE(keyboard.IsSampledDataLocked());

    hardware.SetKey(platform::DIK_A, false);
    keyboard.WaitForSamples(2);
    {
        SampleReadSentry sentry(static_cast<HIDController&>(keyboard), true);
        EXPECT_EQ(keyboard.KeyUp(Key_A), 1);
        EXPECT_EQ(keyboard.KeyPressed(Key_A), 0);
        EXPECT_EQ(keyboard.NumKeysUp(), 1u);
    }
    keyboard.StopAsyncSampling();
    EXPECT_FALSE(keyboard.IsAsyncSamplingActive());
}

// Keys are sampled, not buffered: a key pressed and released while no sample
// can be taken (the test holds the lock the thread samples under) is never
// read as pressed, down or up, while a key pressed with it and held is.
TEST_F(AsyncSampling, KeyPressedAndReleasedBetweenSamplesIsNeverSeen)
{
    VirtualInputDevice hardware = VirtualInputDevice::Keyboard("Keys");
    DirectInputKeyboardDevice keyboard(m_proxy);
    keyboard.StartAsyncSampling();
    keyboard.WaitForSamples(1);

    keyboard.LockSampledData();
    const unsigned long samples = keyboard.Samples();
    hardware.SetKey(platform::DIK_A, true);
    hardware.SetKey(platform::DIK_B, true);
    hardware.SetKey(platform::DIK_A, false);
    EXPECT_EQ(keyboard.Samples(), samples);
    keyboard.UnlockSampledData();

    keyboard.WaitForSamples(2);
    {
        SampleReadSentry sentry(static_cast<HIDController&>(keyboard), true);
        EXPECT_EQ(keyboard.KeyDown(Key_B), 1);
        EXPECT_EQ(keyboard.KeyPressed(Key_A), 0);
        EXPECT_EQ(keyboard.KeyDown(Key_A), 0);
        EXPECT_EQ(keyboard.KeyUp(Key_A), 0);
        EXPECT_EQ(keyboard.NumKeysDown(), 1u);
        EXPECT_EQ(keyboard.NumKeysUp(), 0u);
    }
    // Nor at the next read.
    keyboard.WaitForSamples(2);
    {
        SampleReadSentry sentry(static_cast<HIDController&>(keyboard), true);
        EXPECT_EQ(keyboard.KeyUp(Key_A), 0);
        EXPECT_EQ(keyboard.KeyPressed(Key_B), 0x80);
        EXPECT_EQ(keyboard.NumKeysPressed(), 1u);
        EXPECT_EQ(keyboard.NumKeysDown(), 0u);
        EXPECT_EQ(keyboard.NumKeysUp(), 0u);
    }
    keyboard.StopAsyncSampling();
}

// Movement adds up over all samples until a reader unlocks the device.
TEST_F(AsyncSampling, MouseMovementAddsUpUntilRead)
{
    VirtualInputDevice hardware = VirtualInputDevice::Mouse("Rodent");
    DirectInputMouseDevice mouse(m_proxy);
    mouse.ActivateRelativeMode(true);
    mouse.StartAsyncSampling();

    hardware.Move(3, 0);
    mouse.WaitForSamples(2);
    hardware.Move(3, -1, 240);
    hardware.SetButton(MouseButton_Left, true);
    mouse.WaitForSamples(2);
    mouse.LockSampledData();
    EXPECT_EQ(mouse.GetDeltaX(), 6);
    EXPECT_EQ(mouse.GetDeltaY(), -1);
    EXPECT_EQ(mouse.GetDeltaWheel(), 240);
    EXPECT_EQ(mouse.ButtonDown(MouseButton_Left), 1);
    EXPECT_EQ(mouse.NumButtonsDown(), 1u);
    mouse.UnlockSampledData();

    mouse.WaitForSamples(2);
    mouse.LockSampledData();
    EXPECT_EQ(mouse.GetDeltaX(), 0);
    EXPECT_EQ(mouse.GetDeltaWheel(), 0);
    EXPECT_EQ(mouse.ButtonDown(MouseButton_Left), 0);
    EXPECT_EQ(mouse.ButtonPressed(MouseButton_Left), 0x80);
    mouse.UnlockSampledData();
    mouse.StopAsyncSampling();
}

// The GUI manager reads a mouse and a keyboard that sample on their own
// threads under their locks, each for the whole of its dispatch.
TEST_F(AsyncSampling, TheGUIManagerDispatchesDevicesThatSampleThemselves)
{
    VirtualInputDevice mouseHardware = VirtualInputDevice::Mouse("Rodent");
    VirtualInputDevice keyboardHardware = VirtualInputDevice::Keyboard("Keys");
    DirectInputMouseDevice mouse(m_proxy, mouseHardware.GetInstanceGuid(), true);
    DirectInputKeyboardDevice keyboard(m_proxy, keyboardHardware.GetInstanceGuid(), true);
    // The log outlives the test bed, which deletes the component at its end.
    testing_support::RecordingComponent::Log events;
    testing_support::InputLog spy;
    testing_support::GUITestBed gui;
    auto& button = *new testing_support::InputComponent("b", events);
    button.SetPosition(100, 100);
    button.SetSize(50, 50);
    button.wantsFocus = true;
    button.takesKeys = true;
    button.RequestKeyboardFocus();
    spy.Watch(button, "b");
    spy.LogOnly({gui::e_mid_mouse_button, gui::e_mid_keyboard_key});
    gui.manager.ConnectHumanInterfaceDevice(mouse);
    gui.manager.ConnectHumanInterfaceDevice(keyboard);
    mouse.StartAsyncSampling();
    keyboard.StartAsyncSampling();
    const auto frame = [&]
    {
        mouse.WaitForSamples(2);
        keyboard.WaitForSamples(2);
        m_kernel.RunFrame(0.01);
        gui.manager.DispatchInputEvents();
    };

    mouseHardware.Move(120, 120);
    frame();
    EXPECT_EQ(gui.manager.GetMouseOverTarget(), &button);
    mouseHardware.SetButton(MouseButton_Left, true);
    keyboardHardware.SetKey(platform::DIK_A, true);
    frame();
    EXPECT_EQ(spy.Take(), (testing_support::InputLog::Log{"b:down L @20,20", "b:key down A"}));
    frame();
    EXPECT_EQ(spy.Take(), testing_support::InputLog::Log{});
    mouseHardware.SetButton(MouseButton_Left, false);
    keyboardHardware.SetKey(platform::DIK_A, false);
    frame();
    EXPECT_EQ(spy.Take(), (testing_support::InputLog::Log{"b:up L @20,20", "b:key up A"}));

    mouse.StopAsyncSampling();
    keyboard.StopAsyncSampling();
    gui.manager.DisconnectHumanInterfaceDevices();
}

// The kernel thread changes dead zone and saturation while the device
// samples itself; the hardware applies them from then on.
TEST_F(AsyncSampling, GameControllerWithPropertiesSetWhileSampling)
{
    VirtualInputDevice::GameControllerLayout layout;
    layout.rawMin = -1000;
    layout.rawMax = 1000;
    VirtualInputDevice hardware = VirtualInputDevice::GameController("Pad", layout);
    DirectInputGameControllerDevice pad(m_proxy, hardware.GetInstanceGuid());
    pad.StartAsyncSampling();

    hardware.SetAxis(0, 500);
    hardware.SetButton(3, true);
    pad.SetAxisProperties(GameController::Axis_X, 0.2f, 0.8f);
    pad.WaitForSamples(2);
    pad.LockSampledData();
    EXPECT_FLOAT_EQ(pad.GetAxisPosition(GameController::Axis_X), 0.5f);
    EXPECT_EQ(pad.ButtonDown(3), 1);
    pad.UnlockSampledData();

    pad.ResetAxisProperties();
    pad.WaitForSamples(2);
    pad.LockSampledData();
    EXPECT_FLOAT_EQ(pad.GetAxisPosition(GameController::Axis_X), 0.5f * 1.0f);
    EXPECT_EQ(pad.ButtonDown(3), 0);
    EXPECT_EQ(pad.ButtonPressed(3), 0x80);
    pad.UnlockSampledData();
    EXPECT_EQ(pad.SetPropertiesCalls(), 7u);
    pad.StopAsyncSampling();
}

TEST_F(AsyncSampling, LogLinesAndStartStopRules)
{
    VirtualInputDevice hardware = VirtualInputDevice::Keyboard("Keys");
    DirectInputKeyboardDevice keyboard(m_proxy);
    keyboard.SetCreationID(7);

    // Stopping a device that does not sample on its own only releases the lock.
    keyboard.LockSampledData();
    keyboard.StopAsyncSampling();
    EXPECT_FALSE(keyboard.IsSampledDataLocked());
    EXPECT_EQ(m_kernel.LogText(), "");

    keyboard.ActivateAsyncSampling(true);
    // The measurements follow each sample: the second sample ends after the
    // first round wrote them.
    keyboard.WaitForSamples(2);
    EXPECT_GT(keyboard.GetAverageSampleRate(), 0.0);
    EXPECT_GT(keyboard.GetAverageSamplingTime(), 0.0);
    // A sentry that keeps the lock: the next start releases it.
    {
        SampleReadSentry sentry(static_cast<HumanInterfaceDevice&>(keyboard), false);
    }
    EXPECT_TRUE(keyboard.IsSampledDataLocked());
    keyboard.StartAsyncSampling();
    EXPECT_FALSE(keyboard.IsSampledDataLocked());
    EXPECT_EQ(m_kernel.LogText(), "Starting async-sampling on hid: 7\n");

    keyboard.ActivateAsyncSampling(false);
    keyboard.StopAsyncSampling();
    EXPECT_EQ(m_kernel.LogText(), "Starting async-sampling on hid: 7\n"
                                  "Stoping async-sampling on hid: 7\n");
    EXPECT_EQ(keyboard.GetAverageSampleRate(), 0.0);
    EXPECT_EQ(keyboard.GetAverageSamplingTime(), 0.0);
    EXPECT_NE(keyboard.StartedThread(), 0u);
    EXPECT_EQ(keyboard.StartedThread(), keyboard.StoppedThread());
    EXPECT_TRUE(keyboard.SameHandles());

    // Started again after a stop: a new thread, a new pair of lines.
    const unsigned long before = keyboard.Samples();
    keyboard.StartAsyncSampling();
    keyboard.WaitForSamples(1);
    keyboard.StopAsyncSampling();
    EXPECT_GT(keyboard.Samples(), before);
    EXPECT_EQ(keyboard.StartedThread(), keyboard.StoppedThread());
}

// With the maximum rate enabled the thread sleeps between samples; a stop
// ends the sleep at once.
TEST_F(AsyncSampling, MaxRatePacesTheThreadAndStopEndsTheSleep)
{
    VirtualInputDevice hardware = VirtualInputDevice::Keyboard("Keys");
    DirectInputKeyboardDevice keyboard(m_proxy);
    keyboard.SetMaxSampleRate(20.0);
    keyboard.EnableMaxSampleRate(true);
    keyboard.StartAsyncSampling();
    keyboard.WaitForSamples(1);
    const Clock::time_point start = Clock::now();
    keyboard.WaitForSamples(5);
    // Four periods of 50 ms at least lie between the first and the fifth.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(150));
    keyboard.StopAsyncSampling();

    // A rate that is no number (the console may send one) is the lowest: the
    // thread samples once and then sleeps for a second, and never spins.
    keyboard.SetMaxSampleRate(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(keyboard.GetMaxSampleRate(), 1.0);
    const unsigned long before = keyboard.Samples();
    keyboard.StartAsyncSampling();
    keyboard.WaitForSamples(1);
    const Clock::time_point stop = Clock::now();
    keyboard.StopAsyncSampling();
    EXPECT_LT(Clock::now() - stop, std::chrono::milliseconds(500));
    EXPECT_LE(keyboard.Samples(), before + 2);
    EXPECT_EQ(keyboard.GetAverageSampleRate(), 0.0);
}

// Without a log stream (no kernel set one up in this process) a start fails
// as a whole: the device keeps sampling synchronously, no thread runs.
TEST(AsyncSamplingWithoutLog, StartFailsAndLeavesTheDeviceAsItWas)
{
    testing::internal::CaptureStderr();
    bool haveLog = true;
    try
    {
        GetLogOut();
    }
    catch (const InvalidUsageException&)
    {
        haveLog = false;
    }
    if (haveLog)
    {
        testing::internal::GetCapturedStderr();
        GTEST_SKIP() << "an earlier test in this process set up the log streams";
    }
    platform::dinput_backend::SetEnabledBackends(platform::dinput_backend::kBackendVirtual);
    {
        testing_support::PlatformDirectInputProxy proxy;
        proxy.CreateDirectInput();
        VirtualInputDevice hardware = VirtualInputDevice::Keyboard("Keys");
        DirectInputKeyboardDevice keyboard(proxy);
        EXPECT_THROW(keyboard.StartAsyncSampling(), InvalidUsageException);
        EXPECT_FALSE(keyboard.IsAsyncSamplingActive());
        EXPECT_EQ(keyboard.StartedThread(), 0u);
        keyboard.StopAsyncSampling();
        EXPECT_EQ(keyboard.Samples(), 0u);
    }
    platform::dinput_backend::SetEnabledBackends(platform::dinput_backend::kBackendEvdev |
                                                 platform::dinput_backend::kBackendVirtual);
    testing::internal::GetCapturedStderr();
}

// The glove calibrates itself on its thread; a reader analyses its gestures
// under the read sentry, while the thread waits.
TEST_F(AsyncSampling, GloveGesturesUnderTheReadSentry)
{
    VirtualInputDevice hardware = VirtualInputDevice::Glove("Glove", {});
    DirectInputGloveDevice glove(m_proxy, hardware.GetInstanceGuid());
    const static_gestures::GestureAnalyzer analyzer;
    glove.StartAsyncSampling();
    for (std::int32_t raw : {0, 10000, 9000})
    {
        for (unsigned int sensor = 0; sensor < kNumGloveSensors; ++sensor)
            hardware.SetGloveSensor(sensor, raw);
        glove.WaitForSamples(2);
    }
    std::vector<std::string> active;
    {
        SampleReadSentry sentry(static_cast<HIDController&>(glove), true);
        for (const auto* g = analyzer.GetFirstActiveGesture(glove); g != nullptr;
             g = analyzer.GetNextActiveGesture(glove))
            active.push_back(g->GetName());
        EXPECT_FLOAT_EQ(glove.GetNormalizedFlexure(GloveSensor_WristRoll), 0.9f);
    }
    EXPECT_EQ(active, (std::vector<std::string>{"Grab", "Fist", "RollRight", "PitchDown"}));
    glove.StopAsyncSampling();
}

// Both controllers of one device are read under the device's one lock.
TEST_F(AsyncSampling, TrackerControllersShareTheDeviceLock)
{
    VirtualInputDevice hardware = VirtualInputDevice::Tracker("Tracker", {});
    DirectInputTrackerDevice tracker(m_proxy, hardware.GetInstanceGuid());
    OrientationTracker& orientation = tracker;
    PositionTracker& position = tracker;
    tracker.StartAsyncSampling();
    hardware.SetAxis(0, 1500);  // x 15
    hardware.SetAxis(4, -9000); // heading -90
    tracker.WaitForSamples(2);
    {
        AsyncSampleReadSentry sentry(static_cast<HIDController&>(position), true);
        EXPECT_TRUE(tracker.IsSampledDataLocked());
        EXPECT_NEAR(position.GetPosition().x, 15.0f, 1e-3f);
        vec3 x, y, z;
        orientation.GetOrientation(x, y, z);
        EXPECT_NEAR(z.x, -1.0f, 1e-4f);
    }
    EXPECT_FALSE(tracker.IsSampledDataLocked());
    tracker.StopAsyncSampling();
}

} // namespace
} // namespace quillomard
