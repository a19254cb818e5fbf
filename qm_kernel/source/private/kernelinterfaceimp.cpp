// The kernel interface as far as the kernel's spine serves it: execution
// flags, thread record, requests through the frame-loop gate, plug-in
// parameters and generic extensions through the plug-in manager, observers
// and services. Video and input answers are empty until the video and HID
// managers exist.
#include "basetools/assertion.h"
#include "basetools/effectors.h"
#include "basetools/exception.h"
#include "basetools/variableregistry.h"
#include "framework/directinputconfig.h"
#include "framework/frameworkprofiler.h"
#include "framework/genericextension.h"
#include "framework/kernelobservers.h"
#include "framework/videoprofile.h"
#include "framework/videorendererinfo.h"
#include "private/appsubsystems.h"
#include "private/pluginmanager.h"
#include "private/qm_kernel.h"

#include <algorithm>

void qm_kernel::SetExecutionParams(const quillomard::KernelExecutionParams& params)
{
    m_executionParams = params;
}

void qm_kernel::GetExecutionParams(quillomard::KernelExecutionParams& params) const
{
    params = m_executionParams;
}

void qm_kernel::SetKernelThreadInfo(const quillomard::KernelThreadInfo& info)
{
    m_kernelThreadInfo.Priority = info.Priority;
    m_kernelThreadInfo.EnablePriorityBoost = info.EnablePriorityBoost;
}

void qm_kernel::GetKernelThreadInfo(quillomard::KernelThreadInfo& info) const
{
    info = m_kernelThreadInfo;
}

void qm_kernel::SetMainWindowProperties(const quillomard::MainWindowProperties& properties)
{
    m_mainWindowProperties = properties;
}

void qm_kernel::GetMainWindowProperties(quillomard::MainWindowProperties& properties)
{
    properties = m_mainWindowProperties;
}

void qm_kernel::WriteRequest(const char* commandName)
{
    if (m_logStream != nullptr)
        quillomard::GetLogOut() << "KernelCommand: " << commandName << std::endl;
}

void qm_kernel::RequestShutdown()
{
    WriteRequest("RequestShutdown");
    if (!FrameLoopCommandGate())
        return;
    m_shutdownRequested = true;
    LeaveFrameLoop();
}

void qm_kernel::RequestHIDReconfig(const quillomard::DirectInputConfig&, unsigned int)
{
    WriteRequest("RequestHIDReconfig");
    if (!FrameLoopCommandGate())
        return;
    m_hidReconfigRequested = true;
    LeaveFrameLoop();
}

void qm_kernel::RequestVideoReconfig(const std::string&, const quillomard::VideoConfig&,
                                     unsigned int)
{
    WriteRequest("RequestVideoReconfig");
    if (!FrameLoopCommandGate())
        return;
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
    m_genericReconfigRequested = true;
    m_genericReconfigArgument = argument;
    LeaveFrameLoop();
}

bool qm_kernel::SetPluginParameter(const std::string& pluginName,
                                   const quillomard::NamedParameter& parameter)
{
    return m_pluginManager != nullptr && m_pluginManager->SetPluginParameter(pluginName, parameter);
}

bool qm_kernel::GetPluginParameter(const std::string& pluginName, const std::string& parameterName,
                                   quillomard::NamedParameter& parameter)
{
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
    if (index >= GetNumGenericExtensions())
        return nullptr;
    return m_pluginManager->GetApplicationGenericExtension(index)->GetGenericExtension();
}

quillomard::GenericExtension* qm_kernel::FindGenericExtension(const std::string& pluginName,
                                                              const std::string& interfaceName)
{
    if (m_pluginManager == nullptr)
        return nullptr;
    GenericExtensionPlugin* plugin =
        m_pluginManager->FindApplicationGenericExtension(pluginName, interfaceName);
    return plugin == nullptr ? nullptr : plugin->GetGenericExtension();
}

unsigned int qm_kernel::GetNumVideoRenderers()
{
    return 0;
}

void qm_kernel::GetVideoRendererInfo(unsigned int, quillomard::VideoRendererInfo&)
{
    ASSERT(false, "Video-renderer index out-of-range.");
}

