/*
 * Checks how the device, controller and kernel input code behave by putting recording doubles
 * under them and comparing what was logged. A RecordingDevice owns its RecordingControllers and
 * makes itself their parent, so calls on the device reach the controllers' hooks and land in their
 * call lists. The tests cover device info flags and dumps, sample rate limits, DirectInput
 * switching, controller lookup, locking and the read sentries. ConfigKernel does the same for the
 * kernel side, storing the configuration and flags that a reconfiguration request hands it. The
 * DirectInput-at-init setting is static, so the test that changes it puts it back.
 */
#include "basetools/exception.h"
#include "basetools/namedparameter.h"
#include "framework/directinputconfig.h"
#include "framework/hidcontroller.h"
#include "framework/humaninterfacedevice.h"
#include "framework/samplereadsentry.h"

#include "support/testkernel.h"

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

// A controller that records the calls it gets.
class RecordingController final : public HIDController
{
public:
    explicit RecordingController(std::string name) : m_name(std::move(name)) {}

    std::string GetControllerInterfaceName() const override { return m_name; }
    void ResetInputReadings() override { calls.push_back("reset"); }
    void PreSampleUpdate() override { calls.push_back("pre"); }
    void PostSampleUpdate() override { calls.push_back("post"); }
    void OnBeginAsyncSampleRead() override { calls.push_back("begin"); }
    void OnEndAsyncSampleRead() override { calls.push_back("end"); }

    using HIDController::SetParentHID;

    // Hook names in the order they arrived. Tests compare the whole vector, so a missing, repeated
    // or misplaced call fails the same way.
    std::vector<std::string> calls;

private:
    std::string m_name;
};

// A device with any set of recording controllers; DirectInput switching is
// scripted.
class RecordingDevice final : public HumanInterfaceDevice
{
public:
    // Parents are set in a second loop, once the vector has stopped growing. Growth may move the
    // controllers to new storage, so nothing should depend on a controller until the last one is
    // in place. The default argument gives a device without controllers.
    explicit RecordingDevice(std::vector<std::string> names = {})
    {
        for (const std::string& name : names)
            m_controllers.emplace_back(name);
        for (RecordingController& controller : m_controllers)
            controller.SetParentHID(*this);
    }

    // Counts its own calls so that a test can tell how often the base class asks for the number of
    // controllers during a search.
    unsigned int GetNumControllers() override
    {
        ++countReads;
        return static_cast<unsigned int>(m_controllers.size());
    }
    // The index is not checked, so a caller has to stay below GetNumControllers(). The pointer
    // leads into the vector and stays valid for the life of the device, since the vector is not
    // changed after construction.
    HIDController* GetController(unsigned int index) override { return &m_controllers[index]; }
    void ConnectToVideoWindow(VideoSubsystemWindow*, platform::HWND, bool) override {}
    void DisconnectFromVideoWindow() override {}
    // The pre hook runs on all controllers before the sample is counted, and the post hook follows
    // on all of them. One call therefore adds "pre", "post" to each controller's list.
    void Sample() override
    {
        for (RecordingController& controller : m_controllers)
            controller.PreSampleUpdate();
        ++samples;
        for (RecordingController& controller : m_controllers)
            controller.PostSampleUpdate();
    }

    RecordingController& Controller(unsigned int index) { return m_controllers[index]; }

    using HumanInterfaceDevice::DeviceInfo;

    unsigned int countReads = 0;
    unsigned int samples = 0;
    unsigned int directInputHookCalls = 0;
    // When false, the DirectInput hook is still called and counted but leaves the state alone,
    // which plays a device that fails to switch.
    bool hookReachesState = true;

protected:
    // The count goes up before the flag is looked at, so a failed switch is counted like a
    // successful one.
    void DoSetUseDirectInput(bool use) override
    {
        ++directInputHookCalls;
        if (hookReachesState)
            UpdateUsingDirectInput(use);
    }

private:
    std::vector<RecordingController> m_controllers;
};

