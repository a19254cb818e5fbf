// The evdev back end: the event devices of /dev/input that this process may
// read. A device that cannot be opened for reading (no permission) is left
// out, and so is everything when /dev/input does not exist: no devices is
// not an error. Keyboards, mice and game controllers are recognised from
// their capabilities; touchpads and other devices are not read.
//
// Identifiers are made from the device's identity, so they stay the same from
// run to run: the instance identifier from bus, vendor, product, version,
// name, physical path and unique id; the product identifier in the published
// "PIDVID" form from vendor and product.
//
// The mapping from evdev's codes to this layer's objects is kept apart from
// the system calls, so it can be checked without hardware. Codes are evdev's
// own numbers (event types, key, relative and absolute axis codes).
#pragma once

#include "platform/dinput/backend.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillomard::platform::dinput_evdev
{

// What a device says about itself.
struct Identity
{
    std::uint16_t bus = 0;
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::uint16_t version = 0;
    std::string name;
    std::string physicalPath;
    std::string uniqueId;
};

struct AbsoluteAxisInfo
{
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
};

// Capability bits, indexed by code.
struct Capabilities
{
    std::vector<bool> keys;                     // key and button codes
    std::vector<bool> relative;                 // relative axis codes
    std::vector<bool> absolute;                 // absolute axis codes
    std::vector<AbsoluteAxisInfo> absoluteInfo; // indexed by absolute code
    std::vector<bool> properties;               // input properties
};

// How one evdev code feeds one object of a device description.
struct CodeBinding
{
    std::uint16_t type = 0; // evdev event type
    std::uint16_t code = 0;
    int object = -1;
    // Relative axes: counts per event unit (the wheel: 120, or 1 with its
    // high-resolution code). Hats: 0 for the X half, 1 for the Y half.
    std::int32_t factor = 1;
};

struct MappedDevice
{
    dinput_backend::DeviceDescription description;
    std::vector<CodeBinding> bindings;
};

// The scan code (DIK_*) of a key code, 0 for keys without one.
std::uint8_t ScanCodeOfKey(std::uint16_t keyCode);

// A hat's two halves (-1, 0, 1 each; y -1 is up) as hundredths of degrees
// clockwise from north; -1 when centred.
std::int32_t HatToPOV(std::int32_t x, std::int32_t y);

// A device's description and bindings, or false when it is none this
// layer reads.
bool MapDevice(const Identity& identity, const Capabilities& capabilities, MappedDevice& device);

// The devices of one directory's event files that can be opened for reading.
void EnumerateDirectory(const std::string& directory, std::vector<MappedDevice>& devices);

} // namespace quillomard::platform::dinput_evdev
