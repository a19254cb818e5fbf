// Who the kernel is, fixed when it is built: its name, version, build time
// stamp and the version of the common library it was built for (1.0.0 and
// the build type of its own variant).
#pragma once

#include "basetools/libraryinfo.h"

#include <string>

namespace kernel_identity
{

inline constexpr char kKernelName[] = "qm_kernel";

// "1.0.0".
std::string GetKernelVersion();
// "Dec 17 2026 / 03:24:11".
std::string GetBuildTimestamp();
quillomard::library_info::LibraryVersion GetExpectedLibraryVersion();

} // namespace kernel_identity