TEST(HumanInterfaceDeviceInfo, DefaultsAndDump)
{
    HumanInterfaceDeviceInfo info;
    // The short description joins creation ID, device description and plugin name with slashes;
    // after the setters below, the same call gives "3/Pad/hid_pads".
    EXPECT_EQ(info.MakeShortDesc(), "0/Unknown/Unknown");
    std::ostringstream dump;
    info.Dump(dump, 0);
    EXPECT_EQ(dump.str(), "CreationID........: 0\n"
                          "CreatorPluginName.: Unknown\n"
                          "DeviceDescription.: Unknown\n"
                          "Vendor............: Unknown\n"
                          "ModelType.........: Unknown\n"
                          "ModelSubType......: Unknown\n"
                          "HardwarePort......: Unknown\n"
                          "AdditionalInfo....: Unknown\n"
                          "IsDirectInputOnly.: false\n"
                          "CanUseDirectInput.: false\n"
                          "DInputInstanceGUID: {00000000-0000-0000-0000-000000000000}\n"
                          "DInputInstanceName: Unknown\n"
                          "DInputProductGUID.: {00000000-0000-0000-0000-000000000000}\n"
                          "DInputProductName.: Unknown\n");

    info.SetCreationID(3);
    info.SetDeviceDescription("Pad");
    info.SetCreatorPluginName("hid_pads");
    // The Guid arguments print as one group of eight hex digits, two of four, then eight single
    // bytes split two and six. So 1, 2, 3, then 4 to 11 become
    // 00000001-0002-0003-0405-060708090A0B, the final 11 showing as 0B.
    info.SetDirectInputDeviceInstanceInfo(DirectInputDeviceInstanceInfo(
        win_utils::Guid(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11), "Pad #1", win_utils::Guid(), "Pad"));
    EXPECT_EQ(info.MakeShortDesc(), "3/Pad/hid_pads");
    // The second dump is taken from an assigned copy, so it also shows that assignment carries the
    // fields over.
    HumanInterfaceDeviceInfo copy;
    copy = info;
    std::ostringstream indented;
    copy.Dump(indented, 2);
    std::istringstream lines(indented.str());
    unsigned int count = 0;
    // Searching backwards from position 0 can match nowhere but at the start of the line, so the
    // result is 0 just when the line begins with two tabs, one per indent level.
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_EQ(line.rfind("\t\t", 0), 0u) << line;
    EXPECT_EQ(count, 14u);
    EXPECT_NE(
        indented.str().find("\t\tDInputInstanceGUID: {00000001-0002-0003-0405-060708090A0B}\n"),
        std::string::npos);
    EXPECT_NE(indented.str().find("\t\tDInputInstanceName: Pad #1\n"), std::string::npos);
}

TEST(HumanInterfaceDeviceInfo, DirectInputOnlyImpliesCanUse)
{
    HumanInterfaceDeviceInfo info;
    info.SetCanUseDirectInput(true);
    EXPECT_TRUE(info.CanUseDirectInput());
    info.SetCanUseDirectInput(false);
    EXPECT_FALSE(info.CanUseDirectInput());
    // Marking a device DirectInput-only makes it able to use DirectInput, and clearing the ability
    // has no effect while the mark is set. Removing the mark does not take the ability away again,
    // as the last two checks show.
    info.SetDirectInputOnly(true);
    EXPECT_TRUE(info.CanUseDirectInput());
    info.SetCanUseDirectInput(false);
    EXPECT_TRUE(info.CanUseDirectInput());
    info.SetDirectInputOnly(false);
    EXPECT_FALSE(info.IsDirectInputOnly());
    EXPECT_TRUE(info.CanUseDirectInput());
}

