// The one table of operations through which the DirectInput layer reaches
// input hardware, and what a back end describes. Two back ends fill it:
// evdev (platform/dinput/evdev) and the virtual devices that tests drive
// (platform/dinput/virtual); a third, the window's own input
// (platform/dinput/window), serves the system keyboard and mouse alone. The layer above maps a back
// end's objects into the caller's data format; a back end only reports raw values.
#pragma once

#include "platform/dinput/dinput.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillomard::platform::dinput_backend
{

// One input of a device.
struct DeviceObject
{
    const GUID* type = &GUID_Unknown; // GUID_XAxis ... GUID_Key, GUID_Button, GUID_POV
    std::uint32_t kind = 0;           // DIDFT_RELAXIS, DIDFT_ABSAXIS, DIDFT_PSHBUTTON or DIDFT_POV
    std::uint32_t instance = 0;       // numbered per kind (keys: their scan code)
    std::string name;
    std::int32_t rawMin = 0; // absolute axes: the raw range
    std::int32_t rawMax = 0;
    std::uint32_t granularity = 1;
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
};

struct DeviceDescription
{
    DIDEVICEINSTANCEA instance; // dwSize set, names zero-terminated
    std::vector<DeviceObject> objects;
};

// Keyboards and mice are read through the system keyboard and mouse.
inline bool IsKeyboard(const DeviceDescription& device)
{
    return GET_DIDEVICE_TYPE(device.instance.dwDevType) == DI8DEVTYPE_KEYBOARD;
}
inline bool IsMouse(const DeviceDescription& device)
{
    return GET_DIDEVICE_TYPE(device.instance.dwDevType) == DI8DEVTYPE_MOUSE;
}

using DeviceHandle = void*;

// The operations of a back end without devices.
inline void EnumerateNothing(std::vector<DeviceDescription>&) {}
inline DeviceHandle OpenNothing(const GUID&, DeviceDescription&)
{
    return nullptr;
}
inline void CloseNothing(DeviceHandle) {}
inline HRESULT ReadNothing(DeviceHandle, std::int32_t*)
{
    return DIERR_INPUTLOST;
}

// A back end fills the table by name (designated initializers) and names
// only what it does; the defaults are those of a back end without devices.
struct Operations
{
    const char* name = "";
    // Appends the devices present now.
    void (*enumerate)(std::vector<DeviceDescription>& devices) = &EnumerateNothing;
    // Opens the device for reading with its own view of relative movement;
    // null when it is gone. description receives what enumeration reports.
    DeviceHandle (*open)(const GUID& instance, DeviceDescription& description) = &OpenNothing;
    void (*close)(DeviceHandle device) = &CloseNothing;
    // One value per object, in the device description's order: relative axes the
    // movement since this handle's previous read, absolute axes the raw
    // value, buttons 1 or 0, POVs hundredths of degrees or -1 when centred.
    // DI_OK; E_PENDING while the device has no data yet (values untouched);
    // DIERR_INPUTLOST when it is gone for good.
    HRESULT (*read)(DeviceHandle device, std::int32_t* values) = &ReadNothing;
};

const Operations& EvdevBackend();
const Operations& VirtualBackend();
// The window's own input as one keyboard and one mouse
// (platform/dinput/window): never among the enabled back ends, it serves the
// system keyboard and mouse alone, which always read it beside the others.
const Operations& WindowInputBackend();

// Which back ends enumeration and creation use (both unless set): tests that
// read the system keyboard or mouse leave out real hardware this way.
inline constexpr unsigned int kBackendEvdev = 1;
inline constexpr unsigned int kBackendVirtual = 2;
void SetEnabledBackends(unsigned int mask);
unsigned int GetEnabledBackends();

// The enabled back ends, in a fixed order.
std::vector<const Operations*> EnabledBackends();

// Copies text into a record's name field, cut and zero-terminated.
void CopyName(char (&field)[MAX_PATH], const std::string& text);

// The record of a device as enumeration reports it.
DIDEVICEINSTANCEA MakeInstance(const GUID& instance, const GUID& product, std::uint32_t devType,
                               const std::string& instanceName, const std::string& productName,
                               std::uint16_t usagePage, std::uint16_t usage);

// The published product form: product and vendor number in data 1, "PIDVID"
// at the end.
GUID MakeProductGuid(std::uint16_t vendor, std::uint16_t product);
// A stable identifier from a text that names the device's identity (the same
// text always gives the same identifier).
GUID MakeIdentityGuid(const std::string& identity);

// The scan codes that have a DIK name, ascending.
const std::vector<std::uint8_t>& KnownScanCodes();

DeviceObject KeyObject(std::uint8_t scanCode);
DeviceObject RelativeAxisObject(const GUID& type, std::uint32_t instance,
                                std::uint32_t granularity);
DeviceObject AbsoluteAxisObject(const GUID& type, std::uint32_t instance, std::int32_t rawMin,
                                std::int32_t rawMax);
DeviceObject ButtonObject(std::uint32_t instance);
DeviceObject POVObject(std::uint32_t instance);

// A mouse: X, Y, the wheel when it has one (granularity 120), the buttons.
std::vector<DeviceObject> MouseObjects(unsigned int buttons, bool wheel);

} // namespace quillomard::platform::dinput_backend
