#include "basetools/replacingfile.h"

#include "basetools/filesystem.h"

#include <cstdio>
#include <random>

namespace quillomard
{
namespace
{

constexpr int kNameAttempts = 16;

} // namespace

ReplacingFile::ReplacingFile(const std::string& target) : m_target(target)
{
    const std::size_t separator = target.rfind(file_system::GetPathSeparator());
    const std::string path = separator == std::string::npos ? "" : target.substr(0, separator + 1);
    const std::string name = target.substr(path.size());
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
            return;
        }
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
    if (!IsOpen())
        return false;
    const bool moved = file_system::MoveFile(m_temporary, m_target, overwrite);
    if (moved)
        m_temporary.clear();
    return moved;
}

} // namespace quillomard
