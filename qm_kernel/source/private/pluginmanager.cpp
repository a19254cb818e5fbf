/*
 * Finds plugin libraries in a directory, wraps each usable one in an object of its kind and
 * narrows the result to what the kernel and the application use. LoadPlugins fills m_allPlugins,
 * which owns the objects, while the lists by kind hold plain pointers into it. SelectApplication
 * comes next, because the scans that follow ask the kernel's application which plugins it accepts.
 * ScanVideoSubsystems must run before ScanVideoRenderers, which matches renderers to the
 * subsystems that are left. A plugin that is turned down has to leave both its kind's list and
 * m_allPlugins, and the getters then serve what remains.
 */
#include "private/pluginmanager.h"

#include "basetools/effectors.h"
#include "basetools/namedparameter.h"
#include "basetools/stringutils.h"
#include "framework/application.h"
#include "framework/directinputproxy.h"
#include "framework/genericextension.h"
#include "framework/hiddriver.h"
#include "framework/kernel.h"
#include "framework/videorenderer.h"
#include "framework/videosubsystem.h"
#include "platform/dynamiclibrary.h"
#include "private/kernelidentity.h"
#include "private/kernelstartupstrings.h"
#include "private/qm_kernel.h"

#include <algorithm>
#include <memory>

using quillomard::e_attention;
using quillomard::e_error;
using quillomard::e_info;
using quillomard::e_warning;
using quillomard::GetLogOut;
using quillomard::LowerCase;

namespace
{

constexpr char kSourceFile[] = "qm_kernel/source/private/pluginmanager";

std::string DisplayName(const QuillomardPlugin& plugin)
{
    return plugin.GetFormattedName(false);
}

const std::string& PluginName(const QuillomardPlugin& plugin)
{
    return plugin.GetPluginInfo().GetPluginName();
}

// The display name on its own line in attention type.
void WriteDisplayName(const QuillomardPlugin& plugin)
{
    GetLogOut() << e_attention << DisplayName(plugin) << '\n' << e_info;
}

// Returns the first match in list order, or null if there is none. The predicate gets a reference,
// so the list must not hold null entries.
template <typename T>
T* FindIn(const std::vector<T*>& list, const auto& matches)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](T* p) { return matches(*p); });
    return found == list.end() ? nullptr : *found;
}

// Compares addresses, not names.
template <typename T>
bool IsIn(const std::vector<T*>& list, const T* plugin)
{
    return std::find(list.begin(), list.end(), plugin) != list.end();
}

// Keeps the entries of list that keep() accepts; the others are removed by
// remove (which deletes them).
template <typename T>
void KeepOnly(std::vector<T*>& list, const std::vector<T*>& kept, const auto& remove)
{
    // Walks list while remove deletes what it points to, so remove must not change list itself.
    // RemovePlugin meets this, as it erases from m_allPlugins alone.
    for (T* plugin : list)
        if (!IsIn(kept, plugin))
            remove(plugin);
    // Drops the pointers to the deleted plugins in one step and takes over the order of kept.
    list = kept;
}

// Why a DirectInput proxy or an HID driver is not kept, if it is not.
void WriteRefusal(bool supported, bool kept, const char* unsupported)
{
    // The missing support is tested first, because an unsupported plugin is not kept either and
    // would otherwise be logged as rejected by the application.
    if (!supported)
        GetLogOut() << e_error << unsupported << e_info;
    else if (!kept)
        GetLogOut() << "\tRejected by application\n";
}

// An empty name or interface matches anything, so an empty name with interface "X" finds the first
// extension that has interface "X". Both comparisons are case-sensitive.
GenericExtensionPlugin* FindGenericExtensionIn(const std::vector<GenericExtensionPlugin*>& list,
                                               const std::string& pluginName,
                                               const std::string& interfaceName)
{
    // With both criteria empty the predicate would accept the first entry, whatever it is, so this
    // counts as no match.
    if (pluginName.empty() && interfaceName.empty())
        return nullptr;
    return FindIn(list,
                  [&](const GenericExtensionPlugin& p)
                  {
                      return (pluginName.empty() || PluginName(p) == pluginName) &&
                             (interfaceName.empty() || p.InterfaceName == interfaceName);
                  });
}

} // namespace

PluginManager::PluginManager() = default;

