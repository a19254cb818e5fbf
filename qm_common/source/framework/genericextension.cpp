/*
 * Fixes the plug-in type of every generic extension and routes the general CreatePlugin call to
 * CreateGenericExtension, which the concrete descriptor implements.
 */
#include "framework/genericextension.h"

namespace quillomard
{

GenericExtension::~GenericExtension() = default;

GenericExtensionPluginDescriptor::GenericExtensionPluginDescriptor(const PluginInfo& info)
    : PluginDescriptor(info, PluginType_GenericExtension)
{
}

GenericExtensionPluginDescriptor::~GenericExtensionPluginDescriptor() = default;

Plugin* GenericExtensionPluginDescriptor::CreatePlugin()
{
    return CreateGenericExtension();
}

} // namespace quillomard
