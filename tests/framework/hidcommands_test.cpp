/*
 * Runs the hid-config and hid-control console commands through an interpreter and checks the text
 * they print and the state they leave behind. Run() takes a full command line and gives back its
 * output, and LastResult() tells whether that line succeeded. For hid-config the outcome is either
 * a reconfiguration request recorded by the kernel or a print of the configuration in force. For
 * hid-control the tests hand fake devices to the kernel and look at both the printed report and
 * the device or controller behind it.
 */
#include "framework/directinputconfig.h"
#include "framework/hidconfigcmd.h"
#include "framework/hidcontrolcmd.h"

#include "support/baredevice.h"
#include "support/frameworkcommandfixture.h"
#include "support/guiinputdevices.h"
#include "support/trackerglovedevices.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quillomard::testing_support
{
namespace
{

using framework_commands::HIDConfigCmd;
using framework_commands::HIDControlCmd;

// ---- hid-config ---------------------------------------------------------------------

constexpr unsigned int kHIDCode = 0x5A;

// Puts a configuration in force with DirectInput version 7, a number that no request case uses, so
// current settings copied into a request by mistake would show.
class HIDConfigCmdTest : public FrameworkCommandTest
{
protected:
    HIDConfigCmdTest()
    {
        // The code given here must come back as the flags of each request. The fixture keeps no
        // pointer to the command.
        interpreter.RegisterExternalCommand(new HIDConfigCmd(kHIDCode));
        // Just two fields are set. The other three keep their defaults, and the text expected
        // further down (enabled, last version, used at device init) relies on that.
        inForce.EnableFullscreenExclusiveMode = false;
        inForce.DirectInputVersion = 7;
        kernel.SetDirectInputConfig(inForce);
    }

    DirectInputConfig inForce;
};

// -h wins over the valid -version=8 on the same line: the command prints its help, succeeds and
// leaves the request count at 0.
TEST_F(HIDConfigCmdTest, HelpSwitchPrintsTheHelpAndRequestsNothing)
{
    const std::string text = Run("hid-config -version=8 -h");
    EXPECT_TRUE(LastResult());
    EXPECT_NE(text.find("TargetCommand: "), std::string::npos);
    EXPECT_NE(text.find("DevModeOnly..: false"), std::string::npos);
    // Compares the tail exactly; the general part above it is only sampled by the two searches.
    EXPECT_TRUE(text.ends_with("Options:\n"
                               "\t-nodiinit, dont use DirectInput at hid-init\n"
                               "\t-exclusive, enable DirectInput fullscreen exclusive mode\n"
                               "Assignments:\n"
                               "\t-version=uinteger/{last}, specify DirectInput version, 0 "
                               "disables DI\n"
                               "Default behavior:\n\tprint parameters\n"))
        << text;
    EXPECT_EQ(kernel.HIDReconfigRequests(), 0u);
}

// One command line and the five fields that the resulting request must hold.
struct RequestCase
{
    const char* line;
    bool enable;
    bool useLast;
    unsigned int version;
    bool exclusive;
    bool atInit;
};

TEST_F(HIDConfigCmdTest, AVersionRequestsTheReconfigurationWithTheCommandsCode)
{
    // The fields follow from the line, not from the configuration in force. "last" leaves the
    // version at 0 although 7 is in force, -version=8 clears the last-version flag, and -version=0
    // turns DirectInput off but leaves that flag set.
    const RequestCase cases[] = {
        {"hid-config -version=last", true, true, 0, false, true},
        {"hid-config -version=8 -nodiinit", true, false, 8, false, false},
        {"hid-config -exclusive -version=0", false, true, 0, true, true},
    };
    unsigned int requests = 0;
    for (const RequestCase& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(c.line), "");
        EXPECT_TRUE(LastResult());
        // The count must rise by exactly one for each line, ending at 3. ASSERT stops the test if
        // no new request came, since the configuration read next would then belong to an earlier
        // line.
        ASSERT_EQ(kernel.HIDReconfigRequests(), ++requests);
        const DirectInputConfig& asked = kernel.HIDReconfigConfig();
        EXPECT_EQ(asked.EnableDirectInput, c.enable);
        EXPECT_EQ(asked.UseLastVersion, c.useLast);
        EXPECT_EQ(asked.DirectInputVersion, c.version);
        EXPECT_EQ(asked.EnableFullscreenExclusiveMode, c.exclusive);
        EXPECT_EQ(asked.UseAtDeviceInit, c.atInit);
        EXPECT_EQ(kernel.HIDReconfigFlags(), kHIDCode);
    }
}

// Without a valid -version the other switches have no effect: -exclusive -nodiinit alone still
// prints false for exclusive mode and true for use at device init, the values in force.
TEST_F(HIDConfigCmdTest, WithoutAUsableVersionPrintsTheConfigurationInForce)
{
    const std::string printed = "EnableDirectInput............: true\n"
                                "UseLastVersion...............: true\n"
                                "DirectInputVersion...........: 7\n"
                                "EnableFullscreenExclusiveMode: false\n"
                                "UseAtDeviceInit..............: true\n";
    // Negative and overflowing numbers are refused like any other text.
    for (const char* line :
         {"hid-config", "hid-config -exclusive -nodiinit", "hid-config -version=Last",
          "hid-config -version=-1", "hid-config -version=4294967296", "hid-config -version=8x",
          "hid-config -version=", "hid-config -Version=8"})
    {
        // Name and value are matched with case, so -Version and Last fail. 4294967296 is 2^32, one
        // more than a 32-bit unsigned number holds; cut to 32 bits it would become 0, which means
        // disabling DirectInput.
        SCOPED_TRACE(line);
        EXPECT_EQ(Run(line), printed);
        EXPECT_TRUE(LastResult());
    }
    // A refused line must not leave a request behind, not even one filled with defaults.
    EXPECT_EQ(kernel.HIDReconfigRequests(), 0u);
}

// A copy takes the code and the changed name with it, while the default name stays hid-config
// whatever SetName() was given.
TEST(HIDConfigCmd, CodeAndCopies)
{
    HIDConfigCmd command;
    EXPECT_EQ(command.GetHIDReconfigCode(), 0u);
    command.SetHIDReconfigCode(3);
    command.SetName("hc");
    const HIDConfigCmd copy(command);
    EXPECT_EQ(copy.GetHIDReconfigCode(), 3u);
    EXPECT_EQ(copy.GetName(), "hc");
    EXPECT_EQ(copy.GetDefaultName(), "hid-config");
    EXPECT_EQ(copy.GetShortDesc(), "Configure human-interface-device subsystems");
    EXPECT_FALSE(copy.IsDeveloperModeOnly());
}

// ---- hid-control --------------------------------------------------------------------

// A device of several controllers, borrowed from bare single-controller
// devices, that switches DirectInput use when asked (and allowed).
class CompositeDevice final : public BareDevice
{
public:
    // The controllers are not owned, so they must outlive the device. Creation id, description and
    // plug-in name make up the line the command prints, as in 7/Headset/Std.HIDDriver.Test.
    CompositeDevice(unsigned int creationID, const std::string& description,
                    std::vector<HIDController*> controllers)
        : m_controllers(std::move(controllers))
    {
        DeviceInfo().SetCreationID(creationID);
        DeviceInfo().SetDeviceDescription(description);
        DeviceInfo().SetCreatorPluginName("Std.HIDDriver.Test");
        DeviceInfo().SetCanUseDirectInput(true);
    }

    unsigned int GetNumControllers() override
    {
        return static_cast<unsigned int>(m_controllers.size());
    }
    // There is no range check here: index must be below GetNumControllers().
    HIDController* GetController(unsigned int index) override { return m_controllers[index]; }

protected:
    // Adds no condition of its own. The refusal tested further down rests on the flag in the
    // device info that SetCanUseDirectInput() sets.
    void DoSetUseDirectInput(bool use) override { UpdateUsingDirectInput(use); }

private:
    std::vector<HIDController*> m_controllers;
};

class HIDControlCmdTest : public FrameworkCommandTest
{
protected:
    HIDControlCmdTest() { interpreter.RegisterExternalCommand(new HIDControlCmd); }

    // Kept out of the constructor because the listing test first needs a kernel without devices.
    // The order of the two calls is the order of the printed list.
    void AddDevices()
    {
        kernel.AddHumanInterfaceDevice(&headset);
        kernel.AddHumanInterfaceDevice(&pointer);
    }

    // The controllers are declared before the two composite devices that point at them, so they
    // are constructed first and destroyed last.
    BareKeyboard keyboard;
    BareOrientationTracker tracker;
    BareMouse mouse;
    // With two controllers, 0 is the keyboard, 1 is the tracker and 2 is the first number past the
    // end.
    CompositeDevice headset{7, "Headset", {&keyboard, &tracker}};
    CompositeDevice pointer{12, "Pointer", {&mouse}};
};

TEST_F(HIDControlCmdTest, HelpListsTheGroups)
{
    const std::string text = Run("hid-control -h");
    EXPECT_TRUE(
        text.ends_with("Options:\n"
                       "\t-di, use DirectInput\n"
                       "\t-nodi, dont use DirectInput\n"
                       "Assignments:\n"
                       "\t-d=uinteger, select device by creation-id\n"
                       "\t-c=uinteger, select controller by number (default = 0)\n"
                       "Mouse-controller arguments:\n"
                       "\t-mouse-sync=boolean, synchronize absolute position with system-cursor\n"
                       "OrientationTracker-controller arguments:\n"
                       "\t-ot-reset, soft-reset orientation\n"
                       "\t-ot-reset-h, soft-reset head\n"
                       "\t-ot-mod-hpr=boolean, enable/disable hpr modifier\n"
                       "\t-ot-mod-rev=boolean, enable/diable reverse modifiers\n"
                       "\t-ot-rev-h=boolean, reverse head\n"
                       "\t-ot-rev-p=boolean, reverse pitch\n"
                       "\t-ot-rev-r=boolean, reverse roll\n"
                       "Default behavior:\n"
                       "\tlist available human-interface-devices & controllers\n"))
        << text;
}

TEST_F(HIDControlCmdTest, ListsTheDevicesUnlessOneIsSelected)
{
    // With no devices the headline still appears and the command succeeds.
    EXPECT_EQ(Run("hid-control"), "Available human-interface-devices:\n");
    EXPECT_TRUE(LastResult());
    AddDevices();
    const std::string list = "Available human-interface-devices:\n"
                             "7/Headset/Std.HIDDriver.Test\n"
                             "12/Pointer/Std.HIDDriver.Test\n";
    for (const char* line :
         {"hid-control", "hid-control -unknown -di", "hid-control -d=99", "hid-control -d=-7",
          "hid-control -d=4294967303", "hid-control -d=x", "hid-control -D=7"})
    {
        // None of these lines selects a device, so the list is the answer and -di has nothing to
        // act on. 4294967303 is 2^32 + 7 and would hit the headset if it were cut to 32 bits.
        SCOPED_TRACE(line);
        EXPECT_EQ(Run(line), list);
        EXPECT_TRUE(LastResult());
    }
    EXPECT_FALSE(headset.IsUsingDirectInput());
}

TEST_F(HIDControlCmdTest, SwitchesDirectInputAndReportsTheActualState)
{
    AddDevices();
    const std::string device = "7/Headset/Std.HIDDriver.Test\n";
    EXPECT_EQ(Run("hid-control -d=7"), device + "UsingDirectInput: false\n");
    // With both switches on the line, here -nodi before -di, the device ends up using DirectInput.
    EXPECT_EQ(Run("hid-control -d=7 -nodi -di"), device + "UsingDirectInput: true\n");
    EXPECT_TRUE(headset.IsUsingDirectInput());
    EXPECT_EQ(Run("hid-control -d=7 -nodi"), device + "UsingDirectInput: false\n");
    // A device that may not use DirectInput refuses; the line shows it.
    headset.DeviceInfo().SetCanUseDirectInput(false);
    EXPECT_EQ(Run("hid-control -d=7 -di"), device + "UsingDirectInput: false\n");
    // A refused switch is no failure of the command; only the printed state tells the user about
    // it.
    EXPECT_TRUE(LastResult());
}

TEST_F(HIDControlCmdTest, InfoDumpsTheDeviceAndItsControllers)
{
    AddDevices();
    const std::string text = Run("hid-control -d=7 -info");
    std::ostringstream info;
    // The expected block comes from the info's own Dump(), so this test pins where the block
    // stands and its indent of 0, not the fields inside it.
    headset.GetDeviceInfo().Dump(info, 0);
    EXPECT_TRUE(
        text.starts_with("7/Headset/Std.HIDDriver.Test\nUsingDirectInput: false\n" + info.str()))
        << text;
    const auto keyboardLine = text.find("Controller 0: Keyboard\n");
    const auto trackerLine = text.find("Controller 1: OrientationTracker\n");
    // These checks must precede the comparison: npos is the largest value, so a missing tracker
    // line would otherwise pass as coming after the keyboard.
    ASSERT_NE(keyboardLine, std::string::npos);
    ASSERT_NE(trackerLine, std::string::npos);
    EXPECT_LT(keyboardLine, trackerLine);
}

TEST_F(HIDControlCmdTest, UpdatesTheOrientationTrackerSelectedByNumber)
{
    AddDevices();
    const std::string head = "7/Headset/Std.HIDDriver.Test\nUsingDirectInput: false\n";
    // Two settings change in one line, and the report then shows all five, the untouched ones
    // included. A boolean may be written as a word, and OFF shows that capitals are accepted.
    const std::string text = Run("hid-control -d=7 -c=1 -ot-rev-h=yes -ot-mod-hpr=OFF");
    EXPECT_EQ(text, head + "OrientationTracker-controller 1:\n"
                           "\tEnableHPRModifier.....: false\n"
                           "\tEnableReverseModifiers: true\n"
                           "\tReverseHead...........: true\n"
                           "\tReversePitch..........: false\n"
                           "\tReverseRoll...........: false\n");
    EXPECT_TRUE(tracker.IsReversedHead());
    EXPECT_FALSE(tracker.IsEnabledHPRModifier());

    // Values that are no booleans change nothing and print nothing; so does a
    // controller number past the end, and the keyboard (controller 0) has no
    // settings at all.
    for (const char* line :
         {"hid-control -d=7 -c=1 -ot-rev-h=maybe -ot-rev-p=", "hid-control -d=7 -c=2 -ot-rev-p=1",
          "hid-control -d=7 -ot-rev-p=1 -mouse-sync=on", "hid-control -d=7 -c=-1 -ot-rev-p=1"})
    {
        SCOPED_TRACE(line);
        EXPECT_EQ(Run(line), head);
    }
    // The reversed head is left over from the first command. All four lines above name -ot-rev-p,
    // and none of them may change the tracker's pitch.
    EXPECT_TRUE(tracker.IsReversedHead());
    EXPECT_FALSE(tracker.IsReversedPitch());
}

TEST_F(HIDControlCmdTest, SoftResetsReachTheTracker)
{
    AddDevices();
    // Turns on the first two of the four flags, to go with the first two counters checked below.
    // One run with both switches must bring each counter to exactly 1.
    tracker.ReportHardwareCaps_ResetControls(true, true, false, false);
    const std::string text = Run("hid-control -d=7 -c=1 -ot-reset -ot-reset-h");
    EXPECT_NE(text.find("OrientationTracker-controller 1:\n"), std::string::npos) << text;
    EXPECT_EQ(tracker.resetCalls[0], 1u);
    EXPECT_EQ(tracker.resetCalls[1], 1u);
}

TEST_F(HIDControlCmdTest, SetsTheMouseSynchronisation)
{
    AddDevices();
    const std::string head = "12/Pointer/Std.HIDDriver.Test\nUsingDirectInput: false\n";
    // No -c is given, so controller 0 is taken, which is the mouse on this device.
    EXPECT_EQ(Run("hid-control -d=12 -mouse-sync=on"),
              head + "Mouse-controller 0:\n\tSyncWithSystemCursor: true\n");
    EXPECT_TRUE(mouse.IsActiveSyncWithSystemCursor());
    // 2 is not accepted as a boolean: the controller block is missing from the report, and the
    // synchronisation switched on above stays on.
    EXPECT_EQ(Run("hid-control -d=12 -mouse-sync=2"), head);
    EXPECT_TRUE(mouse.IsActiveSyncWithSystemCursor());
    // Naming -c=0 reaches the same controller as leaving it out did above.
    EXPECT_EQ(Run("hid-control -d=12 -c=0 -mouse-sync=no"),
              head + "Mouse-controller 0:\n\tSyncWithSystemCursor: false\n");
}

} // namespace
} // namespace quillomard::testing_support
