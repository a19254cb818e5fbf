// The kernel's video conveniences, and the road a profile takes from a
// subsystem through the filters to the closest configuration.
#include "framework/kernel.h"

#include "framework/videorenderer.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"
#include "support/testvideosubsystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace quillomard
{
namespace
{

using testing_support::TestKernel;
using testing_support::TestVideoRenderer;
using testing_support::TestVideoRendererDescriptor;
using testing_support::TestVideoSubsystem;

// Each test fills a TestKernel with renderers or an active renderer, calls one of the kernel's
// video functions and checks what comes back. Reconfiguration requests are read from the kernel's
// record of them. The searches for a configuration use renderer entries built from this function's
// plug-in information and a profile, in the order they are added. The last test joins the pieces,
// from a subsystem's modes to an open window.
PluginInfo RendererInfo(const std::string& name)
{
    return PluginInfo(library_info::LibraryVersion(), PluginType_VideoRenderer, name,
                      PluginVersion(), "", "", "");
}

// One mode and one default frame buffer, the least a renderer needs here to serve a request; the
// tests below show that an empty profile or one with modes alone does not.
VideoProfile ProfileWith(unsigned int width, unsigned int height)
{
    VideoProfile profile;
    profile.Add(DisplayModeConfig(width, height, 32, 60));
    profile.Add(FrameBufferConfig());
    return profile;
}

TEST(KernelVideo, ReconfigurationWithoutAnActiveRendererAsksForTheDefaults)
{
    TestKernel kernel;
    kernel.RequestVideoReconfig(0x15u);
    ASSERT_EQ(kernel.VideoReconfigRequests(), 1u);
    EXPECT_EQ(kernel.VideoReconfigRenderer(), "");
    EXPECT_EQ(kernel.VideoReconfigConfig(), VideoConfig());
    EXPECT_EQ(kernel.VideoReconfigFlags(), 0x15u);
}

TEST(KernelVideo, ReconfigurationKeepsTheActiveRendererAndItsConfiguration)
{
    TestKernel kernel;
    TestVideoRendererDescriptor descriptor("Std.VideoRenderer.Active");
    std::unique_ptr<TestVideoRenderer> renderer(descriptor.Create());
    TestVideoSubsystem subsystem;
    VideoConfig config(true);
    // Size, refresh and vertical sync are set on purpose, so that an answer built from defaults
    // would stand out.
    config.DisplayMode = DisplayModeConfig(1024, 768, 32, 75);
    config.Hints.VSync = false;
    // Creating the window is what stores the configuration in the subsystem, so it has to come
    // before the kernel is asked.
    subsystem.CreateVideoWindow(config, false);
    TestKernel::VideoRenderer_ConnectVideoSubsystem(*renderer, subsystem);
    kernel.SetActiveVideoRenderer(renderer.get());

    kernel.RequestVideoReconfig(2u);
    EXPECT_EQ(kernel.VideoReconfigRenderer(), "Std.VideoRenderer.Active");
    EXPECT_EQ(kernel.VideoReconfigConfig(), config);
    EXPECT_EQ(kernel.VideoReconfigFlags(), 2u);
    // The subsystem is declared after the renderer and so is destroyed first; the link is cut
    // while both still exist.
    TestKernel::VideoRenderer_DisconnectVideoSubsystem(*renderer);
}

TEST(KernelVideo, ClosestSafeConfigurationFromTheFirstRendererThatServes)
{
    TestKernel kernel;
    // The order of these calls matters, since the first entry that serves wins even if a later one
    // fits better. The first case asks for 1024 x 768 and gets 800 x 600 from Std.B1, although
    // Std.C has the exact size.
    kernel.AddVideoRenderer(
        VideoRendererInfo(RendererInfo("Std.Empty"), "VideoRendererA", VideoProfile()));
    kernel.AddVideoRenderer(
        VideoRendererInfo(RendererInfo("Std.B1"), "VideoRendererB", ProfileWith(800, 600)));
    kernel.AddVideoRenderer(
        VideoRendererInfo(RendererInfo("Std.B2"), "VideoRendererB", ProfileWith(640, 480)));
    kernel.AddVideoRenderer(
        VideoRendererInfo(RendererInfo("Std.C"), "VideoRendererC", ProfileWith(1024, 768)));

    VideoConfig request(true);
    // A refresh of 0 names no frequency, and the 60 of the offered mode is taken.
    request.DisplayMode = DisplayModeConfig(1024, 768, 32, 0);
    struct Case
    {
        const char* interfaceName;
        const char* plugin;
        unsigned int width;
    };
    const Case cases[] = {
        {"", "Std.B1", 800},               // the empty profile cannot serve
        {"VideoRendererB", "Std.B1", 800}, // the first of that name
        {"VideoRendererC", "Std.C", 1024},
    };
    for (const Case& c : cases)
    {
        // Starts with text that has to be replaced, so a name left unwritten shows up.
        std::string name = "stale";
        VideoConfig result;
        EXPECT_TRUE(kernel.ConstructClosestSafeVideoConfig(c.interfaceName, request, name, result))
            << c.interfaceName;
        EXPECT_EQ(name, c.plugin);
        // The offered sizes here are all 4 to 3, so the height follows from the width: 800 gives
        // 600 and 1024 gives 768.
        EXPECT_EQ(result.DisplayMode, DisplayModeConfig(c.width, c.width * 3 / 4, 32, 60));
        EXPECT_TRUE(result.Resizable);
    }

    // No renderer of that name, or none that serves: false, no name, the request.
    for (const char* interfaceName : {"VideoRendererNone", "VideoRendererA"})
    {
        std::string name = "stale";
        VideoConfig result;
        // Changes the result beforehand, so that the comparison below shows the request was copied
        // over it.
        result.FrameBuffer.DepthBits = 0;
        EXPECT_FALSE(kernel.ConstructClosestSafeVideoConfig(interfaceName, request, name, result));
        EXPECT_EQ(name, "");
        EXPECT_EQ(result, request);
    }

    // The result may be the request itself.
    std::string name;
    // Request and result are one object here, so the kernel must not lose the request while it
    // writes the answer.
    VideoConfig inPlace = request;
    EXPECT_TRUE(kernel.ConstructClosestSafeVideoConfig("", inPlace, name, inPlace));
    EXPECT_EQ(inPlace.DisplayMode, DisplayModeConfig(800, 600, 32, 60));
}

// A renderer whose profile fails partway (a mode, no frame buffer) must not
// hand its half-made result to the next one.
TEST(KernelVideo, AFailedRendererLeavesTheRequestIntactForTheNext)
{
    TestKernel kernel;
    VideoProfile modesOnly;
    modesOnly.Add(DisplayModeConfig(640, 480, 16, 60));
    kernel.AddVideoRenderer(
        VideoRendererInfo(RendererInfo("Std.Half"), "VideoRendererA", modesOnly));
    kernel.AddVideoRenderer(
        VideoRendererInfo(RendererInfo("Std.Full"), "VideoRendererA", ProfileWith(1024, 768)));
    VideoConfig request;
    request.DisplayMode = DisplayModeConfig(1024, 768, 32, 0);
    std::string name;
    // Passing one object as request and result means that whatever the first renderer writes
    // before failing could change what the second is asked for.
    VideoConfig result = request;
    EXPECT_TRUE(kernel.ConstructClosestSafeVideoConfig("", result, name, result));
    EXPECT_EQ(name, "Std.Full");
    EXPECT_EQ(result.DisplayMode, DisplayModeConfig(1024, 768, 32, 60));
}

// What a subsystem offers, narrowed by the kernel's default filters on a
// 1024 x 768 desktop, serves a request through the kernel; the window the
// subsystem then creates realises the configuration.
TEST(KernelVideo, FromCollectedProfileToRealisedConfiguration)
{
    // Set before the filters are made, as their defaults follow the desktop size; the final 1
    // replaces a value already in the environment.
    setenv("QM_HEADLESS_DESKTOP", "1024x768", 1);
    TestVideoSubsystem subsystem;
    // Six pairs of size and depth, each at three refreshes, make 18 modes. The two sizes larger
    // than the desktop are filtered out, and the count of 4 below is that of the remaining pairs,
    // not of single refreshes.
    for (unsigned int f : {60u, 75u, 85u})
    {
        subsystem.modes.push_back({640, 480, 32, f});
        subsystem.modes.push_back({800, 600, 32, f});
        subsystem.modes.push_back({1152, 864, 32, f});
        subsystem.modes.push_back({1024, 768, 32, f});
        subsystem.modes.push_back({1280, 1024, 32, f});
        subsystem.modes.push_back({1024, 768, 16, f});
    }
    for (bool fullscreen : {false, true})
    {
        subsystem.frameBufferConfigs.push_back(FrameBufferConfig(fullscreen, true, 1, 24, 8, 0));
        subsystem.frameBufferConfigs.push_back(FrameBufferConfig(fullscreen, true, 2, 16, 0, 0));
    }
    // Differs from the 85 the search will choose, so the check at the end can tell the device's
    // refresh from the configured one.
    subsystem.realisedFullscreenRefresh = 75;
    VideoProfile collected;
    ASSERT_TRUE(subsystem.BuildVideoProfile("Test profile", "", collected));
    VideoProfile offered;
    DisplayModeConfigFilter modeFilter;
    FrameBufferConfigFilter frameBufferFilter;
    collected.Filter(offered, modeFilter, frameBufferFilter);
    EXPECT_EQ(offered.GetNumDisplayModeProperties(), 4u);
    EXPECT_EQ(offered.GetNumFrameBufferConfigs(), 4u);

    TestKernel kernel;
    kernel.AddVideoRenderer(
        VideoRendererInfo(RendererInfo("Std.VideoRenderer.Test"), "VideoRendererTest", offered));
    VideoConfig request;
    request.FrameBuffer = FrameBufferConfig(true, true, 2, 24, 0, 0);
    // Neither this size nor this refresh is on offer. The largest size left is 1024 x 768, and 80
    // lies midway between 75 and 85, where the higher one is expected.
    request.DisplayMode = DisplayModeConfig(1280, 1024, 32, 80);
    std::string name;
    VideoConfig config;
    ASSERT_TRUE(kernel.ConstructClosestSafeVideoConfig("VideoRendererTest", request, name, config));
    EXPECT_EQ(config.DisplayMode, DisplayModeConfig(1024, 768, 32, 85));
    // Eight bits of stencil weigh more than eight bits of depth.
    EXPECT_EQ(config.FrameBuffer, FrameBufferConfig(true, true, 2, 16, 0, 0));
    EXPECT_TRUE(offered.IsValid(config));

    VideoSubsystemWindow* window = subsystem.CreateVideoWindow(config, true);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsFullscreen());
    EXPECT_EQ(subsystem.GetOperationalState(), VideoSubsystem::OperationalState_Operational);
    // The device chose its own refresh, which counts in fullscreen.
    EXPECT_EQ(subsystem.GetVideoConfig().DisplayMode.RefreshFrequency, 75u);
    EXPECT_FALSE(subsystem.GetVideoConfig().IsEqualIgnoreVSync(config));
    // Drops the window and takes the subsystem out of operation in one call, which the two checks
    // after it confirm.
    subsystem.DestroyVideoWindow();
    EXPECT_EQ(subsystem.GetVideoWindow(), nullptr);
    EXPECT_EQ(subsystem.GetOperationalState(), VideoSubsystem::OperationalState_NotOperational);
}

} // namespace
} // namespace quillomard
