/*
 * Checks how a video renderer mediates between the kernel, its GUI renderer and the video
 * subsystem. Kernel calls enter through the VideoRenderer_ functions of TestKernel and go on to
 * the attached GUI renderer, while presenting, capturing and vsync changes go to the connected
 * subsystem. A GUI renderer has to be attached before a subsystem is connected, and debug builds
 * report an attach or detach made while one is connected. The dynamic vsync switch outlives a
 * single test, so tests that change it turn it on again at the end.
 */
#include "framework/videorenderer.h"

#include "dataobjects/imagebase.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"
#include "support/testvideosubsystem.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillomard
{
namespace
{

using testing_support::RecordingGUIRenderer;
using testing_support::TestKernel;
using testing_support::TestVideoRenderer;
using testing_support::TestVideoRendererDescriptor;
using testing_support::TestVideoSubsystem;

// Logs what the video renderer passes on, arguments included.
class ArgumentRecorder : public RecordingGUIRenderer
{
public:
    using RecordingGUIRenderer::RecordingGUIRenderer;

    // One entry per call, in order of arrival. The whole vector is compared, so an extra, absent
    // or swapped call fails the test.
    std::vector<std::string> log;
    // Optional flag owned by the test and set by the destructor. It must outlive the recorder;
    // null means that nobody is watching.
    bool* destroyed = nullptr;

    ~ArgumentRecorder() override
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }

protected:
    void ConnectVideoSubsystem(VideoSubsystem& s) override
    {
        // The address is logged as a number so that the test can tell that its own subsystem was
        // passed on.
        log.push_back("Connect " + std::to_string(reinterpret_cast<std::uintptr_t>(&s)));
    }
    void DisconnectVideoSubsystem() override { log.push_back("Disconnect"); }
    void CreateVideoResources(bool afterReset) override
    {
        log.push_back(std::string("Create ") + (afterReset ? "true" : "false"));
    }
    void ReleaseVideoResources(bool beforeReset) override
    {
        log.push_back(std::string("Release ") + (beforeReset ? "true" : "false"));
    }
    void OnWindowResize(unsigned int width, unsigned int height) override
    {
        // This override replaces the base class's handling of a resize, so that handling is called
        // explicitly before the entry is made.
        RecordingGUIRenderer::OnWindowResize(width, height);
        log.push_back("Resize " + std::to_string(width) + " " + std::to_string(height));
    }
};

TEST(VideoRenderer, KernelBridgesReachTheGUIRendererInOrder)
{
    // With false the renderer starts without a GUI renderer, which leaves room for the recorder
    // attached below.
    TestVideoRenderer renderer(false);
    // No delete follows: from the attach on, the renderer owns the recorder and destroys it.
    auto* gui = new ArgumentRecorder(renderer);
    renderer.AttachGUIRenderer(*gui);
    EXPECT_EQ(&renderer.GetGUIRenderer(), gui);
    EXPECT_EQ(renderer.GetWindowWidth(), 1u);
    EXPECT_EQ(renderer.GetWindowHeight(), 1u);

    TestVideoSubsystem subsystem;
    TestKernel::VideoRenderer_ConnectVideoSubsystem(renderer, subsystem);
    EXPECT_EQ(renderer.GetVideoSubsystem(), &subsystem);
    TestKernel::VideoRenderer_CreateVideoResources(renderer, true);
    // A size of 0 x 0 is raised to 1 x 1. The GUI renderer gets the raised size as well, which is
    // why the log expects "Resize 1 1".
    TestKernel::VideoRenderer_OnWindowResize(renderer, 0, 0);
    EXPECT_EQ(renderer.GetWindowWidth(), 1u);
    EXPECT_EQ(renderer.GetWindowHeight(), 1u);
    TestKernel::VideoRenderer_OnWindowResize(renderer, 800, 600);
    EXPECT_EQ(renderer.GetWindowWidth(), 800u);
    EXPECT_EQ(renderer.GetWindowHeight(), 600u);
    EXPECT_EQ(gui->GetWindowWidth(), 800u);
    TestKernel::VideoRenderer_ReleaseVideoResources(renderer, false);
    TestKernel::VideoRenderer_DisconnectVideoSubsystem(renderer);
    EXPECT_EQ(renderer.GetVideoSubsystem(), nullptr);

    const std::vector<std::string> expected = {
        "Connect " + std::to_string(reinterpret_cast<std::uintptr_t>(&subsystem)),
        "Create true",
        "Resize 1 1",
        "Resize 800 600",
        "Release false",
        "Disconnect",
    };
    EXPECT_EQ(gui->log, expected);
}

TEST(VideoRenderer, OwnsItsGUIRendererUntilDetached)
{
    bool destroyed = false;
    {
        TestVideoRenderer renderer(false);
        auto* gui = new ArgumentRecorder(renderer);
        gui->destroyed = &destroyed;
        // Never detached, so the recorder must go down with the renderer at the end of this block.
        renderer.AttachGUIRenderer(*gui);
    }
    EXPECT_TRUE(destroyed);

    destroyed = false;
    // Declared outside the block so that the recorder can outlive the renderer.
    std::unique_ptr<ArgumentRecorder> kept;
    {
        TestVideoRenderer renderer(false);
        kept = std::make_unique<ArgumentRecorder>(renderer);
        kept->destroyed = &destroyed;
        renderer.AttachGUIRenderer(*kept);
        // Gives ownership back to kept. Without this call both the renderer and the unique_ptr
        // would delete the recorder.
        renderer.DetachGUIRenderer();
    }
    EXPECT_FALSE(destroyed);
}

TEST(VideoRenderer, MissingGUIRendererFailsClearly)
{
    TestVideoRenderer renderer(false);
    TestVideoSubsystem subsystem;
    // In debug builds the failing calls also write a message to stderr. Capturing keeps it out of
    // the test output and lets it be checked below.
    testing::internal::CaptureStderr();
    EXPECT_THROW(renderer.GetGUIRenderer(), InvalidUsageException);
    EXPECT_THROW(TestKernel::VideoRenderer_ConnectVideoSubsystem(renderer, subsystem),
                 InvalidUsageException);
    EXPECT_THROW(TestKernel::VideoRenderer_OnWindowResize(renderer, 2, 2), InvalidUsageException);
    const std::string shown = testing::internal::GetCapturedStderr();
    // The failed calls must leave no trace: no subsystem is stored, and the width is still the
    // initial 1 and not the 2 that was passed.
    EXPECT_EQ(renderer.GetVideoSubsystem(), nullptr);
    EXPECT_EQ(renderer.GetWindowWidth(), 1u);
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("GUIRenderer not attached."), std::string::npos) << shown;
#endif
}