PluginManager::~PluginManager()
{
    // Deleting through the owning list is enough; the lists by kind point to the same objects and
    // must not be deleted as well.
    DeleteAllPlugins(m_allPlugins);
}

void PluginManager::DeleteAllPlugins(std::vector<QuillomardPlugin*>& plugins)
{
    for (QuillomardPlugin* plugin : plugins)
        delete plugin;
    plugins.clear();
}

// Appends in order of first appearance, so a plugin reached several times is listed once.
template <typename T>
void PluginManager::AddIfAbsent(std::vector<T*>& plugins, T* plugin)
{
    if (!IsIn(plugins, plugin))
        plugins.push_back(plugin);
}

// Ascending order: the smaller number comes first in the driver queue.
bool PluginManager::CompareFinalPriority(const HIDDriverPlugin* a, const HIDDriverPlugin* b)
{
    return a->FinalPriority < b->FinalPriority;
}

// Has to be called before LoadPlugins, which tests the names while it loads and clears them at the
// end. Names are kept in lower case because AddPlugin compares them in that form.
void PluginManager::DisablePlugin(const std::string& pluginName)
{
    m_disabledNames.push_back(LowerCase(pluginName));
}

// Walk leads to OnFile for the files found, and OnFile to AddPlugin, so m_allPlugins is complete
// before duplicates are looked for.
void PluginManager::LoadPlugins(const std::string& directory)
{
    const bool dllErrorDialog = qm_kernel::Instance().m_dllErrorDialog;
    std::ostream& log = GetLogOut();
    log << Caption("loading available plugins");
    log << "Report DLL load errors: " << BoolText(dllErrorDialog) << std::endl;
    log << "Plugin directory......: " << directory << '\n' << std::endl;
    // The loader shows no dialog here whatever the flag says: a file that
    // cannot be loaded is reported in the log, with the loader's reason.
    Walk(directory);
    // Throws on duplicates, in which case the lists by kind stay unfilled.
    CheckDuplicatePlugins();
    DistributePluginsByKind();
    // The disabling requests hold for one load; later calls start without them.
    m_disabledNames.clear();
    m_hidDriversDisabled = false;
}

bool PluginManager::OnDirectory(unsigned int, unsigned int, const std::string&, const std::string&)
{
    return false;
}

void PluginManager::OnFile(unsigned int, unsigned int, const std::string& name,
                           const std::string& path)
{
    // The extension is compared without its dot and in lower case, so "a.SO" is taken as well as
    // "a.so".
    if (LowerCase(quillomard::file_system::GetFileNameExtension(name)) != "so")
        return;
    std::ostream& log = GetLogOut();
    log << "Found DLL: " << name << std::endl;
    // The probe is a local object that lives for this one file. What is to survive must be taken
    // over from it in AddPlugin.
    QuillomardPlugin probe(path);
    if (!probe.Load())
    {
        // A file that fails to load is logged and skipped; the walk goes on with the next one.
        log << e_error << "Cannot load. Check DLL dependencies.\n"
            << '\t' << quillomard::platform::GetLastLibraryError() << '\n'
            << e_info;
    }
    else if (!probe.ImportSymbols(nullptr) || probe.GetDescriptor() == nullptr)
        log << "Not recognized.\n";
    else
    {
        // The symbols were imported to see whether the library is a plugin at all; the table is
        // emptied before the probe is handed on.
        probe.ClearImportTable();
        AddPlugin(probe);
    }
    log << std::endl;
}

