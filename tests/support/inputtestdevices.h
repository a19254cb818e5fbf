// Input devices for tests, written as a driver writes them: each reads a
// DirectInput device of the platform layer (normally one of its virtual
// devices) and feeds a keyboard, mouse or game controller. A proxy over the
// platform layer stands for the DirectInput proxy plug-in, and a kernel with
// log streams lets the devices log.
//
// Every device counts its samples, so a test can wait until the sampling
// thread has taken a given number of samples instead of sleeping.
#pragma once

#include "basetools/exception.h"
#include "framework/directinputproxy.h"
#include "framework/frameworkexceptions.h"
#include "framework/gamecontroller.h"
#include "framework/humaninterfacedevice.h"
#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "platform/dinput/backend.h"
#include "platform/dinput/dinput.h"
#include "support/platformdirectinputproxy.h"

#include "support/scopedoutputstreams.h"
#include "support/testkernel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quillomard::testing_support
{

// While it lives, only virtual devices are read (real hardware would
// interfere with the system keyboard and mouse), through a proxy whose
// DirectInput object exists as long.
class VirtualInputOnly
{
public:
    VirtualInputOnly()
    {
        platform::dinput_backend::SetEnabledBackends(platform::dinput_backend::kBackendVirtual);
        proxy.CreateDirectInput();
    }
    ~VirtualInputOnly()
    {
        platform::dinput_backend::SetEnabledBackends(platform::dinput_backend::kBackendEvdev |
                                                     platform::dinput_backend::kBackendVirtual);
    }
    VirtualInputOnly(const VirtualInputOnly&) = delete;
    VirtualInputOnly& operator=(const VirtualInputOnly&) = delete;

    PlatformDirectInputProxy proxy;
};

class VirtualInputTest : public ::testing::Test
{
protected:
    VirtualInputOnly m_virtualInput;
    PlatformDirectInputProxy& m_proxy = m_virtualInput.proxy;
};

// The test kernel with console and log streams the test can read; the
// streams found before come back when it goes.
class LoggingTestKernel : public TestKernel
{
public:
    std::string LogText() const { return m_log.str(); }

private:
    std::ostringstream m_console;
    std::ostringstream m_log;
    ScopedOutputStreams m_scope{m_console, m_log};
};

// Counts samples for waiting tests.
class SampleCounter
{
public:
    void CountSample()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_samples;
        m_changed.notify_all();
    }
    unsigned long Samples() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_samples;
    }
    // Returns once count more samples have ended after the call. Two samples
    // after a change of a virtual device guarantee that one began after it.
    void WaitForSamples(unsigned long count)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        const unsigned long target = m_samples + count;
        m_changed.wait(lock, [&] { return m_samples >= target; });
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    unsigned long m_samples = 0;
};