#if defined(QM_DEBUG)
TEST(VideoRenderer, AttachingOrDetachingWhileConnectedIsReported)
{
    // Built without false, the renderer brings its own recorder, so connecting succeeds and there
    // is something to detach.
    TestVideoRenderer renderer;
    TestVideoSubsystem subsystem;
    TestKernel::VideoRenderer_ConnectVideoSubsystem(renderer, subsystem);
    testing::internal::CaptureStderr();
    // Taken before the detach, since the same recorder is handed back in the next step.
    RecordingGUIRenderer& attached = renderer.Recorder();
    renderer.DetachGUIRenderer();
    renderer.AttachGUIRenderer(attached);
    // Both calls return normally, so one captured text holds both messages; unlike the use of an
    // absent GUI renderer, this raises no exception.
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Cannot detach GUIRenderer while VideoSubsystem is connected."),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Cannot attach GUIRenderer while VideoSubsystem is connected."),
              std::string::npos)
        << shown;
}
#endif

TEST(VideoRenderer, DynamicVSyncSwitchTellsTheKernelEveryTime)
{
    TestKernel kernel;
    EXPECT_TRUE(VideoRenderer::IsEnabledDynamicVSyncUpdate());
    // Sets the value already in force and still counts as an update; the real change after it
    // brings the count to 2.
    VideoRenderer::EnableDynamicVSyncUpdate(true);
    EXPECT_EQ(kernel.VSyncUpdates(), 1u);
    VideoRenderer::EnableDynamicVSyncUpdate(false);
    EXPECT_FALSE(VideoRenderer::IsEnabledDynamicVSyncUpdate());
    EXPECT_EQ(kernel.VSyncUpdates(), 2u);
    // The switch belongs to the process: leave it as it started.
    VideoRenderer::EnableDynamicVSyncUpdate(true);
}

TEST(VideoRenderer, ReadsTheConnectedSubsystemsConfiguration)
{
    TestVideoRenderer renderer;
    testing::internal::CaptureStderr();
    // Without a subsystem there is no configuration to refer to, so the call throws instead of
    // returning a default one.
    EXPECT_THROW(renderer.GetVideoConfig(), InvalidUsageException);
    const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("Video-subsystem not connected."), std::string::npos) << shown;
