/*
 * Works on one device per command line: the creation ID is looked up in the kernel's device list,
 * the DirectInput switch and the dumps act on that device, and the chosen controller then goes
 * through a dispatch on its dynamic type to the matching Update overload. Settings are applied
 * before they are printed, and the printed values are read back from the object, not echoed from
 * the line. The orientation tracker's boolean settings sit in one table that drives both the
 * assignments and the printout.
 */
#include "framework/hidcontrolcmd.h"

#include "basetools/effectors.h"
#include "basetools/stringutils.h"
#include "framework/frameworkcommands.h"
#include "framework/gamecontroller.h"
#include "framework/glove.h"
#include "framework/humaninterfacedevice.h"
#include "framework/kernel.h"
#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "framework/orientationtracker.h"
#include "framework/positiontracker.h"

#include <ostream>

namespace quillomard::framework_commands
{
namespace
{

// A boolean setting of the orientation tracker: the assignment that sets it
// and the label it is printed under.
struct TrackerFlag
{
    const char* assignment;
    // Member pointers let one loop serve all the settings. The setter and getter of a row must
    // belong to the same setting, or the printout would report a different one from the one
    // changed.
    void (OrientationTracker::*set)(bool);
    bool (OrientationTracker::*get)() const;
    const char* label;
};

// The rows are applied and printed in this order. A new setting needs a row here and, separately,
// a line in DumpHelp, which does not read this table.
constexpr TrackerFlag kTrackerFlags[] = {
    {HIDControlCmd::s_szAssignOTrackerHPRModifier, &OrientationTracker::EnableHPRModifier,
     &OrientationTracker::IsEnabledHPRModifier, "\tEnableHPRModifier.....: "},
    {HIDControlCmd::s_szAssignOTrackerReverseModifiers, &OrientationTracker::EnableReverseModifiers,
     &OrientationTracker::AreEnabledReverseModifiers, "\tEnableReverseModifiers: "},
    {HIDControlCmd::s_szAssignOTrackerReverseHead, &OrientationTracker::SetReverseHead,
     &OrientationTracker::IsReversedHead, "\tReverseHead...........: "},
    {HIDControlCmd::s_szAssignOTrackerReversePitch, &OrientationTracker::SetReversePitch,
     &OrientationTracker::IsReversedPitch, "\tReversePitch..........: "},
    {HIDControlCmd::s_szAssignOTrackerReverseRoll, &OrientationTracker::SetReverseRoll,
     &OrientationTracker::IsReversedRoll, "\tReverseRoll...........: "},
};

} // namespace

HIDControlCmd::HIDControlCmd()
{
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Control human-interface-devices & associated controllers");
}

bool HIDControlCmd::ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                                    const std::string& /*commandLine*/)
{
    const bool useDI = parser.GetOption(s_szOptionUseDI);
    // Keeps a line that says nothing about DirectInput apart from one that turns it off: "nodi"
    // alone gives useDI false and changeDI true, and without either option the device keeps its
    // setting.
    const bool changeDI = useDI || parser.GetOption(s_szOptionNoDI);
    unsigned int controllerNumber = 0;
    parser.ExtractArgumentUInteger(s_szAssignControllerNumber, controllerNumber, 0);

    unsigned int creationID = 0;
    // The lookup runs only when the number converts, so a missing, malformed or unknown ID ends as
    // null in each case and leads to the device list.
    HumanInterfaceDevice* device =
        parser.ExtractArgumentUInteger(s_szAssignDeviceCreationID, creationID, 0)
            ? FindHID(creationID)
            : nullptr;
    if (device == nullptr)
    {
        Kernel& kernel = Kernel::Instance();
        out << "Available human-interface-devices:\n";
        for (unsigned int index = 0; index < kernel.GetNumHumanInterfaceDevices(); ++index)
            out << kernel.GetHumanInterfaceDevice(index)->GetDeviceInfo().MakeShortDesc()
                << newline;
        return true;
    }

    out << device->GetDeviceInfo().MakeShortDesc() << newline;
    if (changeDI)
        device->SetUseDirectInput(useDI);
    // The device is asked again after the switch, so this shows the state it is really in, even if
    // that differs from the one requested.
    out << "UsingDirectInput: " << ToString(device->IsUsingDirectInput()) << newline;
    if (parser.GetOption(s_szOptionDumpInfo))
    {
        device->GetDeviceInfo().Dump(out, 0);
        device->DumpDeviceCaps(out, 0);
        for (unsigned int index = 0; index < device->GetNumControllers(); ++index)
        {
            const HIDController& controller = *device->GetController(index);
            out << "Controller " << index << ": " << controller.GetControllerInterfaceName()
                << newline;
            controller.DumpControllerInfo(out, 1);
        }
    }
    // The number is unsigned, so this one test covers the whole range. With two controllers, 0 and
    // 1 pass and 2 is skipped without a message; a device without controllers skips the update for
    // any number.
    if (controllerNumber < device->GetNumControllers())
        UpdateController(out, parser, controllerNumber, *device->GetController(controllerNumber));
    return true;
}

void HIDControlCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    out << "Options:\n";
    DumpHelpLines(out, parser,
                  {{s_szOptionUseDI, nullptr, "use DirectInput\n"},
                   {s_szOptionNoDI, nullptr, "dont use DirectInput\n"}});
    out << "Assignments:\n";
    DumpHelpLines(
        out, parser,
        {{s_szAssignDeviceCreationID, "uinteger", "select device by creation-id\n"},
         {s_szAssignControllerNumber, "uinteger", "select controller by number (default = 0)\n"}});
    out << "Mouse-controller arguments:\n";
    DumpHelpLines(out, parser,
                  {{s_szAssignMouseSyncWithSystemCursor, "boolean",
                    "synchronize absolute position with system-cursor\n"}});
    out << "OrientationTracker-controller arguments:\n";
    DumpHelpLines(
        out, parser,
        {{s_szOptionOTReset, nullptr, "soft-reset orientation\n"},
         {s_szOptionOTResetHead, nullptr, "soft-reset head\n"},
         {s_szAssignOTrackerHPRModifier, "boolean", "enable/disable hpr modifier\n"},
         {s_szAssignOTrackerReverseModifiers, "boolean", "enable/diable reverse modifiers\n"},
         {s_szAssignOTrackerReverseHead, "boolean", "reverse head\n"},
         {s_szAssignOTrackerReversePitch, "boolean", "reverse pitch\n"},
         {s_szAssignOTrackerReverseRoll, "boolean", "reverse roll\n"}});
    out << "Default behavior:\n\tlist available human-interface-devices & controllers\n";
}

void HIDControlCmd::UpdateController(std::ostream& out, const CommandLineParser& parser,
                                     unsigned int controllerNumber, HIDController& controller)
{
    // The casts are separate tests, not an else chain, because one object may implement several
    // controller interfaces and then gets each matching update in turn. The static type of the
    // cast result picks the overload, and as the overloads are virtual, a derived command's
    // version is the one that runs.
    if (auto* keyboard = dynamic_cast<Keyboard*>(&controller))
        Update(out, parser, controllerNumber, *keyboard);
    if (auto* mouse = dynamic_cast<Mouse*>(&controller))
        Update(out, parser, controllerNumber, *mouse);
    if (auto* orientationTracker = dynamic_cast<OrientationTracker*>(&controller))
        Update(out, parser, controllerNumber, *orientationTracker);
    if (auto* positionTracker = dynamic_cast<PositionTracker*>(&controller))
        Update(out, parser, controllerNumber, *positionTracker);
    if (auto* glove = dynamic_cast<Glove*>(&controller))
        Update(out, parser, controllerNumber, *glove);
    if (auto* gameController = dynamic_cast<GameController*>(&controller))
        Update(out, parser, controllerNumber, *gameController);
}

// The empty overloads give the dispatch a target for each kind, so such a controller is accepted
// without output and a derived command can add settings without changing UpdateController.
void HIDControlCmd::Update(std::ostream&, const CommandLineParser&, unsigned int, GameController&)
{
}

void HIDControlCmd::Update(std::ostream&, const CommandLineParser&, unsigned int, Glove&) {}

void HIDControlCmd::Update(std::ostream&, const CommandLineParser&, unsigned int, PositionTracker&)
{
}

void HIDControlCmd::Update(std::ostream& out, const CommandLineParser& parser,
                           unsigned int controllerNumber, OrientationTracker& controller)
{
    bool changed = false;
    for (const TrackerFlag& flag : kTrackerFlags)
    {
        bool value = false;
        // An assignment that is missing or does not convert leaves its setting untouched, so a
        // line with only "ot-rev-p" changes the pitch reversal and the other four keep their
        // values.
        if (parser.ExtractArgumentBool(flag.assignment, value, false))
        {
            (controller.*flag.set)(value);
            changed = true;
        }
    }
    // The soft resets the help offers; what they did shows in the readings,
    // not in the modifiers printed below.
    if (parser.GetOption(s_szOptionOTReset))
    {
        // The resets follow the flags, so with "ot-rev-h" and "ot-reset" on one line the head
        // reversal is already set when the orientation is reset.
        controller.ResetOrientation();
        changed = true;
    }
    if (parser.GetOption(s_szOptionOTResetHead))
    {
        controller.ResetHead();
        changed = true;
    }
    // Without this return, a line that selects a tracker just to dump its device info would print
    // the modifiers as well.
    if (!changed)
        return;
    out << "OrientationTracker-controller " << controllerNumber << ":\n";
    for (const TrackerFlag& flag : kTrackerFlags)
        out << flag.label << ToString((controller.*flag.get)()) << newline;
}

void HIDControlCmd::Update(std::ostream& out, const CommandLineParser& parser,
                           unsigned int controllerNumber, Mouse& controller)
{
    bool sync = false;
    // Selecting a mouse without a usable "mouse-sync" value changes nothing and prints nothing
    // here.
    if (!parser.ExtractArgumentBool(s_szAssignMouseSyncWithSystemCursor, sync, false))
        return;
    controller.ActivateSyncWithSystemCursor(sync);
    out << "Mouse-controller " << controllerNumber << ":\n"
        << "\tSyncWithSystemCursor: " << ToString(controller.IsActiveSyncWithSystemCursor())
        << newline;
}

void HIDControlCmd::Update(std::ostream&, const CommandLineParser&, unsigned int, Keyboard&) {}

HumanInterfaceDevice* HIDControlCmd::FindHID(unsigned int creationID)
{
    Kernel& kernel = Kernel::Instance();
    // The creation ID is compared with each device's info and is not used as an index, since it
    // need not match the position in the kernel's list. The pointer returned is borrowed; the
    // kernel keeps the device.
    for (unsigned int index = 0; index < kernel.GetNumHumanInterfaceDevices(); ++index)
    {
        HumanInterfaceDevice* device = kernel.GetHumanInterfaceDevice(index);
        if (device->GetDeviceInfo().GetCreationID() == creationID)
            return device;
    }
    return nullptr;
}

} // namespace quillomard::framework_commands
