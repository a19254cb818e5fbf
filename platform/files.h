// Files and directories of the operating system. Paths are byte strings handed
// to the system unchanged ('/' separates, a leading '/' is the root, anything
// else is relative to the working directory); a path that holds a NUL byte
// names nothing and makes every call fail. Failures are a false result; nothing
// throws, and an output is touched only on success unless said otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillomard::platform
{

enum class FileKind
{
    Regular,
    Directory,
    SymbolicLink,
    Other // devices, pipes, sockets
};

struct FileInfo
{
    FileKind kind = FileKind::Other;
    bool ownerWritable = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// What is at the path; followLinks looks through symbolic links (and fails
// for a link whose target is missing).
bool GetFileInfo(const std::string& path, bool followLinks, FileInfo& info);

// The process's working directory, absolute, with no trailing separator
// (except the root itself).
bool GetWorkingDirectory(std::string& path);
bool SetWorkingDirectory(const std::string& path);

// Removes a file, a symbolic link or another non-directory entry.
bool RemoveFile(const std::string& path);
// Removes a directory, which must be empty.
bool RemoveEmptyDirectory(const std::string& path);
// Creates one directory (its parent must exist) with full permissions less the umask.
bool MakeDirectory(const std::string& path);

// Copies a regular file (through symbolic links): contents, permission bits and
// modification time. Any other source (a pipe, a device, a socket, a directory)
// fails at once, without waiting for a peer. Without overwrite any entry at the target makes it
// fail. With overwrite the copy goes to a new file beside the target that replaces it only when
// complete, so a failed copy leaves the old target as it was; a target that is no regular file (a
// directory, a device, a pipe, a socket, or a link to one: RefusalToReplace) fails. A
// file is never copied onto itself (the same file under any name fails). A failed copy leaves no
// partial file behind.
bool CopyRegularFile(const std::string& from, const std::string& to, bool overwrite);

// Renames a file, link or directory. Without overwrite an existing target fails;
// with overwrite a target that is not a directory is replaced. Across file
// systems a regular file is copied, flushed to disk, and then its source removed
// (a symbolic link is made anew); directories cannot cross. Moving an entry onto
// itself (the same file under another name) fails. When the source cannot be
// removed after a cross-device copy the result is false and both stay.
bool MovePath(const std::string& from, const std::string& to, bool overwrite);

// The file a path names once symbolic links at its end are followed: each
// link's text, taken relative to the link's directory unless it is absolute,
// until the name is no link (it may be missing: a dangling link names the file
// it would create). Links inside the directory part are left to the system.
// False for a chain of more than 40 links (a loop) or a link that cannot be read.
bool ResolveSymbolicLink(const std::string& path, std::string& resolved);

// Gives to the owner and group of from (as far as the process may: the group
// alone, or neither) and its permission bits (read, write and execute; the
// set-id and sticky bits are not carried). False when from cannot be looked at
// or the permission bits cannot be set.
bool CopyOwnerAndPermissions(const std::string& from, const std::string& to);

// Creates a new empty file named directory + prefix + eight hexadecimal digits
// + suffix, exclusively, so that no other file is ever taken over; a name that
// is in use is tried again with another number. directory ends with '/' or is
// empty (the working directory). path receives the name.
bool CreateUniqueFile(const std::string& directory, const std::string& prefix,
                      const std::string& suffix, std::string& path);

// The names in a directory, without "." and "..", in the order the system lists
// them; false when the directory cannot be opened or read to its end.
bool ListDirectory(const std::string& path, std::vector<std::string>& names);

} // namespace quillomard::platform
