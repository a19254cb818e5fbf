// The five standard data formats, made of the published object lists.
#include "platform/dinput/dinput.h"

#include <array>
#include <cstddef>

namespace quillomard::platform
{
namespace
{

// These masks fill the whole instance field, meaning that any object of the kind will do; for axes
// the value is 0x00FFFF03.
constexpr std::uint32_t kAnyAxis = DIDFT_AXIS | DIDFT_ANYINSTANCE;
constexpr std::uint32_t kAnyButton = DIDFT_BUTTON | DIDFT_ANYINSTANCE;
constexpr std::uint32_t kAnyPOV = DIDFT_POV | DIDFT_ANYINSTANCE;

constexpr std::array<DIOBJECTDATAFORMAT, 256> MakeKeyboardObjects()
{
    std::array<DIOBJECTDATAFORMAT, 256> objects{};
    // A key's scan code serves as both its byte offset and its instance, so the state can be
    // indexed by DIK code. Key 0x1C gets type 0x80001C0C: optional, button, instance 0x1C.
    for (std::uint32_t key = 0; key < 256; ++key)
        objects[key] = {&GUID_Key, key, DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_MAKEINSTANCE(key), 0};
    return objects;
}

// X, Y and the wheel, then the buttons: the first two are required.
template <std::size_t Buttons>
constexpr std::array<DIOBJECTDATAFORMAT, 3 + Buttons> MakeMouseObjects()
{
    std::array<DIOBJECTDATAFORMAT, 3 + Buttons> objects{};
    objects[0] = {&GUID_XAxis, DIMOFS_X, kAnyAxis, 0};
    objects[1] = {&GUID_YAxis, DIMOFS_Y, kAnyAxis, 0};
    objects[2] = {&GUID_ZAxis, DIMOFS_Z, DIDFT_OPTIONAL | kAnyAxis, 0};
    // Each button takes one byte after the three axes, so four buttons fill bytes 12 to 15 of the
    // 16-byte record. Their null GUID leaves the object type open.
    for (std::uint32_t button = 0; button < Buttons; ++button)
        objects[3 + button] = {nullptr, DIMOFS_BUTTON0 + button,
                               (button < 2 ? 0 : DIDFT_OPTIONAL) | kAnyButton, 0};
    return objects;
}

// The six axes and two sliders of one aspect, starting at offset.
template <std::size_t N>
constexpr void AddAxes(std::array<DIOBJECTDATAFORMAT, N>& objects, std::size_t& next,
                       std::uint32_t offset, std::uint32_t aspect)
{
    // The order follows the record's fields. Slider stands twice because the record has two slider
    // fields, at offsets 24 and 28 from the start of the block.
    const GUID* const types[8] = {&GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,  &GUID_RxAxis,
                                  &GUID_RyAxis, &GUID_RzAxis, &GUID_Slider, &GUID_Slider};
    // next belongs to the caller and moves on by eight, so successive calls append their blocks
    // one after another.
    for (std::uint32_t axis = 0; axis < 8; ++axis)
        objects[next++] = {types[axis], offset + 4 * axis, DIDFT_OPTIONAL | kAnyAxis, aspect};
}

template <std::size_t Buttons, bool Extended>
constexpr auto MakeJoystickObjects()
{
    // Eight axes, four POVs, the buttons, and three more blocks of eight axes when extended: 44
    // objects for 32 buttons, 164 for the extended 128. The count must match the entries written
    // below.
    constexpr std::size_t count = 8 + 4 + Buttons + (Extended ? 24 : 0);
    std::array<DIOBJECTDATAFORMAT, count> objects{};
    std::size_t next = 0;
    AddAxes(objects, next, DIJOFS_X, DIDOI_ASPECTPOSITION);
    for (std::uint32_t pov = 0; pov < 4; ++pov)
        objects[next++] = {&GUID_POV, DIJOFS_POV(pov), DIDFT_OPTIONAL | kAnyPOV, 0};
    for (std::uint32_t button = 0; button < Buttons; ++button)
        objects[next++] = {nullptr, DIJOFS_BUTTON(button), DIDFT_OPTIONAL | kAnyButton, 0};
    if constexpr (Extended)
    {
        // The velocity block starts right behind the last button byte: 48 + 128 = 176.
        // Acceleration follows at 208 and force at 240, which ends at 272, the size of
        // DIJOYSTATE2.
        constexpr std::uint32_t velocity = DIJOFS_BUTTON(Buttons);
        AddAxes(objects, next, velocity, DIDOI_ASPECTVELOCITY);
        AddAxes(objects, next, velocity + 32, DIDOI_ASPECTACCEL);
        AddAxes(objects, next, velocity + 64, DIDOI_ASPECTFORCE);
    }
    return objects;
}

// The formats below point into these arrays, so they need static storage.
constexpr auto kKeyboardObjects = MakeKeyboardObjects();
constexpr auto kMouseObjects = MakeMouseObjects<4>();
constexpr auto kMouse2Objects = MakeMouseObjects<8>();
constexpr auto kJoystickObjects = MakeJoystickObjects<32, false>();
constexpr auto kJoystick2Objects = MakeJoystickObjects<128, true>();

template <std::size_t N>
constexpr DIDATAFORMAT MakeFormat(std::uint32_t flags, std::uint32_t dataSize,
                                  const std::array<DIOBJECTDATAFORMAT, N>& objects)
{
    // Only the address of the objects is stored, so the array must outlive the format.
    return {sizeof(DIDATAFORMAT),
            sizeof(DIOBJECTDATAFORMAT),
            flags,
            dataSize,
            static_cast<std::uint32_t>(N),
            objects.data()};
}

} // namespace

// With constinit the formats are complete before any dynamic initialization runs, so other static
// objects may use them in their constructors.
constinit const DIDATAFORMAT c_dfDIKeyboard = MakeFormat(DIDF_RELAXIS, 256, kKeyboardObjects);
constinit const DIDATAFORMAT c_dfDIMouse =
    MakeFormat(DIDF_RELAXIS, sizeof(DIMOUSESTATE), kMouseObjects);
constinit const DIDATAFORMAT c_dfDIMouse2 =
    MakeFormat(DIDF_RELAXIS, sizeof(DIMOUSESTATE2), kMouse2Objects);
constinit const DIDATAFORMAT c_dfDIJoystick =
    MakeFormat(DIDF_ABSAXIS, sizeof(DIJOYSTATE), kJoystickObjects);
constinit const DIDATAFORMAT c_dfDIJoystick2 =
    MakeFormat(DIDF_ABSAXIS, sizeof(DIJOYSTATE2), kJoystick2Objects);

} // namespace quillomard::platform
