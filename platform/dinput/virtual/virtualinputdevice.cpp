/*
 * Provides input devices driven by program calls and offers them through the same back-end
 * operations as real ones. A factory function builds a description, and Register gives it an
 * identifier, indexes its objects and lists it for Enumerate and Open. Setters write absolute
 * values that all readers of the device share, while Move adds to a separate tally in each open
 * Reader. Read copies both into one value per object. Unplug takes the device off the list, but
 * open readers keep its State alive and get DIERR_INPUTLOST.
 */
#include "platform/dinput/virtual/virtualinputdevice.h"

#include "platform/dinput/backend.h"
#include "platform/saturating.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace quillomard::platform
{
namespace dinput_virtual
{

using dinput_backend::DeviceDescription;
using dinput_backend::DeviceObject;

struct Reader;

// Shared by the VirtualInputDevice, the device list and the open readers. The description and the
// index tables do not change after Register, so the setters look indexes up without the lock; the
// other members need g_lock.
struct State
{
    DeviceDescription description;
    // Parallel to description.objects. Relative axes have a slot too, but Read takes their value
    // from the reader instead.
    std::vector<std::int32_t> current; // absolute axes, buttons, POVs
    bool attached = true;
    bool pending = false;
    // Not owned. Close removes a reader from here before deleting it; owning pointers would form a
    // cycle with Reader::device.
    std::vector<Reader*> readers;
    // Where each input lives in the object list (-1 when the device lacks it).
    int keyObjects[256];
    // Indexed X, Y, Z, Rx, Ry, Rz, the order of axisTypes in Register and of the axis argument of
    // SetAxis.
    int axisObjects[6];
    std::vector<int> sliderObjects;
    std::vector<int> povObjects;
    std::vector<int> buttonObjects;
    int moveObjects[3] = {-1, -1, -1}; // X, Y, wheel
};

// One open handle: its own movement since its previous read (read saturated
// at the int32 limits).
struct Reader
{
    std::shared_ptr<State> device;
    std::vector<std::int64_t> movement;
};

namespace
{

// One lock for the device list, the identity counts, and the changing values and reader tallies of
// all devices. It is not recursive, so a function holding it must not call SetValue.
std::mutex g_lock;
std::vector<std::shared_ptr<State>> g_devices;
// Counts go up and are not lowered by Unplug, so a device made again under the same name gets a
// new identifier.
std::map<std::string, unsigned int> g_identityCounts;

std::shared_ptr<State> Register(DeviceDescription description, const std::string& identity)
{
    auto state = std::make_shared<State>();
    std::lock_guard<std::mutex> lock(g_lock);
    // The first "keyboard:A" is hashed as "virtual:keyboard:A:0", the second with 1. Creating
    // devices in the same order therefore gives the same identifiers in another run.
    const unsigned int ordinal = g_identityCounts[identity]++;
    description.instance.guidInstance =
        dinput_backend::MakeIdentityGuid("virtual:" + identity + ":" + std::to_string(ordinal));
    state->description = std::move(description);
    const auto& objects = state->description.objects;
    state->current.assign(objects.size(), 0);
    std::fill(std::begin(state->keyObjects), std::end(state->keyObjects), -1);
    std::fill(std::begin(state->axisObjects), std::end(state->axisObjects), -1);
    const GUID* const axisTypes[6] = {&GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,
                                      &GUID_RxAxis, &GUID_RyAxis, &GUID_RzAxis};
    // The order of these tests matters. Keys are told by type before the button kind is looked at,
    // so they stay out of buttonObjects, and relative axes are caught by kind before their type
    // could match an absolute X, Y or Z.
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        const DeviceObject& object = objects[i];
        const int index = static_cast<int>(i);
        if (*object.type == GUID_Key)
            state->keyObjects[object.instance & 0xFF] = index;
        else if (object.kind == DIDFT_RELAXIS)
            state->moveObjects[std::min(object.instance, 2u)] = index;
        else if (*object.type == GUID_Slider)
            state->sliderObjects.push_back(index);
        else if (object.kind == DIDFT_POV)
        {
            state->povObjects.push_back(index);
            state->current[i] = -1;
        }
        else if (object.kind == DIDFT_PSHBUTTON)
            state->buttonObjects.push_back(index);
        else
            for (int axis = 0; axis < 6; ++axis)
                if (*object.type == *axisTypes[axis])
                    state->axisObjects[axis] = index;
        // Absolute axes rest in the middle of their range.
        if (object.kind == DIDFT_ABSAXIS)
            state->current[i] =
                static_cast<std::int32_t>((std::int64_t{object.rawMin} + object.rawMax) / 2);
    }
    g_devices.push_back(state);
    return state;
}

// An index of -1 means the device lacks that input, and the call does nothing. Takes g_lock
// itself, so the caller must not hold it.
void SetValue(State& state, int index, std::int32_t value)
{
    if (index < 0)
        return;
    std::lock_guard<std::mutex> lock(g_lock);
    state.current[index] = value;
}

int At(const std::vector<int>& indexes, unsigned int n)
{
    return n < indexes.size() ? indexes[n] : -1;
}

void Enumerate(std::vector<DeviceDescription>& devices)
{
    std::lock_guard<std::mutex> lock(g_lock);
    for (const auto& device : g_devices)
        devices.push_back(device->description);
}

dinput_backend::DeviceHandle Open(const GUID& instance, DeviceDescription& description)
{
    std::lock_guard<std::mutex> lock(g_lock);
    for (const auto& device : g_devices)
    {
        if (device->description.instance.guidInstance != instance)
            continue;
        // The tally starts at zero, so movement from before the opening is not reported, while
        // keys, buttons and absolute axes show their current values at once.
        auto* reader = new Reader{device, std::vector<std::int64_t>(device->current.size(), 0)};
        device->readers.push_back(reader);
        description = device->description;
        return reader;
    }
    return nullptr;
}

void Close(dinput_backend::DeviceHandle handle)
{
    auto* reader = static_cast<Reader*>(handle);
    {
        // Unlinked under the lock so that Move cannot reach a reader that is about to be deleted.
        // The delete follows outside the lock and may free the State with it.
        std::lock_guard<std::mutex> lock(g_lock);
        auto& readers = reader->device->readers;
        readers.erase(std::remove(readers.begin(), readers.end(), reader), readers.end());
    }
    delete reader;
}

HRESULT Read(dinput_backend::DeviceHandle handle, std::int32_t* values)
{
    auto* reader = static_cast<Reader*>(handle);
    std::lock_guard<std::mutex> lock(g_lock);
    const State& device = *reader->device;
    // Tested before pending, so an unplugged device reports its loss even while pending is set.
    // Both returns leave values untouched and keep the movement for a later read.
    if (!device.attached)
        return DIERR_INPUTLOST;
    if (device.pending)
        return E_PENDING;
    for (std::size_t i = 0; i < device.current.size(); ++i)
    {
        const bool relative = device.description.objects[i].kind == DIDFT_RELAXIS;
        values[i] = relative ? SaturateToInt32(reader->movement[i]) : device.current[i];
    }
    // Clears this reader's tally alone; other handles on the same device still get the full
    // movement.
    std::fill(reader->movement.begin(), reader->movement.end(), 0);
    return DI_OK;
}

const dinput_backend::Operations kOperations{
    .name = "virtual",
    .enumerate = &Enumerate,
    .open = &Open,
    .close = &Close,
    .read = &Read,
};

} // namespace
} // namespace dinput_virtual

