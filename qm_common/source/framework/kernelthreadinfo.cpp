/*
 * Prints the record's own four values as aligned text, without querying the thread.
 */
#include "framework/kernelthreadinfo.h"

#include "basetools/effectors.h"
#include "basetools/stringutils.h"

#include <ostream>

namespace quillomard
{

void KernelThreadInfo::Dump(std::ostream& out, unsigned int indent) const
{
    const TabEffector tabs(indent);
    // The casts here and on the id choose the ToString overload explicitly, so the handle is
    // printed as a pointer and the id as an unsigned number.
    out << tabs << "ThreadHandle.......: " << ToString(static_cast<const void*>(ThreadHandle))
        << newline;
    out << tabs << "ThreadID...........: " << ToString(static_cast<unsigned int>(ThreadID))
        << newline;
    out << tabs << "Priority...........: " << ToString(Priority) << newline;
    out << tabs << "EnablePriorityBoost: " << (EnablePriorityBoost ? "true" : "false") << newline;
}

} // namespace quillomard