#endif

    TestVideoSubsystem subsystem;
    VideoConfig config(true);
    config.DisplayMode = DisplayModeConfig(800, 600, 32, 0);
    // The window is created before connecting, because it gives the subsystem the configuration
    // that is compared below.
    ASSERT_NE(subsystem.CreateVideoWindow(config, false), nullptr);
    TestKernel::VideoRenderer_ConnectVideoSubsystem(renderer, subsystem);
    // Compares addresses: the renderer hands out the subsystem's own object and not a copy, so
    // later changes there are visible through it.
    EXPECT_EQ(&renderer.GetVideoConfig(), &subsystem.GetVideoConfig());
    EXPECT_EQ(renderer.GetVideoConfig(), config);
    TestKernel::VideoRenderer_DisconnectVideoSubsystem(renderer);
}

TEST(VideoRenderer, PresentAndCaptureGoToTheConnectedSubsystem)
{
    TestVideoRenderer renderer;
    TestVideoSubsystem subsystem;
    VideoConfig config;
    // Width and height differ so that swapped rows and columns would show in the captured image.
    config.DisplayMode = DisplayModeConfig(64, 48, 32, 0);
    subsystem.CreateVideoWindow(config, false);

    // Unconnected: nothing happens and the image is left alone.
    renderer.PresentBackBuffer();
    auto* kept = new Image<Sample8>(e_sf_L8, 1, 1);
    // The true makes the AutoPtr own the image. The raw pointer serves only to see that the failed
    // capture did not replace it.
    AutoPtr<ImageBase> image(kept, true);
    EXPECT_FALSE(renderer.CaptureFrameBuffer(image, 1, true));
    EXPECT_EQ(image.Get(), kept);
    EXPECT_EQ(subsystem.presents, 0u);
    EXPECT_EQ(subsystem.captures, 0u);

    // Connected: selector and flag pass unchanged.
    TestKernel::VideoRenderer_ConnectVideoSubsystem(renderer, subsystem);
    renderer.PresentBackBuffer();
    EXPECT_EQ(subsystem.presents, 1u);
    struct Case
    {
        unsigned int buffer;
        bool flag;
        bool captured;
    };
    const Case cases[] = {
        {VideoSubsystem::CaptureBuffer_Color | VideoSubsystem::CaptureBuffer_Front, true, true},
        {VideoSubsystem::CaptureBuffer_Color, false, true},
        {VideoSubsystem::CaptureBuffer_Depth, true, false},
        {VideoSubsystem::CaptureBuffer_Stencil, true, false},
    };
    // The selector travels as a plain unsigned int, so the numeric value of the combination is
    // pinned down as well.
    EXPECT_EQ(VideoSubsystem::CaptureBuffer_Color | VideoSubsystem::CaptureBuffer_Front, 0x101u);
    for (const Case& c : cases)
    {
        // A fresh pointer for each row, so an image from an earlier capture cannot satisfy the
        // checks.
        AutoPtr<ImageBase> captured;
        // The subsystem refuses the depth and stencil rows, yet selector and flag must reach it
        // there too, and its refusal must come back as false.
        EXPECT_EQ(renderer.CaptureFrameBuffer(captured, c.buffer, c.flag), c.captured) << c.buffer;
        EXPECT_EQ(subsystem.lastCaptureBuffer, c.buffer);
        EXPECT_EQ(subsystem.lastCaptureFlag, c.flag);
        if (c.captured)
        {
            ASSERT_NE(captured.Get(), nullptr);
            EXPECT_TRUE(captured.Owns());
            // Rows follow the window height and columns its width, so 64 x 48 becomes 48 rows of
            // 64.
            EXPECT_EQ(captured->GetNumRows(), 48u);
            EXPECT_EQ(captured->GetNumColumns(), 64u);
        }
    }
    TestKernel::VideoRenderer_DisconnectVideoSubsystem(renderer);
}

