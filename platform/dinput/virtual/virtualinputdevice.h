// Virtual input devices: keyboards, mice and game controllers that exist in
// this process only. A test creates one, reads it through the DirectInput
// layer like hardware (keyboards and mice through the system keyboard and
// mouse, game controllers by their instance identifier) and drives it from
// any thread. The device is unplugged when the object goes: readers then
// see their input lost.
//
// Values as hardware reports them: keys by scan code (DIK_*); mouse movement
// in counts, wheel movement in notches of 120, added up for each reader
// until it reads; axis and slider positions raw within the device's raw
// range; hats in hundredths of degrees clockwise from north, -1 centred.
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

    static VirtualInputDevice Keyboard(const std::string& name);
    static VirtualInputDevice Mouse(const std::string& name, unsigned int buttons = 5);
    static VirtualInputDevice GameController(const std::string& name,
                                             const GameControllerLayout& layout);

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

    // While set, reads answer that no data is there yet.
    void SetPending(bool pending);
    // Removes the device now; readers lose their input.
    void Unplug();

private:
    explicit VirtualInputDevice(std::shared_ptr<dinput_virtual::State> state);

    std::shared_ptr<dinput_virtual::State> m_state;
};

} // namespace quillomard::platform
