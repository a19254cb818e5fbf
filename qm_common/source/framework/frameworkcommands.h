// What the framework console commands share: the small value and pointer
// operations they use, the table-driven help writer, and the function an
// application calls to create the whole command set and register it with its
// standard interpreter.
#pragma once

#include "basetools/commandlineparser.h"

#include <initializer_list>
#include <ostream>

namespace quillomard::framework_commands
{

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

} // namespace quillomard::framework_commands
