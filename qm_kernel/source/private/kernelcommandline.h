// The kernel's own command-line options ("qmk-..."), in a fixed table read by
// index, the application command line (everything that is not a kernel
// option) and the option help.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quillomard
{
class CommandLineParser;
}

namespace kernel_command_line
{

enum eKernelOption : unsigned int
{
    Option_Help = 0,
    Option_ShowLog,
    Option_LogTopLeft,
    Option_LogTopRight,
    Option_NoHIDDrivers,
    Option_DisablePlugin,
    Option_Application,
    Option_NoDirectInput,
    Option_DeveloperMode,
    Option_WaitClose,
    Option_DLLError,
    Option_NoHardCleanupConfigLoop,
    Option_HardRethrow,
    Option_NoHardRethrow,
    Option_TolerateMissingDevice,
    NumKernelOptions
};

const std::string& GetOptionName(unsigned int index);
unsigned int GetNumKernelOptions();
void GetKernelOptionNames(std::vector<std::string>& names);

// Every parsed argument whose first text is not a kernel option name, as its
// full string followed by one blank, in command-line order.
void MakeApplicationCommandLine(const quillomard::CommandLineParser& parser, std::string& out);

// The caption and one help line per option, in table order, in attention
// type; then info type and a flushing line end.
void WriteHelp(std::ostream& out, const quillomard::CommandLineParser& parser);

} // namespace kernel_command_line
