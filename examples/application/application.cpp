// An example application: draws a lit cube that turns about two axes under
// the GUI (whose standard cursor the kernel shows), and puts the frame rate
// and frame time into the main window's text twice a second. Escape (while
// no menu is open and no GUI window shows) or the window's close gadget ends
// the run.
//
// It draws with whichever video renderer the kernel paired: OpenGL calls for
// an OpenGL renderer, the device of a Direct3D 8 renderer otherwise. Both get
// the same eye-space corners and the same per-face light (computed here, as
// the software device has no lighting), so the two pictures agree but for
// the rasterisers' edge rules. With both pairs present the OpenGL one is
// asked for; disabling its renderer (-qmk-dplugin=Example.VideoRenderer.OpenGL)
// leaves the Direct3D 8 pair.
//
// The GUI (examplegui.h) is the standard one of the component and shader
// sets: a menu bar at the top whose items show the console, the settings
// dialogs, the information panes and the about box. F11 (kConsoleKey) also
// opens and closes the GUI console along the bottom. The framework console
// commands are registered with the example's standard interpreter, which the
// console runs its lines on; their output, and everything else written to
// the kernel's console, shows in it. "help" lists the commands; the
// console's own keys are listed by its F1. A delayed "screenshot" hides the
// console while it captures and writes into the run folder, which its line
// names. The standard fonts hold all 256 codes, so the Latin-1 letters a
// keyboard types (é, ü, ß, ñ) show in the console.
//
// Headless (no DISPLAY, or QM_WINDOW_BACKEND=headless) it renders kHeadlessFrames
// frames (or N, given "frames=N" on the command line, to time the pairs)
// with a fixed turn per frame, so the picture is always the same; from the
// second frame on it plays the headless script (headlessscript.h) through
// the window's input, which the system keyboard and mouse read as they read
// a person's (through the DirectInput proxy when it lies in the folder): a
// menu opened and closed with Escape, the video dialog chosen from the menu,
// "help" and "screenshot" typed into the console. It
// saves the last frame as quillomard-example.png (kScreenshotName) in the
// working directory (the folder the kernel starts in, the one that holds the
// plug-ins), replacing the picture of an earlier run, and asks for shutdown,
// so the kernel exits 0.
#include "framework/application.h"
#include "basetools/messagehooks.h"
#include "basetools/namedparameter.h"
#include "basetools/stdcommandinterpreter.h"
#include "basetools/toplevelwindow.h"
#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "framework/frameworkcommands.h"
#include "framework/kernel.h"
#include "framework/mainwindowproperties.h"
#include "framework/screenshotcmd.h"
#include "framework/videoproperties.h"
#include "framework/videorenderer.h"
#include "framework/videorendererdirect3d8.h"
#include "framework/videosubsystem.h"
#include "gui/stdfonts.h"
#include "platform/messagequeue.h"
#include "platform/window/constants.h"
#include "platform/window/window.h"

#include "examplegui.h"
#include "headlessscript.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

using namespace quillomard;

// The script's 30 steps and a few frames for the delayed screenshot and for
// the console to show its line.
constexpr unsigned int kHeadlessFrames = 36;
constexpr char kScreenshotName[] = "quillomard-example.png";
constexpr int kHeadlessCursorX = 40;
constexpr int kHeadlessCursorY = 40;
using example::kConsoleKey;
constexpr char kConsoleKeyName[] = "F11";
constexpr double kDegreesPerSecond = 45.0;
constexpr double kHeadlessSecondsPerFrame = 0.1;
constexpr double kStatisticsPeriod = 0.5;
// The camera: a symmetric frustum of half-height 0.1 at the near plane.
constexpr double kNear = 0.2;
constexpr double kFar = 100.0;
constexpr double kHalfHeight = 0.1;
constexpr double kCubeDistance = 6.0;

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

constexpr double kCubeColour[3] = {0.95, 0.55, 0.1};
// A white directional light above, left and in front, in eye space, and the
// light every face gets: ambient (scene and light) plus diffuse.
constexpr double kLightDirection[3] = {-2.0, 3.0, 4.0};
constexpr double kAmbient = 0.35;

// Rotates v about the y axis by heading, then about the x axis by pitch
// (degrees): the cube's turn as OpenGL's glRotated(heading, y) *
// glRotated(pitch, x) applies it.
void Turn(const double (&v)[3], double heading, double pitch, double (&out)[3])
{
    const double p = pitch * 3.14159265358979323846 / 180.0;
    const double h = heading * 3.14159265358979323846 / 180.0;
    const double y = v[1] * std::cos(p) - v[2] * std::sin(p);
    const double z = v[1] * std::sin(p) + v[2] * std::cos(p);
    out[0] = v[0] * std::cos(h) + z * std::sin(h);
    out[1] = y;
    out[2] = -v[0] * std::sin(h) + z * std::cos(h);
}

