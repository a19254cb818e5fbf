// The example OpenGL video pair loaded as the kernel loads plug-ins: a GUI
// frame drawn through the pair reaches the window's pixel buffer and the
// frame-buffer capture, the off-screen buffer follows the window's size, and
// with vertical sync on the presents keep to the display's refresh.
#include "basetools/dynamiclinklibrary.h"
#include "dataobjects/imagebase.h"
#include "framework/plugin.h"
#include "framework/videorenderer.h"
#include "framework/videosubsystem.h"
#include "gui/renderer.h"
#include "platform/verticalblank.h"
#include "platform/window/window.h"
#include "support/presentpacing.h"
#include "support/testkernel.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace quillomard::testing_support
{
namespace
{

// The plug-in object its file's descriptor makes; the file stays loaded.
class LoadedPlugin
{
public:
    explicit LoadedPlugin(const std::string& name)
        : m_library(std::string(quillomard::testing_support::kTestExampleDir) + "/" + name +
                    QM_TEST_VARIANT_SUFFIX ".so")
    {
        if (!m_library.Load())
            return;
        const auto entry = reinterpret_cast<GetPluginDescriptorFunction>(
            m_library.GetSymbolAddress(kGetPluginDescriptorExport));
        if (entry != nullptr)
        {
            descriptor = entry();
            plugin.reset(descriptor->CreateAndSetupPlugin());
        }
    }
    ~LoadedPlugin() { plugin.reset(); }

    PluginDescriptor* descriptor = nullptr;
    std::unique_ptr<Plugin> plugin;

private:
    DynamicLinkLibrary m_library;
};

TEST(ExampleOpenGLPlugins, DrawAGUIFrameIntoTheWindow)
{
    TestKernel kernel;
    std::ostringstream log;
    TestKernel::SetOutputStreams(log, log);
    LoadedPlugin subsystemFile("example_vs_opengl");
    LoadedPlugin rendererFile("example_vr_opengl");
    auto* subsystem = dynamic_cast<VideoSubsystem*>(subsystemFile.plugin.get());
    auto* renderer = dynamic_cast<VideoRenderer*>(rendererFile.plugin.get());
    ASSERT_NE(subsystem, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(subsystemFile.descriptor->GetPluginInfo().GetPluginName(),
              "Example.VideoSubsystem.OpenGL");
    EXPECT_EQ(rendererFile.descriptor->GetPluginInfo().GetPluginName(),
              "Example.VideoRenderer.OpenGL");
    EXPECT_EQ(renderer->GetMatchingVideoSubsystemInterfaceName(),
              subsystem->GetVideoSubsystemInterfaceName());

    VideoProfile profile;
    EXPECT_TRUE(subsystem->BuildVideoProfile("", "", profile));
    VideoConfig config;
    config.DisplayMode = DisplayModeConfig(64, 48, 32, 0);
    VideoSubsystemWindow* window = subsystem->CreateVideoWindow(config, false);
    ASSERT_NE(window, nullptr);
    TestKernel::VideoRenderer_ConnectVideoSubsystem(*renderer, *subsystem);
    TestKernel::VideoRenderer_OnWindowResize(*renderer, 64, 48);
    EXPECT_NE(log.str().find("OpenGL driver info:"), std::string::npos);

    gui::Renderer& gui = renderer->GetGUIRenderer();
    gui.ClearBuffers(gui::Renderer::ClearParams(true, color4b(0, 0, 128, 255)));
    gui.Begin();
    gui::RectangleC rectangle(8, 4, 16, 8);
    rectangle.SetColor(color4b(255, 0, 0, 255));
    gui.DrawRectangle(rectangle);
    gui.End();
    renderer->PresentBackBuffer();

    platform::WindowPixels pixels;
    ASSERT_TRUE(platform::GetWindowPixels(window->GetHWND(), pixels));
    ASSERT_GE(pixels.width, 32u);
    ASSERT_GE(pixels.height, 16u);
    const auto pixel = [&](unsigned int x, unsigned int y)
    {
        return pixels.pixels[y * pixels.stride / 4 + x] & 0xFFFFFFu;
    };
    EXPECT_EQ(pixel(10, 6), 0xFF0000u);
    EXPECT_EQ(pixel(30, 6), 0x000080u);
    EXPECT_EQ(pixel(10, 14), 0x000080u);

    AutoPtr<ImageBase> capture;
    ASSERT_TRUE(renderer->CaptureFrameBuffer(capture, VideoSubsystem::CaptureBuffer_Color, false));
    ASSERT_EQ(capture->GetNumRows(), 48u);
    EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(capture->SampleB(6, 10)), 0xFFFF0000u);
    EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(capture->SampleB(40, 10)), 0xFF000080u);

    TestKernel::VideoRenderer_DisconnectVideoSubsystem(*renderer);
    subsystem->DestroyVideoWindow();
    EXPECT_EQ(subsystem->GetOperationalState(), VideoSubsystem::OperationalState_NotOperational);
}

// The pair with a window of width x height, its renderer connected and told
// of the size, as the kernel does.
class ExamplePair
{
public:
    ExamplePair(unsigned int width, unsigned int height)
        : m_subsystemFile("example_vs_opengl"), m_rendererFile("example_vr_opengl")
    {
        TestKernel::SetOutputStreams(m_log, m_log);
        subsystem = dynamic_cast<VideoSubsystem*>(m_subsystemFile.plugin.get());
        renderer = dynamic_cast<VideoRenderer*>(m_rendererFile.plugin.get());
        if (subsystem == nullptr || renderer == nullptr)
            return;
        VideoProfile profile;
        subsystem->BuildVideoProfile("", "", profile);
        VideoConfig config;
        config.DisplayMode = DisplayModeConfig(width, height, 32, 0);
        window = subsystem->CreateVideoWindow(config, false);
        if (window == nullptr)
            return;
        TestKernel::VideoRenderer_ConnectVideoSubsystem(*renderer, *subsystem);
        TestKernel::VideoRenderer_OnWindowResize(*renderer, width, height);
    }
    ~ExamplePair()
    {
        if (window != nullptr)
        {
            TestKernel::VideoRenderer_DisconnectVideoSubsystem(*renderer);
            subsystem->DestroyVideoWindow();
        }
    }
    ExamplePair(const ExamplePair&) = delete;
    ExamplePair& operator=(const ExamplePair&) = delete;

    // A blue frame with a red square of 8 at (x, y), presented.
    void PresentFrame(int x, int y)
    {
        gui::Renderer& gui = renderer->GetGUIRenderer();
        gui.ClearBuffers(gui::Renderer::ClearParams(true, color4b(0, 0, 128, 255)));
        gui.Begin();
        gui::RectangleC square(x, y, 8, 8);
        square.SetColor(color4b(255, 0, 0, 255));
        gui.DrawRectangle(square);
        gui.End();
        renderer->PresentBackBuffer();
    }

    TestKernel kernel;
    VideoSubsystem* subsystem = nullptr;
    VideoRenderer* renderer = nullptr;
    VideoSubsystemWindow* window = nullptr;

private:
    std::ostringstream m_log;
    LoadedPlugin m_subsystemFile;
    LoadedPlugin m_rendererFile;
};

TEST(ExampleOpenGLPlugins, TheOffScreenBufferFollowsTheWindowSize)
{
    ExamplePair pair(64, 48);
    ASSERT_NE(pair.window, nullptr);
    // A larger window: the picture fills it, not the corner of the old size.
    pair.window->SetSize(100, 60);
    TestKernel::VideoRenderer_OnWindowResize(*pair.renderer, 100, 60);
    pair.PresentFrame(88, 50);
    EXPECT_EQ(pair.subsystem->GetVideoConfig().DisplayMode.Width, 100u);
    EXPECT_EQ(pair.subsystem->GetVideoConfig().DisplayMode.Height, 60u);

    platform::WindowPixels pixels;
    ASSERT_TRUE(platform::GetWindowPixels(pair.window->GetHWND(), pixels));
    ASSERT_EQ(pixels.width, 100u);
    ASSERT_EQ(pixels.height, 60u);
    const auto pixel = [&](unsigned int x, unsigned int y)
    {
        return pixels.pixels[y * pixels.stride / 4 + x] & 0xFFFFFFu;
    };
    EXPECT_EQ(pixel(92, 54), 0xFF0000u);
    EXPECT_EQ(pixel(80, 10), 0x000080u);
    EXPECT_EQ(pixel(10, 55), 0x000080u);

    AutoPtr<ImageBase> capture;
    ASSERT_TRUE(
        pair.renderer->CaptureFrameBuffer(capture, VideoSubsystem::CaptureBuffer_Color, false));
    EXPECT_EQ(capture->GetNumColumns(), 100u);
    ASSERT_EQ(capture->GetNumRows(), 60u);
    EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(capture->SampleB(54, 92)), 0xFFFF0000u);
}

TEST(ExampleOpenGLPlugins, VerticalSyncPacesThePresentsAtTheRefreshRate)
{
    ExamplePair pair(32, 24);
    ASSERT_NE(pair.window, nullptr);
    const HeadlessVSyncSentry vsync;
    ASSERT_GT(platform::GetVerticalBlankPeriod(), 0.0);
    const double refresh = platform::GetVerticalBlankPeriod();
    const auto present = [&]
    {
        pair.PresentFrame(4, 4);
    };

    ASSERT_TRUE(pair.subsystem->GetVideoConfig().Hints.VSync);
    EXPECT_NEAR(MedianPresentInterval(present, 20), refresh, refresh * 0.1);
    pair.subsystem->SetVSync(false);
    EXPECT_LT(MedianPresentInterval(present, 20), refresh / 2);
}

} // namespace
} // namespace quillomard::testing_support
