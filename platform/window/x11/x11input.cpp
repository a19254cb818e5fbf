/*
 * Finds the character a key types and sends synthetic key and mouse events to the server through
 * XTest. Translate asks the server's key map first and falls back on TranslateKeyUS where the map
 * yields no character, except that a keypad digit with Num Lock off yields 0. KeyInput and
 * MouseInput return early without XTest; otherwise they queue their requests and flush at the end.
 */
#include "platform/window/x11/x11input.h"

#include "platform/window/x11/x11connection.h"
#include "platform/window/x11/x11keys.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <utility>

namespace quillomard::platform::window::x11
{

unsigned int Translate(unsigned int virtualKey, unsigned int scanCode, bool,
                       const unsigned char state[256])
{
    Connection& connection = TheConnection();
    const bool control = state[VK_CONTROL] & 0x80;
    if (control)
        return TranslateKeyUS(virtualKey, state);
    // X keycodes start at 8, so scan code 30 is keycode 38. Scan code 0 gives 8 here, which the
    // lookup below replaces.
    unsigned int keycode = scanCode + 8;
    // A key asked for by virtual key alone is the one that last reported it,
    // else the one of its US symbol.
    if (scanCode == 0)
        keycode = connection.keycodeOf[virtualKey & 0xFF];
    if (keycode == 0)
        keycode = XKeysymToKeycode(connection.display, SymbolOf(virtualKey));
    // XKeysymToKeycode gives 0 for a symbol no key holds. That case ends here, as does a scan code
    // above 247, before the value is narrowed to an 8-bit keycode.
    if (keycode < 8 || keycode > 255)
        return TranslateKeyUS(virtualKey, state);
    bool shift = state[VK_SHIFT] & 0x80;
    // The keypad's digits type with Num Lock on and Shift up only; its other
    // keys (the operators, Enter) type whatever the locks.
    const KeySym locked =
        XkbKeycodeToKeysym(connection.display, static_cast<::KeyCode>(keycode), 0, 1);
    // The 0 returned here is final: it does not go on to the US table.
    if (IsKeypadDigit(locked))
        return (state[VK_NUMLOCK] & 0x01) && !shift ? CharacterOf(locked) : 0;
    // Caps Lock shifts letters, of any alphabet.
    KeySym lower = NoSymbol;
    KeySym upper = NoSymbol;
    XConvertCase(XkbKeycodeToKeysym(connection.display, static_cast<::KeyCode>(keycode), 0, 0),
                 &lower, &upper);
    // Caps Lock flips Shift instead of setting it, so with both on the A key types a small a. A
    // symbol without case has lower equal to upper and is left alone.
    if (lower != upper && (state[VK_CAPITAL] & 0x01))
        shift = !shift;
    const KeySym symbol =
        XkbKeycodeToKeysym(connection.display, static_cast<::KeyCode>(keycode), 0, shift ? 1 : 0);
    const unsigned int character = CharacterOf(symbol);
    return character ? character : TranslateKeyUS(virtualKey, state);
}

void KeyInput(unsigned int virtualKey, unsigned int, unsigned int flags)
{
    Connection& connection = TheConnection();
    if (!connection.xtest)
        return;
    const KeySym symbol = SymbolOf(virtualKey);
    const ::KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(connection.display, symbol);
    if (code == 0)
        return;
    XTestFakeKeyEvent(connection.display, code, (flags & KEYEVENTF_KEYUP) ? False : True,
                      CurrentTime);
    XFlush(connection.display);
}

void MouseInput(unsigned int flags, int dx, int dy, int data)
{
    Connection& connection = TheConnection();
    if (!connection.xtest)
        return;
    // The move is sent before the buttons, so a click in the same call lands at the new position.
    if (flags & MOUSEEVENTF_MOVE)
    {
        if (flags & MOUSEEVENTF_ABSOLUTE)
            XTestFakeMotionEvent(connection.display, connection.screen, dx, dy, CurrentTime);
        else
            XTestFakeRelativeMotionEvent(connection.display, dx, dy, CurrentTime);
    }
    const std::pair<unsigned int, std::pair<unsigned int, bool>> buttons[] = {
        {MOUSEEVENTF_LEFTDOWN, {Button1, true}},   {MOUSEEVENTF_LEFTUP, {Button1, false}},
        {MOUSEEVENTF_RIGHTDOWN, {Button3, true}},  {MOUSEEVENTF_RIGHTUP, {Button3, false}},
        {MOUSEEVENTF_MIDDLEDOWN, {Button2, true}}, {MOUSEEVENTF_MIDDLEUP, {Button2, false}},
    };
    for (const auto& [flag, button] : buttons)
        if (flags & flag)
            XTestFakeButtonEvent(connection.display, button.first, button.second ? True : False,
                                 CurrentTime);
    if (flags & MOUSEEVENTF_WHEEL)
    {
        const unsigned int button = data > 0 ? Button4 : Button5;
        // Whole notches only: -240 clicks Button5 twice, 60 clicks nothing.
        for (int notch = 0; notch < std::abs(data) / WHEEL_DELTA; ++notch)
        {
            XTestFakeButtonEvent(connection.display, button, True, CurrentTime);
            XTestFakeButtonEvent(connection.display, button, False, CurrentTime);
        }
    }
    XFlush(connection.display);
}

} // namespace quillomard::platform::window::x11
