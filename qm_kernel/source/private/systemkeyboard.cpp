/*
 * Reads the keyboard from one of two sources and turns either into pressed eKeys through a single
 * table of key codes. ConnectToVideoWindow sets the cooperative level and then acquires the
 * device; m_acquired, settled there or by a later switch, decides which source Sample reads. Each
 * completed sample also leaves m_virtualKeyState in the window system's format, and
 * MapKeyToCharacter translates keys against that array. In exclusive mode the array is rebuilt
 * from DirectInput's state together with lock flags kept here. Disconnecting returns the key
 * messages to the window and gives up the device.
 */
#include "private/systemkeyboard.h"

#include "basetools/assertion.h"
#include "basetools/effectors.h"
#include "framework/directinputproxy.h"
#include "framework/kernel.h"
#include "framework/kernelthreadinfo.h"
#include "framework/videosubsystemwindow.h"
#include "platform/window/window.h"
#include "private/systemdevice8.h"

#include <cstring>
#include <iterator>
#include <ostream>

using quillomard::GetLogOut;
namespace platform = quillomard::platform;

// The virtual keys are those the window layer reports for the same physical
// key, so that a key reads as the same eKey with or without DirectInput.
// The keypad's Enter has no virtual key of its own there.
const SystemKeyboard8::KeyCodes SystemKeyboard8::kKeyCodes[quillomard::Key_None] = {
    {platform::DIK_ESCAPE, platform::VK_ESCAPE},
    {platform::DIK_F1, 0x70},
    {platform::DIK_F2, 0x71},
    {platform::DIK_F3, 0x72},
    {platform::DIK_F4, 0x73},
    {platform::DIK_F5, 0x74},
    {platform::DIK_F6, 0x75},
    {platform::DIK_F7, 0x76},
    {platform::DIK_F8, 0x77},
    {platform::DIK_F9, 0x78},
    {platform::DIK_F10, 0x79},
    {platform::DIK_F11, 0x7A},
    {platform::DIK_F12, 0x7B},
    {platform::DIK_GRAVE, platform::VK_OEM_3},
    {platform::DIK_1, '1'},
    {platform::DIK_2, '2'},
    {platform::DIK_3, '3'},
    {platform::DIK_4, '4'},
    {platform::DIK_5, '5'},
    {platform::DIK_6, '6'},
    {platform::DIK_7, '7'},
    {platform::DIK_8, '8'},
    {platform::DIK_9, '9'},
    {platform::DIK_0, '0'},
    {platform::DIK_MINUS, platform::VK_OEM_MINUS},
    {platform::DIK_EQUALS, platform::VK_OEM_PLUS},
    {platform::DIK_BACK, platform::VK_BACK},
    {platform::DIK_TAB, platform::VK_TAB},
    {platform::DIK_Q, 'Q'},
    {platform::DIK_W, 'W'},
    {platform::DIK_E, 'E'},
    {platform::DIK_R, 'R'},
    {platform::DIK_T, 'T'},
    {platform::DIK_Y, 'Y'},
    {platform::DIK_U, 'U'},
    {platform::DIK_I, 'I'},
    {platform::DIK_O, 'O'},
    {platform::DIK_P, 'P'},
    {platform::DIK_LBRACKET, platform::VK_OEM_4},
    {platform::DIK_RBRACKET, platform::VK_OEM_6},
    {platform::DIK_RETURN, platform::VK_RETURN},
    {platform::DIK_CAPITAL, platform::VK_CAPITAL},
    {platform::DIK_A, 'A'},
    {platform::DIK_S, 'S'},
    {platform::DIK_D, 'D'},
    {platform::DIK_F, 'F'},
    {platform::DIK_G, 'G'},
    {platform::DIK_H, 'H'},
    {platform::DIK_J, 'J'},
    {platform::DIK_K, 'K'},
    {platform::DIK_L, 'L'},
    {platform::DIK_SEMICOLON, platform::VK_OEM_1},
    {platform::DIK_APOSTROPHE, platform::VK_OEM_7},
    {platform::DIK_BACKSLASH, platform::VK_OEM_5},
    {platform::DIK_LSHIFT, platform::VK_LSHIFT},
    {platform::DIK_OEM_102, platform::VK_OEM_102},
    {platform::DIK_Z, 'Z'},
    {platform::DIK_X, 'X'},
    {platform::DIK_C, 'C'},
    {platform::DIK_V, 'V'},
    {platform::DIK_B, 'B'},
    {platform::DIK_N, 'N'},
    {platform::DIK_M, 'M'},
    {platform::DIK_COMMA, platform::VK_OEM_COMMA},
    {platform::DIK_PERIOD, platform::VK_OEM_PERIOD},
    {platform::DIK_SLASH, platform::VK_OEM_2},
    {platform::DIK_RSHIFT, platform::VK_RSHIFT},
    {platform::DIK_LCONTROL, platform::VK_LCONTROL},
    {platform::DIK_LWIN, platform::VK_LWIN},
    {platform::DIK_LMENU, platform::VK_LMENU},
    {platform::DIK_SPACE, platform::VK_SPACE},
    {platform::DIK_RMENU, platform::VK_RMENU},
    {platform::DIK_RWIN, platform::VK_RWIN},
    {platform::DIK_APPS, platform::VK_APPS},
    {platform::DIK_RCONTROL, platform::VK_RCONTROL},
    {platform::DIK_SYSRQ, platform::VK_SNAPSHOT},
    {platform::DIK_SCROLL, platform::VK_SCROLL},
    {platform::DIK_PAUSE, platform::VK_PAUSE},
    {platform::DIK_INSERT, platform::VK_INSERT},
    {platform::DIK_DELETE, platform::VK_DELETE},
    {platform::DIK_HOME, platform::VK_HOME},
    {platform::DIK_END, platform::VK_END},
    {platform::DIK_PRIOR, platform::VK_PRIOR},
    {platform::DIK_NEXT, platform::VK_NEXT},
    {platform::DIK_UP, platform::VK_UP},
    {platform::DIK_DOWN, platform::VK_DOWN},
    {platform::DIK_LEFT, platform::VK_LEFT},
    {platform::DIK_RIGHT, platform::VK_RIGHT},
    {platform::DIK_NUMLOCK, platform::VK_NUMLOCK},
    {platform::DIK_DIVIDE, platform::VK_DIVIDE},
    {platform::DIK_MULTIPLY, platform::VK_MULTIPLY},
    {platform::DIK_SUBTRACT, platform::VK_SUBTRACT},
    {platform::DIK_ADD, platform::VK_ADD},
    {platform::DIK_NUMPADENTER, 0x00},
    {platform::DIK_DECIMAL, platform::VK_DECIMAL},
    {platform::DIK_NUMPAD0, platform::VK_NUMPAD0},
    {platform::DIK_NUMPAD1, platform::VK_NUMPAD0 + 1},
    {platform::DIK_NUMPAD2, platform::VK_NUMPAD0 + 2},
    {platform::DIK_NUMPAD3, platform::VK_NUMPAD0 + 3},
    {platform::DIK_NUMPAD4, platform::VK_NUMPAD0 + 4},
    {platform::DIK_NUMPAD5, platform::VK_NUMPAD0 + 5},
    {platform::DIK_NUMPAD6, platform::VK_NUMPAD0 + 6},
    {platform::DIK_NUMPAD7, platform::VK_NUMPAD0 + 7},
    {platform::DIK_NUMPAD8, platform::VK_NUMPAD0 + 8},
    {platform::DIK_NUMPAD9, platform::VK_NUMPAD0 + 9},
};