// The part every test device shares: one DirectInput device, acquired on
// demand; a device that lost its input is acquired again at the next sample.
class DirectInputDeviceBase : public HumanInterfaceDevice, public SampleCounter
{
public:
    unsigned int GetNumControllers() override { return 1; }
    void ConnectToVideoWindow(VideoSubsystemWindow*, platform::HWND handle,
                              bool fullscreen) override
    {
        m_device->Unacquire();
        const bool exclusive = fullscreen && m_proxy.IsAllowedFullscreenExclusiveMode();
        m_cooperativeLevel = platform::DISCL_FOREGROUND |
                             (exclusive ? platform::DISCL_EXCLUSIVE : platform::DISCL_NONEXCLUSIVE);
        m_lastResult = m_device->SetCooperativeLevel(handle, m_cooperativeLevel);
    }
    void DisconnectFromVideoWindow() override
    {
        m_device->Unacquire();
        m_cooperativeLevel = platform::DISCL_BACKGROUND | platform::DISCL_NONEXCLUSIVE;
        m_device->SetCooperativeLevel(0, m_cooperativeLevel);
    }
    unsigned long CooperativeLevel() const { return m_cooperativeLevel; }
    platform::HRESULT LastResult() const { return m_lastResult.load(); }
    platform::IDirectInputDevice8A& DirectInputDevice() { return *m_device; }

protected:
    DirectInputDeviceBase(DirectInputProxy8& proxy, const platform::GUID& instance,
                          const platform::DIDATAFORMAT& format)
        : m_proxy(proxy)
    {
        platform::IDirectInput8A* directInput = proxy.GetDirectInput8();
        if (directInput == nullptr ||
            platform::FAILED(directInput->CreateDevice(instance, &m_device, nullptr)))
            QM_THROW(HIDException, "The DirectInput device cannot be created.");
        if (platform::FAILED(m_device->SetDataFormat(&format)) ||
            platform::FAILED(m_device->SetCooperativeLevel(0, m_cooperativeLevel)))
        {
            m_device->Release();
            QM_THROW(HIDException, "The DirectInput device cannot be set up.");
        }
        platform::DIDEVICEINSTANCEA record;
        record.dwSize = sizeof(record);
        m_device->GetDeviceInfo(&record);
        DirectInputDeviceInstanceInfo identity;
        DirectInputDeviceInstanceInfo8(record).CopyInfo(identity);
        DeviceInfo().SetDirectInputDeviceInstanceInfo(identity);
        DeviceInfo().SetDeviceDescription(identity.GetInstanceName());
        DeviceInfo().SetDirectInputOnly(true);
        UpdateUsingDirectInput(true);
        // Movement counts from here on.
        m_device->Acquire();
    }
    ~DirectInputDeviceBase() override
    {
        m_device->Unacquire();
        m_device->Release();
    }

    void DoSetUseDirectInput(bool) override {}

    // The state, acquiring first when needed; false when there is none this
    // time (the readings then stay as the pre-sample step left them).
    bool ReadState(void* data, std::uint32_t size)
    {
        platform::HRESULT result = m_device->GetDeviceState(size, data);
        if (result == platform::DIERR_NOTACQUIRED || result == platform::DIERR_INPUTLOST)
        {
            m_lost += result == platform::DIERR_INPUTLOST ? 1 : 0;
            result = m_device->Acquire();
            if (platform::SUCCEEDED(result))
                result = m_device->GetDeviceState(size, data);
        }
        m_lastResult = result;
        return result == platform::DI_OK;
    }

public:
    unsigned int LostCount() const { return m_lost.load(); }
    // What the kernel does when it numbers its devices.
    void SetCreationID(unsigned int id) { DeviceInfo().SetCreationID(id); }

    void OnStartAsyncSampling(void* threadHandle, unsigned int threadID) override
    {
        m_startedThread = threadID;
        m_startedHandle = threadHandle;
    }
    void OnStopAsyncSampling(void* threadHandle, unsigned int threadID) override
    {
        m_stoppedThread = threadID;
        m_stoppedHandle = threadHandle;
    }
    // The sampling thread's ID as told first and last thing on it.
    unsigned int StartedThread() const { return m_startedThread.load(); }
    unsigned int StoppedThread() const { return m_stoppedThread.load(); }
    bool SameHandles() const
    {
        return m_startedHandle.load() != nullptr &&
               m_startedHandle.load() == m_stoppedHandle.load();
    }

private:
    DirectInputProxy8& m_proxy;
    platform::IDirectInputDevice8A* m_device = nullptr;
    unsigned long m_cooperativeLevel = platform::DISCL_BACKGROUND | platform::DISCL_NONEXCLUSIVE;
    std::atomic<platform::HRESULT> m_lastResult{platform::DI_OK};
    std::atomic<unsigned int> m_lost{0};
    std::atomic<unsigned int> m_startedThread{0};
    std::atomic<unsigned int> m_stoppedThread{0};
    std::atomic<void*> m_startedHandle{nullptr};
    std::atomic<void*> m_stoppedHandle{nullptr};
};