TEST(HumanInterfaceDevice, FreshDevice)
{
    RecordingDevice device;
    EXPECT_FALSE(device.IsUsingDirectInput());
    EXPECT_FALSE(device.IsAsyncSamplingActive());
    EXPECT_FALSE(device.IsSampledDataLocked());
    // The limit has a value from the start although it is switched off: the rate and its enable
    // flag are separate settings.
    EXPECT_EQ(device.GetMaxSampleRate(), 50.0);
    EXPECT_FALSE(device.IsEnabledMaxSampleRate());
    EXPECT_EQ(device.GetAverageSampleRate(), 0.0);
    EXPECT_EQ(device.GetAverageSamplingTime(), 0.0);
    EXPECT_EQ(device.GetDeviceInfo().GetCreationID(), 0u);
    EXPECT_EQ(device.GetDeviceInfo().GetVendor(), "Unknown");
    EXPECT_EQ(device.SetHIDParameter(NamedParameter()), false);
    EXPECT_EQ(device.GetHIDParameter("x"), nullptr);
    std::ostringstream caps;
    device.DumpDeviceCaps(caps, 1);
    EXPECT_EQ(caps.str(), "");
    EXPECT_TRUE(HumanInterfaceDevice::GetUseDirectInputAtInit());
    HumanInterfaceDevice::SetUseDirectInputAtInit(false);
    EXPECT_FALSE(HumanInterfaceDevice::GetUseDirectInputAtInit());
    // The setting is static and outlives this device, so it goes back to its initial value for
    // tests that run later in the same process.
    HumanInterfaceDevice::SetUseDirectInputAtInit(true);
}

// The rate stays within 1 to 1000; NaN and infinities give the lowest rate.
TEST(HumanInterfaceDevice, MaxSampleRateLimits)
{
    // Finite rates are clamped, so 0.5 becomes 1 and 5000 becomes 1000. Positive infinity does not
    // follow that pattern: it gives 1, not 1000.
    const struct
    {
        double rate;
        double stored;
    } rates[] = {{0.5, 1.0},
                 {5000.0, 1000.0},
                 {1.0, 1.0},
                 {1000.0, 1000.0},
                 {60.5, 60.5},
                 {-3.0, 1.0},
                 {std::numeric_limits<double>::quiet_NaN(), 1.0},
                 {std::numeric_limits<double>::infinity(), 1.0},
                 {-std::numeric_limits<double>::infinity(), 1.0}};
    RecordingDevice device;
    for (const auto& rate : rates)
    {
        device.SetMaxSampleRate(rate.rate);
        // Exact comparison is fine here, because the stored value is either a limit or the input
        // unchanged, and 60.5 has an exact binary form.
        EXPECT_EQ(device.GetMaxSampleRate(), rate.stored) << rate.rate;
    }
    device.EnableMaxSampleRate(true);
    EXPECT_TRUE(device.IsEnabledMaxSampleRate());
}

TEST(HumanInterfaceDevice, SetUseDirectInput)
{
    RecordingDevice device;
    // The current state is accepted without the hook, even when DirectInput
    // could not be used.
    EXPECT_TRUE(device.SetUseDirectInput(false));
    EXPECT_EQ(device.directInputHookCalls, 0u);
    // Refused for a device that cannot use it.
    EXPECT_FALSE(device.SetUseDirectInput(true));
    EXPECT_EQ(device.directInputHookCalls, 0u);

    device.DeviceInfo().SetCanUseDirectInput(true);
    EXPECT_TRUE(device.SetUseDirectInput(true));
    EXPECT_TRUE(device.IsUsingDirectInput());
    EXPECT_EQ(device.directInputHookCalls, 1u);

    // A DirectInput-only device keeps it.
    device.DeviceInfo().SetDirectInputOnly(true);
    // The refusal comes before the hook, which is why the count at the end of the test does not
    // include this attempt.
    EXPECT_FALSE(device.SetUseDirectInput(false));
    EXPECT_TRUE(device.IsUsingDirectInput());

    // A hook that does not reach the state reports failure.
    device.DeviceInfo().SetDirectInputOnly(false);
    device.hookReachesState = false;
    EXPECT_FALSE(device.SetUseDirectInput(false));
    EXPECT_TRUE(device.IsUsingDirectInput());
    // The two calls are the switch to DirectInput that worked and the switch back that left the
    // state unchanged. The refused attempts added none.
    EXPECT_EQ(device.directInputHookCalls, 2u);
}

