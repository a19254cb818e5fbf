// Choosing the back end, the operations a back end gets by default, and the
// US keyboard translation.
#include "platform/window/backend.h"

#include "platform/window/headless/headlessbackend.h"
#include "platform/window/x11/x11backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quillomard::platform
{

namespace window
{

namespace
{

struct Choice
{
    const WindowBackend* backend = nullptr;
    WindowBackendReason reason = WindowBackendReason::displayUnset;
    std::string display;
};

Choice Choose()
{
    const char* forced = std::getenv("QM_WINDOW_BACKEND");
    const char* display = std::getenv("DISPLAY");
    Choice choice;
    choice.display = display ? display : "";
    if (forced && std::strcmp(forced, "headless") == 0)
        choice.reason = WindowBackendReason::headlessRequested;
    else if (choice.display.empty())
        choice.reason = WindowBackendReason::displayUnset;
    else if (X11Backend().initialize())
    {
        choice.backend = &X11Backend();
        choice.reason = WindowBackendReason::displaySet;
        return choice;
    }
    else
    {
        // A person who set DISPLAY expects a window: going on headless
        // without a word would look like a program that shows nothing.
        choice.reason = WindowBackendReason::displayUnreachable;
        std::fprintf(stderr,
                     "quillomard: warning: cannot reach the X server of DISPLAY=%s; running "
                     "headless (no window is shown)\n",
                     choice.display.c_str());
    }
    HeadlessBackend().initialize();
    choice.backend = &HeadlessBackend();
    return choice;
}

const Choice& TheChoice()
{
    static const Choice choice = Choose();
    return choice;
}

struct KeyCharacters
{
    unsigned int key;
    char plain;
    char shifted;
};

// The characters of the US layout's printing keys other than letters.
constexpr KeyCharacters kUSKeys[] = {
    {'0', '0', ')'},           {'1', '1', '!'},          {'2', '2', '@'},
    {'3', '3', '#'},           {'4', '4', '$'},          {'5', '5', '%'},
    {'6', '6', '^'},           {'7', '7', '&'},          {'8', '8', '*'},
    {'9', '9', '('},           {VK_SPACE, ' ', ' '},     {VK_OEM_1, ';', ':'},
    {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},     {VK_OEM_3, '`', '~'},
    {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},
    {VK_OEM_7, '\'', '"'},     {VK_OEM_102, '\\', '|'},  {VK_MULTIPLY, '*', '*'},
    {VK_ADD, '+', '+'},        {VK_SUBTRACT, '-', '-'},  {VK_DIVIDE, '/', '/'},
    {VK_BACK, '\b', '\b'},     {VK_TAB, '\t', '\t'},     {VK_RETURN, '\r', '\r'},
    {VK_ESCAPE, 0x1B, 0x1B},
};

} // namespace

BackendWindow* CreatePlainWindow(const WindowDescription&)
{
    return new BackendWindow;
}

void DestroyPlainWindow(BackendWindow* window)
{
    delete window;
}

COLORREF ReadBufferPixel(BackendWindow*, const WindowPixels& pixels, int x, int y)
{
    const std::uint32_t word = pixels.pixels[static_cast<std::size_t>(y) * pixels.width + x];
    return RGB((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
}

unsigned int TranslateKeyUSLayout(unsigned int virtualKey, unsigned int, bool,
                                  const unsigned char state[256])
{
    return TranslateKeyUS(virtualKey, state);
}

const WindowBackend& Backend()
{
    return *TheChoice().backend;
}

unsigned int TranslateKeyUS(unsigned int virtualKey, const unsigned char state[256])
{
    const bool shift = state[VK_SHIFT] & 0x80;
    const bool control = state[VK_CONTROL] & 0x80;
    const bool alt = state[VK_MENU] & 0x80;
    if (control && alt)
        return 0;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
    {
        if (control)
            return virtualKey - 'A' + 1;
        const bool upper = shift != static_cast<bool>(state[VK_CAPITAL] & 0x01);
        return upper ? virtualKey : virtualKey - 'A' + 'a';
    }
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
        return (state[VK_NUMLOCK] & 0x01) ? '0' + (virtualKey - VK_NUMPAD0) : 0;
    if (virtualKey == VK_DECIMAL)
        return (state[VK_NUMLOCK] & 0x01) ? '.' : 0;
    for (const KeyCharacters& entry : kUSKeys)
        if (entry.key == virtualKey)
        {
            if (control && virtualKey != VK_BACK && virtualKey != VK_RETURN &&
                virtualKey != VK_ESCAPE)
                return 0;
            return static_cast<unsigned char>(shift ? entry.shifted : entry.plain);
        }
    return 0;
}

} // namespace window

const char* GetWindowBackendName()
{
    return window::Backend().name;
}

WindowBackendReason GetWindowBackendReason()
{
    return window::TheChoice().reason;
}

std::string DescribeWindowBackend()
{
    const window::Choice& choice = window::TheChoice();
    std::string why;
    switch (choice.reason)
    {
    case WindowBackendReason::displaySet:
        why = "DISPLAY=" + choice.display;
        break;
    case WindowBackendReason::headlessRequested:
        why = "QM_WINDOW_BACKEND=headless";
        break;
    case WindowBackendReason::displayUnset:
        why = "DISPLAY is not set";
        break;
    case WindowBackendReason::displayUnreachable:
        why = "the X server of DISPLAY=" + choice.display + " cannot be reached";
        break;
    }
    return std::string(choice.backend->name) + " (" + why + ")";
}

} // namespace quillomard::platform
