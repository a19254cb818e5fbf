/*
 * Holds the DirectInput 8 steps that the keyboard and mouse classes both go through, as free
 * functions without state of their own. CreateDevice comes first, SetCooperativeLevel follows once
 * there is a window, and the caller acquires the device after that. What outlasts a call stays
 * with the caller: the device reference, the exclusive flag and the line logged last.
 */
#include "private/systemdevice8.h"

#include "basetools/effectors.h"
#include "framework/directinputproxy.h"
#include "framework/humaninterfacedeviceinfo.h"
#include "framework/kernel.h"

#include <ostream>

namespace platform = quillomard::platform;
using quillomard::e_error;
using quillomard::e_info;

namespace system_device8
{

platform::IDirectInputDevice8A* CreateDevice(quillomard::DirectInputProxy8* proxy,
                                             const platform::GUID* instance,
                                             const platform::DIDATAFORMAT* format)
{
    if (proxy == nullptr || proxy->GetDirectInput8() == nullptr)
        return nullptr;
    std::ostream& log = quillomard::GetLogOut();
    platform::IDirectInputDevice8A* device = nullptr;
    if (platform::FAILED(proxy->GetDirectInput8()->CreateDevice(*instance, &device, nullptr)))
    {
        log << e_error << "Cannot create DirectInput device.\n" << e_info;
        return nullptr;
    }
    if (platform::FAILED(device->SetDataFormat(format)))
    {
        log << e_error << "Cannot set DirectInput data-format.\n" << e_info;
        // The device already exists at this point, so its reference is given back here; the caller
        // receives null and would have nothing to release.
        device->Release();
        return nullptr;
    }
    return device;
}

void DescribeDevice(quillomard::HumanInterfaceDeviceInfo& info, const std::string& description,
                    bool hasProxy, const quillomard::DirectInputDeviceInstanceInfo& record)
{
    info.SetDeviceDescription(description);
    info.SetDirectInputOnly(false);
    info.SetCanUseDirectInput(hasProxy);
    if (hasProxy)
        info.SetDirectInputDeviceInstanceInfo(record);
}

bool SetCooperativeLevel(platform::IDirectInputDevice8A& device,
                         const quillomard::DirectInputProxy8& proxy, platform::HWND window,
                         bool fullscreen, bool& exclusive)
{
    // DirectInput refuses a new cooperative level while the device is acquired. The caller has to
    // acquire it again afterwards, whether or not the level could be set.
    device.Unacquire();
    // Fullscreen with the proxy's permission gives foreground plus exclusive; a window, or a proxy
    // that forbids it, gives foreground plus non-exclusive.
    const unsigned long flags =
        platform::DISCL_FOREGROUND |
        (fullscreen && proxy.IsAllowedFullscreenExclusiveMode() ? platform::DISCL_EXCLUSIVE
                                                                : platform::DISCL_NONEXCLUSIVE);
    std::ostream& log = quillomard::GetLogOut();
    log << "Setting DirectInput cooperative level: "
        << quillomard::DirectInputProxy8::GetCooperativeLevelDesc(flags) << std::endl;
    if (platform::FAILED(device.SetCooperativeLevel(window, flags)))
    {
        log << e_error << "SetCooperativeLevel failed.\n" << e_info;
        return false;
    }
    // Written on success alone: after a failure the caller's earlier value stands, so both callers
    // set it to false before the call.
    exclusive = (flags & platform::DISCL_EXCLUSIVE) != 0;
    return true;
}

void LogSource(const std::string& description, bool acquired, const platform::GUID& instance,
               const char* windowSource, std::string& last)
{
    const std::string line =
        description + " reads " +
        (acquired ? platform::DescribeSystemDevice(instance) + " through DirectInput"
                  : std::string(windowSource)) +
        ".";
    // Repeated switches that end at the same source are logged once, while going from DirectInput
    // to the window system and back logs a line for each change.
    if (line == last)
        return;
    last = line;
    quillomard::GetLogOut() << line << std::endl;
}

} // namespace system_device8
