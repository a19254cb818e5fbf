/*
 * Opens a path without blocking, judges the type with fstat on the descriptor it got, and keeps
 * that descriptor only for a regular file. Both public opens go through Open, which closes
 * whatever was held and stores the new descriptor only after each check has passed. From then on
 * the object owns it until Close, a move or one of the Release methods. RefusalToReplace applies
 * the same type rule to a path without opening it.
 */
#include "platform/regularfile.h"

#include <cerrno>
#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillomard::platform
{

FileRefusal FileRefusalOfError(int error)
{
    switch (error)
    {
    case ENOENT:
    case ENOTDIR:
        return FileRefusal::missing;
    case EISDIR:
        return FileRefusal::directory;
    // A pipe without a reader, opened for writing without waiting.
    case ENXIO:
        return FileRefusal::notRegular;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileRefusal::denied;
    default:
        return FileRefusal::failed;
    }
}

namespace
{

// The one rule on what a file is: only a regular file is read, written or replaced.
FileRefusal RefusalOfType(const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        return FileRefusal::directory;
    return S_ISREG(status.st_mode) ? FileRefusal::none : FileRefusal::notRegular;
}

} // namespace

const char* DescribeFileRefusal(FileRefusal refusal)
{
    switch (refusal)
    {
    case FileRefusal::none:
        return "";
    case FileRefusal::missing:
        return "no such file";
    case FileRefusal::directory:
        return "a directory";
    case FileRefusal::notRegular:
        return "not a regular file";
    case FileRefusal::denied:
        return "permission denied";
    case FileRefusal::failed:
        break;
    }
    return "cannot be opened";
}

FileRefusal RefusalToReplace(const std::string& path)
{
    // c_str() is read only up to the first NUL, so a longer name would be looked up as its front
    // part.
    if (path.find('\0') != std::string::npos)
        return FileRefusal::failed;
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0)
    {
        // Nothing there (a dangling link among it): a new file is created.
        const FileRefusal refusal = FileRefusalOfError(errno);
        return refusal == FileRefusal::missing ? FileRefusal::none : refusal;
    }
    return RefusalOfType(status);
}

RegularFile::~RegularFile()
{
    Close();
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_descriptor(other.m_descriptor), m_writing(other.m_writing), m_refusal(other.m_refusal),
      m_size(other.m_size)
{
    // -1 marks the source as holding nothing, so its destructor does not close the descriptor that
    // now belongs here.
    other.m_descriptor = -1;
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    if (this != &other)
    {
        Close();
        m_descriptor = other.m_descriptor;
        m_writing = other.m_writing;
        m_refusal = other.m_refusal;
        m_size = other.m_size;
        other.m_descriptor = -1;
    }
    return *this;
}

bool RegularFile::OpenForReading(const std::string& path)
{
    return Open(path, false);
}

bool RegularFile::OpenForWriting(const std::string& path)
{
    return Open(path, true);
}

bool RegularFile::Open(const std::string& path, bool writing)
{
    Close();
    m_writing = writing;
    m_size = 0;
    if (path.find('\0') != std::string::npos)
    {
        m_refusal = FileRefusal::failed;
        return false;
    }
    // Not truncated here: that waits until the file is known to be regular.
    const int flags = (writing ? O_WRONLY | O_CREAT : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // With O_NONBLOCK a pipe opens at once for reading and is turned down by its type below; for
    // writing without a reader it fails with ENXIO. O_NOCTTY keeps a terminal from becoming the
    // controlling one, and the umask narrows 0666.
    const int descriptor = ::open(path.c_str(), flags, 0666);
    if (descriptor < 0)
    {
        m_refusal = FileRefusalOfError(errno);
        return false;
    }
    struct stat status
    {
    };
    FileRefusal refusal =
        ::fstat(descriptor, &status) != 0 ? FileRefusal::failed : RefusalOfType(status);
    if (refusal == FileRefusal::none)
    {
        // O_NONBLOCK was only for the open and is cleared for those who use the descriptor later.
        // Truncation stands last in the condition, so a file whose mode could not be reset keeps
        // its contents.
        const int mode = ::fcntl(descriptor, F_GETFL);
        if (mode < 0 || ::fcntl(descriptor, F_SETFL, mode & ~O_NONBLOCK) != 0 ||
            (writing && ::ftruncate(descriptor, 0) != 0))
            refusal = FileRefusal::failed;
    }
    if (refusal != FileRefusal::none)
    {
        ::close(descriptor);
        m_refusal = refusal;
        return false;
    }
    m_descriptor = descriptor;
    m_refusal = FileRefusal::none;
    // status was taken before the truncation, so its size would be the old length when writing.
    m_size = writing ? 0 : static_cast<std::uint64_t>(status.st_size);
    return true;
}

void RegularFile::Close()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

std::size_t RegularFile::ReadAt(std::uint64_t offset, void* into, std::size_t bytes) const
{
    std::size_t done = 0;
    // pread may give fewer bytes than asked: with 100 wanted and 60 read, the next turn asks for
    // 40 at offset + 60. A closed file skips the loop and gives 0.
    while (m_descriptor >= 0 && done < bytes)
    {
        const ssize_t got = ::pread(m_descriptor, static_cast<char*>(into) + done, bytes - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // An error discards the count read so far, so a short result other than 0 means the end of
        // the file.
        if (got < 0)
            return 0;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::FILE* RegularFile::ReleaseStdio()
{
    // The descriptor leaves the object first, so a failed fdopen has to close it here; after a
    // success fclose does.
    const int descriptor = ReleaseDescriptor();
    if (descriptor < 0)
        return nullptr;
    std::FILE* const stream = ::fdopen(descriptor, m_writing ? "wb" : "rb");
    if (stream == nullptr)
        ::close(descriptor);
    return stream;
}

std::unique_ptr<std::filebuf> RegularFile::ReleaseStreamBuffer()
{
    const int descriptor = ReleaseDescriptor();
    if (descriptor < 0)
        return nullptr;
    // The buffer owns the descriptor from here and closes it with itself.
    auto buffer = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(
        descriptor, std::ios_base::binary | (m_writing ? std::ios_base::out : std::ios_base::in));
    if (!buffer->is_open())
    {
        ::close(descriptor);
        return nullptr;
    }
    return buffer;
}

int RegularFile::ReleaseDescriptor()
{
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    return descriptor;
}

} // namespace quillomard::platform
