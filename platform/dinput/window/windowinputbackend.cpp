// The window's own input as one keyboard and one mouse of the DirectInput
// layer (back end "window"): what the window system delivers to the
// process's windows, read as the window layer keeps it for everyone. The
// keyboard is the asynchronous key state (GetAsyncKeyState), each key at its
// scan code on the US layout (MapVirtualKey); the mouse is the asynchronous
// button state, the pointer's movement (GetCursorPos) and the wheel's turn
// (GetAsyncWheelTotal). Like GetAsyncKeyState it follows the messages the
// window threads take, so it needs no rights beyond the window's own.
#include "platform/dinput/backend.h"
#include "platform/window/window.h"

#include <iterator>
#include <new>

namespace quillomard::platform::dinput_window
{
namespace
{

using dinput_backend::DeviceDescription;

// The mouse's buttons as DirectInput numbers them.
constexpr unsigned int kButtonKeys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1,
                                        VK_XBUTTON2};

const GUID& KeyboardGuid()
{
    static const GUID guid = dinput_backend::MakeIdentityGuid("window:keyboard");
    return guid;
}

const GUID& MouseGuid()
{
    static const GUID guid = dinput_backend::MakeIdentityGuid("window:mouse");
    return guid;
}

// The virtual key of a DirectInput scan code: extended keys are the codes
// from 0x80 up.
unsigned int VirtualKeyOf(std::uint32_t scanCode)
{
    const unsigned int code = scanCode < 0x80 ? scanCode : 0xE000 | (scanCode & 0x7F);
    return MapVirtualKey(code, MAPVK_VSC_TO_VK_EX);
}

DeviceDescription Describe(bool keyboard)
{
    DeviceDescription device;
    if (keyboard)
    {
        device.instance = dinput_backend::MakeInstance(
            KeyboardGuid(), KeyboardGuid(), DI8DEVTYPE_KEYBOARD | (DI8DEVTYPEKEYBOARD_PCENH << 8),
            "Window keyboard", "Window keyboard", 0x01, 0x06);
        for (std::uint8_t code : dinput_backend::KnownScanCodes())
            if (VirtualKeyOf(code) != 0)
                device.objects.push_back(dinput_backend::KeyObject(code));
    }
    else
    {
        device.instance = dinput_backend::MakeInstance(
            MouseGuid(), MouseGuid(), DI8DEVTYPE_MOUSE | (DI8DEVTYPEMOUSE_TRADITIONAL << 8),
            "Window mouse", "Window mouse", 0x01, 0x02);
        device.objects = dinput_backend::MouseObjects(std::size(kButtonKeys), true);
    }
    return device;
}

// An open device: the keys its objects read, or where the pointer and the
// wheel were at the previous read.
struct Handle
{
    bool keyboard;
    std::vector<unsigned int> keys;
    POINT pointer;
    std::int64_t wheel = 0;
};

void Enumerate(std::vector<DeviceDescription>& devices)
{
    devices.push_back(Describe(true));
    devices.push_back(Describe(false));
}

dinput_backend::DeviceHandle Open(const GUID& instance, DeviceDescription& description)
{
    const bool keyboard = instance == KeyboardGuid();
    if (!keyboard && instance != MouseGuid())
        return nullptr;
    description = Describe(keyboard);
    Handle* handle = new (std::nothrow) Handle{keyboard, {}, {}, 0};
    if (handle == nullptr)
        return nullptr;
    if (keyboard)
        for (const dinput_backend::DeviceObject& object : description.objects)
            handle->keys.push_back(VirtualKeyOf(object.instance));
    else
    {
        GetCursorPos(handle->pointer);
        handle->wheel = GetAsyncWheelTotal();
    }
    return handle;
}

void Close(dinput_backend::DeviceHandle device)
{
    delete static_cast<Handle*>(device);
}

bool Down(unsigned int key)
{
    return (GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0;
}

HRESULT Read(dinput_backend::DeviceHandle device, std::int32_t* values)
{
    Handle& handle = *static_cast<Handle*>(device);
    if (handle.keyboard)
    {
        for (std::size_t i = 0; i < handle.keys.size(); ++i)
            values[i] = Down(handle.keys[i]) ? 1 : 0;
        return DI_OK;
    }
    // X, Y, the wheel, then the buttons (MouseObjects).
    POINT pointer = handle.pointer;
    GetCursorPos(pointer);
    const std::int64_t wheel = GetAsyncWheelTotal();
    values[0] = static_cast<std::int32_t>(std::int64_t{pointer.x} - handle.pointer.x);
    values[1] = static_cast<std::int32_t>(std::int64_t{pointer.y} - handle.pointer.y);
    values[2] = static_cast<std::int32_t>(wheel - handle.wheel);
    handle.pointer = pointer;
    handle.wheel = wheel;
    for (std::size_t button = 0; button < std::size(kButtonKeys); ++button)
        values[3 + button] = Down(kButtonKeys[button]) ? 1 : 0;
    return DI_OK;
}

const dinput_backend::Operations kOperations{
    .name = "window",
    .enumerate = &Enumerate,
    .open = &Open,
    .close = &Close,
    .read = &Read,
};

} // namespace
} // namespace quillomard::platform::dinput_window

namespace quillomard::platform
{

const dinput_backend::Operations& dinput_backend::WindowInputBackend()
{
    return dinput_window::kOperations;
}

} // namespace quillomard::platform