// The cube of one frame in eye space: per face its colour (red, green, blue
// in [0, 1]) and its corners, counter-clockwise seen from outside.
struct EyeFace
{
    double colour[3];
    double corners[4][3];
};

void PlaceCube(double angle, EyeFace (&faces)[6])
{
    const double length = std::sqrt(kLightDirection[0] * kLightDirection[0] +
                                    kLightDirection[1] * kLightDirection[1] +
                                    kLightDirection[2] * kLightDirection[2]);
    for (int f = 0; f < 6; ++f)
    {
        const double normal[3] = {kCube[f].normal[0], kCube[f].normal[1], kCube[f].normal[2]};
        double turned[3];
        Turn(normal, angle, 30.0 + angle * 0.5, turned);
        const double diffuse =
            std::max(0.0, (turned[0] * kLightDirection[0] + turned[1] * kLightDirection[1] +
                           turned[2] * kLightDirection[2]) /
                              length);
        for (int c = 0; c < 3; ++c)
            faces[f].colour[c] = std::min(1.0, kCubeColour[c] * (kAmbient + diffuse));
        for (int corner = 0; corner < 4; ++corner)
        {
            const double v[3] = {kCube[f].corners[corner][0], kCube[f].corners[corner][1],
                                 kCube[f].corners[corner][2]};
            Turn(v, angle, 30.0 + angle * 0.5, faces[f].corners[corner]);
            faces[f].corners[corner][2] -= kCubeDistance;
        }
    }
}

// The console key opens or closes the console (its first press only);
// Escape closes a menu dropped down from the bar, else, while no GUI window
// shows, its first press requests shutdown (so a held Escape that closed a
// menu or the console does not go on to end the run), as the close gadget of
// the main window does. These messages go no further.
class InputHook : public MessageHook
{
public:
    platform::HWND window = 0;
    example::ExampleGUI* gui = nullptr;

    void OnMessage(int phase, const WinMsg& message, platform::LRESULT& result,
                   bool& handled) override
    {
        if (phase != 0 || message.window != window)
            return;
        const bool keyDown = message.message == platform::WM_KEYDOWN;
        // Bit 30 of a key message: the key was down before (a repeat).
        const bool firstPress = keyDown && (message.lParam & (1L << 30)) == 0;
        const bool escape = keyDown && message.wParam == platform::VK_ESCAPE;
        if (keyDown && message.wParam == kConsoleKey)
        {
            if (firstPress && gui != nullptr)
                gui->ToggleConsole();
        }
        else if (escape && gui != nullptr && gui->CloseMenu())
        {
            // The menu is closed; the run goes on.
        }
        else if ((escape && firstPress && (gui == nullptr || !gui->IsAnyWindowShown())) ||
                 message.message == platform::WM_CLOSE)
        {
            Kernel::Instance().RequestShutdown();
        }
        else
        {
            return;
        }
        result = 0;
        handled = true;
    }
};

class ExampleApplication : public Application
{
public:
    UID GetApplicationUID() override { return UID(0x45, 0x58, 0x41, 0x01); }

    void BeginStartup(const StartupInfo& info, StartupResult& result) override
    {
        m_headless = std::strcmp(platform::GetWindowBackendName(), "headless") == 0;
        const std::size_t frames = info.FilteredCommandLine.find("frames=");
        if (frames != std::string::npos)
            m_headlessFrames = static_cast<unsigned int>(
                std::max(1, std::atoi(info.FilteredCommandLine.c_str() + frames + 7)));
        result.AppWindowText = "quillomard example";
        m_interpreter = std::make_unique<std_command_interpreter::Interpreter>();
    }

    // The standard fonts are registered here for all 256 codes (the kernel's
    // would hold the ASCII subset only), so Latin-1 letters typed into the
    // console show.
    void QueryAutoInit(AutoInitInfo& info) override { info.RegisterStdFonts = false; }