// Turns a recognised probe into an owned plugin of the matching class. The tests run from version
// to name to type, and each early return leaves the probe with OnFile and m_allPlugins as it was.
void PluginManager::AddPlugin(QuillomardPlugin& probe)
{
    std::ostream& log = GetLogOut();
    WriteDisplayName(probe);
    const quillomard::PluginInfo& info = probe.GetPluginInfo();
    // Tested before a plugin object is created, so a library built for an incompatible version
    // gets no further than its name and version in the log.
    if (!info.GetLibraryVersion().IsCompatibleWith(kernel_identity::GetExpectedLibraryVersion()))
    {
        log << e_error << "Library-version mismatch: " << info.GetLibraryVersion().MakeString()
            << '\n'
            << e_info;
        return;
    }
    info.Dump(log, 1);
    const std::string lowerName = LowerCase(info.GetPluginName());
    if (std::find(m_disabledNames.begin(), m_disabledNames.end(), lowerName) !=
        m_disabledNames.end())
    {
        log << "Disabled by command-line.\n";
        return;
    }
    // Holds the wrapper until m_allPlugins takes it, so it is deleted if one of the steps below
    // throws.
    std::unique_ptr<QuillomardPlugin> plugin;
    switch (info.GetPluginType())
    {
    case quillomard::PluginType_GenericExtension:
        plugin = std::make_unique<GenericExtensionPlugin>();
        break;
    case quillomard::PluginType_Application:
        plugin = std::make_unique<ApplicationPlugin>();
        break;
    case quillomard::PluginType_DirectInputProxy:
        plugin = std::make_unique<DirectInputProxyPlugin>();
        break;
    case quillomard::PluginType_HIDDriver:
        // This switch refuses HID drivers as a kind, whatever their names, in addition to the
        // names in m_disabledNames.
        if (m_hidDriversDisabled)
        {
            log << "Disabled by command-line.\n";
            return;
        }
        plugin = std::make_unique<HIDDriverPlugin>();
        break;
    case quillomard::PluginType_VideoSubsystem:
        plugin = std::make_unique<VideoSubsystemPlugin>();
        break;
    case quillomard::PluginType_VideoRenderer:
        plugin = std::make_unique<VideoRendererPlugin>();
        break;
    default:
        log << e_error << "Unsupported plugin type.\n" << e_info;
        return;
    }
    log << "Creating plugin-object.\n";
    try
    {
        // The wrapper starts empty and needs what the probe holds before it can create its plugin
        // object.
        plugin->TakeOver(probe);
        if (!plugin->CreatePluginObject())
            ThrowKernelException("Plugin failed to create plugin-object.", kSourceFile, __LINE__);
        // Set after creation has succeeded but before the kind test, so the ownership is already
        // in place if that test throws and the wrapper is deleted.
        plugin->SetOwnsPluginObject(true);
        // The scans call the object's typed getters and use the result without a null test, so an
        // object of the wrong kind has to be stopped here.
        if (!plugin->IsOfItsKind())
            ThrowKernelException("Plugin-object does not implement its plugin type.", kSourceFile,
                                 __LINE__);
        // From here on the raw pointer in m_allPlugins is the owner.
        m_allPlugins.push_back(plugin.release());
    }
    catch (const quillomard::Exception& exception)
    {
        // A failure costs just this plugin: it is reported, the wrapper is deleted and loading
        // continues.
        qm_kernel::Instance().ReportException(exception, false);
    }
}

// Compares each pair once, ignoring case, so "Input" and "input" are duplicates. The pairs are
// logged before the throw, and three plugins of one name give three messages.
void PluginManager::CheckDuplicatePlugins()
{
    if (m_allPlugins.empty())
        return;
    std::ostream& log = GetLogOut();
    bool found = false;
    for (std::size_t i = 0; i < m_allPlugins.size(); ++i)
        for (std::size_t j = i + 1; j < m_allPlugins.size(); ++j)
            if (LowerCase(PluginName(*m_allPlugins[i])) == LowerCase(PluginName(*m_allPlugins[j])))
            {
                log << e_error << DisplayName(*m_allPlugins[i]) << " and "
                    << DisplayName(*m_allPlugins[j]) << " are duplicates.\n"
                    << e_info;
                found = true;
            }
    log << std::endl;
    if (found)
        ThrowKernelException("Found duplicate plugins.", kSourceFile, __LINE__);
}

// Sorts by the wrapper class chosen in AddPlugin and keeps the load order within each kind. It
// appends without clearing, so running it again over the same plugins would list them twice.
void PluginManager::DistributePluginsByKind()
{
    for (QuillomardPlugin* plugin : m_allPlugins)
    {
        if (auto* p = dynamic_cast<GenericExtensionPlugin*>(plugin))
            m_genericExtensions.push_back(p);
        else if (auto* p = dynamic_cast<ApplicationPlugin*>(plugin))
            m_applications.push_back(p);
        else if (auto* p = dynamic_cast<DirectInputProxyPlugin*>(plugin))
            m_directInputProxies.push_back(p);
        else if (auto* p = dynamic_cast<HIDDriverPlugin*>(plugin))
            m_hidDrivers.push_back(p);
        else if (auto* p = dynamic_cast<VideoSubsystemPlugin*>(plugin))
            m_videoSubsystems.push_back(p);
        else if (auto* p = dynamic_cast<VideoRendererPlugin*>(plugin))
            m_videoRenderers.push_back(p);
    }
}

