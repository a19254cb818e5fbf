// Feeds arbitrary evdev records through a pipe to the evdev back end's record
// applier, in reads of arbitrary length, for a keyboard, a mouse (plain or
// high-resolution wheel) or a game controller with hats. Any crash, hang or
// sanitizer report is a fault, and so is a broken property:
// - every read of an open pipe succeeds; buttons and keys read 0 or 1, points
//   of view centred (-1) or one of the eight directions;
// - relative axes read the movement of their records since the previous read,
//   times the wheel's 120 where it counts notches, added up exactly and
//   saturated at the int32 limits; records from a dropped-records marker to
//   the end of its report count for nothing;
// - once the writer is gone the read reports lost input and leaves the values
//   alone.
//
// Input: the first byte picks the device. Then chunks, each one read: a byte
// with the chunk's record count (up to 127; bit 7 makes the device answer a
// state query with the keys held and axes set by the chunk's records), then 7
// bytes a record: a selector (bits 0-1: synchronisation, key, relative or
// absolute record; bit 2: the code is the low byte's pick among the device's
// own codes, else the raw 16 bits), the code (16 bits) and the value (32
// bits), little-endian.
#include "properties.h"

#include "platform/dinput/evdev/evdevdevices.h"
#include "platform/dinput/evdev/evdevevents.h"
#include "platform/saturating.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

namespace
{

namespace evdev = quillomard::platform::dinput_evdev;
using quillomard::platform::DI_OK;
using quillomard::platform::DIDFT_POV;
using quillomard::platform::DIDFT_PSHBUTTON;
using quillomard::platform::DIDFT_RELAXIS;
using quillomard::platform::DIERR_INPUTLOST;
using quillomard::platform::SaturateToInt32;
using quillomard::platform::SaturatingAdd;

using quillomard::fuzzing::Check;
using quillomard::fuzzing::Fault;

evdev::Capabilities Device(unsigned int kind)
{
    evdev::Capabilities caps;
    caps.keys.assign(KEY_MAX + 1, false);
    caps.relative.assign(REL_MAX + 1, false);
    caps.absolute.assign(ABS_MAX + 1, false);
    caps.absoluteInfo.assign(ABS_MAX + 1, evdev::AbsoluteAxisInfo{-32768, 32767});
    switch (kind % 4)
    {
    case 0: // a keyboard
        for (unsigned int key = KEY_ESC; key < BTN_MISC; ++key)
            caps.keys[key] = true;
        break;
    case 1: // a mouse
    case 2: // a mouse with the high-resolution wheel
        for (unsigned int code : {REL_X, REL_Y, REL_WHEEL})
            caps.relative[code] = true;
        caps.relative[REL_WHEEL_HI_RES] = kind % 4 == 2;
        for (unsigned int button = BTN_LEFT; button <= BTN_TASK; ++button)
            caps.keys[button] = true;
        break;
    default: // a gamepad
        for (unsigned int code :
             {ABS_X, ABS_Y, ABS_RZ, ABS_THROTTLE, ABS_HAT0X, ABS_HAT0Y, ABS_HAT1X, ABS_HAT1Y})
            caps.absolute[code] = true;
        for (unsigned int button = BTN_SOUTH; button <= BTN_THUMBR; ++button)
            caps.keys[button] = true;
        break;
    }
    return caps;
}

bool IsDirection(std::int32_t pov)
{
    return pov == -1 || (pov >= 0 && pov <= 31500 && pov % 4500 == 0);
}

// What the relative axes should read: the records' movement outside broken
// reports, exact in 64 bits.
class MovementModel
{
public:
    explicit MovementModel(const evdev::MappedDevice& device) : m_device(device)
    {
        m_sums.assign(device.description.objects.size(), 0);
    }

    void Apply(const input_event& event)
    {
        if (event.type == EV_SYN && event.code == SYN_DROPPED)
        {
            m_dropped = true;
            return;
        }
        if (m_dropped)
        {
            m_dropped = !(event.type == EV_SYN && event.code == SYN_REPORT);
            return;
        }
        for (const evdev::CodeBinding& binding : m_device.bindings)
            if (binding.type == event.type && binding.code == event.code &&
                m_device.description.objects[binding.object].kind == DIDFT_RELAXIS)
                m_sums[binding.object] = SaturatingAdd(m_sums[binding.object],
                                                       std::int64_t{event.value} * binding.factor);
    }

