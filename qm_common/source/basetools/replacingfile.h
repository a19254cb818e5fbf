// Writing a file so that a failure never costs the file that was there: the
// new content goes to a temporary file in the target's directory, which
// replaces the target only when Commit is called after a complete write. The
// temporary file is removed when the object ends uncommitted.
#pragma once

#include <string>

namespace quillomard
{

class ReplacingFile
{
public:
    // Creates the temporary file; IsOpen tells whether that worked (the
    // target's directory must exist and be writable).
    explicit ReplacingFile(const std::string& target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool IsOpen() const { return !m_temporary.empty(); }
    const std::string& GetTemporaryPath() const { return m_temporary; }

    // Renames the temporary file over the target. An existing target is
    // replaced only with overwrite; otherwise, or when the rename fails, the
    // temporary file is removed and the result is false.
    bool Commit(bool overwrite);

private:
    std::string m_target;
    std::string m_temporary;
};

} // namespace quillomard