const dinput_backend::Operations& dinput_backend::VirtualBackend()
{
    return dinput_virtual::kOperations;
}

VirtualInputDevice::VirtualInputDevice(std::shared_ptr<dinput_virtual::State> state)
    : m_state(std::move(state))
{
}

// Leaves the source with a null state, which Unplug accepts; the setters need a state that is not
// null.
VirtualInputDevice::VirtualInputDevice(VirtualInputDevice&&) noexcept = default;

VirtualInputDevice& VirtualInputDevice::operator=(VirtualInputDevice&& other) noexcept
{
    if (this != &other)
    {
        // The old device must be unplugged first, or it would stay listed with nothing left to
        // control it. The self-assignment test keeps this from unplugging the very device being
        // kept.
        Unplug();
        m_state = std::move(other.m_state);
    }
    return *this;
}

VirtualInputDevice::~VirtualInputDevice()
{
    Unplug();
}

VirtualInputDevice VirtualInputDevice::Keyboard(const std::string& name)
{
    dinput_backend::DeviceDescription description;
    // The empty GUID here is replaced in Register, which alone knows the ordinal. The factory
    // functions below do the same.
    description.instance = dinput_backend::MakeInstance(
        GUID(), dinput_backend::MakeProductGuid(0xFFFF, 0x0001),
        DI8DEVTYPE_KEYBOARD | (DI8DEVTYPEKEYBOARD_PCENH << 8), name, name, 0x01, 0x06);
    for (std::uint8_t code : dinput_backend::KnownScanCodes())
        description.objects.push_back(dinput_backend::KeyObject(code));
    // The kind in front of the name keeps the ordinals of a keyboard and a mouse with the same
    // name apart.
    return VirtualInputDevice(dinput_virtual::Register(std::move(description), "keyboard:" + name));
}

