// The base of the one application plug-in the kernel runs: a set of hooks
// that the kernel calls at fixed points of start-up, of its configuration
// loop, of every frame and of shutdown. Every hook has a neutral default, so
// an empty application runs and clears its frames to dark blue.
//
// The application is also a GUI message handler: the GUI manager hands it the
// events no component took, and HandleMessage turns each into a call of a
// typed GUIOn hook, writing the answers of request messages back.
//
// Order of the kernel's calls. Start-up: GetApplicationUID, BeginStartup,
// QueryAutoInit, Initialize, ConfirmGenericExtension per extension and
// ConnectGenericExtensions, ConfirmDirectInputVersion, ConfirmHIDDriver and
// QueryIgnoreHIDDriver per driver, FilterVideoProfile per subsystem,
// ConfirmVideoRenderer per renderer, EndStartup. Configuration loop, each
// group when due: DisconnectSubsystemsFromAppWindow; video teardown
// (DisconnectVideoRenderer, PreDestroyMainWindow, ReleaseVideoResources), then
// QueryVideoConfig, PostCreateMainWindow, ConnectVideoRenderer,
// CreateVideoResources, InitVideoRendererStates; input devices
// (DisconnectHumanInterfaceDevices, QueryHIDConfig, the confirm and connect
// hooks, SetupAsyncHIDSampling); the own subsystems (CleanupSubsystems,
// InitializeSubsystems); ConnectSubsystemsToAppWindow; GenericReconfig. Each
// frame: CheckSubsystems, then FrameBegin ... FrameEnd, or FixSubsystems.
// Shutdown: Cleanup with the failure description.
#pragma once

