/*
 * Creates the framework's console commands and hands them to an interpreter one after another, and
 * provides two helpers for limiting a number to a range and for printing option help. Each command
 * has an owner at every moment, first here and then through the registration. An exception midway
 * ends the sequence, and the commands registered before it are not withdrawn here.
 */
#include "framework/frameworkcommands.h"

#include "basetools/stdcommandinterpreter.h"
#include "framework/crashcmd.h"
#include "framework/exitcmd.h"
#include "framework/guialiascmd.h"
#include "framework/guifontcmd.h"
#include "framework/guistatscmd.h"
#include "framework/hidconfigcmd.h"
#include "framework/hidcontrolcmd.h"
#include "framework/profilercmd.h"
#include "framework/screenshotcmd.h"
#include "framework/variablecmd.h"
#include "framework/videoconfigcmd.h"
#include "framework/vsynccmd.h"

#include <memory>

namespace quillomard::framework_commands
{
namespace
{

// Registered, or deleted when the registration throws.
void Register(std_command_interpreter::Interpreter& interpreter, Command* created)
{
    std::unique_ptr<Command> command(created);
    interpreter.RegisterExternalCommand(command.get());
    // Given up only after the registration has returned; releasing earlier would leak the command
    // if it threw.
    command.release();
}

} // namespace

void CreateAndRegisterAllCommands(std_command_interpreter::Interpreter& interpreter,
                                  gui::Component* screenShotHide, std::uint32_t hidReconfigCode,
                                  std::uint32_t videoReconfigCode)
{
    Register(interpreter, new ExitCmd);
    Register(interpreter, new CrashCmd);
    Register(interpreter, new VSyncCmd);
    {
        // The command owns the callback once it exists.
        std::unique_ptr<ScreenShotCmd::ScreenShotCallback> hide(
            new ScreenShotCmd::ScreenShotCallback_AutoHideComponent(screenShotHide));
        // The constructor gets the bare pointer while hide still owns the callback, so a throw
        // here deletes it. Once the command exists, hide must let go, or the callback would be
        // deleted twice.
        Command* const screenShot = new ScreenShotCmd(hide.get());
        hide.release();
        Register(interpreter, screenShot);
    }
    Register(interpreter, new HIDConfigCmd(hidReconfigCode));
    Register(interpreter, new HIDControlCmd);
    Register(interpreter, new VideoConfigCmd(videoReconfigCode));
    Register(interpreter, new GUIFontCmd);
    Register(interpreter, new GUIAliasCmd);
    Register(interpreter, new GUIStatsCmd);
    Register(interpreter, new VariableCmd);
    Register(interpreter, new ProfilerCmd);
}

// Both bounds are inclusive, and minimum must not exceed maximum for the result to lie between
// them.
unsigned int Clamp(unsigned int value, unsigned int minimum, unsigned int maximum)
{
    if (value <= minimum)
        return minimum;
    if (value >= maximum)
        return maximum;
    return value;
}

void DumpHelpLines(std::ostream& out, const CommandLineParser& parser,
                   std::initializer_list<HelpLine> lines)
{
    for (const HelpLine& line : lines)
    {
        // A null valueText marks a plain switch, as ExitCmd passes for "w"; any other text makes
        // the line an assignment with that text as its value.
        if (line.valueText == nullptr)
            out << parser.FormatOptionHelp(line.name, line.description, 1);
        else
            out << parser.FormatAssignmentHelp(line.name, line.valueText, line.description, 1);
    }
}

} // namespace quillomard::framework_commands
