/*
 * Turns a loaded library into a usable plug-in object. FillImportTable offers one slot for the
 * descriptor entry, PostImport calls that entry once the import has succeeded, and
 * CreatePluginObject asks the resulting descriptor for the object, so the steps depend on one
 * another in that order. TakeOver lets a second wrapper share the library, descriptor and object
 * of the first without owning the object. The typed getters and the Cast functions are
 * dynamic_casts, which give null for a null pointer as well as for an object of another type.
 */
#include "private/quillomardplugin.h"

#include "framework/application.h"
#include "framework/directinputproxy.h"
#include "framework/genericextension.h"
#include "framework/hiddriver.h"
#include "framework/videorenderer.h"
#include "framework/videosubsystem.h"

QuillomardPlugin::QuillomardPlugin(const std::string& pathName)
    : quillomard::DynamicLinkLibrary(pathName)
{
}

QuillomardPlugin::QuillomardPlugin() = default;

QuillomardPlugin::~QuillomardPlugin()
{
    // The object's code lives in the file: it goes before the file is freed.
    if (m_ownsPluginObject)
        DeletePluginObject();
}

void QuillomardPlugin::FillImportTable(quillomard::DLLImportTable& table)
{
    table.Add(quillomard::kGetPluginDescriptorExport, &m_getDescriptor);
}

void QuillomardPlugin::PostImport(bool allImported, unsigned int)
{
    // After a failed import the slot may hold no function, so it is not called and m_descriptor
    // stays as it was, null in a fresh wrapper.
    if (allImported)
        m_descriptor = m_getDescriptor();
}

void QuillomardPlugin::TakeOver(const QuillomardPlugin& source)
{
    SafeCopyFrom(source);
    m_getDescriptor = source.m_getDescriptor;
    m_descriptor = source.m_descriptor;
    m_pluginObject = source.m_pluginObject;
    // Both wrappers now point at one object. Two owners would delete it twice, so this one starts
    // without ownership until SetOwnsPluginObject grants it.
    m_ownsPluginObject = false;
}

bool QuillomardPlugin::CreatePluginObject()
{
    // Dereferences m_descriptor, so the import must have succeeded before this is called.
    m_pluginObject = m_descriptor->CreateAndSetupPlugin();
    return m_pluginObject != nullptr;
}

void QuillomardPlugin::DeletePluginObject()
{
    delete m_pluginObject;
    m_pluginObject = nullptr;
}

quillomard::GenericExtension* GenericExtensionPlugin::GetGenericExtension() const
{
    return dynamic_cast<quillomard::GenericExtension*>(GetPluginObject());
}

quillomard::Application* ApplicationPlugin::GetApplication() const
{
    return dynamic_cast<quillomard::Application*>(GetPluginObject());
}

quillomard::DirectInputProxy* DirectInputProxyPlugin::GetDirectInputProxy() const
{
    return dynamic_cast<quillomard::DirectInputProxy*>(GetPluginObject());
}

quillomard::HIDDriver* HIDDriverPlugin::GetHIDDriver() const
{
    return dynamic_cast<quillomard::HIDDriver*>(GetPluginObject());
}

quillomard::VideoSubsystem* VideoSubsystemPlugin::GetVideoSubsystem() const
{
    return dynamic_cast<quillomard::VideoSubsystem*>(GetPluginObject());
}

quillomard::VideoRenderer* VideoRendererPlugin::GetVideoRenderer() const
{
    return dynamic_cast<quillomard::VideoRenderer*>(GetPluginObject());
}

quillomard::DirectInputProxy8* CastToDirectInputProxy8(quillomard::DirectInputProxy* proxy)
{
    return dynamic_cast<quillomard::DirectInputProxy8*>(proxy);
}

quillomard::HIDDriver0* CastToHIDDriver0(quillomard::HIDDriver* driver)
{
    return dynamic_cast<quillomard::HIDDriver0*>(driver);
}

quillomard::HIDDriver8* CastToHIDDriver8(quillomard::HIDDriver* driver)
{
    return dynamic_cast<quillomard::HIDDriver8*>(driver);
}
