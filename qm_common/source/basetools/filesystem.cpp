/*
 * Splits, joins and resolves path strings, passes disk operations to the platform layer, finds the
 * well-known directories and walks directory trees. The string helpers carry the rest:
 * ForceTrailingPathSeparator, for example, prepares a directory so that a name can be appended
 * directly. The directory getters clear their output, work on a local string and hand it over on
 * success. During a walk, WalkLevel recurses and calls the virtual callbacks, while the shared
 * m_continue flag, set by Walk and cleared by CancelWalk, tells the levels when to stop.
 */
#include "basetools/filesystem.h"

#include "basetools/stringutils.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/regularfile.h"

#include <algorithm>
#include <cstddef>

namespace quillomard::file_system
{

namespace
{

constexpr char kPathSeparator = '/';
constexpr char kVolumeSeparator = ':';
constexpr char kExtensionSeparator = '.';
constexpr char kTempFileSuffix[] = ".tmp";
constexpr std::size_t kTempPrefixCharacters = 3;

// A std::string can hold NUL bytes, but a C string ends at the first one, so such a path would
// name something shorter.
bool HasNul(const std::string& path)
{
    return path.find('\0') != std::string::npos;
}

// The first characters of valid UTF-8 text, never cutting one in two.
std::string FirstCharacters(const std::string& text, std::size_t count)
{
    std::size_t end = 0;
    while (end < text.size() && count > 0)
    {
        ++end;
        // Bytes of the form 10xxxxxx continue a character and are taken along without being
        // counted. For "aéb" and a count of 2, end moves to 1 after "a" and to 3 after the two
        // bytes of "é".
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        --count;
    }
    return text.substr(0, end);
}

// ASCII upper case, as the file systems that ignore case compare names.
unsigned char FoldCase(char c)
{
    // Unsigned, so that bytes above 0x7F sort after ASCII and not before it as negative values.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

// The walker's order: by name ignoring ASCII case, byte order breaking ties.
bool NameOrder(const std::string& a, const std::string& b)
{
    const auto lessFolded = [](char x, char y)
    {
        return FoldCase(x) < FoldCase(y);
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lessFolded))
        return true;
    // Neither name being less means that they differ at most in case. "README" and "Readme" get
    // here, and byte order puts "README" first because 'E' is less than 'e'.
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), lessFolded))
        return false;
    return a < b;
}

// A directory read from the environment: trailing separators dropped (the
// root keeps its own), then the caller's choice applied.
void FinishDirectory(std::string& directory, bool forceTrailing)
{
    // The size test saves the root: "/home/u//" becomes "/home/u", but "///" stops at "/".
    while (directory.size() > 1 && directory.back() == kPathSeparator)
        directory.pop_back();
    if (forceTrailing)
        ForceTrailingPathSeparator(directory);
}

bool ReadDirectoryVariable(const char* name, std::string& value)
{
    // Unset, empty and NUL-holding values all count as missing. A rejected text may remain in
    // value, so callers must not use it after a false result.
    return platform::GetEnvironmentValue(name, value) && !value.empty() && !HasNul(value);
}

// The flags combine: a socket named ".x" that its owner may write gets 2 + 8 = 10. For a symbolic
// link, WalkLevel passes the link's own name with the info of its target.
unsigned int AttributeFlags(const std::string& name, const platform::FileInfo& info)
{
    unsigned int flags = 0;
    if (!name.empty() && name.front() == '.')
        flags |= AttributeHidden;
    if (!info.ownerWritable)
        flags |= AttributeReadOnly;
    if (info.kind == platform::FileKind::Other)
        flags |= AttributeSystem;
    return flags;
}

} // namespace

char GetPathSeparator()
{
    return kPathSeparator;
}

char GetVolumeSeparator()
{
    return kVolumeSeparator;
}

char GetExtensionSeparator()
{
    return kExtensionSeparator;
}