TEST(VideoRenderer, VSyncChangesDirectlyOrThroughAReconfiguration)
{
    TestKernel kernel;
    TestVideoRendererDescriptor descriptor("Std.VideoRenderer.Test");
    // Created through a descriptor so that the renderer carries the plug-in name which the
    // reconfiguration request reports further down.
    std::unique_ptr<TestVideoRenderer> renderer(descriptor.Create());
    TestVideoSubsystem subsystem;

    // Unconnected: nothing.
    renderer->UpdateVSync(false);
    EXPECT_EQ(kernel.VSyncUpdates(), 0u);
    EXPECT_EQ(kernel.VideoReconfigRequests(), 0u);

    // A fresh configuration has vsync on, which makes the first connected call, with true, a
    // request for no change.
    VideoConfig config;
    config.DisplayMode = DisplayModeConfig(800, 600, 32, 0);
    subsystem.CreateVideoWindow(config, false);
    TestKernel::VideoRenderer_ConnectVideoSubsystem(*renderer, subsystem);

    // The value in effect: neither the subsystem nor the kernel hears of it.
    renderer->UpdateVSync(true);
    EXPECT_EQ(subsystem.vsyncChanges, 0u);
    EXPECT_EQ(kernel.VSyncUpdates(), 0u);

    // Dynamic: the subsystem switches, the kernel is told.
    renderer->UpdateVSync(false);
    EXPECT_EQ(subsystem.vsyncChanges, 1u);
    EXPECT_FALSE(subsystem.GetVideoConfig().Hints.VSync);
    EXPECT_EQ(kernel.VSyncUpdates(), 1u);
    EXPECT_EQ(kernel.VideoReconfigRequests(), 0u);

    // Otherwise a reconfiguration that differs in the vsync hint only.
    VideoRenderer::EnableDynamicVSyncUpdate(false);
    // Read after the switch call, since switching itself tells the kernel and has already raised
    // the count.
    const unsigned int updates = kernel.VSyncUpdates();
    renderer->UpdateVSync(true);
    EXPECT_EQ(subsystem.vsyncChanges, 1u);
    EXPECT_EQ(kernel.VSyncUpdates(), updates);
    ASSERT_EQ(kernel.VideoReconfigRequests(), 1u);
    EXPECT_EQ(kernel.VideoReconfigRenderer(), "Std.VideoRenderer.Test");
    EXPECT_EQ(kernel.VideoReconfigFlags(), 0u);
    const VideoConfig& requested = kernel.VideoReconfigConfig();
    EXPECT_TRUE(requested.Hints.VSync);
    // The subsystem still has vsync off from the dynamic change, while the request carries it on:
    // asking for a reconfiguration changes nothing by itself.
    EXPECT_NE(requested, subsystem.GetVideoConfig());
    EXPECT_TRUE(requested.IsEqualIgnoreVSync(subsystem.GetVideoConfig()));
    // The same check from the other side: the subsystem's configuration with only the hint turned
    // on must equal the request.
    VideoConfig withVSync = subsystem.GetVideoConfig();
    withVSync.Hints.VSync = true;
    EXPECT_EQ(requested, withVSync);
    VideoRenderer::EnableDynamicVSyncUpdate(true);
    TestKernel::VideoRenderer_DisconnectVideoSubsystem(*renderer);
}

// Makes a renderer; its information names type 3 on purpose.
class TestRendererDescriptor : public VideoRendererPluginDescriptor
{
public:
    // Passes a driver type so that the test can see the base class replace it with the video
    // renderer type.
    TestRendererDescriptor()
        : VideoRendererPluginDescriptor(PluginInfo(library_info::LibraryVersion(),
                                                   PluginType_HIDDriver, "Std.VideoRenderer.Test",
                                                   PluginVersion(), "", "", ""))
    {
    }

protected:
    VideoRenderer* CreateVideoRenderer() override { return new TestVideoRenderer; }
};

TEST(VideoRendererPluginDescriptor, ForcesTypeFiveAndCreatesTheRenderer)
{
    TestRendererDescriptor descriptor;
    EXPECT_EQ(descriptor.GetPluginInfo().GetPluginType(), PluginType_VideoRenderer);
    // The result is typed as a plain Plugin and owned by the test. The cast below shows that it is
    // the renderer that CreateVideoRenderer made.
    std::unique_ptr<Plugin> plugin(descriptor.CreateAndSetupPlugin());
    auto* renderer = dynamic_cast<VideoRenderer*>(plugin.get());
    ASSERT_NE(renderer, nullptr);
    // CreateVideoRenderer passes no plug-in information to the new renderer, so this checks that
    // the descriptor's own is handed on.
    EXPECT_EQ(renderer->GetPluginInfo().GetPluginName(), "Std.VideoRenderer.Test");
}

} // namespace
} // namespace quillomard
