/*
 * Gives the window layer a desktop and a pointer that exist only in memory. The functions here are
 * reached through the table at the end, which HeadlessBackend hands out. The desktop geometry is
 * parsed from the environment on each query and the work area is derived from it, while the
 * pointer is the one piece of shared state and has its own lock.
 */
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
    // The digit check and the five-character limit come first because std::stoul throws on text
    // without a number and on overflow. Five digits still allow 99999, so the range is tested
    // again after conversion.
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(text);
    if (value == 0 || value > kLargestDesktopSide)
        return false;
    side = static_cast<unsigned int>(value);
    return true;
}

// One coordinate of the origin: a sign and 1 to 5 digits.
bool ParseOffset(const std::string& text, int& offset)
{
    if (text.size() < 2 || text.size() > 6 || (text[0] != '+' && text[0] != '-') ||
        text.find_first_not_of("0123456789", 1) != std::string::npos)
        return false;
    const int value = std::stoi(text.substr(1));
    offset = text[0] == '-' ? -value : value;
    return true;
}

bool GetDesktop(DisplaySettings& settings)
{
    // Parsing fills a copy, so a failure halfway leaves the caller's settings untouched.
    DisplaySettings mode = kHeadlessDesktop;
    if (const char* size = std::getenv("QM_HEADLESS_DESKTOP"))
    {
        std::string text = size;
        // The origin is optional and is cut off before the size is parsed. With 1920x1080-1920+0
        // the origin is -1920+0, giving left -1920 and top 0, and 1920x1080 remains.
        const std::size_t originAt = text.find_first_of("+-");
        if (originAt != std::string::npos)
        {
            const std::string origin = text.substr(originAt);
            const std::size_t second = origin.find_first_of("+-", 1);
            if (second == std::string::npos || !ParseOffset(origin.substr(0, second), mode.left) ||
                !ParseOffset(origin.substr(second), mode.top))
                return false;
            text.resize(originAt);
        }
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
    area = RECT{desktop.left, desktop.top, desktop.left + static_cast<int>(desktop.width),
                desktop.top + static_cast<int>(desktop.height)};
    return true;
}

// The pointer of the headless desktop. Never destroyed: a thread may still
// ask for it while the process exits.
struct Pointer
{
    // Taken inside the core lock when OnMessageRetrieved moves the pointer, so nothing may take
    // the core lock while holding this one.
    std::mutex lock;
    POINT at;
};

Pointer& ThePointer()
{
    static Pointer* pointer = new Pointer;
    return *pointer;
}

bool GetPointer(POINT& point)
{
    Pointer& pointer = ThePointer();
    std::lock_guard lock(pointer.lock);
    point = pointer.at;
    return true;
}

bool SetPointer(int x, int y)
{
    Pointer& pointer = ThePointer();
    std::lock_guard lock(pointer.lock);
    pointer.at = POINT{x, y};
    return true;
}

// Windows, painting, keys and synthetic input keep the table's defaults.
const WindowBackend kHeadless{
    .name = "headless",
    .pointerFollowsMessages = true,
    .getCursorPos = &GetPointer,
    .setCursorPos = &SetPointer,
    .getDesktopSettings = &GetDesktop,
    .getWorkArea = &GetWorkArea,
};

} // namespace

const WindowBackend& HeadlessBackend()
{
    return kHeadless;
}

} // namespace quillomard::platform::window
