/*
 * Holds what the input back ends share: the mask that says which of them are in use, and the
 * builders for the records, identifiers and objects they describe their devices with. The mask is
 * one atomic, so it may be set and read from different threads. The builders keep no state, apart
 * from a scan-code list made once. MakeInstance fills a device record through CopyName, and
 * MouseObjects assembles its list from the single-object builders.
 */
#include "platform/dinput/backend.h"

#include <algorithm>
#include <atomic>

namespace quillomard::platform::dinput_backend
{
namespace
{

std::atomic<unsigned int> g_enabledBackends{kBackendEvdev | kBackendVirtual};

} // namespace

void SetEnabledBackends(unsigned int mask)
{
    // Unknown bits are dropped, so a mask of 7 is stored and read back as 3; 0 turns both back
    // ends off.
    g_enabledBackends = mask & (kBackendEvdev | kBackendVirtual);
}

unsigned int GetEnabledBackends()
{
    return g_enabledBackends.load();
}

std::vector<const Operations*> EnabledBackends()
{
    std::vector<const Operations*> backends;
    // The mask is loaded once, so both tests see the same value even if another thread changes it
    // in between.
    const unsigned int mask = g_enabledBackends.load();
    if (mask & kBackendEvdev)
        backends.push_back(&EvdevBackend());
    if (mask & kBackendVirtual)
        backends.push_back(&VirtualBackend());
    return backends;
}

void CopyName(char (&field)[MAX_PATH], const std::string& text)
{
    // One place is kept for the terminator: a text of 300 characters is cut to 259 in the 260-byte
    // field.
    const std::size_t length = std::min(text.size(), MAX_PATH - 1);
    // Clearing the whole field first supplies the terminator and leaves nothing of an earlier,
    // longer text behind.
    std::fill(std::begin(field), std::end(field), '\0');
    std::copy_n(text.data(), length, field);
}

} // namespace quillomard::platform::dinput_backend

