/*
 * Runs a HID manager against a recording application, test driver plugins and virtual input
 * devices, and checks which devices it makes, in which order it calls the application, and what
 * input the keyboard and mouse then report. The fixture wires application, plugins and manager
 * into the kernel; a test loads its plugins first and then calls Initialize, which works from the
 * scanned drivers. The later tests add a window: they connect the devices to it, post messages or
 * move the pointer, sample, and read the result through the GUI manager's keyboard and mouse. The
 * log text and the application's call list are the shared records, and tests empty them to look at
 * a single step.
 */
#include "private/hidmanager.h"

#include "pluginfixture.h"

#include "framework/application.h"
#include "framework/frameworkexceptions.h"
#include "framework/humaninterfacedevice.h"
#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "framework/samplereadsentry.h"
#include "gui/manager.h"
#include "platform/dinput/backend.h"
#include "platform/dinput/virtual/virtualinputdevice.h"
#include "platform/thread.h"
#include "private/pluginmanager.h"
#include "private/systemkeyboard.h"
#include "private/systemmouse.h"

#include "dataobjects/checkmessages.h"
#include "support/inputtestdevices.h"
#include "support/testvideosubsystem.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace quillomard;
using kernel_test::Contains;
using platform::VirtualInputDevice;
using testing_support::Asserted;
using testing_support::CheckMessages;
using testing_support::PumpWindowMessages;

// Records the HID hooks it is called with ("QueryHIDConfig 0 0", "Confirm
// <description>", ...), rejects the driver devices a test names, and can
// fail while the devices are confirmed or connected.
class HIDApplication : public Application
{
public:
    void QueryHIDConfig(DirectInputConfig& config, unsigned int count, unsigned int flags) override
    {
        calls.push_back("QueryHIDConfig " + std::to_string(count) + " " + std::to_string(flags));
        // Copied before the switch below changes it, so a test sees the configuration the manager
        // offered and not the one this hook hands back.
        queried = config;
        if (enableDirectInput)
            config.EnableDirectInput = true;
    }
    bool QueryIgnoreHIDDriver(const std::string& name) override
    {
        calls.push_back("QueryIgnoreHIDDriver " + name);
        return name == ignoredDriver;
    }
    void BeginConfirmHumanInterfaceDevices() override { calls.push_back("BeginConfirm"); }
    // The call is recorded before the throw, so a failing confirmation still shows in the list.
    // Returning false makes the manager release the device once the confirmations are over.
    bool ConfirmHumanInterfaceDevice(HumanInterfaceDevice& device) override
    {
        const std::string& description = device.GetDeviceInfo().GetDeviceDescription();
        calls.push_back("Confirm " + description);
        if (failConfirm)
            QM_THROW(ApplicationException, "Fixture application fails to confirm.");
        return description != rejected;
    }
    void EndConfirmHumanInterfaceDevices() override { calls.push_back("EndConfirm"); }
    void BeginConnectHumanInterfaceDevices(const DirectInputConfig&) override
    {
        calls.push_back("BeginConnect");
    }
    void ConnectHumanInterfaceDevice(HumanInterfaceDevice& device) override
    {
        calls.push_back("Connect " + device.GetDeviceInfo().GetDeviceDescription());
        // Thrown after the call is recorded but before the device is stored, so the connection has
        // been announced even though it did not finish.
        if (failConnect)
            QM_THROW(ApplicationException, "Fixture application fails to connect.");
        connected.push_back(&device);
    }
    void EndConnectHumanInterfaceDevices() override { calls.push_back("EndConnect"); }
    void SetupAsyncHIDSampling() override { calls.push_back("SetupAsyncHIDSampling"); }
    void DisconnectHumanInterfaceDevices() override
    {
        calls.push_back("Disconnect");
        connected.clear();
    }

    std::vector<std::string> calls;
    // Plain pointers to devices the manager releases; Disconnect comes before that release and
    // empties the list.
    std::vector<HumanInterfaceDevice*> connected;
    // The configuration as it arrived at the latest QueryHIDConfig, before enableDirectInput was
    // applied.
    DirectInputConfig queried;
    std::string rejected;
    std::string ignoredDriver;
    // Makes QueryHIDConfig turn DirectInput on whatever the manager proposes. Set it before
    // Initialize, which is when the hook runs.
    bool enableDirectInput = false;
    bool failConfirm = false;
    bool failConnect = false;
};

// Holds the application, plugin manager, GUI and HID manager of a test and lends the first two and
// the last to the kernel by address. The helpers that reach for a device need a successful
// Initialize first.
class HIDManagerTest : public kernel_test::PluginFixture
{
protected:
    HIDManagerTest()
    {
        // Leaves evdev out, so the input devices of the machine running the tests cannot add to
        // the device counts or the probe's log. The destructor turns both backends on again.
        platform::dinput_backend::SetEnabledBackends(platform::dinput_backend::kBackendVirtual);
        kernel.m_application = &application;
        kernel.m_pluginManager = &plugins;
        kernel.m_hidManager = &hid;
        kernel.RecordKernelThread();
    }
    // The order matters: Cleanup calls the application, the GUI and the plugins, so it runs while
    // the kernel still points to them. The pointers are taken back before the members they refer
    // to are destroyed.
    ~HIDManagerTest() override
    {
        hid.DisconnectFromVideoWindow();
        hid.Cleanup();
        kernel.m_hidManager = nullptr;
        kernel.m_pluginManager = nullptr;
        kernel.m_application = nullptr;
        platform::dinput_backend::SetEnabledBackends(platform::dinput_backend::kBackendEvdev |
                                                     platform::dinput_backend::kBackendVirtual);
    }

