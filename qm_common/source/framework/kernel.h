// The kernel interface: the one object through which libraries, plug-ins and
// the application reach the running kernel. The kernel program derives its
// kernel from this class, implements every virtual operation and creates
// exactly one; the constructor registers it as the singleton and the
// destructor withdraws it.
//
// Using the singleton while none exists is a programming error: the debug
// build shows the check "quillomard::Kernel singleton is not created.";
// InstancePtr then answers null, and Instance throws InvalidUsageException in
// every build rather than hand out a null reference. Callers that may run
// without a kernel use InstancePtr and test for null.
//
// The request operations only record the request for the configuration loop,
// which acts on it after the current frame; outside the frame loop the kernel
// logs and drops it. Observers are not owned. Everything runs on the kernel
// thread; no locks.
#pragma once

#include "basetools/exception.h"
#include "basetools/singletonslot.h"
#include "framework/kernellevel.h"
#include "gui/manager.h"

#include <ostream>
#include <string>

namespace quillomard
{

class Application;
class ConsoleBuffers;
class DirectInputConfig;
class FrameObserver;
class GenericExtension;
class HIDController;
class HumanInterfaceDevice;
class KernelExecutionParams;
class KernelThreadInfo;
class MainWindowProperties;
class NamedParameter;
class PluginInfo;
class Profiler;
class ReconfigObserver;
class VariableRegistry;
class VideoConfig;
class VideoProfile;
class VideoRenderer;
class VideoRendererInfo;
class VideoSubsystem;

class Kernel
{
public:
    static Kernel& Instance() { return s_singleton.Get(); }
    static Kernel* InstancePtr() { return s_singleton.GetPtr(); }

    Kernel(const Kernel&) = delete;
    Kernel& operator=(const Kernel&) = delete;

    // ---- Execution flags, thread, level, window ---------------------------------
    // Stores the 14 flags and applies the auto-sampling part to the devices.
    virtual void SetExecutionParams(const KernelExecutionParams& params) = 0;
    virtual void GetExecutionParams(KernelExecutionParams& params) const = 0;
    // Applies priority and priority boost and reads the actual values back.
    virtual void SetKernelThreadInfo(const KernelThreadInfo& info) = 0;
    virtual void GetKernelThreadInfo(KernelThreadInfo& info) const = 0;
    virtual eKernelLevel GetKernelLevel() = 0;
    virtual bool IsAppWindowActive() = 0;
    // Icon and text of the main window, when it exists.
    virtual void SetMainWindowProperties(const MainWindowProperties& properties) = 0;
    virtual void GetMainWindowProperties(MainWindowProperties& properties) = 0;

    // ---- Requests (carried out after the current frame) --------------------------
    virtual void RequestShutdown() = 0;
    // Input devices re-created with that DirectInput configuration.
    virtual void RequestHIDReconfig(const DirectInputConfig& config, unsigned int flags) = 0;
    // Video re-created with that renderer and configuration.
    virtual void RequestVideoReconfig(const std::string& rendererPluginName,
                                      const VideoConfig& config, unsigned int flags) = 0;
    // The application's own subsystems cleaned up and initialised again.
    virtual void RequestSubsystemReconfig(unsigned int argument) = 0;
    // Application::GenericReconfig with the argument.
    virtual void RequestGenericReconfig(unsigned int argument) = 0;

    // ---- Plug-ins ---------------------------------------------------------------
    // False when no loaded plug-in has the name, else the plug-in's answer.
    virtual bool SetPluginParameter(const std::string& pluginName,
                                    const NamedParameter& parameter) = 0;
    virtual bool GetPluginParameter(const std::string& pluginName, const std::string& parameterName,
                                    NamedParameter& parameter) = 0;
    virtual unsigned int GetNumGenericExtensions() = 0;
    // The debug variant checks the index ("Generic extension index out-of-range.").
    virtual GenericExtension* GetGenericExtension(unsigned int index) = 0;
    // Null when none matches.
    virtual GenericExtension* FindGenericExtension(const std::string& pluginName,
                                                   const std::string& interfaceName) = 0;
    // Null before the application is selected.
    virtual Application* GetApplicationPtr() = 0;

