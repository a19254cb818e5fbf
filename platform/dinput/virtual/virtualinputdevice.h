// Virtual input devices: keyboards, mice, game controllers, six-axis trackers
// and data gloves that exist in this process only. A test creates one, reads it through the
// DirectInput layer like hardware (keyboards and mice through the system keyboard and mouse, game
// controllers by their instance identifier) and drives it from any thread. The device is unplugged
// when the object goes: readers then see their input lost.
//
// Values as hardware reports them: keys by scan code (DIK_*); mouse movement
// in counts, wheel movement in notches of 120, added up for each reader
// until it reads; axis and slider positions raw within the device's raw
// range; hats in hundredths of degrees clockwise from north, -1 centred.
//
// A tracker is a six-degrees-of-freedom device: the X, Y and Z axes carry
// the position, the RX, RY and RZ axes the rotations about X (pitch), Y
// (heading) and Z (roll). A glove has one slider per sensor, numbered by the
// sensor (0 to 21, the framework's glove-sensor order), and tells its hand
// by its product: kProductRightGlove or kProductLeftGlove of kVendor.
#pragma once

#include "platform/com.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quillomard::platform
{

namespace dinput_virtual
{
struct State;
}

class VirtualInputDevice
{
public:
    struct GameControllerLayout
    {
        bool axes[6] = {true, true, false, false, false, false}; // X, Y, Z, RX, RY, RZ
        unsigned int sliders = 0;
        unsigned int povs = 0;
        unsigned int buttons = 4;
        std::int32_t rawMin = -32768;
        std::int32_t rawMax = 32767;
        bool gamepad = false; // a gamepad, otherwise a joystick
    };

    struct TrackerLayout
    {
        bool position = true;    // the X, Y and Z axes
        bool orientation = true; // the RX, RY and RZ axes
        std::int32_t rawMin = -18000;
        std::int32_t rawMax = 18000;
    };

    struct GloveLayout
    {
        std::uint32_t sensors = 0x3FFFFF; // bit n: sensor n is there
        bool leftHanded = false;
        std::int32_t rawMin = 0;
        std::int32_t rawMax = 10000;
    };

    // Product identifiers, with the vendor in MakeProductGuid's form.
    static constexpr std::uint16_t kVendor = 0xFFFF;
    static constexpr std::uint16_t kProductTracker = 0x0005;
    static constexpr std::uint16_t kProductRightGlove = 0x0006;
    static constexpr std::uint16_t kProductLeftGlove = 0x0007;
    static constexpr unsigned int kGloveSensors = 22;

    static VirtualInputDevice Keyboard(const std::string& name);
    static VirtualInputDevice Mouse(const std::string& name, unsigned int buttons = 5);
    static VirtualInputDevice GameController(const std::string& name,
                                             const GameControllerLayout& layout);
    static VirtualInputDevice Tracker(const std::string& name, const TrackerLayout& layout);
    static VirtualInputDevice Glove(const std::string& name, const GloveLayout& layout);

    VirtualInputDevice(VirtualInputDevice&&) noexcept;
    VirtualInputDevice& operator=(VirtualInputDevice&&) noexcept;
    ~VirtualInputDevice();

    // The same name and kind give the same identifier within a run, in the
    // order created.
    const GUID& GetInstanceGuid() const;

    void SetKey(std::uint8_t scanCode, bool down);
    void Move(std::int32_t dx, std::int32_t dy, std::int32_t wheel = 0);
    void SetButton(unsigned int button, bool down);
    // Axes in the order X, Y, Z, RX, RY, RZ, whether present or not.
    void SetAxis(unsigned int axis, std::int32_t raw);
    void SetSlider(unsigned int slider, std::int32_t raw);
    void SetPOV(unsigned int pov, std::int32_t hundredths);
    // A glove's sensor; nothing for a sensor the glove lacks.
    void SetGloveSensor(unsigned int sensor, std::int32_t raw);

    // While set, reads answer that no data is there yet.
    void SetPending(bool pending);
    // Removes the device now; readers lose their input.
    void Unplug();

private:
    explicit VirtualInputDevice(std::shared_ptr<dinput_virtual::State> state);

    std::shared_ptr<dinput_virtual::State> m_state;
};

} // namespace quillomard::platform
