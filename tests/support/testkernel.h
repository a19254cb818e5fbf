// A kernel for tests: it registers itself as the kernel singleton for its
// lifetime and answers every operation of the kernel interface from plain
// members that a test sets and reads. It owns a set of console buffers, a
// profiler and a variable registry, keeps the execution flags it is given (the
// defaults at first), records the requests it receives, and keeps observer
// lists as the kernel program does (the debug variant reports changes during
// a notification). RunFrame tells the frame observers of one frame. The
// protected services of the interface (output streams, bridges) are public
// here. One at a time.
#pragma once

#include "basetools/assertion.h"
#include "basetools/consolebuffers.h"
#include "basetools/profiler.h"
#include "basetools/snapshotwalk.h"
#include "basetools/variableregistry.h"
#include "framework/directinputconfig.h"
#include "framework/genericextension.h"
#include "framework/kernel.h"
#include "framework/kernelexecutionparams.h"
#include "framework/kernelobservers.h"
#include "framework/kernelthreadinfo.h"
#include "framework/mainwindowproperties.h"
#include "framework/videoproperties.h"
#include "framework/videorendererinfo.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace quillomard::testing_support
{

// Answers kernel queries from state that setters put in place and keeps incoming requests for
// later reading. Nothing here acts on a request: a recorded video or input reconfiguration reaches
// the observers only when a test calls the matching Notify method. Frames likewise advance only
// through RunFrame, which publishes the frame state, walks the frame observers and then raises the
// counter that GetFrameCount answers. Frame and reconfiguration observers have separate lists,
// each paired with a flag that its register and unregister methods assert on and that is handed to
// the walk during a notification. Plug-ins, extensions, devices and observers are held as plain
// pointers, so they must outlive their use here.
class TestKernel : public Kernel
{
public:
    TestKernel() = default;
    // Parameters given here are not counted as a call, so SetExecutionParamsCalls still answers 0
    // until SetExecutionParams runs.
    explicit TestKernel(const KernelExecutionParams& params) : m_params(params) {}

    // The convenience forms beside the slots of the same names.
    using Kernel::ClearOutputStreams;
    using Kernel::GetOutputStreams;
    using Kernel::GUIManager_BeginConnectHumanInterfaceDevices;
    using Kernel::GUIManager_ConnectApplication;
    using Kernel::GUIManager_ConnectHumanInterfaceDevice;
    using Kernel::GUIManager_ConnectVideoRenderer;
    using Kernel::GUIManager_CreateVideoResources;
    using Kernel::GUIManager_DisconnectHumanInterfaceDevices;
    using Kernel::GUIManager_DisconnectVideoRenderer;
    using Kernel::GUIManager_EndConnectHumanInterfaceDevices;
    using Kernel::GUIManager_NotifyApplicationWindowActive;
    using Kernel::GUIManager_NotifyApplicationWindowCreated;
    using Kernel::GUIManager_OnWindowResize;
    using Kernel::GUIManager_ReleaseVideoResources;
    using Kernel::GUIManager_SetTolerateMissingInputDevice;
    using Kernel::RequestHIDReconfig;
    using Kernel::RequestVideoReconfig;
    using Kernel::SetOutputStreams;
    using Kernel::VideoRenderer_ConnectVideoSubsystem;
    using Kernel::VideoRenderer_CreateVideoResources;
    using Kernel::VideoRenderer_DisconnectVideoSubsystem;
    using Kernel::VideoRenderer_OnWindowResize;
    using Kernel::VideoRenderer_ReleaseVideoResources;

    // ---- Execution flags, thread, level, window ----------------------------------
    void SetExecutionParams(const KernelExecutionParams& params) override
    {
        // Replaces the whole set, including changes a test made through Params, and counts the
        // call even when the values are the same.
        m_params = params;
        ++m_setExecutionParamsCalls;
    }
    void GetExecutionParams(KernelExecutionParams& params) const override { params = m_params; }
    void SetKernelThreadInfo(const KernelThreadInfo& info) override
    {
        // Takes over these two fields one by one instead of assigning the whole structure, so
        // whatever else the stored info holds stays as it was. A test can reach the rest through
        // ThreadInfo.
        m_threadInfo.Priority = info.Priority;
        m_threadInfo.EnablePriorityBoost = info.EnablePriorityBoost;
    }
    void GetKernelThreadInfo(KernelThreadInfo& info) const override { info = m_threadInfo; }
    eKernelLevel GetKernelLevel() override { return m_level; }
    bool IsAppWindowActive() override { return m_appWindowActive; }
    void SetMainWindowProperties(const MainWindowProperties& properties) override
    {
        m_mainWindow = properties;
    }
    void GetMainWindowProperties(MainWindowProperties& properties) override
    {
        properties = m_mainWindow;
    }

    // ---- Requests: recorded --------------------------------------------------------
    void RequestShutdown() override { ++m_shutdownRequests; }
    void RequestHIDReconfig(const DirectInputConfig& config, unsigned int flags) override
    {
        // The counter grows with each request, but the configuration and flags are overwritten.
        // After two requests the count is 2 and only the second configuration can be read back.
        // GetDirectInputConfig is unaffected, since it answers from a separate member.
        ++m_hidReconfigRequests;
        m_hidReconfigConfig = config;
        m_hidReconfigFlags = flags;
    }
    void RequestVideoReconfig(const std::string& rendererPluginName, const VideoConfig& config,
                              unsigned int flags) override
    {
        // As with the input request, only the latest renderer name, configuration and flags are
        // kept beside the running count. The active renderer does not change.
        ++m_videoReconfigRequests;
        m_videoReconfigRenderer = rendererPluginName;
        m_videoReconfigConfig = config;
        m_videoReconfigFlags = flags;
    }
    void RequestSubsystemReconfig(unsigned int argument) override
    {
        // Arguments are appended, so order and repeats are kept: requests with 3, 5 and 3 read
        // back as 3, 5, 3. The size of the list serves as the request count.
        m_subsystemReconfigArguments.push_back(argument);
    }
    void RequestGenericReconfig(unsigned int argument) override
    {
        m_genericReconfigArguments.push_back(argument);
    }

    // ---- Plug-ins --------------------------------------------------------------------
    bool SetPluginParameter(const std::string& pluginName, const NamedParameter& parameter) override
    {
        // The plug-in answers for itself; the kernel only looks it up by exact name. An unknown
        // name gives false without touching a plug-in. A stored pointer is dereferenced unchecked,
        // so AddPlugin must be given a non-null one.
        const auto found = m_plugins.find(pluginName);
        return found != m_plugins.end() && found->second->SetPluginParameter(parameter);
    }
    bool GetPluginParameter(const std::string& pluginName, const std::string& parameterName,
                            NamedParameter& parameter) override
    {
        // False means either an unknown plug-in name or a refusal by the plug-in itself. For an
        // unknown name, parameter is left as the caller passed it.
        const auto found = m_plugins.find(pluginName);
        return found != m_plugins.end() &&
               found->second->GetPluginParameter(parameterName, parameter);
    }
    unsigned int GetNumGenericExtensions() override
    {
        return static_cast<unsigned int>(m_genericExtensions.size());
    }
    GenericExtension* GetGenericExtension(unsigned int index) override
    {
        // The range is tested again after the assertion, so where ASSERT lets execution go on, a
        // bad index gives null and does not read past the end. With an empty list even index 0 is
        // out of range.
        ASSERT(index < m_genericExtensions.size(), "Generic extension index out-of-range.");
        return index < m_genericExtensions.size() ? m_genericExtensions[index] : nullptr;
    }
    GenericExtension* FindGenericExtension(const std::string& pluginName,
                                           const std::string& interfaceName) override
    {
        // Both names must match, and the first match in the order of adding wins. Each entry is
        // dereferenced, so the list must hold no null pointers.
        for (GenericExtension* extension : m_genericExtensions)
        {
            if (extension->GetPluginInfo().GetPluginName() == pluginName &&
                extension->GetGenericExtensionInterfaceName() == interfaceName)
                return extension;
        }
        return nullptr;
    }
    Application* GetApplicationPtr() override { return m_application; }

    // ---- Video: the renderer list and the active renderer are whatever a test sets ----
    unsigned int GetNumVideoRenderers() override
    {
        return static_cast<unsigned int>(m_videoRenderers.size());
    }
    void GetVideoRendererInfo(unsigned int index, VideoRendererInfo& info) override
    {
        // On a bad index info is left untouched, so a caller that gets past the assertion still
        // sees its own earlier values.
        ASSERT(index < m_videoRenderers.size(), "Video-renderer index out-of-range.");
        if (index < m_videoRenderers.size())
            info = m_videoRenderers[index];
    }
    void GetVideoRendererProfile(unsigned int index, VideoProfile& profile) override
    {
        // The profile comes out of the listed renderer info, unlike GetActiveVideoProfile, which
        // answers from a member set on its own. The two can therefore differ for the same
        // renderer.
        ASSERT(index < m_videoRenderers.size(), "Video-renderer index out-of-range.");
        if (index < m_videoRenderers.size())
            profile = m_videoRenderers[index].GetVideoProfile();
    }
    // The pointer, the info and the profile of the active renderer are independent members.
    // Setting one does not update the others, so a test that needs them to agree must set them
    // all.
    VideoRenderer* GetActiveVideoRendererPtr() override { return m_activeVideoRenderer; }
    void GetActiveVideoRendererInfo(VideoRendererInfo& info) override
    {
        info = m_activeVideoRendererInfo;
    }
    void GetActiveVideoProfile(VideoProfile& profile) override { profile = m_activeVideoProfile; }

    // ---- Input devices ---------------------------------------------------------------
    unsigned int GetNumHIDDrivers() override { return 0; }
    void GetHIDDriverInfo(unsigned int, PluginInfo&) override
    {
        // The driver count is fixed at 0, so no index is valid and the info is never filled in.
        ASSERT(false, "HID-driver index out-of-range.");
    }
    unsigned int GetNumHumanInterfaceDevices() override
    {
        return static_cast<unsigned int>(m_devices.size());
    }
    HumanInterfaceDevice* GetHumanInterfaceDevice(unsigned int index) override
    {
        // Indexes follow the order of adding and shift down when an earlier device is removed:
        // with three devices, removing the first makes the former second one index 0.
        ASSERT(index < m_devices.size(), "Human-interface-device index out-of-range.");
        return index < m_devices.size() ? m_devices[index] : nullptr;
    }
    void GetDirectInputConfig(DirectInputConfig& config) override { config = m_directInputConfig; }

    // ---- Frames ------------------------------------------------------------------------
    void SetFrameCount(unsigned int count) override { m_frameCount = count; }
    unsigned int GetFrameCount() override { return m_frameCount; }
    bool IsInsideFrame() override { return m_insideFrame; }
    // Keeps the value of the last RunFrame after that frame has ended, and is 0 before the first
    // one.
    double GetFrameTimeDelta() override { return m_frameTimeDelta; }

    // ---- Services ----------------------------------------------------------------------
    Profiler& GetProfiler() override { return m_profiler; }
    ConsoleBuffers* GetConsoleBuffers() override
    {
        return m_hasConsoleBuffers ? &m_consoleBuffers : nullptr;
    }
    VariableRegistry& GetVariableRegistry() override { return m_variableRegistry; }

    // ---- Observers ---------------------------------------------------------------------
    void RegisterFrameObserver(FrameObserver* observer) override
    {
        // The assertion checks the flag shared with the walk in RunFrame. Null and repeated
        // registrations are then dropped by AddObserver.
        ASSERT(m_frameObserverChangesAllowed, "Register/Unregister frame observer not allowed.");
        AddObserver(m_frameObservers, observer);
    }
    void UnregisterFrameObserver(FrameObserver* observer) override
    {
        // Unregistering an observer that is not in the list changes nothing.
        ASSERT(m_frameObserverChangesAllowed, "Register/Unregister frame observer not allowed.");
        Remove(m_frameObservers, observer);
    }
    void UnregisterAllFrameObservers() override
    {
        ASSERT(m_frameObserverChangesAllowed, "Register/Unregister frame observer not allowed.");
        m_frameObservers.clear();
    }
    void RegisterReconfigObserver(ReconfigObserver* observer) override
    {
        // The reconfiguration list has its own flag, so this check is independent of the one for
        // frame observers.
        ASSERT(m_reconfigObserverChangesAllowed,
               "Register/Unregister reconfig observer not allowed.");
        AddObserver(m_reconfigObservers, observer);
    }
    void UnregisterReconfigObserver(ReconfigObserver* observer) override
    {
        ASSERT(m_reconfigObserverChangesAllowed,
               "Register/Unregister reconfig observer not allowed.");
        Remove(m_reconfigObservers, observer);
    }
    void UnregisterAllReconfigObservers() override
    {
        ASSERT(m_reconfigObserverChangesAllowed,
               "Register/Unregister reconfig observer not allowed.");
        m_reconfigObservers.clear();
    }
    // With the vertical-sync value a test sets.
    void NotifyVSyncUpdate() override
    {
        // Counted before the observers are told, so one that reads VSyncUpdates in its callback
        // already finds this update included. The count goes up even with no observers registered.
        ++m_vsyncUpdates;
        NotifyReconfigObservers([this](ReconfigObserver& o) { o.OnVSyncReconfig(m_vsync); });
    }

    // ---- Driving the observers -----------------------------------------------------------
    // One frame: the frame observers are told (those that ask leave the list
    // afterwards), then the frame counter goes up.
    void RunFrame(double timeDelta)
    {
        // The time delta and the inside-frame flag are set before the walk, so an observer that
        // asks the kernel during OnFrame gets the values of the running frame.
        m_frameTimeDelta = timeDelta;
        m_insideFrame = true;
        SnapshotWalk<FrameObserver> walk(m_frameObservers, m_frameObserverChangesAllowed);
        while (FrameObserver* const observer = walk.Next())
        {
            // Declared inside the loop so that each observer starts from false; one observer's
            // wish to leave must not carry over to the next.
            bool remove = false;
            // The counter has not been raised yet, so observers of the first frame get 0, the same
            // number GetFrameCount answers during the call.
            observer->OnFrame(remove, m_frameCount, timeDelta);
            // Uses Remove directly because UnregisterFrameObserver asserts on the flag handed to
            // the walk. The list shrinks while the walk is under way, so this loop depends on the
            // walk coping with that; a plain iterator over the list would be invalidated.
            if (remove)
                Remove(m_frameObservers, observer);
        }
        m_insideFrame = false;
        ++m_frameCount;
    }
    void NotifyVideoReconfig()
    {
        // Can be called without an earlier RequestVideoReconfig, and leaves the recorded requests
        // as they are.
        NotifyReconfigObservers([](ReconfigObserver& o) { o.OnVideoReconfig(); });
    }
    void NotifyHIDReconfig()
    {
        NotifyReconfigObservers([](ReconfigObserver& o) { o.OnHIDReconfig(); });
    }

    // ---- What tests set and read ---------------------------------------------------------
    KernelExecutionParams& Params() { return m_params; }
    unsigned int SetExecutionParamsCalls() const { return m_setExecutionParamsCalls; }
    // Without: GetConsoleBuffers answers null, as before start-up creates them.
    void SetHasConsoleBuffers(bool has) { m_hasConsoleBuffers = has; }
    void SetKernelLevel(eKernelLevel level) { m_level = level; }
    void SetAppWindowActive(bool active) { m_appWindowActive = active; }
    void SetApplication(Application* application) { m_application = application; }
    void SetActiveVideoRenderer(VideoRenderer* renderer) { m_activeVideoRenderer = renderer; }
    void SetVSync(bool vsync) { m_vsync = vsync; }
    // What the active-renderer queries answer (empty at first).
    void SetActiveVideoRendererInfo(const VideoRendererInfo& info, const VideoProfile& unfiltered)
    {
        // Both values are stored as given; the profile is not derived from the info.
        m_activeVideoRendererInfo = info;
        m_activeVideoProfile = unfiltered;
    }
    // In the kernel's order.
    void AddVideoRenderer(const VideoRendererInfo& info) { m_videoRenderers.push_back(info); }
    // Not owned; found under their plug-in names.
    void AddPlugin(const std::string& name, Plugin* plugin) { m_plugins[name] = plugin; }
    // The order of adding sets the index for GetGenericExtension. This does not enter the
    // extension in the plug-in map, so the plug-in parameter calls find it only if AddPlugin is
    // called as well.
    void AddGenericExtension(GenericExtension* extension)
    {
        m_genericExtensions.push_back(extension);
    }
    // No check for null or duplicates: a device added twice is counted twice, and
    // RemoveHumanInterfaceDevice then takes out both entries.
    void AddHumanInterfaceDevice(HumanInterfaceDevice* device) { m_devices.push_back(device); }
    void RemoveHumanInterfaceDevice(HumanInterfaceDevice* device) { Remove(m_devices, device); }
    // The configuration in force that GetDirectInputConfig answers.
    void SetDirectInputConfig(const DirectInputConfig& config) { m_directInputConfig = config; }

    // A reference to the live list, not a copy, so it shows later registrations and removals.
    const std::vector<FrameObserver*>& FrameObservers() const { return m_frameObservers; }
    const std::vector<ReconfigObserver*>& ReconfigObservers() const { return m_reconfigObservers; }
    KernelThreadInfo& ThreadInfo() { return m_threadInfo; }
    unsigned int ShutdownRequests() const { return m_shutdownRequests; }
    unsigned int HIDReconfigRequests() const { return m_hidReconfigRequests; }
    const DirectInputConfig& HIDReconfigConfig() const { return m_hidReconfigConfig; }
    unsigned int HIDReconfigFlags() const { return m_hidReconfigFlags; }
    unsigned int VideoReconfigRequests() const { return m_videoReconfigRequests; }
    const std::string& VideoReconfigRenderer() const { return m_videoReconfigRenderer; }
    const VideoConfig& VideoReconfigConfig() const { return m_videoReconfigConfig; }
    unsigned int VideoReconfigFlags() const { return m_videoReconfigFlags; }
    const std::vector<unsigned int>& SubsystemReconfigArguments() const
    {
        return m_subsystemReconfigArguments;
    }
    const std::vector<unsigned int>& GenericReconfigArguments() const
    {
        return m_genericReconfigArguments;
    }
    unsigned int VSyncUpdates() const { return m_vsyncUpdates; }

private:
    // Takes out every entry equal to item and closes the gaps, keeping the others in order: a, b,
    // a without a leaves b. An absent item changes nothing, and the object pointed to is not
    // deleted.
    template <class T>
    static void Remove(std::vector<T*>& list, T* item)
    {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
    // Once at most; null is no observer.
    template <class T>
    static void AddObserver(std::vector<T*>& list, T* observer)
    {
        // A repeated registration keeps the observer's first position, so it is told once per
        // notification. The search is linear.
        if (observer != nullptr && std::find(list.begin(), list.end(), observer) == list.end())
            list.push_back(observer);
    }
    // Shared by the three reconfiguration notifications, which differ only in the callback that
    // call makes on each observer. Unlike RunFrame, it offers observers no way to ask for removal.
    template <class Call>
    void NotifyReconfigObservers(Call call)
    {
        SnapshotWalk<ReconfigObserver> walk(m_reconfigObservers, m_reconfigObserverChangesAllowed);
        while (ReconfigObserver* const observer = walk.Next())
            call(*observer);
    }

    ConsoleBuffers m_consoleBuffers;
    Profiler m_profiler;
    VariableRegistry m_variableRegistry{"Global"};
    KernelExecutionParams m_params{false};
    unsigned int m_setExecutionParamsCalls = 0;
    // Only decides whether GetConsoleBuffers hands out the buffers. The object itself lives as
    // long as the kernel, so its contents survive switching this off and on.
    bool m_hasConsoleBuffers = true;
    KernelThreadInfo m_threadInfo;
    eKernelLevel m_level = KernelLevel_ProcessSetup;
    bool m_appWindowActive = true;
    MainWindowProperties m_mainWindow;
    Application* m_application = nullptr;
    VideoRenderer* m_activeVideoRenderer = nullptr;
    std::vector<VideoRendererInfo> m_videoRenderers;
    VideoRendererInfo m_activeVideoRendererInfo;
    VideoProfile m_activeVideoProfile;
    bool m_vsync = false;
    // One plug-in per name: adding a second under the same name replaces the first.
    std::map<std::string, Plugin*> m_plugins;
    std::vector<GenericExtension*> m_genericExtensions;
    std::vector<HumanInterfaceDevice*> m_devices;
    DirectInputConfig m_directInputConfig;
    unsigned int m_frameCount = 0;
    bool m_insideFrame = false;
    double m_frameTimeDelta = 0;
    // An observer must leave this list before it is destroyed, or the next RunFrame would call
    // through a dangling pointer.
    std::vector<FrameObserver*> m_frameObservers;
    std::vector<ReconfigObserver*> m_reconfigObservers;
    // Both flags start true so that registration is allowed outside a notification. This class
    // never assigns them afterwards; it only passes them to the walks.
    bool m_frameObserverChangesAllowed = true;
    bool m_reconfigObserverChangesAllowed = true;
    unsigned int m_shutdownRequests = 0;
    unsigned int m_hidReconfigRequests = 0;
    DirectInputConfig m_hidReconfigConfig;
    unsigned int m_hidReconfigFlags = 0;
    unsigned int m_videoReconfigRequests = 0;
    std::string m_videoReconfigRenderer;
    VideoConfig m_videoReconfigConfig;
    unsigned int m_videoReconfigFlags = 0;
    std::vector<unsigned int> m_subsystemReconfigArguments;
    std::vector<unsigned int> m_genericReconfigArguments;
    unsigned int m_vsyncUpdates = 0;
};

// The defaults with developer mode on.
inline KernelExecutionParams DeveloperModeParams()
{
    // Built with the same argument as the kernel's own default parameters, so a TestKernel
    // constructed from the result differs from a default one at most in DeveloperMode.
    KernelExecutionParams params(false);
    params.DeveloperMode = true;
    return params;
}

} // namespace quillomard::testing_support