    // The first window goes to the OpenGL pair when the kernel has one.
    void QueryVideoConfig(std::string& rendererPluginName, VideoConfig& config,
                          unsigned int queryCount, unsigned int) override
    {
        if (queryCount != 0)
            return;
        std::string openGLRenderer;
        VideoConfig openGLConfig(false);
        if (Kernel::Instance().ConstructClosestSafeVideoConfig("VideoRendererOpenGL", config,
                                                               openGLRenderer, openGLConfig))
        {
            rendererPluginName = openGLRenderer;
            config = openGLConfig;
        }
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

    // The kernel has registered the standard tile textures by now. The
    // framework commands come once the console exists: the screenshot
    // command hides it while it captures, and names the run folder in its
    // line.
    void Initialize() override
    {
        namespace fonts = gui::std_fonts;
        fonts::RegisterFont_Default(GetLogOut(), false, 512, false, fonts::FontName_Default);
        fonts::RegisterFont_Console(GetLogOut(), false, 512, false, fonts::FontName_Console);
        m_gui = std::make_unique<example::ExampleGUI>(*m_interpreter);
        m_hook.gui = m_gui.get();
        framework_commands::CreateAndRegisterAllCommands(*m_interpreter, &m_gui->GetConsole());
        NameScreenshotFolder();
        GetLogOut() << "Example application: " << kConsoleKeyName
                    << " opens and closes the console." << std::endl;
    }

    // The commands go with the console they hide.
    void Cleanup(bool, const FailureDesc&) override
    {
        m_script.reset();
        m_hook.gui = nullptr;
        m_gui.reset();
        m_interpreter.reset();
    }

    void ConnectSubsystemsToAppWindow(platform::HWND window, bool) override
    {
        m_hook.window = window;
        TopLevelWindow::SetMessageHook(&m_hook);
        // Headless, no pointer ever moves: put the cursor at a fixed point
        // so the picture shows it.
        if (!m_headless)
            return;
        platform::PostMessage(window, platform::WM_MOUSEMOVE, 0,
                              platform::MAKELPARAM(kHeadlessCursorX, kHeadlessCursorY));
        if (m_gui != nullptr)
            m_script = std::make_unique<example::HeadlessScript>(*m_gui, window, kHeadlessCursorX,
                                                                 kHeadlessCursorY);
    }

    void DisconnectSubsystemsFromAppWindow() override
    {
        TopLevelWindow::SetMessageHook(nullptr);
        m_hook.window = 0;
        m_script.reset();
    }

    void FrameUpdateStates(double timeDelta) override
    {
        // The GUI is laid out once the first frame is drawn.
        const unsigned int frame = Kernel::Instance().GetFrameCount();
        if (m_script != nullptr && frame > 0)
            m_script->Play(frame - 1);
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
        if (m_headless && Kernel::Instance().GetFrameCount() + 1 == m_headlessFrames)
            SaveScreenshot();
    }

    void FrameEnd() override
    {
        Kernel& kernel = Kernel::Instance();
        if (m_headless && kernel.GetFrameCount() + 1 >= m_headlessFrames)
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
        else
        {
            return;
        }
        m_properties.Text = m_statisticsText;
        kernel.SetMainWindowProperties(m_properties);
    }

private:
    // The screenshot command's files go to the working directory, the run
    // folder; with its full path as their base name the command's line says
    // where they are.
    void NameScreenshotFolder()
    {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::current_path(error);
        auto* command = dynamic_cast<framework_commands::ScreenShotCmd*>(
            m_interpreter->GetExternalCommand(framework_commands::ScreenShotCmd::s_szDefaultName));
        if (!error && command != nullptr)
            command->SetBaseFilename((folder / command->GetBaseFilename()).string());
    }

    // The GUI renderer's state is saved around the cube and given back as it was.
    void DrawCube() const
    {
        if (m_width == 0 || m_height == 0)
            return;
        EyeFace faces[6];
        PlaceCube(m_angle, faces);
        VideoRenderer& renderer = Kernel::Instance().GetActiveVideoRenderer();
        if (auto* direct3D8 = dynamic_cast<VideoRendererDirect3D8*>(&renderer))
        {
            if (platform::IDirect3DDevice8* device = direct3D8->GetD3DDevice())
                DrawCubeDirect3D8(*device, faces);
        }
        else
            DrawCubeOpenGL(faces);
    }

    // The GUI renderer's state is saved around the cube and given back as it was.
    void DrawCubeOpenGL(const EyeFace (&faces)[6]) const
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        const double aspect = static_cast<double>(m_width) / m_height;
        glFrustum(-kHalfHeight * aspect, kHalfHeight * aspect, -kHalfHeight, kHalfHeight, kNear,
                  kFar);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glViewport(0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height));
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glBegin(GL_QUADS);
        for (const EyeFace& face : faces)
        {
            glColor3dv(face.colour);
            for (const auto& corner : face.corners)
                glVertex3dv(corner);
        }
        glEnd();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
    }

    // The GUI renderer gives the device's state back after the GUI, so the
    // state set here needs no restoring.
    void DrawCubeDirect3D8(platform::IDirect3DDevice8& device, const EyeFace (&faces)[6]) const
    {
        using namespace platform;
        struct Vertex
        {
            float x, y, z;
            D3DCOLOR colour;
        };
        Vertex vertices[6 * 6];
        Vertex* v = vertices;
        for (const EyeFace& face : faces)
        {
            D3DCOLOR colour = 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                colour |= static_cast<D3DCOLOR>(std::lround(face.colour[c] * 255.0))
                          << (16 - 8 * c);
            // Two triangles of the quad, in its turning order.
            for (int corner : {0, 1, 2, 0, 2, 3})
                *v++ = Vertex{static_cast<float>(face.corners[corner][0]),
                              static_cast<float>(face.corners[corner][1]),
                              static_cast<float>(face.corners[corner][2]), colour};
        }
        // OpenGL's frustum for row vectors, its depth mapped to [0, 1].
        const double aspect = static_cast<double>(m_width) / m_height;
        D3DMATRIX projection;
        projection.m[0][0] = static_cast<float>(kNear / (kHalfHeight * aspect));
        projection.m[1][1] = static_cast<float>(kNear / kHalfHeight);
        projection.m[2][2] = static_cast<float>(-kFar / (kFar - kNear));
        projection.m[2][3] = -1.0f;
        projection.m[3][2] = static_cast<float>(-kFar * kNear / (kFar - kNear));
        projection.m[3][3] = 0.0f;
        const D3DMATRIX identity;
        device.SetTransform(D3DTS_WORLD, &identity);
        device.SetTransform(D3DTS_VIEW, &identity);
        device.SetTransform(D3DTS_PROJECTION, &projection);
        D3DVIEWPORT8 viewport;
        viewport.Width = m_width;
        viewport.Height = m_height;
        device.SetViewport(&viewport);
        device.SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        device.SetTexture(0, nullptr);
        device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        device.SetRenderState(D3DRS_LIGHTING, 0);
        device.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        device.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        device.SetRenderState(D3DRS_STENCILENABLE, 0);
        device.SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        device.SetRenderState(D3DRS_ZWRITEENABLE, 1);
        device.SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
        // The faces turn counter-clockwise on the screen, as with OpenGL:
        // clockwise ones face away.
        device.SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        device.SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
        device.BeginScene();
        device.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 12, vertices, sizeof(Vertex));
        device.EndScene();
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
        // The picture of an earlier run gives way.
        NamedParameterList params =
            DataCodecManager::Instance().GetEncoderDefaultParamList(DataCategory_Image);
        params.Insert(NamedParameter(data_codec_parameters::Param_FileOverwrite, true), true);
        const bool saved = SaveImage(*image, kScreenshotName, "PNG", &params);
        GetLogOut() << "Example application: screenshot " << (saved ? "saved as " : "not saved as ")
                    << kScreenshotName << std::endl;
    }

    bool m_headless = false;
    unsigned int m_headlessFrames = kHeadlessFrames;
    unsigned int m_width = 0;
    unsigned int m_height = 0;
    double m_angle = 0.0;
    double m_statisticsTime = 0.0;
    unsigned int m_statisticsFrames = 0;
    std::string m_statisticsText = "quillomard example";
    MainWindowProperties m_properties;
    InputHook m_hook;
    // Made in Initialize, deleted in Cleanup (before the kernel and its GUI
    // manager go), or with the application after a start that failed past
    // Initialize and so had no Cleanup.
    std::unique_ptr<example::ExampleGUI> m_gui;
    // Headless only, while the window is connected.
    std::unique_ptr<example::HeadlessScript> m_script;
    // Deletes the commands it holds when it goes: in Cleanup, after the
    // console they hide, or with the application.
    std::unique_ptr<std_command_interpreter::Interpreter> m_interpreter;
};

class Descriptor : public ApplicationPluginDescriptor
{
public:
    Descriptor()
        : ApplicationPluginDescriptor(PluginInfo(
              library_info::LibraryVersion(), PluginType_Application, "Example.Application",
              PluginVersion(1, 0, 0, 0), QM_PLUGIN_BUILD_TIMESTAMP,
              "A lit, rotating cube under the standard GUI; headless, a scripted screenshot.",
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
