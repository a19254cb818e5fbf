/*
 * Builds a DirectInput configuration from the command line and hands it to the kernel as a request
 * when the version assignment is usable; otherwise prints the configuration the kernel reports.
 * The new configuration starts from fixed defaults, not from the one in force, so an option left
 * out falls back to its default instead of keeping the present setting.
 */
#include "framework/hidconfigcmd.h"

#include "framework/directinputconfig.h"
#include "framework/frameworkcommands.h"
#include "framework/kernel.h"

#include <ostream>

namespace quillomard::framework_commands
{

HIDConfigCmd::HIDConfigCmd(unsigned int hidReconfigCode) : m_hidReconfigCode(hidReconfigCode)
{
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Configure human-interface-device subsystems");
}

bool HIDConfigCmd::ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                                   const std::string& /*commandLine*/)
{
    DirectInputConfig config;
    config.EnableDirectInput = true;
    config.UseLastVersion = true;
    config.DirectInputVersion = 0;
    config.EnableFullscreenExclusiveMode = parser.GetOption(s_szOptionDIExclusiveModeFS);
    config.UseAtDeviceInit = !parser.GetOption(s_szOptionNoDIAtInit);

    bool valid = false;
    std::string version;
    if (parser.GetAssignment(s_szAssignDIVersion, version))
    {
        unsigned int number = 0;
        // The word is tested before the number. "last" keeps the defaults set above, 8 gives
        // UseLastVersion false and DirectInputVersion 8, and 0 clears EnableDirectInput while
        // UseLastVersion stays true.
        if (version == s_szValueLast)
            valid = true;
        else if (parser.ExtractArgumentUInteger(s_szAssignDIVersion, number, 0))
        {
            valid = true;
            if (number > 0)
            {
                config.UseLastVersion = false;
                config.DirectInputVersion = number;
            }
            else
                config.EnableDirectInput = false;
        }
    }

    Kernel& kernel = Kernel::Instance();
    if (valid)
    {
        kernel.RequestHIDReconfig(config, m_hidReconfigCode);
        return true;
    }
    // This is also reached when a version was given but is neither the word nor a number, so a
    // mistyped value requests nothing and shows the present settings.
    DirectInputConfig inForce;
    kernel.GetDirectInputConfig(inForce);
    inForce.Dump(out, 0);
    return true;
}

void HIDConfigCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    const std::string versionText = std::string("uinteger/{") + s_szValueLast + "}";
    out << "Options:\n";
    DumpHelpLines(
        out, parser,
        {{s_szOptionNoDIAtInit, nullptr, "dont use DirectInput at hid-init\n"},
         {s_szOptionDIExclusiveModeFS, nullptr, "enable DirectInput fullscreen exclusive mode\n"}});
    out << "Assignments:\n";
    DumpHelpLines(out, parser,
                  {{s_szAssignDIVersion, versionText.c_str(),
                    "specify DirectInput version, 0 disables DI\n"}});
    out << "Default behavior:\n\tprint parameters\n";
}

} // namespace quillomard::framework_commands