TEST(HumanInterfaceDevice, FindController)
{
    RecordingDevice none;
    EXPECT_EQ(none.FindController("Keyboard"), nullptr);

    RecordingDevice device({"Mouse", "Keyboard", "Keyboard"});
    // Two controllers carry this name and the one with the lower index wins. The match is exact,
    // so the lower-case spelling below finds nothing.
    EXPECT_EQ(device.FindController("Keyboard"), &device.Controller(1));
    EXPECT_EQ(device.FindController("keyboard"), nullptr);
    EXPECT_EQ(device.FindController("Mouse"), &device.Controller(0));
    // The count is asked anew for every step.
    device.countReads = 0;
    EXPECT_EQ(device.FindController("Glove"), nullptr);
    // With three controllers, a search without a match reads the count before index 0, 1 and 2,
    // and once more at index 3, where it ends: four reads.
    EXPECT_EQ(device.countReads, 4u);
    EXPECT_EQ(&device.Controller(2).GetParentHID(), &device);
}

TEST(HIDController, ParentMustBeSet)
{
    RecordingController orphan("Keyboard");
    // Capturing has to start before the throw, because a debug build writes the message to stderr
    // when the exception is raised.
    testing::internal::CaptureStderr();
    try
    {
        orphan.GetParentHID();
        // Reached when nothing was thrown. Without it the test would pass silently, as the message
        // is checked only inside the handler.
        ADD_FAILURE() << "no exception";
    }
    catch (const InvalidUsageException& error)
    {
        // The message names the concrete class of the controller, with its namespaces, and not the
        // base class whose method threw.
        EXPECT_EQ(error.GetMessage(),
                  "Parent-HID not set for HIDController: quillomard::(anonymous "
                  "namespace)::RecordingController");
    }
    const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("Parent-HID not set for HIDController: "), std::string::npos) << shown;
#else
    EXPECT_EQ(shown, "");
#endif
    std::ostringstream dump;
    orphan.DumpControllerInfo(dump, 3);
    EXPECT_EQ(dump.str(), "");
}

// One lock, no nesting: the read hooks run once per lock and unlock, on every
// controller.
TEST(HumanInterfaceDevice, LockProtocol)
{
    RecordingDevice device({"Keyboard", "Mouse"});
    // Unlocking a device that is not locked does nothing; the end hook does not run.
    device.UnlockSampledData();
    EXPECT_TRUE(device.Controller(0).calls.empty());
    device.LockSampledData();
    device.LockSampledData();
    EXPECT_TRUE(device.IsSampledDataLocked());
    // The first unlock already releases the device although it was locked twice. The second finds
    // no lock, so each controller sees one "begin" and one "end".
    device.UnlockSampledData();
    device.UnlockSampledData();
    EXPECT_FALSE(device.IsSampledDataLocked());
    const std::vector<std::string> expected = {"begin", "end"};
    EXPECT_EQ(device.Controller(0).calls, expected);
    EXPECT_EQ(device.Controller(1).calls, expected);
}

TEST(HumanInterfaceDevice, SentriesOnASynchronouslySampledDevice)
{
    RecordingDevice device({"Keyboard"});
    {
        // On a device that samples synchronously, the asynchronous sentry neither samples nor
        // locks.
        AsyncSampleReadSentry sentry(device, true);
        EXPECT_EQ(device.samples, 0u);
        EXPECT_FALSE(device.IsSampledDataLocked());
    }
    {
        // Built from a controller, the sentry gets to the device through the parent set in the
        // constructor and has it sample once.
        SampleReadSentry sentry(device.Controller(0), false);
        EXPECT_EQ(device.samples, 1u);
        EXPECT_FALSE(device.IsSampledDataLocked());
    }
    EXPECT_FALSE(device.IsSampledDataLocked());
    // No "begin" or "end" appears, since neither sentry took a lock. The one pair comes from the
    // sample made by the second sentry.
    const std::vector<std::string> expected = {"pre", "post"};
    EXPECT_EQ(device.Controller(0).calls, expected);
}

