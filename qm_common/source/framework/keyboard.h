// The keyboard controller ("Keyboard"). A driver derives its keyboard from it,
// marks the keys that are down in each sample (PreSampleUpdate, SetKeyPressed
// for each, PostSampleUpdate) and answers two hooks: a key's character, and
// a change of the character-mapping switch. The keyboard turns the samples
// into pressed, went-down and went-up readings per key, the three modifiers
// and counts of each. The counts and modifiers are caches: in asynchronous
// sampling they are valid only while the device is locked.
#pragma once

#include "framework/hidcontroller.h"

#include <cstdint>
#include <string>

namespace quillomard
{

enum eKey : std::uint32_t
{
    Key_Escape = 0,
    Key_F1,
    Key_F2,
    Key_F3,
    Key_F4,
    Key_F5,
    Key_F6,
    Key_F7,
    Key_F8,
    Key_F9,
    Key_F10,
    Key_F11,
    Key_F12,
    Key_GraveAccent,
    Key_1,
    Key_2,
    Key_3,
    Key_4,
    Key_5,
    Key_6,
    Key_7,
    Key_8,
    Key_9,
    Key_0,
    Key_Minus,
    Key_Equals,
    Key_Backspace,
    Key_Tab,
    Key_Q,
    Key_W,
    Key_E,
    Key_R,
    Key_T,
    Key_Y,
    Key_U,
    Key_I,
    Key_O,
    Key_P,
    Key_LBracket,
    Key_RBracket,
    Key_Enter,
    Key_CapsLock,
    Key_A,
    Key_S,
    Key_D,
    Key_F,
    Key_G,
    Key_H,
    Key_J,
    Key_K,
    Key_L,
    Key_Semicolon,
    Key_Apostrophe,
    Key_Backslash,
    Key_LShift,
    Key_OEM102,
    Key_Z,
    Key_X,
    Key_C,
    Key_V,
    Key_B,
    Key_N,
    Key_M,
    Key_Comma,
    Key_Period,
    Key_Slash,
    Key_RShift,
    Key_LControl,
    Key_LWin,
    Key_LAlt,
    Key_Space,
    Key_RAlt,
    Key_RWin,
    Key_AppMenu,
    Key_RControl,
    Key_PrintScreen,
    Key_ScrollLock,
    Key_Pause,
    Key_Insert,
    Key_Delete,
    Key_Home,
    Key_End,
    Key_PageUp,
    Key_PageDown,
    Key_ArrowUp,
    Key_ArrowDown,
    Key_ArrowLeft,
    Key_ArrowRight,
    Key_NumLock,
    Key_NumDivide,
    Key_NumMultiply,
    Key_NumSubtract,
    Key_NumAdd,
    Key_NumEnter,
    Key_NumDecimal,
    Key_Num0,
    Key_Num1,
    Key_Num2,
    Key_Num3,
    Key_Num4,
    Key_Num5,
    Key_Num6,
    Key_Num7,
    Key_Num8,
    Key_Num9,
    // One past the last key: names no key, has a state byte no driver sets,
    // and is the GUI's "no key".
    Key_None
};

inline constexpr unsigned int kNumKeyCodes = Key_None + 1;

enum eKeyModifier : std::uint32_t
{
    KeyModifier_Shift = 0,
    KeyModifier_Control = 1,
    KeyModifier_Alt = 2,
    // No modifier: what a setting holds that asks for none, and the count of
    // the real ones.
    KeyModifier_None = 3
};

// The key's name ("Escape", "F1", ..., "Num9"); "BadKeyCode" above 104.
std::string GetKeyName(eKey key);
// "Shift", "Control", "Alt"; empty for any other value.
std::string GetKeyModifierName(eKeyModifier modifier);

class Keyboard : public HIDController
{
public:
    std::string GetControllerInterfaceName() const override;
    // "IsSystemKeyboard: " and the flag.
    void DumpControllerInfo(std::ostream& out, unsigned int indent) const override;
    void ResetInputReadings() override;
    void PreSampleUpdate() override;
    void PostSampleUpdate() override;
    void OnBeginAsyncSampleRead() override;
    void OnEndAsyncSampleRead() override;

    // The driver's translation of a key into a character: true with ch set
    // when the key yields one.
    virtual bool MapKeyToCharacter(eKey key, char& ch) = 0;

    bool IsSystemKeyboard() const { return m_systemKeyboard; }

    // Key codes 0 to 105; not checked. Pressed: 0x80 or 0; down, up: 1 or 0.
    unsigned char KeyPressed(eKey key) const;
    unsigned char KeyDown(eKey key) const;
    unsigned char KeyUp(eKey key) const;
    bool KeyPressed() const { return m_numKeysPressed != 0; }
    bool KeyDown() const { return m_numKeysDown != 0; }
    bool KeyUp() const { return m_numKeysUp != 0; }
    unsigned int NumKeysPressed() const { return m_numKeysPressed; }
    unsigned int NumKeysDown() const { return m_numKeysDown; }
    unsigned int NumKeysUp() const { return m_numKeysUp; }

    // 0x80 or 0.
    unsigned char KeyModifierPressed(eKeyModifier modifier) const;
    bool KeyModifierPressed() const { return m_numKeyModifiersPressed != 0; }
    unsigned int NumKeyModifiersPressed() const { return m_numKeyModifiersPressed; }

    bool IsEnabledCharacterMapping() const { return m_characterMapping; }
    // Calls DoEnableCharacterMapping only when the flag changes.
    void EnableCharacterMapping(bool enable);

protected:
    explicit Keyboard(bool systemKeyboard = false);
    Keyboard(const Keyboard&) = default;
    Keyboard& operator=(const Keyboard&) = default;

    // The driver follows the flag just stored (IsEnabledCharacterMapping).
    virtual void DoEnableCharacterMapping() = 0;

    void SetKeyPressed(eKey key);
    void ResetKeyPressed(eKey key);
    void ResetKeyStates();
    void ClearCurrentKeyStates();
    void ShiftKeyStates();
    void ShiftCopyKeyStates();
    void ResetKeyModifierCache();
    void UpdateKeyModifierCache();
    void ResetNumKeysCache();
    void UpdateNumKeysCache();

private:
    bool m_systemKeyboard;
    bool m_characterMapping = false;
    unsigned char m_keyStates[kNumKeyCodes] = {};
    unsigned char m_keyModifierStates[4] = {};
    unsigned int m_numKeyModifiersPressed = 0;
    unsigned int m_numKeysPressed = 0;
    unsigned int m_numKeysDown = 0;
    unsigned int m_numKeysUp = 0;
};

} // namespace quillomard
