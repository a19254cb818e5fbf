// The evdev back end without hardware: the mapping from capabilities and codes,
// and enumeration of directories without readable event devices. The codes
// are evdev's own numbers.
#include "platform/dinput/evdev/evdevdevices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace quillomard::platform::dinput_evdev
{
namespace
{

// Event types and codes as evdev numbers them.
constexpr unsigned int kEvKey = 1;
constexpr unsigned int kEvRel = 2;
constexpr unsigned int kEvAbs = 3;
constexpr unsigned int kKeyEsc = 1;
constexpr unsigned int kKeyA = 30;
constexpr unsigned int kKeyZ = 44;
constexpr unsigned int kKeyEnter = 28;
constexpr unsigned int kKeySpace = 57;
constexpr unsigned int kKeyKpEnter = 96;
constexpr unsigned int kKeyLeftMeta = 125;
constexpr unsigned int kBtnLeft = 0x110;
constexpr unsigned int kBtnRight = 0x111;
constexpr unsigned int kBtnSide = 0x113;
constexpr unsigned int kBtnToolFinger = 0x145;
constexpr unsigned int kBtnSouth = 0x130;
constexpr unsigned int kBtnEast = 0x131;
constexpr unsigned int kBtnTrigger = 0x120;
constexpr unsigned int kRelX = 0;
constexpr unsigned int kRelY = 1;
constexpr unsigned int kRelWheel = 8;
constexpr unsigned int kRelWheelHiRes = 11;
constexpr unsigned int kAbsX = 0;
constexpr unsigned int kAbsY = 1;
constexpr unsigned int kAbsRz = 5;
constexpr unsigned int kAbsThrottle = 6;
constexpr unsigned int kAbsHat0X = 0x10;
constexpr unsigned int kAbsHat0Y = 0x11;

Capabilities Caps(std::initializer_list<unsigned int> keys,
                  std::initializer_list<unsigned int> relative,
                  std::initializer_list<unsigned int> absolute)
{
    Capabilities caps;
    caps.keys.assign(0x300, false);
    caps.relative.assign(0x10, false);
    caps.absolute.assign(0x40, false);
    caps.absoluteInfo.assign(0x40, AbsoluteAxisInfo{-32768, 32767});
    for (unsigned int code : keys)
        caps.keys[code] = true;
    for (unsigned int code : relative)
        caps.relative[code] = true;
    for (unsigned int code : absolute)
        caps.absolute[code] = true;
    return caps;
}

Identity MakeIdentity(const std::string& physicalPath = "usb-0000:00:14.0-1/input0")
{
    Identity identity;
    identity.bus = 3;
    identity.vendor = 0x045E;
    identity.product = 0x028E;
    identity.version = 0x0110;
    identity.name = "Test Pad";
    identity.physicalPath = physicalPath;
    return identity;
}

const CodeBinding* FindBinding(const MappedDevice& device, unsigned int type, unsigned int code)
{
    for (const CodeBinding& binding : device.bindings)
        if (binding.type == type && binding.code == code)
            return &binding;
    return nullptr;
}

TEST(Evdev, ScanCodesOfKeys)
{
    EXPECT_EQ(ScanCodeOfKey(kKeyEsc), DIK_ESCAPE);
    EXPECT_EQ(ScanCodeOfKey(kKeyA), DIK_A);
    EXPECT_EQ(ScanCodeOfKey(83), DIK_DECIMAL);
    EXPECT_EQ(ScanCodeOfKey(86), DIK_OEM_102);
    EXPECT_EQ(ScanCodeOfKey(kKeyKpEnter), DIK_NUMPADENTER);
    EXPECT_EQ(ScanCodeOfKey(kKeyLeftMeta), DIK_LWIN);
    EXPECT_EQ(ScanCodeOfKey(0), 0);
    EXPECT_EQ(ScanCodeOfKey(84), 0);
    EXPECT_EQ(ScanCodeOfKey(kBtnLeft), 0);
}

TEST(Evdev, HatsAsPointOfView)
{
    const struct
    {
        int x, y, pov;
    } cases[] = {{0, 0, -1},      {0, -1, 0},    {1, -1, 4500},  {1, 0, 9000},
                 {1, 1, 13500},   {0, 1, 18000}, {-1, 1, 22500}, {-1, 0, 27000},
                 {-1, -1, 31500}, {0, -127, 0},  {127, 0, 9000}};
    for (const auto& c : cases)
        EXPECT_EQ(HatToPOV(c.x, c.y), c.pov) << c.x << ", " << c.y;
}

TEST(Evdev, KeyboardMapping)
{
    MappedDevice device;
    ASSERT_TRUE(MapDevice(
        MakeIdentity(),
        Caps({kKeyEsc, kKeyA, kKeyZ, kKeyEnter, kKeySpace, kKeyKpEnter, 200}, {}, {}), device));
    const DIDEVICEINSTANCEA& instance = device.description.instance;
    EXPECT_EQ(instance.dwDevType, DI8DEVTYPE_KEYBOARD | (DI8DEVTYPEKEYBOARD_PCENH << 8));
    EXPECT_STREQ(instance.tszInstanceName, "Test Pad");
    EXPECT_EQ(instance.wUsage, 6u);
    // One key object per key with a scan code (key 200 has none).
    ASSERT_EQ(device.description.objects.size(), 6u);
    const CodeBinding* enter = FindBinding(device, kEvKey, kKeyKpEnter);
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(device.description.objects[enter->object].instance, DIK_NUMPADENTER);
    EXPECT_EQ(*device.description.objects[enter->object].type, GUID_Key);
    EXPECT_EQ(FindBinding(device, kEvKey, 200), nullptr);
}

TEST(Evdev, MouseMapping)
{
    MappedDevice device;
    ASSERT_TRUE(MapDevice(MakeIdentity(),
                          Caps({kBtnLeft, kBtnRight, kBtnSide}, {kRelX, kRelY, kRelWheel}, {}),
                          device));
    EXPECT_EQ(device.description.instance.dwDevType,
              DI8DEVTYPE_MOUSE | (DI8DEVTYPEMOUSE_TRADITIONAL << 8));
    const auto& objects = device.description.objects;
    ASSERT_EQ(objects.size(), 6u);
    // The plain wheel counts 120 per notch.
    const CodeBinding* wheel = FindBinding(device, kEvRel, kRelWheel);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->factor, 120);
    EXPECT_EQ(objects[wheel->object].granularity, 120u);
    // The side button is button 3 whether or not the middle one exists.
    const CodeBinding* side = FindBinding(device, kEvKey, kBtnSide);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(objects[side->object].instance, 3u);

    // With the high-resolution wheel only that one counts.
    ASSERT_TRUE(MapDevice(MakeIdentity(),
                          Caps({kBtnLeft}, {kRelX, kRelY, kRelWheel, kRelWheelHiRes}, {}), device));
    EXPECT_EQ(FindBinding(device, kEvRel, kRelWheel), nullptr);
    ASSERT_NE(FindBinding(device, kEvRel, kRelWheelHiRes), nullptr);
    EXPECT_EQ(FindBinding(device, kEvRel, kRelWheelHiRes)->factor, 1);
}

TEST(Evdev, GameControllerMapping)
{
    Capabilities caps =
        Caps({kBtnSouth, kBtnEast}, {}, {kAbsX, kAbsY, kAbsRz, kAbsThrottle, kAbsHat0X, kAbsHat0Y});
    caps.absoluteInfo[kAbsX] = {0, 255};
    MappedDevice device;
    ASSERT_TRUE(MapDevice(MakeIdentity(), caps, device));
    EXPECT_EQ(device.description.instance.dwDevType,
              DIDEVTYPE_HID | DI8DEVTYPE_GAMEPAD | (DI8DEVTYPEGAMEPAD_STANDARD << 8));
    const auto& objects = device.description.objects;
    ASSERT_EQ(objects.size(), 7u); // X, Y, RZ, a slider, a hat, two buttons
    EXPECT_EQ(*objects[0].type, GUID_XAxis);
    EXPECT_EQ(objects[0].rawMin, 0);
    EXPECT_EQ(objects[0].rawMax, 255);
    EXPECT_EQ(*objects[2].type, GUID_RzAxis);
    EXPECT_EQ(*objects[3].type, GUID_Slider);
    EXPECT_EQ(objects[4].kind, DIDFT_POV);
    const CodeBinding* hatX = FindBinding(device, kEvAbs, kAbsHat0X);
    const CodeBinding* hatY = FindBinding(device, kEvAbs, kAbsHat0Y);
    ASSERT_TRUE(hatX && hatY);
    EXPECT_EQ(hatX->object, hatY->object);
    EXPECT_EQ(hatX + 1, hatY);
    EXPECT_EQ(objects[6].instance, 1u);

    // A joystick's trigger makes a joystick.
    ASSERT_TRUE(MapDevice(MakeIdentity(), Caps({kBtnTrigger}, {}, {kAbsX, kAbsY}), device));
    EXPECT_EQ(device.description.instance.dwDevType,
              DIDEVTYPE_HID | DI8DEVTYPE_JOYSTICK | (DI8DEVTYPEJOYSTICK_STANDARD << 8));
}

TEST(Evdev, DevicesNotReadHere)
{
    MappedDevice device;
    // A touchpad: absolute position and finger tools, no joystick buttons.
    EXPECT_FALSE(
        MapDevice(MakeIdentity(), Caps({kBtnLeft, kBtnToolFinger}, {}, {kAbsX, kAbsY}), device));
    // Power buttons and the like.
    EXPECT_FALSE(MapDevice(MakeIdentity(), Caps({116}, {}, {}), device));
}

// The identity makes the identifier: the same device gives the same one from
// run to run, another port another one; the product identifier carries
// vendor and product.
TEST(Evdev, StableIdentifiers)
{
    const Capabilities caps = Caps({kBtnSouth}, {}, {kAbsX});
    MappedDevice first;
    MappedDevice again;
    MappedDevice elsewhere;
    ASSERT_TRUE(MapDevice(MakeIdentity(), caps, first));
    ASSERT_TRUE(MapDevice(MakeIdentity(), caps, again));
    ASSERT_TRUE(MapDevice(MakeIdentity("usb-0000:00:14.0-2/input0"), caps, elsewhere));
    EXPECT_EQ(first.description.instance.guidInstance, again.description.instance.guidInstance);
    EXPECT_NE(first.description.instance.guidInstance, elsewhere.description.instance.guidInstance);
    const GUID product{0x028E045E, 0, 0, {0, 0, 'P', 'I', 'D', 'V', 'I', 'D'}};
    EXPECT_EQ(first.description.instance.guidProduct, product);
}

// Without readable event devices there are none, and that is no error.
TEST(Evdev, DirectoriesWithoutDevices)
{
    std::vector<MappedDevice> devices;
    EnumerateDirectory("/nonexistent-input-directory", devices);
    EXPECT_TRUE(devices.empty());

    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("qm-evdev-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    for (const char* name : {"event0", "event12", "eventx", "mouse0"})
        std::ofstream(directory / name) << "not a device";
    EnumerateDirectory(directory.string(), devices);
    EXPECT_TRUE(devices.empty());
    std::filesystem::remove_all(directory);

    // The back end as the layer uses it: whatever this machine has, every
    // device it lists is one this layer reads.
    std::vector<dinput_backend::DeviceDescription> present;
    dinput_backend::EvdevBackend().enumerate(present);
    for (const auto& description : present)
        EXPECT_FALSE(description.objects.empty());
}

} // namespace
} // namespace quillomard::platform::dinput_evdev
