/*
 * Fixes the interface name of each driver base, so concrete drivers cannot change it, and routes
 * plug-in creation to the driver factory.
 */
#include "framework/hiddriver.h"

namespace quillomard
{

HIDDriver::~HIDDriver() = default;

std::string HIDDriver0::GetHIDDriverInterfaceName() const
{
    return "HIDDriver0";
}

std::string HIDDriver8::GetHIDDriverInterfaceName() const
{
    return "HIDDriver8";
}

HIDDriverPluginDescriptor::HIDDriverPluginDescriptor(const PluginInfo& info)
    : PluginDescriptor(info, PluginType_HIDDriver)
{
}

Plugin* HIDDriverPluginDescriptor::CreatePlugin()
{
    // The derived descriptor makes the driver; it is passed on as its Plugin base.
    return CreateHIDDriver();
}

} // namespace quillomard