// Erases the plugin from the owning list and deletes it. Its pointer in the list by kind is left
// dangling, so the caller must replace or drop that list before using it again. A pointer that is
// not in m_allPlugins is ignored and not deleted.
void PluginManager::RemovePlugin(QuillomardPlugin* plugin)
{
    const auto found = std::find(m_allPlugins.begin(), m_allPlugins.end(), plugin);
    if (found == m_allPlugins.end())
        return;
    m_allPlugins.erase(found);
    delete plugin;
}

// A single application is taken even if applicationName asks for another one. With several, the
// name decides, ignoring case; if it is absent or matches none, nothing is selected and the call
// throws.
void PluginManager::SelectApplication(const std::optional<std::string>& applicationName)
{
    std::ostream& log = GetLogOut();
    log << Caption("scanning applications");
    for (ApplicationPlugin* application : m_applications)
        WriteDisplayName(*application);
    log << std::endl;

    ApplicationPlugin* selected = nullptr;
    if (m_applications.empty())
        log << e_error << "No applications available." << std::endl << e_info;
    else if (m_applications.size() == 1)
        selected = m_applications.front();
    else
    {
        log << e_warning << "Multiple applications available." << std::endl << e_info;
        // The duplicate check in LoadPlugins has ruled out names that differ in case alone, so at
        // most one application matches.
        for (ApplicationPlugin* application : m_applications)
            if (applicationName &&
                LowerCase(PluginName(*application)) == LowerCase(*applicationName))
                selected = application;
    }
    std::vector<ApplicationPlugin*> kept;
    if (selected != nullptr)
        kept.push_back(selected);
    // Runs before the throw below, so without a selection the list is emptied and the applications
    // are deleted.
    KeepOnly(m_applications, kept, [this](QuillomardPlugin* p) { RemovePlugin(p); });
    if (selected == nullptr)
        ThrowKernelException("Cannot select application plugin.", kSourceFile, __LINE__);
    log << "Selected application:\n" << DisplayName(*selected) << '\n' << std::endl;
}

// Keeps the extensions that the kernel or the application wants and splits them into two lists, so
// that m_genericExtensions holds just the kernel's own afterwards.
void PluginManager::ScanGenericExtensions()
{
    std::ostream& log = GetLogOut();
    log << Caption("scanning generic-extensions");
    std::vector<GenericExtensionPlugin*> kept;
    for (GenericExtensionPlugin* extension : m_genericExtensions)
    {
        // Stored first because both questions below, and the later lookups by interface, use it.
        extension->InterfaceName =
            extension->GetGenericExtension()->GetGenericExtensionInterfaceName();
        WriteDisplayName(*extension);
        log << "\tGenericExtensionInterfaceName: " << extension->InterfaceName << std::endl;
        extension->UsedByKernel =
            qm_kernel::IsKernelGenericExtension(PluginName(*extension), extension->InterfaceName);
        // The kernel has precedence: the application is not asked about an extension the kernel
        // uses, so the two flags are never both set.
        extension->UsedByApplication =
            !extension->UsedByKernel &&
            quillomard::Kernel::Instance().GetApplication().ConfirmGenericExtension(
                PluginName(*extension), extension->InterfaceName);
        if (extension->UsedByKernel || extension->UsedByApplication)
            kept.push_back(extension);
        log << std::endl;
    }
    // Has to run while m_genericExtensions still holds the full list, as it deletes what is
    // missing from kept.
    KeepOnly(m_genericExtensions, kept, [this](QuillomardPlugin* p) { RemovePlugin(p); });
    m_applicationGenericExtensions.clear();
    m_genericExtensions.clear();
    // Since the flags exclude each other, each kept extension goes into exactly one list, in its
    // former order.
    for (GenericExtensionPlugin* extension : kept)
        (extension->UsedByApplication ? m_applicationGenericExtensions : m_genericExtensions)
            .push_back(extension);
    log << "Used by kernel:\n";
    for (GenericExtensionPlugin* extension : m_genericExtensions)
        log << '\t' << DisplayName(*extension) << std::endl;
    log << "\nUsed by application:\n";
    for (GenericExtensionPlugin* extension : m_applicationGenericExtensions)
        log << '\t' << DisplayName(*extension) << std::endl;
    log << std::endl;
}

