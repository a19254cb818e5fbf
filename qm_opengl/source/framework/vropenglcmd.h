// The console command "vr-opengl": prints the active OpenGL video renderer's
// driver report, disables and enables feature sets of the extension registry
// and binds the entry points again. Applications that want it register it
// with CreateAndRegisterAllCommands; nothing else does.
#pragma once

#include "basetools/commandinterpreter.h"

#include <string>
#include <vector>

namespace quillomard
{

class VideoRendererOpenGL;

namespace std_command_interpreter
{
class Interpreter;
} // namespace std_command_interpreter

namespace framework_commands_opengl
{

// One new VROpenGLCmd registered with the interpreter (which does not own it).
void CreateAndRegisterAllCommands(std_command_interpreter::Interpreter& interpreter);

class VROpenGLCmd : public Command
{
public:
    static constexpr const char* s_szDefaultName = "vr-opengl";
    static constexpr const char* s_szOptionDumpDriverInfoAll = "drv";
    static constexpr const char* s_szOptionDumpDriverInfoVendor = "drvv";
    static constexpr const char* s_szOptionDumpDriverInfoExtensions = "drve";
    static constexpr const char* s_szOptionDumpDriverInfoAdditional = "drva";
    static constexpr const char* s_szOptionRefreshExtensionPointers = "r";
    static constexpr const char* s_szOptionEnableAllExtensions = "ea";
    static constexpr const char* s_szOptionDisableAllExtensions = "da";
    static constexpr const char* s_szAssignEnableExtensions = "e";
    static constexpr const char* s_szAssignDisableExtensions = "d";

    VROpenGLCmd();

    // A driver-report option prints that report and nothing else happens;
    // otherwise "ea"/"da", then "e"/"d" (the first of each pair wins), the
    // list of disabled feature sets, and "r". False, with an error line, when
    // no OpenGL renderer is active.
    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;

private:
    // Unknown names (compared exactly) are skipped.
    static void EnableExtensions(VideoRendererOpenGL& renderer, bool enable,
                                 const std::vector<std::string>& names);
};

} // namespace framework_commands_opengl
} // namespace quillomard
