#include "platform/desktop.h"

#include <cstdlib>
#include <string>

namespace quillomard::platform
{

namespace
{

constexpr DisplaySettings kHeadlessDesktop{1024, 768, 32, 60};
constexpr unsigned long kLargestSide = 65535;

// One side of a WIDTHxHEIGHT text: digits only, 1 to kLargestSide.
bool ParseSide(const std::string& text, unsigned int& side)
{
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(text);
    if (value == 0 || value > kLargestSide)
        return false;
    side = static_cast<unsigned int>(value);
    return true;
}

bool ReadHeadlessDesktop(DisplaySettings& settings)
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

} // namespace

bool GetDesktopDisplaySettings(DisplaySettings& settings)
{
    return ReadHeadlessDesktop(settings);
}

bool GetDesktopWorkArea(int& left, int& top, int& right, int& bottom)
{
    DisplaySettings desktop;
    if (!GetDesktopDisplaySettings(desktop))
        return false;
    left = 0;
    top = 0;
    right = static_cast<int>(desktop.width);
    bottom = static_cast<int>(desktop.height);
    return true;
}

} // namespace quillomard::platform
