/*
 * Turns a command line into a listing, a printed configuration or a reconfiguration request to the
 * kernel. ParseAndExecute starts from the active renderer's configuration, picks a renderer
 * through the FindInfo helpers or keeps the active one, and lays the line's assignments over a
 * copy by way of the Extract helpers. Only a result that differs from the start is fitted to the
 * selected renderer's profile, checked, and then requested or printed. The listing options return
 * before that copy is made, so assignments on the same line have no effect on the configuration.
 */
#include "framework/videoconfigcmd.h"

#include "basetools/effectors.h"
#include "framework/frameworkcommands.h"
#include "framework/kernel.h"
#include "framework/videoprofile.h"
#include "framework/videoproperties.h"
#include "framework/videorenderer.h"
#include "framework/videorendererinfo.h"

#include <vector>

namespace quillomard::framework_commands
{
namespace
{

// Renderers in kernel order until one matches; its unfiltered profile then.
template <typename Match>
bool FindInfo(Match match, VideoRendererInfo& info, VideoProfile& profile)
{
    // Each candidate is read into info before it is tested, while profile is written only on a
    // match. After false the caller therefore has to fill both itself, as ParseAndExecute does
    // with the active renderer's data.
    Kernel& kernel = Kernel::Instance();
    const unsigned int count = kernel.GetNumVideoRenderers();
    for (unsigned int i = 0; i < count; ++i)
    {
        kernel.GetVideoRendererInfo(i, info);
        if (match(i, info))
        {
            // The info brings a profile of its own, the application-filtered one; this call
            // fetches the unfiltered counterpart.
            kernel.GetVideoRendererProfile(i, profile);
            return true;
        }
    }
    return false;
}

// The field is both the destination and the default, so an absent assignment leaves it as it was:
// "w=800" alone changes the width and keeps the height.
void ExtractUInteger(const CommandLineParser& parser, const char* name, unsigned int& field)
{
    parser.ExtractArgumentUInteger(name, field, field);
}

void ExtractBool(const CommandLineParser& parser, const char* name, bool& field)
{
    parser.ExtractArgumentBool(name, field, field);
}

} // namespace

VideoConfigCmd::VideoConfigCmd(std::uint32_t videoReconfigCode)
    : m_videoReconfigCode(videoReconfigCode)
{
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Configure video-subsystem");
}

bool VideoConfigCmd::ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                                     const std::string& /*commandLine*/)
{
    Kernel& kernel = Kernel::Instance();
    VideoRenderer* const active = kernel.GetActiveVideoRendererPtr();
    // This comes before every option, because the active renderer supplies the starting
    // configuration; even the renderer list needs one.
    if (active == nullptr)
    {
        out << e_error << "Cannot find active renderer.\n" << e_info;
        return false;
    }
    VideoRendererInfo activeInfo;
    kernel.GetActiveVideoRendererInfo(activeInfo);
    // Held as a separate value that is not edited, since it serves later as the reference for
    // deciding whether anything changed.
    const VideoConfig current = active->GetVideoConfig();

    if (parser.GetOption(s_szOptionListRenderers))
    {
        out << "Available video-renderers:\n"
            << "(Number/PluginName/VideoRendererInterfaceName)\n";
        const unsigned int count = kernel.GetNumVideoRenderers();
        for (unsigned int i = 0; i < count; ++i)
        {
            VideoRendererInfo info;
            kernel.GetVideoRendererInfo(i, info);
            // The number printed is the loop index, the same one that the "rn" assignment is
            // compared with.
            out << i << "/" << info.GetPluginInfo().GetPluginName() << "/"
                << info.GetVideoRendererInterfaceName() << "\n";
        }
        return true;
    }

    VideoRendererInfo selected;
    VideoProfile unfiltered;
    unsigned int number = 0;
    std::string name;
    bool found = false;
    // Only the first selector found is tried, in the order number, plugin name, interface name.
    // With two renderers, "rn=9 rp=x" looks for number 9, finds nothing and does not go on to the
    // plugin name.
    if (parser.ExtractArgumentUInteger(s_szAssignRendererNumber, number, 0))
        found = FindInfoByNumber(number, selected, unfiltered);
    else if (parser.GetAssignment(s_szAssignRendererPluginName, name))
        found = FindInfoByPluginName(name, selected, unfiltered);
    else if (parser.GetAssignment(s_szAssignRendererInterfaceName, name))
        found = FindInfoByVRInterfaceName(name, selected, unfiltered);
    // Reached without a selector and also when one matched nothing. Both variables are
    // overwritten, which discards the last candidate that a failed search left in selected.
    if (!found)
    {
        selected = activeInfo;
        kernel.GetActiveVideoProfile(unfiltered);
    }

    const bool listConfigs = parser.GetOption(s_szOptionListFrameBufferConfigs);
    const bool listModes = parser.GetOption(s_szOptionListDisplayModes);
    if (listConfigs || listModes)
    {
        DumpVRHeader(out, selected);
        // This option affects the listing alone; the fitting and the validity check further down
        // use the filtered profile.
        const bool showUnfiltered = parser.GetOption(s_szOptionShowUnfilteredProfile);
        out << (showUnfiltered ? "Unfiltered profile:" : "Application-filtered profile:") << "\n";
        const VideoProfile& shown = showUnfiltered ? unfiltered : selected.GetVideoProfile();
        if (listConfigs)
        {
            out << "FrameBufferConfigurations:\n";
            shown.DumpFrameBufferConfigs(out, parser.GetOption(s_szOptionListLegend), 1);
            if (listModes)
                out << "\n";
        }
        if (listModes)
        {
            out << "DisplayModes:\n";
            shown.DumpDisplayModeProperties(out, 1);
        }
        return true;
    }

    // Fields that the line does not mention keep the active renderer's values, even when another
    // renderer was selected.
    VideoConfig config = current;
    ExtractUInteger(parser, s_szAssignWidth, config.DisplayMode.Width);
    ExtractUInteger(parser, s_szAssignHeight, config.DisplayMode.Height);
    ExtractUInteger(parser, s_szAssignBitsPerPixel, config.DisplayMode.BitsPerPixel);
    ExtractUInteger(parser, s_szAssignRefreshFrequency, config.DisplayMode.RefreshFrequency);
    ExtractBool(parser, s_szAssignWindowResizable, config.Resizable);
    FrameBufferConfig& frameBuffer = config.FrameBuffer;
    ExtractBool(parser, s_szAssignFullscreen, frameBuffer.Fullscreen);
    ExtractBool(parser, s_szAssignHardwareRasterizer, frameBuffer.HardwareRasterizer);
    ExtractUInteger(parser, s_szAssignBackBufferCount, frameBuffer.BackBufferCount);
    unsigned int values[4];
    if (ExtractRGBA(parser, s_szAssignRGBA, values))
    {
        frameBuffer.BackBufferRedBits = values[0];
        frameBuffer.BackBufferGreenBits = values[1];
        frameBuffer.BackBufferBlueBits = values[2];
        frameBuffer.BackBufferAlphaBits = values[3];
    }
    // Depth comes first: "ds=24.8" gives 24 depth bits and 8 stencil bits. Exactly two numbers are
    // needed, so "ds=24" leaves both fields alone.
    if (ExtractUIntegers(parser, s_szAssignDepthStencil, values, 2))
    {
        frameBuffer.DepthBits = values[0];
        frameBuffer.StencilBits = values[1];
    }
    if (ExtractRGBA(parser, s_szAssignAccumRGBA, values))
    {
        frameBuffer.AccumulationRedBits = values[0];
        frameBuffer.AccumulationGreenBits = values[1];
        frameBuffer.AccumulationBlueBits = values[2];
        frameBuffer.AccumulationAlphaBits = values[3];
    }
    ExtractBool(parser, s_szAssignVSync, config.Hints.VSync);
    ExtractBool(parser, s_szAssignFSDestinationAlpha, config.Hints.FullscreenDestinationAlpha);
    ExtractBool(parser, s_szAssignPureDeviceMode, config.Hints.PureDeviceMode);
    std::string mode;
    if (parser.GetAssignment(s_szAssignVertexProcessingMode, mode))
    {
        // Keywords are compared whole and with case, so "hw" selects hardware and "HW" matches no
        // row. The keywords all differ, so at most one row applies and the loop needs no early
        // exit. A new mode needs a row here and a mention in DumpHelp.
        static const struct
        {
            const char* keyword;
            VideoHints::eVertexProcessingMode mode;
        } kModes[] = {
            {s_szValueVPM_Hardware, VideoHints::VertexProcessingMode_Hardware},
            {s_szValueVPM_Software, VideoHints::VertexProcessingMode_Software},
            {s_szValueVPM_Mixed, VideoHints::VertexProcessingMode_Mixed},
            {s_szValueVPM_Default, VideoHints::VertexProcessingMode_Default},
        };
        for (const auto& entry : kModes)
        {
            if (mode == entry.keyword)
                config.Hints.VertexProcessingMode = entry.mode;
        }
    }

    const std::string& pluginName = selected.GetPluginInfo().GetPluginName();
    // Selecting another renderer counts as a change even with identical settings. Assigning a
    // value that is already in force does not: if the active width is 800, "w=800" with the
    // reconfigure option just prints the current configuration and sends no request.
    const bool changed =
        pluginName != activeInfo.GetPluginInfo().GetPluginName() || config != current;
    if (!changed)
    {
        DumpVRHeader(out, activeInfo);
        current.Dump(out, 0);
        return true;
    }
    const VideoProfile& profile = selected.GetVideoProfile();
    // Runs before the validity check, so the check sees the substituted frame buffer and not the
    // typed one. Only the frame-buffer part is replaced; the display mode stays as typed and can
    // still fail the check. When the profile offers no candidate, the typed frame buffer is kept.
    if (!parser.GetOption(s_szOptionNoAutoSelectClosestFBC))
    {
        if (const FrameBufferConfig* closest =
                profile.SelectClosestFrameBufferConfig(config.FrameBuffer))
            config.FrameBuffer = *closest;
    }
    // With the no-check option the profile is not consulted and the configuration counts as valid.
    const bool valid = parser.GetOption(s_szOptionNoProfileCheck) || profile.IsValid(config);
    // After a request the command prints nothing itself. An invalid configuration is not sent even
    // with the reconfigure option; it falls through to be printed with the warning.
    if (parser.GetOption(s_szOptionReconfig) && valid)
    {
        kernel.RequestVideoReconfig(pluginName, config, m_videoReconfigCode);
        return true;
    }
    DumpVRHeader(out, selected);
    config.Dump(out, 0);
    if (!valid)
        out << e_warning << "Updated video-configuration is invalid.\n" << e_info;
    // An invalid configuration is reported through the warning alone; the result is still true.
    return true;
}

