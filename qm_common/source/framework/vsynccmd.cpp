/*
 * Applies the options of the vsync command to the active renderer and prints the resulting state.
 * The dynamic switch is handled before on and off because UpdateVSync chooses between a direct
 * change and a reconfiguration by it.
 */
#include "framework/vsynccmd.h"

#include "basetools/stringutils.h"
#include "framework/frameworkcommands.h"
#include "framework/kernel.h"
#include "framework/videorenderer.h"

namespace quillomard::framework_commands
{

VSyncCmd::VSyncCmd()
{
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Setup video-renderer vertical-synchronization");
}

bool VSyncCmd::ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                               const std::string& /*commandLine*/)
{
    VideoRenderer* const renderer = Kernel::Instance().GetActiveVideoRendererPtr();
    // Tested before the parsing, so a dynamic assignment is dropped too, although that switch
    // belongs to no single renderer.
    if (renderer == nullptr)
        return true;
    bool dynamic = false;
    // The setter runs only on a true return, as it notifies the kernel even when the value stays
    // the same.
    if (parser.ExtractArgumentBool(s_szAssignDynamic, dynamic, false))
        VideoRenderer::EnableDynamicVSyncUpdate(dynamic);
    if (parser.GetOption(s_szOptionOn))
        renderer->UpdateVSync(true);
    else if (parser.GetOption(s_szOptionOff))
        renderer->UpdateVSync(false);
    // Read from the realised configuration, not from the options, so it can differ from the
    // request. It needs a connected subsystem.
    out << "VSync........: " << ToString(renderer->GetVideoConfig().Hints.VSync) << "\n";
    out << "DynamicUpdate: " << ToString(VideoRenderer::IsEnabledDynamicVSyncUpdate()) << "\n";
    return true;
}

void VSyncCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    out << "Options:\n";
    DumpHelpLines(out, parser,
                  {{s_szOptionOn, nullptr, "enable wait-for-vertical-sync\n"},
                   {s_szOptionOff, nullptr, "disable wait-for-vertical-sync\n"},
                   {s_szAssignDynamic, "boolean", "enable/disable dynamic vsync-update\n"}});
    out << "Default behavior:\n\tprint parameters\n";
}

} // namespace quillomard::framework_commands
