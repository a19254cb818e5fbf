// The console command "exit": asks the kernel to shut down, with "-w" after
// turning on the kernel's wait for a close confirmation (never turned off here).
#pragma once

#include "basetools/commandinterpreter.h"

namespace quillomard::framework_commands
{

class ExitCmd : public Command
{
public:
    static constexpr const char* s_szDefaultName = "exit";
    static constexpr const char* s_szOptionWaitCloseConfirm = "w";

    ExitCmd();

    // Always true; the kernel ignores the request outside its frame loop.
    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;
};

} // namespace quillomard::framework_commands
