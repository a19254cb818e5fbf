// A plug-in file and the plug-in object it creates. QuillomardPlugin loads the
// file, imports its descriptor entry and owns the object once told to; the
// wrapper of each plug-in kind adds what the kernel's selection fills in.
//
// A kind's typed accessor checks the object's real type (dynamic_cast) and
// answers null for an object of another kind, so a plug-in whose descriptor
// names the wrong kind is never used as that kind: the plug-in manager
// refuses it (IsOfItsKind).
#pragma once

#include "basetools/dynamiclinklibrary.h"
#include "framework/plugin.h"
#include "framework/videoprofile.h"

#include <string>

namespace quillomard
{
class Application;
class DirectInputProxy;
class DirectInputProxy8;
class GenericExtension;
class HIDDriver;
class HIDDriver0;
class HIDDriver8;
class VideoRenderer;
class VideoSubsystem;
} // namespace quillomard

class QuillomardPlugin : public quillomard::DynamicLinkLibrary
{
public:
    explicit QuillomardPlugin(const std::string& pathName);
    // Deletes the owned plug-in object, then the base unloads the file.
    ~QuillomardPlugin() override;

    // Copies the source's library (with a load reference of its own), its
    // descriptor and object pointer; the object is not owned afterwards.
    void TakeOver(const QuillomardPlugin& source);
    bool CreatePluginObject();
    void SetOwnsPluginObject(bool owns) { m_ownsPluginObject = owns; }
    void DeletePluginObject();

    const quillomard::PluginDescriptor* GetDescriptor() const { return m_descriptor; }
    const quillomard::PluginInfo& GetPluginInfo() const { return m_descriptor->GetPluginInfo(); }
    quillomard::Plugin* GetPluginObject() const { return m_pluginObject; }
    // The object implements the interface of this wrapper's kind.
    virtual bool IsOfItsKind() const { return true; }

protected:
    QuillomardPlugin();

    void FillImportTable(quillomard::DLLImportTable& table) override;
    void PostImport(bool allImported, unsigned int importedCount) override;

private:
    quillomard::GetPluginDescriptorFunction m_getDescriptor = nullptr;
    quillomard::PluginDescriptor* m_descriptor = nullptr;
    quillomard::Plugin* m_pluginObject = nullptr;
    bool m_ownsPluginObject = false;
};

class GenericExtensionPlugin : public QuillomardPlugin
{
public:
    GenericExtensionPlugin() = default;
    quillomard::GenericExtension* GetGenericExtension() const;
    bool IsOfItsKind() const override { return GetGenericExtension() != nullptr; }

    std::string InterfaceName;
    bool UsedByKernel = false;
    bool UsedByApplication = false;
};

class ApplicationPlugin : public QuillomardPlugin
{
public:
    ApplicationPlugin() = default;
    quillomard::Application* GetApplication() const;
    bool IsOfItsKind() const override { return GetApplication() != nullptr; }
};

class DirectInputProxyPlugin : public QuillomardPlugin
{
public:
    DirectInputProxyPlugin() = default;
    quillomard::DirectInputProxy* GetDirectInputProxy() const;
    bool IsOfItsKind() const override { return GetDirectInputProxy() != nullptr; }

    std::string InterfaceName;
    unsigned int DirectInputVersion = 0;
};

class HIDDriverPlugin : public QuillomardPlugin
{
public:
    HIDDriverPlugin() = default;
    quillomard::HIDDriver* GetHIDDriver() const;
    bool IsOfItsKind() const override { return GetHIDDriver() != nullptr; }

    std::string InterfaceName;
    unsigned int DirectInputVersion = 0;
    unsigned int DefaultPriority = 0;
    unsigned int FinalPriority = 0;
};

class VideoSubsystemPlugin : public QuillomardPlugin
{
public:
    VideoSubsystemPlugin() = default;
    quillomard::VideoSubsystem* GetVideoSubsystem() const;
    bool IsOfItsKind() const override { return GetVideoSubsystem() != nullptr; }

    std::string InterfaceName;
    quillomard::VideoProfile FilteredProfile;
    quillomard::VideoProfile CollectedProfile;
};

class VideoRendererPlugin : public QuillomardPlugin
{
public:
    VideoRendererPlugin() = default;
    quillomard::VideoRenderer* GetVideoRenderer() const;
    bool IsOfItsKind() const override { return GetVideoRenderer() != nullptr; }

    std::string RendererInterfaceName;
    std::string SubsystemInterfaceName;
};

// The DirectInput version of an interface the kernel does not support.
inline constexpr unsigned int kUnsupportedDirectInputVersion = 0x7FFFFFFF;

quillomard::DirectInputProxy8* CastToDirectInputProxy8(quillomard::DirectInputProxy* proxy);
quillomard::HIDDriver0* CastToHIDDriver0(quillomard::HIDDriver* driver);
quillomard::HIDDriver8* CastToHIDDriver8(quillomard::HIDDriver* driver);
