// The console command "hid-control": lists the kernel's human-interface
// devices, and for the one selected by creation ID switches its DirectInput
// use, prints its info and controllers, and changes settings of one of its
// controllers (mouse cursor synchronisation, orientation-tracker modifiers
// and soft resets). A derived command handles further controller settings
// through the protected Update overloads.
#pragma once

#include "basetools/commandinterpreter.h"

namespace quillomard
{

class GameController;
class Glove;
class HIDController;
class HumanInterfaceDevice;
class Keyboard;
class Mouse;
class OrientationTracker;
class PositionTracker;

namespace framework_commands
{

class HIDControlCmd : public Command
{
public:
    static constexpr const char* s_szDefaultName = "hid-control";
    static constexpr const char* s_szOptionUseDI = "di";
    static constexpr const char* s_szOptionNoDI = "nodi";
    static constexpr const char* s_szOptionDumpInfo = "info";
    static constexpr const char* s_szAssignDeviceCreationID = "d";
    static constexpr const char* s_szAssignControllerNumber = "c";
    static constexpr const char* s_szAssignMouseSyncWithSystemCursor = "mouse-sync";
    static constexpr const char* s_szOptionOTReset = "ot-reset";
    static constexpr const char* s_szOptionOTResetHead = "ot-reset-h";
    static constexpr const char* s_szAssignOTrackerHPRModifier = "ot-mod-hpr";
    static constexpr const char* s_szAssignOTrackerReverseModifiers = "ot-mod-rev";
    static constexpr const char* s_szAssignOTrackerReverseHead = "ot-rev-h";
    static constexpr const char* s_szAssignOTrackerReversePitch = "ot-rev-p";
    static constexpr const char* s_szAssignOTrackerReverseRoll = "ot-rev-r";

    HIDControlCmd();

    // Without a known creation ID in "d": the device list. With one: the
    // device line, the DirectInput switch ("di" wins over "nodi"), the state
    // after it, "info" dumps, then the controller "c" (default 0) is updated
    // when the device has it. Always true.
    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;

protected:
    // Calls the Update overload of every controller kind the controller is,
    // in the order keyboard, mouse, orientation tracker, position tracker,
    // glove, game controller.
    virtual void UpdateController(std::ostream& out, const CommandLineParser& parser,
                                  unsigned int controllerNumber, HIDController& controller);
    // Keyboards, position trackers, gloves and game controllers have no
    // settings here.
    virtual void Update(std::ostream& out, const CommandLineParser& parser,
                        unsigned int controllerNumber, GameController& controller);
    virtual void Update(std::ostream& out, const CommandLineParser& parser,
                        unsigned int controllerNumber, Glove& controller);
    virtual void Update(std::ostream& out, const CommandLineParser& parser,
                        unsigned int controllerNumber, PositionTracker& controller);
    // The settings whose values convert are applied, and the soft resets
    // asked for are made; only then the tracker's modifiers are printed.
    virtual void Update(std::ostream& out, const CommandLineParser& parser,
                        unsigned int controllerNumber, OrientationTracker& controller);
    // A "mouse-sync" boolean is applied and the synchronisation printed.
    virtual void Update(std::ostream& out, const CommandLineParser& parser,
                        unsigned int controllerNumber, Mouse& controller);
    virtual void Update(std::ostream& out, const CommandLineParser& parser,
                        unsigned int controllerNumber, Keyboard& controller);

private:
    // The kernel's first device of that creation ID, or null.
    static HumanInterfaceDevice* FindHID(unsigned int creationID);
};

} // namespace framework_commands
} // namespace quillomard
