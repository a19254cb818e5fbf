#include "framework/humaninterfacedevice.h"

#include "basetools/assertion.h"
#include "basetools/exception.h"
#include "basetools/highresolutiontimer.h"
#include "framework/hidcontroller.h"
#include "framework/kernel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

namespace quillomard
{

bool HumanInterfaceDevice::s_bUseDirectInputAtInit = true;

HumanInterfaceDevice::HumanInterfaceDevice()
{
    m_samplingThread.Init(*this);
}

HumanInterfaceDevice::~HumanInterfaceDevice()
{
    // The derived device is gone already, so a thread still sampling it is a
    // usage error; it is at least not left running on freed memory.
    if (m_samplingThread.IsRunning())
    {
        VERIFY(false, "Human-interface device destroyed while its sampling thread runs: "
                      "stop async-sampling before deleting the device.");
        m_asyncSamplingActive = false;
        JoinSamplingThread();
    }
}

bool HumanInterfaceDevice::SetHIDParameter(const NamedParameter&)
{
    return false;
}

const NamedParameter* HumanInterfaceDevice::GetHIDParameter(const std::string&) const
{
    return nullptr;
}

void HumanInterfaceDevice::DumpDeviceCaps(std::ostream&, unsigned int) const {}

void HumanInterfaceDevice::OnAppWindowActive(bool) {}

void HumanInterfaceDevice::OnAppWindowGeometryChanged() {}

void HumanInterfaceDevice::OnStartAsyncSampling(void*, unsigned int) {}

void HumanInterfaceDevice::OnStopAsyncSampling(void*, unsigned int) {}

bool HumanInterfaceDevice::SetUseDirectInput(bool use)
{
    if (use == m_usingDirectInput)
        return true;
    if (use && !m_info.CanUseDirectInput())
        return false;
    if (!use && m_info.IsDirectInputOnly())
        return false;
    DoSetUseDirectInput(use);
    return m_usingDirectInput == use;
}

HIDController* HumanInterfaceDevice::FindController(const std::string& interfaceName)
{
    for (unsigned int index = 0; index < GetNumControllers(); ++index)
    {
        HIDController* controller = GetController(index);
        if (controller->GetControllerInterfaceName() == interfaceName)
            return controller;
    }
    return nullptr;
}

void HumanInterfaceDevice::StartAsyncSampling()
{
    UnlockSampledData();
    if (m_asyncSamplingActive)
        return;
    m_asyncSamplingActive = true;
    try
    {
        GetLogOut() << "Starting async-sampling on hid: " << m_info.GetCreationID() << std::endl;
        m_samplingThread.Run();
    }
    catch (...)
    {
        // No thread runs: the device samples synchronously as before.
        m_asyncSamplingActive = false;
        throw;
    }
}

void HumanInterfaceDevice::StopAsyncSampling()
{
    UnlockSampledData();
    if (!m_asyncSamplingActive)
        return;
    m_asyncSamplingActive = false;
    try
    {
        GetLogOut() << "Stoping async-sampling on hid: " << m_info.GetCreationID() << std::endl;
    }
    catch (const Exception&)
    {
        // Without a log (the debug variant has reported it) the device still
        // stops: devices stop from their destructors, where nothing may
        // escape.
    }
    JoinSamplingThread();
}

void HumanInterfaceDevice::JoinSamplingThread()
{
    m_samplingThread.SignalExit();
    m_samplingThread.WaitExit(true);
}

void HumanInterfaceDevice::ActivateAsyncSampling(bool on)
{
    if (on)
        StartAsyncSampling();
    else
        StopAsyncSampling();
}

void HumanInterfaceDevice::LockSampledData()
{
    if (m_sampledDataLocked)
        return;
    m_sampleLock.Enter();
    m_sampledDataLocked = true;
    for (unsigned int index = 0; index < GetNumControllers(); ++index)
        GetController(index)->OnBeginAsyncSampleRead();
}

void HumanInterfaceDevice::UnlockSampledData()
{
    if (!m_sampledDataLocked)
        return;
    for (unsigned int index = 0; index < GetNumControllers(); ++index)
        GetController(index)->OnEndAsyncSampleRead();
    m_sampledDataLocked = false;
    m_sampleLock.Leave();
}

void HumanInterfaceDevice::EnableMaxSampleRate(bool enable)
{
    m_maxSampleRateEnabled = enable;
    m_rateRetargetRequest = true;
}

void HumanInterfaceDevice::SetMaxSampleRate(double rate)
{
    // NaN and infinities (the console may pass them) give the lowest rate,
    // so the period stays finite and the thread never spins.
    if (!std::isfinite(rate) || rate <= kMinSampleRate)
        rate = kMinSampleRate;
    else if (rate >= kMaxSampleRate)
        rate = kMaxSampleRate;
    m_maxSampleRate = rate;
    m_rateRetargetRequest = true;
}

// The pacing: without the maximum rate the loop samples back to back. With
// it, each round sleeps for a time that is corrected by 0.55 of the
// difference between the target period and the smoothed measured period; a
// smoothed rate that drifts 5 % or more from the rate counted over the last
// 2 seconds restarts the regulation from the nominal period.
unsigned int HumanInterfaceDevice::SamplingThread::DoWork()
{
    HumanInterfaceDevice& device = *m_device;
    device.OnStartAsyncSampling(GetThreadHandle(), GetThreadID());

    HighResolutionTimer timer;
    double targetPeriod = 1.0;
    double averagePeriod = 1.0;
    double alpha = 1.0;
    double oneMinusAlpha = 0.0;
    double sleepTime = 0.0;
    double sampleCount = 0.0;
    double lastCheckTime = 0.0;
    constexpr double checkInterval = 2.0;
    constexpr double tolerance = 0.05;

    device.m_rateRetargetRequest = true;
    while (QueryContinue())
    {
        const double t0 = timer.GetElapsedSeconds();
        const bool maxRateEnabled = device.m_maxSampleRateEnabled.load();

        if (maxRateEnabled && t0 - lastCheckTime >= checkInterval)
        {
            const double windowRate = std::max(1.0, sampleCount / checkInterval);
            const double relativeError =
                (device.m_averageSampleRate.load() - windowRate) / windowRate;
            if (std::fabs(relativeError) >= tolerance)
                device.m_rateRetargetRequest = true;
            sampleCount = 0.0;
            lastCheckTime = t0;
        }

        if (device.m_rateRetargetRequest.exchange(false))
        {
            targetPeriod = 1.0 / device.m_maxSampleRate.load();
            averagePeriod = targetPeriod;
            sleepTime = maxRateEnabled ? targetPeriod : 0.0;
        }

        const double s0 = timer.GetElapsedSeconds();
        {
            CriticalSectionSentry sentry(device.m_sampleLock);
            device.Sample();
        }
        const double s1 = timer.GetElapsedSeconds();
        sampleCount += 1.0;

        if (maxRateEnabled)
        {
            if (sleepTime >= 0.0)
                Pause(sleepTime);
            sleepTime += 0.55 * (targetPeriod - averagePeriod);
        }

        alpha = 1.0 / std::max(1.0, device.m_averageSampleRate.load());
        if (maxRateEnabled)
            alpha *= alpha;
        oneMinusAlpha = 1.0 - alpha;

        device.m_averageSamplingTime =
            oneMinusAlpha * device.m_averageSamplingTime.load() + alpha * (s1 - s0);
        device.m_averageSampleRate =
            averagePeriod == 0.0 ? std::numeric_limits<double>::infinity() : 1.0 / averagePeriod;

        const double t1 = timer.GetElapsedSeconds();
        averagePeriod = oneMinusAlpha * averagePeriod + alpha * (t1 - t0);
    }

    device.m_averageSampleRate = 0.0;
    device.m_averageSamplingTime = 0.0;
    device.OnStopAsyncSampling(GetThreadHandle(), GetThreadID());
    return 0;
}

void HumanInterfaceDevice::SamplingThread::Pause(double seconds)
{
    // Whole milliseconds, cut toward zero; never longer than the longest
    // period (1 s at the lowest rate). The wait ends at once when the owner
    // asks the thread to stop, so a stop never waits out a sleep.
    const double milliseconds = std::min(seconds * 1000.0, 1000.0 / kMinSampleRate);
    bool timedOut = false;
    GetExitEvent().Wait(static_cast<unsigned int>(milliseconds), timedOut);
}

} // namespace quillomard
