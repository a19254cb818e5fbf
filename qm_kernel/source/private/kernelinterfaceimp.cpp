// The kernel interface as far as the kernel's spine serves it: execution
// flags, thread record, requests through the frame-loop gate, plug-in
// parameters and generic extensions through the plug-in manager, observers
// and services, the video answers through the video manager and the input
// devices through the HID manager.
#include "basetools/assertion.h"
#include "basetools/effectors.h"
#include "basetools/exception.h"
#include "basetools/snapshotwalk.h"
#include "basetools/variableregistry.h"
#include "framework/application.h"
#include "framework/directinputconfig.h"
#include "framework/frameworkprofiler.h"
#include "framework/genericextension.h"
#include "framework/kernelobservers.h"
#include "framework/videoprofile.h"
#include "framework/videorenderer.h"
#include "framework/videorendererinfo.h"
#include "framework/videosubsystemwindow.h"
#include "platform/thread.h"
#include "private/appsubsystems.h"
#include "private/hidmanager.h"
#include "private/pluginmanager.h"
#include "private/qm_kernel.h"
#include "private/quillomardplugin.h"
#include "private/videomanager.h"

#include <algorithm>
#include <vector>

// Stores the set, passes it on to the HID manager and logs it. It can be called while there is no
// HID manager or no log yet: that step is then left out and the values are still stored.
void qm_kernel::SetExecutionParams(const quillomard::KernelExecutionParams& params)
{
    // Developer mode is the start-up's decision alone.
    const bool developerMode = m_executionParams.DeveloperMode;
    // The assignment overwrites DeveloperMode along with the rest, so the old value is saved
    // before it and put back after it. If start-up chose true and the caller passes false, true
    // remains.
    m_executionParams = params;
    m_executionParams.DeveloperMode = developerMode;
    // The manager gets the stored member and not the argument, so it sees the developer mode that
    // was kept.
    if (m_hidManager != nullptr)
        m_hidManager->SetAutoSamplingConfig(m_executionParams);
    // The log stream member is tested before GetLogOut is used, because level 0 sets the output
    // streams only after it has created that stream.
    if (m_logStream == nullptr)
        return;
    std::ostream& log = quillomard::GetLogOut();
    log << "KernelCommand: SetExecutionParams\n";
    m_executionParams.Dump(log, 1);
    log << std::endl;
}

void qm_kernel::GetExecutionParams(quillomard::KernelExecutionParams& params) const
{
    params = m_executionParams;
}

// Takes just the priority and the boost flag from the argument. The thread acted on is the
// recorded kernel thread, so a handle or id in the argument has no effect.
void qm_kernel::SetKernelThreadInfo(const quillomard::KernelThreadInfo& info)
{
    namespace platform = quillomard::platform;
    // What the thread took is stored, not what was asked for.
    platform::ThreadHandle thread = m_kernelThreadInfo.ThreadHandle;
    platform::SetThreadPriority(thread, info.Priority);
    // The platform call takes a "disable" flag while the record holds an "enable" flag, hence the
    // negation here and again when the value is read back.
    platform::SetThreadPriorityBoost(thread, !info.EnablePriorityBoost);
    m_kernelThreadInfo.Priority = platform::GetThreadPriority(thread);
    bool boostDisabled = false;
    // Boost counts as enabled unless the query succeeds and reports it disabled. A failed query
    // gives true, a successful one with boostDisabled set gives false.
    m_kernelThreadInfo.EnablePriorityBoost =
        !platform::GetThreadPriorityBoost(thread, boostDisabled) || !boostDisabled;
    if (m_logStream == nullptr)
        return;
    std::ostream& log = quillomard::GetLogOut();
    log << "KernelCommand: SetKernelThreadInfo\n";
    m_kernelThreadInfo.Dump(log, 1);
    log << std::endl;
}

void qm_kernel::GetKernelThreadInfo(quillomard::KernelThreadInfo& info) const
{
    info = m_kernelThreadInfo;
}

