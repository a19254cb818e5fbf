// The HID manager in real runs of the kernel program: the devices it makes,
// their creation IDs and the application's confirmation as the log shows
// them, and the DirectInput path with the proxy plug-in against the
// window-system path without one, each bringing the same key and button to
// the GUI from its own source.
#include "kernelrun.h"

#include <algorithm>

namespace
{

using namespace kernel_test;

const std::string kProxy = std::string("dinput8_proxy") + QM_TEST_VARIANT_SUFFIX;

KernelRun RunWithPlugins(const std::vector<std::string>& plugins, const std::string& arguments)
{
    KernelSandbox sandbox;
    sandbox.AddPlugin("kplug_app_alpha");
    sandbox.AddVideoPlugins();
    for (const std::string& plugin : plugins)
        sandbox.AddPlugin(plugin);
    return sandbox.Run(arguments);
}

struct Device
{
    unsigned int id;
    std::string creator;
    std::string description;
    bool rejected;
};

struct DeviceCase
{
    const char* name;
    std::string arguments;
    std::vector<Device> devices; // in the order of their creation IDs
};

TEST(KernelHIDRuns, DevicesGetCreationIDsInOrderAndTheApplicationRejectsSome)
{
    const std::vector<DeviceCase> cases = {
        {"HID drivers disabled",
         "-qmk-nohidd",
         {{0, "qm_kernel", "SystemKeyboard", false}, {1, "qm_kernel", "SystemMouse", false}}},
        {"three driver devices, the second rejected",
         "reject-second-device",
         {{0, "qm_kernel", "SystemKeyboard", false},
          {1, "qm_kernel", "SystemMouse", false},
          {2, "Test.HID.Three", "Test.HID.Three #0", false},
          {3, "Test.HID.Three", "Test.HID.Three #1", true},
          {4, "Test.HID.Three", "Test.HID.Three #2", false}}},
    };
    for (const DeviceCase& test : cases)
    {
        const KernelRun run = RunWithPlugins({"khid_three"}, test.arguments);
        EXPECT_EQ(run.status, 0) << test.name << "\n" << run.output << run.log;
        EXPECT_EQ(Count(run.log, "\nHumanInterfaceDevice "), test.devices.size()) << test.name;
        EXPECT_EQ(Count(run.log, "Rejected by application."),
                  std::count_if(test.devices.begin(), test.devices.end(),
                                [](const Device& device) { return device.rejected; }))
            << test.name;
        // Each device's confirmation block; the rejected ones are released
        // once all are confirmed, the kept ones at clean-up, the last made first.
        std::vector<std::string> confirmation = {"----- human-interface-device init -----"};
        std::vector<std::string> releasedAtOnce = {
            "----- releasing unused human-interface-devices -----\n"};
        std::vector<std::string> released;
        for (const Device& device : test.devices)
        {
            const std::string id = std::to_string(device.id);
            confirmation.push_back("\nHumanInterfaceDevice " + id + "\nCreationID........: " + id +
                                   "\nCreatorPluginName.: " + device.creator +
                                   "\nDeviceDescription.: " + device.description + "\n");
            if (device.rejected)
                confirmation.push_back("\nRejected by application.\n\n");
            const std::string releasing =
                "Releasing: " + id + "/" + device.description + "/" + device.creator + "\n";
            if (device.rejected)
                releasedAtOnce.push_back(releasing);
            else
                released.insert(released.begin(), releasing);
        }
        if (releasedAtOnce.size() > 1)
            confirmation.insert(confirmation.end(), releasedAtOnce.begin(), releasedAtOnce.end());
        else
            EXPECT_FALSE(Contains(run.log, releasedAtOnce.front())) << test.name;
        confirmation.push_back("Connecting human-interface-devices to gui-manager.\n");
        ExpectInOrder(run.log, confirmation, test.name);
        released.insert(released.begin(), "Connecting human-interface-devices to application.\n");
        ExpectInOrder(run.log, released, test.name);
        EXPECT_EQ(Count(run.log, "Releasing: "), test.devices.size()) << test.name;
    }
}

struct PathCase
{
    const char* name;
    bool proxy;
    std::string arguments;
    std::vector<std::string> shown;   // in this order
    std::vector<std::string> sources; // what the devices read, once connected
    std::vector<std::string> missing; // nowhere in the log
};

TEST(KernelHIDRuns, ProxyPluginSelectsTheDirectInputPathAndItsAbsenceTheWindowSystemPath)
{
    const std::vector<PathCase> cases = {
        {"proxy present",
         true,
         "",
         {"Initializing DirectInput version 8\n", "Found attached DirectInput8 device:\n",
          "\tDeviceType...: 19 | keyboard\n", "\tHandled by: qm_kernel\n",
          "Found attached DirectInput8 device:\n", "\tDeviceType...: 18 | mouse\n",
          "\tHandled by: qm_kernel\n", "Creating devices handled by: Test.HID.Eight\n",
          "DeviceDescription.: SystemKeyboard\n", "CanUseDirectInput.: true\n",
          "DeviceDescription.: SystemMouse\n", "CanUseDirectInput.: true\n"},
         // The window's own input, and the evdev devices the run may read.
         {"SystemKeyboard reads the window's keys", "SystemMouse reads the window's"},
         {"not available", "reads the window system's"}},
        {"proxy absent",
         false,
         "",
         {"DirectInput version 8 not available\n", "Creating devices handled by: qm_kernel\n",
          "DeviceDescription.: SystemKeyboard\n", "CanUseDirectInput.: false\n",
          "DeviceDescription.: SystemMouse\n", "CanUseDirectInput.: false\n"},
         {"SystemKeyboard reads the window system's key state.\n",
          "SystemMouse reads the window system's pointer, buttons and wheel.\n"},
         {"Initializing DirectInput", "Found attached DirectInput8 device",
          "Creating devices handled by: Test.HID.Eight", "through DirectInput"}},
        {"DirectInput disabled on the command line",
         true,
         "-qmk-nodinput",
         {"EnableDirectInput............: false\n", "Creating devices handled by: qm_kernel\n",
          "DeviceDescription.: SystemKeyboard\n", "CanUseDirectInput.: false\n",
          "DeviceDescription.: SystemMouse\n", "CanUseDirectInput.: false\n"},
         {"SystemKeyboard reads the window system's key state.\n",
          "SystemMouse reads the window system's pointer, buttons and wheel.\n"},
         {"Initializing DirectInput", "not available", "Found attached DirectInput8 device",
          "Creating devices handled by: Test.HID.Eight", "through DirectInput"}},
    };
    for (const PathCase& test : cases)
    {
        std::vector<std::string> plugins = {"khid_eight"};
        if (test.proxy)
            plugins.push_back(kProxy);
        const KernelRun run = RunWithPlugins(plugins, test.arguments);
        EXPECT_EQ(run.status, 0) << test.name << "\n" << run.output << run.log;
        std::vector<std::string> shown = {"----- human-interface-device init -----"};
        shown.insert(shown.end(), test.shown.begin(), test.shown.end());
        shown.push_back("Connecting human-interface-devices to gui-manager.\n");
        shown.insert(shown.end(), test.sources.begin(), test.sources.end());
        ExpectInOrder(run.log, shown, test.name);
        for (const std::string& part : test.missing)
            EXPECT_FALSE(Contains(run.log, part)) << test.name << ": " << part;
        EXPECT_TRUE(Contains(run.log, "Clean exit.")) << test.name;
    }
}

TEST(KernelHIDRuns, EachInputPathBringsTheSameKeyAndButtonToTheGUIFromItsOwnSource)
{
    // The fixture application presses Y and the left button at the end of
    // frame 0, through a virtual keyboard and mouse (what only DirectInput
    // reads) or through messages to the main window (what the window system
    // reads, and DirectInput with it).
    const struct
    {
        bool proxy;
        const char* source;
        bool seen;
    } cases[] = {
        {true, "virtual", true},
        {false, "message", true},
        // DirectInput's system devices read the window's own input too, so
        // the GUI works where no evdev device can be read.
        {true, "message", true},
        {false, "virtual", false},
    };
    for (const auto& test : cases)
    {
        const std::string name =
            std::string(test.proxy ? "proxy present, " : "proxy absent, ") + test.source;
        const KernelRun run = RunWithPlugins(
            test.proxy ? std::vector<std::string>{kProxy} : std::vector<std::string>{},
            std::string("frames=6 log-frames press=") + test.source);
        EXPECT_EQ(run.status, 0) << name << "\n" << run.output << run.log;
        EXPECT_TRUE(Contains(run.log, "Fixture application: frame 5\n")) << name;
        for (const char* seen :
             {"Fixture application: GUI sees Y pressed in frame 1\n",
              "Fixture application: GUI sees the left button pressed in frame 1\n"})
            EXPECT_EQ(Contains(run.log, seen), test.seen) << name << ": " << seen;
    }
}

} // namespace
