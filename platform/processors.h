// The processors the process may run on.
#pragma once

namespace quillomard::platform
{

// The processors of the calling thread's affinity mask (which threads inherit
// from their creator, so taskset and cgroup cpusets show here), at least 1;
// the machine's processors only when the mask cannot be read.
unsigned int UsableProcessorCount();

} // namespace quillomard::platform
