/*
 * Makes a device's readings ready in the constructor and releases the lock in the destructor. The
 * controller constructors delegate to the device ones, so both guards hold just a device pointer,
 * and the device must outlive the guard.
 */
#include "framework/samplereadsentry.h"

#include "framework/hidcontroller.h"
#include "framework/humaninterfacedevice.h"

namespace quillomard
{
namespace
{

void UnlockIfAsync(HumanInterfaceDevice& device, bool unlockOnExit)
{
    // The sampling mode is asked again at this point and not remembered from construction, so a
    // device whose asynchronous sampling has stopped within the scope is not unlocked.
    if (unlockOnExit && device.IsAsyncSamplingActive())
        device.UnlockSampledData();
}

} // namespace

SampleReadSentry::SampleReadSentry(HumanInterfaceDevice& device, bool unlockOnExit)
    : m_device(&device), m_unlockOnExit(unlockOnExit)
{
    if (device.IsAsyncSamplingActive())
        device.LockSampledData();
    else
        device.Sample();
}

SampleReadSentry::SampleReadSentry(HIDController& controller, bool unlockOnExit)
    : SampleReadSentry(controller.GetParentHID(), unlockOnExit)
{
}

SampleReadSentry::~SampleReadSentry()
{
    UnlockIfAsync(*m_device, m_unlockOnExit);
}

AsyncSampleReadSentry::AsyncSampleReadSentry(HumanInterfaceDevice& device, bool unlockOnExit)
    : m_device(&device), m_unlockOnExit(unlockOnExit)
{
    if (device.IsAsyncSamplingActive())
        device.LockSampledData();
}

AsyncSampleReadSentry::AsyncSampleReadSentry(HIDController& controller, bool unlockOnExit)
    : AsyncSampleReadSentry(controller.GetParentHID(), unlockOnExit)
{
}

AsyncSampleReadSentry::~AsyncSampleReadSentry()
{
    UnlockIfAsync(*m_device, m_unlockOnExit);
}

} // namespace quillomard