// Without a video manager or a video window the properties are dropped, not kept for a window made
// later.
void qm_kernel::SetMainWindowProperties(const quillomard::MainWindowProperties& properties)
{
    quillomard::VideoSubsystemWindow* window =
        m_videoManager == nullptr ? nullptr : m_videoManager->GetVideoWindow();
    if (window == nullptr)
        return;
    window->SetIcon(properties.Icon);
    window->SetText(properties.Text);
}

// Leaves the caller's structure as it was when there is no window, so a caller that must tell the
// cases apart has to preset it.
void qm_kernel::GetMainWindowProperties(quillomard::MainWindowProperties& properties)
{
    quillomard::VideoSubsystemWindow* window =
        m_videoManager == nullptr ? nullptr : m_videoManager->GetVideoWindow();
    if (window == nullptr)
        return;
    properties.Icon = window->GetIcon();
    properties.Text = window->GetText();
}

// The requests call this before they ask the gate, so a request that the gate turns down still
// shows up in the log.
void qm_kernel::WriteRequest(const char* commandName)
{
    if (m_logStream != nullptr)
        quillomard::GetLogOut() << "KernelCommand: " << commandName << std::endl;
}

// The requests share one order: log the name, ask the gate, record what is wanted, then leave the
// frame loop. A refused request changes no flag and no stored argument.
void qm_kernel::RequestShutdown()
{
    WriteRequest("RequestShutdown");
    if (!FrameLoopCommandGate())
        return;
    // The flag is set before LeaveFrameLoop, so that code running once the loop is left finds the
    // request already recorded.
    m_shutdownRequested = true;
    LeaveFrameLoop();
}

void qm_kernel::RequestHIDReconfig(const quillomard::DirectInputConfig& config, unsigned int flags)
{
    WriteRequest("RequestHIDReconfig");
    if (!FrameLoopCommandGate())
        return;
    // The manager is used without a null test, so the gate may let this request through only while
    // a HID manager exists. The same holds for the video manager and the application subsystems in
    // the two requests that follow.
    m_hidManager->SetRequestedConfig(config, flags);
    m_hidReconfigRequested = true;
    LeaveFrameLoop();
}

void qm_kernel::RequestVideoReconfig(const std::string& rendererPluginName,
                                     const quillomard::VideoConfig& config, unsigned int flags)
{
    WriteRequest("RequestVideoReconfig");
    if (!FrameLoopCommandGate())
        return;
    m_videoManager->SetReconfigRequest(rendererPluginName, config, flags);
    m_videoReconfigRequested = true;
    LeaveFrameLoop();
}

void qm_kernel::RequestSubsystemReconfig(unsigned int argument)
{
    WriteRequest("RequestSubsystemReconfig");
    if (!FrameLoopCommandGate())
        return;
    m_appSubsystems->SetReconfigArgument(argument);
    m_subsystemReconfigRequested = true;
    LeaveFrameLoop();
}

void qm_kernel::RequestGenericReconfig(unsigned int argument)
{
    WriteRequest("RequestGenericReconfig");
    if (!FrameLoopCommandGate())
        return;
    // This argument is kept in the kernel itself, while the other reconfig requests hand theirs to
    // the object concerned.
    m_genericReconfigRequested = true;
    m_genericReconfigArgument = argument;
    LeaveFrameLoop();
}

bool qm_kernel::SetPluginParameter(const std::string& pluginName,
                                   const quillomard::NamedParameter& parameter)
{
    // The null test comes first and short-circuits the call, so without a plug-in manager the
    // answer is simply false.
    return m_pluginManager != nullptr && m_pluginManager->SetPluginParameter(pluginName, parameter);
}

bool qm_kernel::GetPluginParameter(const std::string& pluginName, const std::string& parameterName,
                                   quillomard::NamedParameter& parameter)
{
    // With no plug-in manager the result is false and the output parameter is not touched.
    return m_pluginManager != nullptr &&
           m_pluginManager->GetPluginParameter(pluginName, parameterName, parameter);
}

