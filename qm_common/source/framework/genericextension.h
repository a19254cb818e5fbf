// A generic extension: a plug-in of type 0 that offers a named interface.
// The kernel and the application find it by plug-in name and interface name
// and cast it to the interface class they know; run-time type checks work
// across plug-ins because the key functions live in the library.
#pragma once

#include "framework/plugin.h"

#include <string>

namespace quillomard
{

class GenericExtension : public Plugin
{
public:
    ~GenericExtension() override;

    virtual std::string GetGenericExtensionInterfaceName() = 0;

protected:
    GenericExtension() = default;
    GenericExtension(const GenericExtension&) = default;
    GenericExtension& operator=(const GenericExtension&) = default;
};

// The descriptor of a generic-extension plug-in: its information always says
// type 0, whatever the plug-in passed.
class GenericExtensionPluginDescriptor : public PluginDescriptor
{
public:
    ~GenericExtensionPluginDescriptor() override;

protected:
    explicit GenericExtensionPluginDescriptor(const PluginInfo& info);

    Plugin* CreatePlugin() final;
    // Made with new; the kernel owns it.
    virtual GenericExtension* CreateGenericExtension() = 0;
};

} // namespace quillomard
