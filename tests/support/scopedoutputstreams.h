// Sets the kernel's console and log streams (GetConOut, GetLogOut) for one
// scope and then puts back the streams it found, none when there were none:
// a test leaves the streams as it found them, and no later test writes to a
// stream of one that ended. Declare it after the streams it sets and before
// whatever writes to them while it goes.
#pragma once

#include "support/testkernel.h"

#include <ostream>

namespace quillomard::testing_support
{

class ScopedOutputStreams
{
public:
    ScopedOutputStreams(std::ostream& console, std::ostream& log)
    {
        TestKernel::GetOutputStreams(m_console, m_log);
        TestKernel::SetOutputStreams(console, log);
    }
    ~ScopedOutputStreams()
    {
        if (m_console != nullptr && m_log != nullptr)
            TestKernel::SetOutputStreams(*m_console, *m_log);
        else
            TestKernel::ClearOutputStreams();
    }
    ScopedOutputStreams(const ScopedOutputStreams&) = delete;
    ScopedOutputStreams& operator=(const ScopedOutputStreams&) = delete;

private:
    std::ostream* m_console = nullptr;
    std::ostream* m_log = nullptr;
};

} // namespace quillomard::testing_support
