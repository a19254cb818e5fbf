// An example OpenGL video subsystem: Mesa renders off screen into a buffer of
// the window's client size, which follows the window when it is resized, and
// presenting copies that buffer into the window's pixel buffer, which the
// window layer shows (X11) or keeps (headless); with vertical sync on, present
// waits for the display's next refresh. The context is current on the thread
// that created the window.
#include "dataobjects/imagebase.h"
#include "framework/videosubsystemopengl.h"
#include "platform/verticalblank.h"
#include "platform/window/window.h"

#include <GL/osmesa.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace
{

using namespace quillomard;

class ExampleVideoSubsystemOpenGL;

// Tells its subsystem of a new client size before the kernel, its observer,
// hears of it, so the renderer is resized onto a buffer of the new size.
class ExampleWindow : public VideoSubsystemWindow
{
public:
    ExampleWindow(ExampleVideoSubsystemOpenGL& owner, const VideoConfig& config, bool show)
        : VideoSubsystemWindow(config.FrameBuffer.Fullscreen), m_owner(owner)
    {
        CreateSystemWindow(
            0, config.FrameBuffer.Fullscreen ? platform::WS_POPUP : platform::WS_OVERLAPPEDWINDOW,
            0);
        SetSize(config.DisplayMode.Width, config.DisplayMode.Height);
        m_created = true;
        if (show)
            Show();
    }

protected:
    void OnResized(eResizeAction action) override;

private:
    ExampleVideoSubsystemOpenGL& m_owner;
    bool m_created = false; // the subsystem sizes its buffer itself before
};

class ExampleVideoSubsystemOpenGL : public VideoSubsystemOpenGL
{
public:
    ~ExampleVideoSubsystemOpenGL() override { DestroyVideoWindow(); }

    std::string GetVideoSubsystemInterfaceName() override { return kInterfaceName; }

    // Mesa renders any size: the usual windowed modes and one frame buffer.
    bool CollectProfileData(std::ostream& log, VideoProfile& profile) override
    {
        log << "Mesa off-screen rendering into the window's pixel buffer.\n";
        profile.SetDriverInfo("Mesa off-screen", "1.0", win_utils::Guid());
        for (const DisplayModeConfig& mode :
             {DisplayModeConfig(640, 480, 32, 0), DisplayModeConfig(800, 600, 32, 0),
              DisplayModeConfig(1024, 768, 32, 0)})
            profile.Add(mode);
        profile.Add(FrameBufferConfig(false, false, 1, 24, 8, 0));
        return true;
    }

    VideoSubsystemWindow* CreateVideoWindow(const VideoConfig& config, bool show) override
    {
        if (m_window)
            QM_THROW(VideoSubsystemException, "Window already initialized.");
        VideoConfig realised(config);
        realised.FrameBuffer.Fullscreen = false;
        realised.FrameBuffer.HardwareRasterizer = false;
        m_context =
            OSMesaCreateContextExt(OSMESA_RGBA, static_cast<GLint>(config.FrameBuffer.DepthBits),
                                   static_cast<GLint>(config.FrameBuffer.StencilBits), 0, nullptr);
        if (m_context == nullptr ||
            !ResizeBuffer(config.DisplayMode.Width, config.DisplayMode.Height))
        {
            DestroyVideoWindow();
            return nullptr;
        }
        SetVideoConfig(realised);
        m_window = std::make_unique<ExampleWindow>(*this, realised, show);
        SetOperationalState(OperationalState_Operational);
        return m_window.get();
    }

    VideoSubsystemWindow* GetVideoWindow() override { return m_window.get(); }

    void DestroyVideoWindow() override
    {
        m_window.reset();
        if (m_context != nullptr)
        {
            OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
            OSMesaDestroyContext(m_context);
            m_context = nullptr;
        }
        SetOperationalState(OperationalState_NotOperational);
    }

    // Mesa's rows run bottom first in red, green, blue, alpha bytes; the
    // window's run top first in 0xAARRGGBB words.
    void PresentBackBuffer() override
    {
        if (!m_window)
            return;
        glFinish();
        if (GetVideoConfig().Hints.VSync)
            platform::WaitForVerticalBlank();
        platform::WindowPixels target;
        if (!platform::GetWindowPixels(m_window->GetHWND(), target))
            return;
        const unsigned int width = std::min(target.width, m_width);
        const unsigned int height = std::min(target.height, m_height);
        for (unsigned int y = 0; y < height; ++y)
        {
            const auto* source =
                reinterpret_cast<const unsigned char*>(&m_pixels[(m_height - 1 - y) * m_width]);
            auto* row = reinterpret_cast<std::uint32_t*>(
                reinterpret_cast<unsigned char*>(target.pixels) + std::size_t{y} * target.stride);
            for (unsigned int x = 0; x < width; ++x, source += 4)
                row[x] = 0xFF000000u | std::uint32_t{source[0]} << 16 |
                         std::uint32_t{source[1]} << 8 | source[2];
        }
        platform::PresentWindowPixels(m_window->GetHWND(), nullptr);
    }

    void CheckDevice() override {}
    void ResetDevice() override { SetOperationalState(OperationalState_Operational); }

    void SetVSync(bool vsync) override
    {
        VideoConfig config(GetVideoConfig());
        config.Hints.VSync = vsync;
        SetVideoConfig(config);
    }

    // The colour buffer as an A8R8G8B8 image, top row first.
    bool CaptureFrameBuffer(AutoPtr<ImageBase>& image, unsigned int buffer, bool) override
    {
        if (m_context == nullptr ||
            (buffer & ~unsigned{CaptureBuffer_Front}) != CaptureBuffer_Color)
            return false;
        glFinish();
        auto* captured = new Image<Sample32>(e_sf_A8R8G8B8, m_height, m_width);
        for (unsigned int y = 0; y < m_height; ++y)
        {
            const auto* source =
                reinterpret_cast<const unsigned char*>(&m_pixels[(m_height - 1 - y) * m_width]);
            for (unsigned int x = 0; x < m_width; ++x, source += 4)
            {
                unsigned char* sample = captured->SampleB(y, x);
                sample[0] = source[2];
                sample[1] = source[1];
                sample[2] = source[0];
                sample[3] = source[3];
            }
        }
        image.Reset(captured, true);
        return true;
    }

    // Mesa draws into a buffer of the client's size from now on; the realised
    // display mode follows. A minimised window (no client) keeps the buffer.
    void OnWindowResized(unsigned int width, unsigned int height)
    {
        if (m_context == nullptr || width == 0 || height == 0 ||
            (width == m_width && height == m_height) || !ResizeBuffer(width, height))
            return;
        VideoConfig realised(GetVideoConfig());
        realised.DisplayMode.Width = width;
        realised.DisplayMode.Height = height;
        SetVideoConfig(realised);
    }

private:
    bool ResizeBuffer(unsigned int width, unsigned int height)
    {
        std::vector<std::uint32_t> pixels(std::size_t{width} * height, 0);
        if (!OSMesaMakeCurrent(m_context, pixels.data(), GL_UNSIGNED_BYTE,
                               static_cast<GLsizei>(width), static_cast<GLsizei>(height)))
            return false;
        m_pixels = std::move(pixels);
        m_width = width;
        m_height = height;
        return true;
    }

    std::unique_ptr<ExampleWindow> m_window;
    OSMesaContext m_context = nullptr;
    std::vector<std::uint32_t> m_pixels;
    unsigned int m_width = 0;
    unsigned int m_height = 0;
};

void ExampleWindow::OnResized(eResizeAction action)
{
    if (m_created && action != e_resize_minimized)
        m_owner.OnWindowResized(GetClientAreaWidth(), GetClientAreaHeight());
    VideoSubsystemWindow::OnResized(action);
}

class Descriptor : public VideoSubsystemPluginDescriptor
{
public:
    Descriptor()
        : VideoSubsystemPluginDescriptor(PluginInfo(
              library_info::LibraryVersion(), PluginType_VideoSubsystem,
              "Example.VideoSubsystem.OpenGL", PluginVersion(1, 0, 0, 0), QM_PLUGIN_BUILD_TIMESTAMP,
              "OpenGL video subsystem: Mesa off-screen rendering shown in the main window.",
              "quillomard examples"))
    {
    }

protected:
    VideoSubsystem* CreateVideoSubsystem() override { return new ExampleVideoSubsystemOpenGL; }
};

} // namespace

extern "C" quillomard::PluginDescriptor* quillomard_GetPluginDescriptor()
{
    static Descriptor descriptor;
    return &descriptor;
}
