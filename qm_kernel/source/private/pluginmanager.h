// Finds the plug-ins of the plug-in directory, probes and checks each file,
// keeps every accepted plug-in in the wrapper of its kind (and owns it), and
// narrows them down through the selection scans that start-up runs once each
// in a fixed order: application, generic extensions, DirectInput proxies,
// HID drivers, video subsystems, video renderers. What a scan drops is
// unloaded at once. Every line goes to the kernel's log stream. Kernel thread
// only.
#pragma once

#include "basetools/filesystem.h"
#include "private/quillomardplugin.h"

#include <optional>
#include <string>
#include <vector>

namespace quillomard
{
class NamedParameter;
}

class PluginManager : public quillomard::file_system::FileSystemWalker
{
public:
    PluginManager();
    ~PluginManager() override;

    PluginManager(const PluginManager&) = delete;
    PluginManager& operator=(const PluginManager&) = delete;

    // Set-up for the next LoadPlugins only.
    void DisableHIDDrivers() { m_hidDriversDisabled = true; }
    void DisablePlugin(const std::string& pluginName);

    // Probes every file of the directory (not its subdirectories) whose
    // extension, lower-cased, is "so". Throws KernelException "Found
    // duplicate plugins." when two kept names differ only in case.
    void LoadPlugins(const std::string& directory);
    // The one application, else the one of the given name (ignoring case).
    // With several and no name given none is chosen, also when one of them
    // has an empty name. Throws KernelException "Cannot select application
    // plugin." when none could be chosen.
    void SelectApplication(const std::optional<std::string>& applicationName);
    void ScanGenericExtensions();
    void ScanDirectInputProxies();
    void ScanHIDDrivers();
    void ScanVideoSubsystems();
    void ScanVideoRenderers();

    // ---- Lookups (null when nothing matches; indexes are the caller's to check)
    QuillomardPlugin* FindPlugin(const std::string& pluginName) const;
    ApplicationPlugin* GetApplicationPlugin() const;
    unsigned int GetNumApplicationGenericExtensions() const;
    GenericExtensionPlugin* GetApplicationGenericExtension(unsigned int index) const;
    GenericExtensionPlugin* FindApplicationGenericExtension(const std::string& pluginName,
                                                            const std::string& interfaceName) const;
    unsigned int GetNumKernelGenericExtensions() const;
    GenericExtensionPlugin* GetKernelGenericExtension(unsigned int index) const;
    GenericExtensionPlugin* FindKernelGenericExtension(const std::string& pluginName,
                                                       const std::string& interfaceName) const;
    DirectInputProxyPlugin* FindDirectInputProxyPlugin(unsigned int directInputVersion) const;
    unsigned int GetNumHIDDrivers() const;
    HIDDriverPlugin* GetHIDDriverPlugin(unsigned int index) const;
    VideoSubsystemPlugin* FindVideoSubsystemPlugin(const std::string& interfaceName) const;
    VideoRendererPlugin* FindVideoRendererPlugin(const std::string& pluginName) const;
    unsigned int GetNumVideoRenderers() const;
    VideoRendererPlugin* GetVideoRendererPlugin(unsigned int index) const;
    unsigned int GetNumPlugins() const { return static_cast<unsigned int>(m_allPlugins.size()); }

    // False when no kept plug-in has exactly that name, else the plug-in's answer.
    bool SetPluginParameter(const std::string& pluginName,
                            const quillomard::NamedParameter& parameter);
    bool GetPluginParameter(const std::string& pluginName, const std::string& parameterName,
                            quillomard::NamedParameter& parameter);

protected:
    void OnFile(unsigned int depth, unsigned int flags, const std::string& name,
                const std::string& path) override;
    bool OnDirectory(unsigned int depth, unsigned int flags, const std::string& name,
                     const std::string& path) override;

private:
    void AddPlugin(QuillomardPlugin& probe);
    void CheckDuplicatePlugins();
    void DistributePluginsByKind();
    void RemovePlugin(QuillomardPlugin* plugin);
    bool CheckDirectInputProxy(DirectInputProxyPlugin& plugin);
    bool CheckHIDDriver(HIDDriverPlugin& plugin);
    void CheckDuplicateHIDDriverPriorities(const std::vector<HIDDriverPlugin*>& drivers);

    // Deletes every wrapper of the list (each its plug-in object, then its
    // library), in list order, and empties the list.
    static void DeleteAllPlugins(std::vector<QuillomardPlugin*>& plugins);
    // Appends the plug-in unless the list holds it already.
    template <typename T>
    static void AddIfAbsent(std::vector<T*>& plugins, T* plugin);
    // The HID-driver queue's order: the smaller final priority first.
    static bool CompareFinalPriority(const HIDDriverPlugin* a, const HIDDriverPlugin* b);

    std::vector<std::string> m_disabledNames;
    bool m_hidDriversDisabled = false;
    std::vector<QuillomardPlugin*> m_allPlugins; // owned, load order
    std::vector<GenericExtensionPlugin*> m_applicationGenericExtensions;
    std::vector<GenericExtensionPlugin*> m_genericExtensions;
    std::vector<ApplicationPlugin*> m_applications;
    std::vector<DirectInputProxyPlugin*> m_directInputProxies;
    std::vector<HIDDriverPlugin*> m_hidDrivers;
    std::vector<VideoSubsystemPlugin*> m_videoSubsystems;
    std::vector<VideoRendererPlugin*> m_videoRenderers;
};
