// Inside the evdev back end: what the records read from an open device's
// event file do to its values. Reading takes any descriptor, and the device's
// own answer about its state comes through a function, so records can be fed
// through a pipe without hardware. Records are the kernel's struct
// input_event; codes are evdev's.
#pragma once

#include "platform/dinput/evdev/evdevdevices.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace quillomard::platform::dinput_evdev
{

// The device's state as its state queries answer now.
struct DeviceSnapshot
{
    // One bit per key code, code n in bit n % 8 of byte n / 8; empty when the
    // device did not answer.
    std::vector<unsigned char> keys;
    // Absolute axis values by code; an axis the device did not answer for is
    // absent.
    std::map<std::uint16_t, std::int32_t> absolute;
};

// The values of one open device. Points of view start centred, everything
// else at 0.
struct DeviceState
{
    explicit DeviceState(MappedDevice mapped);

    MappedDevice device;
    std::map<std::uint32_t, std::size_t> bindingsByCode; // type << 16 | code
    std::vector<std::int32_t> state;                     // per object
    std::vector<std::int64_t> movement;                  // per object, since the last read
    std::vector<std::int32_t> hats;                      // per binding: a hat half's value
    bool dropped = false;                                // in a report the kernel broke off
};

// Keys and absolute axes (hats too) from a snapshot; what it lacks stays.
void Resync(DeviceState& device, const DeviceSnapshot& snapshot);

// Applies every record fd has now (it is read until it would block) and fills
// values as the back end's read does: one per object, relative axes the
// movement since the previous read (added up in 64 bits, read saturated at
// the int32 limits). After the kernel dropped records, the rest
// of the broken report is ignored and, once all waiting records are read, the
// state is taken from snapshot(): it is newer than any of them.
// DIERR_INPUTLOST (values untouched) when fd is at its end or fails.
HRESULT ReadRecords(int fd, DeviceState& device, const std::function<DeviceSnapshot()>& snapshot,
                    std::int32_t* values);

} // namespace quillomard::platform::dinput_evdev
