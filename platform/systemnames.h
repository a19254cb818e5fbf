// Names the operating system gives to this machine, its user and itself.
// Each query answers false, with its output left alone, when the system
// refuses.
#pragma once

#include <string>

namespace quillomard::platform
{

// The host name as gethostname reports it, at its full length.
bool GetHostName(std::string& name);

// The login name of the effective user, from the password database.
bool GetLoginName(std::string& name);

// What uname says of the running kernel.
struct SystemRelease
{
    std::string name;    // "Linux"
    std::string release; // "6.1.0-18-amd64"
    std::string version; // "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)"
};

bool GetSystemRelease(SystemRelease& release);

// The leading numbers of a kernel release text ("6.1.0-18-amd64" gives 6, 1
// and 0); a number the text does not have is 0. False, with nothing written,
// when the text does not start with a number.
bool ParseKernelRelease(const std::string& release, unsigned int& major, unsigned int& minor,
                        unsigned int& patch);

} // namespace quillomard::platform
