#include "framework/videorenderer.h"

#include "support/testkernel.h"
#include "support/testvideorenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillomard
{
namespace
{

using testing_support::RecordingGUIRenderer;
using testing_support::TestKernel;
using testing_support::TestVideoRenderer;

// Logs what the video renderer passes on, arguments included.
class ArgumentRecorder : public RecordingGUIRenderer
{
public:
    using RecordingGUIRenderer::RecordingGUIRenderer;

    std::vector<std::string> log;
    bool* destroyed = nullptr;

    ~ArgumentRecorder() override
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }

protected:
    void ConnectVideoSubsystem(VideoSubsystem& s) override
    {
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
        RecordingGUIRenderer::OnWindowResize(width, height);
        log.push_back("Resize " + std::to_string(width) + " " + std::to_string(height));
    }
};

TEST(VideoRenderer, KernelBridgesReachTheGUIRendererInOrder)
{
    TestVideoRenderer renderer(false);
    auto* gui = new ArgumentRecorder(renderer);
    renderer.AttachGUIRenderer(*gui);
    EXPECT_EQ(&renderer.GetGUIRenderer(), gui);
    EXPECT_EQ(renderer.GetWindowWidth(), 1u);
    EXPECT_EQ(renderer.GetWindowHeight(), 1u);

    alignas(16) char subsystemStorage[16];
    auto& subsystem = reinterpret_cast<VideoSubsystem&>(subsystemStorage);
    TestKernel::VideoRenderer_ConnectVideoSubsystem(renderer, subsystem);
    EXPECT_EQ(renderer.GetVideoSubsystem(), &subsystem);
    TestKernel::VideoRenderer_CreateVideoResources(renderer, true);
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
        renderer.AttachGUIRenderer(*gui);
    }
    EXPECT_TRUE(destroyed);

    destroyed = false;
    std::unique_ptr<ArgumentRecorder> kept;
    {
        TestVideoRenderer renderer(false);
        kept = std::make_unique<ArgumentRecorder>(renderer);
        kept->destroyed = &destroyed;
        renderer.AttachGUIRenderer(*kept);
        renderer.DetachGUIRenderer();
    }
    EXPECT_FALSE(destroyed);
}

TEST(VideoRenderer, MissingGUIRendererFailsClearly)
{
    TestVideoRenderer renderer(false);
    alignas(16) char subsystemStorage[16];
    auto& subsystem = reinterpret_cast<VideoSubsystem&>(subsystemStorage);
    testing::internal::CaptureStderr();
    EXPECT_THROW(renderer.GetGUIRenderer(), InvalidUsageException);
    EXPECT_THROW(TestKernel::VideoRenderer_ConnectVideoSubsystem(renderer, subsystem),
                 InvalidUsageException);
    EXPECT_THROW(TestKernel::VideoRenderer_OnWindowResize(renderer, 2, 2), InvalidUsageException);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(renderer.GetVideoSubsystem(), nullptr);
    EXPECT_EQ(renderer.GetWindowWidth(), 1u);
#if defined(QM_DEBUG)
    EXPECT_NE(shown.find("GUIRenderer not attached."), std::string::npos) << shown;
#endif
}

#if defined(QM_DEBUG)
TEST(VideoRenderer, AttachingOrDetachingWhileConnectedIsReported)
{
    TestVideoRenderer renderer;
    alignas(16) char subsystemStorage[16];
    TestKernel::VideoRenderer_ConnectVideoSubsystem(
        renderer, reinterpret_cast<VideoSubsystem&>(subsystemStorage));
    testing::internal::CaptureStderr();
    RecordingGUIRenderer& attached = renderer.Recorder();
    renderer.DetachGUIRenderer();
    renderer.AttachGUIRenderer(attached);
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
    VideoRenderer::EnableDynamicVSyncUpdate(true);
    EXPECT_EQ(kernel.VSyncUpdates(), 1u);
    VideoRenderer::EnableDynamicVSyncUpdate(false);
    EXPECT_FALSE(VideoRenderer::IsEnabledDynamicVSyncUpdate());
    EXPECT_EQ(kernel.VSyncUpdates(), 2u);
}

// Makes a renderer; its information names type 3 on purpose.
class TestRendererDescriptor : public VideoRendererPluginDescriptor
{
public:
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
    std::unique_ptr<Plugin> plugin(descriptor.CreateAndSetupPlugin());
    auto* renderer = dynamic_cast<VideoRenderer*>(plugin.get());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetPluginInfo().GetPluginName(), "Std.VideoRenderer.Test");
}

} // namespace
} // namespace quillomard
