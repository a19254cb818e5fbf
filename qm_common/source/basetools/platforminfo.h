// Questions about the machine the system runs on: names, environment
// expansion, the operating-system version and the desktop. Nothing throws:
// names come back empty and queries false when the system refuses, and a null
// output pointer skips that result.
#pragma once

#include "platform/desktop.h"

#include <string>

namespace quillomard::platform_info
{

// The host name; empty when it cannot be read.
std::string GetMachineName();

// The login name of the effective user; empty when it cannot be read.
std::string GetUserName();

// out = text with every %NAME% of a set variable replaced by its value; a
// reference to an unset variable stays as written. True only when out differs
// from text, so a text without references, or with unset ones only, gives false.
bool ExpandEnvironmentVariable(const std::string& text, std::string& out);

// The kernel's release numbers (6.1.0 for "6.1.0-18-amd64") as major, minor
// and build; Linux has no service packs, so those are 0. False, with nothing
// written, when the release cannot be read.
bool GetOperatingSystemVersion(unsigned int* major, unsigned int* minor, unsigned int* build,
                               unsigned int* servicePackMajor, unsigned int* servicePackMinor);

// Never true here; kept for callers that ask.
bool RunningOnWindows2000();
bool RunningOnWindowsXP();

// The system name, release and version as uname gives them, joined by " / ":
// "Linux / 6.1.0-18-amd64 / #1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)";
// "Linux / 0.0.0" when uname fails.
std::string GetOperatingSystemDescription();

// The desktop area windows may cover. False, with nothing written, when it
// cannot be read.
bool GetWorkArea(unsigned int* width, unsigned int* height, unsigned int* left, unsigned int* top);

// The primary display's current mode; the record is zeroed first, so a failed
// query leaves zeros.
bool GetDesktopDisplayMode(platform::DisplaySettings& settings);

// The same, by field; false, with nothing written, when the query fails.
bool GetDesktopDisplayMode(unsigned int* width, unsigned int* height, unsigned int* bitsPerPixel,
                           unsigned int* frequency);

// "1024 x 768 x 32 @ 60"; zeros when the query fails.
std::string GetDesktopDisplayModeDescription();

} // namespace quillomard::platform_info
