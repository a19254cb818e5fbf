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
#include "support/scopedenv.h"
#include "support/scopedoutputstreams.h"
#include "support/testkernel.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <initializer_list>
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

// The pair loaded from its files, with a window of width x height, its
// renderer connected and told of the size, as the kernel does.
class ExamplePair
{
public:
    ExamplePair(unsigned int width, unsigned int height)
        : subsystemFile("example_vs_opengl"), rendererFile("example_vr_opengl")
    {
        subsystem = dynamic_cast<VideoSubsystem*>(subsystemFile.plugin.get());
        renderer = dynamic_cast<VideoRenderer*>(rendererFile.plugin.get());
        if (subsystem == nullptr || renderer == nullptr)
            return;
        VideoProfile profile;
        profileBuilt = subsystem->BuildVideoProfile("", "", profile);
        VideoConfig config;
        config.DisplayMode = DisplayModeConfig(width, height, 32, 0);
        window = subsystem->CreateVideoWindow(config, false);
        if (window == nullptr)
            return;
        TestKernel::VideoRenderer_ConnectVideoSubsystem(*renderer, *subsystem);
        TestKernel::VideoRenderer_OnWindowResize(*renderer, width, height);
    }
    ~ExamplePair() { Close(); }
    ExamplePair(const ExamplePair&) = delete;
    ExamplePair& operator=(const ExamplePair&) = delete;

    void Close()
    {
        if (window == nullptr)
            return;
        TestKernel::VideoRenderer_DisconnectVideoSubsystem(*renderer);
        subsystem->DestroyVideoWindow();
        window = nullptr;
    }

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
    std::ostringstream log;
    // The kernel's streams write to the log from before the plug-ins load.
    testing_support::ScopedOutputStreams streams{log, log};
    LoadedPlugin subsystemFile;
    LoadedPlugin rendererFile;
    VideoSubsystem* subsystem = nullptr;
    VideoRenderer* renderer = nullptr;
    bool profileBuilt = false;
    VideoSubsystemWindow* window = nullptr;
};

struct Point
{
    unsigned int x, y;
};

// The frame PresentFrame presented, as the window shows it and as the
// capture gives it: width x height, red at the point in the square, the
// clear colour at the others.
void ExpectFrame(ExamplePair& pair, unsigned int width, unsigned int height, Point red,
                 std::initializer_list<Point> cleared)
{
    platform::WindowPixels pixels;
    ASSERT_TRUE(platform::GetWindowPixels(pair.window->GetHWND(), pixels));
    ASSERT_EQ(pixels.width, width);
    ASSERT_EQ(pixels.height, height);
    AutoPtr<ImageBase> capture;
    ASSERT_TRUE(
        pair.renderer->CaptureFrameBuffer(capture, VideoSubsystem::CaptureBuffer_Color, false));
    ASSERT_EQ(capture->GetNumColumns(), width);
    ASSERT_EQ(capture->GetNumRows(), height);
    const auto expect = [&](Point point, std::uint32_t colour)
    {
        EXPECT_EQ(pixels.pixels[point.y * pixels.stride / 4 + point.x] & 0xFFFFFFu, colour)
            << point.x << ", " << point.y;
        EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(capture->SampleB(point.y, point.x)),
                  0xFF000000u | colour)
            << point.x << ", " << point.y;
    };
    expect(red, 0xFF0000u);
    for (const Point point : cleared)
        expect(point, 0x000080u);
}

TEST(ExampleOpenGLPlugins, DrawAGUIFrameIntoTheWindow)
{
    ExamplePair pair(64, 48);
    ASSERT_NE(pair.subsystem, nullptr);
    ASSERT_NE(pair.renderer, nullptr);
    EXPECT_EQ(pair.subsystemFile.descriptor->GetPluginInfo().GetPluginName(),
              "Example.VideoSubsystem.OpenGL");
    EXPECT_EQ(pair.rendererFile.descriptor->GetPluginInfo().GetPluginName(),
              "Example.VideoRenderer.OpenGL");
    EXPECT_EQ(pair.renderer->GetMatchingVideoSubsystemInterfaceName(),
              pair.subsystem->GetVideoSubsystemInterfaceName());
    EXPECT_TRUE(pair.profileBuilt);
    ASSERT_NE(pair.window, nullptr);
    EXPECT_NE(pair.log.str().find("OpenGL driver info:"), std::string::npos);

    pair.PresentFrame(8, 4);
    ExpectFrame(pair, 64, 48, {10, 6}, {{30, 6}, {10, 14}, {10, 40}});

    pair.Close();
    EXPECT_EQ(pair.subsystem->GetOperationalState(),
              VideoSubsystem::OperationalState_NotOperational);
}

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
    ExpectFrame(pair, 100, 60, {92, 54}, {{80, 10}, {10, 55}, {2, 2}});
}

TEST(ExampleOpenGLPlugins, VerticalSyncPacesThePresentsAtTheRefreshRate)
{
    ExamplePair pair(32, 24);
    ASSERT_NE(pair.window, nullptr);
    const ScopedEnv vsync("QM_HEADLESS_VSYNC", "1");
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