// DIK scan code -> key code, one entry per key.
inline const std::vector<std::pair<std::uint8_t, eKey>>& ScanCodeKeys()
{
    using namespace platform;
    static const std::vector<std::pair<std::uint8_t, eKey>> keys = {
        {DIK_ESCAPE, Key_Escape},
        {DIK_F1, Key_F1},
        {DIK_F2, Key_F2},
        {DIK_F3, Key_F3},
        {DIK_F4, Key_F4},
        {DIK_F5, Key_F5},
        {DIK_F6, Key_F6},
        {DIK_F7, Key_F7},
        {DIK_F8, Key_F8},
        {DIK_F9, Key_F9},
        {DIK_F10, Key_F10},
        {DIK_F11, Key_F11},
        {DIK_F12, Key_F12},
        {DIK_GRAVE, Key_GraveAccent},
        {DIK_1, Key_1},
        {DIK_2, Key_2},
        {DIK_3, Key_3},
        {DIK_4, Key_4},
        {DIK_5, Key_5},
        {DIK_6, Key_6},
        {DIK_7, Key_7},
        {DIK_8, Key_8},
        {DIK_9, Key_9},
        {DIK_0, Key_0},
        {DIK_MINUS, Key_Minus},
        {DIK_EQUALS, Key_Equals},
        {DIK_BACK, Key_Backspace},
        {DIK_TAB, Key_Tab},
        {DIK_Q, Key_Q},
        {DIK_W, Key_W},
        {DIK_E, Key_E},
        {DIK_R, Key_R},
        {DIK_T, Key_T},
        {DIK_Y, Key_Y},
        {DIK_U, Key_U},
        {DIK_I, Key_I},
        {DIK_O, Key_O},
        {DIK_P, Key_P},
        {DIK_LBRACKET, Key_LBracket},
        {DIK_RBRACKET, Key_RBracket},
        {DIK_RETURN, Key_Enter},
        {DIK_CAPITAL, Key_CapsLock},
        {DIK_A, Key_A},
        {DIK_S, Key_S},
        {DIK_D, Key_D},
        {DIK_F, Key_F},
        {DIK_G, Key_G},
        {DIK_H, Key_H},
        {DIK_J, Key_J},
        {DIK_K, Key_K},
        {DIK_L, Key_L},
        {DIK_SEMICOLON, Key_Semicolon},
        {DIK_APOSTROPHE, Key_Apostrophe},
        {DIK_BACKSLASH, Key_Backslash},
        {DIK_LSHIFT, Key_LShift},
        {DIK_OEM_102, Key_OEM102},
        {DIK_Z, Key_Z},
        {DIK_X, Key_X},
        {DIK_C, Key_C},
        {DIK_V, Key_V},
        {DIK_B, Key_B},
        {DIK_N, Key_N},
        {DIK_M, Key_M},
        {DIK_COMMA, Key_Comma},
        {DIK_PERIOD, Key_Period},
        {DIK_SLASH, Key_Slash},
        {DIK_RSHIFT, Key_RShift},
        {DIK_LCONTROL, Key_LControl},
        {DIK_LWIN, Key_LWin},
        {DIK_LMENU, Key_LAlt},
        {DIK_SPACE, Key_Space},
        {DIK_RMENU, Key_RAlt},
        {DIK_RWIN, Key_RWin},
        {DIK_APPS, Key_AppMenu},
        {DIK_RCONTROL, Key_RControl},
        {DIK_SYSRQ, Key_PrintScreen},
        {DIK_SCROLL, Key_ScrollLock},
        {DIK_PAUSE, Key_Pause},
        {DIK_INSERT, Key_Insert},
        {DIK_DELETE, Key_Delete},
        {DIK_HOME, Key_Home},
        {DIK_END, Key_End},
        {DIK_PRIOR, Key_PageUp},
        {DIK_NEXT, Key_PageDown},
        {DIK_UP, Key_ArrowUp},
        {DIK_DOWN, Key_ArrowDown},
        {DIK_LEFT, Key_ArrowLeft},
        {DIK_RIGHT, Key_ArrowRight},
        {DIK_NUMLOCK, Key_NumLock},
        {DIK_DIVIDE, Key_NumDivide},
        {DIK_MULTIPLY, Key_NumMultiply},
        {DIK_SUBTRACT, Key_NumSubtract},
        {DIK_ADD, Key_NumAdd},
        {DIK_NUMPADENTER, Key_NumEnter},
        {DIK_DECIMAL, Key_NumDecimal},
        {DIK_NUMPAD0, Key_Num0},
        {DIK_NUMPAD1, Key_Num1},
        {DIK_NUMPAD2, Key_Num2},
        {DIK_NUMPAD3, Key_Num3},
        {DIK_NUMPAD4, Key_Num4},
        {DIK_NUMPAD5, Key_Num5},
        {DIK_NUMPAD6, Key_Num6},
        {DIK_NUMPAD7, Key_Num7},
        {DIK_NUMPAD8, Key_Num8},
        {DIK_NUMPAD9, Key_Num9},
    };
    return keys;
}

