// The DirectInput 8 role of the platform layer: a component-shaped input API
// of our own with the published names, values, records and data formats,
// over two back ends (Linux evdev devices and virtual devices that tests
// create and drive, see platform/dinput/virtual/virtualinputdevice.h).
//
// What it offers: device enumeration, device creation, data formats (the five
// standard ones and formats of the caller's own), cooperative levels,
// acquisition, the immediate device state, the capability and object lists,
// and the granularity, range, dead-zone and saturation properties. Keyboards
// and mice of the back ends are not listed one by one: they are read together
// through the system keyboard and the system mouse, as the published API
// does, and with them the window's own input (what the window system
// delivers to the process's windows), so the system devices work where no
// evdev device can be read; game controllers and other devices are listed
// each on its own.
//
// Three failures of a state read are kept apart: DIERR_NOTACQUIRED (the
// caller never acquired the device, or let it go), DIERR_INPUTLOST (the
// device was taken away since the last read: unplugged, its window lost the
// foreground; reported once, then the device reads as not acquired) and
// E_PENDING (acquired, but the device has no data yet).
//
// Exclusive access is enforced among the devices of this process (a second
// exclusive acquisition is refused); evdev devices are never grabbed from
// the window system. Devices that ask for the foreground follow the window
// activation that the window layer reports through SetDirectInputWindowActive.
//
// Thread safety: a device object may be read on one thread (a sampling
// thread) while another configures it; every call takes the object's lock.
#pragma once