void SplitFileName(const std::string& name, std::string& path, std::string& base,
                   std::string& extension)
{
    // Worked on copies, so that an output may be the input itself.
    std::string pathPart;
    std::string namePart = name;
    const std::size_t separator = name.rfind(kPathSeparator);
    if (separator != std::string::npos)
    {
        pathPart = name.substr(0, separator + 1);
        namePart = name.substr(separator + 1);
    }
    std::string extensionPart;
    const std::size_t dot = namePart.rfind(kExtensionSeparator);
    // "/a/b.tar.gz" splits into "/a/", "b.tar" and "gz". ".profile" and "name." stay whole as the
    // base, with an empty extension. The dot itself goes into neither part.
    if (dot != std::string::npos && dot != 0 && dot + 1 != namePart.size())
    {
        extensionPart = namePart.substr(dot + 1);
        namePart.resize(dot);
    }
    path = std::move(pathPart);
    base = std::move(namePart);
    extension = std::move(extensionPart);
}

std::string GetFileNameExtension(const std::string& name)
{
    std::string path, base, extension;
    SplitFileName(name, path, base, extension);
    return extension;
}

void RemoveTrailingPathSeparator(std::string& path)
{
    if (!path.empty() && path.back() == kPathSeparator)
        path.pop_back();
}

void ForceTrailingPathSeparator(std::string& path)
{
    // Adding a separator to an empty path would turn it into the root.
    if (!path.empty() && path.back() != kPathSeparator)
        path.push_back(kPathSeparator);
}

bool IsAbsolutePathName(const std::string& path)
{
    return !path.empty() && path.front() == kPathSeparator;
}

void ForceFullPathName(std::string& path, bool forceTrailing)
{
    std::string directory;
    // The directory is requested with its separator, so plain insertion joins the two: "/work/"
    // and "a.txt" give "/work/a.txt". An empty path becomes the process directory itself.
    if (!IsAbsolutePathName(path) && GetProcessDirectory(directory, true))
        path.insert(0, directory);
    if (forceTrailing)
        ForceTrailingPathSeparator(path);
}

std::string GetFullPathName(const std::string& path, bool forceTrailing)
{
    std::string full = path;
    ForceFullPathName(full, forceTrailing);
    return full;
}

