// The kernel thread as the kernel interface reports it and takes changes of
// it: priority and priority boost are applied, handle and id only reported.
#pragma once

#include "platform/thread.h"

#include <cstdint>
#include <iosfwd>

namespace quillomard
{

class KernelThreadInfo
{
public:
    platform::ThreadHandle ThreadHandle = nullptr;
    std::uint32_t ThreadID = 0;
    int Priority = 0;
    bool EnablePriorityBoost = true;

    // Four labelled lines after indent TABs; the handle as a pointer ("0x...").
    void Dump(std::ostream& out, unsigned int indent) const;
};

} // namespace quillomard