unsigned int qm_kernel::GetNumGenericExtensions()
{
    return m_pluginManager == nullptr ? 0 : m_pluginManager->GetNumApplicationGenericExtensions();
}

quillomard::GenericExtension* qm_kernel::GetGenericExtension(unsigned int index)
{
    ASSERT(index < GetNumGenericExtensions(), "Generic extension index out-of-range.");
    // The assertion's condition is tested again, so that a bad index gives null where the
    // assertion does not end the run. It also covers a missing plug-in manager: the count is then
    // 0, no index passes, and the pointer below is not followed. The other indexed getters work
    // the same way.
    if (index >= GetNumGenericExtensions())
        return nullptr;
    return m_pluginManager->GetApplicationGenericExtension(index)->GetGenericExtension();
}

quillomard::GenericExtension* qm_kernel::FindGenericExtension(const std::string& pluginName,
                                                              const std::string& interfaceName)
{
    // Null stands both for no plug-in manager and for no match, so a caller cannot tell the two
    // apart.
    if (m_pluginManager == nullptr)
        return nullptr;
    GenericExtensionPlugin* plugin =
        m_pluginManager->FindApplicationGenericExtension(pluginName, interfaceName);
    return plugin == nullptr ? nullptr : plugin->GetGenericExtension();
}

namespace
{

// The video-subsystem plug-in a renderer needs; null when none is kept.
VideoSubsystemPlugin* MatchingSubsystem(const PluginManager& plugins,
                                        quillomard::VideoRenderer& renderer)
{
    // The link between the two plug-ins is an interface name: the renderer states which one it
    // needs and the manager looks it up.
    return plugins.FindVideoSubsystemPlugin(renderer.GetMatchingVideoSubsystemInterfaceName());
}

// Builds the description for a renderer found by index as well as for the active one. The profile
// in it is the subsystem's FilteredProfile, or an empty one when no subsystem matches.
quillomard::VideoRendererInfo MakeRendererInfo(const PluginManager& plugins,
                                               quillomard::VideoRenderer& renderer)
{
    const VideoSubsystemPlugin* subsystem = MatchingSubsystem(plugins, renderer);
    return quillomard::VideoRendererInfo(
        renderer.GetPluginInfo(), renderer.GetVideoRendererInterfaceName(),
        subsystem == nullptr ? quillomard::VideoProfile() : subsystem->FilteredProfile);
}

} // namespace

unsigned int qm_kernel::GetNumVideoRenderers()
{
    return m_pluginManager == nullptr ? 0 : m_pluginManager->GetNumVideoRenderers();
}

void qm_kernel::GetVideoRendererInfo(unsigned int index, quillomard::VideoRendererInfo& info)
{
    ASSERT(index < GetNumVideoRenderers(), "Video-renderer index out-of-range.");
    // On a bad index the caller's info keeps its old contents.
    if (index >= GetNumVideoRenderers())
        return;
    info = MakeRendererInfo(*m_pluginManager,
                            *m_pluginManager->GetVideoRendererPlugin(index)->GetVideoRenderer());
}

// Gives the CollectedProfile, while the renderer info carries the FilteredProfile. With a bad
// index or no matching subsystem the caller's profile stays as it was; it is not cleared.
void qm_kernel::GetVideoRendererProfile(unsigned int index, quillomard::VideoProfile& profile)
{
    ASSERT(index < GetNumVideoRenderers(), "Video-renderer index out-of-range.");
    if (index >= GetNumVideoRenderers())
        return;
    if (const VideoSubsystemPlugin* subsystem = MatchingSubsystem(
            *m_pluginManager, *m_pluginManager->GetVideoRendererPlugin(index)->GetVideoRenderer()))
        profile = subsystem->CollectedProfile;
}

