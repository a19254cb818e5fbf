#include "platform/dinput/evdev/evdevdevices.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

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

bool Has(const std::vector<bool>& bits, unsigned int code)
{
    return code < bits.size() && bits[code];
}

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

std::string IdentityText(const Identity& identity)
{
    return "evdev:" + std::to_string(identity.bus) + ":" + std::to_string(identity.vendor) + ":" +
           std::to_string(identity.product) + ":" + std::to_string(identity.version) + ":" +
           identity.name + ":" + identity.physicalPath + ":" + identity.uniqueId;
}

void AddBinding(MappedDevice& device, std::uint16_t type, std::uint16_t code,
                std::int32_t factor = 1)
{
    device.bindings.push_back(
        {type, code, static_cast<int>(device.description.objects.size()) - 1, factor});
}

void MapKeyboard(const Capabilities& caps, MappedDevice& device)
{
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
    objects.push_back(dinput_backend::RelativeAxisObject(GUID_XAxis, 0, 1));
    AddBinding(device, EV_REL, REL_X);
    objects.push_back(dinput_backend::RelativeAxisObject(GUID_YAxis, 1, 1));
    AddBinding(device, EV_REL, REL_Y);
    // The high-resolution wheel already counts 120 per notch; with it the
    // plain wheel code would count the same notches twice.
    if (Has(caps.relative, REL_WHEEL_HI_RES) || Has(caps.relative, REL_WHEEL))
    {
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
        const std::uint16_t x = static_cast<std::uint16_t>(ABS_HAT0X + 2 * hat);
        const std::uint16_t y = static_cast<std::uint16_t>(ABS_HAT0Y + 2 * hat);
        if (!Has(caps.absolute, x) && !Has(caps.absolute, y))
            continue;
        objects.push_back(dinput_backend::POVObject(povInstance++));
        AddBinding(device, EV_ABS, x, 0);
        AddBinding(device, EV_ABS, y, 1);
    }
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
    std::vector<unsigned char> bytes(count / 8 + 1, 0);
    std::vector<bool> bits(count + 1, false);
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
    text[sizeof(text) - 1] = '\0';
    return text;
}

bool Query(int fd, Identity& identity, Capabilities& caps)
{
    input_id id{};
    if (ioctl(fd, EVIOCGID, &id) < 0)
        return false;
    identity.bus = id.bustype;
    identity.vendor = id.vendor;
    identity.product = id.product;
    identity.version = id.version;
    identity.name = QueryText(fd, EVIOCGNAME(256));
    identity.physicalPath = QueryText(fd, EVIOCGPHYS(256));
    identity.uniqueId = QueryText(fd, EVIOCGUNIQ(256));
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

int OpenForReading(const std::string& path)
{
    int fd;
    do
        fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

struct Found
{
    std::string path;
    MappedDevice device;
};

std::vector<Found> Scan(const std::string& directory)
{
    std::vector<std::pair<unsigned long, std::string>> names;
    if (DIR* dir = opendir(directory.c_str()))
    {
        while (const dirent* entry = readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name.rfind("event", 0) != 0 || name.size() == 5 ||
                name.find_first_not_of("0123456789", 5) != std::string::npos)
                continue;
            names.emplace_back(std::stoul(name.substr(5)), name);
        }
        closedir(dir);
    }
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
        close(fd);
    }
    return found;
}

// ---- Open devices ----------------------------------------------------------

struct Handle
{
    int fd = -1;
    MappedDevice device;
    std::map<std::uint32_t, std::size_t> bindingsByCode; // type << 16 | code
    std::vector<std::int32_t> state;                     // per object
    std::vector<std::int32_t> movement;                  // per object
    std::vector<std::int32_t> hats;                      // per binding: a hat half's value
    bool dropped = false;
};

std::uint32_t CodeKey(std::uint16_t type, std::uint16_t code)
{
    return (std::uint32_t{type} << 16) | code;
}

void Apply(Handle& handle, const CodeBinding& binding, std::size_t bindingIndex, std::int32_t value)
{
    const auto& object = handle.device.description.objects[binding.object];
    if (object.kind == DIDFT_RELAXIS)
    {
        handle.movement[binding.object] += value * binding.factor;
    }
    else if (object.kind == DIDFT_POV)
    {
        handle.hats[bindingIndex] = value;
        // The two halves of a hat are neighbouring bindings, X first.
        const std::size_t x = binding.factor == 0 ? bindingIndex : bindingIndex - 1;
        handle.state[binding.object] = HatToPOV(handle.hats[x], handle.hats[x + 1]);
    }
    else if (object.kind == DIDFT_PSHBUTTON)
    {
        handle.state[binding.object] = value != 0 ? 1 : 0;
    }
    else
    {
        handle.state[binding.object] = value;
    }
}