// What a key types on a US layout, without and with Shift (Caps Lock plays
// no part, and Control only with letters: see ControlCharacter); the keypad
// types as with Num Lock on. Keys that type nothing are not listed.
struct KeyCharacters
{
    eKey key;
    char plain;
    char shifted;
};

inline constexpr KeyCharacters kUSLayoutKeys[] = {
    {Key_A, 'a', 'A'},           {Key_B, 'b', 'B'},           {Key_C, 'c', 'C'},
    {Key_D, 'd', 'D'},           {Key_E, 'e', 'E'},           {Key_F, 'f', 'F'},
    {Key_G, 'g', 'G'},           {Key_H, 'h', 'H'},           {Key_I, 'i', 'I'},
    {Key_J, 'j', 'J'},           {Key_K, 'k', 'K'},           {Key_L, 'l', 'L'},
    {Key_M, 'm', 'M'},           {Key_N, 'n', 'N'},           {Key_O, 'o', 'O'},
    {Key_P, 'p', 'P'},           {Key_Q, 'q', 'Q'},           {Key_R, 'r', 'R'},
    {Key_S, 's', 'S'},           {Key_T, 't', 'T'},           {Key_U, 'u', 'U'},
    {Key_V, 'v', 'V'},           {Key_W, 'w', 'W'},           {Key_X, 'x', 'X'},
    {Key_Y, 'y', 'Y'},           {Key_Z, 'z', 'Z'},           {Key_1, '1', '!'},
    {Key_2, '2', '@'},           {Key_3, '3', '#'},           {Key_4, '4', '$'},
    {Key_5, '5', '%'},           {Key_6, '6', '^'},           {Key_7, '7', '&'},
    {Key_8, '8', '*'},           {Key_9, '9', '('},           {Key_0, '0', ')'},
    {Key_GraveAccent, '`', '~'}, {Key_Minus, '-', '_'},       {Key_Equals, '=', '+'},
    {Key_LBracket, '[', '{'},    {Key_RBracket, ']', '}'},    {Key_Backslash, '\\', '|'},
    {Key_Semicolon, ';', ':'},   {Key_Apostrophe, '\'', '"'}, {Key_Comma, ',', '<'},
    {Key_Period, '.', '>'},      {Key_Slash, '/', '?'},       {Key_OEM102, '\\', '|'},
    {Key_Space, ' ', ' '},       {Key_Backspace, '\b', '\b'}, {Key_Tab, '\t', '\t'},
    {Key_Enter, '\r', '\r'},     {Key_NumEnter, '\r', '\r'},  {Key_Escape, 0x1B, 0x1B},
    {Key_NumDivide, '/', '/'},   {Key_NumMultiply, '*', '*'}, {Key_NumSubtract, '-', '-'},
    {Key_NumAdd, '+', '+'},      {Key_NumDecimal, '.', '.'},  {Key_Num0, '0', '0'},
    {Key_Num1, '1', '1'},        {Key_Num2, '2', '2'},        {Key_Num3, '3', '3'},
    {Key_Num4, '4', '4'},        {Key_Num5, '5', '5'},        {Key_Num6, '6', '6'},
    {Key_Num7, '7', '7'},        {Key_Num8, '8', '8'},        {Key_Num9, '9', '9'},
};