#include "platform/com.h"
#include "platform/messages.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace quillomard::platform
{

inline constexpr std::uint32_t DIRECTINPUT_VERSION = 0x0800;

// ---- Results -------------------------------------------------------------

inline constexpr HRESULT DI_OK = S_OK;
inline constexpr HRESULT DI_NOTATTACHED = S_FALSE;
inline constexpr HRESULT DI_BUFFEROVERFLOW = S_FALSE;
inline constexpr HRESULT DI_PROPNOEFFECT = S_FALSE;
inline constexpr HRESULT DI_NOEFFECT = S_FALSE;
inline constexpr HRESULT DI_POLLEDDEVICE = 2;

inline constexpr HRESULT E_PENDING = static_cast<HRESULT>(0x8000000Au);

inline constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = static_cast<HRESULT>(0x8007047Eu);
inline constexpr HRESULT DIERR_BETADIRECTINPUTVERSION = static_cast<HRESULT>(0x80070481u);
inline constexpr HRESULT DIERR_BADDRIVERVER = static_cast<HRESULT>(0x80070077u);
inline constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT DIERR_NOTFOUND = static_cast<HRESULT>(0x80070002u);
inline constexpr HRESULT DIERR_OBJECTNOTFOUND = static_cast<HRESULT>(0x80070002u);
inline constexpr HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DIERR_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT DIERR_GENERIC = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT DIERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT DIERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT DIERR_NOTINITIALIZED = static_cast<HRESULT>(0x80070015u);
inline constexpr HRESULT DIERR_ALREADYINITIALIZED = static_cast<HRESULT>(0x800704DFu);
inline constexpr HRESULT DIERR_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
inline constexpr HRESULT DIERR_ACQUIRED = static_cast<HRESULT>(0x800700AAu);
inline constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
inline constexpr HRESULT DIERR_READONLY = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT DIERR_HANDLEEXISTS = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT DIERR_NOTEXCLUSIVEACQUIRED = static_cast<HRESULT>(0x80040205u);
inline constexpr HRESULT DIERR_NOTBUFFERED = static_cast<HRESULT>(0x80040207u);
inline constexpr HRESULT DIERR_UNPLUGGED = static_cast<HRESULT>(0x80040209u);

// ---- Device types --------------------------------------------------------

// The device type of a record: type in the low byte, sub-type in the next.
inline constexpr std::uint32_t GET_DIDEVICE_TYPE(std::uint32_t devType)
{
    return devType & 0xFF;
}
inline constexpr std::uint32_t GET_DIDEVICE_SUBTYPE(std::uint32_t devType)
{
    return (devType >> 8) & 0xFF;
}

// The device is a human-interface device (flag beside type and sub-type).
inline constexpr std::uint32_t DIDEVTYPE_HID = 0x00010000;
// The types of the earlier versions.
inline constexpr std::uint32_t DIDEVTYPE_DEVICE = 1;
inline constexpr std::uint32_t DIDEVTYPE_MOUSE = 2;
inline constexpr std::uint32_t DIDEVTYPE_KEYBOARD = 3;
inline constexpr std::uint32_t DIDEVTYPE_JOYSTICK = 4;

inline constexpr std::uint32_t DI8DEVTYPE_DEVICE = 0x11;
inline constexpr std::uint32_t DI8DEVTYPE_MOUSE = 0x12;
inline constexpr std::uint32_t DI8DEVTYPE_KEYBOARD = 0x13;
inline constexpr std::uint32_t DI8DEVTYPE_JOYSTICK = 0x14;
inline constexpr std::uint32_t DI8DEVTYPE_GAMEPAD = 0x15;
inline constexpr std::uint32_t DI8DEVTYPE_DRIVING = 0x16;
inline constexpr std::uint32_t DI8DEVTYPE_FLIGHT = 0x17;
inline constexpr std::uint32_t DI8DEVTYPE_1STPERSON = 0x18;
inline constexpr std::uint32_t DI8DEVTYPE_DEVICECTRL = 0x19;
inline constexpr std::uint32_t DI8DEVTYPE_SCREENPOINTER = 0x1A;
inline constexpr std::uint32_t DI8DEVTYPE_REMOTE = 0x1B;
inline constexpr std::uint32_t DI8DEVTYPE_SUPPLEMENTAL = 0x1C;

inline constexpr std::uint32_t DI8DEVTYPE_LIMITEDGAMESUBTYPE = 1;

inline constexpr std::uint32_t DI8DEVTYPEMOUSE_UNKNOWN = 1;
inline constexpr std::uint32_t DI8DEVTYPEMOUSE_TRADITIONAL = 2;
inline constexpr std::uint32_t DI8DEVTYPEMOUSE_FINGERSTICK = 3;
inline constexpr std::uint32_t DI8DEVTYPEMOUSE_TOUCHPAD = 4;
inline constexpr std::uint32_t DI8DEVTYPEMOUSE_TRACKBALL = 5;
inline constexpr std::uint32_t DI8DEVTYPEMOUSE_ABSOLUTE = 6;

inline constexpr std::uint32_t DI8DEVTYPEKEYBOARD_UNKNOWN = 0;
inline constexpr std::uint32_t DI8DEVTYPEKEYBOARD_PCXT = 1;
inline constexpr std::uint32_t DI8DEVTYPEKEYBOARD_OLIVETTI = 2;
inline constexpr std::uint32_t DI8DEVTYPEKEYBOARD_PCAT = 3;
inline constexpr std::uint32_t DI8DEVTYPEKEYBOARD_PCENH = 4;
inline constexpr std::uint32_t DI8DEVTYPEKEYBOARD_NOKIA1050 = 5;
inline constexpr std::uint32_t DI8DEVTYPEKEYBOARD_NOKIA9140 = 6;
inline constexpr std::uint32_t DI8DEVTYPEKEYBOARD_NEC98 = 7;
inline constexpr std::uint32_t DI8DEVTYPEKEYBOARD_NEC98LAPTOP = 8;
inline constexpr std::uint32_t DI8DEVTYPEKEYBOARD_NEC98106 = 9;
inline constexpr std::uint32_t DI8DEVTYPEKEYBOARD_JAPAN106 = 10;
inline constexpr std::uint32_t DI8DEVTYPEKEYBOARD_JAPANAX = 11;
inline constexpr std::uint32_t DI8DEVTYPEKEYBOARD_J3100 = 12;

inline constexpr std::uint32_t DI8DEVTYPEJOYSTICK_LIMITED = 1;
inline constexpr std::uint32_t DI8DEVTYPEJOYSTICK_STANDARD = 2;

inline constexpr std::uint32_t DI8DEVTYPEGAMEPAD_LIMITED = 1;
inline constexpr std::uint32_t DI8DEVTYPEGAMEPAD_STANDARD = 2;
inline constexpr std::uint32_t DI8DEVTYPEGAMEPAD_TILT = 3;

inline constexpr std::uint32_t DI8DEVTYPEDRIVING_LIMITED = 1;
inline constexpr std::uint32_t DI8DEVTYPEDRIVING_COMBINEDPEDALS = 2;
inline constexpr std::uint32_t DI8DEVTYPEDRIVING_DUALPEDALS = 3;
inline constexpr std::uint32_t DI8DEVTYPEDRIVING_THREEPEDALS = 4;
inline constexpr std::uint32_t DI8DEVTYPEDRIVING_HANDHELD = 5;

inline constexpr std::uint32_t DI8DEVTYPEFLIGHT_LIMITED = 1;
inline constexpr std::uint32_t DI8DEVTYPEFLIGHT_STICK = 2;
inline constexpr std::uint32_t DI8DEVTYPEFLIGHT_YOKE = 3;
inline constexpr std::uint32_t DI8DEVTYPEFLIGHT_RC = 4;

inline constexpr std::uint32_t DI8DEVTYPE1STPERSON_LIMITED = 1;
inline constexpr std::uint32_t DI8DEVTYPE1STPERSON_UNKNOWN = 2;
inline constexpr std::uint32_t DI8DEVTYPE1STPERSON_SIXDOF = 3;
inline constexpr std::uint32_t DI8DEVTYPE1STPERSON_SHOOTER = 4;

inline constexpr std::uint32_t DI8DEVTYPEDEVICECTRL_UNKNOWN = 2;
inline constexpr std::uint32_t DI8DEVTYPEDEVICECTRL_COMMSSELECTION = 3;
inline constexpr std::uint32_t DI8DEVTYPEDEVICECTRL_COMMSSELECTION_HARDWIRED = 4;

inline constexpr std::uint32_t DI8DEVTYPESCREENPTR_UNKNOWN = 2;
inline constexpr std::uint32_t DI8DEVTYPESCREENPTR_LIGHTGUN = 3;
inline constexpr std::uint32_t DI8DEVTYPESCREENPTR_LIGHTPEN = 4;
inline constexpr std::uint32_t DI8DEVTYPESCREENPTR_TOUCH = 5;

inline constexpr std::uint32_t DI8DEVTYPEREMOTE_UNKNOWN = 2;

inline constexpr std::uint32_t DI8DEVTYPESUPPLEMENTAL_UNKNOWN = 2;
inline constexpr std::uint32_t DI8DEVTYPESUPPLEMENTAL_2NDHANDCONTROLLER = 3;
inline constexpr std::uint32_t DI8DEVTYPESUPPLEMENTAL_HEADTRACKER = 4;
inline constexpr std::uint32_t DI8DEVTYPESUPPLEMENTAL_HANDTRACKER = 5;
inline constexpr std::uint32_t DI8DEVTYPESUPPLEMENTAL_SHIFTSTICKGATE = 6;
inline constexpr std::uint32_t DI8DEVTYPESUPPLEMENTAL_SHIFTER = 7;
inline constexpr std::uint32_t DI8DEVTYPESUPPLEMENTAL_THROTTLE = 8;
inline constexpr std::uint32_t DI8DEVTYPESUPPLEMENTAL_SPLITTHROTTLE = 9;
inline constexpr std::uint32_t DI8DEVTYPESUPPLEMENTAL_COMBINEDPEDALS = 10;
inline constexpr std::uint32_t DI8DEVTYPESUPPLEMENTAL_DUALPEDALS = 11;
inline constexpr std::uint32_t DI8DEVTYPESUPPLEMENTAL_THREEPEDALS = 12;
inline constexpr std::uint32_t DI8DEVTYPESUPPLEMENTAL_RUDDERPEDALS = 13;

// Device classes for enumeration.
inline constexpr std::uint32_t DI8DEVCLASS_ALL = 0;
inline constexpr std::uint32_t DI8DEVCLASS_DEVICE = 1;
inline constexpr std::uint32_t DI8DEVCLASS_POINTER = 2;
inline constexpr std::uint32_t DI8DEVCLASS_KEYBOARD = 3;
inline constexpr std::uint32_t DI8DEVCLASS_GAMECTRL = 4;

// Enumeration flags.
inline constexpr std::uint32_t DIEDFL_ALLDEVICES = 0x00000000;
inline constexpr std::uint32_t DIEDFL_ATTACHEDONLY = 0x00000001;
inline constexpr std::uint32_t DIEDFL_FORCEFEEDBACK = 0x00000100;
inline constexpr std::uint32_t DIEDFL_INCLUDEALIASES = 0x00010000;
inline constexpr std::uint32_t DIEDFL_INCLUDEPHANTOMS = 0x00020000;
inline constexpr std::uint32_t DIEDFL_INCLUDEHIDDEN = 0x00040000;

inline constexpr int DIENUM_STOP = 0;
inline constexpr int DIENUM_CONTINUE = 1;

// ---- Cooperative levels --------------------------------------------------

inline constexpr std::uint32_t DISCL_EXCLUSIVE = 0x00000001;
inline constexpr std::uint32_t DISCL_NONEXCLUSIVE = 0x00000002;
inline constexpr std::uint32_t DISCL_FOREGROUND = 0x00000004;
inline constexpr std::uint32_t DISCL_BACKGROUND = 0x00000008;
inline constexpr std::uint32_t DISCL_NOWINKEY = 0x00000010;

// ---- Identifiers ---------------------------------------------------------

inline constexpr GUID IID_IDirectInput8A{
    0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
inline constexpr GUID IID_IDirectInputDevice8A{
    0x54D41080, 0xDC15, 0x4833, {0xA4, 0x1B, 0x74, 0x8F, 0x73, 0xA3, 0x81, 0x79}};

inline constexpr GUID GUID_SysMouse{
    0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_SysKeyboard{
    0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_Joystick{
    0x6F1D2B70, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// Object types.
inline constexpr GUID GUID_XAxis{
    0xA36D02E0, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_YAxis{
    0xA36D02E1, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_ZAxis{
    0xA36D02E2, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_RxAxis{
    0xA36D02F4, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_RyAxis{
    0xA36D02F5, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_RzAxis{
    0xA36D02E3, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_Slider{
    0xA36D02E4, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_Button{
    0xA36D02F0, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_Key{
    0x55728220, 0xD33C, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_POV{
    0xA36D02F2, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_Unknown{
    0xA36D02F3, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// ---- Records -------------------------------------------------------------

inline constexpr std::size_t MAX_PATH = 260;

// One device as enumeration reports it (580 bytes, the published layout).
struct DIDEVICEINSTANCEA
{
    std::uint32_t dwSize = 0;
    GUID guidInstance;
    GUID guidProduct;
    std::uint32_t dwDevType = 0; // type, sub-type << 8, DIDEVTYPE_HID
    char tszInstanceName[MAX_PATH] = {};
    char tszProductName[MAX_PATH] = {};
    GUID guidFFDriver;
    std::uint16_t wUsagePage = 0;
    std::uint16_t wUsage = 0;
};
static_assert(sizeof(DIDEVICEINSTANCEA) == 580);
static_assert(offsetof(DIDEVICEINSTANCEA, dwSize) == 0);
static_assert(offsetof(DIDEVICEINSTANCEA, guidInstance) == 4);
static_assert(offsetof(DIDEVICEINSTANCEA, guidProduct) == 20);
static_assert(offsetof(DIDEVICEINSTANCEA, dwDevType) == 36);
static_assert(offsetof(DIDEVICEINSTANCEA, tszInstanceName) == 40);
static_assert(offsetof(DIDEVICEINSTANCEA, tszProductName) == 300);
static_assert(offsetof(DIDEVICEINSTANCEA, guidFFDriver) == 560);
static_assert(offsetof(DIDEVICEINSTANCEA, wUsagePage) == 576);
static_assert(offsetof(DIDEVICEINSTANCEA, wUsage) == 578);

inline constexpr std::uint32_t DIDC_ATTACHED = 0x00000001;
inline constexpr std::uint32_t DIDC_POLLEDDEVICE = 0x00000002;
inline constexpr std::uint32_t DIDC_EMULATED = 0x00000004;
inline constexpr std::uint32_t DIDC_POLLEDDATAFORMAT = 0x00000008;

struct DIDEVCAPS
{
    std::uint32_t dwSize = 0;
    std::uint32_t dwFlags = 0;
    std::uint32_t dwDevType = 0;
    std::uint32_t dwAxes = 0;
    std::uint32_t dwButtons = 0;
    std::uint32_t dwPOVs = 0;
    std::uint32_t dwFFSamplePeriod = 0;
    std::uint32_t dwFFMinTimeResolution = 0;
    std::uint32_t dwFirmwareRevision = 0;
    std::uint32_t dwHardwareRevision = 0;
    std::uint32_t dwFFDriverVersion = 0;
};
static_assert(sizeof(DIDEVCAPS) == 44);

// ---- Object types and data formats ---------------------------------------

inline constexpr std::uint32_t DIDFT_ALL = 0x00000000;
inline constexpr std::uint32_t DIDFT_RELAXIS = 0x00000001;
inline constexpr std::uint32_t DIDFT_ABSAXIS = 0x00000002;
inline constexpr std::uint32_t DIDFT_AXIS = 0x00000003;
inline constexpr std::uint32_t DIDFT_PSHBUTTON = 0x00000004;
inline constexpr std::uint32_t DIDFT_TGLBUTTON = 0x00000008;
inline constexpr std::uint32_t DIDFT_BUTTON = 0x0000000C;
inline constexpr std::uint32_t DIDFT_POV = 0x00000010;
inline constexpr std::uint32_t DIDFT_COLLECTION = 0x00000040;
inline constexpr std::uint32_t DIDFT_NODATA = 0x00000080;
inline constexpr std::uint32_t DIDFT_ANYINSTANCE = 0x00FFFF00;
inline constexpr std::uint32_t DIDFT_INSTANCEMASK = DIDFT_ANYINSTANCE;
inline constexpr std::uint32_t DIDFT_FFACTUATOR = 0x01000000;
inline constexpr std::uint32_t DIDFT_FFEFFECTTRIGGER = 0x02000000;
inline constexpr std::uint32_t DIDFT_VENDORDEFINED = 0x04000000;
inline constexpr std::uint32_t DIDFT_ALIAS = 0x08000000;
inline constexpr std::uint32_t DIDFT_OUTPUT = 0x10000000;
inline constexpr std::uint32_t DIDFT_OPTIONAL = 0x80000000;

inline constexpr std::uint32_t DIDFT_MAKEINSTANCE(std::uint32_t instance)
{
    return (instance & 0xFFFF) << 8;
}
inline constexpr std::uint32_t DIDFT_GETTYPE(std::uint32_t type)
{
    return type & 0xFF;
}
inline constexpr std::uint32_t DIDFT_GETINSTANCE(std::uint32_t type)
{
    return (type >> 8) & 0xFFFF;
}

inline constexpr std::uint32_t DIDOI_FFACTUATOR = 0x00000001;
inline constexpr std::uint32_t DIDOI_FFEFFECTTRIGGER = 0x00000002;
inline constexpr std::uint32_t DIDOI_POLLED = 0x00008000;
inline constexpr std::uint32_t DIDOI_ASPECTPOSITION = 0x00000100;
inline constexpr std::uint32_t DIDOI_ASPECTVELOCITY = 0x00000200;
inline constexpr std::uint32_t DIDOI_ASPECTACCEL = 0x00000300;
inline constexpr std::uint32_t DIDOI_ASPECTFORCE = 0x00000400;
inline constexpr std::uint32_t DIDOI_ASPECTMASK = 0x00000F00;
inline constexpr std::uint32_t DIDOI_GUIDISUSAGE = 0x00010000;

// Axis values of a format: absolute positions or movement since the last read.
inline constexpr std::uint32_t DIDF_ABSAXIS = 0x00000001;
inline constexpr std::uint32_t DIDF_RELAXIS = 0x00000002;

// One field of a caller's state record. pguid null matches any object type.
struct DIOBJECTDATAFORMAT
{
    const GUID* pguid = nullptr;
    std::uint32_t dwOfs = 0;
    std::uint32_t dwType = 0;
    std::uint32_t dwFlags = 0;
};

struct DIDATAFORMAT
{
    std::uint32_t dwSize = 0;
    std::uint32_t dwObjSize = 0;
    std::uint32_t dwFlags = 0;
    std::uint32_t dwDataSize = 0; // a multiple of 4
    std::uint32_t dwNumObjs = 0;
    const DIOBJECTDATAFORMAT* rgodf = nullptr;
};

// The standard formats. Their records: 256 key bytes; DIMOUSESTATE;
// DIMOUSESTATE2; DIJOYSTATE; DIJOYSTATE2.
extern const DIDATAFORMAT c_dfDIKeyboard;
extern const DIDATAFORMAT c_dfDIMouse;
extern const DIDATAFORMAT c_dfDIMouse2;
extern const DIDATAFORMAT c_dfDIJoystick;
extern const DIDATAFORMAT c_dfDIJoystick2;

// Buttons and keys read 0x80 while pressed; POVs read hundredths of degrees
// clockwise from north, or 0xFFFFFFFF when centred.
struct DIMOUSESTATE
{
    std::int32_t lX = 0;
    std::int32_t lY = 0;
    std::int32_t lZ = 0;
    std::uint8_t rgbButtons[4] = {};
};
static_assert(sizeof(DIMOUSESTATE) == 16);

struct DIMOUSESTATE2
{
    std::int32_t lX = 0;
    std::int32_t lY = 0;
    std::int32_t lZ = 0;
    std::uint8_t rgbButtons[8] = {};
};
static_assert(sizeof(DIMOUSESTATE2) == 20);

struct DIJOYSTATE
{
    std::int32_t lX = 0;
    std::int32_t lY = 0;
    std::int32_t lZ = 0;
    std::int32_t lRx = 0;
    std::int32_t lRy = 0;
    std::int32_t lRz = 0;
    std::int32_t rglSlider[2] = {};
    std::uint32_t rgdwPOV[4] = {};
    std::uint8_t rgbButtons[32] = {};
};
static_assert(sizeof(DIJOYSTATE) == 80);

struct DIJOYSTATE2
{
    std::int32_t lX = 0;
    std::int32_t lY = 0;
    std::int32_t lZ = 0;
    std::int32_t lRx = 0;
    std::int32_t lRy = 0;
    std::int32_t lRz = 0;
    std::int32_t rglSlider[2] = {};
    std::uint32_t rgdwPOV[4] = {};
    std::uint8_t rgbButtons[128] = {};
    std::int32_t lVX = 0;
    std::int32_t lVY = 0;
    std::int32_t lVZ = 0;
    std::int32_t lVRx = 0;
    std::int32_t lVRy = 0;
    std::int32_t lVRz = 0;
    std::int32_t rglVSlider[2] = {};
    std::int32_t lAX = 0;
    std::int32_t lAY = 0;
    std::int32_t lAZ = 0;
    std::int32_t lARx = 0;
    std::int32_t lARy = 0;
    std::int32_t lARz = 0;
    std::int32_t rglASlider[2] = {};
    std::int32_t lFX = 0;
    std::int32_t lFY = 0;
    std::int32_t lFZ = 0;
    std::int32_t lFRx = 0;
    std::int32_t lFRy = 0;
    std::int32_t lFRz = 0;
    std::int32_t rglFSlider[2] = {};
};
static_assert(sizeof(DIJOYSTATE2) == 272);

inline constexpr std::uint32_t DIMOFS_X = 0;
inline constexpr std::uint32_t DIMOFS_Y = 4;
inline constexpr std::uint32_t DIMOFS_Z = 8;
inline constexpr std::uint32_t DIMOFS_BUTTON0 = 12;

inline constexpr std::uint32_t DIJOFS_X = 0;
inline constexpr std::uint32_t DIJOFS_Y = 4;
inline constexpr std::uint32_t DIJOFS_Z = 8;
inline constexpr std::uint32_t DIJOFS_RX = 12;
inline constexpr std::uint32_t DIJOFS_RY = 16;
inline constexpr std::uint32_t DIJOFS_RZ = 20;
inline constexpr std::uint32_t DIJOFS_SLIDER(std::uint32_t n)
{
    return 24 + 4 * n;
}
inline constexpr std::uint32_t DIJOFS_POV(std::uint32_t n)
{
    return 32 + 4 * n;
}
inline constexpr std::uint32_t DIJOFS_BUTTON(std::uint32_t n)
{
    return 48 + n;
}

// One object of a device as EnumObjects reports it (316 bytes).
struct DIDEVICEOBJECTINSTANCEA
{
    std::uint32_t dwSize = 0;
    GUID guidType;
    std::uint32_t dwOfs = 0; // its offset in the current data format
    std::uint32_t dwType = 0;
    std::uint32_t dwFlags = 0;
    char tszName[MAX_PATH] = {};
    std::uint32_t dwFFMaxForce = 0;
    std::uint32_t dwFFForceResolution = 0;
    std::uint16_t wCollectionNumber = 0;
    std::uint16_t wDesignatorIndex = 0;
    std::uint16_t wUsagePage = 0;
    std::uint16_t wUsage = 0;
    std::uint32_t dwDimension = 0;
    std::uint16_t wExponent = 0;
    std::uint16_t wReserved = 0;
};
static_assert(sizeof(DIDEVICEOBJECTINSTANCEA) == 316);

// ---- Keyboard scan codes (the key offsets of c_dfDIKeyboard) --------------

inline constexpr std::uint8_t DIK_ESCAPE = 0x01;
inline constexpr std::uint8_t DIK_1 = 0x02;
inline constexpr std::uint8_t DIK_2 = 0x03;
inline constexpr std::uint8_t DIK_3 = 0x04;
inline constexpr std::uint8_t DIK_4 = 0x05;
inline constexpr std::uint8_t DIK_5 = 0x06;
inline constexpr std::uint8_t DIK_6 = 0x07;
inline constexpr std::uint8_t DIK_7 = 0x08;
inline constexpr std::uint8_t DIK_8 = 0x09;
inline constexpr std::uint8_t DIK_9 = 0x0A;
inline constexpr std::uint8_t DIK_0 = 0x0B;
inline constexpr std::uint8_t DIK_MINUS = 0x0C;
inline constexpr std::uint8_t DIK_EQUALS = 0x0D;
inline constexpr std::uint8_t DIK_BACK = 0x0E;
inline constexpr std::uint8_t DIK_TAB = 0x0F;
inline constexpr std::uint8_t DIK_Q = 0x10;
inline constexpr std::uint8_t DIK_W = 0x11;
inline constexpr std::uint8_t DIK_E = 0x12;
inline constexpr std::uint8_t DIK_R = 0x13;
inline constexpr std::uint8_t DIK_T = 0x14;
inline constexpr std::uint8_t DIK_Y = 0x15;
inline constexpr std::uint8_t DIK_U = 0x16;
inline constexpr std::uint8_t DIK_I = 0x17;
inline constexpr std::uint8_t DIK_O = 0x18;
inline constexpr std::uint8_t DIK_P = 0x19;
inline constexpr std::uint8_t DIK_LBRACKET = 0x1A;
inline constexpr std::uint8_t DIK_RBRACKET = 0x1B;
inline constexpr std::uint8_t DIK_RETURN = 0x1C;
inline constexpr std::uint8_t DIK_LCONTROL = 0x1D;
inline constexpr std::uint8_t DIK_A = 0x1E;
inline constexpr std::uint8_t DIK_S = 0x1F;
inline constexpr std::uint8_t DIK_D = 0x20;
inline constexpr std::uint8_t DIK_F = 0x21;
inline constexpr std::uint8_t DIK_G = 0x22;
inline constexpr std::uint8_t DIK_H = 0x23;
inline constexpr std::uint8_t DIK_J = 0x24;
inline constexpr std::uint8_t DIK_K = 0x25;
inline constexpr std::uint8_t DIK_L = 0x26;
inline constexpr std::uint8_t DIK_SEMICOLON = 0x27;
inline constexpr std::uint8_t DIK_APOSTROPHE = 0x28;
inline constexpr std::uint8_t DIK_GRAVE = 0x29;
inline constexpr std::uint8_t DIK_LSHIFT = 0x2A;
inline constexpr std::uint8_t DIK_BACKSLASH = 0x2B;
inline constexpr std::uint8_t DIK_Z = 0x2C;
inline constexpr std::uint8_t DIK_X = 0x2D;
inline constexpr std::uint8_t DIK_C = 0x2E;
inline constexpr std::uint8_t DIK_V = 0x2F;
inline constexpr std::uint8_t DIK_B = 0x30;
inline constexpr std::uint8_t DIK_N = 0x31;
inline constexpr std::uint8_t DIK_M = 0x32;
inline constexpr std::uint8_t DIK_COMMA = 0x33;
inline constexpr std::uint8_t DIK_PERIOD = 0x34;
inline constexpr std::uint8_t DIK_SLASH = 0x35;
inline constexpr std::uint8_t DIK_RSHIFT = 0x36;
inline constexpr std::uint8_t DIK_MULTIPLY = 0x37;
inline constexpr std::uint8_t DIK_LMENU = 0x38;
inline constexpr std::uint8_t DIK_SPACE = 0x39;
inline constexpr std::uint8_t DIK_CAPITAL = 0x3A;
inline constexpr std::uint8_t DIK_F1 = 0x3B;
inline constexpr std::uint8_t DIK_F2 = 0x3C;
inline constexpr std::uint8_t DIK_F3 = 0x3D;
inline constexpr std::uint8_t DIK_F4 = 0x3E;
inline constexpr std::uint8_t DIK_F5 = 0x3F;
inline constexpr std::uint8_t DIK_F6 = 0x40;
inline constexpr std::uint8_t DIK_F7 = 0x41;
inline constexpr std::uint8_t DIK_F8 = 0x42;
inline constexpr std::uint8_t DIK_F9 = 0x43;
inline constexpr std::uint8_t DIK_F10 = 0x44;
inline constexpr std::uint8_t DIK_NUMLOCK = 0x45;
inline constexpr std::uint8_t DIK_SCROLL = 0x46;
inline constexpr std::uint8_t DIK_NUMPAD7 = 0x47;
inline constexpr std::uint8_t DIK_NUMPAD8 = 0x48;
inline constexpr std::uint8_t DIK_NUMPAD9 = 0x49;
inline constexpr std::uint8_t DIK_SUBTRACT = 0x4A;
inline constexpr std::uint8_t DIK_NUMPAD4 = 0x4B;
inline constexpr std::uint8_t DIK_NUMPAD5 = 0x4C;
inline constexpr std::uint8_t DIK_NUMPAD6 = 0x4D;
inline constexpr std::uint8_t DIK_ADD = 0x4E;
inline constexpr std::uint8_t DIK_NUMPAD1 = 0x4F;
inline constexpr std::uint8_t DIK_NUMPAD2 = 0x50;
inline constexpr std::uint8_t DIK_NUMPAD3 = 0x51;
inline constexpr std::uint8_t DIK_NUMPAD0 = 0x52;
inline constexpr std::uint8_t DIK_DECIMAL = 0x53;
inline constexpr std::uint8_t DIK_OEM_102 = 0x56;
inline constexpr std::uint8_t DIK_F11 = 0x57;
inline constexpr std::uint8_t DIK_F12 = 0x58;
inline constexpr std::uint8_t DIK_NUMPADENTER = 0x9C;
inline constexpr std::uint8_t DIK_RCONTROL = 0x9D;
inline constexpr std::uint8_t DIK_DIVIDE = 0xB5;
inline constexpr std::uint8_t DIK_SYSRQ = 0xB7;
inline constexpr std::uint8_t DIK_RMENU = 0xB8;
inline constexpr std::uint8_t DIK_PAUSE = 0xC5;
inline constexpr std::uint8_t DIK_HOME = 0xC7;
inline constexpr std::uint8_t DIK_UP = 0xC8;
inline constexpr std::uint8_t DIK_PRIOR = 0xC9;
inline constexpr std::uint8_t DIK_LEFT = 0xCB;
inline constexpr std::uint8_t DIK_RIGHT = 0xCD;
inline constexpr std::uint8_t DIK_END = 0xCF;
inline constexpr std::uint8_t DIK_DOWN = 0xD0;
inline constexpr std::uint8_t DIK_NEXT = 0xD1;
inline constexpr std::uint8_t DIK_INSERT = 0xD2;
inline constexpr std::uint8_t DIK_DELETE = 0xD3;
inline constexpr std::uint8_t DIK_LWIN = 0xDB;
inline constexpr std::uint8_t DIK_RWIN = 0xDC;
inline constexpr std::uint8_t DIK_APPS = 0xDD;

// ---- Properties ----------------------------------------------------------

// Which object a property request is about.
inline constexpr std::uint32_t DIPH_DEVICE = 0;   // the whole device; dwObj 0
inline constexpr std::uint32_t DIPH_BYOFFSET = 1; // dwObj: offset in the data format
inline constexpr std::uint32_t DIPH_BYID = 2;     // dwObj: DIDFT_MAKEINSTANCE | type
inline constexpr std::uint32_t DIPH_BYUSAGE = 3;

struct DIPROPHEADER
{
    std::uint32_t dwSize = 0; // of the whole property record
    std::uint32_t dwHeaderSize = sizeof(std::uint32_t) * 4;
    std::uint32_t dwObj = 0;
    std::uint32_t dwHow = DIPH_DEVICE;
};
static_assert(sizeof(DIPROPHEADER) == 16);

struct DIPROPDWORD
{
    DIPROPHEADER diph{sizeof(DIPROPHEADER) + sizeof(std::uint32_t)};
    std::uint32_t dwData = 0;
};
static_assert(sizeof(DIPROPDWORD) == 20);

struct DIPROPRANGE
{
    DIPROPHEADER diph{sizeof(DIPROPHEADER) + 2 * sizeof(std::int32_t)};
    std::int32_t lMin = 0;
    std::int32_t lMax = 0;
};
static_assert(sizeof(DIPROPRANGE) == 24);

// Property identifiers (a small number, where the published API passes it as
// a fake GUID reference).
using DIPROPID = std::uint32_t;
inline constexpr DIPROPID DIPROP_BUFFERSIZE = 1;
inline constexpr DIPROPID DIPROP_AXISMODE = 2;
// The smallest step an axis reports (DIPROPDWORD, read-only): 120 for a
// wheel, 1 for other axes.
inline constexpr DIPROPID DIPROP_GRANULARITY = 3;
// The range of absolute axes (DIPROPRANGE); 0 to 65535 unless set.
inline constexpr DIPROPID DIPROP_RANGE = 4;
// Dead zone and saturation of absolute axes (DIPROPDWORD, 0 to 10000).
inline constexpr DIPROPID DIPROP_DEADZONE = 5;
inline constexpr DIPROPID DIPROP_SATURATION = 6;

// ---- Interfaces ----------------------------------------------------------

using LPDIENUMDEVICESCALLBACKA = int (*)(const DIDEVICEINSTANCEA* instance, void* context);
using LPDIENUMDEVICEOBJECTSCALLBACKA = int (*)(const DIDEVICEOBJECTINSTANCEA* object,
                                               void* context);

class IDirectInputDevice8A : public IUnknown
{
public:
    virtual HRESULT GetCapabilities(DIDEVCAPS* caps) = 0;
    // Objects of the types in flags (DIDFT_ALL for all), in device order.
    virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context,
                                std::uint32_t flags) = 0;
    virtual HRESULT GetProperty(DIPROPID property, DIPROPHEADER* header) = 0;
    virtual HRESULT SetProperty(DIPROPID property, const DIPROPHEADER* header) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT GetDeviceState(std::uint32_t size, void* data) = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    // hwnd may be 0 only for background, non-exclusive access.
    virtual HRESULT SetCooperativeLevel(HWND hwnd, std::uint32_t flags) = 0;
    virtual HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* instance) = 0;
    virtual HRESULT Poll() = 0;

protected:
    ~IDirectInputDevice8A() = default;
};

class IDirectInput8A : public IUnknown
{
public:
    // outer must be null (no aggregation).
    virtual HRESULT CreateDevice(const GUID& instance, IDirectInputDevice8A** device,
                                 IUnknown* outer) = 0;
    // devType: a DI8DEVCLASS_* class or a DI8DEVTYPE_* type; the callback
    // returns DIENUM_CONTINUE or DIENUM_STOP.
    virtual HRESULT EnumDevices(std::uint32_t devType, LPDIENUMDEVICESCALLBACKA callback,
                                void* context, std::uint32_t flags) = 0;
    // DI_OK when attached, DI_NOTATTACHED, DIERR_DEVICENOTREG when unknown.
    virtual HRESULT GetDeviceStatus(const GUID& instance) = 0;

protected:
    ~IDirectInput8A() = default;
};

// Creates the DirectInput object (interface IID_IDirectInput8A, version
// 0x0800).
HRESULT DirectInput8Create(std::uint32_t version, const GUID& interfaceId, void** object,
                           IUnknown* outer);

// The window layer reports activation here. Devices acquired for the
// foreground of a window lose their input when it goes inactive and cannot
// be acquired again until it is active. Windows count as active until
// reported otherwise.
void SetDirectInputWindowActive(HWND hwnd, bool active);

// What the system keyboard or mouse (GUID_SysKeyboard, GUID_SysMouse) reads
// once acquired now, for a log: the window's own input ("the window's keys";
// "the window's pointer, buttons and wheel") and the devices of that kind
// the back ends can read (back end and product name: `evdev "USB Mouse"`),
// whose movement then stands for the window's pointer. Empty for other
// identifiers.
std::string DescribeSystemDevice(const GUID& instance);

} // namespace quillomard::platform
