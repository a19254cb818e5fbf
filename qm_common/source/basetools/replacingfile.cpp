#include "basetools/replacingfile.h"

#include "basetools/filesystem.h"
#include "platform/files.h"
#include "platform/regularfile.h"

#include <cerrno>
#include <cstdio>
#include <random>

namespace quillomard
{
namespace
{

constexpr int kNameAttempts = 16;

} // namespace

ReplacingFile::ReplacingFile(const std::string& target)
{
    // Through a link the file it names is replaced, and the link stays.
    if (!platform::ResolveSymbolicLink(target, m_target))
        return;
    const std::size_t separator = m_target.rfind(file_system::GetPathSeparator());
    const std::string path =
        separator == std::string::npos ? "" : m_target.substr(0, separator + 1);
    const std::string name = m_target.substr(path.size());
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt)
    {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned int>(random()));
        const std::string candidate = path + "." + name + suffix;
        // "x" creates the file only when no file of that name exists, with the
        // permissions an ordinary new file gets.
        if (std::FILE* const created = std::fopen(candidate.c_str(), "wbx"))
        {
            std::fclose(created);
            m_temporary = candidate;
            m_refusal = platform::FileRefusal::none;
            return;
        }
        m_refusal = platform::FileRefusalOfError(errno);
        if (!file_system::DirectoryExists(path.empty() ? "." : path))
            return;
    }
}

ReplacingFile::~ReplacingFile()
{
    if (IsOpen())
        file_system::DeleteFile(m_temporary);
}

bool ReplacingFile::Commit(bool overwrite)
{
    // Only a regular file is replaced: the rename would turn a device or a
    // pipe that the target names into a file.
    if (!IsOpen() || platform::RefusalToReplace(m_target) != platform::FileRefusal::none)
        return false;
    // The new file takes the place of the old one with its owner and permissions;
    // one whose permissions cannot be given is not put in place, lest a private
    // file come back readable to others.
    platform::FileInfo existing;
    if (platform::GetFileInfo(m_target, true, existing) &&
        !platform::CopyOwnerAndPermissions(m_target, m_temporary))
        return false;
    const bool moved = file_system::MoveFile(m_temporary, m_target, overwrite);
    if (moved)
        m_temporary.clear();
    return moved;
}

} // namespace quillomard