// Fills DirectInputVersion as a side effect, also when it returns false. Support takes both the
// known interface name and a successful cast: a proxy that claims "DirectInputProxy8" but fails
// the cast shows version 8 and is still refused.
bool PluginManager::CheckDirectInputProxy(DirectInputProxyPlugin& plugin)
{
    if (plugin.InterfaceName == "DirectInputProxy8")
    {
        plugin.DirectInputVersion = 8;
        return CastToDirectInputProxy8(plugin.GetDirectInputProxy()) != nullptr;
    }
    plugin.DirectInputVersion = kUnsupportedDirectInputVersion;
    return false;
}

// Works in two passes, first the decisions and then the log, and deletes at the end because the
// second pass still reads the refused proxies.
void PluginManager::ScanDirectInputProxies()
{
    std::ostream& log = GetLogOut();
    log << Caption("scanning direct-input-proxies");
    // Every proxy is offered before the first is logged.
    std::vector<DirectInputProxyPlugin*> kept;
    // Runs parallel to m_directInputProxies: entry i belongs to proxy i, so that list must not
    // change before the log pass is over.
    std::vector<bool> supported;
    for (DirectInputProxyPlugin* proxy : m_directInputProxies)
    {
        proxy->InterfaceName = proxy->GetDirectInputProxy()->GetDirectInputProxyInterfaceName();
        supported.push_back(CheckDirectInputProxy(*proxy));
        // An unsupported proxy is not offered to the application.
        if (supported.back() &&
            quillomard::Kernel::Instance().GetApplication().ConfirmDirectInputVersion(
                proxy->DirectInputVersion))
            kept.push_back(proxy);
    }
    for (std::size_t i = 0; i < m_directInputProxies.size(); ++i)
    {
        const DirectInputProxyPlugin& proxy = *m_directInputProxies[i];
        WriteDisplayName(proxy);
        log << "\tDirectInputProxyInterfaceName: " << proxy.InterfaceName << std::endl;
        log << "\tDirectInputVersion...........: " << proxy.DirectInputVersion << std::endl;
        WriteRefusal(supported[i], IsIn(kept, m_directInputProxies[i]),
                     "\tUnsupported DirectInputProxy interface\n");
        log << std::endl;
    }
    if (m_directInputProxies.empty())
        log << std::endl;
    // Deletes the refused proxies, so it must stay behind the loop that logs them.
    KeepOnly(m_directInputProxies, kept, [this](QuillomardPlugin* p) { RemovePlugin(p); });
}

// Like CheckDirectInputProxy, but with two known interfaces: "HIDDriver0" gives version 0 and
// "HIDDriver8" gives version 8. Version 0 is thus a valid result and does not mean unsupported.
bool PluginManager::CheckHIDDriver(HIDDriverPlugin& plugin)
{
    quillomard::HIDDriver* driver = plugin.GetHIDDriver();
    if (plugin.InterfaceName == "HIDDriver0")
    {
        plugin.DirectInputVersion = 0;
        return CastToHIDDriver0(driver) != nullptr;
    }
    if (plugin.InterfaceName == "HIDDriver8")
    {
        plugin.DirectInputVersion = 8;
        return CastToHIDDriver8(driver) != nullptr;
    }
    plugin.DirectInputVersion = kUnsupportedDirectInputVersion;
    return false;
}

// Equal numbers would leave the order in the queue to chance of loading, so they are an error.
// Priorities 5, 7 and 5 log one pair and then throw.
void PluginManager::CheckDuplicateHIDDriverPriorities(const std::vector<HIDDriverPlugin*>& drivers)
{
    if (drivers.empty())
        return;
    bool found = false;
    for (std::size_t i = 0; i < drivers.size(); ++i)
        for (std::size_t j = i + 1; j < drivers.size(); ++j)
            if (drivers[i]->FinalPriority == drivers[j]->FinalPriority)
            {
                GetLogOut() << e_error << DisplayName(*drivers[i]) << " and "
                            << DisplayName(*drivers[j]) << " have equal driver-priority.\n"
                            << e_info;
                found = true;
            }
    if (found)
        ThrowKernelException("Found duplicate input-device-driver priorities.", kSourceFile,
                             __LINE__);
}

