// Virtual-key codes of X key symbols, both ways. Inside the X11 back end only.
#pragma once

#include <X11/Xlib.h>

namespace quillomard::platform::window::x11
{

struct KeyCode
{
    unsigned int virtualKey = 0; // 0: no virtual key
    bool extended = false;       // the extended-key bit of the key data
};

KeyCode VirtualKeyOf(KeySym symbol);
// The symbol that makes the virtual key (for synthetic input); NoSymbol when none.
KeySym SymbolOf(unsigned int virtualKey);
// The character of a symbol; 0 for none.
unsigned int CharacterOf(KeySym symbol);
// The keypad keys that Num Lock turns from moving into typing (digits and
// the decimal point).
bool IsKeypadDigit(KeySym symbol);

} // namespace quillomard::platform::window::x11
