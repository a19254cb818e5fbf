// The framework's contact with files and directories: the string rules of path
// names, the operations on the disk, the well-known directories and a
// depth-first directory walker.
//
// Paths are POSIX: '/' is the only separator, a path is absolute when it starts
// with '/', and a directory name with a trailing separator ends in '/'. The
// volume separator ':' is kept for callers that ask for it, but no rule here
// uses it: on this system it is an ordinary character of a name. Paths go to
// the system byte for byte (a relative one relative to the process directory);
// a path with a NUL byte names nothing.
//
// Every operation reports failure by a false result (or an empty output);
// nothing throws. Functions with a forceTrailing flag end their result with
// the separator when it is set.
#pragma once

#include <string>
#include <vector>

namespace quillomard::file_system
{

char GetPathSeparator();      // '/'
char GetVolumeSeparator();    // ':'
char GetExtensionSeparator(); // '.'

// Attribute flags handed to the walker's callbacks. Hidden: the name starts
// with '.'. Read-only: the owner may not write it (for a symbolic link, the
// file it names). System: a device, pipe or socket. Archive: never set.
inline constexpr unsigned int AttributeArchive = 1;
inline constexpr unsigned int AttributeHidden = 2;
inline constexpr unsigned int AttributeReadOnly = 4;
inline constexpr unsigned int AttributeSystem = 8;

// --- Path strings (no disk access, except the process directory) ---

// path: everything up to and including the last separator; base and extension:
// the rest, split at its last '.' when that is neither its first nor its last
// character. The outputs are cleared first.
void SplitFileName(const std::string& name, std::string& path, std::string& base,
                   std::string& extension);
// The extension SplitFileName finds: only the name after the last separator counts.
std::string GetFileNameExtension(const std::string& name);

void RemoveTrailingPathSeparator(std::string& path); // one final '/'
void ForceTrailingPathSeparator(std::string& path);  // an empty path stays empty
bool IsAbsolutePathName(const std::string& path);

// A relative path gets the process directory and a separator put in front; no
// other normalisation. A path stays as it is when the process directory cannot be read.
void ForceFullPathName(std::string& path, bool forceTrailing);
std::string GetFullPathName(const std::string& path, bool forceTrailing);

// The non-empty segments between separators, in order.
void SplitPathName(const std::string& path, std::vector<std::string>& segments);

// Resolves "." and ".." segments and collapses repeated separators. An absolute
// path keeps its root; a ".." that would climb above the root (or above the
// start of a relative path) fails, leaving out empty.
bool ExpandPathName(const std::string& in, std::string& out, bool forceTrailing);

// UTF-8 to UTF-16 and back; false (and an empty output) for text that is not
// valid in its encoding. There is no long-path prefix on this system.
bool ConvertPathName(const std::string& in, std::u16string& out);
bool ConvertPathName(const std::u16string& in, std::string& out);

// Names have no short form here: true, with longName = shortName, when
// something exists at the path; false with longName empty otherwise.
bool ConvertShortPathNameToLongPathName(const std::string& shortName, std::string& longName);

// --- Disk operations ---

// Something that is not a directory (a file, a link, a device) is at the path.
bool FileExists(const std::string& path);
// A directory (or a symbolic link to one) is at the path.
bool DirectoryExists(const std::string& path);

// Removes a file or link; never a directory.
bool DeleteFile(const std::string& path);
// True when nothing is at the path; when something is, false without
// overwrite, else whether DeleteFile removed it.
bool IfFileExistsDeleteOnOverwrite(const std::string& path, bool overwrite);
// Copies a regular file with its permission bits and modification time. An
// existing target fails unless overwrite; a replaced target changes only once
// the copy is complete. A file is never copied onto itself. A source that is
// not a regular file (a pipe, a device) fails at once, and so does a target
// that is none (DescribeReplaceRefusal), also through a symbolic link.
bool CopyFile(const std::string& from, const std::string& to, bool overwrite);
// Why a copy or a save may not replace what is at the path (symbolic links
// followed), the rule CopyFile and ReplacingFile follow: empty when nothing is
// there or a regular file is, else "a directory", "not a regular file" (a
// device, a pipe, a socket), "permission denied" or "cannot be opened".
std::string DescribeReplaceRefusal(const std::string& path);
// Renames a file or directory; across file systems a file is copied (and on
// the disk) before its source is removed. An existing target fails unless
// overwrite, and a directory is never replaced.
bool MoveFile(const std::string& from, const std::string& to, bool overwrite);
bool DeleteDirectory(const std::string& path); // must be empty
bool CreateDirectory(const std::string& path); // one level
// Creates every missing directory along the path; true when all of them exist.
bool CreateDirectoryPath(const std::string& path);
// Creates a new, empty file in the directory (never taking over an existing
// one), named with the first three characters of the prefix, eight hexadecimal
// digits and ".tmp". out receives its path (the directory, a separator, the
// name), or stays empty on failure. An empty directory, or a prefix that holds
// a separator or is not UTF-8, fails.
bool CreateTempFile(std::string& out, const std::string& directory, const std::string& prefix);

// --- Well-known directories (each clears its output first) ---

// The process's current directory.
bool GetProcessDirectory(std::string& out, bool forceTrailing);
// Makes the path absolute, requires an existing directory and makes it current.
bool SetProcessDirectory(const std::string& path);
// $HOME; false when it is unset or empty.
bool GetUserHomeDirectory(std::string& out, bool forceTrailing);
// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config.
bool GetUserProfileDirectory(std::string& out, bool forceTrailing);
// $TMPDIR when it is set and not empty, else /tmp; false when it does not exist.
bool GetTempDirectory(std::string& out, bool forceTrailing);

// Depth-first walk of a directory tree. Each level lists its entries sorted by
// name ignoring ASCII case, byte order breaking ties, so that every run sees
// the same order. Only real directories are offered to OnDirectory; symbolic
// links (to directories too) are never followed and come to OnFile like every
// other entry. The walk descends into a directory right after OnDirectory
// returned true for it, before its next sibling.
class FileSystemWalker
{
public:
    FileSystemWalker() = default;
    virtual ~FileSystemWalker();

    // OnBeginWalk (root with a trailing separator), the entries, OnEndWalk.
    // False when the root cannot be listed (the callbacks still frame the
    // walk), and before any callback for a root holding a NUL byte. A
    // subdirectory that cannot be listed shows no entries and is reported to
    // OnUnreadableDirectory; the walk goes on.
    bool Walk(const std::string& root);

protected:
    virtual void OnBeginWalk(const std::string& root);
    virtual void OnEndWalk();
    // path is the entry's directory followed by its name, without a trailing separator.
    virtual void OnFile(unsigned int depth, unsigned int flags, const std::string& name,
                        const std::string& path);
    // True descends into the directory; the default does not.
    virtual bool OnDirectory(unsigned int depth, unsigned int flags, const std::string& name,
                             const std::string& path);
    // A directory OnDirectory descended into could not be listed (its depth
    // and path as OnDirectory had them); the default does nothing.
    virtual void OnUnreadableDirectory(unsigned int depth, const std::string& path);

    // From a callback: no further entry is reported, OnEndWalk still is.
    void CancelWalk();

private:
    bool WalkLevel(unsigned int depth, const std::string& directory);

    bool m_continue = false;
};

} // namespace quillomard::file_system