// Collects the drivers' data and the application's answers, logs them, and leaves m_hidDrivers as
// a queue sorted by final priority.
void PluginManager::ScanHIDDrivers()
{
    std::ostream& log = GetLogOut();
    log << Caption("scanning human-interface-device-drivers");
    // Every driver is offered before the first is logged.
    std::vector<HIDDriverPlugin*> kept;
    std::vector<bool> supported;
    for (HIDDriverPlugin* driver : m_hidDrivers)
    {
        quillomard::HIDDriver* object = driver->GetHIDDriver();
        driver->InterfaceName = object->GetHIDDriverInterfaceName();
        driver->DefaultPriority = object->GetDefaultPriority();
        // Starts at the default, so a driver that is never offered to the application still has a
        // defined value for the log and the comparison.
        driver->FinalPriority = driver->DefaultPriority;
        supported.push_back(CheckHIDDriver(*driver));
        if (supported.back() &&
            quillomard::Kernel::Instance().GetApplication().ConfirmHIDDriver(
                PluginName(*driver), driver->DefaultPriority, driver->FinalPriority))
            kept.push_back(driver);
    }
    for (std::size_t i = 0; i < m_hidDrivers.size(); ++i)
    {
        const HIDDriverPlugin& driver = *m_hidDrivers[i];
        WriteDisplayName(driver);
        log << "\tHIDDriverInterfaceName: " << driver.InterfaceName << std::endl;
        log << "\tDirectInputVersion....: " << driver.DirectInputVersion << std::endl;
        log << "\tDefaultPriority.......: " << driver.DefaultPriority << std::endl;
        log << "\tFinalPriority.........: " << driver.FinalPriority << std::endl;
        WriteRefusal(supported[i], IsIn(kept, m_hidDrivers[i]),
                     "\tUnsupported HIDDriver interface\n");
        log << std::endl;
    }
    CheckDuplicateHIDDriverPriorities(m_hidDrivers);
    KeepOnly(m_hidDrivers, kept, [this](QuillomardPlugin* p) { RemovePlugin(p); });
    // Final priorities 30, 10 and 20 give the queue 10, 20, 30; GetHIDDriverPlugin(0) then returns
    // the driver with 10.
    std::stable_sort(m_hidDrivers.begin(), m_hidDrivers.end(), CompareFinalPriority);
    log << "Final human-interface-device-driver queue:\n";
    for (HIDDriverPlugin* driver : m_hidDrivers)
        log << DisplayName(*driver) << std::endl;
    log << std::endl;
}

// Has each subsystem build its video profile, lets the application narrow it and keeps the
// subsystems whose filtered profile is not empty. It throws if none is left.
void PluginManager::ScanVideoSubsystems()
{
    std::ostream& log = GetLogOut();
    log << Caption("scanning video-subsystems");
    qm_kernel& kernel = qm_kernel::Instance();
    std::vector<VideoSubsystemPlugin*> kept;
    std::vector<VideoSubsystemPlugin*> dropped;
    for (VideoSubsystemPlugin* subsystem : m_videoSubsystems)
    {
        WriteDisplayName(*subsystem);
        quillomard::VideoSubsystem* object = subsystem->GetVideoSubsystem();
        subsystem->InterfaceName = object->GetVideoSubsystemInterfaceName();
        // The parts are joined without adding a separator. When logs are not kept, the path is
        // empty.
        const std::string logFile = kernel.m_keepLog ? kernel.m_startupStrings->LogDirectory +
                                                           subsystem->GetBaseName() +
                                                           qm_kernel::GetAppLogFileExtension()
                                                     : std::string();
        if (object->BuildVideoProfile(PluginName(*subsystem) + " profile", logFile,
                                      subsystem->CollectedProfile))
        {
            quillomard::DisplayModeConfigFilter modeFilter;
            quillomard::FrameBufferConfigFilter configFilter;
            // The default filters give FilteredProfile its first content; the application then
            // works on that with the collected profile beside it.
            subsystem->CollectedProfile.Filter(subsystem->FilteredProfile, modeFilter,
                                               configFilter);
            quillomard::Kernel::Instance().GetApplication().FilterVideoProfile(
                subsystem->CollectedProfile, subsystem->FilteredProfile);
            log << "\tVideoSubsystemInterfaceName: " << subsystem->InterfaceName << std::endl;
            log << "\n\tDriver-info:\n";
            subsystem->FilteredProfile.DumpGeneralInfo(log, 1);
            log << "\n\tApplication-filtered display-modes:\n";
            subsystem->FilteredProfile.DumpDisplayModeProperties(log, 1);
            log << "\n\tApplication-filtered frame-buffer-configurations:\n";
            subsystem->FilteredProfile.DumpFrameBufferConfigs(log, false, 1);
            if (subsystem->FilteredProfile.IsEmpty())
            {
                log << e_warning << "\n\tVideo-subsystem filtered-out by application.\n" << e_info;
                // Only noted here and deleted after the loop, once the log for the subsystems is
                // complete.
                dropped.push_back(subsystem);
            }
            else
                kept.push_back(subsystem);
        }
        else
            log << e_error << "\tCannot build video-profile.\n" << e_info;
        log << std::endl;
    }
    // A subsystem without a profile leaves the list but stays loaded.
    for (VideoSubsystemPlugin* subsystem : dropped)
        RemovePlugin(subsystem);
    // Replaces the list after the deletions, so no pointer to a dropped subsystem is left in it.
    m_videoSubsystems = kept;
    if (m_videoSubsystems.empty())
        ThrowKernelException("No video-subsystem found that application can use.", kSourceFile,
                             __LINE__);
    log << "Usable video-subsystems:\n";
    for (VideoSubsystemPlugin* subsystem : m_videoSubsystems)
        log << DisplayName(*subsystem) << std::endl;
    log << std::endl;
}