namespace
{

// The high bit means "down" both in DirectInput's key bytes and in the window system's key state,
// so it can be copied from one array to the other unchanged. The low bit means "toggled" in the
// window system's state alone.
constexpr unsigned char kDown = 0x80;
constexpr unsigned char kToggled = 0x01;

// The generic modifier keys the character translation looks at.
const struct
{
    unsigned int generic;
    unsigned int left;
    unsigned int right;
} kGenericModifiers[] = {
    {platform::VK_SHIFT, platform::VK_LSHIFT, platform::VK_RSHIFT},
    {platform::VK_CONTROL, platform::VK_LCONTROL, platform::VK_RCONTROL},
    {platform::VK_MENU, platform::VK_LMENU, platform::VK_RMENU},
};

} // namespace

SystemKeyboard8::SystemKeyboard8(quillomard::DirectInputProxy8* proxy,
                                 const quillomard::DirectInputDeviceInstanceInfo& record)
    : quillomard::Keyboard(true), m_proxy(proxy)
{
    SetParentHID(*this);
    GetLogOut() << "Creating SystemKeyboard.\n";
    CreateDirectInputDevice();
    system_device8::DescribeDevice(DeviceInfo(), "SystemKeyboard", proxy != nullptr, record);
    // This records the wish to use DirectInput; nothing is acquired yet, because there is no
    // window to set a cooperative level for. ConnectToVideoWindow reads the wish back through
    // IsUsingDirectInput and acts on it.
    UpdateUsingDirectInput(GetUseDirectInputAtInit() && proxy != nullptr);
}