// A kernel with a DirectInput configuration of its own that keeps what a
// reconfiguration request carries.
class ConfigKernel final : public testing_support::TestKernel
{
public:
    using TestKernel::RequestHIDReconfig;

    void GetDirectInputConfig(DirectInputConfig& config) override { config = inForce; }
    // Declaring this override would hide the one-argument overload of the base from callers of
    // ConfigKernel; the using-declaration above keeps it callable.
    void RequestHIDReconfig(const DirectInputConfig& config, unsigned int flags) override
    {
        requested = config;
        requestedFlags = flags;
        ++requests;
    }

    DirectInputConfig inForce;
    DirectInputConfig requested;
    unsigned int requestedFlags = 0;
    unsigned int requests = 0;
};

TEST(KernelInputOperations, ReconfigurationKeepsTheConfigurationInForce)
{
    ConfigKernel kernel;
    kernel.inForce.EnableDirectInput = false;
    kernel.inForce.DirectInputVersion = 7;
    // The one-argument call gets the configuration from GetDirectInputConfig and passes it on with
    // the flags, so it arrives in the two-argument override equal to inForce.
    kernel.RequestHIDReconfig(0x11u);
    EXPECT_EQ(kernel.requests, 1u);
    EXPECT_EQ(kernel.requestedFlags, 0x11u);
    EXPECT_TRUE(kernel.requested == kernel.inForce);
}

// Devices are counted, not controllers; the index walks the devices that
// have one.
TEST(KernelInputOperations, ControllersByInterfaceName)
{
    ConfigKernel kernel;
    RecordingDevice twoMice({"Mouse", "Mouse"});
    RecordingDevice keyboard({"Keyboard"});
    RecordingDevice mouseAndKeyboard({"Keyboard", "Mouse"});
    EXPECT_EQ(kernel.GetNumHIDControllers("Mouse"), 0u);
    EXPECT_EQ(kernel.GetHIDController("Mouse", 0), nullptr);
    kernel.AddHumanInterfaceDevice(&twoMice);
    // The device has two mice but counts once. Index 0 gives its first mouse, and index 1 gives
    // null instead of the second one.
    EXPECT_EQ(kernel.GetNumHIDControllers("Mouse"), 1u);
    EXPECT_EQ(kernel.GetHIDController("Mouse", 0), &twoMice.Controller(0));
    EXPECT_EQ(kernel.GetHIDController("Mouse", 1), nullptr);
    kernel.AddHumanInterfaceDevice(&keyboard);
    kernel.AddHumanInterfaceDevice(&mouseAndKeyboard);
    EXPECT_EQ(kernel.GetNumHIDControllers("Mouse"), 2u);
    EXPECT_EQ(kernel.GetNumHIDControllers("Keyboard"), 2u);
    EXPECT_EQ(kernel.GetNumHIDControllers("Glove"), 0u);
    // Index 1 passes over the keyboard device, which has no mouse, and lands on the third device,
    // whose mouse is its controller 1.
    EXPECT_EQ(kernel.GetHIDController("Mouse", 1), &mouseAndKeyboard.Controller(1));
    EXPECT_EQ(kernel.GetHIDController("Keyboard", 0), &keyboard.Controller(0));
    // Two devices have a keyboard, so index 2 is one past the end and gives null.
    EXPECT_EQ(kernel.GetHIDController("Keyboard", 2), nullptr);
}

} // namespace
} // namespace quillomard
