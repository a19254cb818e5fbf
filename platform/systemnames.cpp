/*
 * Wraps gethostname, getpwuid_r and uname, and separately reads up to three dotted numbers from
 * the start of a release text. Results are gathered in locals and reach the caller's outputs only
 * after the call or the parse has succeeded.
 */
#include "platform/systemnames.h"

#include <cerrno>
#include <climits>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace quillomard::platform
{

bool GetHostName(std::string& name)
{
    char buffer[HOST_NAME_MAX + 1] = {};
    // One byte less than the buffer is offered, so the last zero stays and ends the text.
    if (gethostname(buffer, sizeof buffer - 1) != 0)
        return false;
    name = buffer;
    return true;
}

bool GetLoginName(std::string& name)
{
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    for (;;)
    {
        const int error = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the entry's strings did not fit. The buffer doubles, from 1024 when sysconf
        // gives no hint, until it holds at least 1 MiB.
        if (error == ERANGE && buffer.size() < (std::size_t{1} << 20))
        {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || found == nullptr || found->pw_name == nullptr)
            return false;
        name = found->pw_name;
        return true;
    }
}

bool GetSystemRelease(SystemRelease& release)
{
    utsname names{};
    if (uname(&names) != 0)
        return false;
    release.name = names.sysname;
    release.release = names.release;
    release.version = names.version;
    return true;
}

bool ParseKernelRelease(const std::string& release, unsigned int& major, unsigned int& minor,
                        unsigned int& patch)
{
    // Numbers not reached stay 0: "6.1-rc2" gives 6, 1 and 0, because the '-' after the 1 ends the
    // loop.
    unsigned int numbers[3] = {0, 0, 0};
    std::size_t at = 0;
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (i > 0)
        {
            // Another number only after a dot that a digit follows.
            if (at + 1 >= release.size() || release[at] != '.' || release[at + 1] < '0' ||
                release[at + 1] > '9')
                break;
            ++at;
        }
        else if (release.empty() || release[0] < '0' || release[0] > '9')
            return false;
        unsigned long value = 0;
        for (; at < release.size() && release[at] >= '0' && release[at] <= '9'; ++at)
        {
            value = value * 10 + static_cast<unsigned long>(release[at] - '0');
            // Checked after each digit, before value can outgrow a 64-bit unsigned long.
            if (value > UINT_MAX)
                return false;
        }
        numbers[i] = static_cast<unsigned int>(value);
    }
    major = numbers[0];
    minor = numbers[1];
    patch = numbers[2];
    return true;
}

} // namespace quillomard::platform
