// An example application: draws a lit cube that turns about two axes under
// the GUI (whose standard cursor the kernel shows), and puts the frame rate
// and frame time into the main window's text twice a second. Escape or the
// window's close gadget ends the run.
//
// The framework console commands are registered with a standard interpreter:
// text typed into the main window collects into a line (shown in the window
// text, Backspace erases), and Enter runs it on the next frame, its output
// going to the kernel's console stream; "list-commands" lists them.
//
// Headless (no DISPLAY, or QM_WINDOW_BACKEND=headless) it renders kHeadlessFrames
// frames with a fixed turn per frame, so the picture is always the same,
// saves the last one as quillomard-example.png (kScreenshotName) in the
// working directory (the folder the kernel starts in, the one that holds the
// plug-ins) and asks for shutdown, so the kernel exits 0.
#include "framework/application.h"
#include "basetools/messagehooks.h"
#include "basetools/stdcommandinterpreter.h"
#include "basetools/toplevelwindow.h"
#include "dataobjects/datacodecio.h"
#include "framework/frameworkcommands.h"
#include "framework/kernel.h"
#include "framework/mainwindowproperties.h"
#include "framework/videoproperties.h"
#include "framework/videorenderer.h"
#include "framework/videosubsystem.h"
#include "platform/messagequeue.h"
#include "platform/window/window.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace quillomard;

constexpr unsigned int kHeadlessFrames = 10;
constexpr char kScreenshotName[] = "quillomard-example.png";
constexpr int kHeadlessCursorX = 40;
constexpr int kHeadlessCursorY = 40;
constexpr double kDegreesPerSecond = 45.0;
constexpr double kHeadlessSecondsPerFrame = 0.1;
constexpr double kStatisticsPeriod = 0.5;