VirtualInputDevice VirtualInputDevice::Mouse(const std::string& name, unsigned int buttons)
{
    dinput_backend::DeviceDescription description;
    description.instance = dinput_backend::MakeInstance(
        GUID(), dinput_backend::MakeProductGuid(0xFFFF, 0x0002),
        DI8DEVTYPE_MOUSE | (DI8DEVTYPEMOUSE_TRADITIONAL << 8), name, name, 0x01, 0x02);
    description.objects = dinput_backend::MouseObjects(buttons, true);
    return VirtualInputDevice(dinput_virtual::Register(std::move(description), "mouse:" + name));
}

VirtualInputDevice VirtualInputDevice::GameController(const std::string& name,
                                                      const GameControllerLayout& layout)
{
    const std::uint32_t type = layout.gamepad
                                   ? DI8DEVTYPE_GAMEPAD | (DI8DEVTYPEGAMEPAD_STANDARD << 8)
                                   : DI8DEVTYPE_JOYSTICK | (DI8DEVTYPEJOYSTICK_STANDARD << 8);
    dinput_backend::DeviceDescription description;
    description.instance = dinput_backend::MakeInstance(
        GUID(), dinput_backend::MakeProductGuid(0xFFFF, layout.gamepad ? 0x0004 : 0x0003),
        type | DIDEVTYPE_HID, name, name, 0x01, layout.gamepad ? 0x05 : 0x04);
    const GUID* const axisTypes[6] = {&GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,
                                      &GUID_RxAxis, &GUID_RyAxis, &GUID_RzAxis};
    // One count runs through axes and sliders: X, Y and Rz with one slider get instances 0, 1, 2
    // and 3.
    std::uint32_t axisInstance = 0;
    for (int axis = 0; axis < 6; ++axis)
        if (layout.axes[axis])
            description.objects.push_back(dinput_backend::AbsoluteAxisObject(
                *axisTypes[axis], axisInstance++, layout.rawMin, layout.rawMax));
    for (unsigned int slider = 0; slider < layout.sliders; ++slider)
        description.objects.push_back(dinput_backend::AbsoluteAxisObject(
            GUID_Slider, axisInstance++, layout.rawMin, layout.rawMax));
    for (unsigned int pov = 0; pov < layout.povs; ++pov)
        description.objects.push_back(dinput_backend::POVObject(pov));
    for (unsigned int button = 0; button < layout.buttons; ++button)
        description.objects.push_back(dinput_backend::ButtonObject(button));
    return VirtualInputDevice(
        dinput_virtual::Register(std::move(description), "gamecontroller:" + name));
}

VirtualInputDevice VirtualInputDevice::Tracker(const std::string& name, const TrackerLayout& layout)
{
    dinput_backend::DeviceDescription description;
    description.instance = dinput_backend::MakeInstance(
        GUID(), dinput_backend::MakeProductGuid(kVendor, kProductTracker),
        DI8DEVTYPE_1STPERSON | (DI8DEVTYPE1STPERSON_SIXDOF << 8) | DIDEVTYPE_HID, name, name, 0x01,
        0x08);
    const GUID* const axisTypes[6] = {&GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,
                                      &GUID_RxAxis, &GUID_RyAxis, &GUID_RzAxis};
    std::uint32_t axisInstance = 0;
    for (int axis = 0; axis < 6; ++axis)
        if (axis < 3 ? layout.position : layout.orientation)
            description.objects.push_back(dinput_backend::AbsoluteAxisObject(
                *axisTypes[axis], axisInstance++, layout.rawMin, layout.rawMax));
    return VirtualInputDevice(dinput_virtual::Register(std::move(description), "tracker:" + name));
}

