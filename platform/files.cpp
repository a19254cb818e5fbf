#include "platform/files.h"

#include "platform/regularfile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillomard::platform
{

namespace
{

// Attempts at a fresh name before a unique file is given up; each name has
// 2^32 choices, so only a full or broken directory gets that far.
constexpr int kUniqueNameAttempts = 100;

bool IsValid(const std::string& path)
{
    return path.find('\0') == std::string::npos;
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }

    // Closes now, so that a late write error is seen.
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool IsSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder part of a path with its trailing '/', or empty for the working directory.
std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string RandomHex()
{
    std::uint32_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof value))
    {
        // Without the system's random source, still a different number each
        // time; exclusive creation keeps the names unique either way.
        static std::atomic<std::uint32_t> counter{0};
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        value = static_cast<std::uint32_t>(ticks) ^ (static_cast<std::uint32_t>(::getpid()) << 16) ^
                (++counter * 2654435761u);
    }
    std::array<char, 9> text{};
    std::snprintf(text.data(), text.size(), "%08X", static_cast<unsigned int>(value));
    return text.data();
}

// Calls create with fresh names until it succeeds or fails for a reason other
// than the name being taken (create leaves errno set on failure).
template <typename Create>
bool CreateWithUniqueName(const std::string& directory, const std::string& prefix,
                          const std::string& suffix, std::string& path, Create create)
{
    for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt)
    {
        std::string name = directory + prefix + RandomHex() + suffix;
        if (create(name))
        {
            path = std::move(name);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool CopyData(int in, int out)
{
    constexpr std::size_t kChunk = 128 * 1024;
    const auto buffer = std::make_unique<char[]>(kChunk);
    for (;;)
    {
        const ssize_t got = ::read(in, buffer.get(), kChunk);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        if (!WriteAll(out, buffer.get(), static_cast<std::size_t>(got)))
            return false;
    }
}

// Makes a directory's entries durable; file systems that cannot do it are taken as done.
void SyncDirectory(const std::string& directory)
{
    const std::string path = directory.empty() ? std::string(".") : directory;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen())
        ::fsync(fd.Get());
}

// Fills an open, empty file with the source's data, permission bits and times.
bool FillCopy(int in, const struct stat& source, int out, bool flush)
{
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    return CopyData(in, out) && ::fchmod(out, source.st_mode & 0777) == 0 &&
           ::futimens(out, times) == 0 && (!flush || ::fsync(out) == 0);
}

// flush: the copy is on the disk before this returns (a move removes its
// source next). forMove: a symbolic link at the target is replaced itself, as
// a rename would, rather than the file it names.
bool CopyImpl(const std::string& from, const std::string& to, bool overwrite, bool flush,
              bool forMove)
{
    if (!IsValid(from) || !IsValid(to))
        return false;
    // Only a regular file is read, and a pipe or a device is turned down
    // without waiting for its peer.
    RegularFile sourceFile;
    if (!sourceFile.OpenForReading(from))
        return false;
    FileDescriptor in(sourceFile.ReleaseDescriptor());
    struct stat source
    {
    };
    if (::fstat(in.Get(), &source) != 0)
        return false;

    std::string target = to;
    struct stat existing
    {
    };
    if (::stat(to.c_str(), &existing) == 0)
    {
        if (IsSameFile(existing, source) || !overwrite || S_ISDIR(existing.st_mode))
            return false;
        // A copy replaces only a regular file: the rename would turn a device
        // or a pipe (or the one a link names) into a file.
        if (!forMove && RefusalToReplace(to) != FileRefusal::none)
            return false;
        struct stat link
        {
        };
        if (!forMove && ::lstat(to.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        {
            // Replace the file the link names, and keep the link.
            std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(to.c_str(), nullptr),
                                                                 &std::free);
            if (!resolved)
                return false;
            target = resolved.get();
        }
    }

    if (!overwrite)
    {
        FileDescriptor out(
            ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
        if (!out.IsOpen())
            return false;
        if (FillCopy(in.Get(), source, out.Get(), flush) && out.Close())
        {
            if (flush)
                SyncDirectory(DirectoryOf(target));
            return true;
        }
        out.Close();
        ::unlink(target.c_str());
        return false;
    }

    const std::string directory = DirectoryOf(target);
    int outFd = -1;
    std::string temporary;
    const auto open = [&outFd](const std::string& name)
    {
        outFd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        return outFd >= 0;
    };
    if (!CreateWithUniqueName(directory, ".qmcopy-", ".tmp", temporary, open))
        return false;
    FileDescriptor out(outFd);
    if (FillCopy(in.Get(), source, out.Get(), flush) && out.Close() &&
        ::rename(temporary.c_str(), target.c_str()) == 0)
    {
        if (flush)
            SyncDirectory(directory);
        return true;
    }
    out.Close();
    ::unlink(temporary.c_str());
    return false;
}

bool ReadLink(const std::string& path, std::string& text)
{
    std::string buffer(256, '\0');
    for (;;)
    {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) < buffer.size())
        {
            buffer.resize(static_cast<std::size_t>(length));
            text = std::move(buffer);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Linux itself follows at most 40 links in a path.
constexpr int kMaxLinkHops = 40;

// Makes the link anew at the target, which a rename across file systems cannot move.
bool RecreateLink(const std::string& from, const std::string& to, bool overwrite)
{
    std::string text;
    if (!ReadLink(from, text))
        return false;
    if (!overwrite)
        return ::symlink(text.c_str(), to.c_str()) == 0;

    std::string temporary;
    const auto make = [&text](const std::string& name)
    {
        return ::symlink(text.c_str(), name.c_str()) == 0;
    };
    if (!CreateWithUniqueName(DirectoryOf(to), ".qmlink-", ".tmp", temporary, make))
        return false;
    if (::rename(temporary.c_str(), to.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

} // namespace

bool GetFileInfo(const std::string& path, bool followLinks, FileInfo& info)
{
    struct stat status
    {
    };
    if (!IsValid(path) ||
        (followLinks ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status)) != 0)
        return false;
    if (S_ISREG(status.st_mode))
        info.kind = FileKind::Regular;
    else if (S_ISDIR(status.st_mode))
        info.kind = FileKind::Directory;
    else if (S_ISLNK(status.st_mode))
        info.kind = FileKind::SymbolicLink;
    else
        info.kind = FileKind::Other;
    info.ownerWritable = (status.st_mode & S_IWUSR) != 0;
    info.device = status.st_dev;
    info.inode = status.st_ino;
    return true;
}

bool GetWorkingDirectory(std::string& path)
{
    std::string buffer(256, '\0');
    for (;;)
    {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
        {
            buffer.resize(buffer.find('\0'));
            path = std::move(buffer);
            return true;
        }
        if (errno != ERANGE)
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

bool SetWorkingDirectory(const std::string& path)
{
    return IsValid(path) && ::chdir(path.c_str()) == 0;
}

bool RemoveFile(const std::string& path)
{
    return IsValid(path) && ::unlink(path.c_str()) == 0;
}

bool RemoveEmptyDirectory(const std::string& path)
{
    return IsValid(path) && ::rmdir(path.c_str()) == 0;
}

bool MakeDirectory(const std::string& path)
{
    return IsValid(path) && ::mkdir(path.c_str(), 0777) == 0;
}

bool CopyRegularFile(const std::string& from, const std::string& to, bool overwrite)
{
    return CopyImpl(from, to, overwrite, false, false);
}

bool MovePath(const std::string& from, const std::string& to, bool overwrite)
{
    struct stat source
    {
    };
    if (!IsValid(from) || !IsValid(to) || ::lstat(from.c_str(), &source) != 0)
        return false;
    struct stat existing
    {
    };
    if (::lstat(to.c_str(), &existing) == 0 &&
        (IsSameFile(existing, source) || !overwrite || S_ISDIR(existing.st_mode)))
        return false;

    int result;
    if (overwrite)
        result = ::rename(from.c_str(), to.c_str());
    else
    {
        result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        // A file system without the exclusive rename: the target was free a moment ago.
        if (result != 0 && (errno == EINVAL || errno == ENOSYS))
            result = ::rename(from.c_str(), to.c_str());
    }
    if (result == 0)
        return true;
    if (errno != EXDEV)
        return false;

    if (S_ISREG(source.st_mode))
    {
        if (!CopyImpl(from, to, overwrite, true, true))
            return false;
    }
    else if (S_ISLNK(source.st_mode))
    {
        if (!RecreateLink(from, to, overwrite))
            return false;
    }
    else
        return false;
    return ::unlink(from.c_str()) == 0;
}

bool ResolveSymbolicLink(const std::string& path, std::string& resolved)
{
    if (!IsValid(path))
        return false;
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop)
    {
        struct stat status
        {
        };
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        {
            resolved = std::move(current);
            return true;
        }
        if (hop == kMaxLinkHops)
            break;
        std::string text;
        if (!ReadLink(current, text) || text.empty())
            return false;
        current = text.front() == '/' ? text : DirectoryOf(current) + text;
    }
    return false;
}

bool CopyOwnerAndPermissions(const std::string& from, const std::string& to)
{
    struct stat source
    {
    };
    if (!IsValid(from) || !IsValid(to) || ::stat(from.c_str(), &source) != 0)
        return false;
    // Only a privileged process may give a file away, but any process may give
    // it one of its own groups; failing both, the file stays the process's.
    [[maybe_unused]] const bool owned =
        ::chown(to.c_str(), source.st_uid, source.st_gid) == 0 ||
        ::chown(to.c_str(), static_cast<uid_t>(-1), source.st_gid) == 0;
    return ::chmod(to.c_str(), source.st_mode & 0777) == 0;
}

bool CreateUniqueFile(const std::string& directory, const std::string& prefix,
                      const std::string& suffix, std::string& path)
{
    if (!IsValid(directory) || !IsValid(prefix) || !IsValid(suffix))
        return false;
    const auto create = [](const std::string& name)
    {
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    };
    return CreateWithUniqueName(directory, prefix, suffix, path, create);
}

bool ListDirectory(const std::string& path, std::vector<std::string>& names)
{
    if (!IsValid(path))
        return false;
    const auto close = [](DIR* handle)
    {
        ::closedir(handle);
    };
    std::unique_ptr<DIR, decltype(close)> directory(::opendir(path.c_str()), close);
    if (!directory)
        return false;
    std::vector<std::string> found;
    for (;;)
    {
        errno = 0;
        const dirent* entry = ::readdir(directory.get());
        if (entry == nullptr)
        {
            if (errno != 0)
                return false;
            break;
        }
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            found.push_back(name);
    }
    names = std::move(found);
    return true;
}

} // namespace quillomard::platform
