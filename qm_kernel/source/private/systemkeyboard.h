// The kernel's own keyboard device: one Keyboard controller read either
// through DirectInput 8 (when the HID manager hands it a proxy and the
// device could be set up) or from the window layer's key state of the
// kernel thread. While it is tied to the main window it takes that window's
// key and character messages, and it makes the characters the GUI asks for.
//
// Sample runs on the kernel thread, or on the device's sampling thread under
// the device lock; connection and the DirectInput switch run on the kernel
// thread. A sampling thread whose input cannot be attached to the kernel
// thread's (always so on this platform) reads the process's asynchronous
// key state instead of the thread's.
#pragma once

#include "basetools/messagehooks.h"
#include "framework/directinputdeviceinstanceinfo.h"
#include "framework/humaninterfacedevice.h"
#include "framework/keyboard.h"
#include "platform/dinput/dinput.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace quillomard
{
class DirectInputProxy8;
class VideoSubsystemWindow;
} // namespace quillomard

class SystemKeyboard8 : public quillomard::HumanInterfaceDevice,
                        public quillomard::Keyboard,
                        public quillomard::KeyboardMessageHook
{
public:
    // Codes of one key: its DirectInput scan code and its virtual key (0:
    // none, so that the window layer never reports the key).
    struct KeyCodes
    {
        std::uint8_t scanCode;
        std::uint8_t virtualKey;
    };
    // Indexed by eKey.
    static const KeyCodes kKeyCodes[quillomard::Key_None];

    // proxy null: the keyboard never uses DirectInput.
    SystemKeyboard8(quillomard::DirectInputProxy8* proxy,
                    const quillomard::DirectInputDeviceInstanceInfo& record);
    ~SystemKeyboard8() override;

    unsigned int GetNumControllers() override { return 1; }
    quillomard::HIDController* GetController(unsigned int) override { return this; }
    void ConnectToVideoWindow(quillomard::VideoSubsystemWindow* window,
                              quillomard::platform::HWND handle, bool fullscreen) override;
    void DisconnectFromVideoWindow() override;
    void OnStartAsyncSampling(void* threadHandle, unsigned int threadID) override;
    void OnStopAsyncSampling(void* threadHandle, unsigned int threadID) override;
    void Sample() override;

    bool MapKeyToCharacter(quillomard::eKey key, char& character) override;

    bool OnKeyDown(unsigned int, long) override { return true; }
    bool OnKeyUp(unsigned int, long) override { return true; }
    bool OnChar(char) override { return true; }

    bool HasDirectInputDevice() const { return m_device != nullptr; }
    bool IsAcquired() const { return m_acquired; }
    bool IsExclusive() const { return m_exclusive; }
    bool IsThreadInputNotAttached() const { return m_threadInputNotAttached.load(); }
    // The kept lock states, in exclusive DirectInput mode only.
    bool IsNumLockToggled() const { return m_numLock; }

protected:
    void DoSetUseDirectInput(bool use) override;
    void DoEnableCharacterMapping() override {}

private:
    void CreateDirectInputDevice();
    void SetAcquisition(bool acquire);
    // False when there is no reading this time.
    bool ReadDirectInputState();
    void ReadWindowState();
    void UpdateCharacterState();

    quillomard::DirectInputProxy8* m_proxy;
    quillomard::VideoSubsystemWindow* m_window = nullptr;
    quillomard::platform::IDirectInputDevice8A* m_device = nullptr;
    bool m_cooperativeLevelSet = false;
    bool m_acquired = false;
    bool m_exclusive = false;
    // Set and cleared on the sampling thread; read by anyone.
    std::atomic<bool> m_threadInputNotAttached{false};
    unsigned char m_virtualKeyState[256] = {};
    unsigned char m_directInputState[256] = {};
    bool m_numLock = false;
    bool m_capsLock = false;
    bool m_scrollLock = false;
    // The log's last line of what the keyboard reads.
    std::string m_loggedSource;
};
