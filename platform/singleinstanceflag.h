// Flags that only one holder of a name may have at a time, across processes
// and inside one process alike. Each name has a lock file, taken with flock,
// in $XDG_RUNTIME_DIR (else $TMPDIR, else /tmp); its file name comes from a
// hash of the name. The system releases a flag when its holder's process
// ends, however it ends. Lock files stay behind: removing one while another
// process may be about to lock it would let two holders in.
#pragma once

#include <string>

namespace quillomard::platform
{

struct SingleInstanceFlagObject;
using SingleInstanceFlagHandle = SingleInstanceFlagObject*;

// The flag when the caller is now its only holder; null otherwise. problem
// stays empty when another holder exists or the name is empty; when the lock
// file cannot be opened or locked it says so, with the file's path and the
// system's reason.
SingleInstanceFlagHandle AcquireSingleInstanceFlag(const std::string& name, std::string& problem);
void ReleaseSingleInstanceFlag(SingleInstanceFlagHandle flag);

// The lock file that stands for a name (the folder is chosen at each call).
std::string GetSingleInstanceFlagFileName(const std::string& name);

} // namespace quillomard::platform
