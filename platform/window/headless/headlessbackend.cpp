#include "platform/window/headless/headlessbackend.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace quillomard::platform::window
{

namespace
{

constexpr DisplaySettings kHeadlessDesktop{1024, 768, 32, 60};
constexpr unsigned long kLargestDesktopSide = 65535;

// One side of a WIDTHxHEIGHT text: digits only, 1 to kLargestDesktopSide.
bool ParseSide(const std::string& text, unsigned int& side)
{
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(text);
    if (value == 0 || value > kLargestDesktopSide)
        return false;
    side = static_cast<unsigned int>(value);
    return true;
}

bool GetDesktop(DisplaySettings& settings)
{
    DisplaySettings mode = kHeadlessDesktop;
    if (const char* size = std::getenv("QM_HEADLESS_DESKTOP"))
    {
        const std::string text = size;
        const std::size_t cross = text.find_first_of("xX");
        if (cross == std::string::npos || !ParseSide(text.substr(0, cross), mode.width) ||
            !ParseSide(text.substr(cross + 1), mode.height))
            return false;
    }
    settings = mode;
    return true;
}

bool GetWorkArea(RECT& area)
{
    DisplaySettings desktop;
    if (!GetDesktop(desktop))
        return false;
    area = RECT{0, 0, static_cast<int>(desktop.width), static_cast<int>(desktop.height)};
    return true;
}

// The pointer of the headless desktop.
std::mutex g_pointerLock;
POINT g_pointer;

bool GetPointer(POINT& point)
{
    std::lock_guard lock(g_pointerLock);
    point = g_pointer;
    return true;
}

bool SetPointer(int x, int y)
{
    std::lock_guard lock(g_pointerLock);
    g_pointer = POINT{x, y};
    return true;
}

BackendWindow* Create(const WindowDescription&)
{
    return new BackendWindow;
}

void Destroy(BackendWindow* window)
{
    delete window;
}

COLORREF ReadPixel(BackendWindow*, const WindowPixels& pixels, int x, int y)
{
    const std::uint32_t word = pixels.pixels[static_cast<std::size_t>(y) * pixels.width + x];
    return RGB((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
}

unsigned int Translate(unsigned int virtualKey, unsigned int, bool, const unsigned char state[256])
{
    return TranslateKeyUS(virtualKey, state);
}

const WindowBackend kHeadless{
    "headless",
    true,
    [] { return true; },
    &Create,
    &Destroy,
    [](BackendWindow*, const RECT&) {},
    [](BackendWindow*, ShowState, bool) {},
    [](BackendWindow*, const std::string&) {},
    [](BackendWindow*, std::uint32_t, std::uint32_t) {},
    [](BackendWindow*) {},
    [](BackendWindow*) {},
    [](BackendWindow*, const WindowPixels&, const RECT&) {},
    &ReadPixel,
    [](BackendWindow*, bool, COLORREF, unsigned char, unsigned int) {},
    [](HCURSOR, bool) {},
    &GetPointer,
    &SetPointer,
    [](BackendWindow*) {},
    &GetDesktop,
    &GetWorkArea,
    &Translate,
    nullptr,
    nullptr,
};

} // namespace

const WindowBackend& HeadlessBackend()
{
    return kHeadless;
}

} // namespace quillomard::platform::window
