// The copier's walk: every file of the source tree is copied to the same
// place below the destination root, directories are created on the way down,
// existing targets are kept (a warning) unless overwriting, and what failed is
// counted (an error), as is a directory that cannot be read. Symbolic links
// to directories are never followed: they
// are skipped with a warning. A copy goes through a temporary file beside its
// target, so a failed copy leaves an existing target as it was, and a file is
// never copied onto itself.
#pragma once

#include "basetools/filesystem.h"

#include <ostream>
#include <string>

class CopyDirectoryWalker : public quillomard::file_system::FileSystemWalker
{
public:
    // Both roots are full paths with a trailing separator; out is the tool's
    // output stream (log and console).
    CopyDirectoryWalker(std::ostream& out, const std::string& sourceRoot,
                        const std::string& destinationRoot, bool overwrite);

    unsigned int GetWarningCount() const { return m_warningCount; }
    unsigned int GetErrorCount() const { return m_errorCount; }

protected:
    void OnBeginWalk(const std::string& root) override;
    // A separator line and the two counts.
    void OnEndWalk() override;
    void OnFile(unsigned int depth, unsigned int flags, const std::string& name,
                const std::string& path) override;
    // A directory that cannot be created ends the walk.
    bool OnDirectory(unsigned int depth, unsigned int flags, const std::string& name,
                     const std::string& path) override;
    // An error: what it holds is not copied.
    void OnUnreadableDirectory(unsigned int depth, const std::string& path) override;

private:
    std::string TargetOf(const std::string& path) const;

    std::ostream& m_output;
    std::string m_sourceRoot;
    std::string m_destinationRoot;
    bool m_overwrite;
    unsigned int m_warningCount = 0;
    unsigned int m_errorCount = 0;
};