SystemKeyboard8::~SystemKeyboard8()
{
    // No sampling thread may read the device while it goes.
    StopAsyncSampling();
    // Comes before the release below, since it still calls the device to unacquire it.
    DisconnectFromVideoWindow();
    if (m_device != nullptr)
    {
        m_device->Unacquire();
        m_device->Release();
    }
}

void SystemKeyboard8::CreateDirectInputDevice()
{
    if (m_proxy != nullptr)
        m_device = system_device8::CreateDevice(m_proxy, m_proxy->GetGUID_SysKeyboard(),
                                                m_proxy->GetDataFormat_Keyboard());
}

void SystemKeyboard8::ConnectToVideoWindow(quillomard::VideoSubsystemWindow* window, platform::HWND,
                                           bool fullscreen)
{
    ASSERT(window != nullptr, "Invalid argument.");
    if (window == nullptr)
        return;
    m_window = window;
    // SetCooperativeLevel writes this flag on success alone, so a value left from an earlier
    // window has to be cleared first.
    m_exclusive = false;
    window->SetKeyboardMessageHook(this);
    // While the hook is in place the window stops dispatching key states and characters itself:
    // Sample and MapKeyToCharacter supply them instead. DisconnectFromVideoWindow turns both back
    // on.
    window->EnableMessageDispatchKeyboardKeyStates(false);
    window->EnableMessageDispatchKeyboardCharEvents(false);
    if (m_device != nullptr)
        m_cooperativeLevelSet = system_device8::SetCooperativeLevel(
            *m_device, *m_proxy, window->GetHWND(), fullscreen, m_exclusive);
    // Has to follow the cooperative level, because SetAcquisition does not acquire a device whose
    // level is not set.
    DoSetUseDirectInput(IsUsingDirectInput());
}

void SystemKeyboard8::DisconnectFromVideoWindow()
{
    if (m_window != nullptr)
    {
        m_window->SetKeyboardMessageHook(nullptr);
        m_window->EnableMessageDispatchKeyboardKeyStates(true);
        m_window->EnableMessageDispatchKeyboardCharEvents(true);
    }
    m_window = nullptr;
    // The order matters: SetAcquisition reaches Unacquire only while m_cooperativeLevelSet is
    // still true, so that flag is cleared last.
    SetAcquisition(false);
    m_cooperativeLevelSet = false;
}

void SystemKeyboard8::DoSetUseDirectInput(bool use)
{
    SetAcquisition(use);
    // Reports what was achieved, not what was asked for. With use true but no device, or no
    // cooperative level, m_acquired is false and the keyboard goes on with the window system's key
    // state.
    UpdateUsingDirectInput(m_acquired);
    if (m_window != nullptr)
        system_device8::LogSource("SystemKeyboard", m_acquired, platform::GUID_SysKeyboard,
                                  "the window system's key state", m_loggedSource);
}

