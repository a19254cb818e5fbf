// A regular file opened by path, for reading or for writing, and held open
// until the object goes or hands it on. Every file a user or a folder names
// (pictures, data packages, logs, plug-ins) is opened through it: the path is
// opened without waiting, so that a pipe without a peer or a device that waits
// for one is turned down at once instead of blocking the open; the type is
// checked on the open file, so what was checked is what is read even when the
// name is changed meanwhile; and only a regular file is kept, in blocking mode
// again. Symbolic links are followed. Nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace quillomard::platform
{

// Why a path was not opened.
enum class FileRefusal
{
    none,
    missing,    // no such file (or folder on its way)
    directory,  // a directory
    notRegular, // a pipe, a device or a socket
    denied,     // no permission
    failed,     // anything else (a name holding a NUL byte among them)
};

// A short phrase for the refusal: "no such file", "a directory", "not a
// regular file", "permission denied", "cannot be opened"; empty for none.
const char* DescribeFileRefusal(FileRefusal refusal);
// The refusal an open that failed with errno error stands for.
FileRefusal FileRefusalOfError(int error);

// Why a new regular file may not take the place of what is at path, by the
// opener's rules (symbolic links followed): none when nothing is there or a
// regular file is; directory, notRegular (a device, a pipe, a socket) or why
// it cannot be looked at otherwise. Every writer that renames a new file
// over an old one asks this first, so that neither a device nor a pipe is
// ever replaced by a file, nor the link that names one.
FileRefusal RefusalToReplace(const std::string& path);

class RegularFile
{
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // An existing regular file, for reading.
    bool OpenForReading(const std::string& path);
    // A regular file for writing: created when missing (with the permissions of
    // any new file), emptied when it exists, but only once it is known to be a
    // regular file, so nothing else is ever truncated or waited for.
    bool OpenForWriting(const std::string& path);
    void Close();

    bool IsOpen() const { return m_descriptor >= 0; }
    // Why the last open failed; none while open.
    FileRefusal GetRefusal() const { return m_refusal; }
    // The size when it was opened.
    std::uint64_t GetSize() const { return m_size; }

    // Up to bytes bytes from offset into into, without moving the file's
    // position; the number read (fewer at the end, 0 on an error).
    std::size_t ReadAt(std::uint64_t offset, void* into, std::size_t bytes) const;

    // The open file handed on, in the direction it was opened for; the object
    // is closed afterwards. Null (or -1) when it was not open or the hand-over
    // failed, which closes the file.
    std::FILE* ReleaseStdio();
    std::unique_ptr<std::filebuf> ReleaseStreamBuffer();
    // The descriptor, for libraries that take one; the receiver closes it.
    int ReleaseDescriptor();

private:
    bool Open(const std::string& path, bool writing);

    int m_descriptor = -1;
    bool m_writing = false;
    FileRefusal m_refusal = FileRefusal::none;
    std::uint64_t m_size = 0;
};

} // namespace quillomard::platform
