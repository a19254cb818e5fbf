// The console command "vsync": switches the active video renderer's wait for
// vertical sync ("-on" wins over "-off"), sets the process-wide switch that
// applies such changes without a reconfiguration ("-dynamic=bool", set first),
// and prints both settings. Without an active renderer it does nothing.
#pragma once

#include "basetools/commandinterpreter.h"

namespace quillomard::framework_commands
{

class VSyncCmd : public Command
{
public:
    static constexpr const char* s_szDefaultName = "vsync";
    static constexpr const char* s_szOptionOn = "on";
    static constexpr const char* s_szOptionOff = "off";
    static constexpr const char* s_szAssignDynamic = "dynamic";

    VSyncCmd();

    // Always true.
    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;
};

} // namespace quillomard::framework_commands