#include "basetools/uid.h"
#include "framework/failuredesc.h"
#include "framework/kernellevel.h"
#include "framework/plugin.h"
#include "gui/messagehandler.h"
#include "gui/renderer.h"
#include "mathtools/vector2.h"
#include "platform/messages.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace quillomard
{

class DirectInputConfig;
class HumanInterfaceDevice;
class MainWindowGeometry;
class MainWindowProperties;
class VideoConfig;
class VideoProfile;
class VideoRenderer;
enum eKey : std::uint32_t;
enum eMouseButton : std::uint32_t;

namespace gui
{
class Cursor;
class InterleavedRenderArea;
} // namespace gui

class Application : public Plugin, public gui::MessageHandler
{
public:
    // What the kernel tells the application at start-up.
    class StartupInfo
    {
    public:
        std::string FilteredCommandLine; // without the kernel's own options
        std::string CommandLine;         // as the operating system gives it
        std::string ProcessDirectory;
        std::string UserHomeDirectory;
        std::string UserProfileDirectory;
        std::string AppProfileDirectory; // the kernel's proposal
        std::string AppLogFilename;      // the kernel's proposal

        // The five paths (not the command lines), labelled, after indent TABs.
        void DumpPaths(std::ostream& out, unsigned int indent) const;
    };

    // What the application answers; the kernel pre-fills the strings with
    // its proposals.
    class StartupResult
    {
    public:
        std::string ProcessDirectory; // the kernel changes to it
        std::string AppProfileDirectory;
        std::string AppLogFilename;
        std::string AppWindowText;
        bool UseAppProfileDirectory = true;    // false: no profile-directory handling
        bool CreateAppProfileDirectory = true; // a missing one is created
        bool ExitAfterStartup = false;         // end right after the single-instance checks

        // The four strings, labelled, after indent TABs.
        void DumpPaths(std::ostream& out, unsigned int indent) const;
    };

    // Which standard resources the kernel registers and dumps for the
    // application. DeveloperMode goes both ways: the kernel puts its own in
    // and adopts a change.
    class AutoInitInfo
    {
    public:
        bool DeveloperMode = false;
        bool ShowGUICursor = true;
        bool ShowSystemCursor = false;
        bool RegisterSignalCodecs = true;
        bool RegisterImageCodecs = true;
        bool RegisterVolumeCodecs = true;
        bool RegisterStdTileTextures = true;
        bool RegisterStdFonts = true;
        bool RegisterStdCursors = true;
        bool DumpSystemFonts = false;
        bool DumpSignalCodecs = true;
        bool DumpImageCodecs = true;
        bool DumpVolumeCodecs = true;
        bool DumpTileTextures = true;
        bool DumpFonts = true;
        bool DumpCursors = true;
        bool DumpShaders = true;
        bool DumpComponentHierarchy = false;
        bool DumpCycleQueue = false;
    };

    ~Application() override;

    // The single-instance guard is keyed by it; a zero UID by default.
    virtual UID GetApplicationUID();

    // ---- Start-up and shutdown ----------------------------------------------------------
    virtual void BeginStartup(const StartupInfo& info, StartupResult& result);
    virtual void QueryAutoInit(AutoInitInfo& info);
    virtual void Initialize();
    virtual void EndStartup();
    // clean: a regular run; otherwise the failure record tells where and what failed.
    virtual void Cleanup(bool clean, const FailureDesc& failure);

    // ---- Plug-ins -----------------------------------------------------------------------
    // True keeps the extension for the application (false by default).
    virtual bool ConfirmGenericExtension(const std::string& pluginName,
                                         const std::string& interfaceName);
    virtual void ConnectGenericExtensions();
    virtual bool ConfirmDirectInputVersion(unsigned int version);
    // The application may set the driver's priority.
    virtual bool ConfirmHIDDriver(const std::string& pluginName, unsigned int defaultPriority,
                                  unsigned int& priority);

    // ---- Input devices ------------------------------------------------------------------
    // queryCount: earlier calls (0 at first); flags: those of the last
    // HID reconfiguration request (0 before any).
    virtual void QueryHIDConfig(DirectInputConfig& config, unsigned int queryCount,
                                unsigned int flags);
    // True makes the kernel skip the driver.
    virtual bool QueryIgnoreHIDDriver(const std::string& pluginName);
    virtual void BeginConfirmHumanInterfaceDevices();
    // False rejects the device.
    virtual bool ConfirmHumanInterfaceDevice(HumanInterfaceDevice& device);
    virtual void EndConfirmHumanInterfaceDevices();
    virtual void BeginConnectHumanInterfaceDevices(const DirectInputConfig& config);
    virtual void ConnectHumanInterfaceDevice(HumanInterfaceDevice& device);
    virtual void EndConnectHumanInterfaceDevices();
    // Where devices may be started sampling on their own threads.
    virtual void SetupAsyncHIDSampling();
    virtual void DisconnectHumanInterfaceDevices();

    // ---- Video --------------------------------------------------------------------------
    virtual void FilterVideoProfile(const VideoProfile& offered, VideoProfile& kept);
    virtual bool ConfirmVideoRenderer(const std::string& pluginName,
                                      const std::string& interfaceName);
    // queryCount and flags as for QueryHIDConfig, of video reconfigurations.
    virtual void QueryVideoConfig(std::string& rendererPluginName, VideoConfig& config,
                                  unsigned int queryCount, unsigned int flags);
    // createCount: earlier main-window creations (0 at first).
    virtual void PostCreateMainWindow(MainWindowProperties& properties,
                                      MainWindowGeometry& geometry,
                                      const std::string& rendererPluginName,
                                      const VideoConfig& config, unsigned int createCount);
    virtual void PreDestroyMainWindow(const MainWindowGeometry& geometry,
                                      const std::string& rendererPluginName,
                                      const VideoConfig& config);
    virtual void OnVSyncUpdate(bool vsync);
    virtual void ConnectVideoRenderer(VideoRenderer& renderer);
    virtual void DisconnectVideoRenderer();
    virtual void InitVideoRendererStates(bool afterReset);
    virtual void CreateVideoResources(bool afterReset);
    virtual void ReleaseVideoResources(bool beforeReset);

    // ---- The application's own subsystems -----------------------------------------------
    // count: earlier generic reconfigurations; argument: the request's.
    virtual void GenericReconfig(unsigned int count, unsigned int argument);
    // count: earlier initialisations; argument: that of the last subsystem
    // reconfiguration request (0 at first).
    virtual void InitializeSubsystems(unsigned int count, unsigned int argument);
    virtual void CleanupSubsystems(unsigned int count, unsigned int argument);
    virtual void ConnectSubsystemsToAppWindow(platform::HWND window, bool fullscreen);
    virtual void DisconnectSubsystemsFromAppWindow();
    // False: not ready; the frame is skipped and FixSubsystems follows.
    virtual bool CheckSubsystems();
    virtual void FixSubsystems();

    // ---- Kernel and window --------------------------------------------------------------
    // Levels 2 and 3 only.
    virtual void OnKernelLevelChanged(eKernelLevel level);
    virtual void OnWindowActive(bool active);
    virtual void OnWindowResize(unsigned int width, unsigned int height);

    // ---- Frame --------------------------------------------------------------------------
    virtual void FrameBegin(double timeDelta);
    virtual void FrameSampleInput();
    virtual void FrameUpdateStates(double timeDelta);
    virtual void FramePreRenderVideo();
    // Clears the frame through the active renderer's GUI renderer (see
    // MakeDefaultFrameClearParams); an override that skips the base clears
    // nothing.
    virtual void FrameRenderVideo();
    // From an interleaved render area of the GUI, between the GUI renderer's
    // BeginInterleaved and EndInterleaved.
    virtual void FrameRenderArea(const gui::InterleavedRenderArea& area);
    virtual void FramePostRenderVideo();
    virtual void FrameEnd();

    // ---- GUI events no component took (true: handled) -----------------------------------
    virtual bool GUIOnCommand(unsigned int commandID);
    virtual bool GUIOnActivate(bool activate, bool byMouse);
    virtual bool GUIOnMouseCapture(bool captureBegin);
    virtual bool GUIOnMouseEnterExit(bool enter, const vec2& position);
    // The cursor left in cursor goes back into the message.
    virtual bool GUIOnMouseQueryCursor(const gui::Cursor*& cursor, const vec2& position);
    virtual bool GUIOnMouseMove(bool hover, double hoverTimeSeconds, const vec2& position);
    virtual bool GUIOnMouseWheel(int wheelDelta, const vec2& position);
    virtual bool GUIOnMouseButton(bool buttonDown, eMouseButton button, bool doubleClick,
                                  unsigned int repeatCount, const vec2& position);
    // Both flags go back into the message.
    virtual bool GUIOnKeyboardQueryFocus(bool focusByMouse, eMouseButton button, bool& wantFocus,
                                         bool& needCharacterData);
    virtual bool GUIOnKeyboardFocus(bool gotFocus);
    virtual bool GUIOnKeyboardKey(bool keyDown, eKey key, unsigned int repeatCount, char character);

    // What the default FrameRenderVideo clears: colour to red 0, green 0,
    // blue 128, alpha 255 (colour word 0xFF000080), depth to 1.0, no stencil,
    // the whole window.
    static gui::Renderer::ClearParams MakeDefaultFrameClearParams();

protected:
    Application() = default;
    Application(const Application&) = default;
    Application& operator=(const Application&) = default;

    // By the message kind: 3 command, 5 activate, 6 deactivate, 7 mouse
    // capture, 8 enter/exit, 9 query cursor, 10 move, 11 wheel, 12 button,
    // 13 query focus, 14 focus, 15 key; the hook's answer. Any other kind:
    // false, no hook.
    bool HandleMessage(gui::Message& message) override;
};

// The descriptor of an application plug-in: its information always says
// type 1, whatever the plug-in passed.
class ApplicationPluginDescriptor : public PluginDescriptor
{
public:
    ~ApplicationPluginDescriptor() override;

protected:
    explicit ApplicationPluginDescriptor(const PluginInfo& info);

    Plugin* CreatePlugin() final;
    // Made with new; the kernel owns it.
    virtual Application* CreateApplication() = 0;
};

} // namespace quillomard
