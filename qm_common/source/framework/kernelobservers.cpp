/*
 * Takes a dying observer off the kernel's list if a kernel exists, and gives the reconfiguration
 * hooks empty bodies so that subclasses override only those they need.
 */
#include "framework/kernelobservers.h"

#include "framework/kernel.h"

namespace quillomard
{

FrameObserver::~FrameObserver()
{
    if (Kernel* kernel = Kernel::InstancePtr())
        kernel->UnregisterFrameObserver(this);
}

ReconfigObserver::~ReconfigObserver()
{
    if (Kernel* kernel = Kernel::InstancePtr())
        kernel->UnregisterReconfigObserver(this);
}

void ReconfigObserver::OnVideoReconfig() {}

void ReconfigObserver::OnVSyncReconfig(bool) {}

void ReconfigObserver::OnHIDReconfig() {}

} // namespace quillomard
