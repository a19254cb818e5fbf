// The kernel's convenience operations over the input model: they need the
// device and configuration classes whole, so they live with them.
#include "framework/directinputconfig.h"
#include "framework/hidcontroller.h"
#include "framework/humaninterfacedevice.h"
#include "framework/kernel.h"

namespace quillomard
{

// For callers that only want to choose the flags: the configuration just read goes unchanged to
// the overload that takes both.
void Kernel::RequestHIDReconfig(unsigned int flags)
{
    DirectInputConfig config;
    GetDirectInputConfig(config);
    RequestHIDReconfig(config, flags);
}

// Counts devices, not controllers: each device is asked once and adds at most one.
unsigned int Kernel::GetNumHIDControllers(const std::string& controllerInterfaceName)
{
    unsigned int count = 0;
    for (unsigned int index = 0; index < GetNumHumanInterfaceDevices(); ++index)
        if (GetHumanInterfaceDevice(index)->FindController(controllerInterfaceName) != nullptr)
            ++count;
    return count;
}

// The index numbers only the devices that have such a controller. With a mouse, a keyboard and a
// second keyboard, "Keyboard" and index 1 give the third device's controller; index 2 gives null.
HIDController* Kernel::GetHIDController(const std::string& controllerInterfaceName,
                                        unsigned int index)
{
    unsigned int passed = 0;
    for (unsigned int device = 0; device < GetNumHumanInterfaceDevices(); ++device)
    {
        HIDController* controller =
            GetHumanInterfaceDevice(device)->FindController(controllerInterfaceName);
        if (controller == nullptr)
            continue;
        if (passed == index)
            return controller;
        ++passed;
    }
    return nullptr;
}

} // namespace quillomard