// What a key types with Right Alt (AltGr) held, as a US-International layout
// does, without and with Shift: Latin-1 letters, which the character mapping
// gives as their code points. Other keys type nothing with Right Alt.
inline constexpr KeyCharacters kAltGrKeys[] = {
    {Key_E, '\xE9', '\xC9'}, // é É
    {Key_N, '\xF1', '\xD1'}, // ñ Ñ
    {Key_S, '\xDF', '\xA7'}, // ß §
    {Key_U, '\xFA', '\xDA'}, // ú Ú
    {Key_Y, '\xFC', '\xDC'}, // ü Ü
};

// Control with a letter types the letter's control code (1 for a, 26 for
// z), as the system keyboard's layouts do; 0 for any other character.
inline char ControlCharacter(char typed)
{
    const char lower = typed >= 'A' && typed <= 'Z' ? static_cast<char>(typed - 'A' + 'a') : typed;
    return lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 'a' + 1) : 0;
}

class DirectInputKeyboardDevice final : public DirectInputDeviceBase, public Keyboard
{
public:
    explicit DirectInputKeyboardDevice(DirectInputProxy8& proxy,
                                       const platform::GUID& instance = platform::GUID_SysKeyboard)
        : DirectInputKeyboardDevice(proxy, instance, instance == platform::GUID_SysKeyboard)
    {
    }
    // Reads the instance and stands for the system keyboard when told so.
    DirectInputKeyboardDevice(DirectInputProxy8& proxy, const platform::GUID& instance,
                              bool systemKeyboard)
        : DirectInputDeviceBase(proxy, instance, *proxy.GetDataFormat_Keyboard()),
          Keyboard(systemKeyboard)
    {
        SetParentHID(*this);
    }
    ~DirectInputKeyboardDevice() override { StopAsyncSampling(); }

    HIDController* GetController(unsigned int) override { return this; }

    // As the kernel's system keyboard: a read that fails for another reason
    // than data not being there yet clears the key states.
    void Sample() override
    {
        PreSampleUpdate();
        std::uint8_t keys[256];
        if (ReadState(keys, sizeof(keys)))
        {
            for (const auto& [scanCode, key] : ScanCodeKeys())
                if (keys[scanCode] & 0x80)
                    SetKeyPressed(key);
        }
        else if (LastResult() != platform::E_PENDING)
        {
            ResetKeyStates();
        }
        PostSampleUpdate();
        CountSample();
    }

    // A US layout (kUSLayoutKeys), as the system keyboard's usual one, with
    // the Latin-1 letters of Right Alt (kAltGrKeys).
    bool MapKeyToCharacter(eKey key, char& ch) override
    {
        const bool shift = KeyModifierPressed(KeyModifier_Shift) != 0;
        if (KeyPressed(Key_RAlt) != 0)
        {
            for (const KeyCharacters& entry : kAltGrKeys)
                if (entry.key == key)
                {
                    ch = shift ? entry.shifted : entry.plain;
                    return true;
                }
            return false;
        }
        for (const KeyCharacters& entry : kUSLayoutKeys)
            if (entry.key == key)
            {
                ch = shift ? entry.shifted : entry.plain;
                if (KeyModifierPressed(KeyModifier_Control) != 0 && ControlCharacter(ch) != 0)
                    ch = ControlCharacter(ch);
                return true;
            }
        return false;
    }
    unsigned int CharacterMappingCalls() const { return m_characterMappingCalls; }

protected:
    void DoEnableCharacterMapping() override { ++m_characterMappingCalls; }

private:
    unsigned int m_characterMappingCalls = 0;
};

class DirectInputMouseDevice final : public DirectInputDeviceBase, public Mouse
{
public:
    // The client area the position is kept in.
    static constexpr int kClientWidth = 640;
    static constexpr int kClientHeight = 480;