    // The sums read now; the next read starts from nothing.
    std::vector<std::int64_t> Take()
    {
        std::vector<std::int64_t> taken(m_sums.size(), 0);
        taken.swap(m_sums);
        return taken;
    }

private:
    const evdev::MappedDevice& m_device;
    std::vector<std::int64_t> m_sums;
    bool m_dropped = false;
};

struct Pipe
{
    int fds[2] = {-1, -1};
    Pipe()
    {
        if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
            Fault("no pipe");
    }
    ~Pipe()
    {
        for (int fd : fds)
            if (fd >= 0)
                close(fd);
    }
    void CloseWriter()
    {
        close(fds[1]);
        fds[1] = -1;
    }
};

template <typename T>
T Little(const std::uint8_t* bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= std::uint64_t{bytes[i]} << (8 * i);
    return static_cast<T>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    evdev::MappedDevice mapped;
    if (!evdev::MapDevice(evdev::Identity{}, Device(data[0]), mapped))
        Fault("the device is read");
    evdev::DeviceState state(mapped);
    const auto& objects = state.device.description.objects;
    MovementModel model(state.device);
    Pipe pipe;
    std::vector<std::int32_t> values(objects.size(), 0);
    constexpr std::size_t kRecordBytes = 7;

    std::size_t at = 1;
    while (at < size)
    {
        const unsigned int header = data[at++];
        const std::size_t count = std::min<std::size_t>(header & 0x7F, (size - at) / kRecordBytes);
        std::vector<input_event> records;
        evdev::DeviceSnapshot answer;
        if (header & 0x80)
            answer.keys.assign(KEY_MAX / 8 + 1, 0);
        for (std::size_t n = 0; n < count; ++n, at += kRecordBytes)
        {
            const std::uint8_t* record = data + at;
            constexpr std::uint16_t kTypes[] = {EV_SYN, EV_KEY, EV_REL, EV_ABS};
            input_event event{};
            event.type = kTypes[record[0] & 3];
            event.code = Little<std::uint16_t>(record + 1);
            if ((record[0] & 4) && !state.device.bindings.empty())
                event.code = state.device.bindings[record[1] % state.device.bindings.size()].code;
            event.value = Little<std::int32_t>(record + 3);
            records.push_back(event);
            model.Apply(event);
            if ((header & 0x80) && event.type == EV_KEY && event.code <= KEY_MAX && event.value)
                answer.keys[event.code / 8] |= static_cast<unsigned char>(1u << (event.code % 8));
            if ((header & 0x80) && event.type == EV_ABS)
                answer.absolute[event.code] = event.value;
        }
        const auto bytes = static_cast<ssize_t>(records.size() * sizeof(input_event));
        if (bytes > 0 &&
            write(pipe.fds[1], records.data(), static_cast<std::size_t>(bytes)) != bytes)
            Fault("the pipe takes a chunk");
        Check(evdev::ReadRecords(
                  pipe.fds[0], state, [&] { return answer; }, values.data()) == DI_OK,
              "a read of an open pipe succeeds");
        const std::vector<std::int64_t> movement = model.Take();
        for (std::size_t i = 0; i < objects.size(); ++i)
        {
            if (objects[i].kind == DIDFT_RELAXIS)
                Check(values[i] == SaturateToInt32(movement[i]),
                      "relative axes read the saturated sum of their movement");
            else if (objects[i].kind == DIDFT_PSHBUTTON)
                Check(values[i] == 0 || values[i] == 1, "buttons read 0 or 1");
            else if (objects[i].kind == DIDFT_POV)
                Check(IsDirection(values[i]), "points of view read a direction or centred");
        }
    }

    pipe.CloseWriter();
    const std::vector<std::int32_t> before = values;
    Check(evdev::ReadRecords(
              pipe.fds[0], state, [] { return evdev::DeviceSnapshot(); }, values.data()) ==
              DIERR_INPUTLOST,
          "the end of the pipe is lost input");
    Check(values == before, "lost input leaves the values alone");
    return 0;
}
