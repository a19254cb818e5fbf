/*
 * Answers questions about the host by calling the platform layer and shaping its results for the
 * caller. Queries with several optional outputs collect everything in local variables and pass it
 * through Put only after success, so a failure leaves the caller's variables as they were. The
 * functions that return text have no failure result and fall back to an empty string, fixed text
 * or zeros. No state is kept between calls.
 */
#include "basetools/platforminfo.h"

#include "platform/environment.h"
#include "platform/systemnames.h"

namespace quillomard::platform_info
{

namespace
{

void Put(unsigned int* out, unsigned int value)
{
    if (out != nullptr)
        *out = value;
}

} // namespace

std::string GetMachineName()
{
    std::string name;
    // On failure a new empty string is returned, whatever the call may have left in name.
    return platform::GetHostName(name) ? name : std::string();
}

std::string GetUserName()
{
    std::string name;
    return platform::GetLoginName(name) ? name : std::string();
}

// The two arguments must be different strings: out is written before the comparison, so passing
// one object for both would always give false.
bool ExpandEnvironmentVariable(const std::string& text, std::string& out)
{
    out = platform::ExpandEnvironmentStrings(text);
    return out != text;
}

bool GetOperatingSystemVersion(unsigned int* major, unsigned int* minor, unsigned int* build,
                               unsigned int* servicePackMajor, unsigned int* servicePackMinor)
{
    platform::SystemRelease release;
    unsigned int numbers[3];
    // The order matters: the release text must be read before it can be parsed, and both steps
    // must succeed before the first Put.
    if (!platform::GetSystemRelease(release) ||
        !platform::ParseKernelRelease(release.release, numbers[0], numbers[1], numbers[2]))
        return false;
    Put(major, numbers[0]);
    Put(minor, numbers[1]);
    Put(build, numbers[2]);
    Put(servicePackMajor, 0);
    Put(servicePackMinor, 0);
    return true;
}

bool RunningOnWindows2000()
{
    return false;
}

bool RunningOnWindowsXP()
{
    return false;
}

std::string GetOperatingSystemDescription()
{
    platform::SystemRelease release;
    if (!platform::GetSystemRelease(release))
        return "Linux / 0.0.0";
    // The version part is left out when empty, so an empty name with release "6.1.0" and no
    // version gives "Linux / 6.1.0".
    std::string description = release.name.empty() ? "Linux" : release.name;
    description += " / " + release.release;
    if (!release.version.empty())
        description += " / " + release.version;
    return description;
}

bool GetWorkArea(unsigned int* width, unsigned int* height, unsigned int* left, unsigned int* top)
{
    int l = 0, t = 0, r = 0, b = 0;
    if (!platform::GetDesktopWorkArea(l, t, r, b))
        return false;
    // The platform gives edges, not sizes: left 0, top 27, right 1920, bottom 1080 yield width
    // 1920, height 1053 and top 27.
    Put(width, static_cast<unsigned int>(r - l));
    Put(height, static_cast<unsigned int>(b - t));
    Put(left, static_cast<unsigned int>(l));
    Put(top, static_cast<unsigned int>(t));
    return true;
}

bool GetDesktopDisplayMode(platform::DisplaySettings& settings)
{
    settings = platform::DisplaySettings{};
    return platform::GetDesktopDisplaySettings(settings);
}

bool GetDesktopDisplayMode(unsigned int* width, unsigned int* height, unsigned int* bitsPerPixel,
                           unsigned int* frequency)
{
    platform::DisplaySettings settings;
    if (!GetDesktopDisplayMode(settings))
        return false;
    Put(width, settings.width);
    Put(height, settings.height);
    Put(bitsPerPixel, settings.bitsPerPixel);
    Put(frequency, settings.frequency);
    return true;
}

std::string GetDesktopDisplayModeDescription()
{
    // The zeros matter because the query's result is ignored and a failed query writes nothing;
    // the text is then "0 x 0 x 0 @ 0".
    unsigned int mode[4] = {0, 0, 0, 0};
    GetDesktopDisplayMode(&mode[0], &mode[1], &mode[2], &mode[3]);
    return std::to_string(mode[0]) + " x " + std::to_string(mode[1]) + " x " +
           std::to_string(mode[2]) + " @ " + std::to_string(mode[3]);
}

} // namespace quillomard::platform_info
