// Where the kernel is in its run. It enters a level for a scope and restores
// the previous one when the scope ends.
#pragma once

#include <cstdint>

namespace quillomard
{

enum eKernelLevel : std::int32_t
{
    KernelLevel_ProcessSetup = 0, // timer, profiler, command line, directories, log, log window
    KernelLevel_Startup = 1,      // managers, plug-ins, application start-up
    KernelLevel_ConfigLoop = 2,
    KernelLevel_Frame = 3,
};

} // namespace quillomard