    // Registers, loads and scans the plugins, and leaves Initialize to the test so that it can
    // still change the configuration or create virtual devices.
    void Load(std::initializer_list<const char*> files, bool disableDrivers = false)
    {
        AddPlugins(files);
        // Has to come before loading and scanning, so that the driver scan already finds the
        // drivers disabled.
        if (disableDrivers)
            plugins.DisableHIDDrivers();
        plugins.LoadPlugins(sandbox.Plugins().string());
        plugins.ScanDirectInputProxies();
        plugins.ScanHIDDrivers();
    }
    // Lists the IDs in index order. An ID stays with its device while the index closes up, so a
    // released device shows as a gap.
    std::vector<unsigned int> CreationIDs() const
    {
        std::vector<unsigned int> ids;
        for (unsigned int i = 0; i < hid.GetNumHumanInterfaceDevices(); ++i)
            ids.push_back(hid.GetHumanInterfaceDevice(i)->GetDeviceInfo().GetCreationID());
        return ids;
    }
    std::string Description(unsigned int index) const
    {
        return hid.GetHumanInterfaceDevice(index)->GetDeviceInfo().GetDeviceDescription();
    }
    // The system keyboard sits at index 0 and the system mouse at index 1. Casting to a reference
    // throws std::bad_cast if another type of device is there, so a wrong order fails the test
    // instead of misreading the object.
    SystemKeyboard8& Keyboard() const
    {
        return dynamic_cast<SystemKeyboard8&>(*hid.GetHumanInterfaceDevice(0));
    }
    SystemMouse8& Mouse() const
    {
        return dynamic_cast<SystemMouse8&>(*hid.GetHumanInterfaceDevice(1));
    }
    // The log gathers everything since the test began, or since the last text.str("").
    std::string Log() const { return text.str(); }

    // Before the HID manager: its devices go first.
    HIDApplication application;
    PluginManager plugins;
    gui::Manager gui;
    HIDManager hid;
};

TEST_F(HIDManagerTest, WithoutDriversThereAreExactlyTheSystemKeyboardAndMouse)
{
    Load({"khid_three"}, true);
    hid.Initialize();

    ASSERT_EQ(hid.GetNumHumanInterfaceDevices(), 2u);
    EXPECT_EQ(CreationIDs(), (std::vector<unsigned int>{0, 1}));
    EXPECT_EQ(Description(0), "SystemKeyboard");
    EXPECT_EQ(Description(1), "SystemMouse");
    for (unsigned int i = 0; i < 2; ++i)
        EXPECT_EQ(hid.GetHumanInterfaceDevice(i)->GetDeviceInfo().GetCreatorPluginName(),
                  "qm_kernel");
    // Never offered for confirmation; DirectInput was asked for, but no proxy serves it.
    EXPECT_EQ(application.calls,
              (std::vector<std::string>{"QueryHIDConfig 0 0", "BeginConfirm", "EndConfirm",
                                        "BeginConnect", "Connect SystemKeyboard",
                                        "Connect SystemMouse", "EndConnect"}));
    // The request for DirectInput fails softly: the log says so, the version is reported as 0, and
    // the keyboard goes on without it.
    EXPECT_TRUE(Contains(Log(), "DirectInput version 8 not available\n"));
    DirectInputConfig config;
    hid.GetDirectInputConfig(config);
    EXPECT_EQ(config.DirectInputVersion, 0u);
    EXPECT_FALSE(Keyboard().IsUsingDirectInput());
    EXPECT_FALSE(Keyboard().GetDeviceInfo().CanUseDirectInput());
    // The type name is qualified because the fixture's own Keyboard() hides it here.
    EXPECT_EQ(gui.GetKeyboard(), static_cast<quillomard::Keyboard*>(&Keyboard()));
    EXPECT_EQ(gui.GetMouse(), static_cast<quillomard::Mouse*>(&Mouse()));
}

