// HID drivers: plug-ins that create devices. A driver derives from
// HIDDriver0 (no DirectInput) or HIDDriver8 (over DirectInput 8, through the
// proxy the kernel hands it). The kernel relies on this order of calls:
// at start-up the interface name and the default priority; while it
// enumerates the DirectInput devices, HandlesDirectInputDevice for each
// device other than the system keyboard and mouse; then, unless the
// application ignores the driver, ProbeAttachedDevices, CreateDevice for each
// index below the count (null for a device that could not be made) and
// OnDevicesCreated once. The kernel owns every device returned.
#pragma once

#include "framework/directinputdeviceinstanceinfo.h"
#include "framework/plugin.h"
#include "platform/dinput/dinput.h"

#include <string>

namespace quillomard
{

class DirectInputProxy8;
class HumanInterfaceDevice;

class HIDDriver : public Plugin
{
public:
    ~HIDDriver() override;

    // "HIDDriver0" or "HIDDriver8".
    virtual std::string GetHIDDriverInterfaceName() const = 0;
    virtual unsigned int GetDefaultPriority() const = 0;
    virtual void OnDevicesCreated() = 0;

protected:
    HIDDriver() = default;
};

class HIDDriver0 : public HIDDriver
{
public:
    std::string GetHIDDriverInterfaceName() const final;

    virtual bool HandlesDirectInputDevice(const DirectInputDeviceInstanceInfo& device) = 0;
    virtual unsigned int ProbeAttachedDevices() = 0;
    virtual HumanInterfaceDevice* CreateDevice(unsigned int index) = 0;

protected:
    HIDDriver0() = default;
};

class HIDDriver8 : public HIDDriver
{
public:
    std::string GetHIDDriverInterfaceName() const final;

    virtual bool HandlesDirectInputDevice(const platform::DIDEVICEINSTANCEA& device) = 0;
    virtual unsigned int ProbeAttachedDevices() = 0;
    virtual HumanInterfaceDevice* CreateDevice(unsigned int index, DirectInputProxy8& proxy) = 0;

protected:
    HIDDriver8() = default;
};

class HIDDriverPluginDescriptor : public PluginDescriptor
{
protected:
    // Keeps info with the plug-in type HID driver.
    explicit HIDDriverPluginDescriptor(const PluginInfo& info);

    Plugin* CreatePlugin() override;
    // The driver, made with new.
    virtual HIDDriver* CreateHIDDriver() = 0;
};

} // namespace quillomard
