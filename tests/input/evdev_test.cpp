// The evdev back end without hardware: the mapping from capabilities and codes,
// enumeration of directories without readable event devices, and what records
// fed through a pipe do to a device's values. The codes are evdev's own
// numbers.
#include "platform/dinput/evdev/evdevdevices.h"
#include "platform/dinput/evdev/evdevevents.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

namespace quillomard::platform::dinput_evdev
{
namespace
{

// Event types and codes as evdev numbers them.
constexpr unsigned int kEvSyn = 0;
constexpr unsigned int kEvKey = 1;
constexpr unsigned int kEvRel = 2;
constexpr unsigned int kEvAbs = 3;
constexpr unsigned int kEvMsc = 4;
constexpr unsigned int kSynReport = 0;
constexpr unsigned int kSynDropped = 3;
constexpr unsigned int kMscScan = 4;
constexpr unsigned int kKeyEsc = 1;
constexpr unsigned int kKey3 = 4;
constexpr unsigned int kKeyA = 30;
constexpr unsigned int kKeyZ = 44;
constexpr unsigned int kKeyB = 48;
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

std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// An event file whose number no integer holds is passed over like any other
// name that is not a device's, and the directory is closed after the scan.
TEST(Evdev, EventNumbersTooLargeAreSkipped)
{
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("qm-evdev-large-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    for (const char* name : {"event3", "event99999999999999999999", "event18446744073709551616"})
        std::ofstream(directory / name) << "not a device";
    const std::size_t before = OpenDescriptors();
    std::vector<MappedDevice> devices;
    EXPECT_NO_THROW(EnumerateDirectory(directory.string(), devices));
    EXPECT_TRUE(devices.empty());
    EXPECT_EQ(OpenDescriptors(), before);
    std::filesystem::remove_all(directory);
}

// ---- Records ---------------------------------------------------------------

struct Record
{
    unsigned int type = 0;
    unsigned int code = 0;
    std::int32_t value = 0;
};

constexpr Record kReport{kEvSyn, kSynReport, 0};
constexpr Record kDropped{kEvSyn, kSynDropped, 0};

Record Key(unsigned int code, std::int32_t value)
{
    return {kEvKey, code, value};
}
Record Rel(unsigned int code, std::int32_t value)
{
    return {kEvRel, code, value};
}
Record Abs(unsigned int code, std::int32_t value)
{
    return {kEvAbs, code, value};
}

// count reports, each of one record.
std::vector<Record> Reports(unsigned int count, Record record)
{
    std::vector<Record> records;
    for (unsigned int n = 0; n < count; ++n)
    {
        records.push_back(record);
        records.push_back(kReport);
    }
    return records;
}

// count records of one report.
std::vector<Record> OneReport(unsigned int count, Record record)
{
    std::vector<Record> records(count, record);
    records.push_back(kReport);
    return records;
}

// What a device answers: these keys held, these absolute axes' values.
DeviceSnapshot Answer(std::initializer_list<unsigned int> keys,
                      std::initializer_list<std::pair<const std::uint16_t, std::int32_t>> axes = {})
{
    DeviceSnapshot snapshot;
    snapshot.keys.assign(0x300 / 8, 0);
    for (unsigned int code : keys)
        snapshot.keys[code / 8] |= static_cast<unsigned char>(1u << (code % 8));
    snapshot.absolute = axes;
    return snapshot;
}

Capabilities KeyboardCaps()
{
    return Caps({kKeyEsc, kKey3, kKeyA, kKeyB, kKeyZ, kKeyEnter, kKeySpace}, {}, {});
}

Capabilities MouseCaps(bool highResolutionWheel = false)
{
    return Caps({kBtnLeft, kBtnRight, kBtnSide},
                highResolutionWheel
                    ? std::initializer_list<unsigned int>{kRelX, kRelY, kRelWheel, kRelWheelHiRes}
                    : std::initializer_list<unsigned int>{kRelX, kRelY, kRelWheel},
                {});
}

Capabilities PadCaps()
{
    Capabilities caps =
        Caps({kBtnSouth, kBtnEast}, {}, {kAbsX, kAbsY, kAbsThrottle, kAbsHat0X, kAbsHat0Y});
    caps.absoluteInfo[kAbsX] = {0, 255};
    return caps;
}

// An open device whose event file is a pipe the test writes records into,
// and whose answer to state queries the test sets.
class FedDevice
{
public:
    explicit FedDevice(const Capabilities& caps, const DeviceSnapshot& atOpen = {})
        : m_state(Map(caps))
    {
        // Non-blocking like the event file: a read ends when the pipe is empty.
        if (pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
            ADD_FAILURE() << "no pipe";
        Resync(m_state, atOpen);
    }
    ~FedDevice()
    {
        for (int fd : m_pipe)
            if (fd >= 0)
                close(fd);
    }
    FedDevice(const FedDevice&) = delete;
    FedDevice& operator=(const FedDevice&) = delete;

    void Send(const std::vector<Record>& records)
    {
        std::vector<input_event> events;
        for (const Record& record : records)
        {
            input_event event{};
            event.type = static_cast<std::uint16_t>(record.type);
            event.code = static_cast<std::uint16_t>(record.code);
            event.value = record.value;
            events.push_back(event);
        }
        const auto bytes = static_cast<ssize_t>(events.size() * sizeof(input_event));
        if (bytes > 0)
        {
            ASSERT_EQ(write(m_pipe[1], events.data(), static_cast<std::size_t>(bytes)), bytes);
        }
    }
    // The end of the file, as when the device is unplugged.
    void Unplug()
    {
        close(m_pipe[1]);
        m_pipe[1] = -1;
    }

    HRESULT Read()
    {
        return ReadRecords(
            m_pipe[0], m_state,
            [this]
            {
                ++m_queries;
                return answer;
            },
            m_values.data());
    }
    // The value read for the object a code feeds.
    std::int32_t Value(unsigned int type, unsigned int code) const
    {
        const CodeBinding* binding = FindBinding(m_state.device, type, code);
        if (binding == nullptr)
        {
            ADD_FAILURE() << "no object for type " << type << " code " << code;
            return 0;
        }
        return m_values[binding->object];
    }
    unsigned int Queries() const { return m_queries; }

    // What the device answers when asked for its state.
    DeviceSnapshot answer;

private:
    static MappedDevice Map(const Capabilities& caps)
    {
        MappedDevice device;
        EXPECT_TRUE(MapDevice(MakeIdentity(), caps, device));
        return device;
    }

    DeviceState m_state;
    int m_pipe[2] = {-1, -1};
    std::vector<std::int32_t> m_values =
        std::vector<std::int32_t>(m_state.device.description.objects.size(), 0x5EED);
    unsigned int m_queries = 0;
};

// Records written, then one read.
struct Step
{
    // expected: type, code and the value read for the object it feeds;
    // answer: the device's answer should it be asked; queries: how often it
    // was asked so far.
    Step(std::vector<Record> records, std::vector<Record> expected, DeviceSnapshot answer = {},
         unsigned int queries = 0)
        : records(std::move(records)), expected(std::move(expected)), answer(std::move(answer)),
          queries(queries)
    {
    }

    std::vector<Record> records;
    std::vector<Record> expected;
    DeviceSnapshot answer;
    unsigned int queries;
};

struct RecordCase
{
    const char* name;
    Capabilities caps;
    std::vector<Step> steps;
};

void RunCases(const std::vector<RecordCase>& cases)
{
    for (const RecordCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        FedDevice device(c.caps);
        for (std::size_t n = 0; n < c.steps.size(); ++n)
        {
            SCOPED_TRACE("read " + std::to_string(n + 1));
            const Step& step = c.steps[n];
            device.Send(step.records);
            device.answer = step.answer;
            ASSERT_EQ(device.Read(), DI_OK);
            for (const Record& e : step.expected)
                EXPECT_EQ(device.Value(e.type, e.code), e.value)
                    << "type " << e.type << " code " << e.code;
            EXPECT_EQ(device.Queries(), step.queries);
        }
    }
}

// Keys, buttons, movement, the wheel, axes and hats as reports change them.
// A plain stream of reports never asks the device for its state.
TEST(Evdev, RecordsChangeValues)
{
    RunCases({
        {"a key goes down and up",
         KeyboardCaps(),
         {{{Key(kKeyA, 1), kReport}, {Key(kKeyA, 1), Key(kKeyB, 0)}},
          {{Key(kKeyA, 0), kReport}, {Key(kKeyA, 0)}}}},
        {"auto-repeat keeps the key down, also over reads without records",
         KeyboardCaps(),
         {{{Key(kKeyA, 1), kReport}, {Key(kKeyA, 1)}},
          {{Key(kKeyA, 2), kReport, Key(kKeyA, 2), kReport}, {Key(kKeyA, 1)}},
          {{}, {Key(kKeyA, 1)}},
          {{Key(kKeyA, 0), kReport}, {Key(kKeyA, 0)}}}},
        {"a key pressed and released between two reads is not seen",
         KeyboardCaps(),
         {{{Key(kKeyA, 1), kReport, Key(kKeyA, 0), kReport, Key(kKeyB, 1), kReport},
           {Key(kKeyA, 0), Key(kKeyB, 1)}}}},
        // The scan code record has the code of key 3; key 200 has no scan code.
        {"scan codes and keys without an object change nothing",
         KeyboardCaps(),
         {{{{kEvMsc, kMscScan, 0x70004}, Key(200, 1), kReport},
           {Key(kKey3, 0), Key(kKeyA, 0), Key(kKeyB, 0)}}}},
        {"movement adds up over the reports of a read and starts again after it",
         MouseCaps(),
         {{{Rel(kRelX, 3), kReport, Rel(kRelX, 4), Rel(kRelY, -2), kReport},
           {Rel(kRelX, 7), Rel(kRelY, -2)}},
          {{}, {Rel(kRelX, 0), Rel(kRelY, 0)}}}},
        {"the plain wheel counts 120 per notch",
         MouseCaps(),
         {{{Rel(kRelWheel, 1), kReport, Rel(kRelWheel, 1), kReport}, {Rel(kRelWheel, 240)}},
          {{Rel(kRelWheel, -1), kReport}, {Rel(kRelWheel, -120)}}}},
        // Such a mouse reports a notch with both codes.
        {"with the high-resolution wheel only that one counts",
         MouseCaps(true),
         {{{Rel(kRelWheel, 1), Rel(kRelWheelHiRes, 120), kReport}, {Rel(kRelWheelHiRes, 120)}},
          {{Rel(kRelWheelHiRes, 30), kReport, Rel(kRelWheelHiRes, -90), kReport},
           {Rel(kRelWheelHiRes, -60)}}}},
        {"mouse buttons",
         MouseCaps(),
         {{{Key(kBtnLeft, 1), Key(kBtnSide, 1), kReport},
           {Key(kBtnLeft, 1), Key(kBtnRight, 0), Key(kBtnSide, 1)}},
          {{Key(kBtnLeft, 0), kReport}, {Key(kBtnLeft, 0), Key(kBtnSide, 1)}}}},
        // Raw within the device's range; the layer above scales it.
        {"absolute axes report the raw value and keep it",
         PadCaps(),
         {{{Abs(kAbsX, 200), Abs(kAbsY, -5), kReport},
           {Abs(kAbsX, 200), Abs(kAbsY, -5), Abs(kAbsThrottle, 0)}},
          {{}, {Abs(kAbsX, 200), Abs(kAbsY, -5)}},
          {{Abs(kAbsX, 255), Abs(kAbsThrottle, 9), kReport},
           {Abs(kAbsX, 255), Abs(kAbsThrottle, 9)}}}},
        {"a hat's two halves make one point of view",
         PadCaps(),
         {{{}, {Abs(kAbsHat0X, -1)}},
          {{Abs(kAbsHat0X, 1), kReport}, {Abs(kAbsHat0X, 9000)}},
          {{Abs(kAbsHat0Y, -1), kReport}, {Abs(kAbsHat0Y, 4500)}},
          {{Abs(kAbsHat0X, 0), Abs(kAbsHat0Y, 0), kReport}, {Abs(kAbsHat0X, -1)}}}},
        {"game controller buttons",
         PadCaps(),
         {{{Key(kBtnSouth, 1), kReport}, {Key(kBtnSouth, 1), Key(kBtnEast, 0)}},
          {{Key(kBtnSouth, 0), Key(kBtnEast, 1), kReport}, {Key(kBtnSouth, 0), Key(kBtnEast, 1)}}}},
        // A read of the file takes 64 records; the device's read goes on
        // until none are left.
        {"a report longer than one read of the file counts whole",
         MouseCaps(),
         {{OneReport(150, Rel(kRelX, 1)), {Rel(kRelX, 150)}}}},
        {"all reports waiting count",
         MouseCaps(),
         {{Reports(1000, Rel(kRelY, -1)), {Rel(kRelY, -1000)}}}},
    });
}

// Movement adds up in 64 bits between reads and reads saturated at the int
// limits; the next read starts from nothing again.
TEST(Evdev, MovementSaturatesAtTheIntegerLimits)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    RunCases({
        {"beyond either limit",
         MouseCaps(),
         {{{Rel(kRelX, kMax), Rel(kRelY, kMin), kReport, Rel(kRelX, kMax), Rel(kRelY, kMin),
            kReport},
           {Rel(kRelX, kMax), Rel(kRelY, kMin)}},
          {{}, {Rel(kRelX, 0), Rel(kRelY, 0)}}}},
        {"exact while the sum comes back within the range",
         MouseCaps(),
         {{{Rel(kRelX, kMax), Rel(kRelX, kMax), Rel(kRelX, -kMax), Rel(kRelX, -kMax), Rel(kRelX, 5),
            kReport},
           {Rel(kRelX, 5)}}}},
        {"the plain wheel's notches times 120",
         MouseCaps(),
         {{{Rel(kRelWheel, kMax / 100), kReport}, {Rel(kRelWheel, kMax)}},
          {{Rel(kRelWheel, kMin), kReport}, {Rel(kRelWheel, kMin)}},
          {{Rel(kRelWheel, 2), kReport}, {Rel(kRelWheel, 240)}}}},
    });
}

// After the kernel dropped records: the rest of the broken report is ignored,
// and once everything waiting is read the state is what the device answers.
TEST(Evdev, DroppedRecordsAreReadBackFromTheDevice)
{
    RunCases({
        {"the broken report is ignored, the device asked once it is over",
         PadCaps(),
         {{{kDropped, Abs(kAbsX, 100), Key(kBtnSouth, 1), kReport},
           {Abs(kAbsX, 7), Key(kBtnSouth, 0), Key(kBtnEast, 1)},
           Answer({kBtnEast}, {{kAbsX, 7}}),
           1}}},
        {"movement of the broken report is lost, later movement counts",
         MouseCaps(),
         {{{Rel(kRelX, 1), kReport}, {Rel(kRelX, 1)}},
          {{kDropped, Rel(kRelX, 5), kReport, Rel(kRelX, 3), kReport},
           {Rel(kRelX, 3), Key(kBtnLeft, 1)},
           Answer({kBtnLeft}),
           1}}},
        // Records after the broken report are older than the answer: asked
        // at the report's end, the device would say A is down and B up, and
        // the records read after that would leave A up and B stuck down.
        {"the answer comes after the records that follow the broken report",
         KeyboardCaps(),
         {{{Key(kKeyA, 1), kReport}, {Key(kKeyA, 1)}},
          {{kDropped, kReport, Key(kKeyA, 0), kReport, Key(kKeyB, 1), kReport},
           {Key(kKeyA, 1), Key(kKeyB, 0)},
           Answer({kKeyA}),
           1}}},
        {"a broken report not over by the end of a read waits for its end",
         KeyboardCaps(),
         {{{kDropped, Key(kKeyA, 1)}, {Key(kKeyA, 0), Key(kKeyB, 0)}, Answer({kKeyB}), 0},
          {{Key(kKeyZ, 1), kReport, Key(kKeyZ, 1), kReport},
           {Key(kKeyA, 0), Key(kKeyB, 1), Key(kKeyZ, 1)},
           Answer({kKeyB, kKeyZ}),
           1}}},
        {"two drops in one read, one answer",
         KeyboardCaps(),
         {{{kDropped, kReport, Key(kKeyA, 1), kReport, kDropped, Key(kKeyB, 1), kReport},
           {Key(kKeyA, 0), Key(kKeyB, 1)},
           Answer({kKeyB}),
           1}}},
        {"what the device does not answer for stays",
         PadCaps(),
         {{{Abs(kAbsX, 40), Abs(kAbsY, 3), Key(kBtnSouth, 1), kReport},
           {Abs(kAbsX, 40), Key(kBtnSouth, 1)}},
          {{kDropped, kReport},
           {Abs(kAbsX, 40), Abs(kAbsY, -8), Key(kBtnSouth, 1)},
           DeviceSnapshot{{}, {{kAbsY, -8}}},
           1}}},
        {"hats from the answer",
         PadCaps(),
         {{{kDropped, kReport},
           {Abs(kAbsHat0X, 22500)},
           Answer({}, {{kAbsHat0X, -1}, {kAbsHat0Y, 1}}),
           1}}},
    });
}

// Opened, a device reads as it answers: keys held, axes and hats where they are.
TEST(Evdev, OpenedDeviceStartsFromItsAnswer)
{
    FedDevice pad(PadCaps(), Answer({kBtnEast}, {{kAbsX, 30}, {kAbsHat0Y, -1}}));
    ASSERT_EQ(pad.Read(), DI_OK);
    EXPECT_EQ(pad.Value(kEvKey, kBtnEast), 1);
    EXPECT_EQ(pad.Value(kEvKey, kBtnSouth), 0);
    EXPECT_EQ(pad.Value(kEvAbs, kAbsX), 30);
    EXPECT_EQ(pad.Value(kEvAbs, kAbsY), 0);
    EXPECT_EQ(pad.Value(kEvAbs, kAbsHat0X), 0);
    EXPECT_EQ(pad.Queries(), 0u);

    // A device that answers nothing starts released, centred, at 0.
    FedDevice silent(PadCaps());
    ASSERT_EQ(silent.Read(), DI_OK);
    EXPECT_EQ(silent.Value(kEvKey, kBtnEast), 0);
    EXPECT_EQ(silent.Value(kEvAbs, kAbsX), 0);
    EXPECT_EQ(silent.Value(kEvAbs, kAbsHat0X), -1);
}

// At the end of the file the device is gone: the read says so and leaves the
// values alone, even with records still waiting before the end.
TEST(Evdev, EndOfTheFileIsLostInput)
{
    FedDevice mouse(MouseCaps());
    mouse.Send({{kEvRel, kRelX, 4}, kReport});
    ASSERT_EQ(mouse.Read(), DI_OK);
    EXPECT_EQ(mouse.Value(kEvRel, kRelX), 4);
    mouse.Send({{kEvRel, kRelX, 9}, {kEvKey, kBtnLeft, 1}, kReport});
    mouse.Unplug();
    EXPECT_EQ(mouse.Read(), DIERR_INPUTLOST);
    EXPECT_EQ(mouse.Value(kEvRel, kRelX), 4);
    EXPECT_EQ(mouse.Value(kEvKey, kBtnLeft), 0);
    EXPECT_EQ(mouse.Read(), DIERR_INPUTLOST);
}

} // namespace
} // namespace quillomard::platform::dinput_evdev
