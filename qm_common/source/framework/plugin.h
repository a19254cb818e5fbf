// What every plug-in says about itself and how the kernel creates it.
//
// A plug-in file is a shared object that exports one entry with C linkage,
// quillomard_GetPluginDescriptor. It returns the plug-in's descriptor, a
// function-local static that the first call constructs and the process (or
// the unloading of the file) destroys, so every call returns the same
// pointer. The kernel reads the descriptor's information, refuses a plug-in
// whose library version is not compatible with its own (same major, minor
// and build type), and creates the plug-in object through
// CreateAndSetupPlugin. It owns that object and deletes it before it unloads
// the file, since the object points into the descriptor.
//
// The typed descriptors live with the object base each one creates
// (ApplicationPluginDescriptor in framework/application.h, ...): only there is
// the object class complete enough to be handed back as a Plugin.
#pragma once

#include "basetools/libraryinfo.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace quillomard
{

class NamedParameter;

enum ePluginType : std::int32_t
{
    PluginType_GenericExtension = 0,
    PluginType_Application = 1,
    PluginType_DirectInputProxy = 2,
    PluginType_HIDDriver = 3,
    PluginType_VideoSubsystem = 4,
    PluginType_VideoRenderer = 5,
};

// Four numbers, most significant first.
class PluginVersion
{
public:
    PluginVersion() = default;
    PluginVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t release,
                  std::uint32_t build)
        : m_numbers{major, minor, release, build}
    {
    }

    bool operator==(const PluginVersion&) const = default;

    std::uint32_t GetNumber(unsigned int index) const { return m_numbers[index]; }

    // "1.2.3.4".
    std::string MakeString() const;

private:
    std::uint32_t m_numbers[4] = {1, 0, 0, 0};
};

class PluginInfo
{
public:
    // The library's own version and the defaults of the other fields; the
    // type is left unset (no valid type), so only assign a whole PluginInfo
    // to it.
    PluginInfo();
    PluginInfo(const library_info::LibraryVersion& libraryVersion, ePluginType type,
               const std::string& name, const PluginVersion& version,
               const std::string& buildTimestamp, const std::string& description,
               const std::string& developerInfo);
    // A copy of other with the type replaced.
    PluginInfo(const PluginInfo& other, ePluginType type);

    const library_info::LibraryVersion& GetLibraryVersion() const { return m_libraryVersion; }
    ePluginType GetPluginType() const { return m_type; }
    const std::string& GetPluginName() const { return m_name; }
    const PluginVersion& GetPluginVersion() const { return m_version; }
    const std::string& GetBuildTimestamp() const { return m_buildTimestamp; }
    const std::string& GetDescription() const { return m_description; }
    const std::string& GetDeveloperInfo() const { return m_developerInfo; }

    // All seven fields, the library's patch number included (unlike the
    // compatibility rule).
    bool operator==(const PluginInfo& other) const;

    // Seven labelled lines, each after indent TABs.
    void Dump(std::ostream& out, unsigned int indent) const;

private:
    // "GenericExtension" ... "VideoRenderer", "BadPluginType" for other numbers.
    std::string FormatPluginType() const;

    static constexpr ePluginType kTypeNotSet = static_cast<ePluginType>(-1);

    library_info::LibraryVersion m_libraryVersion;
    ePluginType m_type = kTypeNotSet; // dumps as "BadPluginType" until assigned
    std::string m_name;
    PluginVersion m_version;
    std::string m_buildTimestamp;
    std::string m_description;
    std::string m_developerInfo;
};

class PluginDescriptor;

// Base of every plug-in object. The information it answers with is the
// creating descriptor's, so it lives as long as the plug-in file is loaded.
class Plugin
{
public:
    virtual ~Plugin();

    // The base accepts and offers no parameter.
    virtual bool SetPluginParameter(const NamedParameter& parameter);
    virtual bool GetPluginParameter(const std::string& name, NamedParameter& parameter);

    // Only for objects made by PluginDescriptor::CreateAndSetupPlugin (the
    // debug variant checks; every variant throws InvalidUsageException rather
    // than read through null).
    const PluginInfo& GetPluginInfo() const;

protected:
    Plugin() = default;
    Plugin(const Plugin&) = default;
    Plugin& operator=(const Plugin&) = default;

private:
    friend class PluginDescriptor;

    void SetPluginInfo(const PluginInfo* info) { m_info = info; }

    const PluginInfo* m_info = nullptr;
};

class PluginDescriptor
{
public:
    virtual ~PluginDescriptor();

    const PluginInfo& GetPluginInfo() const { return m_info; }

    // CreatePlugin, with the descriptor's information attached to the new
    // object; null when the plug-in made none.
    Plugin* CreateAndSetupPlugin();

protected:
    explicit PluginDescriptor(const PluginInfo& info);
    // For the typed descriptors: info with the plug-in type forced.
    PluginDescriptor(const PluginInfo& info, ePluginType forcedType);
    PluginDescriptor(const PluginDescriptor&) = default;
    PluginDescriptor& operator=(const PluginDescriptor&) = default;

    virtual Plugin* CreatePlugin() = 0;

private:
    PluginInfo m_info;
};

using GetPluginDescriptorFunction = PluginDescriptor* (*)();

// The exported name of the entry every plug-in file defines.
inline constexpr char kGetPluginDescriptorExport[] = "quillomard_GetPluginDescriptor";

} // namespace quillomard

// Defined by each plug-in file, never by the library.
extern "C" __attribute__((visibility("default"))) quillomard::PluginDescriptor*
quillomard_GetPluginDescriptor();

// The build time stamp a plug-in puts in its information: "Sep 16 2002 / 14:05:09".
#define QM_PLUGIN_BUILD_TIMESTAMP __DATE__ " / " __TIME__
