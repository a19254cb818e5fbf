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

// The outcome of the one selection. After Choose returns, backend is not null; display is kept for
// DescribeWindowBackend.
struct Choice
{
    const WindowBackend* backend = nullptr;
    WindowBackendReason reason = WindowBackendReason::displayUnset;
    std::string display;
};

// Tries the cases in order of precedence. A headless request wins even when DISPLAY is set, and
// X11 is initialised only when there is no such request and DISPLAY is not empty. Other values of
// QM_WINDOW_BACKEND have no effect.
Choice Choose()
{
    const char* forced = std::getenv("QM_WINDOW_BACKEND");
    const char* display = std::getenv("DISPLAY");
    Choice choice;
    // Copied, because a later change to the environment may invalidate getenv's pointer. An unset
    // and an empty DISPLAY are treated alike from here on.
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
    // Reached in every case but a successful X11 start, with reason already set to say why.
    HeadlessBackend().initialize();
    choice.backend = &HeadlessBackend();
    return choice;
}

// Choose runs once, at the first call from any thread, and threads that arrive meanwhile wait for
// it. Later changes to the environment variables therefore have no effect, and the reference stays
// valid.
const Choice& TheChoice()
{
    static const Choice choice = Choose();
    return choice;
}

// One key with its characters without and with Shift. Caps Lock does not affect these keys.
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

// Pairs a physical key position with its virtual key. The prefix tells apart keys that share a low
// byte: 0x1D is the left Control, 0xE01D the right one.
struct ScanCodeKey
{
    unsigned int scanCode; // set 1; 0xE0 in the high byte for an extended key
    unsigned int key;
};

// Where the US layout has its keys. The keypad's keys are those Num Lock
// gives; its Enter (0xE01C) has no key of its own.
constexpr ScanCodeKey kUSScanCodes[] = {
    {0x01, VK_ESCAPE},
    {0x02, '1'},
    {0x03, '2'},
    {0x04, '3'},
    {0x05, '4'},
    {0x06, '5'},
    {0x07, '6'},
    {0x08, '7'},
    {0x09, '8'},
    {0x0A, '9'},
    {0x0B, '0'},
    {0x0C, VK_OEM_MINUS},
    {0x0D, VK_OEM_PLUS},
    {0x0E, VK_BACK},
    {0x0F, VK_TAB},
    {0x10, 'Q'},
    {0x11, 'W'},
    {0x12, 'E'},
    {0x13, 'R'},
    {0x14, 'T'},
    {0x15, 'Y'},
    {0x16, 'U'},
    {0x17, 'I'},
    {0x18, 'O'},
    {0x19, 'P'},
    {0x1A, VK_OEM_4},
    {0x1B, VK_OEM_6},
    {0x1C, VK_RETURN},
    {0x1D, VK_LCONTROL},
    {0x1E, 'A'},
    {0x1F, 'S'},
    {0x20, 'D'},
    {0x21, 'F'},
    {0x22, 'G'},
    {0x23, 'H'},
    {0x24, 'J'},
    {0x25, 'K'},
    {0x26, 'L'},
    {0x27, VK_OEM_1},
    {0x28, VK_OEM_7},
    {0x29, VK_OEM_3},
    {0x2A, VK_LSHIFT},
    {0x2B, VK_OEM_5},
    {0x2C, 'Z'},
    {0x2D, 'X'},
    {0x2E, 'C'},
    {0x2F, 'V'},
    {0x30, 'B'},
    {0x31, 'N'},
    {0x32, 'M'},
    {0x33, VK_OEM_COMMA},
    {0x34, VK_OEM_PERIOD},
    {0x35, VK_OEM_2},
    {0x36, VK_RSHIFT},
    {0x37, VK_MULTIPLY},
    {0x38, VK_LMENU},
    {0x39, VK_SPACE},
    {0x3A, VK_CAPITAL},
    {0x3B, VK_F1},
    {0x3C, VK_F1 + 1},
    {0x3D, VK_F1 + 2},
    {0x3E, VK_F1 + 3},
    {0x3F, VK_F1 + 4},
    {0x40, VK_F1 + 5},
    {0x41, VK_F1 + 6},
    {0x42, VK_F1 + 7},
    {0x43, VK_F1 + 8},
    {0x44, VK_F10},
    {0x45, VK_NUMLOCK},
    {0x46, VK_SCROLL},
    {0x47, VK_NUMPAD0 + 7},
    {0x48, VK_NUMPAD0 + 8},
    {0x49, VK_NUMPAD0 + 9},
    {0x4A, VK_SUBTRACT},
    {0x4B, VK_NUMPAD0 + 4},
    {0x4C, VK_NUMPAD0 + 5},
    {0x4D, VK_NUMPAD0 + 6},
    {0x4E, VK_ADD},
    {0x4F, VK_NUMPAD0 + 1},
    {0x50, VK_NUMPAD0 + 2},
    {0x51, VK_NUMPAD0 + 3},
    {0x52, VK_NUMPAD0},
    {0x53, VK_DECIMAL},
    {0x56, VK_OEM_102},
    {0x57, VK_F1 + 10},
    {0x58, VK_F12},
    {0xE01D, VK_RCONTROL},
    {0xE035, VK_DIVIDE},
    {0xE037, VK_SNAPSHOT},
    {0xE038, VK_RMENU},
    {0xE045, VK_PAUSE},
    {0xE047, VK_HOME},
    {0xE048, VK_UP},
    {0xE049, VK_PRIOR},
    {0xE04B, VK_LEFT},
    {0xE04D, VK_RIGHT},
    {0xE04F, VK_END},
    {0xE050, VK_DOWN},
    {0xE051, VK_NEXT},
    {0xE052, VK_INSERT},
    {0xE053, VK_DELETE},
    {0xE05B, VK_LWIN},
    {0xE05C, VK_RWIN},
    {0xE05D, VK_APPS},
};