// Switches the device on or off and starts both state arrays afresh. Without a device and a
// cooperative level it just leaves the keyboard unacquired.
void SystemKeyboard8::SetAcquisition(bool acquire)
{
    m_acquired = false;
    if (m_device != nullptr && m_cooperativeLevelSet)
    {
        if (acquire)
        {
            // Set without looking at Acquire's result: if the device is not really held,
            // ReadDirectInputState meets the error on the next sample and tries to acquire it
            // again.
            m_acquired = true;
            // The lock keys' states start from the window system's, which
            // the exclusive keyboard then keeps itself.
            if (m_exclusive)
            {
                // The array serves as scratch space here: the three lock flags are taken from it
                // before it is cleared below. This has to happen before Acquire, as the window
                // system no longer follows the keys once they are held exclusively.
                platform::GetKeyboardState(m_virtualKeyState);
                m_numLock = (m_virtualKeyState[platform::VK_NUMLOCK] & kToggled) != 0;
                m_capsLock = (m_virtualKeyState[platform::VK_CAPITAL] & kToggled) != 0;
                m_scrollLock = (m_virtualKeyState[platform::VK_SCROLL] & kToggled) != 0;
            }
            m_device->Acquire();
        }
        else
            m_device->Unacquire();
    }
    // Clears what the previous source left, so that no key held before the switch still counts
    // when characters are made.
    std::memset(m_virtualKeyState, 0, sizeof m_virtualKeyState);
    std::memset(m_directInputState, 0, sizeof m_directInputState);
}

// Joins the sampling thread's input to the kernel thread's, so that GetKeyboardState on the
// sampling thread sees the kernel thread's keys. The flag records failure, and ReadWindowState
// then takes its other path.
void SystemKeyboard8::OnStartAsyncSampling(void*, unsigned int threadID)
{
    quillomard::KernelThreadInfo kernelThread;
    quillomard::Kernel::Instance().GetKernelThreadInfo(kernelThread);
    m_threadInputNotAttached = !platform::AttachThreadInput(threadID, kernelThread.ThreadID, true);
}

void SystemKeyboard8::OnStopAsyncSampling(void*, unsigned int threadID)
{
    // A failed attachment has nothing to undo. The flag is cleared in both cases, so that later
    // samples use GetKeyboardState again.
    if (!m_threadInputNotAttached)
    {
        quillomard::KernelThreadInfo kernelThread;
        quillomard::Kernel::Instance().GetKernelThreadInfo(kernelThread);
        platform::AttachThreadInput(threadID, kernelThread.ThreadID, false);
    }
    m_threadInputNotAttached = false;
}

bool SystemKeyboard8::ReadDirectInputState()
{
    const platform::HRESULT result =
        m_device->GetDeviceState(sizeof m_directInputState, m_directInputState);
    if (platform::SUCCEEDED(result))
    {
        // The table index is the eKey itself. The first entry, Escape, has scan code 1, so a byte
        // 0x80 at m_directInputState[1] presses eKey 0.
        for (unsigned int key = 0; key < std::size(kKeyCodes); ++key)
            if (m_directInputState[kKeyCodes[key].scanCode] & kDown)
                SetKeyPressed(static_cast<quillomard::eKey>(key));
        return true;
    }
    // The reading is merely not ready: the device is still held, so it is not acquired again and
    // the key states are not reset.
    if (result == platform::E_PENDING)
        return false;
    // Access was lost, as happens to a foreground device when its window loses the focus.
    // Acquiring it again serves the next sample; this one has no data.
    if (result == platform::DIERR_NOTACQUIRED || result == platform::DIERR_INPUTLOST)
    {
        m_device->Unacquire();
        m_device->Acquire();
    }
    // Without this a key that was down when access was lost would stay pressed until the next good
    // reading.
    ResetKeyStates();
    return false;
}

