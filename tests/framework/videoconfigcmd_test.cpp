/*
 * Types "video-config" lines and checks whether they print a configuration, list something or ask
 * the kernel for a reconfiguration. The fixture gives the kernel two renderers with different
 * profiles, makes the first one active and connects video with the configuration in current. Tests
 * copy current, alter the copy to what a line should produce, and compare it with the output or
 * with the request the test kernel has recorded. Requests are recorded but not carried out, so
 * each further line in a test starts again from current.
 */
#include "framework/videoconfigcmd.h"

#include "framework/plugin.h"
#include "framework/videoprofile.h"
#include "framework/videorendererinfo.h"
#include "support/frameworkcommandfixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace quillomard::testing_support
{
namespace
{

using framework_commands::VideoConfigCmd;

// Differs from 0, the code of a default-constructed command, so finding it in a request proves
// that it was passed on.
constexpr unsigned int kReconfigCode = 0x2A;

// The name is what -rp selects by and what a recorded request reports.
PluginInfo RendererPlugin(const std::string& name)
{
    return PluginInfo(library_info::LibraryVersion(), PluginType_VideoRenderer, name,
                      PluginVersion(), "", "", "");
}

// Windowed and fullscreen forms of the default frame buffer, and one with a
// 16-bit depth buffer; 640 x 480 and 800 x 600 at 60 Hz.
VideoProfile MakeProfile()
{
    VideoProfile profile;
    profile.Add(DisplayModeConfig(640, 480, 32, 60));
    profile.Add(DisplayModeConfig(800, 600, 32, 60));
    FrameBufferConfig windowed;
    profile.Add(windowed);
    FrameBufferConfig fullscreen;
    fullscreen.Fullscreen = true;
    profile.Add(fullscreen);
    FrameBufferConfig depth16;
    // With no stencil bits, this is the entry that the closest-choice test expects "-ds=17:0" to
    // end up at.
    depth16.DepthBits = 16;
    depth16.StencilBits = 0;
    profile.Add(depth16);
    profile.BuildPostProcess();
    return profile;
}

class VideoConfigCmdTest : public FrameworkCommandTest
{
protected:
    VideoConfigCmdTest()
    {
        interpreter.RegisterExternalCommand(new VideoConfigCmd(kReconfigCode));
        const VideoProfile profile = MakeProfile();
        VideoProfile other;
        other.Add(DisplayModeConfig(1024, 768, 32, 60));
        other.Add(FrameBufferConfig());
        // The order of these two calls gives the renderers their numbers: 0 for the test renderer
        // and 1 for the other, as -lrend prints them and -rn selects them.
        kernel.AddVideoRenderer(
            VideoRendererInfo(renderer.GetPluginInfo(), "VideoRendererTest", profile));
        kernel.AddVideoRenderer(
            VideoRendererInfo(RendererPlugin("Other.Renderer"), "VideoRendererOther", other));
        // One mode more than the filtered profile, 320 x 200, so a listing shows which of the two
        // profiles it was made from.
        VideoProfile unfiltered = profile;
        unfiltered.Add(DisplayModeConfig(320, 200, 8, 70));
        kernel.SetActiveVideoRendererInfo(
            VideoRendererInfo(renderer.GetPluginInfo(), "VideoRendererTest", profile), unfiltered);
        ConnectVideo(current);
    }

    // The two lines printed ahead of a configuration or a profile listing. The renderer list has a
    // heading of its own and does not use them.
    static std::string Header(const std::string& plugin, const std::string& interfaceName)
    {
        return "VideoRendererPluginName...: " + plugin +
               "\nVideoRendererInterfaceName: " + interfaceName + "\n";
    }
    static std::string Dumped(const VideoConfig& config)
    {
        // Uses the configuration's own Dump, so the tests pin down which values are printed and
        // not how the dump is laid out.
        std::ostringstream text;
        config.Dump(text, 0);
        return text.str();
    }
    // What a line that changes nothing prints.
    std::string Unchanged() const
    {
        return Header("Std.VideoRenderer.Test", "VideoRendererTest") + Dumped(current);
    }

    // Default-constructed and left alone by the tests, it is the baseline that a typed line is
    // measured against.
    VideoConfig current;
};

TEST_F(VideoConfigCmdTest, NameAndHelp)
{
    const Command& command = *interpreter.GetExternalCommand("video-config");
    EXPECT_EQ(command.GetShortDesc(), "Configure video-subsystem");
    EXPECT_FALSE(command.IsDeveloperModeOnly());
    // A copied command must keep the code, since the code ends up in the flags of its requests.
    VideoConfigCmd copy(static_cast<const VideoConfigCmd&>(command));
    EXPECT_EQ(copy.GetVideoReconfigCode(), kReconfigCode);
    EXPECT_EQ(VideoConfigCmd().GetVideoReconfigCode(), 0u);

    std::ostringstream help;
    copy.DumpHelp(help, CommandLineParser());
    const std::string text = help.str();
    EXPECT_TRUE(text.starts_with("Options:\n\t-uprofile, show unfiltered video-profile\n"
                                 "\t-r, reconfigure video-subsystem\n"))
        << text;
    // Parts that must appear in this order; the text between them is not checked.
    const char* inOrder[] = {
        "\t-legend, include legend in lists (where applicable)\nRenderer-selection arguments:\n"
        "\t-rn=uinteger, select renderer by number\n",
        "\t-ri=string, select renderer by interface-name\nDisplay mode/window arguments:\n"
        "\t-w=uinteger, framebuffer width\n",
        "\t-rsz=boolean, window resizable\nFrame-buffer arguments:\n\t-fs=boolean, fullscreen "
        "mode\n",
        "\t-bb=R.G.B.A, back-buffer layout (bit-counts)\n"
        "\t-ds=D.S, depth-stencil-buffer layout (bit-counts)\n",
        "Video hints:\n\t-vsync=boolean, enable vertical-synchronization\n",
        "\t-vpm={hw, sw, mix, def}, vertex-processing-mode (hardware/software/mixed/default)\n"
        "Default behavior:\n\tprint parameters\n"
        "Notes:\n\tReconfigure must be explicitly specified,\n"
        "\totherwise updated configuration is just printed.\n",
    };
    std::size_t at = 0;
    for (const char* part : inOrder)
    {
        const std::size_t found = text.find(part, at);
        EXPECT_NE(found, std::string::npos) << part;
        // The next search starts where this match begins. After a miss the position stays as it
        // was, because searching from npos would make the parts that follow fail too and hide
        // which one is absent.
        at = found == std::string::npos ? at : found;
    }
    EXPECT_TRUE(text.ends_with("just printed.\n"));
}

TEST_F(VideoConfigCmdTest, WithoutAnActiveRendererItFails)
{
    DisconnectVideo();
    // The check for an active renderer comes before the options, so even the plain renderer list
    // is refused. The message goes to the command's output and to the error text.
    EXPECT_EQ(Run("video-config -lrend"), "Cannot find active renderer.\n");
    EXPECT_FALSE(LastResult());
    EXPECT_EQ(ErrorText(), "Cannot find active renderer.\n");
}

TEST_F(VideoConfigCmdTest, LinesThatChangeNothingPrintTheCurrentConfiguration)
{
    // Malformed values count as absent: negative or too large numbers for
    // unsigned fields, wrong counts of packed numbers, unknown keywords.
    for (const char* line : {
             "video-config",
             "video-config -r -w=abc",
             "video-config -r -w=-800 -h=4294967296",
             "video-config -r -bbc=-1 -freq=+-60",
             "video-config -r -bb=8.8.8 -ds=24",
             "video-config -r -bb=8.-8.8.8 -acc=1.2.3.4.5",
             "video-config -r -ds=24.8.0 -acc=",
             "video-config -r -vpm=fast -fs=maybe",
             "video-config -r -bb=8 -rn=9",
         })
    {
        SCOPED_TRACE(line);
        // Asking with -r is not enough for a request: once the malformed values are dropped,
        // renderer and configuration equal the current ones, so the line just prints them. In the
        // last row -rn=9 is well formed but matches neither renderer 0 nor 1, which leaves the
        // active one in place.
        EXPECT_EQ(Run(line), Unchanged());
        EXPECT_TRUE(LastResult());
    }
    EXPECT_EQ(kernel.VideoReconfigRequests(), 0u);
}

TEST_F(VideoConfigCmdTest, ChangesArePrintedUnlessReconfigureIsAsked)
{
    VideoConfig expected = current;
    expected.DisplayMode.Width = 800;
    expected.DisplayMode.Height = 600;
    EXPECT_EQ(Run("video-config -w=800 -h=600"),
              Header("Std.VideoRenderer.Test", "VideoRendererTest") + Dumped(expected));
    EXPECT_EQ(kernel.VideoReconfigRequests(), 0u);

    // The same change as before, now with -r: nothing is printed and the kernel receives one
    // request instead.
    EXPECT_EQ(Run("video-config -w=800 -h=600 -r"), "");
    ASSERT_EQ(kernel.VideoReconfigRequests(), 1u);
    EXPECT_EQ(kernel.VideoReconfigRenderer(), "Std.VideoRenderer.Test");
    EXPECT_TRUE(kernel.VideoReconfigConfig() == expected);
    EXPECT_EQ(kernel.VideoReconfigFlags(), kReconfigCode);

    // The closest frame buffer of the profile replaces the one typed.
    expected = current;
    expected.FrameBuffer.DepthBits = 16;
    expected.FrameBuffer.StencilBits = 0;
    // No entry has 17 depth bits. The one with 16 and no stencil is the nearest, so 16 and 0 are
    // requested. The colon separates the numbers just as a dot does.
    EXPECT_EQ(Run("video-config -ds=17:0 -r"), "");
    EXPECT_TRUE(kernel.VideoReconfigConfig() == expected);
}

TEST_F(VideoConfigCmdTest, InvalidConfigurationsAreNeverRequested)
{
    VideoConfig expected = current;
    // A single number after -bb fills four channels, so "-bb=5" means 5.5.5.5.
    expected.FrameBuffer.BackBufferRedBits = expected.FrameBuffer.BackBufferGreenBits =
        expected.FrameBuffer.BackBufferBlueBits = expected.FrameBuffer.BackBufferAlphaBits = 5;
    EXPECT_EQ(Run("video-config -bb=5 -noauto -r"),
              Header("Std.VideoRenderer.Test", "VideoRendererTest") + Dumped(expected) +
                  "Updated video-configuration is invalid.\n");
    EXPECT_EQ(WarningText(), "Updated video-configuration is invalid.\n");
    EXPECT_EQ(kernel.VideoReconfigRequests(), 0u);

    // Without the profile check and the closest choice: exactly as typed.
    expected.FrameBuffer.AccumulationRedBits = 16;
    expected.FrameBuffer.AccumulationGreenBits = 16;
    expected.FrameBuffer.AccumulationBlueBits = 8;
    expected.FrameBuffer.AccumulationAlphaBits = 0;
    expected.FrameBuffer.BackBufferCount = 3;
    expected.Hints.VertexProcessingMode = VideoHints::VertexProcessingMode_Mixed;
    expected.Hints.VSync = false;
    expected.Resizable = true;
    // Dot, comma, semicolon and colon are accepted as separators, even mixed within one value:
    // "16,16;8:0" gives 16, 16, 8 and 0 for red, green, blue and alpha.
    EXPECT_EQ(Run("video-config -bb=5.5.5.5 -acc=16,16;8:0 -bbc=3 -vpm=mix -vsync=off -rsz=1 "
                  "-nocheck -noauto -r"),
              "");
    ASSERT_EQ(kernel.VideoReconfigRequests(), 1u);
    EXPECT_TRUE(kernel.VideoReconfigConfig() == expected);
}

TEST_F(VideoConfigCmdTest, RendererSelection)
{
    // Another renderer is a change even with the same configuration.
    EXPECT_EQ(Run("video-config -rp=Other.Renderer -r"), "");
    ASSERT_EQ(kernel.VideoReconfigRequests(), 1u);
    EXPECT_EQ(kernel.VideoReconfigRenderer(), "Other.Renderer");
    EXPECT_TRUE(kernel.VideoReconfigConfig() == current);

    // Number first, then plug-in name, then interface name; what finds
    // nothing falls back on the active renderer.
    EXPECT_EQ(Run("video-config -rn=1 -rp=Std.VideoRenderer.Test -w=1024 -h=768 -r"), "");
    EXPECT_EQ(kernel.VideoReconfigRenderer(), "Other.Renderer");
    EXPECT_EQ(Run("video-config -ri=VideoRendererOther -w=800 -r -nocheck"), "");
    EXPECT_EQ(kernel.VideoReconfigRenderer(), "Other.Renderer");
    // Number 2 is one past the last renderer. A well-formed number decides alone even when it
    // finds nothing, so -rp is not tried although its name exists. The changed width is needed
    // here, because falling back on the active renderer with the same configuration would file no
    // request.
    EXPECT_EQ(Run("video-config -rn=2 -rp=Other.Renderer -w=800 -r"), "");
    EXPECT_EQ(kernel.VideoReconfigRenderer(), "Std.VideoRenderer.Test");
    // A negative number counts as absent, so this time the name is tried; it finds nothing either
    // and the active renderer remains.
    EXPECT_EQ(Run("video-config -rn=-1 -rp=Nothing -w=800 -r"), "");
    EXPECT_EQ(kernel.VideoReconfigRenderer(), "Std.VideoRenderer.Test");
    // One request for each of the five lines, so none of them was dropped or filed twice.
    EXPECT_EQ(kernel.VideoReconfigRequests(), 5u);
}

TEST_F(VideoConfigCmdTest, Listings)
{
    // The renderer list takes precedence: the -ldm on the same line adds no display modes to the
    // output.
    EXPECT_EQ(Run("video-config -lrend -w=800 -r -ldm"),
              "Available video-renderers:\n(Number/PluginName/VideoRendererInterfaceName)\n"
              "0/Std.VideoRenderer.Test/VideoRendererTest\n1/Other.Renderer/VideoRendererOther\n");

    const VideoProfile profile = MakeProfile();
    std::ostringstream configs, modes;
    profile.DumpFrameBufferConfigs(configs, true, 1);
    profile.DumpDisplayModeProperties(modes, 1);
    // Frame buffers come before display modes in the output although -ldm is typed first.
    EXPECT_EQ(Run("video-config -ldm -lfbc -legend -w=800 -r"),
              Header("Std.VideoRenderer.Test", "VideoRendererTest") +
                  "Application-filtered profile:\nFrameBufferConfigurations:\n" + configs.str() +
                  "\nDisplayModes:\n" + modes.str());

    VideoProfile unfiltered = profile;
    unfiltered.Add(DisplayModeConfig(320, 200, 8, 70));
    std::ostringstream allModes;
    unfiltered.DumpDisplayModeProperties(allModes, 1);
    EXPECT_EQ(Run("video-config -ldm -uprofile"),
              Header("Std.VideoRenderer.Test", "VideoRendererTest") +
                  "Unfiltered profile:\nDisplayModes:\n" + allModes.str());
    // Two of the lines above also carried -w=800 and -r; a listing option keeps them from filing a
    // request.
    EXPECT_EQ(kernel.VideoReconfigRequests(), 0u);
}

} // namespace
} // namespace quillomard::testing_support
