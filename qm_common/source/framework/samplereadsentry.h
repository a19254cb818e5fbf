// Scoped read guards for a device's readings, for readers that do not know
// how the device is sampled. Each takes the device, or a controller whose
// parent device is then used.
//
// SampleReadSentry: a device that samples asynchronously is locked; any
// other is sampled right away, on the calling thread and without the lock.
// AsyncSampleReadSentry: locks an asynchronously sampled device and leaves
// any other alone (for readers whose devices the kernel samples each frame).
// At the end of the scope both unlock an asynchronously sampled device when
// unlockOnExit is set; otherwise it stays locked until the next unlock, start
// or stop.
#pragma once

namespace quillomard
{

class HIDController;
class HumanInterfaceDevice;

class SampleReadSentry
{
public:
    SampleReadSentry(HumanInterfaceDevice& device, bool unlockOnExit);
    SampleReadSentry(HIDController& controller, bool unlockOnExit);
    ~SampleReadSentry();
    SampleReadSentry(const SampleReadSentry&) = delete;
    SampleReadSentry& operator=(const SampleReadSentry&) = delete;

private:
    HumanInterfaceDevice* m_device;
    bool m_unlockOnExit;
};

class AsyncSampleReadSentry
{
public:
    AsyncSampleReadSentry(HumanInterfaceDevice& device, bool unlockOnExit);
    AsyncSampleReadSentry(HIDController& controller, bool unlockOnExit);
    ~AsyncSampleReadSentry();
    AsyncSampleReadSentry(const AsyncSampleReadSentry&) = delete;
    AsyncSampleReadSentry& operator=(const AsyncSampleReadSentry&) = delete;

private:
    HumanInterfaceDevice* m_device;
    bool m_unlockOnExit;
};

} // namespace quillomard
