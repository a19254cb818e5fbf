/*
 * Maps X key symbols to virtual-key codes and back, and symbols to the characters they type.
 * Letters, digits and function keys are computed from their offset in a contiguous range, and the
 * rest come from a linear search of one table used in both directions. The two directions are not
 * exact inverses, because several symbols share a virtual key. Nothing here keeps state or talks
 * to the server, so the functions can be called from any thread.
 */
#include "platform/window/x11/x11keys.h"

#include "platform/window/constants.h"

#include <X11/keysym.h>

namespace quillomard::platform::window::x11
{

namespace
{

// One symbol and the key it stands for. The extended flag tells apart keys that share a virtual
// key: XK_Home and XK_KP_Home both give VK_HOME, but only the first is extended.
struct Entry
{
    KeySym symbol;
    unsigned int virtualKey;
    bool extended;
};

// Keys other than letters, digits and function keys. The first entry of a
// virtual key is the one synthetic input uses.
constexpr Entry kKeys[] = {
    {XK_BackSpace, VK_BACK, false},
    {XK_Tab, VK_TAB, false},
    {XK_ISO_Left_Tab, VK_TAB, false},
    {XK_Return, VK_RETURN, false},
    {XK_KP_Enter, VK_RETURN, true},
    {XK_Shift_L, VK_SHIFT, false},
    {XK_Shift_R, VK_SHIFT, false},
    {XK_Control_L, VK_CONTROL, false},
    {XK_Control_R, VK_CONTROL, true},
    {XK_Alt_L, VK_MENU, false},
    {XK_Alt_R, VK_MENU, true},
    {XK_Meta_L, VK_MENU, false},
    {XK_ISO_Level3_Shift, VK_MENU, true},
    {XK_Pause, VK_PAUSE, false},
    {XK_Caps_Lock, VK_CAPITAL, false},
    {XK_Escape, VK_ESCAPE, false},
    {XK_space, VK_SPACE, false},
    {XK_Prior, VK_PRIOR, true},
    {XK_Next, VK_NEXT, true},
    {XK_End, VK_END, true},
    {XK_Home, VK_HOME, true},
    {XK_Left, VK_LEFT, true},
    {XK_Up, VK_UP, true},
    {XK_Right, VK_RIGHT, true},
    {XK_Down, VK_DOWN, true},
    {XK_Print, VK_SNAPSHOT, true},
    {XK_Insert, VK_INSERT, true},
    {XK_Delete, VK_DELETE, true},
    {XK_Super_L, VK_LWIN, true},
    {XK_Super_R, VK_RWIN, true},
    {XK_Menu, VK_APPS, true},
    {XK_KP_0, VK_NUMPAD0, false},
    {XK_KP_1, VK_NUMPAD0 + 1, false},
    {XK_KP_2, VK_NUMPAD0 + 2, false},
    {XK_KP_3, VK_NUMPAD0 + 3, false},
    {XK_KP_4, VK_NUMPAD0 + 4, false},
    {XK_KP_5, VK_NUMPAD0 + 5, false},
    {XK_KP_6, VK_NUMPAD0 + 6, false},
    {XK_KP_7, VK_NUMPAD0 + 7, false},
    {XK_KP_8, VK_NUMPAD0 + 8, false},
    {XK_KP_9, VK_NUMPAD0 + 9, false},
    {XK_KP_Insert, VK_INSERT, false},
    {XK_KP_End, VK_END, false},
    {XK_KP_Down, VK_DOWN, false},
    {XK_KP_Next, VK_NEXT, false},
    {XK_KP_Left, VK_LEFT, false},
    {XK_KP_Begin, VK_CLEAR, false},
    {XK_KP_Right, VK_RIGHT, false},
    {XK_KP_Home, VK_HOME, false},
    {XK_KP_Up, VK_UP, false},
    {XK_KP_Prior, VK_PRIOR, false},
    {XK_KP_Delete, VK_DELETE, false},
    {XK_KP_Multiply, VK_MULTIPLY, false},
    {XK_KP_Add, VK_ADD, false},
    {XK_KP_Separator, VK_SEPARATOR, false},
    {XK_KP_Subtract, VK_SUBTRACT, false},
    {XK_KP_Decimal, VK_DECIMAL, false},
    {XK_KP_Divide, VK_DIVIDE, true},
    {XK_Num_Lock, VK_NUMLOCK, true},
    {XK_Scroll_Lock, VK_SCROLL, false},
    {XK_semicolon, VK_OEM_1, false},
    {XK_colon, VK_OEM_1, false},
    {XK_equal, VK_OEM_PLUS, false},
    {XK_plus, VK_OEM_PLUS, false},
    {XK_comma, VK_OEM_COMMA, false},
    {XK_less, VK_OEM_COMMA, false},
    {XK_minus, VK_OEM_MINUS, false},
    {XK_underscore, VK_OEM_MINUS, false},
    {XK_period, VK_OEM_PERIOD, false},
    {XK_greater, VK_OEM_PERIOD, false},
    {XK_slash, VK_OEM_2, false},
    {XK_question, VK_OEM_2, false},
    {XK_grave, VK_OEM_3, false},
    {XK_asciitilde, VK_OEM_3, false},
    {XK_bracketleft, VK_OEM_4, false},
    {XK_braceleft, VK_OEM_4, false},
    {XK_backslash, VK_OEM_5, false},
    {XK_bar, VK_OEM_5, false},
    {XK_bracketright, VK_OEM_6, false},
    {XK_braceright, VK_OEM_6, false},
    {XK_apostrophe, VK_OEM_7, false},
    {XK_quotedbl, VK_OEM_7, false},
};

} // namespace

// Both cases of a letter give the same code, since virtual keys use the capital's: XK_c and XK_C
// both become 'A' + 2, which is 'C'. A symbol that matches no range and no table entry gives
// virtual key 0.
KeyCode VirtualKeyOf(KeySym symbol)
{
    if (symbol >= XK_a && symbol <= XK_z)
        return {static_cast<unsigned int>('A' + (symbol - XK_a)), false};
    if (symbol >= XK_A && symbol <= XK_Z)
        return {static_cast<unsigned int>('A' + (symbol - XK_A)), false};
    if (symbol >= XK_0 && symbol <= XK_9)
        return {static_cast<unsigned int>('0' + (symbol - XK_0)), false};
    if (symbol >= XK_F1 && symbol <= XK_F24)
        return {static_cast<unsigned int>(VK_F1 + (symbol - XK_F1)), false};
    for (const Entry& entry : kKeys)
        if (entry.symbol == symbol)
            return {entry.virtualKey, entry.extended};
    return {};
}

// Letters come back as the small symbol, so 'C' gives XK_c.
KeySym SymbolOf(unsigned int virtualKey)
{
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return XK_a + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9')
        return XK_0 + (virtualKey - '0');
    if (virtualKey >= VK_F1 && virtualKey <= VK_F24)
        return XK_F1 + (virtualKey - VK_F1);
    // The table knows only the sideless VK_SHIFT, VK_CONTROL and VK_MENU, so the sided codes are
    // resolved here. The side is lost on the way back: VK_RSHIFT gives XK_Shift_R, which
    // VirtualKeyOf turns into VK_SHIFT.
    switch (virtualKey)
    {
    case VK_LSHIFT:
        return XK_Shift_L;
    case VK_RSHIFT:
        return XK_Shift_R;
    case VK_LCONTROL:
        return XK_Control_L;
    case VK_RCONTROL:
        return XK_Control_R;
    case VK_LMENU:
        return XK_Alt_L;
    case VK_RMENU:
        return XK_Alt_R;
    default:
        break;
    }
    // The first match wins, so table order matters: VK_RETURN gives XK_Return rather than
    // XK_KP_Enter, and VK_HOME the extended XK_Home rather than the keypad's.
    for (const Entry& entry : kKeys)
        if (entry.virtualKey == virtualKey)
            return entry.symbol;
    return NoSymbol;
}

unsigned int CharacterOf(KeySym symbol)
{
    // Latin-1 symbols equal their code points. The gap from 0x7F to 0x9F holds control codes and
    // is left out.
    if ((symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF))
        return static_cast<unsigned int>(symbol);
    // Other Unicode symbols are the code point plus 0x01000000: 0x0100043F gives 0x43F.
    if ((symbol & 0xFF000000) == 0x01000000)
        return static_cast<unsigned int>(symbol & 0x00FFFFFF);
    // The euro sign kept its symbol from before Unicode symbols: its code point.
    if (symbol == XK_EuroSign)
        return 0x20AC;
    if (symbol >= XK_KP_0 && symbol <= XK_KP_9)
        return static_cast<unsigned int>('0' + (symbol - XK_KP_0));
    switch (symbol)
    {
    case XK_KP_Decimal:
        return '.';
    case XK_KP_Multiply:
        return '*';
    case XK_KP_Add:
        return '+';
    case XK_KP_Subtract:
        return '-';
    case XK_KP_Divide:
        return '/';
    case XK_KP_Separator:
        return ',';
    case XK_KP_Space:
        return ' ';
    default:
        // For Translate, 0 means that TranslateKeyUS decides.
        return 0;
    }
}

// The separator counts with the decimal point, and CharacterOf types it as a comma. Operators and
// Enter are left out, so they skip the Num Lock test in Translate.
bool IsKeypadDigit(KeySym symbol)
{
    return (symbol >= XK_KP_0 && symbol <= XK_KP_9) || symbol == XK_KP_Decimal ||
           symbol == XK_KP_Separator;
}

} // namespace quillomard::platform::window::x11