void SplitPathName(const std::string& path, std::vector<std::string>& segments)
{
    std::vector<std::string> found;
    std::size_t start = 0;
    // The last segment sets end to the size and start one past it, which ends the loop. In "/a//b"
    // the empty stretches at 0 and 3 are skipped, leaving "a" and "b".
    while (start <= path.size())
    {
        std::size_t end = path.find(kPathSeparator, start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            found.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    // Replaced at the end, so path may be an element of segments.
    segments = std::move(found);
}

bool ExpandPathName(const std::string& in, std::string& out, bool forceTrailing)
{
    std::vector<std::string> segments;
    SplitPathName(in, segments);
    // Everything needed from in is read before out is cleared, so both may be the same string.
    const bool absolute = IsAbsolutePathName(in);
    out.clear();

    std::vector<std::string> kept;
    for (std::string& segment : segments)
    {
        if (segment == ".")
            continue;
        if (segment == "..")
        {
            // Nothing is left to climb out of: "a/../b" gives "b", but "a/../.." fails here.
            // "a/.." succeeds with an empty result, which forceTrailing leaves empty.
            if (kept.empty())
                return false;
            kept.pop_back();
        }
        else
            kept.push_back(std::move(segment));
    }

    if (absolute)
        out.push_back(kPathSeparator);
    for (std::size_t i = 0; i < kept.size(); ++i)
    {
        if (i > 0)
            out.push_back(kPathSeparator);
        out += kept[i];
    }
    if (forceTrailing)
        ForceTrailingPathSeparator(out);
    return true;
}

bool ConvertPathName(const std::string& in, std::u16string& out)
{
    if (AsciiToUnicode(in, out))
        return true;
    // Keeps the promise of an empty output whatever the failed conversion left behind.
    out.clear();
    return false;
}

bool ConvertPathName(const std::u16string& in, std::string& out)
{
    if (UnicodeToAscii(in, out))
        return true;
    out.clear();
    return false;
}

bool ConvertShortPathNameToLongPathName(const std::string& shortName, std::string& longName)
{
    platform::FileInfo info;
    // Looks at the entry itself without following a link, so a dangling symbolic link counts as
    // existing.
    if (!platform::GetFileInfo(shortName, false, info))
    {
        longName.clear();
        return false;
    }
    longName = shortName;
    return true;
}

bool FileExists(const std::string& path)
{
    platform::FileInfo entry, target;
    if (!platform::GetFileInfo(path, false, entry))
        return false;
    // The second look follows links. A link to a directory is therefore no file, while a dangling
    // link, whose target cannot be read, still counts as one.
    return !(platform::GetFileInfo(path, true, target) &&
             target.kind == platform::FileKind::Directory);
}

bool DirectoryExists(const std::string& path)
{
    platform::FileInfo info;
    return platform::GetFileInfo(path, true, info) && info.kind == platform::FileKind::Directory;
}

bool DeleteFile(const std::string& path)
{
    return platform::RemoveFile(path);
}

bool IfFileExistsDeleteOnOverwrite(const std::string& path, bool overwrite)
{
    // A path the system would read only up to its NUL byte is no free name:
    // the caller would write to the shorter name.
    if (HasNul(path))
        return false;
    platform::FileInfo info;
    if (!platform::GetFileInfo(path, false, info))
        return true;
    // A directory at the path gives false even with overwrite, since DeleteFile does not remove
    // directories.
    return overwrite && DeleteFile(path);
}

bool CopyFile(const std::string& from, const std::string& to, bool overwrite)
{
    return platform::CopyRegularFile(from, to, overwrite);
}

std::string DescribeReplaceRefusal(const std::string& path)
{
    return platform::DescribeFileRefusal(platform::RefusalToReplace(path));
}

bool MoveFile(const std::string& from, const std::string& to, bool overwrite)
{
    return platform::MovePath(from, to, overwrite);
}

bool DeleteDirectory(const std::string& path)
{
    return platform::RemoveEmptyDirectory(path);
}

bool CreateDirectory(const std::string& path)
{
    return platform::MakeDirectory(path);
}

bool CreateDirectoryPath(const std::string& path)
{
    std::vector<std::string> segments;
    SplitPathName(path, segments);
    // No segments means an empty path, which fails, or the root alone, which has to exist already.
    if (segments.empty())
        return IsAbsolutePathName(path) && DirectoryExists(path);

    // For "/a/b" the prefix grows to "/a/" and then "/a/b/"; a relative path starts from nothing.
    // If a later level fails, the directories made before it stay.
    std::string prefix = IsAbsolutePathName(path) ? std::string(1, kPathSeparator) : std::string();
    for (const std::string& segment : segments)
    {
        prefix += segment;
        prefix.push_back(kPathSeparator);
        // Another process may make the same directory between the look and the creation.
        if (!DirectoryExists(prefix) && !CreateDirectory(prefix) && !DirectoryExists(prefix))
            return false;
    }
    return true;
}

bool CreateTempFile(std::string& out, const std::string& directory, const std::string& prefix)
{
    // Cleared before the inputs are read, so out must not be the same string as directory or
    // prefix.
    out.clear();
    std::u16string checked;
    // The converted text is not used; the conversion just proves the prefix valid UTF-8, which
    // FirstCharacters relies on.
    if (directory.empty() || prefix.find(kPathSeparator) != std::string::npos ||
        !AsciiToUnicode(prefix, checked))
        return false;
    std::string folder = directory;
    ForceTrailingPathSeparator(folder);
    std::string created;
    if (!platform::CreateUniqueFile(folder, FirstCharacters(prefix, kTempPrefixCharacters),
                                    kTempFileSuffix, created))
        return false;
    out = std::move(created);
    return true;
}

bool GetProcessDirectory(std::string& out, bool forceTrailing)
{
    out.clear();
    std::string directory;
    if (!platform::GetWorkingDirectory(directory))
        return false;
    if (forceTrailing)
        ForceTrailingPathSeparator(directory);
    out = std::move(directory);
    return true;
}

bool SetProcessDirectory(const std::string& path)
{
    const std::string full = GetFullPathName(path, false);
    return DirectoryExists(full) && platform::SetWorkingDirectory(full);
}

bool GetUserHomeDirectory(std::string& out, bool forceTrailing)
{
    out.clear();
    std::string home;
    if (!ReadDirectoryVariable("HOME", home))
        return false;
    FinishDirectory(home, forceTrailing);
    out = std::move(home);
    return true;
}

bool GetUserProfileDirectory(std::string& out, bool forceTrailing)
{
    out.clear();
    std::string profile;
    // A relative XDG_CONFIG_HOME is not valid and counts as unset.
    if (!ReadDirectoryVariable("XDG_CONFIG_HOME", profile) || !IsAbsolutePathName(profile))
    {
        if (!ReadDirectoryVariable("HOME", profile))
            return false;
        // The separator is forced here for the append, so "/home/u" becomes "/home/u/.config"; the
        // caller's own choice is applied afterwards.
        FinishDirectory(profile, true);
        profile += ".config";
    }
    FinishDirectory(profile, forceTrailing);
    out = std::move(profile);
    return true;
}

bool GetTempDirectory(std::string& out, bool forceTrailing)
{
    out.clear();
    std::string temp;
    if (!ReadDirectoryVariable("TMPDIR", temp))
        temp = "/tmp";
    // Tested after the fallback is chosen: a TMPDIR that names a missing directory fails and does
    // not fall back to "/tmp".
    if (!DirectoryExists(temp))
        return false;
    FinishDirectory(temp, forceTrailing);
    out = std::move(temp);
    return true;
}

FileSystemWalker::~FileSystemWalker() = default;

void FileSystemWalker::OnBeginWalk(const std::string&) {}

void FileSystemWalker::OnEndWalk() {}

void FileSystemWalker::OnFile(unsigned int, unsigned int, const std::string&, const std::string&) {}

bool FileSystemWalker::OnDirectory(unsigned int, unsigned int, const std::string&,
                                   const std::string&)
{
    // Without an override the walk stays at the root's own entries.
    return false;
}

void FileSystemWalker::OnUnreadableDirectory(unsigned int, const std::string&) {}

void FileSystemWalker::CancelWalk()
{
    // Just lowers the flag; each active level sees it before its next entry and returns. A call
    // made before Walk has no effect, because Walk raises the flag again.
    m_continue = false;
}

bool FileSystemWalker::Walk(const std::string& root)
{
    std::string directory = root;
    ForceTrailingPathSeparator(directory);
    if (HasNul(directory))
        return false;

    // Raised before OnBeginWalk, so that a cancellation from that callback holds. WalkLevel then
    // lists nothing, and OnEndWalk still runs.
    m_continue = true;
    OnBeginWalk(directory);
    const bool result = WalkLevel(0, directory);
    OnEndWalk();
    return result;
}

bool FileSystemWalker::WalkLevel(unsigned int depth, const std::string& directory)
{
    // Cancelling is no failure: false here would make the level above report the directory as
    // unreadable.
    if (!m_continue)
        return true;
    std::vector<std::string> names;
    if (!platform::ListDirectory(directory, names))
        return false;
    std::sort(names.begin(), names.end(), NameOrder);

    for (const std::string& name : names)
    {
        if (!m_continue)
            break;
        const std::string path = directory + name;
        platform::FileInfo entry;
        if (!platform::GetFileInfo(path, false, entry))
            continue; // removed since the listing
        platform::FileInfo described = entry;
        if (entry.kind == platform::FileKind::SymbolicLink)
            platform::GetFileInfo(path, true, described); // a dangling link describes itself
        const unsigned int flags = AttributeFlags(name, described);

        // Tests the entry and not the described target, so a link to a directory goes to OnFile
        // and a link cycle cannot trap the walk.
        if (entry.kind == platform::FileKind::Directory)
        {
            // WalkLevel runs when OnDirectory has agreed. Its failure is reported here and goes no
            // further up, so the result of Walk speaks for the root alone.
            if (OnDirectory(depth, flags, name, path) &&
                !WalkLevel(depth + 1, path + kPathSeparator))
                OnUnreadableDirectory(depth, path);
        }
        else
            OnFile(depth, flags, name, path);
    }
    return true;
}

} // namespace quillomard::file_system
