/*
 * Turns one console line into calls on the active OpenGL renderer. A request for a driver report
 * is answered first and ends the command; otherwise the switches for all extensions run before the
 * named ones, the disabled set is printed, and a refresh comes last. The command keeps no state of
 * its own: the disabled set lives in the renderer, so it carries over from one call to the next.
 */
#include "framework/vropenglcmd.h"

#include "basetools/effectors.h"
#include "basetools/stdcommandinterpreter.h"
#include "framework/kernel.h"
#include "framework/videorendereropengl.h"

namespace quillomard::framework_commands_opengl
{

void CreateAndRegisterAllCommands(std_command_interpreter::Interpreter& interpreter)
{
    interpreter.RegisterExternalCommand(new VROpenGLCmd);
}

VROpenGLCmd::VROpenGLCmd()
{
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Configure active OpenGL video-renderer");
}

bool VROpenGLCmd::ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                                  const std::string& /*commandLine*/)
{
    // Looked up anew at each call, since the active renderer can change between commands. The cast
    // gives null both when there is no renderer and when the active one is not an OpenGL renderer,
    // so one check covers both.
    auto* renderer =
        dynamic_cast<VideoRendererOpenGL*>(Kernel::Instance().GetActiveVideoRendererPtr());
    if (renderer == nullptr)
    {
        out << e_error << "Cannot find active OpenGL renderer.\n" << e_info;
        return false;
    }
    // "drv" stands for all three sections, and the single options add up: "drvv" with "drva"
    // prints the vendor and additional sections without the extensions.
    const bool all = parser.GetOption(s_szOptionDumpDriverInfoAll);
    const bool vendor = all || parser.GetOption(s_szOptionDumpDriverInfoVendor);
    const bool extensions = all || parser.GetOption(s_szOptionDumpDriverInfoExtensions);
    const bool additional = all || parser.GetOption(s_szOptionDumpDriverInfoAdditional);
    if (vendor || extensions || additional)
    {
        out << "OpenGL driver info:\n";
        renderer->DumpDriverInfo(out, 1, vendor, extensions, additional);
        return true;
    }
    // Runs before the named extensions so that the two can be combined: "da" with "e" leaves just
    // the named sets enabled, and "ea" with "d" leaves just the named ones disabled.
    if (parser.GetOption(s_szOptionEnableAllExtensions))
        renderer->EnableAllExtensions(true);
    else if (parser.GetOption(s_szOptionDisableAllExtensions))
        renderer->EnableAllExtensions(false);
    std::vector<std::string> names;
    if (parser.GetPackedAssignment(s_szAssignEnableExtensions, names))
        EnableExtensions(*renderer, true, names);
    else if (parser.GetPackedAssignment(s_szAssignDisableExtensions, names))
        EnableExtensions(*renderer, false, names);
    out << "Disabled OpenGL extensions:\n";
    renderer->DumpDisabledExtensions(out, 1);
    // Comes after all changes so that one command can both toggle and apply them. Without "r" the
    // new choice is stored, and listed above, but the registry keeps its present state until the
    // next set-up.
    if (parser.GetOption(s_szOptionRefreshExtensionPointers))
        renderer->RefreshExtensionPointers();
    return true;
}

void VROpenGLCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    struct HelpLine
    {
        const char* name;
        const char* description;
    };
    // Each description ends its own line. An option added to ParseAndExecute needs an entry here
    // as well, since the help is built from these tables alone.
    static constexpr HelpLine kOptions[] = {
        {s_szOptionDumpDriverInfoAll, "print driver info\n"},
        {s_szOptionDumpDriverInfoVendor, "print driver vendor info\n"},
        {s_szOptionDumpDriverInfoExtensions, "print driver extension info\n"},
        {s_szOptionDumpDriverInfoAdditional, "print driver additional info\n"},
        {s_szOptionRefreshExtensionPointers, "refresh extension-pointers\n"},
        {s_szOptionEnableAllExtensions, "enable all extensions\n"},
        {s_szOptionDisableAllExtensions, "disable all extensions\n"},
    };
    static constexpr HelpLine kAssignments[] = {
        {s_szAssignEnableExtensions, "enable specified extensions\n"},
        {s_szAssignDisableExtensions, "disable specified extensions\n"},
    };
    out << "Options:\n";
    for (const HelpLine& line : kOptions)
        out << parser.FormatOptionHelp(line.name, line.description, 1);
    out << "Assignments:\n";
    // Starts from a std::string because two character pointers cannot be joined with +. The
    // separators come from the parser's own constant, so the help follows a change there.
    const std::string valueText = std::string("extension-names separated by {") +
                                  CommandLineParser::s_szDefaultPackedArgumentSeparators + "}";
    for (const HelpLine& line : kAssignments)
        out << parser.FormatAssignmentHelp(line.name, valueText, line.description, 1);
    out << "Default behavior:\n\tprint disabled extensions\n";
}

void VROpenGLCmd::EnableExtensions(VideoRendererOpenGL& renderer, bool enable,
                                   const std::vector<std::string>& names)
{
    for (const std::string& name : names)
    {
        const gl_ext::eExtension extension = gl_ext::GetExtensionFromName(name);
        // The invalid value must not reach the renderer: disabling would insert it into the set,
        // and the list of disabled extensions would then show an entry for it. The names after an
        // unknown one are still handled.
        if (extension != gl_ext::e_GL_Extension_Invalid)
            renderer.EnableExtension(extension, enable);
    }
}

} // namespace quillomard::framework_commands_opengl