// Relies on the InterfaceName values and the reduced list left by ScanVideoSubsystems. It keeps
// the renderers that have a subsystem and the application's consent, then deletes the subsystems
// no renderer needs.
void PluginManager::ScanVideoRenderers()
{
    std::ostream& log = GetLogOut();
    log << Caption("scanning video-renderers");
    std::vector<VideoRendererPlugin*> kept;
    for (VideoRendererPlugin* renderer : m_videoRenderers)
    {
        WriteDisplayName(*renderer);
        quillomard::VideoRenderer* object = renderer->GetVideoRenderer();
        renderer->RendererInterfaceName = object->GetVideoRendererInterfaceName();
        renderer->SubsystemInterfaceName = object->GetMatchingVideoSubsystemInterfaceName();
        log << "\tVideoRendererInterfaceName.: " << renderer->RendererInterfaceName << std::endl;
        log << "\tVideoSubsystemInterfaceName: " << renderer->SubsystemInterfaceName << std::endl;
        // The match is tested first, so the application is not asked about a renderer that could
        // not run.
        if (FindVideoSubsystemPlugin(renderer->SubsystemInterfaceName) != nullptr)
        {
            if (quillomard::Kernel::Instance().GetApplication().ConfirmVideoRenderer(
                    PluginName(*renderer), renderer->RendererInterfaceName))
                kept.push_back(renderer);
            else
                log << "\tRejected by application.\n";
        }
        else
            log << e_error << "\tCannot find matching video-subsystem.\n" << e_info;
        log << std::endl;
    }
    KeepOnly(m_videoRenderers, kept, [this](QuillomardPlugin* p) { RemovePlugin(p); });
    if (m_videoRenderers.empty())
        ThrowKernelException("No video-renderer found that application can use.", kSourceFile,
                             __LINE__);
    log << "Used video-renderers:\n";
    std::vector<VideoSubsystemPlugin*> used;
    for (VideoRendererPlugin* renderer : m_videoRenderers)
    {
        log << DisplayName(*renderer) << std::endl;
        VideoSubsystemPlugin* subsystem =
            FindVideoSubsystemPlugin(renderer->SubsystemInterfaceName);
        // Not null here, because the same lookup succeeded for each kept renderer and the
        // subsystem list has not changed since. Two renderers with one subsystem add it once.
        AddIfAbsent(used, subsystem);
    }
    log << std::endl;
    log << "Discarding unused video-subsystems:\n";
    // The lookup returns the first subsystem with a given interface name, so a second one with the
    // same name counts as unused and is removed too.
    for (VideoSubsystemPlugin* subsystem : m_videoSubsystems)
        if (!IsIn(used, subsystem))
        {
            log << DisplayName(*subsystem) << std::endl;
            RemovePlugin(subsystem);
        }
    log << std::endl;
    // The order is now that in which the renderers first refer to the subsystems, not the load
    // order.
    m_videoSubsystems = used;
}

