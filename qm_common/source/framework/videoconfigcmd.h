// The console command "video-config": lists the video renderers the kernel
// can use and their profiles, prints the active video configuration, and
// builds a changed configuration from the line's assignments, which it prints
// or, with "-r" and when the selected renderer's profile accepts it, asks the
// kernel to apply. Values that do not convert (a negative or too large number
// for an unsigned field, a malformed packed value, an unknown keyword) leave
// their field as it was. The reconfiguration code travels unchanged as the
// flags word of every request.
#pragma once

#include "basetools/commandinterpreter.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace quillomard
{

class VideoProfile;
class VideoRendererInfo;

namespace framework_commands
{

class VideoConfigCmd : public Command
{
public:
    static constexpr const char* s_szDefaultName = "video-config";
    static constexpr const char* s_szOptionShowUnfilteredProfile = "uprofile";
    static constexpr const char* s_szOptionReconfig = "r";
    static constexpr const char* s_szOptionNoProfileCheck = "nocheck";
    static constexpr const char* s_szOptionNoAutoSelectClosestFBC = "noauto";
    static constexpr const char* s_szOptionListRenderers = "lrend";
    static constexpr const char* s_szOptionListFrameBufferConfigs = "lfbc";
    static constexpr const char* s_szOptionListDisplayModes = "ldm";
    static constexpr const char* s_szOptionListLegend = "legend";
    static constexpr const char* s_szAssignRendererNumber = "rn";
    static constexpr const char* s_szAssignRendererPluginName = "rp";
    static constexpr const char* s_szAssignRendererInterfaceName = "ri";
    static constexpr const char* s_szAssignWidth = "w";
    static constexpr const char* s_szAssignHeight = "h";
    static constexpr const char* s_szAssignBitsPerPixel = "bpp";
    static constexpr const char* s_szAssignRefreshFrequency = "freq";
    static constexpr const char* s_szAssignWindowResizable = "rsz";
    static constexpr const char* s_szAssignFullscreen = "fs";
    static constexpr const char* s_szAssignHardwareRasterizer = "hwr";
    static constexpr const char* s_szAssignBackBufferCount = "bbc";
    static constexpr const char* s_szAssignRGBA = "bb";
    static constexpr const char* s_szAssignDepthStencil = "ds";
    static constexpr const char* s_szAssignAccumRGBA = "acc";
    static constexpr const char* s_szAssignVSync = "vsync";
    static constexpr const char* s_szAssignFSDestinationAlpha = "fsda";
    static constexpr const char* s_szAssignPureDeviceMode = "pure";
    static constexpr const char* s_szAssignVertexProcessingMode = "vpm";
    static constexpr const char* s_szValueVPM_Hardware = "hw";
    static constexpr const char* s_szValueVPM_Software = "sw";
    static constexpr const char* s_szValueVPM_Mixed = "mix";
    static constexpr const char* s_szValueVPM_Default = "def";

    explicit VideoConfigCmd(std::uint32_t videoReconfigCode = 0);

    void SetVideoReconfigCode(std::uint32_t code) { m_videoReconfigCode = code; }
    std::uint32_t GetVideoReconfigCode() const { return m_videoReconfigCode; }

    // False, with an error line, only when no renderer is active.
    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;

private:
    static void DumpVRHeader(std::ostream& out, const VideoRendererInfo& info);
    // The renderer's information and unfiltered profile; false when none
    // matches (info then holds the last renderer read).
    static bool FindInfoByNumber(unsigned int number, VideoRendererInfo& info,
                                 VideoProfile& profile);
    static bool FindInfoByPluginName(const std::string& name, VideoRendererInfo& info,
                                     VideoProfile& profile);
    static bool FindInfoByVRInterfaceName(const std::string& name, VideoRendererInfo& info,
                                          VideoProfile& profile);
    // One number for all four values or four in red, green, blue, alpha order.
    static bool ExtractRGBA(const CommandLineParser& parser, const std::string& name,
                            unsigned int values[4]);
    // Exactly count numbers.
    static bool ExtractUIntegers(const CommandLineParser& parser, const std::string& name,
                                 unsigned int* values, unsigned int count);

    std::uint32_t m_videoReconfigCode;
};

} // namespace framework_commands
} // namespace quillomard