    // As the system mouse in a window, which shows the system's cursor.
    using Mouse::SetCanDisplaySystemCursor;

    explicit DirectInputMouseDevice(DirectInputProxy8& proxy,
                                    const platform::GUID& instance = platform::GUID_SysMouse)
        : DirectInputMouseDevice(proxy, instance, instance == platform::GUID_SysMouse)
    {
    }
    // Reads the instance and stands for the system mouse when told so.
    DirectInputMouseDevice(DirectInputProxy8& proxy, const platform::GUID& instance,
                           bool systemMouse)
        : DirectInputDeviceBase(proxy, instance, *proxy.GetDataFormat_Mouse2()), Mouse(systemMouse)
    {
        SetParentHID(*this);
        SetCanSyncWithSystemCursor(false);
        ActivateSyncWithSystemCursor(false);
    }
    ~DirectInputMouseDevice() override { StopAsyncSampling(); }

    HIDController* GetController(unsigned int) override { return this; }

    // As the kernel's system mouse: a failed read clears the button states
    // and skips the post-sample update.
    void Sample() override
    {
        PreSampleUpdate();
        platform::DIMOUSESTATE2 state;
        if (!ReadState(&state, sizeof(state)))
        {
            ResetButtonStates();
            CountSample();
            return;
        }
        float x = 0.0f;
        float y = 0.0f;
        if (IsActiveRelativeMode())
        {
            ApplyRelativeModeModifiers(static_cast<float>(state.lX), static_cast<float>(state.lY),
                                       x, y);
            AccumDelta(ToCount(x), ToCount(y));
        }
        else
        {
            ApplyAbsoluteModeModifiers(static_cast<float>(state.lX), static_cast<float>(state.lY),
                                       x, y);
            m_x += ToCount(x);
            m_y += ToCount(y);
            const bool inside = m_x >= 0 && m_x < kClientWidth && m_y >= 0 && m_y < kClientHeight;
            SetPosition(static_cast<int>(m_x), static_cast<int>(m_y), inside);
            AccumDelta(ToCount(x), ToCount(y));
        }
        AccumWheelDelta(state.lZ);
        for (unsigned int button = 0; button < MouseButton_None; ++button)
            if (state.rgbButtons[button] & 0x80)
                SetButtonPressed(static_cast<eMouseButton>(button));
        PostSampleUpdate();
        CountSample();
    }

    unsigned int RelativeModeCalls() const { return m_relativeModeCalls; }
    unsigned int SyncCalls() const { return m_syncCalls; }

protected:
    void DoActivateRelativeMode() override
    {
        ++m_relativeModeCalls;
        m_x = 0;
        m_y = 0;
    }
    void DoActivateSyncWithSystemCursor() override { ++m_syncCalls; }

private:
    long long m_x = 0;
    long long m_y = 0;
    unsigned int m_relativeModeCalls = 0;
    unsigned int m_syncCalls = 0;
};

class DirectInputGameControllerDevice final : public DirectInputDeviceBase, public GameController
{
public:
    // Positions come back in -1 to 1.
    static constexpr std::int32_t kRange = 1000;

