// The kernel interface: the one object through which libraries, plug-ins and
// the application reach the running kernel. The kernel program derives its
// kernel from this class and creates exactly one; the constructor registers it
// as the singleton and the destructor withdraws it.
//
// Using the singleton while none exists is a programming error: the debug
// build shows the check "quillomard::Kernel singleton is not created.";
// InstancePtr then answers null, and Instance throws InvalidUsageException in
// every build rather than hand out a null reference. Callers that may run
// without a kernel use InstancePtr and test for null. No locks: the kernel
// thread creates, uses and destroys the kernel.
#pragma once

#include "basetools/exception.h"

namespace quillomard
{

class ConsoleBuffers;
class KernelExecutionParams;

class Kernel
{
public:
    static Kernel& Instance();
    static Kernel* InstancePtr();

    Kernel(const Kernel&) = delete;
    Kernel& operator=(const Kernel&) = delete;

    // Stores the 14 flags and applies the auto-sampling part to the devices.
    virtual void SetExecutionParams(const KernelExecutionParams& params) = 0;
    virtual void GetExecutionParams(KernelExecutionParams& params) const = 0;

    // The console output lines and the command history of this run; null
    // while the kernel has none (start-up creates them after the kernel).
    virtual ConsoleBuffers* GetConsoleBuffers() = 0;

protected:
    // A second kernel replaces the first (the debug build reports it).
    Kernel();
    virtual ~Kernel();

private:
    static Kernel* s_instance;
};

} // namespace quillomard