    // ---- Video ------------------------------------------------------------------
    virtual unsigned int GetNumVideoRenderers() = 0;
    // The debug variant checks the index ("Video-renderer index out-of-range.").
    virtual void GetVideoRendererInfo(unsigned int index, VideoRendererInfo& info) = 0;
    // The profile of the subsystem that serves renderer index.
    virtual void GetVideoRendererProfile(unsigned int index, VideoProfile& profile) = 0;
    virtual VideoRenderer* GetActiveVideoRendererPtr() = 0;
    // Unchanged when no renderer is active.
    virtual void GetActiveVideoRendererInfo(VideoRendererInfo& info) = 0;
    // Cleared when no renderer is active.
    virtual void GetActiveVideoProfile(VideoProfile& profile) = 0;

    // ---- Input devices ----------------------------------------------------------
    virtual unsigned int GetNumHIDDrivers() = 0;
    // The debug variant checks the index ("HID-driver index out-of-range.").
    virtual void GetHIDDriverInfo(unsigned int index, PluginInfo& info) = 0;
    virtual unsigned int GetNumHumanInterfaceDevices() = 0;
    // The debug variant checks the index
    // ("Human-interface-device index out-of-range.").
    virtual HumanInterfaceDevice* GetHumanInterfaceDevice(unsigned int index) = 0;
    virtual void GetDirectInputConfig(DirectInputConfig& config) = 0;

    // ---- Frames -----------------------------------------------------------------
    virtual void SetFrameCount(unsigned int count) = 0;
    // Frames completed; one more after each frame end.
    virtual unsigned int GetFrameCount() = 0;
    virtual bool IsInsideFrame() = 0;
    // Seconds between this frame and the previous one.
    virtual double GetFrameTimeDelta() = 0;

    // ---- Services ---------------------------------------------------------------
    // The framework profiler's profiler.
    virtual Profiler& GetProfiler() = 0;
    // The console output lines and the command history of this run; null
    // while the kernel has none (start-up creates them after the kernel).
    virtual ConsoleBuffers* GetConsoleBuffers() = 0;
    // The global variable registry.
    virtual VariableRegistry& GetVariableRegistry() = 0;

    // ---- Observers (the lists must not change while they are told) --------------
    // The debug variant reports a change during the notification
    // ("Register/Unregister frame observer not allowed.").
    virtual void RegisterFrameObserver(FrameObserver* observer) = 0;
    virtual void UnregisterFrameObserver(FrameObserver* observer) = 0;
    virtual void UnregisterAllFrameObservers() = 0;
    // Likewise ("Register/Unregister reconfig observer not allowed.").
    virtual void RegisterReconfigObserver(ReconfigObserver* observer) = 0;
    virtual void UnregisterReconfigObserver(ReconfigObserver* observer) = 0;
    virtual void UnregisterAllReconfigObservers() = 0;
    // After a direct vertical-sync change: every reconfiguration observer's
    // OnVSyncReconfig and Application::OnVSyncUpdate.
    virtual void NotifyVSyncUpdate() = 0;

    // ---- Conveniences -----------------------------------------------------------
    // The selected application and the active renderer. The debug variant
    // reports a missing one ("No active application.", "No active
    // video-renderer."); every variant then throws InvalidUsageException.
    Application& GetApplication();
    VideoRenderer& GetActiveVideoRenderer();

    // Defined with the video and input model, which see these classes whole:
    // a HID reconfiguration that keeps the DirectInput configuration in force;
    // a video reconfiguration with the active renderer's name and
    // configuration (an empty name and the default configuration without an
    // active renderer); the first renderer, in the kernel's order, of that
    // interface name (any, when empty) whose profile yields the closest valid
    // configuration (VideoProfile::ConstructClosestValidVideoConfig), else
    // false with an empty name and the request; and the devices that have a
    // controller of that interface name (counted once per device).
    void RequestHIDReconfig(unsigned int flags);
    void RequestVideoReconfig(unsigned int flags);
    bool ConstructClosestSafeVideoConfig(const std::string& rendererInterfaceName,
                                         const VideoConfig& request,
                                         std::string& rendererPluginName, VideoConfig& result);
    unsigned int GetNumHIDControllers(const std::string& controllerInterfaceName);
    HIDController* GetHIDController(const std::string& controllerInterfaceName, unsigned int index);

protected:
    // A second kernel replaces the first (the debug build reports it).
    Kernel();
    virtual ~Kernel();

