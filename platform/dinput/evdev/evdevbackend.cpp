/*
 * Presents the Linux event devices as keyboards, mice and game controllers in DirectInput's terms.
 * Scan opens the event files in number order, Query asks the kernel what a device can do, and
 * MapDevice turns the answer into a description plus bindings from evdev codes to object indexes.
 * Opening scans again, matches the instance identifier and keeps a descriptor together with a
 * DeviceState. Reading drains the waiting records through Apply into that state and then copies
 * out one value per object. A handle's state has no lock here, so its reads and its close must not
 * overlap.
 */
#include "platform/dinput/evdev/evdevdevices.h"
#include "platform/dinput/evdev/evdevevents.h"
#include "platform/saturating.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quillomard::platform::dinput_evdev
{
namespace
{

using dinput_backend::DeviceDescription;

constexpr const char* kDirectory = "/dev/input";

// Keys whose code is not their scan code.
const struct
{
    // ScanCodeOfKey looks here for codes past KEY_KPDOT, so a later key without an entry gets 0
    // and is not mapped. An entry is needed even where the two numbers agree: KEY_F11 is 87, and
    // so is DIK_F11 (0x57).
    std::uint16_t key;
    std::uint8_t scanCode;
} kExtendedKeys[] = {
    {KEY_102ND, DIK_OEM_102},
    {KEY_F11, DIK_F11},
    {KEY_F12, DIK_F12},
    {KEY_KPENTER, DIK_NUMPADENTER},
    {KEY_RIGHTCTRL, DIK_RCONTROL},
    {KEY_KPSLASH, DIK_DIVIDE},
    {KEY_SYSRQ, DIK_SYSRQ},
    {KEY_RIGHTALT, DIK_RMENU},
    {KEY_PAUSE, DIK_PAUSE},
    {KEY_HOME, DIK_HOME},
    {KEY_UP, DIK_UP},
    {KEY_PAGEUP, DIK_PRIOR},
    {KEY_LEFT, DIK_LEFT},
    {KEY_RIGHT, DIK_RIGHT},
    {KEY_END, DIK_END},
    {KEY_DOWN, DIK_DOWN},
    {KEY_PAGEDOWN, DIK_NEXT},
    {KEY_INSERT, DIK_INSERT},
    {KEY_DELETE, DIK_DELETE},
    {KEY_LEFTMETA, DIK_LWIN},
    {KEY_RIGHTMETA, DIK_RWIN},
    {KEY_COMPOSE, DIK_APPS},
};

// Mouse buttons in the published order: left, right, middle, then the side
// buttons.
const std::uint16_t kMouseButtons[] = {BTN_LEFT,  BTN_RIGHT,   BTN_MIDDLE, BTN_SIDE,
                                       BTN_EXTRA, BTN_FORWARD, BTN_BACK,   BTN_TASK};

// A device without an event type leaves that vector empty; the length test makes this read as a
// missing code instead of indexing past the end.
bool Has(const std::vector<bool>& bits, unsigned int code)
{
    return code < bits.size() && bits[code];
}

// Leaves out the mouse buttons and the codes from BTN_DIGI up to the directional pad. A touchpad
// with ABS_X, BTN_LEFT and BTN_TOUCH therefore does not count as a game controller.
bool IsGameControllerButton(unsigned int code)
{
    return (code >= BTN_MISC && code < BTN_MOUSE) || (code >= BTN_JOYSTICK && code < BTN_DIGI) ||
           (code >= BTN_DPAD_UP && code <= BTN_DPAD_RIGHT) ||
           (code >= BTN_TRIGGER_HAPPY && code <= BTN_TRIGGER_HAPPY40);
}

bool AnyGameControllerButton(const std::vector<bool>& keys)
{
    for (unsigned int code = BTN_MISC; code < keys.size(); ++code)
        if (keys[code] && IsGameControllerButton(code))
            return true;
    return false;
}

// The instance identifier is made from this text. Changing the fields, their order or the
// separators changes the identifiers, and one stored earlier would no longer match in OpenDevice.
std::string IdentityText(const Identity& identity)
{
    return "evdev:" + std::to_string(identity.bus) + ":" + std::to_string(identity.vendor) + ":" +
           std::to_string(identity.product) + ":" + std::to_string(identity.version) + ":" +
           identity.name + ":" + identity.physicalPath + ":" + identity.uniqueId;
}

// Binds to the object added last, so an object must be pushed before its bindings and no other
// object may come in between.
void AddBinding(MappedDevice& device, std::uint16_t type, std::uint16_t code,
                std::int32_t factor = 1)
{
    device.bindings.push_back(
        {type, code, static_cast<int>(device.description.objects.size()) - 1, factor});
}

void MapKeyboard(const Capabilities& caps, MappedDevice& device)
{
    // Key objects come in ascending key code order. Stopping at BTN_MISC keeps buttons out.
    for (unsigned int key = 0; key < caps.keys.size() && key < BTN_MISC; ++key)
    {
        const std::uint8_t scanCode = ScanCodeOfKey(static_cast<std::uint16_t>(key));
        if (!caps.keys[key] || scanCode == 0)
            continue;
        device.description.objects.push_back(dinput_backend::KeyObject(scanCode));
        AddBinding(device, EV_KEY, static_cast<std::uint16_t>(key));
    }
}

void MapMouse(const Capabilities& caps, MappedDevice& device)
{
    auto& objects = device.description.objects;
    // X and Y need no test here: MapDevice calls this function only when REL_X, REL_Y and BTN_LEFT
    // are present.
    objects.push_back(dinput_backend::RelativeAxisObject(GUID_XAxis, 0, 1));
    AddBinding(device, EV_REL, REL_X);
    objects.push_back(dinput_backend::RelativeAxisObject(GUID_YAxis, 1, 1));
    AddBinding(device, EV_REL, REL_Y);
    // The high-resolution wheel already counts 120 per notch; with it the
    // plain wheel code would count the same notches twice.
    if (Has(caps.relative, REL_WHEEL_HI_RES) || Has(caps.relative, REL_WHEEL))
    {
        // One object, fed by exactly one of the two codes. With the plain code, a record of -2
        // becomes a movement of -240 in Apply.
        objects.push_back(dinput_backend::RelativeAxisObject(GUID_ZAxis, 2, 120));
        if (Has(caps.relative, REL_WHEEL_HI_RES))
            AddBinding(device, EV_REL, REL_WHEEL_HI_RES, 1);
        else
            AddBinding(device, EV_REL, REL_WHEEL, 120);
    }
    for (std::uint32_t button = 0; button < std::size(kMouseButtons); ++button)
    {
        if (!Has(caps.keys, kMouseButtons[button]))
            continue;
        // The button's number is its place in kMouseButtons, not a running count: a mouse without
        // BTN_MIDDLE still has BTN_SIDE as button 3.
        objects.push_back(dinput_backend::ButtonObject(button));
        AddBinding(device, EV_KEY, kMouseButtons[button]);
    }
}

void MapGameController(const Capabilities& caps, MappedDevice& device)
{
    auto& objects = device.description.objects;
    const auto range = [&](unsigned int code)
    {
        return code < caps.absoluteInfo.size() ? caps.absoluteInfo[code] : AbsoluteAxisInfo();
    };
    const struct
    {
        std::uint16_t code;
        const GUID* type;
    } axes[] = {{ABS_X, &GUID_XAxis},         {ABS_Y, &GUID_YAxis},       {ABS_Z, &GUID_ZAxis},
                {ABS_RX, &GUID_RxAxis},       {ABS_RY, &GUID_RyAxis},     {ABS_RZ, &GUID_RzAxis},
                {ABS_THROTTLE, &GUID_Slider}, {ABS_RUDDER, &GUID_Slider}, {ABS_WHEEL, &GUID_Slider},
                {ABS_GAS, &GUID_Slider},      {ABS_BRAKE, &GUID_Slider}};
    // Counts just the axes found, in table order: a stick with ABS_X, ABS_Y and ABS_THROTTLE gets
    // instances 0, 1 and 2. Reordering the table would renumber them.
    std::uint32_t axisInstance = 0;
    for (const auto& axis : axes)
    {
        if (!Has(caps.absolute, axis.code))
            continue;
        objects.push_back(dinput_backend::AbsoluteAxisObject(
            *axis.type, axisInstance++, range(axis.code).minimum, range(axis.code).maximum));
        AddBinding(device, EV_ABS, axis.code);
    }
    std::uint32_t povInstance = 0;
    for (std::uint16_t hat = 0; hat < 4; ++hat)
    {
        // Hat codes alternate X and Y, so hat 1 starts at ABS_HAT0X + 2, which is ABS_HAT1X.
        const std::uint16_t x = static_cast<std::uint16_t>(ABS_HAT0X + 2 * hat);
        const std::uint16_t y = static_cast<std::uint16_t>(ABS_HAT0Y + 2 * hat);
        // One half is enough to make a hat, yet both are bound, because Apply expects the partner
        // at the neighbouring index. A half the device lacks stays at its initial 0.
        if (!Has(caps.absolute, x) && !Has(caps.absolute, y))
            continue;
        objects.push_back(dinput_backend::POVObject(povInstance++));
        AddBinding(device, EV_ABS, x, 0);
        AddBinding(device, EV_ABS, y, 1);
    }
    // Buttons are numbered without gaps in ascending code order: with codes 0x120, 0x121 and 0x123
    // present, the last is button 2.
    std::uint32_t buttonInstance = 0;
    for (unsigned int code = BTN_MISC; code < caps.keys.size(); ++code)
    {
        if (!caps.keys[code] || !IsGameControllerButton(code))
            continue;
        objects.push_back(dinput_backend::ButtonObject(buttonInstance++));
        AddBinding(device, EV_KEY, static_cast<std::uint16_t>(code));
    }
}

// ---- System calls ----------------------------------------------------------

std::vector<bool> QueryBits(int fd, unsigned int type, unsigned int count)
{
    // Codes run from 0 to count inclusive. For KEY_MAX, 767, that takes 767 / 8 + 1 = 96 bytes, or
    // 768 bits.
    std::vector<unsigned char> bytes(count / 8 + 1, 0);
    std::vector<bool> bits(count + 1, false);
    // A refused query reads as no codes at all, but the vector keeps its full length, so Query may
    // index it directly.
    if (ioctl(fd, EVIOCGBIT(type, bytes.size()), bytes.data()) < 0)
        return bits;
    for (unsigned int code = 0; code <= count; ++code)
        bits[code] = (bytes[code / 8] >> (code % 8)) & 1;
    return bits;
}

std::string QueryText(int fd, unsigned long request)
{
    char text[256] = {};
    if (ioctl(fd, request, text) < 0)
        return std::string();
    // The kernel may cut a long text to the buffer's size without a terminator, so the last byte
    // is set here.
    text[sizeof(text) - 1] = '\0';
    return text;
}

bool Query(int fd, Identity& identity, Capabilities& caps)
{
    input_id id{};
    // This is the one query whose failure rejects the device; where a later one fails, the empty
    // or zero defaults stay.
    if (ioctl(fd, EVIOCGID, &id) < 0)
        return false;
    identity.bus = id.bustype;
    identity.vendor = id.vendor;
    identity.product = id.product;
    identity.version = id.version;
    identity.name = QueryText(fd, EVIOCGNAME(256));
    identity.physicalPath = QueryText(fd, EVIOCGPHYS(256));
    identity.uniqueId = QueryText(fd, EVIOCGUNIQ(256));
    // Type 0 asks for the event types themselves. A type the device lacks is not queried further
    // and leaves its vector empty.
    const std::vector<bool> types = QueryBits(fd, 0, EV_MAX);
    if (types[EV_KEY])
        caps.keys = QueryBits(fd, EV_KEY, KEY_MAX);
    if (types[EV_REL])
        caps.relative = QueryBits(fd, EV_REL, REL_MAX);
    if (types[EV_ABS])
    {
        caps.absolute = QueryBits(fd, EV_ABS, ABS_MAX);
        caps.absoluteInfo.resize(ABS_MAX + 1);
        for (unsigned int code = 0; code <= ABS_MAX; ++code)
        {
            input_absinfo info{};
            if (caps.absolute[code] && ioctl(fd, EVIOCGABS(code), &info) >= 0)
                caps.absoluteInfo[code] = {info.minimum, info.maximum};
        }
    }
    std::vector<unsigned char> properties(INPUT_PROP_MAX / 8 + 1, 0);
    caps.properties.assign(INPUT_PROP_MAX + 1, false);
    if (ioctl(fd, EVIOCGPROP(properties.size()), properties.data()) >= 0)
        for (unsigned int code = 0; code <= INPUT_PROP_MAX; ++code)
            caps.properties[code] = (properties[code / 8] >> (code % 8)) & 1;
    return true;
}

// Non-blocking mode is required: ReadRecords reads until EAGAIN and would otherwise sit waiting
// for the next input. Close-on-exec keeps programs started by this process from inheriting the
// descriptor.
int OpenForReading(const std::string& path)
{
    int fd;
    do
        fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// The path stays beside the mapping so that OpenDevice can open the file again after Scan has
// closed it.
struct Found
{
    std::string path;
    MappedDevice device;
};

// The number of an event file's name ("event12" is 12); false for any other
// name, also for a number too large to hold.
bool EventNumber(const std::string& name, unsigned long& number)
{
    constexpr std::string_view kPrefix = "event";
    if (name.size() == kPrefix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0)
        return false;
    const char* first = name.data() + kPrefix.size();
    const char* last = name.data() + name.size();
    // For an unsigned number from_chars takes no sign or leading space. The end check refuses
    // "event3x", although its 3 was parsed.
    const auto [end, error] = std::from_chars(first, last, number);
    return error == std::errc() && end == last;
}

std::vector<Found> Scan(const std::string& directory)
{
    std::vector<std::pair<unsigned long, std::string>> names;
    // If the directory cannot be opened the pointer is null: unique_ptr then does not call
    // closedir, the loop ends at once and the result is empty.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory.c_str()), &closedir);
    while (const dirent* entry = dir ? readdir(dir.get()) : nullptr)
    {
        const std::string name = entry->d_name;
        unsigned long number = 0;
        if (EventNumber(name, number))
            names.emplace_back(number, name);
    }
    // readdir promises no order. The pairs compare by number first, so event2 comes before
    // event10, which sorting by name would reverse.
    std::sort(names.begin(), names.end());
    std::vector<Found> found;
    for (const auto& [number, name] : names)
    {
        const std::string path = directory + "/" + name;
        const int fd = OpenForReading(path);
        if (fd < 0)
            continue;
        Identity identity;
        Capabilities caps;
        MappedDevice device;
        if (Query(fd, identity, caps) && MapDevice(identity, caps, device))
            found.push_back({path, std::move(device)});
        // The descriptor served just the queries, so it is closed whether or not the device was
        // accepted.
        close(fd);
    }
    return found;
}

// ---- Open devices ----------------------------------------------------------

struct Handle
{
    // Owned by the handle: OpenDevice opens it, and CloseDevice must close it because deleting the
    // Handle does not.
    int fd = -1;
    DeviceState state;
};

// The type is part of the key because codes repeat between types: REL_X and ABS_X are both 0, but
// give 0x20000 and 0x30000.
std::uint32_t CodeKey(std::uint16_t type, std::uint16_t code)
{
    return (std::uint32_t{type} << 16) | code;
}

// Serves records and snapshots alike. bindingIndex must be the binding's own position in the
// device's bindings, since hat halves are stored by it.
void Apply(DeviceState& device, const CodeBinding& binding, std::size_t bindingIndex,
           std::int32_t value)
{
    const auto& object = device.device.description.objects[binding.object];
    if (object.kind == DIDFT_RELAXIS)
    {
        // The product is formed in 64 bits, so a large wheel value times 120 does not overflow
        // before the saturating add.
        device.movement[binding.object] =
            SaturatingAdd(device.movement[binding.object], std::int64_t{value} * binding.factor);
    }
    else if (object.kind == DIDFT_POV)
    {
        device.hats[bindingIndex] = value;
        // The two halves of a hat are neighbouring bindings, X first.
        const std::size_t x = binding.factor == 0 ? bindingIndex : bindingIndex - 1;
        // A record carries one half, so the other comes from hats: with X at 1, a Y of -1 gives
        // 4500.
        device.state[binding.object] = HatToPOV(device.hats[x], device.hats[x + 1]);
    }
    else if (object.kind == DIDFT_PSHBUTTON)
    {
        // Auto-repeat arrives as value 2 and counts as held, like 1.
        device.state[binding.object] = value != 0 ? 1 : 0;
    }
    else
    {
        device.state[binding.object] = value;
    }
}

// Relative axes have no state to ask for. A failed key query empties the vector, which makes
// Resync leave the keys as they were instead of releasing them.
DeviceSnapshot QuerySnapshot(int fd, const MappedDevice& device)
{
    DeviceSnapshot snapshot;
    snapshot.keys.assign(KEY_MAX / 8 + 1, 0);
    if (ioctl(fd, EVIOCGKEY(snapshot.keys.size()), snapshot.keys.data()) < 0)
        snapshot.keys.clear();
    for (const CodeBinding& binding : device.bindings)
    {
        input_absinfo info{};
        if (binding.type == EV_ABS && ioctl(fd, EVIOCGABS(binding.code), &info) >= 0)
            snapshot.absolute[binding.code] = info.value;
    }
    return snapshot;
}

void EnumerateDevices(std::vector<DeviceDescription>& devices)
{
    for (Found& found : Scan(kDirectory))
        devices.push_back(std::move(found.device.description));
}

// Scans anew, so a device whose event file was renumbered since enumeration is still found by its
// identifier. When nothing matches or the file no longer opens, the result is null and description
// is untouched.
dinput_backend::DeviceHandle OpenDevice(const GUID& instance, DeviceDescription& description)
{
    for (Found& found : Scan(kDirectory))
    {
        if (found.device.description.instance.guidInstance != instance)
            continue;
        const int fd = OpenForReading(found.path);
        if (fd < 0)
            return nullptr;
        auto handle = std::unique_ptr<Handle>(new Handle{fd, DeviceState(std::move(found.device))});
        // evdev reports changes only. Without this, a key already held or an axis already
        // deflected would read as 0 until its next change.
        Resync(handle->state, QuerySnapshot(fd, handle->state.device));
        description = handle->state.device.description;
        return handle.release();
    }
    return nullptr;
}

void CloseDevice(dinput_backend::DeviceHandle device)
{
    auto* handle = static_cast<Handle*>(device);
    close(handle->fd);
    delete handle;
}

// The snapshot function runs only after dropped records, so an ordinary read makes no state
// queries.
HRESULT ReadDevice(dinput_backend::DeviceHandle device, std::int32_t* values)
{
    auto& handle = *static_cast<Handle*>(device);
    return ReadRecords(
        handle.fd, handle.state, [&] { return QuerySnapshot(handle.fd, handle.state.device); },
        values);
}

const dinput_backend::Operations kOperations{
    .name = "evdev",
    .enumerate = &EnumerateDevices,
    .open = &OpenDevice,
    .close = &CloseDevice,
    .read = &ReadDevice,
};

} // namespace

std::uint8_t ScanCodeOfKey(std::uint16_t keyCode)
{
    // Up to the keypad's decimal key, evdev's key codes are the scan codes.
    if (keyCode >= KEY_ESC && keyCode <= KEY_KPDOT)
        return static_cast<std::uint8_t>(keyCode);
    for (const auto& entry : kExtendedKeys)
        if (entry.key == keyCode)
            return entry.scanCode;
    return 0;
}

std::int32_t HatToPOV(std::int32_t x, std::int32_t y)
{
    // Reduces each half to its sign, so the size does not matter. x 1 and y -1 give index 0 * 3 +
    // 2 = 2, which is 4500; 0 and 0 give index 4, centred.
    const int dx = (x > 0) - (x < 0);
    const int dy = (y > 0) - (y < 0);
    // Indexed by (dy + 1) * 3 + (dx + 1); north is y -1.
    const std::int32_t directions[9] = {31500, 0, 4500, 27000, -1, 9000, 22500, 18000, 13500};
    return directions[(dy + 1) * 3 + (dx + 1)];
}

bool MapDevice(const Identity& identity, const Capabilities& caps, MappedDevice& device)
{
    // Starts empty, so objects from an earlier use cannot mix with the new ones; after a false
    // result it stays empty.
    device = MappedDevice();
    std::uint32_t devType = 0;
    std::uint16_t usage = 0;
    // The kinds are tried in the order controller, mouse, keyboard, and the first match decides: a
    // device that qualifies as both mouse and keyboard becomes a mouse, without its keys.
    const bool gameController = Has(caps.absolute, ABS_X) && AnyGameControllerButton(caps.keys);
    const bool mouse =
        Has(caps.relative, REL_X) && Has(caps.relative, REL_Y) && Has(caps.keys, BTN_LEFT);
    const bool keyboard = Has(caps.keys, KEY_A) && Has(caps.keys, KEY_Z) &&
                          Has(caps.keys, KEY_SPACE) && Has(caps.keys, KEY_ENTER);
    if (gameController)
    {
        const bool gamepad = Has(caps.keys, BTN_GAMEPAD);
        devType = (gamepad ? DI8DEVTYPE_GAMEPAD | (DI8DEVTYPEGAMEPAD_STANDARD << 8)
                           : DI8DEVTYPE_JOYSTICK | (DI8DEVTYPEJOYSTICK_STANDARD << 8)) |
                  DIDEVTYPE_HID;
        usage = gamepad ? 0x05 : 0x04;
        MapGameController(caps, device);
    }
    else if (mouse)
    {
        devType = DI8DEVTYPE_MOUSE | (DI8DEVTYPEMOUSE_TRADITIONAL << 8);
        usage = 0x02;
        MapMouse(caps, device);
    }
    else if (keyboard)
    {
        devType = DI8DEVTYPE_KEYBOARD | (DI8DEVTYPEKEYBOARD_PCENH << 8);
        usage = 0x06;
        MapKeyboard(caps, device);
    }
    else
    {
        return false;
    }
    // The fallback is for display; the identifier is made from the name as the device gave it,
    // even when empty.
    const std::string name = identity.name.empty() ? "Input device" : identity.name;
    device.description.instance = dinput_backend::MakeInstance(
        dinput_backend::MakeIdentityGuid(IdentityText(identity)),
        dinput_backend::MakeProductGuid(identity.vendor, identity.product), devType, name, name,
        0x01, usage);
    return true;
}

DeviceState::DeviceState(MappedDevice mapped) : device(std::move(mapped))
{
    const std::size_t objects = device.description.objects.size();
    state.assign(objects, 0);
    movement.assign(objects, 0);
    // One slot per binding, not per object, because a hat is one object fed by two bindings.
    hats.assign(device.bindings.size(), 0);
    for (std::size_t i = 0; i < device.bindings.size(); ++i)
    {
        const CodeBinding& binding = device.bindings[i];
        bindingsByCode[CodeKey(binding.type, binding.code)] = i;
        // 0 would mean north, so a hat needs its own starting value.
        if (device.description.objects[binding.object].kind == DIDFT_POV)
            state[binding.object] = -1;
    }
}

void Resync(DeviceState& device, const DeviceSnapshot& snapshot)
{
    for (std::size_t i = 0; i < device.device.bindings.size(); ++i)
    {
        const CodeBinding& binding = device.device.bindings[i];
        if (binding.type == EV_KEY && binding.code / 8u < snapshot.keys.size())
            Apply(device, binding, i, (snapshot.keys[binding.code / 8] >> (binding.code % 8)) & 1);
        const auto absolute = snapshot.absolute.find(binding.code);
        // The type test matters because the map is keyed by code alone: without it REL_X, also 0,
        // would take the position of ABS_X as movement.
        if (binding.type == EV_ABS && absolute != snapshot.absolute.end())
            Apply(device, binding, i, absolute->second);
    }
}

HRESULT ReadRecords(int fd, DeviceState& device, const std::function<DeviceSnapshot()>& snapshot,
                    std::int32_t* values)
{
    input_event events[64];
    bool resync = false;
    for (;;)
    {
        const ssize_t bytes = read(fd, events, sizeof(events));
        if (bytes < 0)
        {
            if (errno == EINTR)
                continue;
            // The normal way out: no more records are waiting.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            return DIERR_INPUTLOST; // unplugged (ENODEV) or broken
        }
        if (bytes == 0)
            return DIERR_INPUTLOST;
        const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(input_event);
        for (std::size_t n = 0; n < count; ++n)
        {
            const input_event& event = events[n];
            if (event.type == EV_SYN && event.code == SYN_DROPPED)
            {
                // Kept in the device rather than in this call, because the end of the broken
                // report may arrive only in a later read.
                device.dropped = true;
                continue;
            }
            if (device.dropped)
            {
                // What was lost is asked of the device once the broken
                // report is over.
                if (event.type == EV_SYN && event.code == SYN_REPORT)
                {
                    device.dropped = false;
                    resync = true;
                }
                continue;
            }
            // An ordinary SYN_REPORT has no binding, so it falls through here without effect, as
            // do codes that were not mapped.
            const auto found = device.bindingsByCode.find(CodeKey(event.type, event.code));
            if (found != device.bindingsByCode.end())
                Apply(device, device.device.bindings[found->second], found->second, event.value);
        }
    }
    // Asked before the records that follow the broken report are applied, the
    // device's answer would be undone by older ones; and answering for keys,
    // the kernel drops the key records still queued, so a release among them
    // would never come.
    if (resync)
        Resync(device, snapshot());
    const auto& objects = device.device.description.objects;
    for (std::size_t i = 0; i < objects.size(); ++i)
        values[i] = objects[i].kind == DIDFT_RELAXIS ? SaturateToInt32(device.movement[i])
                                                     : device.state[i];
    // The early returns skip this, so movement counted so far survives them. A sum beyond the
    // int32 range was reported at the limit, and the excess is dropped here, not carried over.
    std::fill(device.movement.begin(), device.movement.end(), 0);
    return DI_OK;
}

// Keeps the bindings, which EnumerateDevices discards, and appends to what the vector already
// holds.
void EnumerateDirectory(const std::string& directory, std::vector<MappedDevice>& devices)
{
    for (Found& found : Scan(directory))
        devices.push_back(std::move(found.device));
}

} // namespace quillomard::platform::dinput_evdev

namespace quillomard::platform
{

const dinput_backend::Operations& dinput_backend::EvdevBackend()
{
    return dinput_evdev::kOperations;
}

} // namespace quillomard::platform