void SystemKeyboard8::ReadWindowState()
{
    if (m_threadInputNotAttached)
    {
        // GetAsyncKeyState does not depend on a thread's message queue. Its 16-bit result has the
        // down bit at 0x8000, which becomes 0x80 here; the toggle bits stay 0 on this path.
        for (unsigned int code = 0; code < 256; ++code)
            m_virtualKeyState[code] =
                (platform::GetAsyncKeyState(static_cast<int>(code)) & 0x8000) ? kDown : 0;
    }
    else
        platform::GetKeyboardState(m_virtualKeyState);
    // Virtual key 0 marks a key the window system cannot tell apart, the keypad's Enter, which is
    // therefore never pressed from this source.
    for (unsigned int key = 0; key < std::size(kKeyCodes); ++key)
        if (kKeyCodes[key].virtualKey != 0 &&
            (m_virtualKeyState[kKeyCodes[key].virtualKey] & kDown))
            SetKeyPressed(static_cast<quillomard::eKey>(key));
}

void SystemKeyboard8::Sample()
{
    PreSampleUpdate();
    if (m_acquired)
    {
        // Without a reading the sample ends here: PostSampleUpdate is not run and the character
        // state keeps its last contents.
        if (!ReadDirectInputState())
            return;
    }
    else
        ReadWindowState();
    PostSampleUpdate();
    // Comes last, as it works on the key states of the finished sample: the lock flags flip on
    // KeyDown.
    UpdateCharacterState();
}

// Brings m_virtualKeyState up to date for MapKeyToCharacter after a DirectInput reading. When the
// device is not acquired, ReadWindowState has already filled the array.
void SystemKeyboard8::UpdateCharacterState()
{
    if (!IsEnabledCharacterMapping() || !m_acquired)
        return;
    if (!m_exclusive)
    {
        // A non-exclusive device leaves the window system its keys, so its own state already has
        // the modifiers and lock toggles right.
        platform::GetKeyboardState(m_virtualKeyState);
        return;
    }
    // The window system sees no keys while DirectInput holds the keyboard
    // exclusively: its state is made from DirectInput's.
    std::memset(m_virtualKeyState, 0, sizeof m_virtualKeyState);
    for (const KeyCodes& codes : kKeyCodes)
        if (codes.virtualKey != 0)
            m_virtualKeyState[codes.virtualKey] |= m_directInputState[codes.scanCode] & kDown;
    // Translation looks at the generic modifier, while DirectInput reports left and right apart.
    // With left Shift down and right Shift up, 0x80 | 0 marks VK_SHIFT as down.
    for (const auto& modifier : kGenericModifiers)
        m_virtualKeyState[modifier.generic] =
            m_virtualKeyState[modifier.left] | m_virtualKeyState[modifier.right];
    // Each sample in which KeyDown is nonzero flips the flag: a first press of Caps Lock turns
    // false into true, the next turns it back.
    m_numLock ^= KeyDown(quillomard::Key_NumLock) != 0;
    m_capsLock ^= KeyDown(quillomard::Key_CapsLock) != 0;
    m_scrollLock ^= KeyDown(quillomard::Key_ScrollLock) != 0;
    // A plain assignment, so the down bit copied above is replaced: a lock key's entry ends as
    // 0x01 or 0.
    m_virtualKeyState[platform::VK_NUMLOCK] = m_numLock ? kToggled : 0;
    m_virtualKeyState[platform::VK_CAPITAL] = m_capsLock ? kToggled : 0;
    m_virtualKeyState[platform::VK_SCROLL] = m_scrollLock ? kToggled : 0;
}

// Translates one key under the modifiers and locks of the latest sample. On false, character is
// left untouched.
bool SystemKeyboard8::MapKeyToCharacter(quillomard::eKey key, char& character)
{
    // The table has Key_None entries, so Key_None itself and anything above it is refused before
    // it is used as an index.
    if (key >= std::size(kKeyCodes))
        return false;
    // The keypad's decimal point and digits close the table. With Num Lock off those keys move the
    // cursor and make no character.
    if (key >= quillomard::Key_NumDecimal && !(m_virtualKeyState[platform::VK_NUMLOCK] & kToggled))
        return false;
    unsigned short made = 0;
    // ToAscii returns 1 for exactly one character. 0 means no translation, 2 means two characters
    // and a negative value a dead key; none of these fits a single char.
    if (platform::ToAscii(kKeyCodes[key].virtualKey, 0, m_virtualKeyState, &made, 0) != 1)
        return false;
    character = static_cast<char>(made & 0xFF);
    return true;
}