void VideoConfigCmd::DumpVRHeader(std::ostream& out, const VideoRendererInfo& info)
{
    out << "VideoRendererPluginName...: " << info.GetPluginInfo().GetPluginName() << "\n"
        << "VideoRendererInterfaceName: " << info.GetVideoRendererInterfaceName() << "\n";
}

// Matches on position and ignores the candidate's contents. A number at or above the renderer
// count matches nothing, because the search stops at the count.
bool VideoConfigCmd::FindInfoByNumber(unsigned int number, VideoRendererInfo& info,
                                      VideoProfile& profile)
{
    return FindInfo([number](unsigned int index, const VideoRendererInfo&)
                    { return index == number; },
                    info, profile);
}

// The whole name must match, including case. If several renderers carry the same plugin name, the
// one with the lowest number is taken.
bool VideoConfigCmd::FindInfoByPluginName(const std::string& name, VideoRendererInfo& info,
                                          VideoProfile& profile)
{
    return FindInfo([&name](unsigned int, const VideoRendererInfo& candidate)
                    { return candidate.GetPluginInfo().GetPluginName() == name; },
                    info, profile);
}

// Works like the plugin-name search, so among renderers that share an interface name the lowest
// number wins. Picking a later one takes the number assignment.
bool VideoConfigCmd::FindInfoByVRInterfaceName(const std::string& name, VideoRendererInfo& info,
                                               VideoProfile& profile)
{
    return FindInfo([&name](unsigned int, const VideoRendererInfo& candidate)
                    { return candidate.GetVideoRendererInterfaceName() == name; },
                    info, profile);
}