namespace quillomard::platform::dinput_backend
{
namespace
{

std::uint64_t Fnv1a(const std::string& text, std::uint64_t seed)
{
    std::uint64_t hash = seed;
    for (unsigned char c : text)
    {
        // The XOR comes before the multiplication, and the product wraps modulo 2^64. Changing
        // either step changes every identifier made from a text.
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// HID usages on the generic desktop page.
std::uint16_t AxisUsage(const GUID& type)
{
    const struct
    {
        const GUID* type;
        std::uint16_t usage;
    } usages[] = {{&GUID_XAxis, 0x30},  {&GUID_YAxis, 0x31},  {&GUID_ZAxis, 0x32},
                  {&GUID_RxAxis, 0x33}, {&GUID_RyAxis, 0x34}, {&GUID_RzAxis, 0x35},
                  {&GUID_Slider, 0x36}};
    for (const auto& entry : usages)
        if (*entry.type == type)
            return entry.usage;
    // Types outside the table have no axis usage here and give 0.
    return 0;
}

std::string AxisName(const GUID& type, std::uint32_t instance)
{
    const struct
    {
        const GUID* type;
        const char* name;
    } names[] = {{&GUID_XAxis, "X Axis"},      {&GUID_YAxis, "Y Axis"},
                 {&GUID_ZAxis, "Z Axis"},      {&GUID_RxAxis, "X Rotation"},
                 {&GUID_RyAxis, "Y Rotation"}, {&GUID_RzAxis, "Z Rotation"}};
    for (const auto& entry : names)
        if (*entry.type == type)
            return entry.name;
    // Any type not in the table ends here, not only sliders; instance 1 gives "Slider 1".
    return "Slider " + std::to_string(instance);
}

} // namespace

DIDEVICEINSTANCEA MakeInstance(const GUID& instance, const GUID& product, std::uint32_t devType,
                               const std::string& instanceName, const std::string& productName,
                               std::uint16_t usagePage, std::uint16_t usage)
{
    DIDEVICEINSTANCEA record;
    record.dwSize = sizeof(DIDEVICEINSTANCEA);
    record.guidInstance = instance;
    record.guidProduct = product;
    record.dwDevType = devType;
    CopyName(record.tszInstanceName, instanceName);
    CopyName(record.tszProductName, productName);
    record.wUsagePage = usagePage;
    record.wUsage = usage;
    return record;
}

GUID MakeProductGuid(std::uint16_t vendor, std::uint16_t product)
{
    // The product number takes the upper half of data 1: vendor 0x1234 with product 0x5678 gives
    // 0x56781234.
    return GUID{
        (std::uint32_t{product} << 16) | vendor, 0, 0, {0, 0, 'P', 'I', 'D', 'V', 'I', 'D'}};
}

GUID MakeIdentityGuid(const std::string& identity)
{
    // Two passes over the same text with different seeds fill the 128 bits; the second seed is the
    // first with its 32-bit halves swapped.
    const std::uint64_t high = Fnv1a(identity, 0xCBF29CE484222325ull);
    const std::uint64_t low = Fnv1a(identity, 0x84222325CBF29CE4ull);
    GUID guid;
    guid.Data1 = static_cast<std::uint32_t>(high >> 32);
    guid.Data2 = static_cast<std::uint16_t>(high >> 16);
    guid.Data3 = static_cast<std::uint16_t>(high);
    // Bytes are taken from the top down, shift 56 for the first and 0 for the last, so the result
    // does not depend on the machine's byte order.
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
    return guid;
}

const std::vector<std::uint8_t>& KnownScanCodes()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const std::vector<std::uint8_t> codes = []
    {
        std::vector<std::uint8_t> list;
        // The main block runs without gaps from Escape to the keypad's
        // decimal key; the rest are single codes.
        for (std::uint8_t code = DIK_ESCAPE; code <= DIK_DECIMAL; ++code)
            list.push_back(code);
        // These continue the block in ascending order, from 0x56 to 0xDD; a new code has to go in
        // at its sorted place.
        for (std::uint8_t code :
             {DIK_OEM_102, DIK_F11,   DIK_F12,   DIK_NUMPADENTER, DIK_RCONTROL, DIK_DIVIDE,
              DIK_SYSRQ,   DIK_RMENU, DIK_PAUSE, DIK_HOME,        DIK_UP,       DIK_PRIOR,
              DIK_LEFT,    DIK_RIGHT, DIK_END,   DIK_DOWN,        DIK_NEXT,     DIK_INSERT,
              DIK_DELETE,  DIK_LWIN,  DIK_RWIN,  DIK_APPS})
            list.push_back(code);
        return list;
    }();
    return codes;
}

// Each object is its fields; the others keep their defaults.
DeviceObject KeyObject(std::uint8_t scanCode)
{
    return {.type = &GUID_Key,
            .kind = DIDFT_PSHBUTTON,
            .instance = scanCode,
            .name = "Key " + std::to_string(scanCode),
            .usagePage = 0x07};
}

DeviceObject RelativeAxisObject(const GUID& type, std::uint32_t instance, std::uint32_t granularity)
{
    // Granularity tells a wheel from a plain Z axis: 120 gives "Wheel" with usage 0x38, while 1
    // gives "Z Axis" with usage 0x32.
    const bool wheel = type == GUID_ZAxis && granularity > 1;
    // The object keeps the address of type, not a copy, so callers must pass a GUID that outlives
    // it, such as the GUID_ constants.
    return {.type = &type,
            .kind = DIDFT_RELAXIS,
            .instance = instance,
            .name = wheel ? "Wheel" : AxisName(type, instance),
            .granularity = granularity,
            .usagePage = 0x01,
            .usage = wheel ? std::uint16_t{0x38} : AxisUsage(type)};
}

DeviceObject AbsoluteAxisObject(const GUID& type, std::uint32_t instance, std::int32_t rawMin,
                                std::int32_t rawMax)
{
    // As with relative axes, the address of type is kept and must stay valid.
    return {.type = &type,
            .kind = DIDFT_ABSAXIS,
            .instance = instance,
            .name = AxisName(type, instance),
            .rawMin = rawMin,
            .rawMax = rawMax,
            .usagePage = 0x01,
            .usage = AxisUsage(type)};
}

DeviceObject ButtonObject(std::uint32_t instance)
{
    // Instances count from 0 but button usages from 1, so instance 0 has usage 1.
    return {.type = &GUID_Button,
            .kind = DIDFT_PSHBUTTON,
            .instance = instance,
            .name = "Button " + std::to_string(instance),
            .usagePage = 0x09,
            .usage = static_cast<std::uint16_t>(instance + 1)};
}

DeviceObject POVObject(std::uint32_t instance)
{
    return {.type = &GUID_POV,
            .kind = DIDFT_POV,
            .instance = instance,
            .name = "POV " + std::to_string(instance),
            .usagePage = 0x01,
            .usage = 0x39};
}

std::vector<DeviceObject> MouseObjects(unsigned int buttons, bool wheel)
{
    // The order of this list is also the order of the values a read delivers. With a wheel the
    // buttons start at index 3, without one at index 2, while their instances start at 0 either
    // way.
    std::vector<DeviceObject> objects;
    objects.push_back(RelativeAxisObject(GUID_XAxis, 0, 1));
    objects.push_back(RelativeAxisObject(GUID_YAxis, 1, 1));
    if (wheel)
        objects.push_back(RelativeAxisObject(GUID_ZAxis, 2, 120));
    for (unsigned int button = 0; button < buttons; ++button)
        objects.push_back(ButtonObject(button));
    return objects;
}

} // namespace quillomard::platform::dinput_backend