    DirectInputGameControllerDevice(DirectInputProxy8& proxy, const platform::GUID& instance)
        : DirectInputDeviceBase(proxy, instance, *proxy.GetDataFormat_Joystick2())
    {
        SetParentHID(*this);
        bool axes[kNumAxes] = {};
        unsigned int sliders = 0;
        std::pair<bool*, unsigned int*> found(axes, &sliders);
        DirectInputDevice().EnumObjects(
            [](const platform::DIDEVICEOBJECTINSTANCEA* object, void* context)
            {
                auto* found = static_cast<std::pair<bool*, unsigned int*>*>(context);
                for (unsigned int axis = 0; axis < kNumAxes; ++axis)
                    if (object->dwOfs == AxisOffset(axis) && *AxisType(axis) == object->guidType)
                        found->first[axis] = true;
                if (object->guidType == platform::GUID_Slider)
                    ++*found->second;
                return platform::DIENUM_CONTINUE;
            },
            &found, platform::DIDFT_AXIS);
        platform::DIDEVCAPS caps;
        caps.dwSize = sizeof(caps);
        DirectInputDevice().GetCapabilities(&caps);
        ReportHardwareCaps_Axes(axes[0], axes[1], axes[2], axes[3], axes[4], axes[5]);
        ReportHardwareCaps_Gadgets(sliders, caps.dwPOVs, caps.dwButtons);
        platform::DIPROPRANGE range;
        range.lMin = -kRange;
        range.lMax = kRange;
        DirectInputDevice().SetProperty(platform::DIPROP_RANGE, &range.diph);
    }
    ~DirectInputGameControllerDevice() override { StopAsyncSampling(); }

    HIDController* GetController(unsigned int) override { return this; }

    void Sample() override
    {
        PreSampleUpdate();
        platform::DIJOYSTATE2 state;
        if (ReadState(&state, sizeof(state)))
        {
            const std::int32_t axes[kNumAxes] = {state.lX,  state.lY,  state.lZ,
                                                 state.lRx, state.lRy, state.lRz};
            for (unsigned int axis = 0; axis < kNumAxes; ++axis)
                if (HasAxis(static_cast<eAxis>(axis)))
                    SetAxisPosition(static_cast<eAxis>(axis), Position(axes[axis]));
            for (unsigned int slider = 0; slider < GetNumSliders() && slider < 2; ++slider)
                SetSliderPosition(slider, Position(state.rglSlider[slider]));
            for (unsigned int hat = 0; hat < GetNumPOVHats(); ++hat)
                SetPOVHatPosition(hat, (state.rgdwPOV[hat] & 0xFFFF) == 0xFFFF
                                           ? -1.0f
                                           : static_cast<float>(state.rgdwPOV[hat]) / 100.0f);
            for (unsigned int button = 0; button < GetNumButtons(); ++button)
                if (state.rgbButtons[button] & 0x80)
                    SetButtonPressed(button);
        }
        PostSampleUpdate();
        CountSample();
    }

    unsigned int SetPropertiesCalls() const { return m_setPropertiesCalls; }

protected:
    // Dead zone and saturation go to the hardware in ten-thousandths.
    void DoSetProperties() override
    {
        ++m_setPropertiesCalls;
        for (unsigned int axis = 0; axis < kNumAxes; ++axis)
        {
            if (!HasAxis(static_cast<eAxis>(axis)))
                continue;
            SetAxisProperty(platform::DIPROP_DEADZONE, AxisOffset(axis),
                            GetAxisDeadZone(static_cast<eAxis>(axis)));
            SetAxisProperty(platform::DIPROP_SATURATION, AxisOffset(axis),
                            GetAxisSaturation(static_cast<eAxis>(axis)));
        }
    }

private:
    static std::uint32_t AxisOffset(unsigned int axis) { return axis * 4; }
    static const platform::GUID* AxisType(unsigned int axis)
    {
        const platform::GUID* const types[kNumAxes] = {
            &platform::GUID_XAxis,  &platform::GUID_YAxis,  &platform::GUID_ZAxis,
            &platform::GUID_RxAxis, &platform::GUID_RyAxis, &platform::GUID_RzAxis};
        return types[axis];
    }
    static float Position(std::int32_t value) { return static_cast<float>(value) / kRange; }

    void SetAxisProperty(platform::DIPROPID property, std::uint32_t offset, float value)
    {
        platform::DIPROPDWORD word;
        word.diph.dwHow = platform::DIPH_BYOFFSET;
        word.diph.dwObj = offset;
        word.dwData = static_cast<std::uint32_t>(value * 10000.0f + 0.5f);
        DirectInputDevice().SetProperty(property, &word.diph);
    }

    unsigned int m_setPropertiesCalls = 0;
};

} // namespace quillomard::testing_support
