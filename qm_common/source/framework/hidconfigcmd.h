// The console command "hid-config": with a DirectInput version on the line it
// asks the kernel to rebuild the input devices with a new DirectInput
// configuration (carried out after the frame); without one it prints the
// configuration in force.
#pragma once

#include "basetools/commandinterpreter.h"

#include <cstdint>

namespace quillomard::framework_commands
{

class HIDConfigCmd : public Command
{
public:
    static constexpr const char* s_szDefaultName = "hid-config";
    static constexpr const char* s_szOptionNoDIAtInit = "nodiinit";
    static constexpr const char* s_szOptionDIExclusiveModeFS = "exclusive";
    static constexpr const char* s_szAssignDIVersion = "version";
    static constexpr const char* s_szValueLast = "last";

    // The code travels with every request and comes back to the application
    // as the flags of Application::QueryHIDConfig.
    explicit HIDConfigCmd(unsigned int hidReconfigCode = 0);

    void SetHIDReconfigCode(unsigned int code) { m_hidReconfigCode = code; }
    unsigned int GetHIDReconfigCode() const { return m_hidReconfigCode; }

    // "version" set to "last" (exactly) or an unsigned number requests the
    // reconfiguration (0 disables DirectInput); anything else prints the
    // configuration in force and the options do nothing. Always true.
    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;

private:
    std::uint32_t m_hidReconfigCode = 0;
};

} // namespace quillomard::framework_commands