// Takes keys and absolute axes from the device itself (after opening and
// after the kernel dropped events).
void Resync(Handle& handle)
{
    std::vector<unsigned char> keys(KEY_MAX / 8 + 1, 0);
    const bool haveKeys = ioctl(handle.fd, EVIOCGKEY(keys.size()), keys.data()) >= 0;
    for (std::size_t i = 0; i < handle.device.bindings.size(); ++i)
    {
        const CodeBinding& binding = handle.device.bindings[i];
        if (binding.type == EV_KEY && haveKeys)
            Apply(handle, binding, i, (keys[binding.code / 8] >> (binding.code % 8)) & 1);
        input_absinfo info{};
        if (binding.type == EV_ABS && ioctl(handle.fd, EVIOCGABS(binding.code), &info) >= 0)
            Apply(handle, binding, i, info.value);
    }
}

void EnumerateDevices(std::vector<DeviceDescription>& devices)
{
    for (Found& found : Scan(kDirectory))
        devices.push_back(std::move(found.device.description));
}

dinput_backend::DeviceHandle OpenDevice(const GUID& instance, DeviceDescription& description)
{
    for (Found& found : Scan(kDirectory))
    {
        if (found.device.description.instance.guidInstance != instance)
            continue;
        const int fd = OpenForReading(found.path);
        if (fd < 0)
            return nullptr;
        auto handle = std::make_unique<Handle>();
        handle->fd = fd;
        handle->device = std::move(found.device);
        const std::size_t objects = handle->device.description.objects.size();
        handle->state.assign(objects, 0);
        handle->movement.assign(objects, 0);
        handle->hats.assign(handle->device.bindings.size(), 0);
        for (std::size_t i = 0; i < handle->device.bindings.size(); ++i)
        {
            const CodeBinding& binding = handle->device.bindings[i];
            handle->bindingsByCode[CodeKey(binding.type, binding.code)] = i;
            if (handle->device.description.objects[binding.object].kind == DIDFT_POV)
                handle->state[binding.object] = -1;
        }
        Resync(*handle);
        description = handle->device.description;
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

HRESULT ReadDevice(dinput_backend::DeviceHandle device, std::int32_t* values)
{
    auto& handle = *static_cast<Handle*>(device);
    input_event events[64];
    for (;;)
    {
        const ssize_t bytes = read(handle.fd, events, sizeof(events));
        if (bytes < 0)
        {
            if (errno == EINTR)
                continue;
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
                handle.dropped = true;
                continue;
            }
            if (handle.dropped)
            {
                // What was lost is read back from the device once the
                // broken report is over.
                if (event.type == EV_SYN && event.code == SYN_REPORT)
                {
                    handle.dropped = false;
                    Resync(handle);
                }
                continue;
            }
            const auto found = handle.bindingsByCode.find(CodeKey(event.type, event.code));
            if (found != handle.bindingsByCode.end())
                Apply(handle, handle.device.bindings[found->second], found->second, event.value);
        }
    }
    const auto& objects = handle.device.description.objects;
    for (std::size_t i = 0; i < objects.size(); ++i)
        values[i] = objects[i].kind == DIDFT_RELAXIS ? handle.movement[i] : handle.state[i];
    std::fill(handle.movement.begin(), handle.movement.end(), 0);
    return DI_OK;
}

const dinput_backend::Operations kOperations = {"evdev", &EnumerateDevices, &OpenDevice,
                                                &CloseDevice, &ReadDevice};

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
    const int dx = (x > 0) - (x < 0);
    const int dy = (y > 0) - (y < 0);
    // Indexed by (dy + 1) * 3 + (dx + 1); north is y -1.
    const std::int32_t directions[9] = {31500, 0, 4500, 27000, -1, 9000, 22500, 18000, 13500};
    return directions[(dy + 1) * 3 + (dx + 1)];
}

bool MapDevice(const Identity& identity, const Capabilities& caps, MappedDevice& device)
{
    device = MappedDevice();
    std::uint32_t devType = 0;
    std::uint16_t usage = 0;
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
    const std::string name = identity.name.empty() ? "Input device" : identity.name;
    device.description.instance = dinput_backend::MakeInstance(
        dinput_backend::MakeIdentityGuid(IdentityText(identity)),
        dinput_backend::MakeProductGuid(identity.vendor, identity.product), devType, name, name,
        0x01, usage);
    return true;
}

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
