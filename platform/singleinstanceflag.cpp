#include "platform/singleinstanceflag.h"

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quillomard::platform
{

struct SingleInstanceFlagObject
{
    int file;
};

namespace
{

// FNV-1a, 64 bits: stable across runs and builds, so every process of every
// variant finds the same file for a name.
std::uint64_t HashName(const std::string& name)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : name)
    {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string LockFolder()
{
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"})
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    return "/tmp";
}

} // namespace

std::string GetSingleInstanceFlagFileName(const std::string& name)
{
    char file[48];
    std::snprintf(file, sizeof file, "/quillomard-%016" PRIx64 ".lock", HashName(name));
    std::string folder = LockFolder();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return (folder == "/" ? std::string() : folder) + file;
}

SingleInstanceFlagHandle AcquireSingleInstanceFlag(const std::string& name, std::string& problem)
{
    problem.clear();
    if (name.empty())
        return nullptr;
    // Each open is an open file description of its own, so a second flag of
    // the same name in this process is refused just like one in another.
    const std::string path = GetSingleInstanceFlagFileName(name);
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0)
    {
        problem = "the lock file " + path + " cannot be opened (" + std::strerror(errno) + ")";
        return nullptr;
    }
    if (flock(file, LOCK_EX | LOCK_NB) != 0)
    {
        // Only a lock held elsewhere means another holder.
        if (errno != EWOULDBLOCK)
            problem = "the lock file " + path + " cannot be locked (" + std::strerror(errno) + ")";
        close(file);
        return nullptr;
    }
    // The name in the file tells a person which flag it is.
    if (ftruncate(file, 0) == 0)
    {
        const std::string text = name + "\n";
        [[maybe_unused]] const ssize_t written = write(file, text.data(), text.size());
    }
    return new SingleInstanceFlagObject{file};
}

void ReleaseSingleInstanceFlag(SingleInstanceFlagHandle flag)
{
    if (!flag)
        return;
    close(flag->file);
    delete flag;
}

} // namespace quillomard::platform