// The common key of a sided modifier.
unsigned int CommonKey(unsigned int key)
{
    switch (key)
    {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    // Keys without sides pass through unchanged, so MapVirtualKey can call this for every entry.
    default:
        return key;
    }
}

} // namespace

// The caller owns the result and releases it through DestroyPlainWindow.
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
    // Rows follow each other without padding, top row index 0, and x and y must lie inside the
    // buffer. With a width of 100, the point (5, 2) is element 205. The cast comes first so that
    // the product is computed in size_t.
    const std::uint32_t word = pixels.pixels[static_cast<std::size_t>(y) * pixels.width + x];
    // Red is taken from bits 16 to 23 of the word and blue from the lowest byte.
    return RGB((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
}

// Fits the table's translateKey signature; the scan code and the extended flag are ignored because
// the US translation needs only the virtual key.
unsigned int TranslateKeyUSLayout(unsigned int virtualKey, unsigned int, bool,
                                  const unsigned char state[256])
{
    return TranslateKeyUS(virtualKey, state);
}

// The first call may start a back end, including an attempt to reach the X server.
const WindowBackend& Backend()
{
    return *TheChoice().backend;
}

// Reads the state array with 0x80 as "held down" and 0x01 as "toggled on". Shift, Control and Alt
// are looked up under their common keys, so a caller that tracks left and right keys must set
// those entries too. Letters and keypad keys are settled before the table is searched.
unsigned int TranslateKeyUS(unsigned int virtualKey, const unsigned char state[256])
{
    const bool shift = state[VK_SHIFT] & 0x80;
    const bool control = state[VK_CONTROL] & 0x80;
    const bool alt = state[VK_MENU] & 0x80;
    // Control with Alt makes no character, whatever the key.
    if (control && alt)
        return 0;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
    {
        // Control turns letters into control codes 1 to 26, regardless of Shift and Caps Lock:
        // Ctrl+C gives 3.
        if (control)
            return virtualKey - 'A' + 1;
        // Shift and Caps Lock cancel each other: either alone gives 'A', both together give 'a'.
        const bool upper = shift != static_cast<bool>(state[VK_CAPITAL] & 0x01);
        return upper ? virtualKey : virtualKey - 'A' + 'a';
    }
    // Without Num Lock the keypad digits make no character, and neither does the decimal key
    // below.
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
        return (state[VK_NUMLOCK] & 0x01) ? '0' + (virtualKey - VK_NUMPAD0) : 0;
    if (virtualKey == VK_DECIMAL)
        return (state[VK_NUMLOCK] & 0x01) ? '.' : 0;
    for (const KeyCharacters& entry : kUSKeys)
        if (entry.key == virtualKey)
        {
            // Among the table's keys, only Backspace, Enter and Escape keep their character while
            // Control is held; Ctrl+Tab and Ctrl+1 give 0.
            if (control && virtualKey != VK_BACK && virtualKey != VK_RETURN &&
                virtualKey != VK_ESCAPE)
                return 0;
            return static_cast<unsigned char>(shift ? entry.shifted : entry.plain);
        }
    return 0;
}

} // namespace window

// Supports only the two mappings from scan code to virtual key; other map types and unknown codes
// give 0. Code 0x36 yields VK_RSHIFT with MAPVK_VSC_TO_VK_EX but VK_SHIFT with MAPVK_VSC_TO_VK.
unsigned int MapVirtualKey(unsigned int code, unsigned int mapType)
{
    if (mapType != MAPVK_VSC_TO_VK && mapType != MAPVK_VSC_TO_VK_EX)
        return 0;
    for (const window::ScanCodeKey& entry : window::kUSScanCodes)
        if (entry.scanCode == code)
            return mapType == MAPVK_VSC_TO_VK ? window::CommonKey(entry.key) : entry.key;
    return 0;
}

// Makes the choice if nothing has yet, as do the two queries below.
const char* GetWindowBackendName()
{
    return window::Backend().name;
}

WindowBackendReason GetWindowBackendReason()
{
    return window::TheChoice().reason;
}

// Builds the back end's name followed by the reason in parentheses, using the DISPLAY value seen
// when the choice was made rather than the current one.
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
