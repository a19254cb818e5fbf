// The smallest useful application plug-in: it clears every frame to a colour
// of its own under the GUI's cursor. Escape or the window's close gadget ends
// the run. Headless (no window system, or QM_WINDOW_BACKEND=headless) it
// renders three frames, saves the last one as installed-application.png in
// the folder the kernel was started in, writes a line to the kernel's log and
// asks for shutdown, so the kernel exits 0.
#include "framework/application.h"
#include "dataobjects/datacodecio.h"
#include "framework/kernel.h"
#include "framework/keyboard.h"
#include "framework/videorenderer.h"
#include "framework/videosubsystem.h"
#include "gui/renderer.h"
#include "platform/window/window.h"

#include <cstring>
#include <ostream>

namespace
{

using namespace quillomard;

constexpr unsigned int kHeadlessFrames = 3;
constexpr char kScreenshotName[] = "installed-application.png";

class InstalledApplication : public Application
{
public:
    UID GetApplicationUID() override { return UID(0x49, 0x4E, 0x53, 0x01); }

    void BeginStartup(const StartupInfo&, StartupResult& result) override
    {
        m_headless = std::strcmp(platform::GetWindowBackendName(), "headless") == 0;
        result.AppWindowText = "quillomard installed application";
    }

    void FrameRenderVideo() override
    {
        Kernel::Instance().GetActiveVideoRenderer().GetGUIRenderer().ClearBuffers(
            gui::Renderer::ClearParams(true, color4b(32, 96, 48, 255)));
    }

    // The frame is presented by now.
    void FramePostRenderVideo() override
    {
        Kernel& kernel = Kernel::Instance();
        if (!m_headless || kernel.GetFrameCount() + 1 < kHeadlessFrames)
            return;
        AutoPtr<ImageBase> image;
        const bool saved = kernel.GetActiveVideoRenderer().CaptureFrameBuffer(
                               image, VideoSubsystem::CaptureBuffer_Color, false) &&
                           image.Get() != nullptr &&
                           SaveImage(*image, kScreenshotName, "PNG", nullptr);
        GetLogOut() << "Installed application: " << kernel.GetFrameCount() + 1
                    << " frames rendered, screenshot " << (saved ? "saved as " : "not saved as ")
                    << kScreenshotName << std::endl;
        kernel.RequestShutdown();
    }

    bool GUIOnKeyboardKey(bool keyDown, eKey key, unsigned int, char) override
    {
        if (keyDown && key == Key_Escape)
            Kernel::Instance().RequestShutdown();
        return true;
    }

private:
    bool m_headless = false;
};

class Descriptor : public ApplicationPluginDescriptor
{
public:
    Descriptor()
        : ApplicationPluginDescriptor(PluginInfo(
              library_info::LibraryVersion(), PluginType_Application, "Installed.Application",
              PluginVersion(1, 0, 0, 0), QM_PLUGIN_BUILD_TIMESTAMP,
              "An application plug-in built against the installed framework.",
              "quillomard examples"))
    {
    }

protected:
    Application* CreateApplication() override { return new InstalledApplication; }
};

} // namespace

extern "C" quillomard::PluginDescriptor* quillomard_GetPluginDescriptor()
{
    static Descriptor descriptor;
    return &descriptor;
}