    // The streams behind GetConOut and GetLogOut; the kernel sets them while
    // it sets up logging and clears them before those streams go, so a late
    // use fails clearly instead of reaching a deleted stream.
    static void SetOutputStreams(std::ostream& console, std::ostream& log);
    static void ClearOutputStreams();
    // The streams set now, null when there are none: for a caller that puts
    // back what it found.
    static void GetOutputStreams(std::ostream*& console, std::ostream*& log);

    // ---- Kernel-only bridges to the GUI manager (arguments unchanged) -----------
    static void GUIManager_ConnectApplication(bool connect)
    {
        gui::Manager::Instance().ConnectApplication(connect);
    }
    static void GUIManager_NotifyApplicationWindowActive(bool active)
    {
        gui::Manager::Instance().NotifyApplicationWindowActive(active);
    }
    static void GUIManager_NotifyApplicationWindowCreated()
    {
        gui::Manager::Instance().NotifyApplicationWindowCreated();
    }
    static void GUIManager_BeginConnectHumanInterfaceDevices()
    {
        gui::Manager::Instance().BeginConnectHumanInterfaceDevices();
    }
    static void GUIManager_ConnectHumanInterfaceDevice(HumanInterfaceDevice& device)
    {
        gui::Manager::Instance().ConnectHumanInterfaceDevice(device);
    }
    static void GUIManager_EndConnectHumanInterfaceDevices()
    {
        gui::Manager::Instance().EndConnectHumanInterfaceDevices();
    }
    static void GUIManager_DisconnectHumanInterfaceDevices()
    {
        gui::Manager::Instance().DisconnectHumanInterfaceDevices();
    }
    static void GUIManager_SetTolerateMissingInputDevice(bool tolerate)
    {
        gui::Manager::Instance().SetTolerateMissingInputDevice(tolerate);
    }
    static void GUIManager_ConnectVideoRenderer(VideoRenderer& renderer)
    {
        gui::Manager::Instance().ConnectVideoRenderer(renderer);
    }
    static void GUIManager_DisconnectVideoRenderer()
    {
        gui::Manager::Instance().DisconnectVideoRenderer();
    }
    static void GUIManager_CreateVideoResources(bool afterReset)
    {
        gui::Manager::Instance().CreateVideoResources(afterReset);
    }
    static void GUIManager_ReleaseVideoResources(bool beforeReset)
    {
        gui::Manager::Instance().ReleaseVideoResources(beforeReset);
    }
    static void GUIManager_OnWindowResize(unsigned int width, unsigned int height)
    {
        gui::Manager::Instance().OnWindowResize(width, height);
    }

    // ---- Kernel-only bridges to a video renderer's protected operations ---------
    static void VideoRenderer_ConnectVideoSubsystem(VideoRenderer& renderer,
                                                    VideoSubsystem& subsystem);
    static void VideoRenderer_DisconnectVideoSubsystem(VideoRenderer& renderer);
    static void VideoRenderer_CreateVideoResources(VideoRenderer& renderer, bool postReset);
    static void VideoRenderer_ReleaseVideoResources(VideoRenderer& renderer, bool preReset);
    static void VideoRenderer_OnWindowResize(VideoRenderer& renderer, unsigned int width,
                                             unsigned int height);

private:
    friend std::ostream& GetConOut();
    friend std::ostream& GetLogOut();

    static SingletonSlot<Kernel> s_singleton;
    static std::ostream* s_conOut;
    static std::ostream* s_logOut;
};

// The kernel's console and log streams. Used before the kernel set them up,
// the debug variant reports it and every variant throws InvalidUsageException.
std::ostream& GetConOut();
std::ostream& GetLogOut();

} // namespace quillomard