quillomard::VideoRenderer* qm_kernel::GetActiveVideoRendererPtr()
{
    return m_videoManager == nullptr ? nullptr : m_videoManager->GetVideoRenderer();
}

void qm_kernel::GetActiveVideoRendererInfo(quillomard::VideoRendererInfo& info)
{
    // The plug-in manager is followed without a test: an active renderer is taken to imply that
    // the manager exists. Without a renderer the info is left alone.
    if (quillomard::VideoRenderer* renderer = GetActiveVideoRendererPtr())
        info = MakeRendererInfo(*m_pluginManager, *renderer);
}

void qm_kernel::GetActiveVideoProfile(quillomard::VideoProfile& profile)
{
    // Cleared first, so that an empty profile is the answer when there is no active renderer or no
    // matching subsystem. GetVideoRendererProfile leaves the old contents in those cases.
    profile.Clear();
    quillomard::VideoRenderer* renderer = GetActiveVideoRendererPtr();
    if (renderer == nullptr)
        return;
    if (const VideoSubsystemPlugin* subsystem = MatchingSubsystem(*m_pluginManager, *renderer))
        profile = subsystem->CollectedProfile;
}

unsigned int qm_kernel::GetNumHIDDrivers()
{
    return m_pluginManager == nullptr ? 0 : m_pluginManager->GetNumHIDDrivers();
}

void qm_kernel::GetHIDDriverInfo(unsigned int index, quillomard::PluginInfo& info)
{
    ASSERT(index < GetNumHIDDrivers(), "HID-driver index out-of-range.");
    if (index < GetNumHIDDrivers())
        info = m_pluginManager->GetHIDDriverPlugin(index)->GetPluginInfo();
}

unsigned int qm_kernel::GetNumHumanInterfaceDevices()
{
    return m_hidManager == nullptr ? 0 : m_hidManager->GetNumHumanInterfaceDevices();
}

quillomard::HumanInterfaceDevice* qm_kernel::GetHumanInterfaceDevice(unsigned int index)
{
    ASSERT(index < GetNumHumanInterfaceDevices(), "Human-interface-device index out-of-range.");
    if (index >= GetNumHumanInterfaceDevices())
        return nullptr;
    return m_hidManager->GetHumanInterfaceDevice(index);
}

void qm_kernel::GetDirectInputConfig(quillomard::DirectInputConfig& config)
{
    // The output is written either way: without a HID manager the caller gets a
    // default-constructed configuration and no leftover values.
    if (m_hidManager != nullptr)
        m_hidManager->GetDirectInputConfig(config);
    else
        config = quillomard::DirectInputConfig();
}

quillomard::Profiler& qm_kernel::GetProfiler()
{
    // A reference cannot express "none", so a call while no profiler exists ends in an exception.
    // Level 0 creates the profiler.
    if (m_profiler == nullptr)
        throw quillomard::InvalidUsageException();
    return *m_profiler;
}

quillomard::VariableRegistry& qm_kernel::GetVariableRegistry()
{
    // Same rule as for the profiler: the caller gets a live registry or an exception.
    if (m_variableRegistry == nullptr)
        throw quillomard::InvalidUsageException();
    return *m_variableRegistry;
}

namespace
{

// Each observer at most once; null is no observer, and there is no list
// outside level 0. A walk under way copes with any change.
template <typename Observer>
void AddObserver(std::vector<Observer*>* list, Observer* observer)
{
    // New observers go to the end, so the list keeps the order of registration. Registering the
    // same pointer twice leaves one entry, and one unregister call is then enough.
    if (list != nullptr && observer != nullptr &&
        std::find(list->begin(), list->end(), observer) == list->end())
        list->push_back(observer);
}

template <typename Observer>
void RemoveObserver(std::vector<Observer*>* list, const Observer* observer)
{
    // Removing an observer that is not in the list changes nothing.
    if (list != nullptr)
        std::erase(*list, observer);
}

template <typename Observer>
void RemoveAllObservers(std::vector<Observer*>* list)
{
    // Just the pointers go; the observers themselves are not deleted and stay with whoever
    // registered them.
    if (list != nullptr)
        list->clear();
}

} // namespace