VirtualInputDevice VirtualInputDevice::Glove(const std::string& name, const GloveLayout& layout)
{
    const std::uint16_t product = layout.leftHanded ? kProductLeftGlove : kProductRightGlove;
    dinput_backend::DeviceDescription description;
    description.instance =
        dinput_backend::MakeInstance(GUID(), dinput_backend::MakeProductGuid(kVendor, product),
                                     DI8DEVTYPE_DEVICE | DIDEVTYPE_HID, name, name, 0x01, 0x00);
    // The instance is the sensor's own number, with gaps where a bit is clear: a mask of 5 gives
    // sliders 0 and 2. SetGloveSensor depends on this.
    for (std::uint32_t sensor = 0; sensor < kGloveSensors; ++sensor)
        if (layout.sensors & (1u << sensor))
            description.objects.push_back(dinput_backend::AbsoluteAxisObject(
                GUID_Slider, sensor, layout.rawMin, layout.rawMax));
    return VirtualInputDevice(dinput_virtual::Register(std::move(description), "glove:" + name));
}

// Refers into the shared state, so the reference must not outlive it; it stays valid after Unplug.
const GUID& VirtualInputDevice::GetInstanceGuid() const
{
    return m_state->description.instance.guidInstance;
}

void VirtualInputDevice::SetKey(std::uint8_t scanCode, bool down)
{
    // A uint8_t cannot exceed 255, so it is within keyObjects for any scan code.
    dinput_virtual::SetValue(*m_state, m_state->keyObjects[scanCode], down ? 1 : 0);
}

void VirtualInputDevice::Move(std::int32_t dx, std::int32_t dy, std::int32_t wheel)
{
    const std::int32_t moves[3] = {dx, dy, wheel};
    // Holds the lock across the whole loop, so no reader sees dx without dy. Tallies keep growing
    // while the device is pending.
    std::lock_guard<std::mutex> lock(dinput_virtual::g_lock);
    for (dinput_virtual::Reader* reader : m_state->readers)
        for (int i = 0; i < 3; ++i)
            if (m_state->moveObjects[i] >= 0)
            {
                std::int64_t& movement = reader->movement[m_state->moveObjects[i]];
                movement = SaturatingAdd(movement, moves[i]);
            }
}

void VirtualInputDevice::SetButton(unsigned int button, bool down)
{
    dinput_virtual::SetValue(*m_state, dinput_virtual::At(m_state->buttonObjects, button),
                             down ? 1 : 0);
}

void VirtualInputDevice::SetAxis(unsigned int axis, std::int32_t raw)
{
    // An axis number of 6 or more becomes -1 and is ignored. raw is stored as given, without
    // clamping to the device's range.
    dinput_virtual::SetValue(*m_state, axis < 6 ? m_state->axisObjects[axis] : -1, raw);
}

void VirtualInputDevice::SetSlider(unsigned int slider, std::int32_t raw)
{
    dinput_virtual::SetValue(*m_state, dinput_virtual::At(m_state->sliderObjects, slider), raw);
}

void VirtualInputDevice::SetPOV(unsigned int pov, std::int32_t hundredths)
{
    // Any negative angle is stored as -1, centred.
    dinput_virtual::SetValue(*m_state, dinput_virtual::At(m_state->povObjects, pov),
                             hundredths < 0 ? -1 : hundredths);
}

void VirtualInputDevice::SetGloveSensor(unsigned int sensor, std::int32_t raw)
{
    const auto& objects = m_state->description.objects;
    // Searches by instance because a position in sliderObjects is not a sensor number: with
    // sensors 0 and 2 fitted, sensor 2 is at position 1. A sensor that is not fitted matches
    // nothing.
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (*objects[i].type == GUID_Slider && objects[i].instance == sensor)
            dinput_virtual::SetValue(*m_state, static_cast<int>(i), raw);
}

// While set, Read answers E_PENDING. Setters still take effect, and the first read after clearing
// shows the result.
void VirtualInputDevice::SetPending(bool pending)
{
    std::lock_guard<std::mutex> lock(dinput_virtual::g_lock);
    m_state->pending = pending;
}

void VirtualInputDevice::Unplug()
{
    // Null after a move. A second call on a live state is harmless: the flag is already false and
    // the list no longer holds it.
    if (!m_state)
        return;
    std::lock_guard<std::mutex> lock(dinput_virtual::g_lock);
    m_state->attached = false;
    auto& devices = dinput_virtual::g_devices;
    // m_state still holds the State after the erase, so setters and GetInstanceGuid keep working
    // on the unplugged device.
    devices.erase(std::remove(devices.begin(), devices.end(), m_state), devices.end());
}

} // namespace quillomard::platform
