// Writing a file so that a failure never costs the file that was there: the
// new content goes to a temporary file in the target's directory, which
// replaces the target only when Commit is called after a complete write. The
// temporary file is removed when the object ends uncommitted.
//
// A target that is a symbolic link is followed to the file it names, which is
// replaced; the link stays. Only a regular file is replaced: a target that is
// (or whose link names) a directory, a device, a pipe or a socket is refused
// at Commit and left as it was (file_system::DescribeReplaceRefusal says
// why). The new file gets the old file's owner and group (as far as the
// process may give them) and its permission bits; a new target gets the
// permissions of any new file. Other hard links to the old file keep the old
// content, since the name is given to a new file.
#pragma once

#include "platform/regularfile.h"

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
    // Why the temporary file could not be made; none while open.
    platform::FileRefusal GetRefusal() const { return m_refusal; }
    const std::string& GetTemporaryPath() const { return m_temporary; }

    // Renames the temporary file over the target. An existing target is
    // replaced only with overwrite and only when it is a regular file;
    // otherwise, or when the rename fails or the old file's permission bits
    // cannot be given to the new one, the result is false and the temporary
    // file goes when the object ends.
    bool Commit(bool overwrite);

private:
    std::string m_target;
    std::string m_temporary;
    platform::FileRefusal m_refusal = platform::FileRefusal::failed;
};

} // namespace quillomard