void qm_kernel::GetVideoRendererProfile(unsigned int, quillomard::VideoProfile&)
{
    ASSERT(false, "Video-renderer index out-of-range.");
}

void qm_kernel::GetActiveVideoRendererInfo(quillomard::VideoRendererInfo&) {}

void qm_kernel::GetActiveVideoProfile(quillomard::VideoProfile& profile)
{
    profile.Clear();
}

unsigned int qm_kernel::GetNumHIDDrivers()
{
    return 0;
}

void qm_kernel::GetHIDDriverInfo(unsigned int, quillomard::PluginInfo&)
{
    ASSERT(false, "HID-driver index out-of-range.");
}

quillomard::HumanInterfaceDevice* qm_kernel::GetHumanInterfaceDevice(unsigned int)
{
    ASSERT(false, "Human-interface-device index out-of-range.");
    return nullptr;
}

void qm_kernel::GetDirectInputConfig(quillomard::DirectInputConfig& config)
{
    config = quillomard::DirectInputConfig();
}

quillomard::Profiler& qm_kernel::GetProfiler()
{
    if (m_profiler == nullptr)
        throw quillomard::InvalidUsageException();
    return *m_profiler;
}

quillomard::VariableRegistry& qm_kernel::GetVariableRegistry()
{
    if (m_variableRegistry == nullptr)
        throw quillomard::InvalidUsageException();
    return *m_variableRegistry;
}

namespace
{

template <typename T>
void AddOnce(std::vector<T*>* list, T* item)
{
    if (list != nullptr && std::find(list->begin(), list->end(), item) == list->end())
        list->push_back(item);
}

template <typename T>
void RemoveFrom(std::vector<T*>* list, T* item)
{
    if (list != nullptr)
        list->erase(std::remove(list->begin(), list->end(), item), list->end());
}

} // namespace

void qm_kernel::RegisterFrameObserver(quillomard::FrameObserver* observer)
{
    ASSERT(m_frameObserverChangesAllowed, "Register/Unregister frame observer not allowed.");
    AddOnce(m_frameObservers, observer);
}

void qm_kernel::UnregisterFrameObserver(quillomard::FrameObserver* observer)
{
    ASSERT(m_frameObserverChangesAllowed, "Register/Unregister frame observer not allowed.");
    RemoveFrom(m_frameObservers, observer);
}

void qm_kernel::UnregisterAllFrameObservers()
{
    ASSERT(m_frameObserverChangesAllowed, "Register/Unregister frame observer not allowed.");
    if (m_frameObservers != nullptr)
        m_frameObservers->clear();
}

void qm_kernel::RegisterReconfigObserver(quillomard::ReconfigObserver* observer)
{
    ASSERT(m_reconfigObserverChangesAllowed, "Register/Unregister reconfig observer not allowed.");
    AddOnce(m_reconfigObservers, observer);
}

void qm_kernel::UnregisterReconfigObserver(quillomard::ReconfigObserver* observer)
{
    ASSERT(m_reconfigObserverChangesAllowed, "Register/Unregister reconfig observer not allowed.");
    RemoveFrom(m_reconfigObservers, observer);
}

void qm_kernel::UnregisterAllReconfigObservers()
{
    ASSERT(m_reconfigObserverChangesAllowed, "Register/Unregister reconfig observer not allowed.");
    if (m_reconfigObservers != nullptr)
        m_reconfigObservers->clear();
}

void qm_kernel::NotifyVSyncUpdate() {}

template <typename Notify>
void qm_kernel::NotifyReconfigObservers(const char* line, Notify notify)
{
    std::ostream& log = quillomard::GetLogOut();
    log << line;
    m_reconfigObserverChangesAllowed = false;
    for (quillomard::ReconfigObserver* observer : *m_reconfigObservers)
        notify(*observer);
    m_reconfigObserverChangesAllowed = true;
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
    NotifyReconfigObservers("Notifying vsync-reconfig observers.\n",
                            [vsync](quillomard::ReconfigObserver& observer)
                            { observer.OnVSyncReconfig(vsync); });
}
