#include "copydirectorywalker.h"

#include "basetools/effectors.h"

#include <iostream>

namespace fsys = quillomard::file_system;

CopyDirectoryWalker::CopyDirectoryWalker(std::ostream& out, const std::string& sourceRoot,
                                         const std::string& destinationRoot, bool overwrite)
    : m_output(out), m_sourceRoot(sourceRoot), m_destinationRoot(destinationRoot),
      m_overwrite(overwrite)
{
}

std::string CopyDirectoryWalker::TargetOf(const std::string& path) const
{
    return m_destinationRoot + path.substr(m_sourceRoot.size());
}

void CopyDirectoryWalker::OnBeginWalk(const std::string& /*root*/)
{
    m_warningCount = 0;
    m_errorCount = 0;
}

void CopyDirectoryWalker::OnEndWalk()
{
    m_output << quillomard::SeparatorLineEffector(70, '-');
    m_output << m_warningCount << " warnings." << std::endl;
    m_output << m_errorCount << " errors." << std::endl;
}

void CopyDirectoryWalker::OnFile(unsigned int /*depth*/, unsigned int /*flags*/,
                                 const std::string& /*name*/, const std::string& path)
{
    // The walker hands links to directories in as files.
    if (fsys::DirectoryExists(path))
    {
        m_output << "Warning: skipping linked directory '" << path << "'." << std::endl;
        ++m_warningCount;
        return;
    }
    const std::string target = TargetOf(path);
    const bool targetExists = fsys::FileExists(target);
    if (targetExists && !m_overwrite)
    {
        m_output << "Warning: skipping overwrite of existing file '" << target << "'.'"
                 << std::endl;
        ++m_warningCount;
        return;
    }
    std::cout << "copying '" << path << "'." << std::endl;
    // Only a target that exists is replaced through a temporary file; a new
    // one is written in place (and removed again when the copy fails).
    if (!fsys::CopyFile(path, target, targetExists))
    {
        // A target that is no regular file (a link to a device, say) is left
        // as it was; the line says why.
        const std::string refusal = fsys::DescribeReplaceRefusal(target);
        m_output << "Error: failed to copy file '" << path << "'"
                 << (refusal.empty() ? std::string()
                                     : " (target '" + target + "': " + refusal + ")")
                 << "." << std::endl;
        ++m_errorCount;
    }
}

bool CopyDirectoryWalker::OnDirectory(unsigned int /*depth*/, unsigned int /*flags*/,
                                      const std::string& /*name*/, const std::string& path)
{
    const std::string target = TargetOf(path);
    if (!fsys::DirectoryExists(target) && !fsys::CreateDirectory(target))
    {
        m_output << "Error: failed to create directory '" << target << "'" << std::endl;
        ++m_errorCount;
        CancelWalk();
        m_output << "Cannot continue. Aborting." << std::endl;
    }
    return true;
}

void CopyDirectoryWalker::OnUnreadableDirectory(unsigned int /*depth*/, const std::string& path)
{
    m_output << "Error: failed to read directory '" << path << "'." << std::endl;
    ++m_errorCount;
}
