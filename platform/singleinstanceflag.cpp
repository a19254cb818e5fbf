#include "platform/singleinstanceflag.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

SingleInstanceFlagHandle AcquireSingleInstanceFlag(const std::string& name)
{
    if (name.empty())
        return nullptr;
    // Each open is an open file description of its own, so a second flag of
    // the same name in this process is refused just like one in another.
    const int file = open(GetSingleInstanceFlagFileName(name).c_str(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0)
        return nullptr;
    if (flock(file, LOCK_EX | LOCK_NB) != 0)
    {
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
