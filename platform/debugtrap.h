// Stops an attached debugger right at the caller; without one the process
// ends with SIGTRAP, as an unhandled breakpoint does.
#pragma once

#include <csignal>

namespace quillomard::platform
{

inline void DebugBreak()
{
    std::raise(SIGTRAP);
}

} // namespace quillomard::platform