TEST_F(HIDManagerTest, DevicesTheApplicationRejectsGoAndLeaveGapsInTheCreationIDs)
{
    Load({"khid_three"});
    application.rejected = "Test.HID.Three #1";
    hid.Initialize();

    // The system devices take IDs 0 and 1 and the driver's three take 2, 3 and 4. Rejecting #1
    // removes ID 3 without renumbering, so index 3 now holds ID 4.
    EXPECT_EQ(CreationIDs(), (std::vector<unsigned int>{0, 1, 2, 4}));
    EXPECT_EQ(Description(2), "Test.HID.Three #0");
    EXPECT_EQ(Description(3), "Test.HID.Three #2");
    EXPECT_EQ(hid.GetHumanInterfaceDevice(2)->GetDeviceInfo().GetCreatorPluginName(),
              "Test.HID.Three");
    EXPECT_EQ(application.calls,
              (std::vector<std::string>{"QueryHIDConfig 0 0", "QueryIgnoreHIDDriver Test.HID.Three",
                                        "BeginConfirm", "Confirm Test.HID.Three #0",
                                        "Confirm Test.HID.Three #1", "Confirm Test.HID.Three #2",
                                        "EndConfirm", "BeginConnect", "Connect SystemKeyboard",
                                        "Connect SystemMouse", "Connect Test.HID.Three #0",
                                        "Connect Test.HID.Three #2", "EndConnect"}));
    const std::string log = Log();
    EXPECT_TRUE(Contains(log, "Creating devices handled by: Test.HID.Three\nProbing attached "
                              "devices...\nFound 3 device(s).\nTest.HID.Three OnDevicesCreated\n"));
    EXPECT_TRUE(Contains(log, "Rejected by application.\n"));
    // The release line reads creation ID, description, creating plugin. The rejected device goes
    // only after the confirmations have ended, so the later ones are still offered.
    EXPECT_TRUE(Contains(log, "----- releasing unused human-interface-devices -----\n"
                              "Releasing: 3/Test.HID.Three #1/Test.HID.Three\n"
                              "Test.HID.Three #1 destroyed\n"));

    // Clean-up: the application and the GUI let go first, then the devices
    // go from the last to the first.
    text.str("");
    // Emptied together with the log, so that what follows shows the work of Cleanup alone.
    application.calls.clear();
    hid.Cleanup();
    EXPECT_EQ(application.calls, (std::vector<std::string>{"Disconnect"}));
    EXPECT_EQ(gui.GetKeyboard(), nullptr);
    const std::string cleanup = Log();
    EXPECT_LT(cleanup.find("Test.HID.Three #2 destroyed"),
              cleanup.find("Test.HID.Three #0 destroyed"));
    EXPECT_LT(cleanup.find("Test.HID.Three #0 destroyed"),
              cleanup.find("Releasing: 1/SystemMouse/qm_kernel"));
    EXPECT_EQ(hid.GetNumHumanInterfaceDevices(), 0u);
    EXPECT_FALSE(hid.IsInitialized());
}

