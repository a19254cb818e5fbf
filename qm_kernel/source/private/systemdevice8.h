// What the system keyboard and mouse share about their DirectInput 8 device:
// creating it with its data format, describing themselves, and setting the
// cooperative level for the main window. Each writes the kernel's log lines
// for its failures. Kernel thread only.
#pragma once

#include "framework/directinputdeviceinstanceinfo.h"
#include "platform/dinput/dinput.h"

#include <string>

namespace quillomard
{
class DirectInputProxy8;
class HumanInterfaceDeviceInfo;
} // namespace quillomard

namespace system_device8
{

// The device, or null: without a proxy or DirectInput object, and after
// "Cannot create DirectInput device." or "Cannot set DirectInput
// data-format.".
quillomard::platform::IDirectInputDevice8A*
CreateDevice(quillomard::DirectInputProxy8* proxy, const quillomard::platform::GUID* instance,
             const quillomard::platform::DIDATAFORMAT* format);

// The device's description, never DirectInput-only, and DirectInput's identity
// exactly when there is a proxy.
void DescribeDevice(quillomard::HumanInterfaceDeviceInfo& info, const std::string& description,
                    bool hasProxy, const quillomard::DirectInputDeviceInstanceInfo& record);

// Foreground, and exclusive only in fullscreen where the proxy allows it;
// true when set, with exclusive telling which. The device is unacquired.
bool SetCooperativeLevel(quillomard::platform::IDirectInputDevice8A& device,
                         const quillomard::DirectInputProxy8& proxy,
                         quillomard::platform::HWND window, bool fullscreen, bool& exclusive);

// Logs "<description> reads <source>." unless it is the line logged last
// (kept in last): while acquired, what DirectInput's system device reads
// (DescribeSystemDevice of instance), else windowSource.
void LogSource(const std::string& description, bool acquired,
               const quillomard::platform::GUID& instance, const char* windowSource,
               std::string& last);

} // namespace system_device8