// Searches the owning list, so it also finds plugins that are in no list by kind, such as a
// subsystem without a profile. The name must match in case, unlike in the duplicate check.
QuillomardPlugin* PluginManager::FindPlugin(const std::string& pluginName) const
{
    return FindIn(m_allPlugins,
                  [&](const QuillomardPlugin& p) { return PluginName(p) == pluginName; });
}

// Before SelectApplication this is merely the first one loaded; after it has succeeded, the
// selected one. Null if there is none.
ApplicationPlugin* PluginManager::GetApplicationPlugin() const
{
    return m_applications.empty() ? nullptr : m_applications.front();
}

unsigned int PluginManager::GetNumApplicationGenericExtensions() const
{
    return static_cast<unsigned int>(m_applicationGenericExtensions.size());
}

// The index is not checked; it must be below GetNumApplicationGenericExtensions.
GenericExtensionPlugin* PluginManager::GetApplicationGenericExtension(unsigned int index) const
{
    return m_applicationGenericExtensions[index];
}

GenericExtensionPlugin*
PluginManager::FindApplicationGenericExtension(const std::string& pluginName,
                                               const std::string& interfaceName) const
{
    return FindGenericExtensionIn(m_applicationGenericExtensions, pluginName, interfaceName);
}

unsigned int PluginManager::GetNumKernelGenericExtensions() const
{
    return static_cast<unsigned int>(m_genericExtensions.size());
}

// The index must be below GetNumKernelGenericExtensions. Before ScanGenericExtensions has run, the
// list still holds the extensions of both users.
GenericExtensionPlugin* PluginManager::GetKernelGenericExtension(unsigned int index) const
{
    return m_genericExtensions[index];
}

GenericExtensionPlugin*
PluginManager::FindKernelGenericExtension(const std::string& pluginName,
                                          const std::string& interfaceName) const
{
    return FindGenericExtensionIn(m_genericExtensions, pluginName, interfaceName);
}

// If several accepted proxies have the same version, the one loaded first is returned.
DirectInputProxyPlugin* PluginManager::FindDirectInputProxyPlugin(unsigned int version) const
{
    return FindIn(m_directInputProxies,
                  [&](const DirectInputProxyPlugin& p) { return p.DirectInputVersion == version; });
}

unsigned int PluginManager::GetNumHIDDrivers() const
{
    return static_cast<unsigned int>(m_hidDrivers.size());
}

// Index 0 is the head of the queue after ScanHIDDrivers; the index must be below GetNumHIDDrivers.
HIDDriverPlugin* PluginManager::GetHIDDriverPlugin(unsigned int index) const
{
    return m_hidDrivers[index];
}

// Searches by the interface name that ScanVideoSubsystems fills in, so it is of use only after
// that scan.
VideoSubsystemPlugin*
PluginManager::FindVideoSubsystemPlugin(const std::string& interfaceName) const
{
    return FindIn(m_videoSubsystems,
                  [&](const VideoSubsystemPlugin& p) { return p.InterfaceName == interfaceName; });
}

VideoRendererPlugin* PluginManager::FindVideoRendererPlugin(const std::string& pluginName) const
{
    return FindIn(m_videoRenderers,
                  [&](const VideoRendererPlugin& p) { return PluginName(p) == pluginName; });
}

unsigned int PluginManager::GetNumVideoRenderers() const
{
    return static_cast<unsigned int>(m_videoRenderers.size());
}

// The index must be below GetNumVideoRenderers.
VideoRendererPlugin* PluginManager::GetVideoRendererPlugin(unsigned int index) const
{
    return m_videoRenderers[index];
}

// False means either that no plugin has this name or that the plugin object returned false; the
// caller cannot tell which.
bool PluginManager::SetPluginParameter(const std::string& pluginName,
                                       const quillomard::NamedParameter& parameter)
{
    QuillomardPlugin* plugin = FindPlugin(pluginName);
    return plugin != nullptr && plugin->GetPluginObject()->SetPluginParameter(parameter);
}

bool PluginManager::GetPluginParameter(const std::string& pluginName,
                                       const std::string& parameterName,
                                       quillomard::NamedParameter& parameter)
{
    QuillomardPlugin* plugin = FindPlugin(pluginName);
    // The null test comes first, so for an unknown plugin nothing is called and parameter stays as
    // it was.
    return plugin != nullptr &&
           plugin->GetPluginObject()->GetPluginParameter(parameterName, parameter);
}