void qm_kernel::RegisterFrameObserver(quillomard::FrameObserver* observer)
{
    ASSERT(m_frameObserverChangesAllowed, "Register/Unregister frame observer not allowed.");
    AddObserver(m_frameObservers, observer);
}

void qm_kernel::UnregisterFrameObserver(quillomard::FrameObserver* observer)
{
    ASSERT(m_frameObserverChangesAllowed, "Register/Unregister frame observer not allowed.");
    RemoveObserver(m_frameObservers, observer);
}

void qm_kernel::UnregisterAllFrameObservers()
{
    ASSERT(m_frameObserverChangesAllowed, "Register/Unregister frame observer not allowed.");
    RemoveAllObservers(m_frameObservers);
}

void qm_kernel::RegisterReconfigObserver(quillomard::ReconfigObserver* observer)
{
    // NotifyReconfigObservers hands this same flag to its walk, so a change attempted from inside
    // a reconfig callback meets the assertion.
    ASSERT(m_reconfigObserverChangesAllowed, "Register/Unregister reconfig observer not allowed.");
    AddObserver(m_reconfigObservers, observer);
}

void qm_kernel::UnregisterReconfigObserver(quillomard::ReconfigObserver* observer)
{
    ASSERT(m_reconfigObserverChangesAllowed, "Register/Unregister reconfig observer not allowed.");
    RemoveObserver(m_reconfigObservers, observer);
}

void qm_kernel::UnregisterAllReconfigObservers()
{
    ASSERT(m_reconfigObserverChangesAllowed, "Register/Unregister reconfig observer not allowed.");
    RemoveAllObservers(m_reconfigObservers);
}

// Tells the observers first and the application after them. It needs an active renderer and an
// application, as neither is tested here.
void qm_kernel::NotifyVSyncUpdate()
{
    // Read once, so that the observers and the application are told the same value.
    const bool vsync = GetActiveVideoRenderer().GetVideoConfig().Hints.VSync;
    NotifyVSyncReconfigObservers(vsync);
    m_application->OnVSyncUpdate(vsync);
}

// The shared frame of the three notifications: an opening log line, one call of notify for an
// observer at a time, and a closing line end. The observer list is followed without a test, so it
// must exist when this runs.
template <typename Notify>
void qm_kernel::NotifyReconfigObservers(const char* line, Notify notify)
{
    std::ostream& log = quillomard::GetLogOut();
    log << line;
    {
        // Changes are barred from after the opening line to before the closing one.
        quillomard::SnapshotWalk<quillomard::ReconfigObserver> walk(
            *m_reconfigObservers, m_reconfigObserverChangesAllowed);
        // Null ends the walk. It cannot be mistaken for an entry, because AddObserver refuses
        // null.
        while (quillomard::ReconfigObserver* const observer = walk.Next())
            notify(*observer);
    }
    log << '\n';
}

void qm_kernel::NotifyVideoReconfigObservers()
{
    NotifyReconfigObservers("Notifying video-reconfig observers.\n",
                            [](quillomard::ReconfigObserver& observer)
                            { observer.OnVideoReconfig(); });
}

void qm_kernel::NotifyHIDReconfigObservers()
{
    NotifyReconfigObservers("Notifying hid-reconfig observers.\n",
                            [](quillomard::ReconfigObserver& observer)
                            { observer.OnHIDReconfig(); });
}

void qm_kernel::NotifyVSyncReconfigObservers(bool vsync)
{
    // The walk passes nothing but the observer, so the new setting travels in the lambda's
    // capture.
    NotifyReconfigObservers("Notifying vsync-reconfig observers.\n",
                            [vsync](quillomard::ReconfigObserver& observer)
                            { observer.OnVSyncReconfig(vsync); });
}
