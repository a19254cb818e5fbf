/*
 * Keeps one state byte per key and derives the pressed, down and up readings, the modifiers and
 * the counts from those bytes. In synchronous sampling, PreSampleUpdate shifts the bytes, the
 * driver marks the pressed keys and PostSampleUpdate rebuilds the caches. In asynchronous sampling
 * the samples only refresh the current state; the caches are rebuilt when a read begins and the
 * bytes are shifted when it ends. Readings taken between those two calls therefore compare with
 * the previous read, not with the previous sample.
 */
#include "framework/keyboard.h"

#include "basetools/effectors.h"
#include "framework/hidstatebyte.h"
#include "framework/humaninterfacedevice.h"

#include <algorithm>
#include <iterator>
#include <ostream>

namespace quillomard
{
namespace
{

// Indexed by eKey, so the order must follow the enum. The assertion below catches a missing or
// extra name, but not two that are swapped.
const char* const kKeyNames[] = {
    "Escape",      "F1",          "F2",        "F3",          "F4",         "F5",
    "F6",          "F7",          "F8",        "F9",          "F10",        "F11",
    "F12",         "GraveAccent", "1",         "2",           "3",          "4",
    "5",           "6",           "7",         "8",           "9",          "0",
    "Minus",       "Equals",      "Backspace", "Tab",         "Q",          "W",
    "E",           "R",           "T",         "Y",           "U",          "I",
    "O",           "P",           "L-Bracket", "R-Bracket",   "Enter",      "CapsLock",
    "A",           "S",           "D",         "F",           "G",          "H",
    "J",           "K",           "L",         "Semicolon",   "Apostrophe", "Backslash",
    "L-Shift",     "OEM102",      "Z",         "X",           "C",          "V",
    "B",           "N",           "M",         "Comma",       "Period",     "Slash",
    "R-Shift",     "L-Control",   "L-Win",     "L-Alt",       "Space",      "R-Alt",
    "R-Win",       "AppMenu",     "R-Control", "PrintScreen", "ScrollLock", "Pause",
    "Insert",      "Delete",      "Home",      "End",         "PageUp",     "PageDown",
    "ArrowUp",     "ArrowDown",   "ArrowLeft", "ArrowRight",  "NumLock",    "NumDivide",
    "NumMultiply", "NumSubtract", "NumAdd",    "NumEnter",    "NumDecimal", "Num0",
    "Num1",        "Num2",        "Num3",      "Num4",        "Num5",       "Num6",
    "Num7",        "Num8",        "Num9"};
static_assert(std::size(kKeyNames) == Key_None, "one name for each key");

const char* const kKeyModifierNames[] = {"Shift", "Control", "Alt"};

// Each modifier and its two keys.
const struct
{
    eKeyModifier modifier;
    eKey left;
    eKey right;
} kModifierKeys[] = {
    {KeyModifier_Shift, Key_LShift, Key_RShift},
    {KeyModifier_Control, Key_LControl, Key_RControl},
    {KeyModifier_Alt, Key_LAlt, Key_RAlt},
};

} // namespace

std::string GetKeyName(eKey key)
{
    // The enum is unsigned, so one upper bound is enough. Key_None equals the table size and also
    // gives "BadKeyCode".
    return key < std::size(kKeyNames) ? kKeyNames[key] : "BadKeyCode";
}

std::string GetKeyModifierName(eKeyModifier modifier)
{
    return modifier < std::size(kKeyModifierNames) ? kKeyModifierNames[modifier] : "";
}

Keyboard::Keyboard(bool systemKeyboard) : m_systemKeyboard(systemKeyboard)
{
    Keyboard::ResetInputReadings();
}

std::string Keyboard::GetControllerInterfaceName() const
{
    return "Keyboard";
}

void Keyboard::DumpControllerInfo(std::ostream& out, unsigned int indent) const
{
    out << TabEffector(indent) << "IsSystemKeyboard: " << (m_systemKeyboard ? "true" : "false")
        << newline;
}

void Keyboard::ResetInputReadings()
{
    ResetKeyStates();
    ResetKeyModifierCache();
    ResetNumKeysCache();
}

void Keyboard::PreSampleUpdate()
{
    // While asynchronous sampling runs, many samples may fall between two reads. Shifting at each
    // would lose a key's change before the reader sees it, so only the current state is cleared
    // here.
    if (GetParentHID().IsAsyncSamplingActive())
        ClearCurrentKeyStates();
    else
        ShiftKeyStates();
}

void Keyboard::PostSampleUpdate()
{
    // The sampling side leaves the caches alone in this mode; OnBeginAsyncSampleRead builds them
    // for the reader.
    if (GetParentHID().IsAsyncSamplingActive())
        return;
    UpdateKeyModifierCache();
    UpdateNumKeysCache();
}

void Keyboard::OnBeginAsyncSampleRead()
{
    UpdateKeyModifierCache();
    UpdateNumKeysCache();
}

void Keyboard::OnEndAsyncSampleRead()
{
    // Shifting waits until the reader is done, since it would otherwise change the down and up
    // readings during the read.
    ShiftCopyKeyStates();
}

unsigned char Keyboard::KeyPressed(eKey key) const
{
    return hid_state_byte::IsPressed(m_keyStates[key]);
}

unsigned char Keyboard::KeyDown(eKey key) const
{
    return hid_state_byte::WentDown(m_keyStates[key]);
}

unsigned char Keyboard::KeyUp(eKey key) const
{
    return hid_state_byte::WentUp(m_keyStates[key]);
}

unsigned char Keyboard::KeyModifierPressed(eKeyModifier modifier) const
{
    return hid_state_byte::IsPressed(m_keyModifierStates[modifier]);
}

void Keyboard::EnableCharacterMapping(bool enable)
{
    if (enable == m_characterMapping)
        return;
    // Stored before the hook runs, because the hook takes no argument and has to ask for the new
    // value.
    m_characterMapping = enable;
    DoEnableCharacterMapping();
}

void Keyboard::SetKeyPressed(eKey key)
{
    m_keyStates[key] |= hid_state_byte::kPressed;
}

void Keyboard::ResetKeyPressed(eKey key)
{
    // The complement is computed as an int, so it is narrowed back to a byte; the other bits of
    // the state stay as they are.
    m_keyStates[key] &= static_cast<unsigned char>(~hid_state_byte::kPressed);
}

void Keyboard::ResetKeyStates()
{
    std::fill(std::begin(m_keyStates), std::end(m_keyStates), 0);
}

void Keyboard::ClearCurrentKeyStates()
{
    hid_state_byte::ClearCurrent(m_keyStates);
}

void Keyboard::ShiftKeyStates()
{
    hid_state_byte::Shift(m_keyStates);
}

void Keyboard::ShiftCopyKeyStates()
{
    hid_state_byte::ShiftCopy(m_keyStates);
}

void Keyboard::ResetKeyModifierCache()
{
    std::fill(std::begin(m_keyModifierStates), std::end(m_keyModifierStates), 0);
    m_numKeyModifiersPressed = 0;
}

void Keyboard::UpdateKeyModifierCache()
{
    // Either key is enough: 0x80 | 0 gives 0x80. Holding both Shift keys still counts as one
    // modifier below.
    for (const auto& keys : kModifierKeys)
        m_keyModifierStates[keys.modifier] = KeyPressed(keys.left) | KeyPressed(keys.right);
    m_numKeyModifiersPressed = 0;
    // The array has four bytes but only the first three are ever set; the one for KeyModifier_None
    // stays 0 and adds nothing.
    for (unsigned char state : m_keyModifierStates)
        m_numKeyModifiersPressed += state != 0 ? 1 : 0;
}

void Keyboard::ResetNumKeysCache()
{
    m_numKeyModifiersPressed = 0;
    m_numKeysPressed = 0;
    m_numKeysDown = 0;
    m_numKeysUp = 0;
}

void Keyboard::UpdateNumKeysCache()
{
    // The three counts are cleared here one by one because ResetNumKeysCache would also wipe the
    // modifier count that UpdateKeyModifierCache has just set.
    m_numKeysPressed = 0;
    m_numKeysDown = 0;
    m_numKeysUp = 0;
    for (unsigned char state : m_keyStates)
    {
        // A pressed reading is 0x80, so it is turned into 1 before adding; three held keys would
        // otherwise count as 384. The down and up readings are already 1 or 0.
        m_numKeysPressed += hid_state_byte::IsPressed(state) ? 1 : 0;
        m_numKeysDown += hid_state_byte::WentDown(state);
        m_numKeysUp += hid_state_byte::WentUp(state);
    }
}

} // namespace quillomard
