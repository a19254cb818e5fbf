// What the framework console commands share: the small value and pointer
// operations they use, the table-driven help writer, and the function an
// application calls to create the whole command set and register it with its
// standard interpreter.
#pragma once

#include "basetools/commandlineparser.h"

#include <cstdint>
#include <initializer_list>
#include <ostream>

namespace quillomard
{

namespace gui
{
class Component;
} // namespace gui

namespace std_command_interpreter
{
class Interpreter;
} // namespace std_command_interpreter

namespace framework_commands
{

// Creates the framework commands, each on the heap, and registers them with
// the interpreter one at a time in this order: exit, crash, vsync,
// screenshot, hid-config, hid-control, video-config, gui-font, gui-alias,
// gui-stats, var, profiler. The screenshot command hides screenShotHide (null:
// nothing) while a delayed capture is taken; the two codes travel with the
// kernel requests of hid-config and video-config. The interpreter deletes the
// commands still registered when it goes. A failed allocation throws, and the
// commands registered before stay registered.
void CreateAndRegisterAllCommands(std_command_interpreter::Interpreter& interpreter,
                                  gui::Component* screenShotHide = nullptr,
                                  std::uint32_t hidReconfigCode = 0,
                                  std::uint32_t videoReconfigCode = 0);

// minimum when value is at or below it, maximum when at or above it, else value.
unsigned int Clamp(unsigned int value, unsigned int minimum, unsigned int maximum);

// Deletes what the pointer holds, if anything, and leaves it null.
template <typename T>
void DeletePointer(T*& pointer)
{
    T* const held = pointer;
    pointer = nullptr;
    delete held;
}

// One entry of a command's help: an option when valueText is null, an
// assignment with that value description otherwise. Descriptions carry their
// own line end.
struct HelpLine
{
    const char* name;
    const char* valueText;
    const char* description;
};

// Each entry at indent 1, formatted by the parser so the characters shown are
// the ones it parses.
void DumpHelpLines(std::ostream& out, const CommandLineParser& parser,
                   std::initializer_list<HelpLine> lines);

} // namespace framework_commands
} // namespace quillomard