TEST_F(HIDManagerTest, DirectInputDecidesWhichDriversRunAndTheProbeNamesTheirDevices)
{
    Load({"khid_proxy", "khid_three", "khid_eight"});
    VirtualInputDevice pad = VirtualInputDevice::GameController(
        "Fixture pad", VirtualInputDevice::GameControllerLayout());
    VirtualInputDevice keyboard = VirtualInputDevice::Keyboard("Fixture keyboard");
    // The virtual pad and keyboard must exist by now, because Initialize probes the attached
    // devices and matches them to their handlers.
    hid.Initialize();

    // Eight fails its first device and keeps the second; the HIDDriver0 runs too.
    EXPECT_EQ(CreationIDs(), (std::vector<unsigned int>{0, 1, 2, 3, 4, 5}));
    // The device that failed used up no ID: three's devices hold 2 to 4, and Eight's second device
    // follows directly with 5.
    EXPECT_EQ(Description(5), "Test.HID.Eight #1");
    const std::string log = Log();
    EXPECT_TRUE(Contains(log, "Initializing DirectInput version 8\n"));
    EXPECT_TRUE(Contains(log, "Failed to create device 0\n"));
    EXPECT_TRUE(Contains(log, "\tHandled by: qm_kernel\n"));
    EXPECT_TRUE(Contains(log, "\tHandled by: Test.HID.Eight\n"));
    EXPECT_NE(hid.GetDirectInputProxy(), nullptr);
    EXPECT_TRUE(Keyboard().HasDirectInputDevice());
    EXPECT_TRUE(Keyboard().GetDeviceInfo().CanUseDirectInput());
    EXPECT_TRUE(Keyboard().IsUsingDirectInput());

    // Without DirectInput the version 8 driver is passed over without a word.
    hid.Cleanup();
    EXPECT_TRUE(Contains(Log(), "\nShutting-down DirectInput\n"));
    EXPECT_EQ(hid.GetDirectInputProxy(), nullptr);
    text.str("");
    DirectInputConfig off;
    off.EnableDirectInput = false;
    // The request must be in place before the next Initialize. The first one ignores its
    // configuration, as another test shows, but this is the second.
    hid.SetRequestedConfig(off, 7);
    hid.Initialize();
    // The numbers passed to the hook are the count of earlier initializations, 1 here, and the
    // request's flags, 7. The list still holds the first run's calls, so the entry is searched for
    // and not expected at a fixed place.
    EXPECT_NE(std::find(application.calls.begin(), application.calls.end(), "QueryHIDConfig 1 7"),
              application.calls.end());
    EXPECT_FALSE(Contains(Log(), "Test.HID.Eight"));
    // Cleanup also restarts the numbering: the IDs begin at 0 again and end at 4 without Eight's
    // device.
    EXPECT_EQ(CreationIDs(), (std::vector<unsigned int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(Keyboard().GetDeviceInfo().CanUseDirectInput());
}

TEST_F(HIDManagerTest, TheFirstInitializeStartsFromTheCommandLineAndIgnoresARequest)
{
    Load({});
    // Stands for the command line's choice, which the first Initialize offers to the application
    // in place of the request.
    kernel.m_directInputEnabled = false;
    DirectInputConfig requested;
    requested.UseAtDeviceInit = false;
    hid.SetRequestedConfig(requested, 3);
    hid.Initialize();
    EXPECT_FALSE(application.queried.EnableDirectInput);
    // The request had this off, so true shows that its configuration was dropped. Its flags, 3,
    // still reach the hook.
    EXPECT_TRUE(application.queried.UseAtDeviceInit);
    EXPECT_EQ(application.calls.front(), "QueryHIDConfig 0 3");
    // The hook was told 0 and the count is now 1: the query gets the number of initializations
    // before the present one.
    EXPECT_EQ(hid.GetInitializationCount(), 1u);

    // A second Initialize without Cleanup changes nothing.
    const size_t calls = application.calls.size();
    hid.Initialize();
    EXPECT_EQ(application.calls.size(), calls);
    EXPECT_EQ(hid.GetInitializationCount(), 1u);
}

TEST_F(HIDManagerTest, CleanupAfterAFailedInitializeReleasesWhatWasMade)
{
    Load({"khid_proxy", "khid_three"});
    // The application hears of a disconnection only when it heard of the
    // devices: once its connect hooks ran, even if one of them failed.
    const struct
    {
        // Picks which hook throws; the other one is left working.
        bool failConfirm;
        // Whether the application must be told to disconnect. A failure in confirming comes before
        // the connect hooks, so it is false there.
        bool announced;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.failConfirm ? "confirm fails" : "connect fails");
        application.failConfirm = c.failConfirm;
        application.failConnect = !c.failConfirm;
        EXPECT_THROW(hid.Initialize(), ApplicationException);
        // After a failure the manager does not count as initialized but still holds the proxy and
        // the devices, so Cleanup has to go by what exists and not by this flag.
        EXPECT_FALSE(hid.IsInitialized());
        EXPECT_NE(hid.GetDirectInputProxy(), nullptr);
        // Two system devices and the driver's three: the exception leaves Initialize before
        // anything is released.
        EXPECT_EQ(hid.GetNumHumanInterfaceDevices(), 5u);

        text.str("");
        // Drops the hooks recorded by the failed Initialize. An empty list after Cleanup then
        // means the application heard nothing.
        application.calls.clear();
        hid.Cleanup();
        EXPECT_EQ(application.calls, c.announced ? std::vector<std::string>{"Disconnect"}
                                                 : std::vector<std::string>{});
        const std::string log = Log();
        EXPECT_EQ(Contains(log, "Disconnecting human-interface-devices from application."),
                  c.announced);
        EXPECT_TRUE(Contains(log, "Test.HID.Three #0 destroyed"));
        EXPECT_TRUE(Contains(log, "Releasing: 0/SystemKeyboard/qm_kernel\n"));
        EXPECT_TRUE(Contains(log, "\nShutting-down DirectInput\n"));
        EXPECT_EQ(hid.GetNumHumanInterfaceDevices(), 0u);
        EXPECT_EQ(hid.GetDirectInputProxy(), nullptr);
        EXPECT_EQ(gui.GetKeyboard(), nullptr);
    }

    // Then a working Initialize starts afresh.
    application.failConfirm = false;
    application.failConnect = false;
    // The third Initialize on the same manager; five devices again show that neither failure left
    // any behind.
    hid.Initialize();
    EXPECT_TRUE(hid.IsInitialized());
    EXPECT_EQ(hid.GetNumHumanInterfaceDevices(), 5u);
}

TEST_F(HIDManagerTest, IndexOperationsAnswerNullOrNothingOutOfRange)
{
    Load({"khid_three"});
    hid.Initialize();
    const unsigned int count = hid.GetNumHumanInterfaceDevices();
    ASSERT_EQ(kernel.GetNumHumanInterfaceDevices(), count);
    EXPECT_EQ(kernel.GetHumanInterfaceDevice(count - 1), hid.GetHumanInterfaceDevice(count - 1));

    // Starts as a real device, so that the null found later must come from the out-of-range call.
    HumanInterfaceDevice* device = &Keyboard();
    // Filled with the driver's data beforehand, so the later comparison can tell that a bad index
    // leaves the caller's object untouched.
    PluginInfo info = plugins.GetHIDDriverPlugin(0)->GetPluginInfo();
    const std::string before = info.GetPluginName();
    // The messages are expected in the order of the three calls: the manager's own, then the
    // kernel's two. Index 1 is the first invalid one for drivers, since a single driver is loaded.
    EXPECT_EQ(CheckMessages(
                  [&]
                  {
                      device = hid.GetHumanInterfaceDevice(count);
                      EXPECT_EQ(kernel.GetHumanInterfaceDevice(count), nullptr);
                      kernel.GetHIDDriverInfo(1, info);
                  }),
              Asserted({"Device index out-of-range.", "Human-interface-device index out-of-range.",
                        "HID-driver index out-of-range."}));
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(info.GetPluginName(), before);
    EXPECT_EQ(kernel.GetNumHIDDrivers(), 1u);
    PluginInfo first;
    kernel.GetHIDDriverInfo(0, first);
    EXPECT_EQ(first.GetPluginName(), "Test.HID.Three");
}

// A window of the HID manager's tests, connected with the devices, and what
// the window layer needs to deliver its input.
class ConnectedHIDTest : public HIDManagerTest
{
protected:
    // The devices let go of the window before it goes.
    ~ConnectedHIDTest() override { hid.DisconnectFromVideoWindow(); }

    // Brings a test to the point where input can arrive: plugins loaded, window shown and placed,
    // devices made, connected and told that the window is active. Virtual devices and
    // enableDirectInput must be set up before the call, because it runs Initialize.
    void Connect(bool fullscreen, std::initializer_list<const char*> files = {})
    {
        Load(files);
        VideoConfig config;
        config.DisplayMode.Width = 320;
        config.DisplayMode.Height = 240;
        config.FrameBuffer.Fullscreen = fullscreen;
        window = std::make_unique<testing_support::TestVideoSubsystemWindow>(config, true);
        // A window away from the screen's corner makes client and screen coordinates differ, so a
        // mix-up of the two shows. Fullscreen starts at the corner.
        window->SetPosition(fullscreen ? 0 : 100, fullscreen ? 0 : 50);
        PumpWindowMessages();
        hid.Initialize();
        hid.ConnectToVideoWindow(*window);
        hid.OnAppWindowActive(true);
    }
    // Posting only queues the message; pumping at once delivers it before the test samples.
    void Post(unsigned int message, platform::WPARAM wParam, platform::LPARAM lParam = 0)
    {
        platform::PostMessage(window->GetHWND(), message, wParam, lParam);
        PumpWindowMessages();
    }
    void WheelMessage(int delta)
    {
        // The wheel delta travels as a signed 16-bit value in the high word. The mask keeps a
        // negative one in its 16 bits: -120 becomes 0xFF88 and is then shifted up.
        Post(platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>((delta & 0xFFFF) << 16));
    }

    // Made by Connect. The destructor body runs before this member is destroyed, which is what
    // lets the devices disconnect from a live window.
    std::unique_ptr<testing_support::TestVideoSubsystemWindow> window;
};

TEST_F(ConnectedHIDTest, KeysReadTheSameWithAndWithoutDirectInput)
{
    // Every key from a virtual keyboard through DirectInput, then from the
    // window layer's messages: each must give its own eKey, the same both ways.
    VirtualInputDevice board = VirtualInputDevice::Keyboard("Fixture keyboard");
    application.enableDirectInput = true;
    Connect(false, {"khid_proxy"});
    ASSERT_TRUE(Keyboard().IsAcquired());
    quillomard::Keyboard& guiKeyboard = *gui.GetKeyboard();
    for (const auto& [scanCode, key] : testing_support::ScanCodeKeys())
    {
        board.SetKey(scanCode, true);
        hid.AutoSampleDevices();
        EXPECT_TRUE(guiKeyboard.KeyPressed(key)) << GetKeyName(key);
        // Exactly one key is down because the previous one was released before this sample was
        // taken.
        EXPECT_EQ(guiKeyboard.NumKeysPressed(), 1u) << GetKeyName(key);
        board.SetKey(scanCode, false);
    }

    ASSERT_TRUE(Keyboard().SetUseDirectInput(false));
    for (const auto& [scanCode, key] : testing_support::ScanCodeKeys())
    {
        const unsigned int virtualKey = SystemKeyboard8::kKeyCodes[key].virtualKey;
        // The table is indexed by eKey, and its scan codes must agree with the list that drove the
        // virtual keyboard.
        EXPECT_EQ(SystemKeyboard8::kKeyCodes[key].scanCode, scanCode);
        // DirectInput reads the window's own keys at the scan codes the
        // window layer gives them: the same eKey again.
        const unsigned int code = scanCode < 0x80 ? scanCode : 0xE000 | (scanCode & 0x7F);
        // Codes from 0x80 up are extended keys, which the mapping wants with an 0xE0 prefix and
        // the top bit removed: 0x9D becomes 0xE01D. The EX mapping tells left and right modifier
        // keys apart.
        EXPECT_EQ(platform::MapVirtualKey(code, platform::MAPVK_VSC_TO_VK_EX), virtualKey)
            << GetKeyName(key);
        // A key without a virtual key cannot be sent as a message. The check above has still
        // confirmed that the window layer has none for it either.
        if (virtualKey == 0)
            continue;
        Post(platform::WM_KEYDOWN, virtualKey);
        hid.AutoSampleDevices();
        EXPECT_TRUE(guiKeyboard.KeyPressed(key)) << GetKeyName(key);
        Post(platform::WM_KEYUP, virtualKey);
    }
    // Takes in the release of the last key, which no sample in the loop has seen.
    hid.AutoSampleDevices();
    EXPECT_FALSE(guiKeyboard.KeyPressed());
    // Pressing every key once turned the lock keys on; the window layer keeps
    // their toggles for the process, so turn them off again.
    for (const unsigned int lockKey :
         {platform::VK_CAPITAL, platform::VK_NUMLOCK, platform::VK_SCROLL})
    {
        // The loop's single press switched each lock on, so one more press and release switches it
        // off.
        Post(platform::WM_KEYDOWN, lockKey);
        Post(platform::WM_KEYUP, lockKey);
    }
    hid.AutoSampleDevices();
    // The keys whose virtual keys the window layer names differently than
    // their letters' order on the keyboard.
    EXPECT_EQ(SystemKeyboard8::kKeyCodes[Key_Y].virtualKey, 0x59);
    EXPECT_EQ(SystemKeyboard8::kKeyCodes[Key_Z].virtualKey, 0x5A);
    EXPECT_EQ(SystemKeyboard8::kKeyCodes[Key_Minus].virtualKey, platform::VK_OEM_MINUS);
    EXPECT_EQ(SystemKeyboard8::kKeyCodes[Key_Slash].virtualKey, platform::VK_OEM_2);
}

TEST_F(ConnectedHIDTest, TheKeyboardTakesTheWindowsKeyMessagesWhileConnected)
{
    Connect(false);
    // The hook answers every key message, so the window's own handlers see none.
    char character = 0;
    Post(platform::WM_KEYDOWN, 'A');
    hid.AutoSampleDevices();
    Keyboard().EnableCharacterMapping(true);
    // The mapping gives the small letter, as no Shift key is down.
    EXPECT_TRUE(Keyboard().MapKeyToCharacter(Key_A, character));
    EXPECT_EQ(character, 'a');
    // The keypad's digits make characters only with Num Lock on.
    EXPECT_FALSE(Keyboard().MapKeyToCharacter(Key_Num5, character));
    Post(platform::WM_KEYUP, 'A');
    hid.DisconnectFromVideoWindow();
    EXPECT_FALSE(hid.IsConnectedToVideoWindow());
}

TEST_F(ConnectedHIDTest, TheMouseClampsItsPositionToTheClientArea)
{
    Connect(false);
    hid.AutoSampleDevices();
    platform::RECT client;
    window->GetVisibleClientAreaScreenCoords(client);
    platform::SetCursorPos(client.left - 5, client.top + 10);
    hid.AutoSampleDevices();
    quillomard::Mouse& mouse = *gui.GetMouse();
    // Five pixels left of the client area reads as -1 and not -5: outside, a coordinate stops one
    // pixel beyond the edge. The other coordinate is still inside and keeps its value.
    EXPECT_EQ(mouse.GetPositionX(), -1);
    EXPECT_EQ(mouse.GetPositionY(), 10);
    EXPECT_FALSE(mouse.IsPositionInsideAppWindowClientArea());
    platform::SetCursorPos(client.left + 7, client.top + 9);
    hid.AutoSampleDevices();
    EXPECT_EQ(mouse.GetPositionX(), 7);
    EXPECT_TRUE(mouse.IsPositionInsideAppWindowClientArea());
}

TEST_F(ConnectedHIDTest, InFullscreenThePositionStopsAtTheEdge)
{
    Connect(true);
    platform::SetCursorPos(-5, 10);
    hid.AutoSampleDevices();
    // In fullscreen the limit is the edge itself, 0 where a normal window gives -1, so the
    // position counts as inside.
    EXPECT_EQ(gui.GetMouse()->GetPositionX(), 0);
    EXPECT_TRUE(gui.GetMouse()->IsPositionInsideAppWindowClientArea());
}

// The display keeps its mode, so a fullscreen window shows the mode's
// picture in the middle of the screen: the position is the pointer's in its
// client area, read from the window system or through DirectInput (whose
// exclusive access leaves the pointer to the window system here).
TEST_F(ConnectedHIDTest, InFullscreenAwayFromTheScreensCornerThePositionIsThePointers)
{
    application.enableDirectInput = true;
    Connect(true, {"khid_proxy"});
    window->SetPosition(300, 200);
    PumpWindowMessages();
    // The window moved after the devices were connected, so they must be told before positions can
    // be worked out from its new corner.
    hid.OnAppWindowGeometryChanged();
    platform::RECT client;
    window->GetVisibleClientAreaScreenCoords(client);
    ASSERT_EQ(client.left, 300);
    for (const bool directInput : {true, false})
    {
        SCOPED_TRACE(directInput ? "through DirectInput" : "from the window system");
        Mouse().SetUseDirectInput(directInput);
        // The mouse is acquired just while it reads through DirectInput, so this proves that the
        // switch took effect and both ways are tried.
        ASSERT_EQ(Mouse().IsAcquired(), directInput);
        hid.AutoSampleDevices();
        // The last pair is the rightmost column of the 320 pixel wide window, where an early clamp
        // would show.
        for (const auto& [x, y] : {std::pair{7, 9}, std::pair{200, 100}, std::pair{319, 0}})
        {
            platform::SetCursorPos(client.left + x, client.top + y);
            hid.AutoSampleDevices();
            EXPECT_EQ(gui.GetMouse()->GetPositionX(), x);
            EXPECT_EQ(gui.GetMouse()->GetPositionY(), y);
        }
    }
}

TEST_F(ConnectedHIDTest, RelativeModeClipsTheCursorWhileTheWindowIsActive)
{
    Connect(false);
    platform::RECT client;
    window->GetVisibleClientAreaScreenCoords(client);
    quillomard::Mouse& mouse = *gui.GetMouse();
    mouse.ActivateRelativeMode(true);
    platform::RECT clip;
    ASSERT_TRUE(platform::GetClipCursor(clip));
    // The clip lies two pixels inside the client area on each side.
    EXPECT_EQ(clip.left, client.left + 2);
    EXPECT_EQ(clip.top, client.top + 2);
    EXPECT_EQ(clip.right, client.right - 2);
    EXPECT_EQ(clip.bottom, client.bottom - 2);

    // Movement from the centre is delivered and the cursor goes back there.
    const win_utils::Point centre = Mouse().GetCentre();
    // The sample reads the offset from the centre as the movement, here 6 to the right and 4 up,
    // and then puts the cursor back so the next movement starts from the same point.
    platform::SetCursorPos(centre.x + 6, centre.y - 4);
    hid.AutoSampleDevices();
    EXPECT_EQ(mouse.GetDeltaX(), 6);
    EXPECT_EQ(mouse.GetDeltaY(), -4);
    platform::POINT cursor;
    platform::GetCursorPos(cursor);
    EXPECT_EQ(cursor.x, centre.x);
    EXPECT_EQ(cursor.y, centre.y);

    // Deactivation lifts clip and relative mode; a change made meanwhile is
    // replaced by the state saved at deactivation.
    hid.OnAppWindowActive(false);
    // GetClipCursor answers false when no clip is set.
    EXPECT_FALSE(platform::GetClipCursor(clip));
    EXPECT_FALSE(mouse.IsActiveRelativeMode());
    // This change while inactive must not last: activation below brings back the saved state,
    // which was on.
    mouse.ActivateRelativeMode(false);
    hid.OnAppWindowActive(true);
    EXPECT_TRUE(mouse.IsActiveRelativeMode());
    EXPECT_TRUE(platform::GetClipCursor(clip));
    // Disconnecting lifts the clip as well, even though the window is still active and relative
    // mode is on.
    hid.DisconnectFromVideoWindow();
    EXPECT_FALSE(platform::GetClipCursor(clip));
}

TEST_F(ConnectedHIDTest, WheelMessagesFoldIntoTheLargestOfTheLastDirection)
{
    Connect(false);
    quillomard::Mouse& mouse = *gui.GetMouse();
    const struct
    {
        // Wheel deltas sent before one sample, at 120 to a notch. Two of 120 give 1 and not 2,
        // since they do not add up; 120, 360, 240 gives the largest, 360, or 3 notches; a change
        // of direction discards what came before.
        std::vector<int> deltas;
        int expected;
    } cases[] = {{{120, 120}, 1}, {{120, -120}, -1}, {{120, 360, 240}, 3}, {{}, 0}};
    for (const auto& c : cases)
    {
        for (int delta : c.deltas)
            WheelMessage(delta);
        // Each sample uses up the wheel movement, so the last case, without messages, reads 0 and
        // not the 3 before it.
        hid.AutoSampleDevices();
        EXPECT_EQ(mouse.GetDeltaWheel(), c.expected);
    }
}

TEST_F(ConnectedHIDTest, DirectInputReadsWheelInNotchesAndButtons)
{
    VirtualInputDevice device = VirtualInputDevice::Mouse("Fixture mouse");
    application.enableDirectInput = true;
    Connect(false, {"khid_proxy"});
    ASSERT_TRUE(Mouse().IsAcquired());
    EXPECT_EQ(Mouse().GetWheelGranularity(), 120);
    // A first sample before anything moves, so that the next one holds just the input made below.
    hid.AutoSampleDevices();
    device.Move(3, 4, 240);
    device.SetButton(1, true);
    hid.AutoSampleDevices();
    quillomard::Mouse& mouse = *gui.GetMouse();
    // The device moved by 240 and its granularity is 120, which makes 2 notches.
    EXPECT_EQ(mouse.GetDeltaWheel(), 2);
    EXPECT_TRUE(mouse.ButtonPressed(MouseButton_Right));
    // Window wheel messages do not count twice while DirectInput reads the wheel.
    WheelMessage(120);
    hid.AutoSampleDevices();
    EXPECT_EQ(mouse.GetDeltaWheel(), 0);
}

TEST_F(ConnectedHIDTest, AutoSamplingFollowsItsConfiguration)
{
    Connect(false);
    HIDAutoSamplingConfig config;
    config.AutoSampleSystemKeyboard = false;
    hid.SetAutoSamplingConfig(config);
    Post(platform::WM_KEYDOWN, 'Q');
    hid.AutoSampleDevices();
    EXPECT_FALSE(gui.GetKeyboard()->KeyPressed(Key_Q));
    config.AutoSampleSystemKeyboard = true;
    hid.SetAutoSamplingConfig(config);
    // No message is sent in between: the key is still held, so the first sample that includes the
    // keyboard finds it.
    hid.AutoSampleDevices();
    EXPECT_TRUE(gui.GetKeyboard()->KeyPressed(Key_Q));
    // Lets the key go again, so that it is not left held down at the end of the test.
    Post(platform::WM_KEYUP, 'Q');
}

TEST_F(ConnectedHIDTest, SamplingThreadsShareTheSystemDevicesWithTheKernelThread)
{
    Connect(false);
    Keyboard().ActivateAsyncSampling(true);
    Mouse().ActivateAsyncSampling(true);
    // The kernel thread skips them and reads under their locks while it
    // feeds them keys and wheel messages.
    for (int round = 0; round < 50; ++round)
    {
        // Messages arrive on this thread while the sampling threads read the same devices, which
        // is the overlap the rounds are meant to provoke.
        Post(platform::WM_KEYDOWN, 'W');
        WheelMessage(120);
        hid.AutoSampleDevices();
        {
            // Both sentries live in their own block, so the locks are given up before the next
            // message is posted.
            AsyncSampleReadSentry keys(*gui.GetKeyboard(), true);
            AsyncSampleReadSentry mouse(*gui.GetMouse(), true);
            (void)gui.GetKeyboard()->KeyPressed(Key_W);
            (void)gui.GetMouse()->GetDeltaWheel();
        }
        Post(platform::WM_KEYUP, 'W');
    }
    // The sampling thread's input cannot be attached here: it reads the
    // asynchronous key state. (Its first act; the thread may start late.)
    for (int wait = 0; wait < 2000 && !Keyboard().IsThreadInputNotAttached(); ++wait)
        platform::Sleep(1);
    // The wait above ends after at most 2000 sleeps of one millisecond, so a thread that never
    // starts fails here and does not hang the run.
    EXPECT_TRUE(Keyboard().IsThreadInputNotAttached());
    // Disconnecting ends the sampling without a separate call, and the flag set by the sampling
    // thread is cleared with it.
    hid.DisconnectFromVideoWindow();
    EXPECT_FALSE(Keyboard().IsAsyncSamplingActive());
    EXPECT_FALSE(Keyboard().IsThreadInputNotAttached());
}

// The kernel thread moves, resizes, deactivates and activates the window,
// and tells the devices, while the mouse samples on its own thread, in both
// modes (a test for the thread sanitizer's run: the geometry and the mode
// the samples read change under the device's lock).
TEST_F(ConnectedHIDTest, TheMouseSamplesOnItsThreadWhileTheWindowChanges)
{
    Connect(false);
    quillomard::Mouse& mouse = *gui.GetMouse();
    for (const bool relative : {false, true})
    {
        mouse.ActivateRelativeMode(relative);
        Mouse().ActivateAsyncSampling(true);
        // At least one sample first: the thread may start late.
        for (int wait = 0; wait < 2000 && Mouse().GetAverageSampleRate() == 0.0; ++wait)
            platform::Sleep(1);
        for (int step = 0; step < 20; ++step)
        {
            // Position and size both change at each step, so the centre moves too. By step 19 the
            // window is at 119, 69 and measures 282 by 221.
            window->SetPositionAndSize(100 + step, 50 + step, 320 - 2 * step, 240 - step);
            PumpWindowMessages();
            hid.OnAppWindowGeometryChanged();
            // Even steps deactivate and odd ones activate. The last step is 19, so each mode ends
            // with the window active.
            hid.OnAppWindowActive(step % 2 != 0);
            platform::Sleep(1);
        }
        // Sampling stops before the next pass changes the mode, so each pass starts its sampling
        // anew.
        Mouse().ActivateAsyncSampling(false);
    }
    platform::RECT client;
    window->GetVisibleClientAreaScreenCoords(client);
    // The centre must match the window's final place, which shows that the last geometry change
    // reached the device.
    EXPECT_EQ(Mouse().GetCentre().x, (client.left + client.right) / 2);
    EXPECT_EQ(Mouse().GetCentre().y, (client.top + client.bottom) / 2);
    // Relative mode was lifted at each deactivation of the second pass; it is on here because the
    // last step activated the window and restored it.
    EXPECT_TRUE(mouse.IsActiveRelativeMode());
}

} // namespace