// The cube's faces: the normal, then the four corners counter-clockwise seen
// from outside.
struct Face
{
    GLfloat normal[3];
    GLfloat corners[4][3];
};
constexpr Face kCube[] = {
    {{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
    {{0, 0, -1}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
    {{1, 0, 0}, {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}}},
    {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},
    {{0, 1, 0}, {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}},
    {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},
};

// Escape and the close gadget of the main window request shutdown; the
// messages go no further. Characters typed into the window build the console
// line; Enter hands it over to lines, where the frame picks it up.
class InputHook : public MessageHook
{
public:
    platform::HWND window = 0;
    std::string line;
    std::vector<std::string> lines;
    bool lineChanged = false;

    void OnMessage(int phase, const WinMsg& message, platform::LRESULT& result,
                   bool& handled) override
    {
        if (phase != 0 || message.window != window)
            return;
        if (message.message == platform::WM_CHAR)
        {
            OnCharacter(static_cast<char>(message.wParam));
            result = 0;
            handled = true;
            return;
        }
        const bool escape =
            message.message == platform::WM_KEYDOWN && message.wParam == platform::VK_ESCAPE;
        if (!escape && message.message != platform::WM_CLOSE)
            return;
        Kernel::Instance().RequestShutdown();
        result = 0;
        handled = true;
    }

private:
    void OnCharacter(char c)
    {
        if (c == static_cast<char>(platform::VK_RETURN))
        {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        }
        else if (c == static_cast<char>(platform::VK_BACK))
        {
            if (!line.empty())
                line.pop_back();
        }
        else if (static_cast<unsigned char>(c) >= ' ')
        {
            line += c;
        }
        lineChanged = true;
    }
};

class ExampleApplication : public Application
{
public:
    UID GetApplicationUID() override { return UID(0x45, 0x58, 0x41, 0x01); }

    void BeginStartup(const StartupInfo&, StartupResult& result) override
    {
        m_headless = std::strcmp(platform::GetWindowBackendName(), "headless") == 0;
        result.AppWindowText = "quillomard example";
        m_interpreter = std::make_unique<std_command_interpreter::Interpreter>();
        framework_commands::CreateAndRegisterAllCommands(*m_interpreter);
    }

    void PostCreateMainWindow(MainWindowProperties&, MainWindowGeometry&, const std::string&,
                              const VideoConfig& config, unsigned int) override
    {
        m_width = config.DisplayMode.Width;
        m_height = config.DisplayMode.Height;
    }

    void OnWindowResize(unsigned int width, unsigned int height) override
    {
        m_width = width;
        m_height = height;
    }

    void ConnectSubsystemsToAppWindow(platform::HWND window, bool) override
    {
        m_hook.window = window;
        TopLevelWindow::SetMessageHook(&m_hook);
        // Headless, no pointer ever moves: put the cursor at a fixed point
        // so the picture shows it.
        if (m_headless)
            platform::PostMessage(window, platform::WM_MOUSEMOVE, 0,
                                  platform::MAKELPARAM(kHeadlessCursorX, kHeadlessCursorY));
    }

    void DisconnectSubsystemsFromAppWindow() override
    {
        TopLevelWindow::SetMessageHook(nullptr);
        m_hook.window = 0;
    }

    void FrameUpdateStates(double timeDelta) override
    {
        RunTypedLines();
        const double seconds = m_headless ? kHeadlessSecondsPerFrame : timeDelta;
        m_angle += kDegreesPerSecond * seconds;
        if (m_angle >= 360.0)
            m_angle -= 360.0;
        m_statisticsTime += timeDelta;
        ++m_statisticsFrames;
    }

    void FrameRenderVideo() override
    {
        Application::FrameRenderVideo();
        DrawCube();
    }

    // The GUI and its cursor are drawn and the frame presented by now.
    void FramePostRenderVideo() override
    {
        if (m_headless && Kernel::Instance().GetFrameCount() + 1 == kHeadlessFrames)
            SaveScreenshot();
    }

    void FrameEnd() override
    {
        Kernel& kernel = Kernel::Instance();
        if (m_headless && kernel.GetFrameCount() + 1 >= kHeadlessFrames)
            kernel.RequestShutdown();
        if (m_statisticsTime >= kStatisticsPeriod)
        {
            const double frameSeconds = m_statisticsTime / m_statisticsFrames;
            char text[96];
            std::snprintf(text, sizeof text, "quillomard example - %.1f frames/s, %.2f ms/frame",
                          1.0 / frameSeconds, frameSeconds * 1000.0);
            m_statisticsText = text;
            m_statisticsTime = 0.0;
            m_statisticsFrames = 0;
        }
        else if (!m_hook.lineChanged)
        {
            return;
        }
        m_hook.lineChanged = false;
        m_properties.Text = m_statisticsText;
        if (!m_hook.line.empty())
            m_properties.Text += " > " + m_hook.line;
        kernel.SetMainWindowProperties(m_properties);
    }

private:
    // On the kernel thread, inside the frame, as the commands expect.
    void RunTypedLines()
    {
        std::vector<std::string> lines;
        lines.swap(m_hook.lines);
        for (const std::string& line : lines)
        {
            std::ostream& out = GetConOut();
            out << "> " << line << std::endl;
            m_interpreter->InterpretCommandLine(line, out);
        }
    }

    // The GUI renderer's state is saved around the cube and given back as it was.
    void DrawCube() const
    {
        if (m_width == 0 || m_height == 0)
            return;
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        const double aspect = static_cast<double>(m_width) / m_height;
        glFrustum(-0.1 * aspect, 0.1 * aspect, -0.1, 0.1, 0.2, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glViewport(0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height));
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glShadeModel(GL_SMOOTH);

        // A white light above, left and in front, set in eye space.
        const GLfloat lightPosition[] = {-2.0f, 3.0f, 4.0f, 0.0f};
        const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
        const GLfloat ambient[] = {0.15f, 0.15f, 0.15f, 1.0f};
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);

        glTranslated(0.0, 0.0, -6.0);
        glRotated(m_angle, 0.0, 1.0, 0.0);
        glRotated(30.0 + m_angle * 0.5, 1.0, 0.0, 0.0);
        glColor3f(0.95f, 0.55f, 0.1f);
        glBegin(GL_QUADS);
        for (const Face& face : kCube)
        {
            glNormal3fv(face.normal);
            for (const auto& corner : face.corners)
                glVertex3fv(corner);
        }
        glEnd();

        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
    }

    void SaveScreenshot()
    {
        AutoPtr<ImageBase> image;
        if (!Kernel::Instance().GetActiveVideoRenderer().CaptureFrameBuffer(
                image, VideoSubsystem::CaptureBuffer_Color, false) ||
            image.Get() == nullptr)
        {
            GetLogOut() << "Example application: the frame buffer could not be captured."
                        << std::endl;
            return;
        }
        const bool saved = SaveImage(*image, kScreenshotName, "PNG", nullptr);
        GetLogOut() << "Example application: screenshot " << (saved ? "saved as " : "not saved as ")
                    << kScreenshotName << std::endl;
    }

    bool m_headless = false;
    unsigned int m_width = 0;
    unsigned int m_height = 0;
    double m_angle = 0.0;
    double m_statisticsTime = 0.0;
    unsigned int m_statisticsFrames = 0;
    std::string m_statisticsText = "quillomard example";
    MainWindowProperties m_properties;
    InputHook m_hook;
    // Deletes the commands it holds when the application goes.
    std::unique_ptr<std_command_interpreter::Interpreter> m_interpreter;
};

class Descriptor : public ApplicationPluginDescriptor
{
public:
    Descriptor()
        : ApplicationPluginDescriptor(PluginInfo(
              library_info::LibraryVersion(), PluginType_Application, "Example.Application",
              PluginVersion(1, 0, 0, 0), QM_PLUGIN_BUILD_TIMESTAMP,
              "A lit, rotating cube with the GUI's cursor; headless, a screenshot.",
              "quillomard examples"))
    {
    }

protected:
    Application* CreateApplication() override { return new ExampleApplication; }
};

} // namespace

extern "C" quillomard::PluginDescriptor* quillomard_GetPluginDescriptor()
{
    static Descriptor descriptor;
    return &descriptor;
}
