// The DirectInput layer of the platform, read through its virtual devices.
#include "platform/dinput/backend.h"
#include "platform/dinput/dinput.h"
#include "platform/dinput/virtual/virtualinputdevice.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace quillomard::platform
{
namespace
{

// Checks the DirectInput layer from the caller's side: virtual keyboards, mice and game
// controllers play the hardware, and the results are read back through the IDirectInput8A and
// IDirectInputDevice8A interfaces. The usual path is to create the virtual hardware, create a
// device for its GUID, set a data format, optionally a cooperative level, acquire, change the
// hardware and read the state. That order matters, because Acquire refuses a device without a
// format, and the format and cooperative level cannot be changed while the device is acquired. The
// fixture owns the interface and the devices it hands out, while the choice of back ends is set
// outside any object and has to be put back afterwards.
class DirectInputTest : public ::testing::Test
{
protected:
    DirectInputTest()
    {
        // Done before the interface exists, so that hardware attached to the machine running the
        // tests cannot change the counts and merged states expected below.
        dinput_backend::SetEnabledBackends(dinput_backend::kBackendVirtual);
        void* object = nullptr;
        // A constructor cannot use the ASSERT macros, because they return from the function they
        // stand in; hence EXPECT here.
        EXPECT_EQ(DirectInput8Create(DIRECTINPUT_VERSION, IID_IDirectInput8A, &object, nullptr),
                  DI_OK);
        m_directInput = static_cast<IDirectInput8A*>(object);
    }
    ~DirectInputTest() override
    {
        // Devices go before the interface that made them. A test's virtual hardware is local to
        // its body and is already destroyed here, so Release also has to work on a device whose
        // hardware is gone.
        for (IDirectInputDevice8A* device : m_devices)
            device->Release();
        m_directInput->Release();
        // The setting outlives the fixture, so both back ends are enabled again for whatever runs
        // next in the process.
        dinput_backend::SetEnabledBackends(dinput_backend::kBackendEvdev |
                                           dinput_backend::kBackendVirtual);
    }

    // A device released with the fixture.
    IDirectInputDevice8A& Create(const GUID& instance)
    {
        IDirectInputDevice8A* device = nullptr;
        EXPECT_EQ(m_directInput->CreateDevice(instance, &device, nullptr), DI_OK);
        // The fixture takes over the one reference that CreateDevice returned. A test that
        // releases the device itself must also remove it from this list, as OneExclusiveHolder
        // does, or the destructor would release it a second time.
        m_devices.push_back(device);
        return *device;
    }

    // Sets the format before acquiring, since Acquire is refused without one. The cooperative
    // level is left unset, so devices made this way are not tied to a window.
    IDirectInputDevice8A& CreateReady(const GUID& instance, const DIDATAFORMAT& format)
    {
        IDirectInputDevice8A& device = Create(instance);
        EXPECT_EQ(device.SetDataFormat(&format), DI_OK);
        EXPECT_EQ(device.Acquire(), DI_OK);
        return device;
    }

    // Accepts either a device class or a single device type, as the filter of EnumDevices does,
    // and keeps the order in which the devices were reported.
    std::vector<DIDEVICEINSTANCEA> Enumerate(std::uint32_t devType)
    {
        std::vector<DIDEVICEINSTANCEA> listed;
        EXPECT_EQ(m_directInput->EnumDevices(
                      devType,
                      [](const DIDEVICEINSTANCEA* instance, void* context)
                      {
                          // The lambda captures nothing, so that it converts to the plain function
                          // pointer EnumDevices takes; the vector travels through the context
                          // pointer instead. Each entry is copied, so the list does not depend on
                          // the callback's pointer afterwards.
                          static_cast<std::vector<DIDEVICEINSTANCEA>*>(context)->push_back(
                              *instance);
                          return DIENUM_CONTINUE;
                      },
                      &listed, DIEDFL_ATTACHEDONLY),
                  DI_OK);
        return listed;
    }

    // The controller most tests share: three axes, two sliders, two hats and three buttons, ten
    // objects in all. The raw range 0 to 2000 has its middle at 1000, which keeps the scaling sums
    // in JoystickAxesPropertiesAndObjects easy to follow.
    static VirtualInputDevice::GameControllerLayout Stick()
    {
        VirtualInputDevice::GameControllerLayout layout;
        layout.axes[5] = true; // X, Y, RZ
        layout.sliders = 2;
        layout.povs = 2;
        layout.buttons = 3;
        layout.rawMin = 0;
        layout.rawMax = 2000;
        return layout;
    }

    IDirectInput8A* m_directInput = nullptr;
    // Holds one reference for each entry, in order of creation; OneExclusiveHolder relies on that
    // order when it erases by index.
    std::vector<IDirectInputDevice8A*> m_devices;
};

TEST(DirectInputFormats, StandardFormatsKeepTheirSizes)
{
    // The sizes follow from the records. DIMOUSESTATE is three 4-byte axes and 4 buttons: 16
    // bytes, 7 objects. DIJOYSTATE is 6 axes, 2 sliders and 4 hats of 4 bytes each plus 32
    // buttons: 80 bytes, 44 objects. DIJOYSTATE2 has 128 buttons and 24 further 4-byte values: 48
    // + 128 + 96 = 272 bytes and 12 + 128 + 24 = 164 objects.
    const struct
    {
        const DIDATAFORMAT& format;
        std::uint32_t dataSize;
        std::uint32_t objects;
        std::uint32_t flags;
    } formats[] = {{c_dfDIKeyboard, 256, 256, DIDF_RELAXIS},
                   {c_dfDIMouse, 16, 7, DIDF_RELAXIS},
                   {c_dfDIMouse2, 20, 11, DIDF_RELAXIS},
                   {c_dfDIJoystick, 80, 44, DIDF_ABSAXIS},
                   {c_dfDIJoystick2, 272, 164, DIDF_ABSAXIS}};
    for (const auto& f : formats)
    {
        EXPECT_EQ(f.format.dwSize, sizeof(DIDATAFORMAT));
        EXPECT_EQ(f.format.dwObjSize, sizeof(DIOBJECTDATAFORMAT));
        EXPECT_EQ(f.format.dwDataSize, f.dataSize);
        EXPECT_EQ(f.format.dwNumObjs, f.objects);
        EXPECT_EQ(f.format.dwFlags, f.flags);
        // Every field lies inside the record.
        for (std::uint32_t i = 0; i < f.format.dwNumObjs; ++i)
            EXPECT_LT(f.format.rgodf[i].dwOfs, f.dataSize);
    }
    // The last of the 164 objects is the second element of rglFSlider, 4 bytes after the first,
    // which pins the order of the table's end as well as its length.
    EXPECT_EQ(c_dfDIJoystick2.rgodf[163].dwOfs, offsetof(DIJOYSTATE2, rglFSlider) + 4);
    // In the keyboard format the array index, the byte offset and the instance number are all the
    // scan code. The optional flag lets a keyboard that lacks some of the 256 keys accept the
    // format.
    EXPECT_EQ(c_dfDIKeyboard.rgodf[DIK_A].dwType,
              DIDFT_OPTIONAL | DIDFT_BUTTON | DIDFT_MAKEINSTANCE(DIK_A));
}

TEST(DirectInputCreate, VersionInterfaceAndAggregation)
{
    // Starts as a non-null value, so that the null check after the first failing call proves the
    // call cleared it.
    void* object = &object;
    // 0x0800 is the version accepted: anything older is refused as old, anything newer as beta.
    // The calls after these two pass 0x0800, so that only the argument under test can be the cause
    // of their failure.
    EXPECT_EQ(DirectInput8Create(0x0700, IID_IDirectInput8A, &object, nullptr),
              DIERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(DirectInput8Create(0x0900, IID_IDirectInput8A, &object, nullptr),
              DIERR_BETADIRECTINPUTVERSION);
    EXPECT_EQ(DirectInput8Create(0x0800, IID_IDirectInputDevice8A, &object, nullptr),
              DIERR_NOINTERFACE);
    // The outer pointer only has to be non-null to ask for aggregation; it does not point at a
    // real IUnknown.
    EXPECT_EQ(DirectInput8Create(0x0800, IID_IDirectInput8A, &object,
                                 reinterpret_cast<IUnknown*>(&object)),
              DIERR_NOAGGREGATION);
    EXPECT_EQ(DirectInput8Create(0x0800, IID_IDirectInput8A, nullptr, nullptr), DIERR_INVALIDPARAM);
    ASSERT_EQ(DirectInput8Create(0x0800, IID_IDirectInput8A, &object, nullptr), DI_OK);
    auto* directInput = static_cast<IDirectInput8A*>(object);
    void* again = nullptr;
    // A successful query adds a reference, giving two, while the failing one below adds none and
    // clears its output. That is why the two releases at the end return 1 and then 0.
    EXPECT_EQ(directInput->QueryInterface(IID_IUnknown, &again), S_OK);
    EXPECT_EQ(again, directInput);
    EXPECT_EQ(directInput->QueryInterface(IID_IDirectInputDevice8A, &again), E_NOINTERFACE);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(directInput->Release(), 1u);
    EXPECT_EQ(directInput->Release(), 0u);
}

// Keyboards and mice are read through the system keyboard and mouse; game
// controllers are listed each on its own.
TEST_F(DirectInputTest, Enumeration)
{
    VirtualInputDevice keyboard = VirtualInputDevice::Keyboard("Keys");
    VirtualInputDevice mouse = VirtualInputDevice::Mouse("Rodent");
    VirtualInputDevice stick = VirtualInputDevice::GameController("Stick", Stick());
    VirtualInputDevice::GameControllerLayout padLayout;
    padLayout.gamepad = true;
    VirtualInputDevice pad = VirtualInputDevice::GameController("Pad", padLayout);

    const std::vector<DIDEVICEINSTANCEA> all = Enumerate(DI8DEVCLASS_ALL);
    // Two controllers plus one system keyboard and one system mouse. This is an ASSERT because the
    // checks below index the list and would run past its end if it were shorter.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].guidInstance, GUID_SysKeyboard);
    EXPECT_STREQ(all[0].tszInstanceName, "Keyboard");
    // The low byte of dwDevType is the device type and the next byte its subtype, hence the shift
    // by 8.
    EXPECT_EQ(all[0].dwDevType, DI8DEVTYPE_KEYBOARD | (DI8DEVTYPEKEYBOARD_PCENH << 8));
    EXPECT_EQ(all[1].guidInstance, GUID_SysMouse);
    EXPECT_EQ(all[2].guidInstance, stick.GetInstanceGuid());
    EXPECT_STREQ(all[2].tszProductName, "Stick");
    EXPECT_EQ(all[2].dwSize, sizeof(DIDEVICEINSTANCEA));
    // A game controller also carries the HID flag, which the system keyboard's value above does
    // not have.
    EXPECT_EQ(all[2].dwDevType,
              DIDEVTYPE_HID | DI8DEVTYPE_JOYSTICK | (DI8DEVTYPEJOYSTICK_STANDARD << 8));
    EXPECT_EQ(all[3].guidInstance, pad.GetInstanceGuid());

    // A class takes in both controllers, a type only the one whose layout sets gamepad. The
    // keyboard and pointer classes each give the one system device, and neither kind turns up
    // under DI8DEVCLASS_DEVICE.
    EXPECT_EQ(Enumerate(DI8DEVCLASS_GAMECTRL).size(), 2u);
    EXPECT_EQ(Enumerate(DI8DEVTYPE_GAMEPAD).size(), 1u);
    ASSERT_EQ(Enumerate(DI8DEVCLASS_KEYBOARD).size(), 1u);
    ASSERT_EQ(Enumerate(DI8DEVCLASS_POINTER).size(), 1u);
    EXPECT_EQ(Enumerate(DI8DEVCLASS_DEVICE).size(), 0u);

    // Four devices could be listed, but DIENUM_STOP ends the walk after the first call. Stopping
    // early still counts as success.
    unsigned int calls = 0;
    EXPECT_EQ(m_directInput->EnumDevices(
                  DI8DEVCLASS_ALL,
                  [](const DIDEVICEINSTANCEA*, void* context)
                  {
                      ++*static_cast<unsigned int*>(context);
                      return DIENUM_STOP;
                  },
                  &calls, 0),
              DI_OK);
    EXPECT_EQ(calls, 1u);
    EXPECT_EQ(m_directInput->EnumDevices(DI8DEVCLASS_ALL, nullptr, nullptr, 0), DIERR_INVALIDPARAM);
    // 9 is neither a device class nor a device type, so the filter itself is refused rather than
    // matching nothing and returning DI_OK.
    EXPECT_EQ(m_directInput->EnumDevices(
                  9, [](const DIDEVICEINSTANCEA*, void*) { return 1; }, nullptr, 0),
              DIERR_INVALIDPARAM);

    // The same name and kind in a new run of creation: another identifier.
    VirtualInputDevice second = VirtualInputDevice::GameController("Stick", Stick());
    EXPECT_NE(second.GetInstanceGuid(), stick.GetInstanceGuid());
}

TEST_F(DirectInputTest, CreationAndStatus)
{
    VirtualInputDevice stick = VirtualInputDevice::GameController("Stick", Stick());
    const GUID unknown{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    // Non-null at first, so the check below shows that a failed creation writes null to the
    // caller's pointer.
    IDirectInputDevice8A* device = reinterpret_cast<IDirectInputDevice8A*>(&device);
    EXPECT_EQ(m_directInput->CreateDevice(unknown, &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(m_directInput->CreateDevice(GUID_SysMouse, nullptr, nullptr), DIERR_INVALIDPARAM);
    EXPECT_EQ(m_directInput->GetDeviceStatus(unknown), DIERR_DEVICENOTREG);
    // The system keyboard counts as attached although this test creates no virtual keyboard,
    // whereas a controller is registered only while its hardware is plugged in.
    EXPECT_EQ(m_directInput->GetDeviceStatus(GUID_SysKeyboard), DI_OK);
    EXPECT_EQ(m_directInput->GetDeviceStatus(stick.GetInstanceGuid()), DI_OK);

    IDirectInputDevice8A& created = Create(stick.GetInstanceGuid());
    DIDEVICEINSTANCEA info;
    EXPECT_EQ(created.GetDeviceInfo(&info), DIERR_INVALIDPARAM); // size not set
    // The caller has to state the structure's size before the call; without it the request is
    // refused.
    info.dwSize = sizeof(info);
    EXPECT_EQ(created.GetDeviceInfo(&info), DI_OK);
    EXPECT_STREQ(info.tszInstanceName, "Stick");
    // In the HID usage tables, page 1 is generic desktop and usage 4 on it is a joystick.
    EXPECT_EQ(info.wUsagePage, 1u);
    EXPECT_EQ(info.wUsage, 4u);

    DIDEVCAPS caps;
    caps.dwSize = sizeof(caps);
    EXPECT_EQ(created.GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwFlags, DIDC_ATTACHED);
    EXPECT_EQ(caps.dwAxes, 5u); // three axes, two sliders
    EXPECT_EQ(caps.dwButtons, 3u);
    EXPECT_EQ(caps.dwPOVs, 2u);
    // An existing device object outlives its hardware: its capabilities can still be read, only
    // without the attached flag. A lookup by GUID on the interface no longer finds the stick at
    // all.
    stick.Unplug();
    EXPECT_EQ(created.GetCapabilities(&caps), DI_OK);
    EXPECT_EQ(caps.dwFlags, 0u);
    EXPECT_EQ(m_directInput->GetDeviceStatus(stick.GetInstanceGuid()), DIERR_DEVICENOTREG);

    void* again = nullptr;
    EXPECT_EQ(created.QueryInterface(IID_IDirectInputDevice8A, &again), S_OK);
    EXPECT_EQ(again, &created);
    // Gives back the reference QueryInterface added; the remaining one belongs to the fixture.
    EXPECT_EQ(created.Release(), 1u);
}

// Not acquired, input lost and no data yet are three different answers.
TEST_F(DirectInputTest, NotAcquiredInputLostAndPendingAreKeptApart)
{
    VirtualInputDevice stick = VirtualInputDevice::GameController("Stick", Stick());
    IDirectInputDevice8A& device = Create(stick.GetInstanceGuid());
    DIJOYSTATE state;
    // The missing acquisition is reported even though no format has been set yet; Acquire is the
    // call that notices the missing format.
    EXPECT_EQ(device.GetDeviceState(sizeof(state), &state), DIERR_NOTACQUIRED);
    EXPECT_EQ(device.Acquire(), DIERR_INVALIDPARAM); // no data format yet
    EXPECT_EQ(device.SetDataFormat(&c_dfDIJoystick), DI_OK);
    EXPECT_EQ(device.Poll(), DIERR_NOTACQUIRED);
    EXPECT_EQ(device.Acquire(), DI_OK);
    // DI_NOEFFECT is a success code: the device was already acquired and stays so. Poll returns
    // the same code on an acquired stick, meaning the device has no need of polling.
    EXPECT_EQ(device.Acquire(), DI_NOEFFECT);
    EXPECT_EQ(device.Poll(), DI_NOEFFECT);
    // The size has to match the format's record exactly: 76 bytes are refused where the format
    // describes 80.
    EXPECT_EQ(device.GetDeviceState(sizeof(state) - 4, &state), DIERR_INVALIDPARAM);
    EXPECT_EQ(device.GetDeviceState(sizeof(state), nullptr), DIERR_INVALIDPARAM);
    // A format can be replaced only while the device is not acquired, since it decides the layout
    // of each state read.
    EXPECT_EQ(device.SetDataFormat(&c_dfDIJoystick2), DIERR_ACQUIRED);

    // Pending data does not cost the acquisition: once it is cleared, the next read succeeds
    // without another Acquire.
    stick.SetPending(true);
    // A marker value that no read has produced, so that a write into the buffer by the failing
    // call would show.
    state.lX = 12345;
    EXPECT_EQ(device.GetDeviceState(sizeof(state), &state), E_PENDING);
    EXPECT_EQ(state.lX, 12345); // untouched
    stick.SetPending(false);
    EXPECT_EQ(device.GetDeviceState(sizeof(state), &state), DI_OK);

    stick.Unplug();
    // The first read after the loss reports it and drops the acquisition, so the second one finds
    // the device simply not acquired. For the same reason the Unacquire below has nothing to undo.
    EXPECT_EQ(device.GetDeviceState(sizeof(state), &state), DIERR_INPUTLOST);
    EXPECT_EQ(device.GetDeviceState(sizeof(state), &state), DIERR_NOTACQUIRED);
    // While the hardware is gone, acquiring fails with its own code, so a caller can tell an
    // unplugged device from one held by another window.
    EXPECT_EQ(device.Acquire(), DIERR_UNPLUGGED);
    EXPECT_EQ(device.Unacquire(), DI_NOEFFECT);
}

TEST_F(DirectInputTest, CooperativeLevels)
{
    VirtualInputDevice stick = VirtualInputDevice::GameController("Stick", Stick());
    IDirectInputDevice8A& keyboard = Create(GUID_SysKeyboard);
    IDirectInputDevice8A& joystick = Create(stick.GetInstanceGuid());
    // An arbitrary handle; no window is created for it. Setting a level needs only a non-zero
    // value.
    const HWND window = 0x1234;
    // Exactly one of exclusive and nonexclusive, and one of foreground and background, must be
    // given, with no unknown bits such as 0x20. A zero handle passes only for nonexclusive
    // background, and DISCL_NOWINKEY only with foreground here. The two devices differ in one row:
    // exclusive background is unsupported for the keyboard but accepted for the stick.
    const struct
    {
        HWND hwnd;
        std::uint32_t flags;
        HRESULT keyboard;
        HRESULT joystick;
    } cases[] = {
        {window, 0, DIERR_INVALIDPARAM, DIERR_INVALIDPARAM},
        {window, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM,
         DIERR_INVALIDPARAM},
        {window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, DIERR_INVALIDPARAM,
         DIERR_INVALIDPARAM},
        {window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | 0x20, DIERR_INVALIDPARAM,
         DIERR_INVALIDPARAM},
        {0, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM, DIERR_INVALIDPARAM},
        {0, DISCL_EXCLUSIVE | DISCL_BACKGROUND, DIERR_INVALIDPARAM, DIERR_INVALIDPARAM},
        {window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND | DISCL_NOWINKEY, DIERR_INVALIDPARAM,
         DIERR_INVALIDPARAM},
        {window, DISCL_EXCLUSIVE | DISCL_BACKGROUND, DIERR_UNSUPPORTED, DI_OK},
        {0, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK, DI_OK},
        {window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY, DI_OK, DI_OK},
        {window, DISCL_EXCLUSIVE | DISCL_FOREGROUND, DI_OK, DI_OK},
    };
    // The same two devices go through all rows. Neither is acquired during the loop, so a refused
    // level does not stop the next one from being accepted.
    for (const auto& c : cases)
    {
        EXPECT_EQ(keyboard.SetCooperativeLevel(c.hwnd, c.flags), c.keyboard) << c.flags;
        EXPECT_EQ(joystick.SetCooperativeLevel(c.hwnd, c.flags), c.joystick) << c.flags;
    }
    EXPECT_EQ(joystick.SetDataFormat(&c_dfDIJoystick), DI_OK);
    EXPECT_EQ(joystick.Acquire(), DI_OK);
    // The same arguments succeeded inside the loop; only the acquisition makes them fail now.
    EXPECT_EQ(joystick.SetCooperativeLevel(0, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
              DIERR_ACQUIRED);
}

// A device that follows a window loses its input when the window goes
// inactive, and cannot be acquired until it is active again.
TEST_F(DirectInputTest, ForegroundFollowsTheWindow)
{
    VirtualInputDevice stick = VirtualInputDevice::GameController("Stick", Stick());
    // Again only a number. Nothing has been reported about it when the first Acquire below
    // succeeds, so a window counts as active until the layer is told otherwise.
    const HWND window = 0x4321;
    IDirectInputDevice8A& device = Create(stick.GetInstanceGuid());
    EXPECT_EQ(device.SetDataFormat(&c_dfDIJoystick), DI_OK);
    EXPECT_EQ(device.SetCooperativeLevel(window, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE), DI_OK);
    EXPECT_EQ(device.Acquire(), DI_OK);
    DIJOYSTATE state;
    EXPECT_EQ(device.GetDeviceState(sizeof(state), &state), DI_OK);

    // Gone inactive and back between two reads: the input was still lost.
    SetDirectInputWindowActive(window, false);
    SetDirectInputWindowActive(window, true);
    // The loss is remembered until a read reports it, even though the window is active again by
    // then. The caller has to acquire anew before data flows.
    EXPECT_EQ(device.GetDeviceState(sizeof(state), &state), DIERR_INPUTLOST);
    EXPECT_EQ(device.Acquire(), DI_OK);
    EXPECT_EQ(device.GetDeviceState(sizeof(state), &state), DI_OK);

    SetDirectInputWindowActive(window, false);
    // Poll notices the loss just as GetDeviceState does, and it too ends the acquisition. While
    // the window stays inactive, Acquire is refused with DIERR_OTHERAPPHASPRIO rather than as a
    // lost device.
    EXPECT_EQ(device.Poll(), DIERR_INPUTLOST);
    EXPECT_EQ(device.Acquire(), DIERR_OTHERAPPHASPRIO);
    SetDirectInputWindowActive(window, true);
    EXPECT_EQ(device.Acquire(), DI_OK);

    // Other windows do not matter, nor does a background device.
    SetDirectInputWindowActive(0x9999, false);
    EXPECT_EQ(device.GetDeviceState(sizeof(state), &state), DI_OK);
    // Activity is reported through a free function, not through an object of the fixture, so the
    // handle is put back to active before the test ends.
    SetDirectInputWindowActive(0x9999, true);
}

// Real windows: the window layer tells the input layer when the active window
// changes.
TEST_F(DirectInputTest, TheWindowLayerReportsActivation)
{
    WNDCLASSEX windowClass;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.className = "InputForeground";
    ASSERT_TRUE(RegisterClassEx(windowClass));
    const HWND first = CreateWindowEx(0, "InputForeground", "first", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                      100, 0, nullptr);
    const HWND second = CreateWindowEx(0, "InputForeground", "second", WS_OVERLAPPEDWINDOW, 0, 0,
                                       100, 100, 0, nullptr);
    ASSERT_TRUE(first && second);
    // The window the device will follow has to be the active one before the first Acquire, or that
    // call would be refused.
    ASSERT_TRUE(SetForegroundWindow(first));

    VirtualInputDevice stick = VirtualInputDevice::GameController("Stick", Stick());
    IDirectInputDevice8A& device = Create(stick.GetInstanceGuid());
    EXPECT_EQ(device.SetDataFormat(&c_dfDIJoystick), DI_OK);
    EXPECT_EQ(device.SetCooperativeLevel(first, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE), DI_OK);
    EXPECT_EQ(device.Acquire(), DI_OK);
    DIJOYSTATE state;
    EXPECT_EQ(device.GetDeviceState(sizeof(state), &state), DI_OK);
    // No message is dispatched between this call and the read, so the input layer has to learn of
    // the change while SetForegroundWindow runs.
    ASSERT_TRUE(SetForegroundWindow(second));
    EXPECT_EQ(device.GetDeviceState(sizeof(state), &state), DIERR_INPUTLOST);
    EXPECT_EQ(device.Acquire(), DIERR_OTHERAPPHASPRIO);
    // Getting the window back does not restore the acquisition by itself; the device must be
    // acquired again.
    ASSERT_TRUE(SetForegroundWindow(first));
    EXPECT_EQ(device.Acquire(), DI_OK);
    EXPECT_EQ(device.GetDeviceState(sizeof(state), &state), DI_OK);

    // Both windows go before their class is unregistered, as Windows refuses to unregister a class
    // that still has windows.
    EXPECT_TRUE(DestroyWindow(first));
    EXPECT_TRUE(DestroyWindow(second));
    EXPECT_TRUE(UnregisterClass("InputForeground"));
}

TEST_F(DirectInputTest, OneExclusiveHolder)
{
    VirtualInputDevice stick = VirtualInputDevice::GameController("Stick", Stick());
    const HWND window = 0x77;
    IDirectInputDevice8A& first = Create(stick.GetInstanceGuid());
    IDirectInputDevice8A& second = Create(stick.GetInstanceGuid());
    // Three device objects on one stick. This one keeps its unset cooperative level and stands for
    // a nonexclusive reader.
    IDirectInputDevice8A& shared = Create(stick.GetInstanceGuid());
    for (IDirectInputDevice8A* device : {&first, &second})
    {
        EXPECT_EQ(device->SetDataFormat(&c_dfDIJoystick), DI_OK);
        EXPECT_EQ(device->SetCooperativeLevel(window, DISCL_FOREGROUND | DISCL_EXCLUSIVE), DI_OK);
    }
    EXPECT_EQ(shared.SetDataFormat(&c_dfDIJoystick), DI_OK);
    EXPECT_EQ(first.Acquire(), DI_OK);
    // Exclusive access is settled when acquiring, not when the level is set: both devices were
    // granted the exclusive level above, but only one can hold it at a time. A nonexclusive device
    // may still acquire alongside the holder.
    EXPECT_EQ(second.Acquire(), DIERR_OTHERAPPHASPRIO);
    EXPECT_EQ(shared.Acquire(), DI_OK);
    EXPECT_EQ(first.Unacquire(), DI_OK);
    EXPECT_EQ(second.Acquire(), DI_OK);
    // Releasing a holder gives its access back.
    EXPECT_EQ(second.Release(), 0u);
    // Index 1 is the second device created. It is already destroyed, and the fixture's destructor
    // would release it again if it stayed in the list.
    m_devices.erase(m_devices.begin() + 1);
    EXPECT_EQ(first.Acquire(), DI_OK);
}

TEST_F(DirectInputTest, DataFormatsAreChecked)
{
    IDirectInputDevice8A& keyboard = Create(GUID_SysKeyboard);
    // The mouse format needs axes a keyboard lacks.
    EXPECT_EQ(keyboard.SetDataFormat(&c_dfDIMouse), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard.SetDataFormat(nullptr), DIERR_INVALIDPARAM);

    // Two one-byte keys at offsets 0 and 1 of a 4-byte record; bytes 2 and 3 belong to no object.
    DIOBJECTDATAFORMAT objects[2] = {{&GUID_Key, 0, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(DIK_A), 0},
                                     {&GUID_Key, 1, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(DIK_B), 0}};
    DIDATAFORMAT format{sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, 4, 2, objects};
    // This format is accepted first, so that each altered copy below can fail only for what was
    // changed in it.
    EXPECT_EQ(keyboard.SetDataFormat(&format), DI_OK);

    DIDATAFORMAT bad = format;
    bad.dwSize = 24;
    EXPECT_EQ(keyboard.SetDataFormat(&bad), DIERR_INVALIDPARAM);
    bad = format;
    bad.dwObjSize = 16;
    EXPECT_EQ(keyboard.SetDataFormat(&bad), DIERR_INVALIDPARAM);
    bad = format;
    // Three bytes would still hold both keys, so it is the size rule alone that refuses this one.
    bad.dwDataSize = 3; // not a multiple of 4
    EXPECT_EQ(keyboard.SetDataFormat(&bad), DIERR_INVALIDPARAM);
    bad = format;
    bad.rgodf = nullptr;
    EXPECT_EQ(keyboard.SetDataFormat(&bad), DIERR_INVALIDPARAM);

    DIOBJECTDATAFORMAT overlapping[2] = {objects[0], objects[1]};
    // Both keys now claim byte 0, and two objects may not share a place in the record.
    overlapping[1].dwOfs = 0;
    bad = format;
    bad.rgodf = overlapping;
    EXPECT_EQ(keyboard.SetDataFormat(&bad), DIERR_INVALIDPARAM);
    // The record has the offsets 0 to 3, so offset 4 is the first byte beyond it.
    DIOBJECTDATAFORMAT outside[1] = {{&GUID_Key, 4, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(DIK_A), 0}};
    bad = format;
    bad.dwNumObjs = 1;
    bad.rgodf = outside;
    EXPECT_EQ(keyboard.SetDataFormat(&bad), DIERR_INVALIDPARAM);
    // A key the keyboard has not: required fails, optional reads 0.
    DIOBJECTDATAFORMAT missing[1] = {{&GUID_Key, 0, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(0xFE), 0}};
    bad.rgodf = missing;
    EXPECT_EQ(keyboard.SetDataFormat(&bad), DIERR_INVALIDPARAM);
    // With this flag the format is accepted although nothing on the keyboard matches the object.
    missing[0].dwType |= DIDFT_OPTIONAL;
    EXPECT_EQ(keyboard.SetDataFormat(&bad), DI_OK);

    // The caller's own format reads its two keys at its own offsets.
    VirtualInputDevice hardware = VirtualInputDevice::Keyboard("Keys");
    // Replaces the format set just before, which is allowed because the keyboard is not acquired
    // yet. The virtual keyboard was plugged in after the system device was created, and its keys
    // are still read.
    EXPECT_EQ(keyboard.SetDataFormat(&format), DI_OK);
    EXPECT_EQ(keyboard.Acquire(), DI_OK);
    hardware.SetKey(DIK_B, true);
    // Filled with non-zero values so that zeros prove the read wrote them. Byte 2 belongs to no
    // object and is cleared as well.
    std::uint8_t keys[4] = {1, 2, 3, 4};
    EXPECT_EQ(keyboard.GetDeviceState(4, keys), DI_OK);
    EXPECT_EQ(keys[0], 0);
    EXPECT_EQ(keys[1], 0x80);
    EXPECT_EQ(keys[2], 0);
}

// The system keyboard and mouse read every virtual keyboard and mouse as
// one; movement is the sum, each reader gets all of it once.
TEST_F(DirectInputTest, SystemDevicesMergeTheirMembers)
{
    VirtualInputDevice one = VirtualInputDevice::Keyboard("One");
    VirtualInputDevice two = VirtualInputDevice::Keyboard("Two");
    IDirectInputDevice8A& keyboard = CreateReady(GUID_SysKeyboard, c_dfDIKeyboard);
    // Each key is pressed on a different keyboard; a key is down in the merged state if it is down
    // on either.
    one.SetKey(DIK_Q, true);
    two.SetKey(DIK_W, true);
    std::uint8_t keys[256];
    EXPECT_EQ(keyboard.GetDeviceState(sizeof(keys), keys), DI_OK);
    EXPECT_EQ(keys[DIK_Q], 0x80);
    EXPECT_EQ(keys[DIK_W], 0x80);
    EXPECT_EQ(keys[DIK_E], 0);
    // A member that goes away leaves the system keyboard working.
    two.Unplug();
    // The loss of one member is not the loss of the system device: there is no DIERR_INPUTLOST as
    // for a single controller, and only the keys of the unplugged keyboard go up.
    EXPECT_EQ(keyboard.GetDeviceState(sizeof(keys), keys), DI_OK);
    EXPECT_EQ(keys[DIK_Q], 0x80);
    EXPECT_EQ(keys[DIK_W], 0);
    // Data not yet there: the member's keys stay as last read.
    one.SetPending(true);
    // Unlike a device read on its own, which returns E_PENDING here, the system keyboard still
    // succeeds.
    EXPECT_EQ(keyboard.GetDeviceState(sizeof(keys), keys), DI_OK);
    EXPECT_EQ(keys[DIK_Q], 0x80);
    one.SetPending(false);

    VirtualInputDevice left = VirtualInputDevice::Mouse("Left", 3);
    VirtualInputDevice right = VirtualInputDevice::Mouse("Right", 5);
    IDirectInputDevice8A& mouse = CreateReady(GUID_SysMouse, c_dfDIMouse2);
    // A second reader of the same mice, with another format. What the first one reads must not be
    // taken from it.
    IDirectInputDevice8A& second = CreateReady(GUID_SysMouse, c_dfDIMouse);
    left.Move(3, -2, 120);
    right.Move(4, 0, 0);
    right.SetButton(4, true);
    DIMOUSESTATE2 state;
    EXPECT_EQ(mouse.GetDeviceState(sizeof(state), &state), DI_OK);
    // The sums over both mice: 3 + 4 = 7 across, -2 + 0 down and 120 + 0 on the wheel.
    EXPECT_EQ(state.lX, 7);
    EXPECT_EQ(state.lY, -2);
    EXPECT_EQ(state.lZ, 120);
    EXPECT_EQ(state.rgbButtons[4], 0x80);
    EXPECT_EQ(state.rgbButtons[0], 0);
    EXPECT_EQ(mouse.GetDeviceState(sizeof(state), &state), DI_OK);
    // A relative axis gives the movement since this device's last read, so with nothing moved in
    // between it is 0.
    EXPECT_EQ(state.lX, 0);
    DIMOUSESTATE small;
    EXPECT_EQ(second.GetDeviceState(sizeof(small), &small), DI_OK);
    // The first reader has read twice by now, yet this one still gets the full 7, so the movement
    // waiting to be read is kept for each device separately.
    EXPECT_EQ(small.lX, 7);
}

// A window of the test's thread whose key and mouse messages the test posts
// and takes, as the window system would deliver a person's.
class WindowInputTest : public DirectInputTest
{
protected:
    WindowInputTest()
    {
        WNDCLASSEX windowClass;
        windowClass.lpfnWndProc = &DefWindowProc;
        windowClass.className = "WindowInput";
        EXPECT_TRUE(RegisterClassEx(windowClass));
        // The window covers 200 by 100 pixels from the origin, so the pointer positions used by
        // the tests lie inside it.
        m_window = CreateWindowEx(0, "WindowInput", "input", WS_POPUP, 0, 0, 200, 100, 0, nullptr);
        EXPECT_NE(m_window, 0u);
    }
    ~WindowInputTest() override
    {
        // This runs before the base destructor, so the window is gone before the fixture releases
        // the devices.
        DestroyWindow(m_window);
        UnregisterClass("WindowInput");
    }

    // Returns only once the queue is empty, so the message has been dispatched before the test
    // reads a device.
    void Deliver(unsigned int message, WPARAM wParam, LPARAM lParam = 0)
    {
        PostMessage(m_window, message, wParam, lParam);
        MSG msg;
        // The message must be removed from the queue; if it were only looked at, the loop would
        // find the same one for ever.
        while (PeekMessage(msg, PM_REMOVE))
            DispatchMessage(msg);
    }

    HWND m_window = 0;
};

// With no keyboard or mouse of a back end to read (no evdev device may be
// opened), the system keyboard and mouse still read what the window system
// delivers: each key at its scan code, the buttons, the pointer's movement
// and the wheel.
TEST_F(WindowInputTest, SystemDevicesReadTheWindowsOwnInput)
{
    EXPECT_EQ(DescribeSystemDevice(GUID_SysKeyboard), "the window's keys");
    EXPECT_EQ(DescribeSystemDevice(GUID_SysMouse), "the window's pointer, buttons and wheel");
    EXPECT_EQ(DescribeSystemDevice(GUID_Joystick), "");
    IDirectInputDevice8A& keyboard = CreateReady(GUID_SysKeyboard, c_dfDIKeyboard);
    // A message names only a virtual key, and VK_SHIFT and VK_CONTROL stand for either side. The
    // key data decides: scan code 0x36 in bits 16 to 23 means the right shift, and the extended
    // flag the right control or an arrow off the keypad. With neither present, as for 'A', the
    // virtual key alone has to lead to the scan code.
    const struct
    {
        const char* name;
        unsigned int key;
        LPARAM data;
        std::uint8_t scanCode;
    } keys[] = {
        {"a letter", 'A', 0, DIK_A},
        {"the right shift", VK_SHIFT, LPARAM{0x36} << 16, DIK_RSHIFT},
        {"the right control", VK_CONTROL, KEYDATA_EXTENDED, DIK_RCONTROL},
        {"an arrow", VK_UP, KEYDATA_EXTENDED, DIK_UP},
        {"a keypad digit", VK_NUMPAD0 + 1, 0, DIK_NUMPAD1},
        {"enter, main or keypad", VK_RETURN, 0, DIK_RETURN},
        {"a key of the 102-key board", VK_OEM_102, 0, DIK_OEM_102},
    };
    std::uint8_t state[256];
    for (const auto& key : keys)
    {
        SCOPED_TRACE(key.name);
        // The 1 is the repeat count in the low word of the key data.
        Deliver(WM_KEYDOWN, key.key, 1 | key.data);
        ASSERT_EQ(keyboard.GetDeviceState(sizeof(state), state), DI_OK);
        std::vector<int> down;
        // Collects the codes of all keys that are down, so a key reported at a second place, such
        // as the left shift beside the right one, fails the comparison too.
        for (int code = 0; code < 256; ++code)
            if (state[code] == 0x80)
                down.push_back(code);
        EXPECT_EQ(down, std::vector<int>{key.scanCode});
        // The release carries the same scan code and extended bits as the press, so that it lifts
        // the same key, plus the flags that mark a key going up.
        Deliver(WM_KEYUP, key.key, 1 | key.data | KEYDATA_PREVDOWN | KEYDATA_UP);
        ASSERT_EQ(keyboard.GetDeviceState(sizeof(state), state), DI_OK);
        EXPECT_EQ(state[key.scanCode], 0);
    }

    // The pointer is placed before the mouse is acquired, and this position becomes the one
    // movement is measured from. The later move to (110, 45) then reads as 110 - 100 = 10 and 45 -
    // 50 = -5.
    ASSERT_TRUE(SetCursorPos(100, 50));
    IDirectInputDevice8A& mouse = CreateReady(GUID_SysMouse, c_dfDIMouse2);
    ASSERT_TRUE(SetCursorPos(110, 45));
    Deliver(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(110, 45));
    // The high word holds the wheel's turn, here two notches or 240, and the low word the buttons
    // held meanwhile.
    Deliver(WM_MOUSEWHEEL, MAKEWPARAM(MK_RBUTTON, 2 * WHEEL_DELTA), MAKELPARAM(110, 45));
    DIMOUSESTATE2 pointer;
    ASSERT_EQ(mouse.GetDeviceState(sizeof(pointer), &pointer), DI_OK);
    EXPECT_EQ(pointer.lX, 10);
    EXPECT_EQ(pointer.lY, -5);
    EXPECT_EQ(pointer.lZ, 2 * WHEEL_DELTA);
    EXPECT_EQ(pointer.rgbButtons[1], 0x80);
    EXPECT_EQ(pointer.rgbButtons[0], 0);
    // Movement and wheel are used up by the read before, but a button is a state and stays down
    // until its release is delivered.
    ASSERT_EQ(mouse.GetDeviceState(sizeof(pointer), &pointer), DI_OK);
    EXPECT_EQ(pointer.lX, 0);
    EXPECT_EQ(pointer.lZ, 0);
    EXPECT_EQ(pointer.rgbButtons[1], 0x80);
    Deliver(WM_RBUTTONUP, 0, MAKELPARAM(110, 45));
    ASSERT_EQ(mouse.GetDeviceState(sizeof(pointer), &pointer), DI_OK);
    EXPECT_EQ(pointer.rgbButtons[1], 0);
}

// A mouse of a back end moves the pointer as well: while one is a member its
// movement and wheel count, the window's pointer and wheel not a second
// time; the window's buttons and keys still do.
TEST_F(WindowInputTest, AMouseOfABackEndMovesInsteadOfTheWindowsPointer)
{
    VirtualInputDevice rodent = VirtualInputDevice::Mouse("Rodent");
    VirtualInputDevice keys = VirtualInputDevice::Keyboard("Keys");
    // The window's part of the description comes first. For the mouse it has shrunk to the
    // buttons, since the virtual mouse now supplies movement and wheel; the keyboards are simply
    // joined.
    EXPECT_EQ(DescribeSystemDevice(GUID_SysKeyboard), "the window's keys and virtual \"Keys\"");
    EXPECT_EQ(DescribeSystemDevice(GUID_SysMouse), "the window's buttons and virtual \"Rodent\"");
    ASSERT_TRUE(SetCursorPos(100, 50));
    IDirectInputDevice8A& mouse = CreateReady(GUID_SysMouse, c_dfDIMouse2);
    // The pointer travels by (30, 10) and the wheel below turns by 120, both different from what
    // the virtual mouse reports. If they were counted too, the read would give 33, 14 and 0
    // instead of 3, 4 and -120.
    ASSERT_TRUE(SetCursorPos(130, 60));
    Deliver(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(130, 60));
    Deliver(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(130, 60));
    rodent.Move(3, 4, -WHEEL_DELTA);
    DIMOUSESTATE2 pointer;
    ASSERT_EQ(mouse.GetDeviceState(sizeof(pointer), &pointer), DI_OK);
    EXPECT_EQ(pointer.lX, 3);
    EXPECT_EQ(pointer.lY, 4);
    EXPECT_EQ(pointer.lZ, -WHEEL_DELTA);
    EXPECT_EQ(pointer.rgbButtons[0], 0x80);
    Deliver(WM_LBUTTONUP, 0, MAKELPARAM(130, 60));

    IDirectInputDevice8A& keyboard = CreateReady(GUID_SysKeyboard, c_dfDIKeyboard);
    keys.SetKey(DIK_Q, true);
    // One key comes from the virtual keyboard and one from the window, and both show up in a
    // single read.
    Deliver(WM_KEYDOWN, 'W', 1);
    std::uint8_t state[256];
    ASSERT_EQ(keyboard.GetDeviceState(sizeof(state), state), DI_OK);
    EXPECT_EQ(state[DIK_Q], 0x80);
    EXPECT_EQ(state[DIK_W], 0x80);
    // Lifts the window's key again, so that it does not remain down when the test ends.
    Deliver(WM_KEYUP, 'W', 1 | KEYDATA_PREVDOWN | KEYDATA_UP);
}

// Movement beyond the int range, of one device or of several together,
// reads as the nearest limit; the next read starts from nothing again.
TEST_F(DirectInputTest, MovementSaturatesAtTheIntegerLimits)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    VirtualInputDevice left = VirtualInputDevice::Mouse("Left");
    VirtualInputDevice right = VirtualInputDevice::Mouse("Right");
    IDirectInputDevice8A& mouse = CreateReady(GUID_SysMouse, c_dfDIMouse);
    DIMOUSESTATE state;

    left.Move(kMax, kMin, kMax);
    // Twice the maximum is 4294967294, far beyond 32 bits. The total of one device has to stop at
    // the limit before it is read, where a plain addition would wrap round.
    left.Move(kMax, kMin, kMax);
    EXPECT_EQ(mouse.GetDeviceState(sizeof(state), &state), DI_OK);
    EXPECT_EQ(state.lX, kMax);
    EXPECT_EQ(state.lY, kMin);
    EXPECT_EQ(state.lZ, kMax);

    left.Move(kMax, kMin, kMin);
    // Here each device's own movement fits, and only the sum over both passes the limits, by 1 on
    // X and Y and by 120 on the wheel.
    right.Move(1, -1, -120);
    EXPECT_EQ(mouse.GetDeviceState(sizeof(state), &state), DI_OK);
    EXPECT_EQ(state.lX, kMax);
    EXPECT_EQ(state.lY, kMin);
    EXPECT_EQ(state.lZ, kMin);

    // What lay beyond the limits was dropped, not carried over, so this read gives 0.
    EXPECT_EQ(mouse.GetDeviceState(sizeof(state), &state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 0);
    EXPECT_EQ(state.lZ, 0);
}

TEST_F(DirectInputTest, MouseWheelGranularityAndAbsoluteAxisMode)
{
    VirtualInputDevice hardware = VirtualInputDevice::Mouse("Rodent");
    IDirectInputDevice8A& mouse = Create(GUID_SysMouse);
    DIPROPDWORD granularity;
    granularity.diph.dwHow = DIPH_BYOFFSET;
    granularity.diph.dwObj = DIMOFS_Z;
    // Offsets mean something only within a data format.
    EXPECT_EQ(mouse.GetProperty(DIPROP_GRANULARITY, &granularity.diph), DIERR_OBJECTNOTFOUND);
    EXPECT_EQ(mouse.SetDataFormat(&c_dfDIMouse), DI_OK);
    EXPECT_EQ(mouse.GetProperty(DIPROP_GRANULARITY, &granularity.diph), DI_OK);
    // The wheel moves in steps of one notch, 120 units, while X and Y move in steps of 1.
    EXPECT_EQ(granularity.dwData, 120u);
    granularity.diph.dwObj = DIMOFS_X;
    EXPECT_EQ(mouse.GetProperty(DIPROP_GRANULARITY, &granularity.diph), DI_OK);
    EXPECT_EQ(granularity.dwData, 1u);
    granularity.diph.dwHow = DIPH_BYID;
    // Addresses the wheel by its object number: instance 2 is the Z axis, so the answer is again
    // 120. By this route the data format plays no part.
    granularity.diph.dwObj = DIDFT_RELAXIS | DIDFT_MAKEINSTANCE(2);
    EXPECT_EQ(mouse.GetProperty(DIPROP_GRANULARITY, &granularity.diph), DI_OK);
    EXPECT_EQ(granularity.dwData, 120u);
    EXPECT_EQ(mouse.SetProperty(DIPROP_GRANULARITY, &granularity.diph), DIERR_READONLY);
    // Granularity belongs to one axis, so asking for the whole device is refused. The next request
    // also names an object, 5, with a way of addressing that takes none.
    granularity.diph.dwHow = DIPH_DEVICE;
    granularity.diph.dwObj = 0;
    EXPECT_EQ(mouse.GetProperty(DIPROP_GRANULARITY, &granularity.diph), DIERR_INVALIDPARAM);
    granularity.diph.dwObj = 5;
    EXPECT_EQ(mouse.GetProperty(DIPROP_GRANULARITY, &granularity.diph), DIERR_INVALIDPARAM);
    // The header's own size is checked as well; DIPROPHEADER is 16 bytes long.
    granularity.diph.dwHeaderSize = 12;
    EXPECT_EQ(mouse.GetProperty(DIPROP_GRANULARITY, &granularity.diph), DIERR_INVALIDPARAM);
    DIPROPRANGE range;
    range.diph.dwHow = DIPH_BYOFFSET;
    range.diph.dwObj = DIMOFS_X;
    EXPECT_EQ(mouse.GetProperty(DIPROP_RANGE, &range.diph), DIERR_UNSUPPORTED);
    EXPECT_EQ(mouse.GetProperty(DIPROP_BUFFERSIZE, &granularity.diph), DIERR_INVALIDPARAM);

    // A format of the caller's own with absolute axes: the mouse position
    // adds up from the acquisition on.
    DIOBJECTDATAFORMAT objects[2] = {{&GUID_XAxis, 0, DIDFT_AXIS | DIDFT_ANYINSTANCE, 0},
                                     {&GUID_YAxis, 4, DIDFT_AXIS | DIDFT_ANYINSTANCE, 0}};
    // DIDF_ABSAXIS is what switches the mouse from movement to position. The two 4-byte axes are
    // found by their GUID with any instance number.
    DIDATAFORMAT format{
        sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_ABSAXIS, 8, 2, objects};
    EXPECT_EQ(mouse.SetDataFormat(&format), DI_OK);
    EXPECT_EQ(mouse.Acquire(), DI_OK);
    std::int32_t position[2];
    hardware.Move(5, 1);
    EXPECT_EQ(mouse.GetDeviceState(sizeof(position), position), DI_OK);
    hardware.Move(5, 1);
    // The read in between does not set the position back, so the two moves add up to 5 + 5 = 10
    // and 1 + 1 = 2. With relative axes this read would give 5 and 1.
    EXPECT_EQ(mouse.GetDeviceState(sizeof(position), position), DI_OK);
    EXPECT_EQ(position[0], 10);
    EXPECT_EQ(position[1], 2);
}

TEST_F(DirectInputTest, JoystickAxesPropertiesAndObjects)
{
    VirtualInputDevice stick = VirtualInputDevice::GameController("Stick", Stick());
    IDirectInputDevice8A& device = Create(stick.GetInstanceGuid());
    EXPECT_EQ(device.SetDataFormat(&c_dfDIJoystick), DI_OK);

    std::vector<DIDEVICEOBJECTINSTANCEA> objects;
    // Captures nothing, so that it can be passed as a function pointer; it appends to the vector
    // given as context, which is why the list is cleared before it is filled again.
    const auto collect = [](const DIDEVICEOBJECTINSTANCEA* object, void* context)
    {
        static_cast<std::vector<DIDEVICEOBJECTINSTANCEA>*>(context)->push_back(*object);
        return DIENUM_CONTINUE;
    };
    EXPECT_EQ(device.EnumObjects(collect, &objects, DIDFT_ALL), DI_OK);
    // The order is axes at 0 to 2, sliders at 3 and 4, hats at 5 and 6 and buttons at 7 to 9. The
    // offsets checked below are those of the joystick format, so a slider or button can be located
    // from its entry.
    ASSERT_EQ(objects.size(), 10u);
    EXPECT_EQ(objects[0].guidType, GUID_XAxis);
    EXPECT_EQ(objects[0].dwOfs, DIJOFS_X);
    EXPECT_EQ(objects[0].dwType, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(0));
    EXPECT_EQ(objects[0].dwFlags, DIDOI_ASPECTPOSITION);
    EXPECT_EQ(objects[0].dwSize, sizeof(DIDEVICEOBJECTINSTANCEA));
    EXPECT_STREQ(objects[0].tszName, "X Axis");
    EXPECT_EQ(objects[2].guidType, GUID_RzAxis);
    EXPECT_EQ(objects[2].dwOfs, DIJOFS_RZ);
    EXPECT_EQ(objects[4].dwOfs, DIJOFS_SLIDER(1));
    EXPECT_EQ(objects[6].dwOfs, DIJOFS_POV(1));
    EXPECT_EQ(objects[9].dwOfs, DIJOFS_BUTTON(2));
    objects.clear();
    EXPECT_EQ(device.EnumObjects(collect, &objects, DIDFT_POV), DI_OK);
    EXPECT_EQ(objects.size(), 2u);
    EXPECT_EQ(device.EnumObjects(nullptr, nullptr, DIDFT_ALL), DIERR_INVALIDPARAM);

    DIPROPRANGE range;
    range.diph.dwHow = DIPH_BYOFFSET;
    range.diph.dwObj = DIJOFS_Y;
    EXPECT_EQ(device.GetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    // An axis reports 0 to 65535 until told otherwise, whatever the hardware's raw range, which is
    // 0 to 2000 here.
    EXPECT_EQ(range.lMin, 0);
    EXPECT_EQ(range.lMax, 65535);
    // Addressing the whole device sets the range of the axes and sliders in one call, as the
    // readings at the end show.
    range.diph.dwHow = DIPH_DEVICE;
    range.diph.dwObj = 0;
    range.lMin = -100;
    range.lMax = 100;
    EXPECT_EQ(device.SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    // Minimum and maximum are now both -100, an empty range. It is refused and leaves -100 to 100
    // in force, which the final readings depend on.
    range.lMax = -100;
    EXPECT_EQ(device.SetProperty(DIPROP_RANGE, &range.diph), DIERR_INVALIDPARAM);

    DIPROPDWORD deadZone;
    deadZone.diph.dwHow = DIPH_BYOFFSET;
    deadZone.diph.dwObj = DIJOFS_X;
    // The dead zone is given in hundredths of a percent, so 10000 is the largest value and 5000
    // means half the way from the middle to either end.
    deadZone.dwData = 10001;
    EXPECT_EQ(device.SetProperty(DIPROP_DEADZONE, &deadZone.diph), DIERR_INVALIDPARAM);
    deadZone.dwData = 5000;
    EXPECT_EQ(device.SetProperty(DIPROP_DEADZONE, &deadZone.diph), DI_OK);
    // Cleared first, so that the 5000 read back must come from the device and not from the
    // caller's own structure.
    deadZone.dwData = 0;
    EXPECT_EQ(device.GetProperty(DIPROP_DEADZONE, &deadZone.diph), DI_OK);
    EXPECT_EQ(deadZone.dwData, 5000u);
    DIPROPDWORD saturation;
    saturation.diph.dwHow = DIPH_BYOFFSET;
    // A button exists on this stick but has no saturation, so the property is unsupported rather
    // than the object unknown.
    saturation.diph.dwObj = DIJOFS_BUTTON(0);
    saturation.dwData = 9000;
    EXPECT_EQ(device.SetProperty(DIPROP_SATURATION, &saturation.diph), DIERR_UNSUPPORTED);
    // Offset 77 lies inside the record, at button 29 because the buttons start at 48, but this
    // stick has only three.
    saturation.diph.dwObj = 77;
    EXPECT_EQ(device.SetProperty(DIPROP_SATURATION, &saturation.diph), DIERR_OBJECTNOTFOUND);

    EXPECT_EQ(device.Acquire(), DI_OK);
    stick.SetAxis(0, 1400);   // 0.4 of the way from the middle: inside the dead zone
    // The distance from the middle is 500 of 1000, and half of 100 is 50. The dead zone was set
    // for X alone; on this axis it would have swallowed the movement.
    stick.SetAxis(1, 1500);   // half way to the top: 50
    stick.SetAxis(5, 0);      // the bottom
    stick.SetSlider(1, 2000); // the top
    // Hats count in hundredths of a degree clockwise from the top, so 27000 is 270 degrees, to the
    // left.
    stick.SetPOV(1, 27000);
    stick.SetButton(2, true);
    DIJOYSTATE state;
    EXPECT_EQ(device.GetDeviceState(sizeof(state), &state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 50);
    EXPECT_EQ(state.lZ, 0); // no Z axis
    EXPECT_EQ(state.lRz, -100);
    // This slider was never moved and reads the middle of the range.
    EXPECT_EQ(state.rglSlider[0], 0);
    EXPECT_EQ(state.rglSlider[1], 100);
    // The stick has this hat but nobody pressed it, and it gives the same centred value as a hat
    // that does not exist.
    EXPECT_EQ(state.rgdwPOV[0], 0xFFFFFFFFu);
    EXPECT_EQ(state.rgdwPOV[1], 27000u);
    EXPECT_EQ(state.rgdwPOV[2], 0xFFFFFFFFu); // no such hat: centred
    EXPECT_EQ(state.rgbButtons[2], 0x80);
    EXPECT_EQ(state.rgbButtons[3], 0);
}

} // namespace
} // namespace quillomard::platform
