// The example OpenGL video pair loaded as the kernel loads plug-ins: a GUI
// frame drawn through the pair reaches the window's pixel buffer and the
// frame-buffer capture.
#include "basetools/dynamiclinklibrary.h"
#include "dataobjects/imagebase.h"
#include "framework/plugin.h"
#include "framework/videorenderer.h"
#include "framework/videosubsystem.h"
#include "gui/renderer.h"
#include "platform/window/window.h"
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
        : m_library(std::string(quillomard::testing_support::kTestBinaryDir) + "/bin/" + name +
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

} // namespace
} // namespace quillomard::testing_support