bool VideoConfigCmd::ExtractRGBA(const CommandLineParser& parser, const std::string& name,
                                 unsigned int values[4])
{
    std::vector<unsigned int> numbers;
    if (!parser.ExtractPackedUIntegers(name, numbers))
        return false;
    if (numbers.size() == 1)
        numbers.assign(4, numbers[0]);
    // Any other count is refused before values is written, so a false result leaves the caller's
    // array as it was.
    if (numbers.size() != 4)
        return false;
    for (unsigned int i = 0; i < 4; ++i)
        values[i] = numbers[i];
    return true;
}

// The caller provides room for count numbers. The size is tested before the first write, so the
// array is either filled completely or not touched.
bool VideoConfigCmd::ExtractUIntegers(const CommandLineParser& parser, const std::string& name,
                                      unsigned int* values, unsigned int count)
{
    std::vector<unsigned int> numbers;
    if (!parser.ExtractPackedUIntegers(name, numbers) || numbers.size() != count)
        return false;
    for (unsigned int i = 0; i < count; ++i)
        values[i] = numbers[i];
    return true;
}

// Switch names come from the same constants that ParseAndExecute reads, so a renamed switch shows
// up here by itself, but a new one needs its own row. The middle entry of a row is null for plain
// options and describes the expected value for assignments.
void VideoConfigCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    out << "Options:\n";
    DumpHelpLines(
        out, parser,
        {{s_szOptionShowUnfilteredProfile, nullptr, "show unfiltered video-profile\n"},
         {s_szOptionReconfig, nullptr, "reconfigure video-subsystem\n"},
         {s_szOptionNoProfileCheck, nullptr, "do not check video-profile\n"},
         {s_szOptionNoAutoSelectClosestFBC, nullptr,
          "do not auto-select closest frame-buffer-configuration\n"},
         {s_szOptionListRenderers, nullptr, "list renderers\n"},
         {s_szOptionListFrameBufferConfigs, nullptr, "list frame-buffer-configurations\n"},
         {s_szOptionListDisplayModes, nullptr, "list display-modes\n"},
         {s_szOptionListLegend, nullptr, "include legend in lists (where applicable)\n"}});
    out << "Renderer-selection arguments:\n";
    DumpHelpLines(
        out, parser,
        {{s_szAssignRendererNumber, "uinteger", "select renderer by number\n"},
         {s_szAssignRendererPluginName, "string", "select renderer by plugin-name\n"},
         {s_szAssignRendererInterfaceName, "string", "select renderer by interface-name\n"}});
    out << "Display mode/window arguments:\n";
    DumpHelpLines(out, parser,
                  {{s_szAssignWidth, "uinteger", "framebuffer width\n"},
                   {s_szAssignHeight, "uinteger", "framebuffer height\n"},
                   {s_szAssignBitsPerPixel, "uinteger", "bits-per-pixel\n"},
                   {s_szAssignRefreshFrequency, "uinteger", "refresh frequency\n"},
                   {s_szAssignWindowResizable, "boolean", "window resizable\n"}});
    out << "Frame-buffer arguments:\n";
    DumpHelpLines(out, parser,
                  {{s_szAssignFullscreen, "boolean", "fullscreen mode\n"},
                   {s_szAssignHardwareRasterizer, "boolean", "use hardware rasterizer\n"},
                   {s_szAssignBackBufferCount, "uinteger", "number of back-buffers\n"},
                   {s_szAssignRGBA, "R.G.B.A", "back-buffer layout (bit-counts)\n"},
                   {s_szAssignDepthStencil, "D.S", "depth-stencil-buffer layout (bit-counts)\n"},
                   {s_szAssignAccumRGBA, "R.G.B.A", "accumulation-buffer layout (bit-counts)\n"}});
    out << "Video hints:\n";
    // Kept in a named string because the table below holds only a pointer to its characters; the
    // string has to outlive the DumpHelpLines call.
    const std::string modes = std::string("{") + s_szValueVPM_Hardware + ", " +
                              s_szValueVPM_Software + ", " + s_szValueVPM_Mixed + ", " +
                              s_szValueVPM_Default + "}";
    DumpHelpLines(
        out, parser,
        {{s_szAssignVSync, "boolean", "enable vertical-synchronization\n"},
         {s_szAssignFSDestinationAlpha, "boolean", "enable fullscreen destination-alpha\n"},
         {s_szAssignPureDeviceMode, "boolean", "enable pure-device mode\n"},
         {s_szAssignVertexProcessingMode, modes.c_str(),
          "vertex-processing-mode (hardware/software/mixed/default)\n"}});
    out << "Default behavior:\n\tprint parameters\n"
        << "Notes:\n\tReconfigure must be explicitly specified,\n"
        << "\totherwise updated configuration is just printed.\n";
}

} // namespace quillomard::framework_commands
