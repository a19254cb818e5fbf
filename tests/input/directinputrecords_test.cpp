/*
 * Checks the value types that describe DirectInput settings and devices, the text a DirectInput
 * proxy gives for cooperative levels, and the plug-in classes for drivers and proxies. Two Dump
 * overloads turn a configuration or a device record into text, so that tests compare output
 * literally and failures print the data at fault. Record builds the raw platform structure that
 * the device tests wrap, alter and compare, and the plug-in test hands one to a driver as well.
 * Small stub drivers and descriptors at the end supply the pure virtual parts, so that the base
 * classes' naming, typing and creation can be exercised without a device.
 */
#include "framework/directinputconfig.h"
#include "framework/directinputdeviceinstanceinfo.h"
#include "framework/directinputproxy.h"
#include "framework/hiddriver.h"

#include "support/inputtestdevices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>

namespace quillomard
{
namespace
{

std::string Dump(const DirectInputConfig& config, unsigned int indent = 0)
{
    std::ostringstream text;
    config.Dump(text, indent);
    return text.str();
}

TEST(DirectInputConfig, DefaultsDump)
{
    // The expected text pins the defaults and the layout together. An indent of 1 gives one
    // leading tab, and dots pad each name to the width of EnableFullscreenExclusiveMode, so a
    // longer setting name would shift all the lines.
    EXPECT_EQ(Dump(DirectInputConfig(), 1), "\tEnableDirectInput............: true\n"
                                            "\tUseLastVersion...............: true\n"
                                            "\tDirectInputVersion...........: 0\n"
                                            "\tEnableFullscreenExclusiveMode: true\n"
                                            "\tUseAtDeviceInit..............: true\n");
}

TEST(DirectInputConfig, EqualAndLogicallyEqual)
{
    // The arguments follow the order of the assignments below, so the row make(true, false, 7,
    // true, true) reads as enabled, fixed version 7, exclusive mode allowed, used at device init.
    const auto make = [](bool enable, bool last, unsigned int version, bool exclusive, bool atInit)
    {
        DirectInputConfig config;
        config.EnableDirectInput = enable;
        config.UseLastVersion = last;
        config.DirectInputVersion = version;
        config.EnableFullscreenExclusiveMode = exclusive;
        config.UseAtDeviceInit = atInit;
        return config;
    };
    const struct
    {
        DirectInputConfig a, b;
        // Plain equality compares the stored fields, while logical equality asks whether two
        // configurations have the same effect. The rows where the two answers differ are the ones
        // with DirectInput off on both sides or with the version number overridden.
        bool equal, logicallyEqual;
    } cases[] = {
        {make(true, true, 0, true, true), make(true, true, 0, true, true), true, true},
        // Both disabled: nothing else counts.
        {make(false, true, 0, true, true), make(false, false, 7, false, false), false, true},
        {make(false, true, 0, true, true), make(true, true, 0, true, true), false, false},
        // With the newest version wanted the number is ignored.
        {make(true, true, 0, true, true), make(true, true, 7, true, true), false, true},
        {make(true, false, 0, true, true), make(true, false, 7, true, true), false, false},
        {make(true, true, 0, true, true), make(true, false, 0, true, true), false, false},
        {make(true, true, 0, true, true), make(true, true, 0, false, true), false, false},
        {make(true, true, 0, true, true), make(true, true, 0, true, false), false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.a == c.b, c.equal) << Dump(c.a) << Dump(c.b);
        EXPECT_EQ(c.a != c.b, !c.equal);
        EXPECT_EQ(c.a.IsLogicallyEqual(c.b), c.logicallyEqual) << Dump(c.a) << Dump(c.b);
        // The operands are swapped because the result must not depend on which side is asked.
        EXPECT_EQ(c.b.IsLogicallyEqual(c.a), c.logicallyEqual);
    }
}

TEST(DirectInputDeviceInstanceInfo, DumpAndCompare)
{
    // The last eight arguments are single bytes: 1 and 2 print as the group 0102, and 3 to 8 as
    // the final group 030405060708.
    const win_utils::Guid instance(0x12345678, 0x9ABC, 0xDEF0, 1, 2, 3, 4, 5, 6, 7, 8);
    const DirectInputDeviceInstanceInfo info(instance, "Pad #1", win_utils::Guid(), "Pad");
    std::ostringstream dump;
    info.DumpInfo(dump, 1);
    EXPECT_EQ(dump.str(), "\tInstanceGUID: {12345678-9ABC-DEF0-0102-030405060708}\n"
                          "\tInstanceName: Pad #1\n"
                          "\tProductGUID.: {00000000-0000-0000-0000-000000000000}\n"
                          "\tProductName.: Pad\n");
    EXPECT_TRUE(info ==
                DirectInputDeviceInstanceInfo(instance, "Pad #1", win_utils::Guid(), "Pad"));
    // Just one character of the instance name differs, so equal GUIDs and product names must not
    // be enough for equality.
    EXPECT_TRUE(info !=
                DirectInputDeviceInstanceInfo(instance, "Pad #2", win_utils::Guid(), "Pad"));
    EXPECT_TRUE(info != DirectInputDeviceInstanceInfo());
    const DirectInputDeviceInstanceInfo empty;
    EXPECT_EQ(empty.GetInstanceName(), "");
    EXPECT_EQ(empty.GetInstanceGuid(), win_utils::Guid());
}

// Builds a record whose parts not passed in are fixed, so two calls with the same arguments
// compare equal. Both names must fit their 260-character fields with the terminating zero, since
// strcpy checks no length. guidFFDriver is not set here and keeps what default initialisation
// gives it.
platform::DIDEVICEINSTANCEA Record(std::uint32_t devType, const char* instanceName,
                                   const char* productName)
{
    platform::DIDEVICEINSTANCEA record;
    record.dwSize = sizeof(record);
    record.guidInstance = platform::GUID{0xA, 0xB, 0xC, {1, 2, 3, 4, 5, 6, 7, 8}};
    record.guidProduct = platform::GUID{0x045E0028, 0, 0, {0, 0, 'P', 'I', 'D', 'V', 'I', 'D'}};
    record.dwDevType = devType;
    std::strcpy(record.tszInstanceName, instanceName);
    std::strcpy(record.tszProductName, productName);
    record.wUsagePage = 1;
    record.wUsage = 6;
    return record;
}

std::string Dump(const DirectInputDeviceInstanceInfo8& info)
{
    std::ostringstream text;
    info.DumpInfo(text, 0);
    return text.str();
}

TEST(DirectInputDeviceInstanceInfo8, DumpNamesTypeAndSubType)
{
    // The low byte of the type value is the device type and the next byte the subtype: 0x0213
    // splits into 0x13, printed as 19, and 0x02, printed as 2 padded to two places.
    const DirectInputDeviceInstanceInfo8 keyboard(Record(0x0213, "Keyboard 1", "Keyboard"));
    EXPECT_EQ(Dump(keyboard), "InstanceGUID.: {0000000A-000B-000C-0102-030405060708}\n"
                              "InstanceName.: Keyboard 1\n"
                              "ProductGUID..: {045E0028-0000-0000-0000-504944564944}\n"
                              "ProductName..: Keyboard\n"
                              "DeviceType...: 19 | keyboard\n"
                              "DeviceSubType:  2 | Olivetti 102-key keyboard\n");

    // A subtype has a meaning only together with its type: 2 reads as "joystick" under type 23,
    // "standard" under type 20 and "unknown" under type 27. The last row sets a bit above the two
    // low bytes, which must not disturb either number.
    const struct
    {
        std::uint32_t devType;
        const char* type;
        const char* subType;
    } cases[] = {
        {0x0112, "DeviceType...: 18 | mouse\n", "DeviceSubType:  1 | unknown\n"},
        {0x0130, "DeviceType...: 48 | unknown\n", "DeviceSubType:  1 | unknown\n"},
        {0x0011, "DeviceType...: 17 | unclassified\n", "DeviceSubType:  0 | unknown\n"},
        {0x0415, "DeviceType...: 21 | gamepad\n", "DeviceSubType:  4 | unknown\n"},
        {0x0318, "DeviceType...: 24 | first-person-game controller\n",
         "DeviceSubType:  3 | 6 degrees of freedom\n"},
        {0x0D1C, "DeviceType...: 28 | supplemental controller\n",
         "DeviceSubType: 13 | rudder pedals\n"},
        {0x0C13, "DeviceType...: 19 | keyboard\n", "DeviceSubType: 12 | Japanese J3100 keyboard\n"},
        {0x0516, "DeviceType...: 22 | steering controller\n", "DeviceSubType:  5 | hand held\n"},
        {0x0217, "DeviceType...: 23 | flight controller\n", "DeviceSubType:  2 | joystick\n"},
        {0x0519, "DeviceType...: 25 | device controller\n", "DeviceSubType:  5 | unknown\n"},
        {0x051A, "DeviceType...: 26 | screen pointer\n", "DeviceSubType:  5 | touch screen\n"},
        {0x021B, "DeviceType...: 27 | remote controller\n", "DeviceSubType:  2 | unknown\n"},
        {0x00010214, "DeviceType...: 20 | joystick\n", "DeviceSubType:  2 | standard\n"},
    };
    for (const auto& c : cases)
    {
        // Searching for the two lines is enough here, as the keyboard case above already fixes the
        // complete layout.
        const std::string text = Dump(DirectInputDeviceInstanceInfo8(Record(c.devType, "a", "b")));
        EXPECT_NE(text.find(c.type), std::string::npos) << text;
        EXPECT_NE(text.find(c.subType), std::string::npos) << text;
    }
}

// A record made without one reads as all zero; names that fill their field
// without a terminating zero are compared and copied within the field.
TEST(DirectInputDeviceInstanceInfo8, ZeroedRecordAndBoundedNames)
{
    const DirectInputDeviceInstanceInfo8 empty;
    EXPECT_EQ(empty.GetRecord().dwSize, 0u);
    EXPECT_EQ(empty.GetRecord().tszInstanceName[0], '\0');
    // Index 259 is the last character of the field, so this looks at the far end as well as the
    // start.
    EXPECT_EQ(empty.GetRecord().tszProductName[259], '\0');
    EXPECT_TRUE(empty == DirectInputDeviceInstanceInfo8());

    platform::DIDEVICEINSTANCEA full = Record(0x0213, "", "");
    // Filling by sizeof overwrites the terminator too, leaving 260 characters and no zero in the
    // field.
    std::memset(full.tszInstanceName, 'x', sizeof(full.tszInstanceName));
    std::memset(full.tszProductName, 'y', sizeof(full.tszProductName));
    DirectInputDeviceInstanceInfo8 a(full);
    DirectInputDeviceInstanceInfo8 b;
    // Assigning a raw record must give the same state as constructing from it.
    b = full;
    EXPECT_TRUE(a == b);
    // A difference in the very last character must still be found. Changing full leaves a as it
    // was, because a holds its own copy; the check for 260 times 'y' below relies on that.
    full.tszProductName[259] = 'z';
    EXPECT_TRUE(a != DirectInputDeviceInstanceInfo8(full));

    DirectInputDeviceInstanceInfo copied;
    a.CopyInfo(copied);
    EXPECT_EQ(copied.GetInstanceName(), std::string(260, 'x'));
    EXPECT_EQ(copied.GetProductName(), std::string(260, 'y'));
    EXPECT_EQ(copied.GetInstanceGuid(), win_utils::Guid(full.guidInstance));
    EXPECT_NE(Dump(a).find("InstanceName.: " + std::string(260, 'x') + "\n"), std::string::npos);

    // Every field counts.
    platform::DIDEVICEINSTANCEA other = Record(0x0213, "n", "p");
    // base keeps the unmodified values while other is changed. Rebuilding other before the next
    // change makes each comparison differ from base in a single field.
    const DirectInputDeviceInstanceInfo8 base(other);
    other.wUsage = 7;
    EXPECT_TRUE(base != DirectInputDeviceInstanceInfo8(other));
    other = Record(0x0213, "n", "p");
    other.guidFFDriver.Data1 = 1;
    EXPECT_TRUE(base != DirectInputDeviceInstanceInfo8(other));
    other = Record(0x0213, "n", "p");
    // The name "n" ends at index 1, so index 5 is not part of it. A bytewise comparison of the
    // whole structure would wrongly report a difference here.
    other.tszInstanceName[5] = 'q'; // behind the terminating zero
    EXPECT_TRUE(base == DirectInputDeviceInstanceInfo8(other));
}

TEST(DirectInputProxy8, CooperativeLevelTexts)
{
    // The text joins a foreground or background part with the exclusive and Windows-key parts,
    // each bringing its own leading space; hence " non-exclusive" for 0x02 alone. When
    // contradictory bits are set, background wins over foreground and exclusive over
    // non-exclusive, so 0x0F gives "background exclusive".
    const struct
    {
        unsigned long flags;
        const char* text;
    } cases[] = {
        {0x00, ""},
        {0x02, " non-exclusive"},
        {0x06, "foreground non-exclusive"},
        {0x09, "background exclusive"},
        {0x0A, "background non-exclusive"},
        {0x05, "foreground exclusive"},
        {0x14, "foreground no-win-key"},
        {0x18, "background no-win-key"},
        {0x1C, "background no-win-key"},
        {0x0F, "background exclusive"},
        {0x10, " no-win-key"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectInputProxy8::GetCooperativeLevelDesc(c.flags), c.text) << c.flags;
}

TEST(DirectInputProxy8, ProxyOverThePlatformLayer)
{
    testing_support::PlatformDirectInputProxy proxy;
    EXPECT_EQ(proxy.GetDirectInputProxyInterfaceName(), "DirectInputProxy8");
    EXPECT_FALSE(proxy.IsAllowedFullscreenExclusiveMode());
    proxy.SetAllowFullscreenExclusiveMode(true);
    EXPECT_TRUE(proxy.IsAllowedFullscreenExclusiveMode());
    // The interface pointer exists just between CreateDirectInput and ReleaseDirectInput, and is
    // null before and after.
    EXPECT_EQ(proxy.GetDirectInput8(), nullptr);
    proxy.CreateDirectInput();
    EXPECT_NE(proxy.GetDirectInput8(), nullptr);
    // The format's data size has to match the structure that callers pass as the buffer for the
    // joystick state.
    EXPECT_EQ(proxy.GetDataFormat_Joystick2()->dwDataSize, sizeof(platform::DIJOYSTATE2));
    proxy.ReleaseDirectInput();
    EXPECT_EQ(proxy.GetDirectInput8(), nullptr);
}

class TestDriver0 final : public HIDDriver0
{
public:
    unsigned int GetDefaultPriority() const override { return 5; }
    void OnDevicesCreated() override {}
    bool HandlesDirectInputDevice(const DirectInputDeviceInstanceInfo&) override { return false; }
    unsigned int ProbeAttachedDevices() override { return 0; }
    HumanInterfaceDevice* CreateDevice(unsigned int) override { return nullptr; }
};

class TestDriver8 final : public HIDDriver8
{
public:
    unsigned int GetDefaultPriority() const override { return 8; }
    void OnDevicesCreated() override {}
    bool HandlesDirectInputDevice(const platform::DIDEVICEINSTANCEA& device) override
    {
        // Masks out the subtype before comparing, so 0x0215 and 0x0415 both count as gamepads.
        return platform::GET_DIDEVICE_TYPE(device.dwDevType) == platform::DI8DEVTYPE_GAMEPAD;
    }
    unsigned int ProbeAttachedDevices() override { return 0; }
    HumanInterfaceDevice* CreateDevice(unsigned int, DirectInputProxy8&) override
    {
        return nullptr;
    }
};

class TestDriverDescriptor final : public HIDDriverPluginDescriptor
{
public:
    explicit TestDriverDescriptor(const PluginInfo& info) : HIDDriverPluginDescriptor(info) {}

protected:
    // The new object ends up with the caller of CreateAndSetupPlugin, which has to delete it; the
    // test does so through a unique_ptr.
    HIDDriver* CreateHIDDriver() override { return new TestDriver8; }
};

class TestProxyDescriptor final : public DirectInputProxyPluginDescriptor
{
public:
    explicit TestProxyDescriptor(const PluginInfo& info) : DirectInputProxyPluginDescriptor(info) {}

protected:
    DirectInputProxy* CreateDirectInputProxy() override
    {
        return new testing_support::PlatformDirectInputProxy;
    }
};

PluginInfo MakeInfo(ePluginType type)
{
    return PluginInfo(library_info::LibraryVersion(), type, "test", PluginVersion(1, 2, 3, 4),
                      "now", "a test plug-in", "tests");
}

// The descriptors force their plug-in type and hand out the object made by
// their creating slot.
TEST(InputPlugins, DescriptorsAndInterfaceNames)
{
    // The wrong type is passed on purpose, to show that the descriptor replaces it with its own.
    TestDriverDescriptor driverDescriptor(MakeInfo(PluginType_Application));
    EXPECT_EQ(driverDescriptor.GetPluginInfo().GetPluginType(), PluginType_HIDDriver);
    std::unique_ptr<Plugin> driver(driverDescriptor.CreateAndSetupPlugin());
    auto* driver8 = dynamic_cast<HIDDriver8*>(driver.get());
    // An assertion that ends the test is needed here, because the lines below dereference the
    // pointer.
    ASSERT_NE(driver8, nullptr);
    EXPECT_EQ(driver8->GetHIDDriverInterfaceName(), "HIDDriver8");
    EXPECT_EQ(driver8->GetDefaultPriority(), 8u);
    // Comparing addresses shows that the plug-in refers to the descriptor's information instead of
    // copying it. The descriptor must therefore outlive the plug-in, which the declaration order
    // ensures: driver is destroyed first.
    EXPECT_EQ(&driver8->GetPluginInfo(), &driverDescriptor.GetPluginInfo());
    platform::DIDEVICEINSTANCEA pad = Record(0x0215, "Pad", "Pad");
    EXPECT_TRUE(driver8->HandlesDirectInputDevice(pad));

    // Created directly, without a descriptor, since the interface name does not depend on plug-in
    // setup.
    TestDriver0 driver0;
    EXPECT_EQ(driver0.GetHIDDriverInterfaceName(), "HIDDriver0");

    TestProxyDescriptor proxyDescriptor(MakeInfo(PluginType_HIDDriver));
    EXPECT_EQ(proxyDescriptor.GetPluginInfo().GetPluginType(), PluginType_DirectInputProxy);
    std::unique_ptr<Plugin> proxy(proxyDescriptor.CreateAndSetupPlugin());
    auto* proxy8 = dynamic_cast<DirectInputProxy8*>(proxy.get());
    ASSERT_NE(proxy8, nullptr);
    EXPECT_EQ(proxy8->GetDirectInputProxyInterfaceName(), "DirectInputProxy8");
}

} // namespace
} // namespace quillomard
